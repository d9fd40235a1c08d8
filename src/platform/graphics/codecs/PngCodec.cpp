// PNG through libpng. Errors come back through setjmp/longjmp; each libpng
// call sequence runs in its own small function that holds no object with a
// destructor, so a jump never skips one.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/graphics/codecs/CodecEntry.h"
#include "platform/graphics/codecs/EncodedOutput.h"
#include "platform/graphics/codecs/PixelBuffer.h"

namespace vitrel {
namespace {

constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Largest ancillary chunk libpng may buffer; bounds what text and profile
// chunks can make it allocate.
constexpr png_alloc_size_t ChunkMallocMax = 8u << 20;
constexpr uint64_t MaxDeflateRatio = 1032;

bool SniffPng(const uint8_t* data, size_t size) {
  return size >= sizeof Signature && std::memcmp(data, Signature, sizeof Signature) == 0;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// ---- reading -------------------------------------------------------------

struct TPngInput {
  const uint8_t* Data;
  size_t Size;
  size_t Pos;
};

void ReadInput(png_structp png, png_bytep dest, size_t n) {
  auto* in = static_cast<TPngInput*>(png_get_io_ptr(png));
  if (n > in->Size - in->Pos) png_error(png, "read past the end");
  std::memcpy(dest, in->Data + in->Pos, n);
  in->Pos += n;
}

struct TPngReader {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~TPngReader() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
};

struct TPngHeader {
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  uint64_t RowBits = 0;  // bits of one row of samples as stored
};

// Reads up to the image data and sets the transforms that turn every colour
// type and depth into 8-bit BGRA. False on a damaged file.
bool ReadHeader(png_structp png, png_infop info, TPngHeader& header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  header = {width, height, uint64_t(width) * png_get_channels(png, info) * uint64_t(depth)};
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns)
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_channels(png, info) == 4 && png_get_bit_depth(png, info) == 8 &&
         png_get_rowbytes(png, info) == size_t(width) * 4;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// The size in the IHDR chunk, which must come first: checked before libpng
// reads anything else, so a huge declared size costs nothing.
Status CheckHeaderSize(const uint8_t* data, size_t size, uint64_t maxPixels) {
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return GenericError;
  const auto be32 = [&](size_t at) {
    return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
           (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]);
  };
  return CheckDecodedSize(be32(16), be32(20), maxPixels);
}

Status DecodePng(const uint8_t* data, size_t size, TDecodedImage& out, uint64_t maxPixels) {
  if (const Status s = CheckHeaderSize(data, size, maxPixels); s != Ok) return s;
  TPngReader r;
  r.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!r.Png) return OutOfMemory;
  r.Info = png_create_info_struct(r.Png);
  if (!r.Info) return OutOfMemory;

  TPngInput input{data, size, 0};
  png_set_read_fn(r.Png, &input, ReadInput);
  // No side may exceed the pixel limit (the product is checked above).
  const auto side = png_uint_32(std::min<uint64_t>(maxPixels, PNG_UINT_31_MAX));
  png_set_user_limits(r.Png, side, side);
  png_set_chunk_malloc_max(r.Png, ChunkMallocMax);
  // Colour management is off and text is not needed: let libpng skip these
  // chunks (and everything it does not know) without decompressing them.
  static const png_byte skipped[] =
      "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0"
      "tEXt\0tIME\0zTXt";
  png_set_keep_unknown_chunks(r.Png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(r.Png, PNG_HANDLE_CHUNK_NEVER, skipped, sizeof skipped / 5);

  TPngHeader header;
  if (!ReadHeader(r.Png, r.Info, header)) return GenericError;
  const png_uint_32 width = header.Width, height = header.Height;
  // Deflate expands at most 1032 times: a file too short for its declared
  // size is refused before its pixels are allocated.
  const uint64_t rowBytes = (header.RowBits + 7) / 8;
  const uint64_t budget = size > UINT64_MAX / MaxDeflateRatio ? UINT64_MAX : size * MaxDeflateRatio;
  if (rowBytes == 0 || height > budget / rowBytes) return GenericError;
  if (const Status s = PreparePixels(out, width, height, maxPixels); s != Ok) return s;
  std::vector<png_bytep> rows;
  try {
    rows.resize(height);
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.Pixels.data() + size_t(y) * width * 4;
  return ReadRows(r.Png, rows.data()) ? Ok : GenericError;
}

// ---- writing -------------------------------------------------------------

void WriteOutput(png_structp png, png_bytep data, size_t n) {
  if (!static_cast<TEncodedOutput*>(png_get_io_ptr(png))->Append(data, n))
    png_error(png, "out of memory");
}

void FlushOutput(png_structp) {}

struct TPngWriter {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~TPngWriter() { png_destroy_write_struct(&Png, Info ? &Info : nullptr); }
};

bool WriteImage(png_structp png, png_infop info, const uint8_t* bgra, int32_t width, int32_t height,
                int32_t stride) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  // libpng copies each row before transforming it, so the input stays as it is.
  for (int32_t y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(SourceRow(bgra, stride, y)));
  png_write_end(png, nullptr);
  return true;
}

Status EncodePng(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                 std::vector<uint8_t>& out) {
  TPngWriter w;
  w.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!w.Png) return OutOfMemory;
  w.Info = png_create_info_struct(w.Png);
  if (!w.Info) return OutOfMemory;
  TEncodedOutput output{&out};
  png_set_write_fn(w.Png, &output, WriteOutput, FlushOutput);
  png_set_user_limits(w.Png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  if (WriteImage(w.Png, w.Info, bgra, width, height, stride)) return Ok;
  return output.OutOfMemory ? OutOfMemory : GenericError;
}

}  // namespace

TCodecEntry PngCodec() {
  return {{ClsidPngCodec, ImageFormatPNG, "Built-in PNG Codec", "PNG", "*.PNG", "image/png"},
          SniffPng,
          DecodePng,
          EncodePng};
}

}  // namespace vitrel
