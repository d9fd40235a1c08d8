/*
 * Draws the plain parts of controls (fills, edges, focus frames, button faces, text) on a canvas
 * the caller supplies. Edge and Button return the rectangle left inside, where the caller can go
 * on drawing. Brush and font changes stay on the canvas afterwards.
 */
#include "platform/controls/ControlLook.h"

#include "platform/graphics/canvas/Canvas.h"

namespace vitrel {

void TControlLook::Fill(TCanvas* Canvas, const TRect& Rect, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(Rect);
}

TRect TControlLook::Edge(TCanvas* Canvas, const TRect& R, TEdgeStyle Style) {
  if (Style == esNone || R.IsEmpty()) return R;
  TColor topLeft = clBtnHighlight, bottomRight = clBtnShadow;
  if (Style == esSunken) std::swap(topLeft, bottomRight);
  if (Style == esFlat) topLeft = bottomRight = clBtnShadow;
  // The bottom and right strips are painted last, so the top-right and bottom-left corner pixels
  // take their colour.
  Fill(Canvas, Rect(R.Left, R.Top, R.Right, R.Top + 1), topLeft);
  Fill(Canvas, Rect(R.Left, R.Top, R.Left + 1, R.Bottom), topLeft);
  Fill(Canvas, Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom), bottomRight);
  Fill(Canvas, Rect(R.Right - 1, R.Top, R.Right, R.Bottom), bottomRight);
  return Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
}

void TControlLook::FocusRect(TCanvas* Canvas, const TRect& R) {
  if (R.IsEmpty()) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clWindowFrame);
  Canvas->FrameRect(R);
}

TRect TControlLook::Button(TCanvas* Canvas, const TRect& Rect, const TButtonLook& Look) {
  TRect r = Rect;
  Fill(Canvas, r, clBtnFace);
  if (Look.Default || Look.Focused) {
    // The brush is still solid from Fill.
    Canvas->Brush()->SetColor(clWindowFrame);
    Canvas->FrameRect(r);
    r = vitrel::Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  r = Edge(Canvas, r, Look.Pressed ? esSunken : esRaised);
  // Measured from Rect, not r, so the focus frame stays put when the button is pressed.
  if (Look.Focused && Look.Enabled)
    FocusRect(Canvas, vitrel::Rect(Rect.Left + 3, Rect.Top + 3, Rect.Right - 3, Rect.Bottom - 3));
  // Shifts the content with the press: a pressed default button of 0,0,75,25 returns 3,3,74,24.
  if (Look.Pressed) OffsetRect(r, 1, 1);
  return r;
}

void TControlLook::Text(TCanvas* Canvas, const TRect& R, const std::string& Text,
                        TAlignment Alignment, bool Enabled, TColor Color) {
  if (Text.empty() || R.IsEmpty()) return;
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->SetColor(Enabled ? Color : clGrayText);
  const TSize size = Canvas->TextExtent(Text);
  int32_t x = R.Left;
  // With R from 10 to 110 and text 40 wide, x is 40 centred and 70 right-justified.
  if (Alignment == taCenter) x = R.Left + (R.Width() - size.cx) / 2;
  if (Alignment == taRightJustify) x = R.Right - size.cx;
  const int32_t y = R.Top + (R.Height() - size.cy) / 2;
  Canvas->TextRect(R, x, y, Text);
}

}  // namespace vitrel
