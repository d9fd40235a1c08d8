/*
 * Shows one of several pages at a time below a row of tabs. FPages gives the order of the tabs,
 * and FActivePage the page shown, or null. Clicks and Control+Tab go through ChangeActivePage,
 * which asks OnChanging, calls SetActivePage and fires OnChange; a program that sets the page
 * directly gets neither event. TabRect provides the tab positions for both painting and hit
 * testing, and PlacePages gives the pages the area that AdjustClientRect leaves free.
 */
#include "platform/controls/PageControl.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TabSheet.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Keyboard.h"

namespace vitrel {

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
}

void TPageControl::Publish(TPublisher<TPageControl>& p) {
  p.Component("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
  PublishLayout(p);
  PublishEnabled(p);
  PublishFont(p);
  p.Component("Images", &TPageControl::Images, &TPageControl::SetImages);
  PublishPopupMenu(p);
  p.Int("TabHeight", &TPageControl::TabHeight, &TPageControl::SetTabHeight, 0);
  PublishTabs(p, true);
  p.Int("TabWidth", &TPageControl::TabWidth, &TPageControl::SetTabWidth, 0);
  PublishVisible(p);
  p.Event("OnChange", &TPageControl::OnChange)
      .Event("OnChanging", &TPageControl::OnChanging)
      .Type("TTabChangingEvent");
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FPages[size_t(Index)];
}

// Page must already have this control as its Parent, or SetActivePage raises. The first page
// becomes active at once, except during loading, when Loaded makes the choice.
void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  PlacePages();
  if (!FActivePage && !ComponentState().Contains(csLoading)) SetActivePage(Page);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  std::erase(FPages, Page);
  if (FActivePage == Page) {
    // Cleared before a successor is chosen, so that SetActivePage does not touch the leaving page.
    // The successor is the first page in the list, and none is chosen during destruction.
    FActivePage = nullptr;
    if (!FPages.empty() && !ComponentState().Contains(csDestroying)) SetActivePage(FPages.front());
  }
  Invalidate();
}

// Index is the place in the list without the page: moving A to 2 in A, B, C gives B, C, A. Values
// out of range are clamped, and a page not in the list is ignored.
void TPageControl::MovePage(TTabSheet* Page, int Index) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  FPages.erase(it);
  Index = std::clamp(Index, 0, PageCount());
  FPages.insert(FPages.begin() + Index, Page);
  Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* Value) {
  if (Value && Value->Parent() != this) {
    // A form file may name the page before it is read.
    if (ComponentState().Contains(csLoading)) {
      // Kept unchecked for now; Loaded verifies that it is among the pages.
      FActivePage = Value;
      return;
    }
    throw EInvalidOperation(
        Format("Page '%s' is not a page of '%s'", Value->Name().c_str(), Name().c_str()));
  }
  // An active page that is hidden does not end the call here, so setting it again brings it back.
  if (FActivePage == Value && (!Value || Value->Visible())) return;
  TTabSheet* old = FActivePage;
  FActivePage = Value;
  if (Value) {
    // The new page is shown and raised before the old one is hidden, so the area is not left bare
    // between the two.
    Value->SetVisible(true);
    Value->BringToFront();
  }
  if (old && old != Value) old->SetVisible(false);
  Invalidate();
}

// Drops the pointers to an image list or page that is going away; FPages is left to RemovePage.
void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FActivePage) FActivePage = nullptr;
}

void TPageControl::Loaded() {
  TWinControl::Loaded();
  TTabSheet* active = FActivePage;
  // With no active page and all pages hidden, SetActivePage below starts from a known state and
  // shows exactly one. The page named in the form file is used if it is in FPages, the first one
  // if none was named.
  FActivePage = nullptr;
  for (TTabSheet* page : FPages) page->SetVisible(false);
  if (active && std::find(FPages.begin(), FPages.end(), active) == FPages.end())
    throw EPropertyValueError(
        "ActivePage",
        Format("Page '%s' is not a page of '%s'", active->Name().c_str(), Name().c_str()));
  PlacePages();
  SetActivePage(active ? active : (FPages.empty() ? nullptr : FPages.front()));
}

