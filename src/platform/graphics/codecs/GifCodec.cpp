// GIF through giflib: the first frame on the logical screen, transparent where
// the frame does not reach and where its transparent index is used. Writing
// quantises to one palette with an optional transparent entry.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/graphics/codecs/CodecEntry.h"
#include "platform/graphics/codecs/EncodedOutput.h"
#include "platform/graphics/codecs/PaletteQuantizer.h"
#include "platform/graphics/codecs/PixelBuffer.h"

namespace vitrel {
namespace {

constexpr int32_t MaxSide = 65535;
// LZW codes are at least 3 bits long and each stands for at most 4096
// pixels, so a byte of image data describes at most 4096 * 8 / 3 pixels.
constexpr uint64_t PixelsPerByte = 10923;
// The screen beyond the frame is transparent and needs no data: a screen of
// up to four times the frame's area, or of this many pixels (2048 x 2048),
// is taken; a larger one around a small frame is a picture of almost
// nothing that only costs memory, and refused.
constexpr uint64_t FreeScreenPixels = uint64_t(1) << 22;

bool SniffGif(const uint8_t* data, size_t size) {
  return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

// ---- reading -------------------------------------------------------------

struct TGifInput {
  const uint8_t* Data;
  size_t Size;
  size_t Pos;
};

int ReadInput(GifFileType* gif, GifByteType* dest, int n) {
  auto* in = static_cast<TGifInput*>(gif->UserData);
  // Pos never passes Size, so the subtraction cannot wrap. With 10 bytes left and n = 16, 10 are
  // copied and returned, and giflib sees the short count as a failed read.
  const size_t k = std::min(size_t(std::max(n, 0)), in->Size - in->Pos);
  std::memcpy(dest, in->Data + in->Pos, k);
  in->Pos += k;
  return int(k);
}

struct TGifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using TGifReader = std::unique_ptr<GifFileType, TGifCloser>;

// Reads the extensions before the first image; returns its transparent index
// (-1 for none), or -2 when the file ends or breaks before an image.
int SkipToFirstImage(GifFileType* gif) {
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return -2;
    if (type == IMAGE_DESC_RECORD_TYPE) return transparent;
    if (type != EXTENSION_RECORD_TYPE) return -2;
    int code = 0;
    GifByteType* ext = nullptr;
    if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return -2;
    // giflib puts the block's byte count in ext[0] and its data from ext[1] on. If several control
    // blocks precede the image, the last valid one wins.
    if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] == 4) {
      GraphicsControlBlock gcb;
      if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    }
    // The remaining sub-blocks must be consumed until giflib sets ext to null, or the next record
    // type would be read from inside this extension.
    while (ext)
      if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return -2;
  }
}

// Row of the frame that the i-th coded line belongs to.
int FrameRow(int i, int height, bool interlaced) {
  if (!interlaced) return i;
  static constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int lines =
        start[pass] < height ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
    if (i < lines) return start[pass] + i * step[pass];
    i -= lines;
  }
  // Not reached for i from 0 to height - 1, because the four passes together cover each row once.
  return -1;
}

