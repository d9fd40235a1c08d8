/*
 * Keeps a position within a range of whole numbers and draws it as a thumb on a channel with
 * ticks. Mouse, keyboard and native moves all end in SetPosition, which clamps, repaints and fires
 * OnChange. ThumbRect turns a position into pixels and PositionAt turns pixels back into a
 * position; both rest on Track and the two constants below, so they must change together with the
 * tick placing in PaintWindow. FDragging carries a drag from MouseDown through MouseMove to
 * MouseUp.
 */
#include "platform/controls/TrackBar.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

const TEnumType TrackBarOrientationType{"TTrackBarOrientation", {"trHorizontal", "trVertical"}};

namespace {

constexpr int32_t kThumbLength = 11;
constexpr int32_t kMargin = 8;  // the track's ends stay clear of the edges

}  // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csOpaque});
  SetColor(clBtnFace);
  SetTabStop(true);
  // At this width the thumb has 150 - 2 * 8 - 11 = 123 pixels to travel.
  SetBounds(0, 0, 150, 45);
}

void TTrackBar::Publish(TPublisher<TTrackBar>& p) {
  PublishLayout(p);
  PublishEnabled(p);
  // The last argument of each number here equals the field's initial value in the header; change
  // the two together.
  p.Int("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency, 1)
      .Int("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize, 1)
      .Int("Max", &TTrackBar::Max, &TTrackBar::SetMax, 10)
      .Int("Min", &TTrackBar::Min, &TTrackBar::SetMin, 0)
      .Enum("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation,
            TrackBarOrientationType, trHorizontal)
      .Int("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize, 2);
  PublishPopupMenu(p);
  p.Int("Position", &TTrackBar::Position, &TTrackBar::SetPosition, 0);
  PublishTabs(p, true);
  PublishVisible(p);
  p.Event("OnChange", &TTrackBar::OnChange);
  PublishKeyEvents(p);
  PublishMouseEvents(p);
}

void TTrackBar::SetMin(int32_t Value) {
  if (FMin == Value) return;
  FMin = Value;
  // Max is pushed up before SetPosition runs, because std::clamp needs its lower bound not to
  // exceed its upper one.
  if (FMax < FMin) FMax = FMin;
  SetPosition(FPosition);
  // Needed even when the position stays the same: a new range moves the thumb and the ticks.
  Invalidate();
}

void TTrackBar::SetMax(int32_t Value) {
  if (FMax == Value) return;
  FMax = Value;
  // Mirror of SetMin: here the new Max wins and drags Min down with it.
  if (FMin > FMax) FMin = FMax;
  SetPosition(FPosition);
  Invalidate();
}

void TTrackBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, TRACKBAR_CLASS);
  // Added after CreateSubClass; a horizontal bar needs no flag, as that is the native default.
  if (FOrientation == trVertical) Params.Style |= TBS_VERT;
}

void TTrackBar::NativeState(TNativeControlState& State) {
  TWinControl::NativeState(State);
  State.Min = FMin;
  State.Max = FMax;
  State.Position = FPosition;
  State.Vertical = FOrientation == trVertical;
}

void TTrackBar::NativeAction(const TNativeAction& Action) {
  // Going through SetPosition gives a native move the same clamp and OnChange as any other; a
  // report of the position already held ends there without an event.
  if (Action.Kind == naPositionChanged)
    SetPosition(Action.Position);
  else
    TWinControl::NativeAction(Action);
}

void TTrackBar::SetPosition(int32_t Value) {
  // While loading, the value is kept as given, since Min and Max may not have their stored values
  // yet, and OnChange below stays silent.
  if (!ComponentState().Contains(csLoading)) Value = std::clamp(Value, FMin, FMax);
  if (FPosition == Value) return;
  FPosition = Value;
  Invalidate();
  // Fired last, so a handler already reads the new Position.
  if (!ComponentState().Contains(csLoading)) OnChange(this);
}

void TTrackBar::SetFrequency(int32_t Value) {
  if (FFrequency == Value) return;
  FFrequency = Value;
  Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  Invalidate();
}

int32_t TTrackBar::Track() const {
  const int32_t length = FOrientation == trHorizontal ? Width() : Height();
  // Counts the places of the thumb's leading edge, not the whole channel. At least 1, because
  // PositionAt divides by it even when the control is too small for its margins.
  return std::max(1, length - 2 * kMargin - kThumbLength);
}

TRect TTrackBar::ThumbRect() const {
  // Min equal to Max would divide by zero; a range of 1 then leaves the thumb at the start. 64
  // bits hold the difference of any two 32-bit bounds.
  const int64_t range = std::max<int64_t>(1, int64_t(FMax) - FMin);
  // With a track of 123 and position 5 of 0 to 10, 123 * 5 / 10 is 61, so the thumb starts at 8 +
  // 61 = 69.
  const int32_t at = kMargin + int32_t(Track() * (int64_t(FPosition) - FMin) / range);
  if (FOrientation == trHorizontal) return Rect(at, 4, at + kThumbLength, Height() - 14);
  return Rect(4, at, Width() - 14, at + kThumbLength);
}

int32_t TTrackBar::PositionAt(int32_t X, int32_t Y) const {
  // Measured from the thumb's middle, so during a drag the middle of the thumb follows the mouse.
  // Pixel 74 gives 74 - 8 - 5 = 61, which on a track of 123 with range 10 becomes (610 + 61) / 123
  // = 5.
  const int32_t along = (FOrientation == trHorizontal ? X : Y) - kMargin - kThumbLength / 2;
  const int64_t range = int64_t(FMax) - FMin;
  // The nearest position.
  return FMin + int32_t((int64_t(std::clamp(along, 0, Track())) * range + Track() / 2) / Track());
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const TRect thumb = ThumbRect();
  // Pressing the thumb only starts the drag; the position waits for the first MouseMove.
  if (thumb.Contains(TPoint{X, Y})) {
    FDragging = true;
    return;
  }
  const bool before = FOrientation == trHorizontal ? X < thumb.Left : Y < thumb.Top;
  // Pages once per press and starts no drag; SetPosition stops the step at Min or Max.
  SetPosition(FPosition + (before ? -FPageSize : FPageSize));
}

void TTrackBar::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseMove(Shift, X, Y);
  if (FDragging) SetPosition(PositionAt(X, Y));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) FDragging = false;
}

