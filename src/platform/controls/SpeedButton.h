// TSpeedButton: a button without a window (it never takes the focus), with a
// glyph and a caption. With a GroupIndex it stays down when clicked and the
// other buttons of its group on the same parent come up; AllowAllUp lets the
// down one be clicked up again. Flat buttons show their edge only while the
// mouse is over them; Transparent ones show their parent instead of a face.
#pragma once

#include <memory>

#include "platform/controls/ButtonGlyph.h"
#include "platform/controls/GraphicControl.h"

namespace vitrel {

class TBitmap;

class TSpeedButton : public TGraphicControl {
  VITREL_CLASS(TSpeedButton, TGraphicControl)

  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  static void Publish(TPublisher<TSpeedButton>& p);

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value) { Change(FFlat, Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  int32_t NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int32_t Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value) { Change(FLayout, Value); }
  int32_t Margin() const { return FMargin; }
  void SetMargin(int32_t Value) { Change(FMargin, Value < -1 ? -1 : Value); }
  int32_t Spacing() const { return FSpacing; }
  void SetSpacing(int32_t Value) { Change(FSpacing, Value); }

  // Drawn pressed: the mouse holds it, or it is Down.
  bool Pressed() const { return FPressed || FDown; }
  bool MouseInControl() const { return FMouseInControl; }

  void Click() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 private:
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  // The others of the group come up when this one goes down.
  void UpdateExclusive();

  std::unique_ptr<TBitmap> FGlyph;
  int32_t FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int32_t FMargin = -1;
  int32_t FSpacing = 4;
  int32_t FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FDown = false;
  bool FFlat = false;
  bool FTransparent = true;
  bool FPressed = false;
  bool FMouseInControl = false;
};

}  // namespace vitrel
