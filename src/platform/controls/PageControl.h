// TPageControl: pages (TTabSheet) under a row of tabs. A click on a tab, or
// Control+Tab / Control+Shift+Tab, shows another page: OnChanging may refuse,
// OnChange follows. Pages are sized to the area under the tabs.
#pragma once

#include <vector>

#include "platform/controls/WinControl.h"

namespace vitrel {

class TCustomImageList;
class TTabSheet;

using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
  VITREL_CLASS(TPageControl, TWinControl)

  explicit TPageControl(TComponent* AOwner);
  static void Publish(TPublisher<TPageControl>& p);

  int PageCount() const { return static_cast<int>(FPages.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // Null or one of the pages; another control raises EInvalidOperation.
  void SetActivePage(TTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  // The tab of a visible page counts; -1 for none.
  int TabIndex() const;
  void SetTabIndex(int Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  int32_t TabHeight() const { return FTabHeight; }
  void SetTabHeight(int32_t Value);
  int32_t TabWidth() const { return FTabWidth; }
  void SetTabWidth(int32_t Value);
  // The next page with a visible tab after (or before) CurPage, wrapping.
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectNextPage(bool GoForward);
  // Where the tab of a visible page is drawn; empty for a hidden tab.
  TRect TabRect(int PageIndex) const;
  // The page whose tab is at a client point, or null.
  TTabSheet* PageAtTab(const TPoint& Pos) const;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void PaintWindow(TCanvas* Canvas) override;
  void AdjustClientRect(TRect& Rect) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void MovePage(TTabSheet* Page, int Index);
  void PlacePages();
  // The user's change of page: OnChanging, then OnChange.
  void ChangeActivePage(TTabSheet* Page);
  int32_t TabExtent(const TTabSheet* Page) const;

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TCustomImageList* FImages = nullptr;
  int32_t FTabHeight = 0;  // 0: from the font
  int32_t FTabWidth = 0;   // 0: from the caption
};

}  // namespace vitrel