Status DecodeGif(const uint8_t* data, size_t size, TDecodedImage& out, uint64_t maxPixels) {
  TGifInput input{data, size, 0};
  int error = 0;
  TGifReader gif(DGifOpen(&input, ReadInput, &error));
  if (!gif) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? OutOfMemory : GenericError;
  const int transparent = SkipToFirstImage(gif.get());
  if (transparent == -2 || DGifGetImageDesc(gif.get()) == GIF_ERROR) return GenericError;

  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!map || frame.Left < 0 || frame.Top < 0 || frame.Width < 0 || frame.Height < 0)
    return GenericError;
  // A frame reaching past the logical screen widens it rather than being cut.
  const uint64_t width = std::max<uint64_t>(gif->SWidth, uint64_t(frame.Left) + frame.Width);
  const uint64_t height = std::max<uint64_t>(gif->SHeight, uint64_t(frame.Top) + frame.Height);
  if (const Status s = CheckDecodedSize(width, height, maxPixels); s != Ok) return s;
  const uint64_t framePixels = uint64_t(frame.Width) * uint64_t(frame.Height);
  if (!DataCanHold(framePixels, size - input.Pos, PixelsPerByte)) return ValueOverflow;
  if (width * height > std::max(FreeScreenPixels, framePixels * 4)) return ValueOverflow;

  // The frame is decoded before the screen is allocated, growing with the
  // lines that arrive: a file that breaks off costs only what it held.
  std::vector<GifPixelType> indices;
  for (int i = 0; framePixels > 0 && i < frame.Height; ++i) {
    const size_t at = indices.size();
    indices.resize(at + size_t(frame.Width));
    if (DGifGetLine(gif.get(), indices.data() + at, frame.Width) == GIF_ERROR) return GenericError;
  }
  if (const Status s = PreparePixels(out, width, height, maxPixels); s != Ok) return s;
  for (int i = 0; i < frame.Height; ++i) {
    const GifPixelType* line = indices.data() + size_t(i) * size_t(frame.Width);
    const int y = frame.Top + FrameRow(i, frame.Height, frame.Interlace);
    uint8_t* dest = out.Pixels.data() + (size_t(y) * size_t(width) + size_t(frame.Left)) * 4;
    for (int x = 0; x < frame.Width; ++x, dest += 4) {
      const int index = line[x];
      // Indices beyond the colour table stay transparent, like the transparent one.
      if (index == transparent || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      dest[0] = c.Blue;
      dest[1] = c.Green;
      dest[2] = c.Red;
      dest[3] = 0xFF;
    }
  }
  return Ok;
}

// ---- writing -------------------------------------------------------------

int WriteOutput(GifFileType* gif, const GifByteType* data, int n) {
  // Returning 0 instead of n tells giflib that the write failed; the cause stays in TEncodedOutput
  // for EncodeGif to report.
  return static_cast<TEncodedOutput*>(gif->UserData)->Append(data, size_t(n)) ? n : 0;
}

struct TMapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool WriteFrame(GifFileType* gif, const TQuantizedImage& q, ColorMapObject* map, int32_t width,
                int32_t height) {
  // This must come before the screen descriptor, since giflib writes the version signature along
  // with it, and graphics control extensions belong to GIF89a.
  if (q.TransparentIndex >= 0) EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map) == GIF_ERROR) return false;
  if (q.TransparentIndex >= 0) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, q.TransparentIndex};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    // A graphics control extension applies to the image that follows, so it has to precede the
    // image descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR) return false;
  }
  if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) return false;
  for (int32_t y = 0; y < height; ++y) {
    auto* row = const_cast<GifPixelType*>(q.Indices.data() + size_t(y) * size_t(width));
    if (EGifPutLine(gif, row, width) == GIF_ERROR) return false;
  }
  return true;
}

Status EncodeGif(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                 std::vector<uint8_t>& out) {
  if (width > MaxSide || height > MaxSide) return ValueOverflow;
  const TQuantizedImage q = QuantizePalette(bgra, width, height, stride);
  const size_t entries = q.Palette.size() + (q.TransparentIndex >= 0 ? 1 : 0);
  // giflib accepts only power-of-two colour maps. Five colours plus a transparent entry make 6, so
  // bits stops at 3 and the map has 8 slots; a single colour still gets 2.
  int bits = 1;
  while ((size_t(1) << bits) < entries) ++bits;
  std::unique_ptr<ColorMapObject, TMapFree> map(GifMakeMapObject(1 << bits, nullptr));
  if (!map) return OutOfMemory;
  // Palette values are packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
  for (size_t i = 0; i < q.Palette.size(); ++i)
    map->Colors[i] = {GifByteType(q.Palette[i] >> 16), GifByteType(q.Palette[i] >> 8),
                      GifByteType(q.Palette[i])};

  TEncodedOutput output{&out};
  int error = 0;
  GifFileType* gif = EGifOpen(&output, WriteOutput, &error);
  if (!gif) return OutOfMemory;
  const bool written = WriteFrame(gif, q, map.get(), width, height);
  // The handle is closed even after a failed write, because closing frees it. Closing also writes
  // the file's trailer, so its result counts towards success.
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  if (written && closed) return Ok;
  return output.OutOfMemory ? OutOfMemory : GenericError;
}

}  // namespace

TCodecEntry GifCodec() {
  return {{ClsidGifCodec, ImageFormatGIF, "Built-in GIF Codec", "GIF", "*.GIF", "image/gif"},
          SniffGif,
          DecodeGif,
          EncodeGif};
}

}  // namespace vitrel
