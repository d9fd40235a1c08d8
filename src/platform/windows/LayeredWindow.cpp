#include "platform/windows/LayeredWindow.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/windows/WindowManager.h"

namespace vitrel::user32 {
using namespace wm;

namespace {

// Turns the source rectangle into the picture the window shows: premultiplied,
// with the alpha the flags ask for.
void ShapePicture(std::vector<uint8_t>& pixels, bool perPixelAlpha, bool colorKey, COLORREF key) {
  if (perPixelAlpha && !colorKey) return;  // the picture is shown as pushed
  const uint8_t keyR = key & 0xFF, keyG = (key >> 8) & 0xFF, keyB = (key >> 16) & 0xFF;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    uint8_t* p = &pixels[i];
    if (colorKey && p[0] == keyB && p[1] == keyG && p[2] == keyR) {
      p[0] = p[1] = p[2] = p[3] = 0;
      continue;
    }
    if (!perPixelAlpha) p[3] = 255;
  }
}

// Storage for the next picture that no peer still holds: the last picture,
// else the spare, else new storage. Pushes of one size then allocate nothing.
std::shared_ptr<std::vector<uint8_t>> FreePicture(TWindowRecord& window) {
  for (auto* slot : {&window.Picture, &window.SparePicture})
    if (*slot && slot->use_count() == 1) return std::move(*slot);
  return std::make_shared<std::vector<uint8_t>>();
}

}  // namespace

BOOL UpdateLayeredWindow(HWND wnd, HDC, POINT* dstPos, SIZE* size, HDC srcDC, POINT* srcPos,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  const bool alpha = (flags & ULW_ALPHA) != 0;
  if (!window->IsLayered() || (flags & ~(ULW_COLORKEY | ULW_ALPHA | ULW_OPAQUE)) ||
      (alpha && (!blend || blend->BlendOp != AC_SRC_OVER))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const TSize current{window->Bounds.Width(), window->Bounds.Height()};
  const TSize next = size ? *size : current;
  const TPoint origin = srcPos ? *srcPos : TPoint{};
  if (next.cx < 0 || next.cy < 0 || origin.X < 0 || origin.Y < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uint8_t constantAlpha = alpha ? blend->SourceConstantAlpha : 255;

  if (srcDC) {
    const size_t bytes = static_cast<size_t>(next.cx) * next.cy * 4;
    TGPSurface source;
    if (bytes != 0 && (!GetDCSurface(srcDC, source) || source.Format != sfPremultipliedBGRA ||
                       int64_t(origin.X) + next.cx > source.Width ||
                       int64_t(origin.Y) + next.cy > source.Height)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::shared_ptr<std::vector<uint8_t>> picture = FreePicture(*window);
    std::vector<uint8_t>& pixels = *picture;
    pixels.resize(bytes);
    if (bytes != 0) {
      for (int32_t y = 0; y < next.cy; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * next.cx * 4],
                    source.Row(origin.Y + y) + static_cast<size_t>(origin.X) * 4,
                    static_cast<size_t>(next.cx) * 4);
      ShapePicture(pixels, alpha && blend->AlphaFormat == AC_SRC_ALPHA, (flags & ULW_COLORKEY) != 0,
                   key);
    }
    // The picture still shown becomes the spare.
    if (window->Picture) window->SparePicture = std::move(window->Picture);
    window->Picture = std::move(picture);
    window->PictureSize = next;
    window->HasPicture = true;
  } else if (!window->HasPicture || next != window->PictureSize) {
    // Without a source only the position and the constant alpha can change.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  window->ConstantAlpha = constantAlpha;
  if (window->Peer)
    window->Peer->PresentLayered(
        {window->Picture->data(), window->PictureSize.cx, window->PictureSize.cy,
         window->PictureSize.cx * 4, window->Picture},
        constantAlpha);
  const TPoint at = dstPos ? *dstPos : TPoint{window->Bounds.Left, window->Bounds.Top};
  ApplyWindowPos(window, nullptr, Bounds(at.X, at.Y, next.cx, next.cy),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  return TRUE;
}

}  // namespace vitrel::user32
