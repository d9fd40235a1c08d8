// TBitBtn: a push button with a glyph. A Kind other than bkCustom gives the
// button the caption, modal result and default or cancel role of that kind;
// form files then store the caption and the modal result only where they
// differ from the kind's.
#pragma once

#include <memory>

#include "platform/controls/Button.h"
#include "platform/controls/ButtonGlyph.h"

namespace vitrel {

class TBitmap;

enum TBitBtnKind : uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll,
};
extern const TEnumType BitBtnKindType;

class TBitBtn : public TButton {
  VITREL_CLASS(TBitBtn, TButton)

  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  static void Publish(TPublisher<TBitBtn>& p);

  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value) { Change(FLayout, Value); }
  int32_t Margin() const { return FMargin; }
  void SetMargin(int32_t Value) { Change(FMargin, Value < -1 ? -1 : Value); }
  int32_t Spacing() const { return FSpacing; }
  void SetSpacing(int32_t Value) { Change(FSpacing, Value); }
  int32_t NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int32_t Value);

  void Click() override;

 protected:
  // Drawn by itself, glyph and all.
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(TCanvas* Canvas) override;

 private:
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  bool IsCustomCaption() const;
  bool IsCustomModalResult() const;

  std::unique_ptr<TBitmap> FGlyph;
  TBitBtnKind FKind = bkCustom;
  TButtonLayout FLayout = blGlyphLeft;
  int32_t FMargin = -1;
  int32_t FSpacing = 4;
  int32_t FNumGlyphs = 1;
};

}  // namespace vitrel
