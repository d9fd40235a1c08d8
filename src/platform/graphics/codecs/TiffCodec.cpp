// TIFF through libtiff over an in-memory stream, read through libtiff's RGBA
// reader (every photometric, depth, tiling and compression it knows). Writing
// gives 8-bit RGBA with unassociated (straight) alpha, LZW compressed.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/graphics/codecs/CodecEntry.h"
#include "platform/graphics/codecs/PixelBuffer.h"

namespace vitrel {
namespace {

bool SniffTiff(const uint8_t* data, size_t size) {
  if (size < 4) return false;
  // Classic (42) and BigTIFF (43), either byte order.
  return (data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0) ||
         (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43));
}

// ---- the stream libtiff reads and writes ---------------------------------

struct TTiffStream {
  const uint8_t* Input = nullptr;          // reading
  std::vector<uint8_t>* Output = nullptr;  // writing: the bytes after Base
  size_t Base = 0;
  uint64_t Pos = 0;
  bool OutOfMemory = false;

  const uint8_t* Bytes() const { return Output ? Output->data() + Base : Input; }
  uint64_t Size() const { return Output ? Output->size() - Base : InputSize; }
  uint64_t InputSize = 0;
};

TTiffStream& StreamOf(thandle_t h) {
  return *static_cast<TTiffStream*>(h);
}

tmsize_t ReadStream(thandle_t h, void* dest, tmsize_t n) {
  TTiffStream& s = StreamOf(h);
  if (n <= 0 || s.Pos >= s.Size()) return 0;
  const uint64_t k = std::min<uint64_t>(uint64_t(n), s.Size() - s.Pos);
  std::memcpy(dest, s.Bytes() + s.Pos, size_t(k));
  s.Pos += k;
  return tmsize_t(k);
}

tmsize_t WriteStream(thandle_t h, void* src, tmsize_t n) {
  TTiffStream& s = StreamOf(h);
  if (!s.Output || n < 0) return -1;
  try {
    const uint64_t end = s.Pos + uint64_t(n);
    if (end > s.Size()) s.Output->resize(s.Base + size_t(end));
    std::memcpy(s.Output->data() + s.Base + s.Pos, src, size_t(n));
    s.Pos = end;
  } catch (const std::bad_alloc&) {
    s.OutOfMemory = true;
    return -1;
  } catch (const std::length_error&) {
    s.OutOfMemory = true;
    return -1;
  }
  return n;
}

toff_t SeekStream(thandle_t h, toff_t offset, int whence) {
  TTiffStream& s = StreamOf(h);
  uint64_t origin = 0;
  if (whence == SEEK_CUR) origin = s.Pos;
  if (whence == SEEK_END) origin = s.Size();
  // Offsets arrive unsigned; negative relative moves wrap around.
  const uint64_t target = origin + uint64_t(offset);
  if (target > uint64_t(std::numeric_limits<int64_t>::max())) return toff_t(-1);
  s.Pos = target;
  return target;
}

int CloseStream(thandle_t) {
  return 0;
}
toff_t SizeStream(thandle_t h) {
  return StreamOf(h).Size();
}
// Reading maps the input: libtiff then takes strips and tiles straight from it
// (bounds checked against the size) and accepts byte counts that overstate
// the data, as some writers' do. libtiff copies before changing any bytes.
int MapStream(thandle_t h, void** base, toff_t* size) {
  const TTiffStream& s = StreamOf(h);
  if (s.Output) return 0;
  *base = const_cast<uint8_t*>(s.Input);
  *size = s.InputSize;
  return 1;
}
void UnmapStream(thandle_t, void*, toff_t) {}

int Quiet(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

struct TTiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TTiff = std::unique_ptr<TIFF, TTiffCloser>;

TTiff OpenTiff(TTiffStream& stream, const char* mode, uint64_t maxAlloc) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  if (!opts) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(
      opts, tmsize_t(std::min<uint64_t>(maxAlloc, std::numeric_limits<tmsize_t>::max())));
  TIFFOpenOptionsSetErrorHandlerExtR(opts, Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, Quiet, nullptr);
  TTiff tif(TIFFClientOpenExt("memory", mode, &stream, ReadStream, WriteStream, SeekStream,
                              CloseStream, SizeStream, MapStream, UnmapStream, opts));
  TIFFOpenOptionsFree(opts);
  return tif;
}

// ---- reading -------------------------------------------------------------

void SwapRedBlue(uint8_t* p, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, p += 4) std::swap(p[0], p[2]);
}

