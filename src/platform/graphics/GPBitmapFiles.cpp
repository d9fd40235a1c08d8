// TGPBitmap's way in from and out to encoded image files, through the codec
// registry. Kept apart from the pixel storage so that code drawing into
// bitmaps does not pull in the codecs.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/framework/ComStream.h"
#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

namespace {

// An encoded file larger than the biggest bitmap stored raw (plus generous
// room for headers) cannot be a sensible image.
uint64_t MaxEncodedBytes() {
  return BitmapLimits().MaxPixels * 4 + (uint64_t(1) << 20);
}

Status ReadWholeStream(IStream* stream, std::vector<uint8_t>& bytes) {
  // The size is only a hint: the stream is read until it yields nothing.
  STATSTG stat;
  if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
    if (stat.pwcsName) CoTaskMemFree(stat.pwcsName);
    uint64_t position = 0;
    if (SUCCEEDED(stream->Seek(0, STREAM_SEEK_CUR, &position)) && stat.cbSize > position) {
      const uint64_t remaining = stat.cbSize - position;
      if (remaining > MaxEncodedBytes()) return ValueOverflow;
      bytes.reserve(size_t(remaining));
    }
  }
  constexpr uint32_t Chunk = 1 << 16;
  for (;;) {
    const size_t old = bytes.size();
    if (old + Chunk > MaxEncodedBytes()) return ValueOverflow;
    bytes.resize(old + Chunk);
    uint32_t got = 0;
    const HRESULT hr = stream->Read(bytes.data() + old, Chunk, &got);
    if (got > Chunk) got = 0;  // a misbehaving stream cannot make us trust more
    bytes.resize(old + got);
    if (FAILED(hr)) return Win32Error;
    if (got == 0) return Ok;
  }
}

Status ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return FileNotFound;
  constexpr size_t Chunk = 1 << 16;
  for (;;) {
    const size_t old = bytes.size();
    if (old + Chunk > MaxEncodedBytes()) return ValueOverflow;
    bytes.resize(old + Chunk);
    const size_t got = std::fread(bytes.data() + old, 1, Chunk, file.get());
    bytes.resize(old + got);
    if (got < Chunk) return std::ferror(file.get()) ? Win32Error : Ok;
  }
}

Status WriteAll(IStream* stream, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const uint32_t part = uint32_t(std::min<size_t>(bytes.size() - done, 1u << 30));
    uint32_t written = 0;
    const HRESULT hr = stream->Write(bytes.data() + done, part, &written);
    if (FAILED(hr) || written == 0 || written > part) return Win32Error;
    done += written;
  }
  return Ok;
}

// Memory running out while reading or decoding is a status, not an exception.
template <typename F>
Status Guarded(F f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }
}

}  // namespace

TGPBitmap* TGPBitmap::FromStream(IStream* stream, bool) {
  auto* bitmap = new TGPBitmap();
  if (!stream) {
    bitmap->Report(InvalidParameter);
    return bitmap;
  }
  bitmap->Report(Guarded([&] {
    std::vector<uint8_t> bytes;
    Status status = ReadWholeStream(stream, bytes);
    TDecodedImage image;
    if (status == Ok) status = DecodeImage(bytes.data(), bytes.size(), image);
    if (status == Ok)
      status = bitmap->Adopt(image.Width, image.Height, image.Pixels.data(), image.Width * 4);
    return status;
  }));
  return bitmap;
}

TGPBitmap* TGPBitmap::FromFile(const std::string& path, bool) {
  auto* bitmap = new TGPBitmap();
  bitmap->Report(Guarded([&] {
    std::vector<uint8_t> bytes;
    Status status = ReadWholeFile(path, bytes);
    TDecodedImage image;
    if (status == Ok) status = DecodeImage(bytes.data(), bytes.size(), image);
    if (status == Ok)
      status = bitmap->Adopt(image.Width, image.Height, image.Pixels.data(), image.Width * 4);
    return status;
  }));
  return bitmap;
}

Status TGPBitmap::Save(IStream* stream, const CLSID* encoder, const void* params) const {
  if (!stream || !encoder || params) return Report(InvalidParameter);
  if (!FPixels) return Report(InvalidParameter);
  if (FLocked) return Report(WrongState);
  std::vector<uint8_t> bytes;
  const Status status =
      Guarded([&] { return EncodeImage(*encoder, FPixels, FWidth, FHeight, FWidth * 4, bytes); });
  if (status != Ok) return Report(status);
  return Report(WriteAll(stream, bytes));
}

Status TGPBitmap::Save(const std::string& path, const CLSID* encoder, const void* params) const {
  if (!encoder || params) return Report(InvalidParameter);
  if (!FPixels) return Report(InvalidParameter);
  if (FLocked) return Report(WrongState);
  // Encode first, so that a failed encode leaves no file behind.
  std::vector<uint8_t> bytes;
  const Status status =
      Guarded([&] { return EncodeImage(*encoder, FPixels, FWidth, FHeight, FWidth * 4, bytes); });
  if (status != Ok) return Report(status);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Report(Win32Error);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(path.c_str());
    return Report(Win32Error);
  }
  return Report(Ok);
}

}  // namespace vitrel
