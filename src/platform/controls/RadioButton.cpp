/*
 * Keeps the checked state of one choice and makes it exclusive among the radio buttons of a
 * parent. Click and outside callers go through SetChecked, which moves the tab stop along with the
 * check and unchecks the siblings, so a caller only has to check the new choice. NativeState and
 * PaintWindow then read the same fields, one for the native control and one for drawing.
 */
#include "platform/controls/RadioButton.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

namespace {

constexpr int32_t kCircle = 12;

}  // namespace

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetControlStyle(TControlStyle{csSetCaption, csClickEvents, csCaptureMouse});
  SetColor(clBtnFace);
  // Only the checked one of a group is a tab stop.
  SetTabStop(false);
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::Publish(TPublisher<TRadioButton>& p) {
  PublishAction(p);
  PublishLayout(p);
  p.Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, LeftRightType,
         taRightJustify);
  PublishCaption(p);
  p.Bool("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  PublishFont(p);
  PublishParentColor(p);
  PublishPopupMenu(p);
  PublishTabs(p, false);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishKeyEvents(p);
  PublishMouseEvents(p);
}

void TRadioButton::SetAlignment(TAlignment Value) {
  // The circle sits at one side or the other, so centring falls back to the default.
  if (Value == taCenter) Value = taRightJustify;
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

// Unchecking the siblings calls this method again with false, and those calls end before the loop,
// so the recursion is one level deep. A button checked while it has no parent leaves the others
// alone.
void TRadioButton::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  SetTabStop(Value);
  Invalidate();
  if (!Value || !Parent()) return;
  for (TControl* c : Parent()->ControlList())
    if (auto* other = dynamic_cast<TRadioButton*>(c); other && other != this)
      other->SetChecked(false);
}

void TRadioButton::Click() {
  // Comes first, so that the base class's click handling already finds the button checked.
  SetChecked(true);
  TButtonControl::Click();
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  CreateSubClass(Params, WC_BUTTON);
  Params.Style |= BS_AUTORADIOBUTTON;
}

void TRadioButton::NativeState(TNativeControlState& State) {
  TButtonControl::NativeState(State);
  State.Checked = FChecked ? ncChecked : ncUnchecked;
  State.TextOnLeft = FAlignment == taLeftJustify;
}

void TRadioButton::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  const int32_t top = (all.Height() - kCircle) / 2;
  // The alignment tells the side of the text, so the circle goes to the opposite one.
  const int32_t left = FAlignment == taRightJustify ? 0 : all.Width() - kCircle;
  // A round well: a sunken ring drawn row by row.
  const int32_t r = kCircle / 2;
  for (int32_t y = 0; y < kCircle; ++y)
    for (int32_t x = 0; x < kCircle; ++x) {
      // Distances from the circle's centre to a pixel's centre, doubled to stay whole: x from 0 to
      // 11 gives dx from -11 to 11. The radii below are doubled too, so d is compared with 12 * 12
      // = 144, and the corner pixel with 121 + 121 = 242 is left out.
      const int32_t dx = 2 * x + 1 - kCircle, dy = 2 * y + 1 - kCircle;
      const int32_t d = dx * dx + dy * dy;
      if (d > kCircle * kCircle) continue;
      TColor c = Enabled() && !Down() ? clWindow : clBtnFace;
      // The ring is where d lies above 100; its upper left half is dark and the rest light, which
      // makes it look sunken.
      if (d > (kCircle - 2) * (kCircle - 2)) c = dx + dy < 0 ? clBtnShadow : clBtnHighlight;
      // With r = 6 the dot covers d up to 36, a radius of 3 pixels, well inside the ring.
      if (FChecked && d <= 4 * (r - 3) * (r - 3)) c = Enabled() ? clWindowText : clGrayText;
      TControlLook::Fill(Canvas, Bounds(left + x, top + y, 1, 1), c);
    }
  Canvas->SetFont(Font());
  const TRect text = FAlignment == taRightJustify ? Rect(kCircle + 4, 0, all.Right, all.Bottom)
                                                  : Rect(0, 0, all.Right - kCircle - 4, all.Bottom);
  TControlLook::Text(Canvas, text, Caption(), taLeftJustify, Enabled(), Font()->Color());
  if (Focused())
    TControlLook::FocusRect(Canvas, Rect(text.Left - 1, 1, text.Right, all.Bottom - 1));
}

}  // namespace vitrel
