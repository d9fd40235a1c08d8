/*
 * Gives a layer control the behaviour of a button: mouse events move it between normal, over and
 * down, and painting shifts the image while it is held down. The setters ignore an unchanged value
 * and otherwise report through ImageChanged. The mouse handlers set the state first and then call
 * the inherited handler, which therefore already sees the new state.
 */
#include "controls/ButtonLayerControl.h"

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"

namespace vitrel {

const TEnumType ButtonLayerStateType{"TButtonLayerState", {"blsNormal", "blsDown", "blsOver"}};

TCustomButtonLayerControl::TCustomButtonLayerControl(TComponent* AOwner)
    : TCustomLayerControl(AOwner) {}

void TCustomButtonLayerControl::Publish(TPublisher<TCustomButtonLayerControl>& p) {
  p.Int("DownSize", &TCustomButtonLayerControl::DownSize, &TCustomButtonLayerControl::SetDownSize,
        2)
      .Enum("DownStyle", &TCustomButtonLayerControl::DownStyle,
            &TCustomButtonLayerControl::SetDownStyle, ImageStateType, isRightBottom);
}

void TCustomButtonLayerControl::SetDownSize(int32_t Value) {
  if (Value == FDownSize) return;
  FDownSize = Value;
  ImageChanged();
}

void TCustomButtonLayerControl::SetDownStyle(TImageState Value) {
  if (Value == FDownStyle) return;
  FDownStyle = Value;
  ImageChanged();
}

// Because an equal value returns early, the old state is the one before the last real change, not
// a repeat of the current one.
void TCustomButtonLayerControl::SetButtonLayerState(TButtonLayerState Value) {
  if (Value == FButtonLayerState) return;
  FButtonLayerOldState = FButtonLayerState;
  FButtonLayerState = Value;
  ImageChanged();
}

// At design time a repaint is all that happens; the inherited handling is skipped.
void TCustomButtonLayerControl::Changed() {
  if (Designing()) {
    Invalidate();
    return;
  }
  TCustomLayerControl::Changed();
}

void TCustomButtonLayerControl::MouseEnter() {
  SetButtonLayerState(blsOver);
  TCustomLayerControl::MouseEnter();
}

void TCustomButtonLayerControl::MouseLeave() {
  SetButtonLayerState(blsNormal);
  TCustomLayerControl::MouseLeave();
}

void TCustomButtonLayerControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X,
                                          int32_t Y) {
  SetButtonLayerState(blsDown);
  FDown = true;
  TCustomLayerControl::MouseDown(Button, Shift, X, Y);
}

void TCustomButtonLayerControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X,
                                        int32_t Y) {
  // A release outside the control goes straight to normal, since the button should look hovered
  // only with the mouse still over it.
  SetButtonLayerState(MouseOverControl() ? blsOver : blsNormal);
  FDown = false;
  TCustomLayerControl::MouseUp(Button, Shift, X, Y);
}

void TCustomButtonLayerControl::DoPaint(TBitmap32* Source, TBitmap32* Dest) {
  int32_t dx = 0;
  int32_t dy = 0;
  // The style indexes the offset arrays, so styles after isCenter must not get in here; they leave
  // the image unshifted. With a DownSize of 2, an array entry of -1 moves the image by -2 pixels.
  if (FButtonLayerState == blsDown && FDownStyle <= isCenter) {
    dx = DownArrayX[FDownStyle] * FDownSize;
    dy = DownArrayY[FDownStyle] * FDownSize;
  }
  TRect placed;
  TRect source;
  DoRect(placed, source, dx, dy, Source);
  // Drawn even when the clear failed: a stale background beats no image.
  FillColorA32(Dest, 0, 0);
  DrawAlphaBlend32(Source, Dest, source, placed);
}

void TCustomButtonLayerControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_ENABLEDCHANGED) ImageChanged();
  TCustomLayerControl::Dispatch(Message);
}

}  // namespace vitrel
