// TTabSheet: one page of a page control, which sizes it to its page area
// and shows it while it is the active page.
#pragma once

#include "platform/controls/WinControl.h"

namespace vitrel {

class TPageControl;

class TTabSheet : public TWinControl {
  VITREL_CLASS(TTabSheet, TWinControl)

  explicit TTabSheet(TComponent* AOwner);
  static void Publish(TPublisher<TTabSheet>& p);

  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* Value);
  // The place among the page control's pages; -1 outside one.
  int PageIndex() const;
  void SetPageIndex(int Value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);

  void SetParent(TWinControl* AParent) override;
  void Dispatch(TMessage& Message) override;
  // An image index beyond the page control's images is a read error.
  void Loaded() override;

 protected:
  void PaintWindow(TCanvas* Canvas) override;

 private:
  bool FTabVisible = true;
  int32_t FImageIndex = -1;
};

}  // namespace vitrel