LRESULT TTrackBar::WantKeys() {
  // Keeps the arrow keys from being used by a dialog to move the focus, so that they reach
  // KeyDown.
  return DLGC_WANTARROWS;
}

void TTrackBar::KeyDown(WORD& Key, TShiftState Shift) {
  // Runs before the switch, so a change it makes to Key decides what happens below.
  TWinControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_LEFT:
    case VK_UP:
      SetPosition(FPosition - FLineSize);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      SetPosition(FPosition + FLineSize);
      break;
    case VK_PRIOR:
      SetPosition(FPosition - FPageSize);
      break;
    case VK_NEXT:
      SetPosition(FPosition + FPageSize);
      break;
    case VK_HOME:
      SetPosition(FMin);
      break;
    case VK_END:
      SetPosition(FMax);
      break;
    default:
      // Leaves Key as it is, while the handled keys fall through to the line that zeroes it.
      return;
  }
  Key = 0;
}

void TTrackBar::DoEnter() {
  TWinControl::DoEnter();
  // PaintWindow draws the focus rectangle only while focused, so gaining or losing the focus needs
  // a repaint.
  Invalidate();
}

void TTrackBar::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

void TTrackBar::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  const TRect thumb = ThumbRect();
  const bool horizontal = FOrientation == trHorizontal;
  // The channel, the ticks below (or right of) it, and the thumb.
  const TRect channel = horizontal ? Rect(kMargin, (thumb.Top + thumb.Bottom) / 2 - 2,
                                          all.Right - kMargin, (thumb.Top + thumb.Bottom) / 2 + 2)
                                   : Rect((thumb.Left + thumb.Right) / 2 - 2, kMargin,
                                          (thumb.Left + thumb.Right) / 2 + 2, all.Bottom - kMargin);
  TControlLook::Fill(Canvas, channel, clWindow);
  TControlLook::Edge(Canvas, channel, esSunken);
  const int64_t range = std::max<int64_t>(1, int64_t(FMax) - FMin);
  // A frequency of zero or less draws no ticks and would keep the loop from ending. Counting
  // starts at Min, so Max gets a tick only when the range is a multiple: 0 to 10 by 3 marks 0, 3,
  // 6 and 9. The 64-bit counter can step past the largest Max without overflow.
  if (FFrequency > 0)
    for (int64_t v = FMin; v <= FMax; v += FFrequency) {
      // Half a thumb further than ThumbRect, so a tick lines up with the thumb's middle at that
      // value.
      const int32_t at = kMargin + kThumbLength / 2 + int32_t(Track() * (v - FMin) / range);
      const TRect tick = horizontal ? Rect(at, all.Bottom - 10, at + 1, all.Bottom - 6)
                                    : Rect(all.Right - 10, at, all.Right - 6, at + 1);
      TControlLook::Fill(Canvas, tick, clBtnText);
    }
  // Drawn after the channel and the ticks so that it covers them.
  TControlLook::Fill(Canvas, thumb, clBtnFace);
  TControlLook::Edge(Canvas, thumb, esRaised);
  if (Focused()) TControlLook::FocusRect(Canvas, Rect(1, 1, all.Right - 1, all.Bottom - 1));
}

}  // namespace vitrel