// Counts all pages, with or without a tab; -1 when none is active.
int TPageControl::ActivePageIndex() const {
  auto it = std::find(FPages.begin(), FPages.end(), FActivePage);
  return it == FPages.end() ? -1 : int(it - FPages.begin());
}

// A negative value leaves no page active; one past the end raises in Pages.
void TPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value < 0 ? nullptr : Pages(Value));
}

// Counts visible tabs only: with three pages, the second without a tab and the third active, this
// is 1 while ActivePageIndex is 2.
int TPageControl::TabIndex() const {
  int tab = 0;
  for (TTabSheet* page : FPages) {
    if (!page->TabVisible()) continue;
    if (page == FActivePage) return tab;
    ++tab;
  }
  return -1;
}

void TPageControl::SetTabIndex(int Value) {
  int tab = 0;
  for (TTabSheet* page : FPages) {
    if (!page->TabVisible()) continue;
    if (tab++ == Value) {
      SetActivePage(page);
      return;
    }
  }
  // A value that matches no visible tab, negative ones included, leaves no page active.
  SetActivePage(nullptr);
}

void TPageControl::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  // Needed for Notification to clear FImages when the list is freed first.
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TPageControl::SetTabHeight(int32_t Value) {
  if (FTabHeight == Value) return;
  FTabHeight = std::max(0, Value);
  // The tab height determines the client area, so aligned controls and pages have to be laid out
  // again. A width change only needs painting.
  Realign();
  PlacePages();
  Invalidate();
}

void TPageControl::SetTabWidth(int32_t Value) {
  if (FTabWidth == Value) return;
  FTabWidth = std::max(0, Value);
  Invalidate();
}

// A fixed TabWidth wins over the content. Otherwise a caption 40 pixels wide with a 16 pixel image
// gives 40 + 12 + 16 + 4 = 72. A bitmap's canvas does the measuring, so this works outside
// painting.
int32_t TPageControl::TabExtent(const TTabSheet* Page) const {
  if (FTabWidth > 0) return FTabWidth;
  TBitmap measure;
  measure.Canvas()->SetFont(Font());
  int32_t w = measure.Canvas()->TextWidth(Page->Caption()) + 12;
  if (FImages && Page->ImageIndex() >= 0) w += FImages->Width() + 4;
  return w;
}

// With TabWidth 50 and the default height of 20, the second tab is at 52, 2, 102, 22 if the first
// is visible. A page without a tab takes no room and gets an empty rectangle.
TRect TPageControl::TabRect(int PageIndex) const {
  const TTabSheet* page = Pages(PageIndex);
  if (!page->TabVisible()) return Rect(0, 0, 0, 0);
  const int32_t height = FTabHeight > 0 ? FTabHeight : 20;
  int32_t x = 2;
  for (int i = 0; i < PageIndex; ++i)
    if (FPages[size_t(i)]->TabVisible()) x += TabExtent(FPages[size_t(i)]);
  return Rect(x, 2, x + TabExtent(page), 2 + height);
}

TTabSheet* TPageControl::PageAtTab(const TPoint& Pos) const {
  for (int i = 0; i < PageCount(); ++i)
    if (TabRect(i).Contains(Pos)) return FPages[size_t(i)];
  return nullptr;
}

void TPageControl::AdjustClientRect(TRect& Rect) {
  TWinControl::AdjustClientRect(Rect);
  const int32_t height = FTabHeight > 0 ? FTabHeight : 20;
  // With the default tab height, 0, 0, 289, 193 from the base becomes 4, 26, 285, 189.
  Rect = vitrel::Rect(Rect.Left + 4, Rect.Top + height + 6, Rect.Right - 4, Rect.Bottom - 4);
}

// Hidden pages are sized too, so switching needs no new layout. The limits at 0 keep a control
// smaller than its borders and tabs from giving negative sizes.
void TPageControl::PlacePages() {
  TRect area = ClientRect();
  AdjustClientRect(area);
  for (TTabSheet* page : FPages)
    page->SetBounds(area.Left, area.Top, std::max(0, area.Width()), std::max(0, area.Height()));
}

