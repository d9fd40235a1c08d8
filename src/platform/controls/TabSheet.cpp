/*
 * Implements a page that keeps no record of where it belongs: its page control is whatever
 * Parent() casts to, and its index is looked up in that control's list. Every change of owner goes
 * through SetParent, which keeps the control's page list in step with the parent. Properties that
 * show on the tab ask the page control, not the page, to repaint.
 */
#include "platform/controls/TabSheet.h"

#include "platform/controls/ControlLook.h"
#include "platform/controls/LoadedIndexCheck.h"
#include "platform/controls/PageControl.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(
      TControlStyle{csAcceptsControls, csClickEvents, csSetCaption, csOpaque, csDoubleClicks});
  SetColor(clBtnFace);
  // Set on the field, not through a setter, so a new page starts out hidden.
  FVisible = false;
}

void TTabSheet::Publish(TPublisher<TTabSheet>& p) {
  // The page control decides where a page is.
  p.Int("Left", &TControl::Left, &TControl::SetLeft)
      .Stored(false)
      .Int("Top", &TControl::Top, &TControl::SetTop)
      .Stored(false)
      .Int("Width", &TControl::Width, &TControl::SetWidth)
      .Stored(false)
      .Int("Height", &TControl::Height, &TControl::SetHeight)
      .Stored(false);
  PublishCaption(p);
  PublishEnabled(p);
  PublishFont(p);
  p.Int("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex, -1).Type("TImageIndex");
  PublishPopupMenu(p);
  p.Bool("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

TPageControl* TTabSheet::PageControl() const {
  return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  SetParent(Value);
}

void TTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  // The old control must be fetched before the base call, since PageControl() reads Parent(),
  // which that call changes. A null or other kind of parent just leaves the page in no list.
  if (TPageControl* old = PageControl()) old->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (TPageControl* now = PageControl()) now->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  TPageControl* pc = PageControl();
  if (!pc) return -1;
  for (int i = 0; i < pc->PageCount(); ++i)
    if (pc->Pages(i) == this) return i;
  return -1;
}

void TTabSheet::SetPageIndex(int Value) {
  // Outside a page control the value is dropped, not remembered for later.
  if (TPageControl* pc = PageControl()) pc->MovePage(this, Value);
}

void TTabSheet::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  FTabVisible = Value;
  if (TPageControl* pc = PageControl()) pc->Invalidate();
}

void TTabSheet::Loaded() {
  TWinControl::Loaded();
  TPageControl* pc = PageControl();
  // Checked only once loading ends; without a page control the check gets a null image list.
  CheckLoadedImageIndex("ImageIndex", pc ? pc->Images() : nullptr, FImageIndex);
}

void TTabSheet::SetImageIndex(int32_t Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  if (TPageControl* pc = PageControl()) pc->Invalidate();
}

void TTabSheet::Dispatch(TMessage& Message) {
  TWinControl::Dispatch(Message);
  if (Message.Msg == CM_TEXTCHANGED)
    if (TPageControl* pc = PageControl()) pc->Invalidate();
}

void TTabSheet::PaintWindow(TCanvas* Canvas) {
  TControlLook::Fill(Canvas, ClientRect(), Color());
}

}  // namespace vitrel
