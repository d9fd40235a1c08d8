/*
 * Implements a three-state check box that paints itself and also describes itself to a native
 * button control. FState holds the state; user clicks arrive in Click, which picks the next state,
 * while code goes through SetState. Both end in TButtonControl::Click, and FToggling keeps one
 * change from being reported twice.
 */
#include "platform/controls/CheckBox.h"

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

const TEnumType CheckBoxStateType{"TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}};
// Only the two sides; the names are the alignment's.
const TEnumType LeftRightType{"TLeftRight", {"taLeftJustify", "taRightJustify"}};

namespace {

constexpr int32_t kBox = 13;

}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  // A fast second click is another toggle, not a double click.
  SetControlStyle(TControlStyle{csSetCaption, csClickEvents, csCaptureMouse});
  SetColor(clBtnFace);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::Publish(TPublisher<TCheckBox>& p) {
  PublishAction(p);
  PublishLayout(p);
  p.Enum("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, LeftRightType,
         taRightJustify)
      .Bool("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false);
  PublishCaption(p);
  // Checked and State both write FState through SetState, so whichever is set last decides.
  p.Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  PublishFont(p);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Enum("State", &TCheckBox::State, &TCheckBox::SetState, CheckBoxStateType, cbUnchecked);
  PublishTabs(p, true);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishKeyEvents(p);
  PublishMouseEvents(p);
}

// A box that is already grayed stays so when this is turned off; the next click takes it to
// checked.
void TCheckBox::SetAllowGrayed(bool Value) {
  if (FAllowGrayed == Value) return;
  FAllowGrayed = Value;
  Invalidate();
}

void TCheckBox::SetAlignment(TAlignment Value) {
  // The caption can stand on two sides only, so centred is taken as the default side.
  if (Value == taCenter) Value = taRightJustify;
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

// Calls the inherited Click and not its own, which would move the state on once more.
void TCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  FState = Value;
  Invalidate();
  // A change of state is a click, unless a click made it.
  if (!FToggling && !ComponentState().Contains(csLoading)) TButtonControl::Click();
}

// Unchecked goes to grayed first if AllowGrayed is set, then to checked, then back to unchecked.
// The state is changed before the inherited Click, so an OnClick handler reads the new one.
void TCheckBox::Click() {
  FToggling = true;
  switch (FState) {
    case cbUnchecked:
      SetState(FAllowGrayed ? cbGrayed : cbChecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
  }
  // Cleared before the click is reported, so that a handler which sets another state gets a click
  // for that change too.
  FToggling = false;
  TButtonControl::Click();
}

void TCheckBox::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  CreateSubClass(Params, WC_BUTTON);
  Params.Style |= BS_AUTOCHECKBOX;
}

void TCheckBox::NativeState(TNativeControlState& State) {
  TButtonControl::NativeState(State);
  State.Checked = FState == cbChecked ? ncChecked : (FState == cbGrayed ? ncGrayed : ncUnchecked);
  State.AllowGrayed = FAllowGrayed;
  State.TextOnLeft = FAlignment == taLeftJustify;
}

// The background is filled first, then come the box, the mark, the caption and the focus frame on
// top.
void TCheckBox::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  const int32_t top = (all.Height() - kBox) / 2;
  const int32_t left = FAlignment == taRightJustify ? 0 : all.Width() - kBox;
  const TRect box = Bounds(left, top, kBox, kBox);
  // The box takes the face colour while it is held down or disabled.
  TControlLook::Fill(Canvas, box, Enabled() && !Down() ? clWindow : clBtnFace);
  TControlLook::Edge(Canvas, box, esSunken);
  if (FState != cbUnchecked) {
    // The check mark: a short stroke down to the right, then a long one up.
    const TColor mark = FState == cbGrayed || !Enabled() ? clGrayText : clWindowText;
    // Draws seven columns, each one pixel wide and three high. Their tops lie 5, 6, 7, 6, 5, 4 and
    // 3 pixels below the top of the box, which gives the short and the long stroke.
    for (int32_t i = 0; i < 7; ++i) {
      const int32_t x = box.Left + 3 + i;
      const int32_t y = i < 3 ? box.Top + 5 + i : box.Top + 7 - (i - 2);
      TControlLook::Fill(Canvas, Rect(x, y, x + 1, y + 3), mark);
    }
  }
  Canvas->SetFont(Font());
  // Leaves the box and a gap of 4 free: at a width of 97 the caption runs from 17 to 97, or from 0
  // to 80 with the box at 84.
  const TRect text = FAlignment == taRightJustify ? Rect(kBox + 4, 0, all.Right, all.Bottom)
                                                  : Rect(0, 0, all.Right - kBox - 4, all.Bottom);
  TControlLook::Text(Canvas, text, Caption(), taLeftJustify, Enabled(), Font()->Color());
  if (Focused())
    TControlLook::FocusRect(Canvas, Rect(text.Left - 1, 1, text.Right, all.Bottom - 1));
}

}  // namespace vitrel
