/*
 * Runs a windowless button from mouse input to painting. FPressed follows the mouse while it is
 * held, and FDown is the lasting state of a grouped button; either one makes it look pressed. A
 * press sets FPressed, moves under capture update it, and a release inside the button changes
 * FDown for a grouped button and then calls Click. Group members find each other through the
 * parent's control list, so a button without a parent has no effect on others.
 */
#include "platform/controls/SpeedButton.h"

#include "platform/controls/ControlLook.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel {

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  // csClickEvents is left out of the set, and MouseUp calls Click itself. MouseMove relies on the
  // capture style to follow a drag that leaves the button.
  SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks, csSetCaption});
  FGlyph->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::Publish(TPublisher<TSpeedButton>& p) {
  PublishAction(p);
  PublishLayout(p);
  // Down comes after GroupIndex because SetDown turns true into false while the group is 0;
  // setting them in this order keeps a stored Down.
  p.Bool("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false)
      .Int("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0)
      .Bool("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false);
  PublishCaption(p);
  PublishEnabled(p);
  p.Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false);
  PublishFont(p);
  p.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
      .Enum("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, ButtonLayoutType,
            blGlyphLeft)
      .Int("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1)
      .Int("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1)
      .Type("TNumGlyphs");
  PublishPopupMenu(p);
  p.Int("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4)
      .Bool("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent, true);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  // The whole group follows.
  if (!Parent() || FGroupIndex == 0) return;
  for (TControl* c : Parent()->ControlList())
    if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b != this && b->FGroupIndex == FGroupIndex)
      b->FAllowAllUp = Value;
}

void TSpeedButton::SetGroupIndex(int32_t Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  // Without a group there is no lasting down state.
  if (FGroupIndex == 0) Value = false;
  if (FDown == Value) return;
  // The last down button of a group stays down unless all may be up.
  if (FDown && !FAllowAllUp && !ComponentState().Contains(csLoading)) return;
  FDown = Value;
  Invalidate();
  if (Value) UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !FDown || !Parent()) return;
  for (TControl* c : Parent()->ControlList()) {
    auto* b = dynamic_cast<TSpeedButton*>(c);
    if (!b || b == this || b->FGroupIndex != FGroupIndex || !b->FDown) continue;
    // The field is written directly because SetDown(false) would refuse when not all buttons may
    // be up.
    b->FDown = false;
    b->Invalidate();
  }
}

void TSpeedButton::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  // csOpaque is kept in step with Paint, which fills the face of a transparent button only while
  // it looks pressed.
  if (Value)
    SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  else
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
}

void TSpeedButton::SetNumGlyphs(int32_t Value) {
  if (Value < 1) Value = 1;
  if (Value > 4) Value = 4;
  Change(FNumGlyphs, Value);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  FPressed = true;
  Invalidate();
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!MouseCapture()) return;
  // Dragging out shows the button up again, and dragging back in shows it pressed, so a release
  // outside can cancel the click.
  const bool inside = ClientRect().Contains(TPoint{X, Y});
  if (inside == FPressed) return;
  FPressed = inside;
  Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The state is saved and cleared before the inherited call, so code run from there already finds
  // the button released.
  const bool wasPressed = FPressed;
  FPressed = false;
  Invalidate();
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !wasPressed || !ClientRect().Contains(TPoint{X, Y})) return;
  // The group state changes before Click, so a click handler reads the new Down. A down button
  // that may not come up keeps its state but still gets its Click.
  if (FGroupIndex != 0) {
    if (!FDown)
      SetDown(true);
    else if (FAllowAllUp)
      SetDown(false);
  }
  Click();
}

void TSpeedButton::Click() {
  TGraphicControl::Click();
}

void TSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      FMouseInControl = true;
      // Only a flat button's edge depends on the mouse, so others need no repaint.
      if (FFlat) Invalidate();
      break;
    case CM_MOUSELEAVE:
      FMouseInControl = false;
      if (FFlat) Invalidate();
      break;
    default:
      break;
  }
  TGraphicControl::Dispatch(Message);
}

void TSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  const bool pressed = Pressed();
  if (!FTransparent || pressed) TControlLook::Fill(canvas, r, clBtnFace);
  // A flat button at rest has no edge; it gets a raised one under the mouse if enabled, and a
  // sunken one when pressed.
  const bool edge = !FFlat || pressed || (FMouseInControl && Enabled());
  if (edge) r = TControlLook::Edge(canvas, r, pressed ? esSunken : esRaised);
  // The one-pixel shift moves glyph and caption along with the sunken edge.
  if (pressed) OffsetRect(r, 1, 1);
  TButtonState state = bsUp;
  // The order sets the priority: a disabled button that is also down is drawn disabled, and a down
  // button held by the mouse is drawn as exclusive.
  if (!Enabled())
    state = bsDisabled;
  else if (FDown)
    state = bsExclusive;
  else if (FPressed)
    state = bsDown;
  TButtonGlyph::Draw(canvas, r, FGlyph.get(), FNumGlyphs, state, Caption(), Font(), FLayout,
                     FMargin, FSpacing);
}

}  // namespace vitrel
