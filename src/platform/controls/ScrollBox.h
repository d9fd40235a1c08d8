// TScrollBox: a container that scrolls its children. Each direction's
// TControlScrollBar has a Range (with AutoScroll the extent of the children)
// and a Position; moving the position moves every child the other way. A bar
// is shown where the range is larger than the client area: clicks in it page,
// the wheel scrolls by three increments.
#pragma once

#include <memory>

#include "platform/controls/ScrollBarTracking.h"
#include "platform/controls/BorderStyle.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/Persistent.h"

namespace vitrel {

class TScrollBox;

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

class TControlScrollBar : public TPersistent {
  VITREL_CLASS(TControlScrollBar, TPersistent)

  TControlScrollBar(TScrollBox* AControl, TScrollBarKind AKind);
  static void Publish(TPublisher<TControlScrollBar>& p);

  TScrollBarKind Kind() const { return FKind; }
  int32_t Increment() const { return FIncrement; }
  void SetIncrement(int32_t Value) { FIncrement = Value < 1 ? 1 : Value; }
  // Kept within 0..Range - the client's extent.
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t Value);
  // The scrolled extent: the children's with AutoScroll, else as set.
  int32_t Range() const;
  void SetRange(int32_t Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Whether the bar is shown now (visible and needed).
  bool IsScrollBarVisible() const;
  // The client's extent in this direction.
  int32_t PageSize() const;

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

 private:
  friend class TScrollBox;
  bool IsRangeStored() const;

  TScrollBox* FControl;
  TScrollBarKind FKind;
  int32_t FIncrement = 8;
  int32_t FPosition = 0;
  int32_t FRange = 0;
  bool FVisible = true;
};

class TScrollBox : public TWinControl {
  VITREL_CLASS(TScrollBox, TWinControl)

  explicit TScrollBox(TComponent* AOwner);
  ~TScrollBox() override;
  static void Publish(TPublisher<TScrollBox>& p);

  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  void SetHorzScrollBar(TControlScrollBar* Value) { FHorzScrollBar->Assign(Value); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  void SetVertScrollBar(TControlScrollBar* Value) { FVertScrollBar->Assign(Value); }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  // Moves every child by the amounts given (negative: up or left).
  void ScrollBy(int32_t DeltaX, int32_t DeltaY);
  // Scrolls so that the child is wholly in view where it fits.
  void ScrollInView(TControl* AControl);

  // Inside the border, without the bars shown.
  TRect ClientRect() const override;
  void Dispatch(TMessage& Message) override;

 protected:
  void PaintWindow(TCanvas* Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 private:
  friend class TControlScrollBar;
  // The children's extent in the unscrolled client.
  int32_t ChildExtent(TScrollBarKind Kind) const;
  // Keeps the positions inside the ranges after a change of size or range.
  void UpdateScrollBars();
  TRect BarRect(TScrollBarKind Kind) const;
  static TScrollBarLook Look(const TControlScrollBar& Bar);

  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
  bool FAutoScroll = true;
  TBorderStyle FBorderStyle = bsSingle;
  bool FScrolling = false;
  TScrollBarTracking FHorzTracking;
  TScrollBarTracking FVertTracking;
};

}  // namespace vitrel
