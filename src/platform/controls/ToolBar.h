// TToolBar: a row of tool buttons at the top of its parent (Align alTop).
// It places its buttons left to right in the order of their Left when the
// form file is read and in the order they were added afterwards, each
// ButtonWidth x ButtonHeight (separators keep their own width), wrapping
// onto a new row where one is full when Wrapable. Images holds the buttons'
// pictures.
#pragma once

#include <vector>

#include "platform/controls/WinControl.h"

namespace vitrel {

class TCustomImageList;
class TToolButton;

class TToolBar : public TWinControl {
  VITREL_CLASS(TToolBar, TWinControl)

  explicit TToolBar(TComponent* AOwner);
  static void Publish(TPublisher<TToolBar>& p);

  int32_t ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int32_t Value);
  int32_t ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int32_t Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool Value);
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool Value);
  int32_t Indent() const { return FIndent; }
  void SetIndent(int32_t Value);

  // The buttons in their order on the bar.
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TToolButton* Buttons(int Index) const;

  // Places the buttons again.
  void ArrangeButtons();

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void PaintWindow(TCanvas* Canvas) override;

 private:
  friend class TToolButton;
  void ButtonAdded(TToolButton* Button);
  void ButtonRemoved(TToolButton* Button);

  std::vector<TToolButton*> FButtons;
  TCustomImageList* FImages = nullptr;
  int32_t FButtonWidth = 23;
  int32_t FButtonHeight = 22;
  int32_t FIndent = 0;
  bool FFlat = true;
  bool FShowCaptions = false;
  bool FWrapable = true;
  bool FArranging = false;
};

}  // namespace vitrel