void TPageControl::Dispatch(TMessage& Message) {
  TWinControl::Dispatch(Message);
  if (Message.Msg == WM_WINDOWPOSCHANGED) PlacePages();
  // The base has gone first; a nonzero Result means the key is already used, and setting it to 1
  // claims the key here.
  if (Message.Msg == CM_DIALOGKEY && Message.Result == 0) {
    const auto key = static_cast<WORD>(Message.WParam);
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    if (key == VK_TAB && shift.Contains(ssCtrl) && FActivePage) {
      SelectNextPage(!shift.Contains(ssShift));
      Message.Result = 1;
    }
  }
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward,
                                      bool CheckTabVisible) const {
  if (FPages.empty()) return nullptr;
  auto it = std::find(FPages.begin(), FPages.end(), CurPage);
  // A page not in the list starts just outside it: the first step forward gives index 0, the first
  // step back the last index.
  int start = it == FPages.end() ? (GoForward ? -1 : 0) : int(it - FPages.begin());
  const int n = PageCount();
  for (int step = 1; step <= n; ++step) {
    // Adding n before the second remainder keeps the index positive: from 0 back among 3 pages, -1
    // becomes 2. The last step returns to CurPage itself, so a lone page is its own successor.
    const int i = ((start + (GoForward ? step : -step)) % n + n) % n;
    TTabSheet* page = FPages[size_t(i)];
    if (!CheckTabVisible || page->TabVisible()) return page;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* next = FindNextPage(FActivePage, GoForward, true);
  // The search may come round to the active page, which must not fire the change events.
  if (next && next != FActivePage) ChangeActivePage(next);
}

// A handler of OnChanging that clears allow stops the switch, and OnChange then stays silent.
void TPageControl::ChangeActivePage(TTabSheet* Page) {
  bool allow = true;
  OnChanging(this, allow);
  if (!allow) return;
  SetActivePage(Page);
  OnChange(this);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TTabSheet* page = PageAtTab(TPoint{X, Y});
  if (page && page != FActivePage) ChangeActivePage(page);
}

void TPageControl::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == VK_TAB && Shift.Contains(ssCtrl)) {
    SelectNextPage(!Shift.Contains(ssShift));
    // Zero marks the key as used up.
    Key = 0;
  }
}

void TPageControl::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  const int32_t height = FTabHeight > 0 ? FTabHeight : 20;
  // The frame is drawn before the tabs so that the active tab can cover part of its top edge.
  TControlLook::Edge(Canvas, Rect(0, 2 + height, all.Right, all.Bottom), esRaised);
  Canvas->SetFont(Font());
  for (int i = 0; i < PageCount(); ++i) {
    TRect tab = TabRect(i);
    if (tab.IsEmpty()) continue;
    TTabSheet* page = FPages[size_t(i)];
    const bool active = page == FActivePage;
    // The active tab stands out by two pixels and joins its page.
    if (active) tab = Rect(tab.Left - 2, tab.Top - 2, tab.Right + 2, tab.Bottom + 1);
    TControlLook::Fill(Canvas, tab, clBtnFace);
    TControlLook::Fill(Canvas, Rect(tab.Left, tab.Top, tab.Right, tab.Top + 1), clBtnHighlight);
    TControlLook::Fill(Canvas, Rect(tab.Left, tab.Top, tab.Left + 1, tab.Bottom), clBtnHighlight);
    TControlLook::Fill(Canvas, Rect(tab.Right - 1, tab.Top, tab.Right, tab.Bottom), clBtnShadow);
    int32_t x = tab.Left + 6;
    // TabExtent tests only for a negative index; drawing also needs it to be below the list's
    // count.
    if (FImages && page->ImageIndex() >= 0 && page->ImageIndex() < FImages->Count()) {
      FImages->Draw(Canvas, x, tab.Top + (tab.Height() - FImages->Height()) / 2, page->ImageIndex(),
                    page->Enabled());
      x += FImages->Width() + 4;
    }
    TControlLook::Text(Canvas, Rect(x, tab.Top, tab.Right - 4, tab.Bottom), page->Caption(),
                       taLeftJustify, Enabled() && page->Enabled(), Font()->Color());
    // The focus mark goes on the active tab, since the control itself takes the keyboard focus.
    if (active && Focused())
      TControlLook::FocusRect(Canvas,
                              Rect(tab.Left + 3, tab.Top + 3, tab.Right - 3, tab.Bottom - 2));
  }
}

}  // namespace vitrel
