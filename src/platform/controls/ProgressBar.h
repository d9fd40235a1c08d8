// TProgressBar: how far a task is, as a filled part of a sunken bar between
// Min and Max; Step and StepIt advance it.
#pragma once

#include "platform/controls/WinControl.h"

namespace vitrel {

enum TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };
extern const TEnumType ProgressBarOrientationType;

class TProgressBar : public TWinControl {
  VITREL_CLASS(TProgressBar, TWinControl)

  explicit TProgressBar(TComponent* AOwner);
  static void Publish(TPublisher<TProgressBar>& p);

  int32_t Min() const { return FMin; }
  void SetMin(int32_t Value);
  int32_t Max() const { return FMax; }
  void SetMax(int32_t Value);
  // Kept within Min..Max.
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t Value);
  int32_t Step() const { return FStep; }
  void SetStep(int32_t Value) { FStep = Value; }
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int32_t Delta) { SetPosition(FPosition + Delta); }
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  void PaintWindow(TCanvas* Canvas) override;

 private:
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
  int32_t FStep = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
};

}  // namespace vitrel
