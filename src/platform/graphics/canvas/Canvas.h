// The framework's canvas: drawing with a pen, a brush and a font onto the
// bitmap selected into a device context (premultiplied BGRA or opaque BGR).
// Colours are drawn opaque; drawing never reaches outside the bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/Events.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/Types.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/canvas/Brush.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/graphics/canvas/Pen.h"

namespace vitrel {

class TGraphic;

class TCanvas : public TPersistent {
  VITREL_CLASS(TCanvas, TPersistent)

  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The device context drawn on; not owned. Null: drawing raises
  // EInvalidGraphicOperation "Canvas does not allow drawing".
  HDC Handle() const;
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { FPenPos = Value; }

  // The drawable area: the selected bitmap's bounds (empty without one).
  TRect ClipRect() const;

  // Fills with the brush (right and bottom exclusive).
  void FillRect(const TRect& Rect);
  // A one-pixel border inside Rect in the brush's colour.
  void FrameRect(const TRect& Rect);
  // An outline with the pen, the inside filled with the brush; the outline
  // covers X1..X2-1, Y1..Y2-1.
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void MoveTo(int32_t X, int32_t Y) { FPenPos = {X, Y}; }
  // A line with the pen from PenPos to (X, Y), the end point excluded.
  void LineTo(int32_t X, int32_t Y);

  // Text with the font, its top-left at (X, Y); the background is filled
  // with the brush unless it is clear. PenPos moves to the text's end.
  void TextOut(int32_t X, int32_t Y, const std::string& Text);
  // The same, cut to Rect.
  void TextRect(const TRect& Rect, int32_t X, int32_t Y, const std::string& Text);
  TSize TextExtent(const std::string& Text) const;
  int32_t TextWidth(const std::string& Text) const { return TextExtent(Text).cx; }
  int32_t TextHeight(const std::string& Text) const { return TextExtent(Text).cy; }

  // The graphic at its own size with its top-left at (X, Y).
  void Draw(int32_t X, int32_t Y, TGraphic* Graphic);
  // The graphic scaled into Rect.
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Source of Canvas copied (scaled to fit when the sizes differ) into Dest.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // clNone outside the bitmap.
  TColor Pixels(int32_t X, int32_t Y) const;
  void SetPixels(int32_t X, int32_t Y, TColor Value);

  // The pixels drawn on; false without a handle or a selected bitmap.
  bool GetSurface(TGPSurface& Surface) const;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // A canvas that makes its device context on demand (a bitmap's) overrides
  // this; the default raises "Canvas does not allow drawing".
  virtual void CreateHandle();
  virtual void Changing();
  virtual void Changed();

 private:
  // The surface for a drawing operation, creating the handle when needed;
  // false when there is nothing to draw on.
  bool Target(TGPSurface& Surface);
  void DrawText(int32_t X, int32_t Y, const std::string& Text, const TRect* Clip);
  // The brush over Rect (cut to the surface): solid, hatched or not at all.
  void FillWithBrush(const TGPSurface& Surface, const TRect& Rect) const;

  HDC FHandle = nullptr;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TPoint FPenPos;
};

}  // namespace vitrel
