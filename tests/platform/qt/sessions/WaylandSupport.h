// What the Wayland session suites share: the compositor's output as the outer
// X display shows it (Weston's window fills it from the origin, so its
// coordinates are the compositor's), the pointer driven there, where the
// compositor really shows the demo skin, and the diagnostics a program says.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DemoSkin.h"
#include "platform/widgetset/Diagnostics.h"

namespace vitrel::session {

inline std::string OuterDisplay() {
  return Env("VITREL_OUTER_DISPLAY");
}

// The compositor's output; empty when it could not be read.
inline Screenshot OuterShot() {
  const std::string path = "/tmp/vitrel-wayland-shot-" + std::to_string(getpid()) + ".rgb";
  Screenshot shot;
  const std::string info = Output("xwininfo -display " + OuterDisplay() + " -root");
  const int w = Field(info, "Width:"), h = Field(info, "Height:");
  if (w <= 0 || h <= 0) return shot;
  if (std::system(
          ("import -display " + OuterDisplay() + " -window root -depth 8 rgb:" + path).c_str()) !=
      0)
    return shot;
  std::ifstream file(path, std::ios::binary);
  shot.Pixels.assign(std::istreambuf_iterator<char>(file), {});
  std::remove(path.c_str());
  shot.Width = w;
  shot.Height = h;
  if (shot.Pixels.size() != static_cast<size_t>(w) * h * 3) shot = {};
  return shot;
}

inline void OuterPointer(const std::string& actions) {
  Pointer(actions, OuterDisplay());
}

// Weston's x11 backend moves its pointer by the outer pointer's relative
// motion from where it entered, clamped to the output: one sweep to the far
// corner and back to the origin puts both at the same place for good.
inline void AlignPointers() {
  static bool aligned = false;
  if (aligned) return;
  aligned = true;
  const std::string info = Output("xwininfo -display " + OuterDisplay() + " -root");
  OuterPointer("mousemove " + std::to_string(Field(info, "Width:") - 1) + " " +
               std::to_string(Field(info, "Height:") - 1) + " mousemove 0 0");
}

inline void OuterMoveTo(TPoint p) {
  AlignPointers();
  MoveTo(p, OuterDisplay());
}

// Diagnostics said while the object lives.
class DiagnosticLog {
 public:
  DiagnosticLog() {
    FPrevious = SetDiagnosticHandler([this](const std::string& text) { Lines.push_back(text); });
  }
  ~DiagnosticLog() { SetDiagnosticHandler(FPrevious); }
  size_t Count(const std::string& part) const {
    size_t n = 0;
    for (const std::string& line : Lines) n += line.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> Lines;

 private:
  TDiagnosticHandler FPrevious;
};

class WaylandSkin : public DemoSkin {
 protected:
  // The opaque pixels of the composed picture, premultiplied colours.
  struct Opaque {
    TPoint At;
    Rgb Colour;
  };
  std::vector<Opaque> OpaquePixels(int step) const {
    std::vector<Opaque> out;
    const TGPBitmap* bitmap = host->Bitmap()->Bitmap();
    for (int y = 0; y < static_cast<int>(bitmap->GetHeight()); y += step)
      for (int x = 0; x < static_cast<int>(bitmap->GetWidth()); x += step) {
        ARGB c = 0;
        bitmap->GetPixel(x, y, &c);
        if (c >> 24 != 255) continue;
        out.push_back({{x, y},
                       {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                        static_cast<int>(c & 0xFF)}});
      }
    return out;
  }

  // Where the compositor shows the skin's top-left corner: the offset at
  // which every sampled opaque pixel is on the output; (-1, -1) if none.
  TPoint Shown(const Screenshot& shot, TPoint hint) const {
    const std::vector<Opaque> pixels = OpaquePixels(7);
    if (pixels.empty() || shot.Width == 0) return {-1, -1};
    const auto matches = [&](int ox, int oy) {
      for (const Opaque& p : pixels) {
        const int x = ox + p.At.X, y = oy + p.At.Y;
        if (x < 0 || y < 0 || x >= shot.Width || y >= shot.Height) return false;
        if (!Near(shot.At(x, y), p.Colour, 3)) return false;
      }
      return true;
    };
    if (matches(hint.X, hint.Y)) return hint;
    const Opaque& first = pixels.front();
    for (int y = 0; y < shot.Height; ++y)
      for (int x = 0; x < shot.Width; ++x)
        if (Near(shot.At(x, y), first.Colour, 3) && matches(x - first.At.X, y - first.At.Y))
          return {x - first.At.X, y - first.At.Y};
    return {-1, -1};
  }

  // Waits until the compositor shows the skin, and says where.
  TPoint WaitShown(TPoint hint) {
    TPoint at{-1, -1};
    PumpUntil([&] {
      at = Shown(OuterShot(), hint);
      return at.X >= 0;
    });
    return at;
  }
};

}  // namespace vitrel::session
