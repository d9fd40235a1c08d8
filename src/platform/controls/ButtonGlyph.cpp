/*
 * Places a button's picture and caption in its client area and draws both with the chosen image of
 * the glyph strip. Draw is the way in: it measures one image and the stripped caption, asks Layout
 * for their positions, then passes the image to DrawGlyphImage and the caption to
 * TControlLook::Text. Layout does pure arithmetic on sizes, so it can be called without a canvas.
 * Nothing is kept between calls.
 */
#include "platform/controls/ButtonGlyph.h"

#include <cstring>
#include <vector>

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/graphics/canvas/SurfaceOps.h"

namespace vitrel {

const TEnumType ButtonLayoutType{"TButtonLayout",
                                 {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};

// A "&" followed by another yields one "&", and a lone one is dropped, also at the end of the
// caption. "Save && E&xit" becomes "Save & Exit".
std::string StripHotkey(const std::string& Caption) {
  std::string out;
  out.reserve(Caption.size());
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        out += '&';
        // Steps over the second "&" of the pair, which would otherwise be read as the marker of
        // the character after it.
        ++i;
      }
      continue;
    }
    out += Caption[i];
  }
  return out;
}

// Works in client-relative coordinates along two axes: across the layout direction both parts are
// centred, along it Margin and Spacing decide. Client's own offset is added only at the end.
TButtonGlyphLayout TButtonGlyph::Layout(const TRect& Client, const TSize& GlyphSize,
                                        const TSize& TextSize, TButtonLayout Layout, int32_t Margin,
                                        int32_t Spacing) {
  const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  const int32_t cw = Client.Width();
  const int32_t ch = Client.Height();
  TPoint glyph, text;
  if (horizontal) {
    glyph.Y = (ch - GlyphSize.cy + 1) / 2;
    text.Y = (ch - TextSize.cy + 1) / 2;
  } else {
    glyph.X = (cw - GlyphSize.cx + 1) / 2;
    text.X = (cw - TextSize.cx + 1) / 2;
  }
  // With one part missing there is no gap. This also replaces a Spacing of -1, so a lone caption
  // or glyph is centred and not placed at a third.
  if (TextSize.cx == 0 || GlyphSize.cx == 0) Spacing = 0;
  const int32_t extent = horizontal ? cw : ch;
  const int32_t glyphLength = horizontal ? GlyphSize.cx : GlyphSize.cy;
  const int32_t textLength = horizontal ? TextSize.cx : TextSize.cy;
  if (Margin == -1) {
    if (Spacing == -1) {
      const int32_t total = glyphLength + textLength;
      // Shares the free room equally before, between and after the parts. An extent of 75 with a
      // glyph of 16 and a text of 29 leaves 30, so the glyph starts at 10 and the text at 36,
      // ending at 65.
      Margin = (extent - total) / 3;
      Spacing = Margin;
    } else {
      // Here the gap is fixed and the block is centred: with the same sizes and a Spacing of 4,
      // (75 - 49 + 1) / 2 gives a margin of 13.
      Margin = (extent - (glyphLength + Spacing + textLength) + 1) / 2;
    }
  } else if (Spacing == -1) {
    // The margin is fixed, so the text is centred in what remains beyond the glyph.
    Spacing = (extent - Margin - glyphLength - textLength) / 2;
  }
  switch (Layout) {
    case blGlyphLeft:
      glyph.X = Margin;
      text.X = glyph.X + GlyphSize.cx + Spacing;
      break;
    case blGlyphRight:
      glyph.X = cw - Margin - GlyphSize.cx;
      text.X = glyph.X - Spacing - TextSize.cx;
      break;
    case blGlyphTop:
      glyph.Y = Margin;
      text.Y = glyph.Y + GlyphSize.cy + Spacing;
      break;
    case blGlyphBottom:
      glyph.Y = ch - Margin - GlyphSize.cy;
      text.Y = glyph.Y - Spacing - TextSize.cy;
      break;
  }
  TButtonGlyphLayout out;
  if (GlyphSize.cx > 0)
    out.Glyph = Bounds(Client.Left + glyph.X, Client.Top + glyph.Y, GlyphSize.cx, GlyphSize.cy);
  out.Text = {Client.Left + text.X, Client.Top + text.Y};
  return out;
}