// libtiff's RGBA reader premultiplies unassociated alpha, which cannot be
// undone exactly. Labelled as associated, the samples pass through unchanged,
// and they are the straight values we want. True when the file was relabelled.
bool PassStraightAlphaThrough(TIFF* tif) {
  uint16_t count = 0;
  uint16_t* kinds = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) || count == 0 || !kinds ||
      kinds[0] != EXTRASAMPLE_UNASSALPHA)
    return false;
  std::vector<uint16_t> relabelled(kinds, kinds + count);
  relabelled[0] = EXTRASAMPLE_ASSOCALPHA;
  return TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, count, relabelled.data()) != 0;
}

// libtiff's RGBA reader gives packed 0xAABBGGRR words, premultiplied when the
// file's alpha is associated.
bool ReadThroughRgba(TIFF* tif, TDecodedImage& out) {
  const bool straight = PassStraightAlphaThrough(tif);
  char message[1024];
  TIFFRGBAImage img;
  if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&img, tif, 1, message)) return false;
  img.req_orientation = ORIENTATION_TOPLEFT;
  // The buffer comes from operator new, so it is aligned for 32-bit words.
  auto* raster = reinterpret_cast<uint32_t*>(out.Pixels.data());
  const bool ok = TIFFRGBAImageGet(&img, raster, uint32_t(out.Width), uint32_t(out.Height)) != 0;
  const bool premultiplied = img.alpha != 0 && !straight;
  TIFFRGBAImageEnd(&img);
  if (!ok) return false;
  uint8_t* p = out.Pixels.data();
  for (size_t i = 0, n = size_t(out.Width) * size_t(out.Height); i < n; ++i, p += 4) {
    const uint32_t v = raster[i];
    const unsigned r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF, a = v >> 24;
    const auto straight = [&](unsigned c) {
      if (!premultiplied || a == 255) return uint8_t(c);
      return a == 0 ? uint8_t(0) : uint8_t(std::min(255u, (c * 255 + a / 2) / a));
    };
    p[0] = straight(b);
    p[1] = straight(g);
    p[2] = straight(r);
    p[3] = uint8_t(a);
  }
  return true;
}

Status DecodeTiff(const uint8_t* data, size_t size, TDecodedImage& out, uint64_t maxPixels) {
  TTiffStream stream;
  stream.Input = data;
  stream.InputSize = size;
  // libtiff's own buffers (strips, tiles, tables) stay within a few images' worth.
  const uint64_t maxAlloc = std::max<uint64_t>(uint64_t(16) << 20, maxPixels * 8);
  TTiff tif = OpenTiff(stream, "r", maxAlloc);
  if (!tif) return GenericError;
  uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
    return GenericError;
  if (const Status s = PreparePixels(out, width, height, maxPixels); s != Ok) return s;
  return ReadThroughRgba(tif.get(), out) ? Ok : GenericError;
}

// ---- writing -------------------------------------------------------------

bool WriteImage(TIFF* tif, const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                std::vector<uint8_t>& row) {
  const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
  if (!TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width)) ||
      !TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height)) ||
      !TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) ||
      !TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4) ||
      !TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) ||
      !TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) ||
      !TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) ||
      !TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra) ||
      !TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) ||
      !TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0)))
    return false;
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(row.data(), SourceRow(bgra, stride, y), row.size());
    SwapRedBlue(row.data(), size_t(width));
    if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) != 0;
}

Status EncodeTiff(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                  std::vector<uint8_t>& out) {
  // Classic TIFF addresses at most 4 GiB.
  if (uint64_t(width) * uint64_t(height) * 4 >= (uint64_t(1) << 32) - (uint64_t(1) << 20))
    return ValueOverflow;
  std::vector<uint8_t> row(size_t(width) * 4);
  TTiffStream stream;
  stream.Output = &out;
  stream.Base = out.size();
  bool ok = false;
  {
    TTiff tif = OpenTiff(stream, "w", std::numeric_limits<uint64_t>::max());
    if (!tif) return stream.OutOfMemory ? OutOfMemory : GenericError;
    ok = WriteImage(tif.get(), bgra, width, height, stride, row);
  }  // closing flushes what is still buffered
  if (ok && !stream.OutOfMemory) return Ok;
  return stream.OutOfMemory ? OutOfMemory : GenericError;
}

}  // namespace

TCodecEntry TiffCodec() {
  return {{ClsidTiffCodec, ImageFormatTIFF, "Built-in TIFF Codec", "TIFF", "*.TIF;*.TIFF",
           "image/tiff"},
          SniffTiff,
          DecodeTiff,
          EncodeTiff};
}

}  // namespace vitrel
