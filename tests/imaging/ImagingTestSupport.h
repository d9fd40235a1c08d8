// Helpers shared by the imaging suites: bitmaps from pixel lists, pixel
// reads, a component holding a TBitmap32 for form-file round trips, and a PNG
// decoder run outside this process.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "imaging/Bitmap32.h"
#include "imaging/Log.h"
#include "platform/framework/Component.h"
#include "platform/framework/PropInfo.h"

namespace vitrel::testing {

// A bitmap of width x height pixels given as 0xAARRGGBB values, row by row.
inline std::unique_ptr<TBitmap32> MakeBitmap(int32_t width, int32_t height,
                                             const std::vector<uint32_t>& pixels) {
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      b->Bitmap()->SetPixel(x, y, pixels[size_t(y) * size_t(width) + size_t(x)]);
  return b;
}

// Every pixel the same.
inline std::unique_ptr<TBitmap32> SolidBitmap(int32_t width, int32_t height, uint32_t pixel) {
  return MakeBitmap(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), pixel));
}

inline uint32_t PixelAt(const TGPBitmap& b, int32_t x, int32_t y) {
  ARGB c = 0xDEADBEEF;
  b.GetPixel(x, y, &c);
  return c;
}
inline uint32_t PixelAt(const TBitmap32& b, int32_t x, int32_t y) {
  return PixelAt(*b.Bitmap(), x, y);
}

// All pixels, row by row.
inline std::vector<uint32_t> Pixels(const TBitmap32& b) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) out.push_back(PixelAt(b, x, y));
  return out;
}

// A component that stores a TBitmap32 sub-object and an integer after it, so
// that a test can see the form go on loading past the picture.
class TPictureHolder : public TComponent {
  VITREL_CLASS(TPictureHolder, TComponent)

  explicit TPictureHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TBitmap32* Picture() const { return FPicture.get(); }
  int32_t Number() const { return FNumber; }
  void SetNumber(int32_t Value) { FNumber = Value; }

  static void Publish(TPublisher<TPictureHolder>& p) {
    p.Object("Picture", &TPictureHolder::Picture)
        .Int("Number", &TPictureHolder::Number, &TPictureHolder::SetNumber, 0);
  }

 private:
  std::unique_ptr<TBitmap32> FPicture = std::make_unique<TBitmap32>();
  int32_t FNumber = 0;
};

// Runs a shell command and returns its standard output.
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int rc = pclose(pipe);
  if (status) *status = rc;
  return out;
}

inline bool HavePython() {
  return std::system("python3 -c 'import zlib' >/dev/null 2>&1") == 0;
}

// Decodes a PNG file with Python's zlib and its own unfiltering; prints
// "W H colourtype depth" on the first line, then every pixel as RRGGBBAA.
inline constexpr const char* PngDecoderScript = R"PY(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
pos, idat, ihdr = 8, b'', None
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    crc, = struct.unpack('>I', data[pos + 8 + n:pos + 12 + n])
    assert zlib.crc32(kind + body) & 0xffffffff == crc, 'crc'
    if kind == b'IHDR': ihdr = struct.unpack('>IIBBBBB', body)
    if kind == b'IDAT': idat += body
    pos += 12 + n
    if kind == b'IEND': break
w, h, depth, ctype, comp, filt, inter = ihdr
assert depth == 8 and ctype == 6 and inter == 0, 'rgba8'
raw, bpp, stride = zlib.decompress(idat), 4, w * 4
rows, prev, i = [], bytearray(stride), 0
for y in range(h):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride]); i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); prev = line
print(w, h, ctype, depth)
for line in rows:
    for x in range(w): print(line[4 * x:4 * x + 4].hex().upper())
)PY";

struct TDecodedPng {
  std::string Header;            // "W H colourtype depth"
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB
};

// Empty Header when the decoder refused the file.
inline TDecodedPng DecodePngExternally(const std::vector<uint8_t>& png, const std::string& tag) {
  // Per process, so that suites running at the same time never share files.
  const auto dir = std::filesystem::temp_directory_path();
  const std::string pid = std::to_string(getpid());
  const auto file = dir / ("vitrel_imaging_" + tag + "_" + pid + ".png");
  const auto script = dir / ("vitrel_imaging_pngdecode_" + pid + ".py");
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  std::ofstream(script) << PngDecoderScript;
  int status = 0;
  const std::string out =
      RunCommand("python3 '" + script.string() + "' '" + file.string() + "' 2>/dev/null", &status);
  std::filesystem::remove(file);
  std::filesystem::remove(script);
  TDecodedPng result;
  if (status != 0) return result;
  size_t start = 0, line = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string text = out.substr(start, end - start);
    if (line++ == 0) {
      result.Header = text;
    } else {
      const uint32_t rgba = uint32_t(std::stoul(text, nullptr, 16));
      result.Pixels.push_back((rgba >> 8) | (rgba << 24));
    }
    start = end + 1;
  }
  return result;
}

}  // namespace vitrel::testing
