/*
 * Makes a push button that draws itself with a glyph and can take a preset role. SetKind copies
 * the caption and modal result of a kind from kKinds into the button, and the two IsCustom tests
 * compare against the same table to decide what a form file stores. Changes to the glyph or its
 * placement end in Invalidate, and PaintWindow then draws the face first and the glyph and caption
 * inside it.
 */
#include "platform/controls/BitBtn.h"

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

const TEnumType BitBtnKindType{"TBitBtnKind",
                               {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo",
                                "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll"}};

namespace {

// Rows are picked by the numeric value of the kind, so a row out of place would give a button
// another kind's role: bkCancel is 2 and takes the row with Cancel and mrCancel. A result of
// mrNone leaves the form's ModalResult alone on a click.
struct TKindInfo {
  const char* Caption;
  TModalResult Result;
};

// In the order of TBitBtnKind.
constexpr TKindInfo kKinds[] = {
    {"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
    {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
    {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll},
};

}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  // Repaints when the bitmap is edited in place. The button owns the bitmap, so the captured
  // pointer serves as long as the hook does.
  FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::Publish(TPublisher<TBitBtn>& p) {
  p.Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, BitBtnKindType, bkCustom);
  p.String("Caption", &TControl::Caption, &TControl::SetCaption)
      .Type("TCaption")
      .Stored(&TBitBtn::IsCustomCaption);
  p.Object("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph)
      .Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, ButtonLayoutType, blGlyphLeft)
      .Int("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, -1)
      .Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0)
      .Type("TModalResult")
      .Stored(&TBitBtn::IsCustomModalResult)
      .Int("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, 1)
      .Type("TNumGlyphs")
      .Int("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, 4);
}

// With bkYes, the caption "&Yes" is not stored but "Yes" is; with bkCustom any caption that is not
// empty is stored.
bool TBitBtn::IsCustomCaption() const {
  return FKind == bkCustom ? !Caption().empty() : Caption() != kKinds[FKind].Caption;
}

bool TBitBtn::IsCustomModalResult() const {
  return ModalResult() != kKinds[FKind].Result;
}

// Fills the button's own bitmap rather than replacing it, so the OnChange hook and pointers from
// Glyph() stay good.
void TBitBtn::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
}

// Values are clamped to 1..4: 0 becomes 1 and 9 becomes 4.
void TBitBtn::SetNumGlyphs(int32_t Value) {
  if (Value < 1) Value = 1;
  if (Value > 4) Value = 4;
  Change(FNumGlyphs, Value);
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  // Going back to bkCustom keeps the caption, result and roles that the former kind set.
  if (Value == bkCustom) {
    Invalidate();
    return;
  }
  // A form file may hold the caption and result before the kind: what it
  // stored stays.
  const bool loading = ComponentState().Contains(csLoading);
  // While loading, a button that already has the caption "Save" but no result keeps "Save" on
  // becoming bkOK and gets mrOk.
  if (!loading || Caption().empty()) SetCaption(kKinds[Value].Caption);
  if (!loading || ModalResult() == mrNone) SetModalResult(kKinds[Value].Result);
  SetDefault(Value == bkOK || Value == bkYes);
  SetCancel(Value == bkCancel || Value == bkNo);
  Invalidate();
}

void TBitBtn::Click() {
  // A close button closes its form, as the kind says.
  if (FKind == bkClose) {
    if (TCustomForm* form = GetParentForm(this)) {
      // Returning here skips TButton::Click, so the form's ModalResult is not set from this
      // button. Without a parent form the ordinary click follows.
      form->Close();
      return;
    }
  }
  TButton::Click();
}

void TBitBtn::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  // BS_PUSHBUTTON, set by TButton, is zero, so the OR yields exactly BS_OWNERDRAW.
  Params.Style |= BS_OWNERDRAW;
}

void TBitBtn::PaintWindow(TCanvas* Canvas) {
  TButtonLook look;
  look.Pressed = Down();
  look.Default = Active();
  look.Focused = Focused();
  look.Enabled = Enabled();
  const TRect area = TControlLook::Button(Canvas, ClientRect(), look);
  TButtonState state = bsUp;
  // Disabled is tested first and so wins over pressed.
  if (!Enabled())
    state = bsDisabled;
  else if (Down())
    state = bsDown;
  TButtonGlyph::Draw(Canvas, area, FGlyph.get(), FNumGlyphs, state, Caption(), Font(), FLayout,
                     FMargin, FSpacing);
}

}  // namespace vitrel
