// Helpers shared by the codec suites: generated test images, pixel
// comparisons, and files made by other tools (ImageMagick, pngcheck) in a
// scratch folder of the test process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/codecs/Codec.h"

namespace vitrel::testing {

struct TImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;  // B, G, R, A
  uint8_t* At(int32_t x, int32_t y) { return Pixels.data() + (size_t(y) * Width + x) * 4; }
  const uint8_t* At(int32_t x, int32_t y) const {
    return Pixels.data() + (size_t(y) * Width + x) * 4;
  }
};

inline TImage MakeImage(int32_t w, int32_t h) {
  return {w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
}

// Busy colours and every kind of alpha, including alpha 0 over colours that
// must survive, on an odd size so that row padding matters.
inline TImage PatternImage(int32_t w = 37, int32_t h = 23) {
  TImage img = MakeImage(w, h);
  static const uint8_t alphas[] = {0, 255, 1, 128, 254, 77, 255, 0, 200};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = img.At(x, y);
      p[0] = uint8_t(x * 7 + y);
      p[1] = uint8_t(y * 11 + 3);
      p[2] = uint8_t((x * y) ^ 0x5A);
      p[3] = alphas[(x + 3 * y) % 9];
    }
  return img;
}

// Opaque, smooth: what lossy coding keeps well.
inline TImage SmoothImage(int32_t w = 48, int32_t h = 32) {
  TImage img = MakeImage(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = img.At(x, y);
      p[0] = uint8_t(40 + x * 3);
      p[1] = uint8_t(60 + y * 4);
      p[2] = uint8_t(200 - x - y);
      p[3] = 255;
    }
  return img;
}

// `colors` distinct opaque colours, and transparent pixels when asked.
inline TImage PaletteImage(int32_t colors, bool transparent, int32_t w = 40, int32_t h = 30) {
  TImage img = MakeImage(w, h);
  for (int32_t i = 0; i < w * h; ++i) {
    uint8_t* p = img.Pixels.data() + size_t(i) * 4;
    const int32_t c = i % colors;
    p[0] = uint8_t(c * 37);
    p[1] = uint8_t(c * 91 + 5);
    p[2] = uint8_t(c);
    p[3] = 255;
    if (transparent && i % 7 == 3) p[3] = 0;
  }
  return img;
}

inline std::vector<uint8_t> Encode(const CLSID& clsid, const TImage& img,
                                   Status* status = nullptr) {
  std::vector<uint8_t> out;
  const Status s = EncodeImage(clsid, img.Pixels.data(), img.Width, img.Height, img.Width * 4, out);
  if (status) *status = s;
  EXPECT_TRUE(status || s == Ok) << "encoder status " << s;
  return out;
}

inline TImage Decode(const std::vector<uint8_t>& file, Status expected = Ok) {
  TDecodedImage d;
  const Status s = DecodeImage(file.data(), file.size(), d);
  EXPECT_EQ(s, expected);
  if (s == Ok) {
    EXPECT_EQ(d.Pixels.size(), size_t(d.Width) * d.Height * 4);
  }
  return {d.Width, d.Height, d.Pixels};
}

// Largest difference of any channel over pixels whose expected alpha is
// above 0; alpha 0 pixels must only stay at alpha 0.
inline int MaxVisibleError(const TImage& expected, const TImage& actual) {
  if (expected.Width != actual.Width || expected.Height != actual.Height ||
      expected.Pixels.size() != actual.Pixels.size())
    return 1000;
  int worst = 0;
  for (size_t i = 0; i < expected.Pixels.size(); i += 4) {
    const int limit = expected.Pixels[i + 3] == 0 ? 0 : 3;
    for (int c = 3; c >= limit; --c)
      worst = std::max(worst, std::abs(int(expected.Pixels[i + c]) - int(actual.Pixels[i + c])));
  }
  return worst;
}

// Where MaxVisibleError finds its first difference, for failure messages.
inline std::string FirstVisibleMismatch(const TImage& expected, const TImage& actual) {
  if (expected.Pixels.size() != actual.Pixels.size())
    return "size " + std::to_string(actual.Width) + "x" + std::to_string(actual.Height);
  for (size_t i = 0; i < expected.Pixels.size(); i += 4) {
    const int first = expected.Pixels[i + 3] == 0 ? 3 : 0;
    if (std::equal(expected.Pixels.begin() + std::ptrdiff_t(i + first),
                   expected.Pixels.begin() + std::ptrdiff_t(i + 4),
                   actual.Pixels.begin() + std::ptrdiff_t(i + first)))
      continue;
    std::string text = "pixel " + std::to_string(i / 4) + ": expected";
    for (int c = 0; c < 4; ++c) text += " " + std::to_string(expected.Pixels[i + c]);
    text += ", got";
    for (int c = 0; c < 4; ++c) text += " " + std::to_string(actual.Pixels[i + c]);
    return text;
  }
  return "none";
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A scratch folder per test process, removed at exit of the fixture.
class TScratch {
 public:
  TScratch()
      : FDir(std::filesystem::temp_directory_path() /
             ("vitrel-codecs-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(FDir);
  }
  ~TScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
  }
  std::filesystem::path operator/(const std::string& name) const { return FDir / name; }

 private:
  std::filesystem::path FDir;
};

inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline int RunCommand(const std::string& command) {
  return std::system((command + " 2>/dev/null").c_str());
}

// The image as raw RGBA for ImageMagick.
inline std::vector<uint8_t> ToRgba(const TImage& img) {
  std::vector<uint8_t> raw(img.Pixels);
  for (size_t i = 0; i < raw.size(); i += 4) std::swap(raw[i], raw[i + 2]);
  return raw;
}

inline TImage FromRgba(int32_t w, int32_t h, std::vector<uint8_t> raw) {
  for (size_t i = 0; i + 3 < raw.size(); i += 4) std::swap(raw[i], raw[i + 2]);
  return {w, h, std::move(raw)};
}

// ImageMagick makes a file of the image: `convert <size> rgba:in <options>
// [format:]out`.
inline std::vector<uint8_t> ConvertWithImageMagick(const TScratch& dir, const TImage& img,
                                                   const std::string& options,
                                                   const std::string& format,
                                                   const std::string& outName) {
  WriteFile(dir / "in.rgba", ToRgba(img));
  const std::string cmd = "convert -size " + std::to_string(img.Width) + "x" +
                          std::to_string(img.Height) +
                          " -depth 8 rgba:" + (dir / "in.rgba").string() + " " + options + " " +
                          (format.empty() ? "" : format + ":") + (dir / outName).string();
  EXPECT_EQ(RunCommand(cmd), 0) << cmd;
  return ReadFile(dir / outName);
}

// ImageMagick reads a file (frame `frame` of it) and gives its pixels back.
inline TImage ReadWithImageMagick(const TScratch& dir, const std::vector<uint8_t>& file,
                                  const std::string& name, int32_t w, int32_t h, int frame = 0) {
  WriteFile(dir / name, file);
  const std::string cmd = "convert " + (dir / name).string() + "[" + std::to_string(frame) +
                          "] -depth 8 rgba:" + (dir / "out.rgba").string();
  EXPECT_EQ(RunCommand(cmd), 0) << cmd;
  return FromRgba(w, h, ReadFile(dir / "out.rgba"));
}

}  // namespace vitrel::testing
