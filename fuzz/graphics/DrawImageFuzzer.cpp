// Draws with parameters taken from the input: sizes, rectangles (any float,
// NaN and infinities included), world transforms, modes, colour matrices and
// targets of every format. Nothing may be touched outside the bitmaps, and
// the fast paths must give exactly the reference path's pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics/GPGraphics.h"

using namespace vitrel;

namespace {

// Past the end of the input Byte gives 0 without moving Pos, so even an empty input describes a
// complete case.
struct TReader {
  const uint8_t* Data;
  size_t Size;
  size_t Pos = 0;
  uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
  float Float() {
    // Mostly modest values, sometimes the raw bit pattern (NaN, huge, tiny).
    const uint8_t kind = Byte();
    // A kind byte below 200, so also an exhausted input, takes this branch: values run from -96 to
    // just under 96.25 in steps of 1/256.
    if (kind < 200) return float(int8_t(Byte())) * 0.75f + float(Byte()) / 256.0f;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
};

struct TCase {
  int SrcW, SrcH, DstW, DstH, Format;
  TGPRectF Dest;
  float Src[4];
  float Transform[6];
  int Interpolation, Compositing, MatrixKind;
  ColorMatrix Matrix;
  uint32_t Seed;
};

// The same seed always gives the same bytes, which lets both runs of a case start from equal
// pixels. Only the pixel bytes of a row are written, not its padding.
void Fill(const TGPSurface& s, uint32_t seed) {
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width * s.BytesPerPixel(); ++x) {
      seed = seed * 1103515245u + 12345u;
      s.Row(y)[x] = uint8_t(seed >> 16);
    }
}

// Runs the whole case once on a freshly made source and target and returns the target's pixels.
// The environment variable that picks the path is set before any bitmap or graphics object exists.
std::vector<uint8_t> Draw(const TCase& c, bool fast) {
  if (fast)
    unsetenv("VITREL_NO_FAST_PATHS");
  else
    setenv("VITREL_NO_FAST_PATHS", "1", 1);
  TGPBitmap source(c.SrcW, c.SrcH);
  Fill(source.Surface(), c.Seed);
  std::vector<uint8_t> pixels;
  auto run = [&](TGPGraphics& g, const TGPSurface& target) {
    g.SetInterpolationMode(InterpolationMode(c.Interpolation));
    g.SetCompositingMode(CompositingMode(c.Compositing));
    const TGPMatrix m(c.Transform[0], c.Transform[1], c.Transform[2], c.Transform[3],
                      c.Transform[4], c.Transform[5]);
    g.SetTransform(&m);
    TGPImageAttributes attributes;
    // The matrix is filled in every time but handed to DrawImage only for kinds 1 and 2; kind 0
    // draws with a null attributes pointer.
    attributes.SetColorMatrix(
        &c.Matrix, c.MatrixKind == 2 ? ColorMatrixFlagsSkipGrays : ColorMatrixFlagsDefault);
    g.DrawImage(&source, c.Dest, c.Src[0], c.Src[1], c.Src[2], c.Src[3], UnitPixel,
                c.MatrixKind ? &attributes : nullptr);
    // Rows are packed without their padding, so bytes that belong to no pixel can't make the two
    // results differ.
    for (int y = 0; y < target.Height; ++y)
      pixels.insert(pixels.end(), target.Row(y),
                    target.Row(y) + target.Width * target.BytesPerPixel());
  };
  if (c.Format == 0) {
    TGPBitmap dest(c.DstW, c.DstH);
    Fill(dest.Surface(), c.Seed ^ 0x5555);
    TGPGraphics g(&dest);
    run(g, dest.Surface());
  } else {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    info.bmiHeader.biWidth = c.DstW;
    // A negative height asks for a top-down bitmap, with row 0 first in memory.
    info.bmiHeader.biHeight = -c.DstH;
    info.bmiHeader.biBitCount = c.Format == 1 ? 32 : 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    TGPSurface target;
    GetDCSurface(dc, target);
    Fill(target, c.Seed ^ 0x3333);
    {
      // The inner block ends the graphics object's life while the DC and its bitmap still exist.
      // The old bitmap then goes back into the DC, because a bitmap must not be deleted while
      // selected.
      TGPGraphics g(dc);
      run(g, target);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  unsetenv("VITREL_NO_FAST_PATHS");
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReader r{data, size};
  TCase c;
  c.SrcW = 1 + r.Byte() % 40, c.SrcH = 1 + r.Byte() % 40;
  c.DstW = 1 + r.Byte() % 48, c.DstH = 1 + r.Byte() % 48;
  c.Format = r.Byte() % 3;
  c.Dest = {r.Float(), r.Float(), r.Float(), r.Float()};
  for (float& v : c.Src) v = r.Float();
  const bool transformed = r.Byte() & 1;
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) c.Transform[i] = transformed ? r.Float() : identity[i];
  // Gives -1 to 7, so a byte of 0 tests a mode below the valid range.
  c.Interpolation = r.Byte() % 9 - 1;
  c.Compositing = r.Byte() % 2;
  c.MatrixKind = r.Byte() % 3;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) c.Matrix.m[j][i] = i == j ? 1.0f : 0.0f;
  const int entries = r.Byte() % 4;
  for (int k = 0; k < entries; ++k) {
    const uint8_t at = r.Byte();
    // Overwrites one cell of the identity matrix: at = 7 hits row 2, column 1, and values from 25
    // up wrap round to the same cells.
    c.Matrix.m[at % 5][(at / 5) % 5] = r.Float();
  }
  c.Seed = uint32_t(r.Byte()) << 8 | r.Byte();
  if (Draw(c, true) != Draw(c, false)) std::abort();
  return 0;
}
