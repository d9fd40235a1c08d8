/*
 * Holds a position in a range and hands it on in two ways: NativeState copies the values for the
 * native control, and PaintWindow draws the bar itself. Both limit setters end in SetPosition, so
 * outside loading the position follows the range. A setter that repaints does so only when its
 * value really changes.
 */
#include "platform/controls/ProgressBar.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

const TEnumType ProgressBarOrientationType{"TProgressBarOrientation",
                                           {"pbHorizontal", "pbVertical"}};

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csOpaque});
  SetColor(clBtnFace);
  SetBounds(0, 0, 150, 17);
}

void TProgressBar::Publish(TPublisher<TProgressBar>& p) {
  PublishLayout(p);
  PublishEnabled(p);
  p.Int("Max", &TProgressBar::Max, &TProgressBar::SetMax, 100)
      .Int("Min", &TProgressBar::Min, &TProgressBar::SetMin, 0)
      .Enum("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation,
            ProgressBarOrientationType, pbHorizontal);
  PublishPopupMenu(p);
  p.Int("Position", &TProgressBar::Position, &TProgressBar::SetPosition, 0)
      .Int("Step", &TProgressBar::Step, &TProgressBar::SetStep, 10);
  PublishTabs(p, false);
  PublishVisible(p);
  PublishMouseEvents(p);
}

void TProgressBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, PROGRESS_CLASS);
}

void TProgressBar::NativeState(TNativeControlState& State) {
  TWinControl::NativeState(State);
  State.Min = FMin;
  State.Max = FMax;
  State.Position = FPosition;
  State.Vertical = FOrientation == pbVertical;
}

// A limit that passes the other one pushes it along. With 0..100 and position 40, SetMin(150)
// gives the range 150..150 and, outside loading, position 150.
void TProgressBar::SetMin(int32_t Value) {
  if (FMin == Value) return;
  FMin = Value;
  // Has to come before SetPosition, since std::clamp requires FMin <= FMax.
  if (FMax < FMin) FMax = FMin;
  SetPosition(FPosition);
  // Needed even if SetPosition found nothing to change: a new limit alters the filled share of the
  // bar.
  Invalidate();
}

void TProgressBar::SetMax(int32_t Value) {
  if (FMax == Value) return;
  FMax = Value;
  if (FMin > FMax) FMin = FMax;
  SetPosition(FPosition);
  Invalidate();
}

void TProgressBar::SetPosition(int32_t Value) {
  // A form file may give the position before the range.
  if (!ComponentState().Contains(csLoading)) Value = std::clamp(Value, FMin, FMax);
  if (FPosition == Value) return;
  FPosition = Value;
  Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  Invalidate();
}

void TProgressBar::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  const TRect inner = TControlLook::Edge(Canvas, all, esSunken);
  // In 64 bits, because the distance between two int32_t limits may not fit in 32, as with
  // -2000000000..2000000000.
  const int64_t range = int64_t(FMax) - FMin;
  // Clamped here too, as SetPosition stores the value unclamped during loading.
  const int64_t done = std::clamp<int64_t>(int64_t(FPosition) - FMin, 0, range);
  // This also keeps an empty range, where Min equals Max, away from the divisions below.
  if (range <= 0 || done == 0) return;
  // Multiplying before dividing keeps the fraction: 146 pixels at 25 of 100 give 146 * 25 / 100 =
  // 36. The bar grows from the left, or from the bottom when vertical.
  TRect bar = inner;
  if (FOrientation == pbHorizontal)
    bar.Right = inner.Left + int32_t(inner.Width() * done / range);
  else
    bar.Top = inner.Bottom - int32_t(inner.Height() * done / range);
  TControlLook::Fill(Canvas, bar, clHighlight);
}

}  // namespace vitrel
