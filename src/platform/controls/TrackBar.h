// TTrackBar: a thumb the user slides between Min and Max. The arrows move
// it by LineSize, Page Up/Down by PageSize, Home/End to the ends; a click
// beside the thumb pages towards the click, dragging the thumb follows the
// mouse. OnChange follows every change of Position.
#pragma once

#include "platform/controls/WinControl.h"

namespace vitrel {

enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
extern const TEnumType TrackBarOrientationType;

class TTrackBar : public TWinControl {
  VITREL_CLASS(TTrackBar, TWinControl)

  explicit TTrackBar(TComponent* AOwner);
  static void Publish(TPublisher<TTrackBar>& p);

  int32_t Min() const { return FMin; }
  void SetMin(int32_t Value);
  int32_t Max() const { return FMax; }
  void SetMax(int32_t Value);
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t Value);
  int32_t Frequency() const { return FFrequency; }
  void SetFrequency(int32_t Value);
  int32_t LineSize() const { return FLineSize; }
  void SetLineSize(int32_t Value) { FLineSize = Value; }
  int32_t PageSize() const { return FPageSize; }
  void SetPageSize(int32_t Value) { FPageSize = Value; }
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation Value);
  // Where the thumb is drawn.
  TRect ThumbRect() const;

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  // The user moved the native bar: Position follows, with OnChange.
  void NativeAction(const TNativeAction& Action) override;
  void PaintWindow(TCanvas* Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  LRESULT WantKeys() override;
  void DoEnter() override;
  void DoExit() override;

 private:
  int32_t PositionAt(int32_t X, int32_t Y) const;
  int32_t Track() const;  // the length the thumb moves along

  int32_t FMin = 0;
  int32_t FMax = 10;
  int32_t FPosition = 0;
  int32_t FFrequency = 1;
  int32_t FLineSize = 1;
  int32_t FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
  bool FDragging = false;
};

}  // namespace vitrel