namespace {

// One image of the glyph strip as premultiplied pixels with its
// transparency applied.
void DrawGlyphImage(TCanvas* Canvas, TBitmap* Glyph, int32_t Index, int32_t Width,
                    const TRect& Dest) {
  const int32_t height = Glyph->Height();
  TBitmap image;
  image.SetPixelFormat(pf32bit);
  image.SetSize(Width, height);
  const int32_t bpp = Glyph->BytesPerPixel();
  // The whole strip is searched, not just the wanted image, so that all images of one glyph get
  // their transparency by the same rule.
  bool anyAlpha = false;
  if (bpp == 4)
    for (int32_t y = 0; y < height && !anyAlpha; ++y) {
      const auto* row = static_cast<const uint8_t*>(Glyph->ScanLine(y));
      for (int32_t x = 0; x < Glyph->Width(); ++x)
        if (row[x * 4 + 3] != 255) {
          anyAlpha = true;
          break;
        }
    }
  // The bottom-left pixel of this image, not of the strip; it is the transparent colour when no
  // alpha was found.
  const auto* corner = static_cast<const uint8_t*>(Glyph->ScanLine(height - 1)) +
                       size_t(Index) * size_t(Width) * size_t(bpp);
  for (int32_t y = 0; y < height; ++y) {
    const auto* from = static_cast<const uint8_t*>(Glyph->ScanLine(y)) +
                       size_t(Index) * size_t(Width) * size_t(bpp);
    auto* to = static_cast<uint8_t*>(image.ScanLine(y));
    for (int32_t x = 0; x < Width; ++x) {
      const uint8_t* p = from + x * bpp;
      uint8_t* q = to + x * 4;
      // Compares the three colour bytes only, then clears all four, because a premultiplied
      // transparent pixel has no colour left.
      if (!anyAlpha && std::memcmp(p, corner, 3) == 0) {
        std::memset(q, 0, 4);
        continue;
      }
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
      q[3] = bpp == 4 ? p[3] : 255;
    }
  }
  TGPSurface from, to;
  if (!image.Canvas()->GetSurface(from) || !Canvas->GetSurface(to)) return;
  StretchDrawSurface(from, Rect(0, 0, Width, height), to, Dest, sdBlend);
}

}  // namespace

void TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, TBitmap* Glyph, int32_t NumGlyphs,
                        TButtonState State, const std::string& Caption, TFont* Font,
                        TButtonLayout Layout, int32_t Margin, int32_t Spacing) {
  const bool hasGlyph = Glyph && !Glyph->Empty();
  // Guards the division below against zero.
  if (NumGlyphs < 1) NumGlyphs = 1;
  const int32_t imageWidth = hasGlyph ? Glyph->Width() / NumGlyphs : 0;
  const TSize glyphSize{imageWidth, hasGlyph ? Glyph->Height() : 0};
  const std::string text = StripHotkey(Caption);
  // The font has to be set before TextExtent, or the caption would be measured in another font
  // than it is drawn in.
  Canvas->SetFont(Font);
  const TSize textSize = text.empty() ? TSize{0, 0} : Canvas->TextExtent(text);
  const TButtonGlyphLayout place =
      TButtonGlyph::Layout(Client, glyphSize, textSize, Layout, Margin, Spacing);
  if (hasGlyph && imageWidth > 0) {
    int32_t index = State;
    // A strip may hold fewer images than there are states: with NumGlyphs 2, bsDown (2) falls back
    // to image 0.
    if (index >= NumGlyphs) index = 0;
    DrawGlyphImage(Canvas, Glyph, index, imageWidth, place.Glyph);
  }
  if (!text.empty()) {
    const bool enabled = State != bsDisabled;
    TControlLook::Text(
        Canvas,
        Rect(place.Text.X, place.Text.Y, place.Text.X + textSize.cx, place.Text.Y + textSize.cy),
        text, taLeftJustify, enabled, Font->Color());
  }
}

}  // namespace vitrel
