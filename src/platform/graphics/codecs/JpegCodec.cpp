// JPEG through libjpeg-turbo. Errors leave through longjmp to the phase that
// started the libjpeg calls; warnings are swallowed except a premature end of
// data, which fails the decode instead of giving a grey-filled image.
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/graphics/codecs/CodecEntry.h"
#include "platform/graphics/codecs/PixelBuffer.h"

namespace vitrel {
namespace {

constexpr int EncodeQuality = 90;
constexpr int32_t MaxSide = 65500;  // JPEG_MAX_DIMENSION
// A progressive file may repeat scans without end; real encoders stay far below.
constexpr int MaxScans = 200;
// A Huffman-coded file spends at least a bit on every 8 x 8 block of its
// first component (the DC difference of a baseline block or of the first
// progressive scan, which has no end-of-band runs), so a byte describes at
// most 512 pixels.
constexpr uint64_t PixelsPerByte = 512;

bool SniffJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

struct TJpegError {
  jpeg_error_mgr Mgr;  // first, so the library's pointer is also ours
  std::jmp_buf Jump;
};

TJpegError& ErrorOf(j_common_ptr c) {
  return *reinterpret_cast<TJpegError*>(c->err);
}

[[noreturn]] void OnJpegError(j_common_ptr c) {
  std::longjmp(ErrorOf(c).Jump, 1);
}
// The library would go on and fill the rest of the image with grey; the
// result is an error anyway, so stop at once.
void OnJpegMessage(j_common_ptr c, int level) {
  if (level >= 0 || c->err->msg_code != JWRN_JPEG_EOF) return;
  OnJpegError(c);
}
void OnJpegOutput(j_common_ptr) {}

void OnJpegProgress(j_common_ptr c) {
  if (c->is_decompressor && reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > MaxScans)
    OnJpegError(c);
}

void InstallErrorManager(TJpegError& err) {
  jpeg_std_error(&err.Mgr);
  err.Mgr.error_exit = OnJpegError;
  err.Mgr.emit_message = OnJpegMessage;
  err.Mgr.output_message = OnJpegOutput;
}

uint8_t MulDiv255(unsigned a, unsigned b) {
  return uint8_t((a * b + 127) / 255);
}

// ---- reading -------------------------------------------------------------

struct TJpegReader {
  jpeg_decompress_struct Info;
  TJpegError Error;
  jpeg_progress_mgr Progress;
  bool Created = false;
  ~TJpegReader() {
    if (Created) jpeg_destroy_decompress(&Info);
  }
};

bool ReadHeader(TJpegReader& r, const uint8_t* data, size_t size) {
  if (setjmp(r.Error.Jump)) return false;
  jpeg_create_decompress(&r.Info);
  r.Created = true;
  r.Info.progress = &r.Progress;
  jpeg_mem_src(&r.Info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&r.Info, TRUE);
  return true;
}

bool IsCmyk(const jpeg_decompress_struct& info) {
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Adobe's writers store CMYK inverted; everyone else stores it plain.
void CmykToBgra(const uint8_t* cmyk, uint8_t* bgra, size_t width, bool inverted) {
  for (size_t x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
    const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0];
    const unsigned m = inverted ? cmyk[1] : 255u - cmyk[1];
    const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2];
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    bgra[0] = MulDiv255(y, k);
    bgra[1] = MulDiv255(m, k);
    bgra[2] = MulDiv255(c, k);
    bgra[3] = 0xFF;
  }
}

// The picture grows with the rows that arrive, so a file that breaks off
// early costs about what it held rather than its declared size.
bool ReadRows(TJpegReader& r, TDecodedImage& out, uint8_t* cmykRow) {
  if (setjmp(r.Error.Jump)) return false;
  jpeg_start_decompress(&r.Info);
  if (r.Info.output_width != JDIMENSION(out.Width) ||
      r.Info.output_height != JDIMENSION(out.Height) || r.Info.output_components != 4)
    return false;
  const size_t rowBytes = size_t(out.Width) * 4;
  const size_t total = rowBytes * size_t(out.Height);
  while (r.Info.output_scanline < r.Info.output_height) {
    const size_t end = (r.Info.output_scanline + 1) * rowBytes;
    if (end > out.Pixels.size()) out.Pixels.resize(std::min(total, std::max(end, 2 * end)));
    uint8_t* dest = out.Pixels.data() + r.Info.output_scanline * rowBytes;
    JSAMPROW row = cmykRow ? cmykRow : dest;
    if (jpeg_read_scanlines(&r.Info, &row, 1) != 1) return false;
    if (cmykRow) CmykToBgra(cmykRow, dest, size_t(out.Width), r.Info.saw_Adobe_marker);
  }
  return true;
}

Status DecodeJpeg(const uint8_t* data, size_t size, TDecodedImage& out, uint64_t maxPixels) {
  TJpegReader r;
  InstallErrorManager(r.Error);
  r.Info.err = &r.Error.Mgr;
  r.Progress.progress_monitor = OnJpegProgress;
  if (!ReadHeader(r, data, size)) return GenericError;
  const uint64_t width = r.Info.image_width, height = r.Info.image_height;
  if (const Status s = CheckDecodedSize(width, height, maxPixels); s != Ok) return s;
  // Arithmetic coding can spend less than a bit on a block.
  if (!r.Info.arith_code && !DataCanHold(width * height, size, PixelsPerByte)) return ValueOverflow;

  const bool cmyk = IsCmyk(r.Info);
  r.Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  // Whole-image buffers of progressive files (16-bit coefficients of up to
  // four full-size components) scale with the size just accepted; anything
  // beyond that is refused by the library.
  const uint64_t budget = width * height * 8 + (uint64_t(16) << 20);
  r.Info.mem->max_memory_to_use =
      static_cast<long>(std::min<uint64_t>(budget, std::numeric_limits<long>::max()));

  std::vector<uint8_t> cmykRow;
  try {
    out.Width = int32_t(width);
    out.Height = int32_t(height);
    if (cmyk) cmykRow.resize(size_t(width) * 4);
    if (ReadRows(r, out, cmyk ? cmykRow.data() : nullptr)) return Ok;
    out = TDecodedImage();
    return GenericError;
  } catch (const std::bad_alloc&) {
    out = TDecodedImage();
    return OutOfMemory;
  }
}

// ---- writing -------------------------------------------------------------

struct TJpegWriter {
  jpeg_compress_struct Info;
  TJpegError Error;
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  bool Created = false;
  ~TJpegWriter() {
    if (Created) jpeg_destroy_compress(&Info);
    std::free(Buffer);
  }
};

bool WriteImage(TJpegWriter& w, const uint8_t* bgra, int32_t width, int32_t height,
                int32_t stride) {
  if (setjmp(w.Error.Jump)) return false;
  jpeg_create_compress(&w.Info);
  w.Created = true;
  jpeg_mem_dest(&w.Info, &w.Buffer, &w.Size);
  w.Info.image_width = JDIMENSION(width);
  w.Info.image_height = JDIMENSION(height);
  w.Info.input_components = 4;
  w.Info.in_color_space = JCS_EXT_BGRA;  // the fourth byte is ignored: alpha is dropped
  jpeg_set_defaults(&w.Info);
  jpeg_set_quality(&w.Info, EncodeQuality, TRUE);
  jpeg_start_compress(&w.Info, TRUE);
  while (w.Info.next_scanline < w.Info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(SourceRow(bgra, stride, int32_t(w.Info.next_scanline)));
    jpeg_write_scanlines(&w.Info, &row, 1);
  }
  jpeg_finish_compress(&w.Info);
  return true;
}

Status EncodeJpeg(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                  std::vector<uint8_t>& out) {
  if (width > MaxSide || height > MaxSide) return ValueOverflow;
  TJpegWriter w;
  InstallErrorManager(w.Error);
  w.Info.err = &w.Error.Mgr;
  if (!WriteImage(w, bgra, width, height, stride)) return GenericError;
  out.insert(out.end(), w.Buffer, w.Buffer + w.Size);
  return Ok;
}

}  // namespace

TCodecEntry JpegCodec() {
  return {{ClsidJpegCodec, ImageFormatJPEG, "Built-in JPEG Codec", "JPEG",
           "*.JPG;*.JPEG;*.JPE;*.JFIF", "image/jpeg"},
          SniffJpeg,
          DecodeJpeg,
          EncodeJpeg};
}

}  // namespace vitrel
