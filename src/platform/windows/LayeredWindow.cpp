#include "platform/windows/LayeredWindow.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/windows/WindowManager.h"

namespace vitrel::user32 {
using namespace wm;

namespace {

// Turns rows [area] of a picture of the given width into what the window
// shows: premultiplied, with the alpha the flags ask for.
void ShapePicture(std::vector<uint8_t>& pixels, int32_t width, const TRect& area,
                  bool perPixelAlpha, bool colorKey, COLORREF key) {
  if (perPixelAlpha && !colorKey) return;  // the picture is shown as pushed
  const uint8_t keyR = key & 0xFF, keyG = (key >> 8) & 0xFF, keyB = (key >> 16) & 0xFF;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    uint8_t* row = &pixels[(static_cast<size_t>(y) * width + area.Left) * 4];
    for (int32_t x = area.Left; x < area.Right; ++x, row += 4) {
      if (colorKey && row[0] == keyB && row[1] == keyG && row[2] == keyR) {
        row[0] = row[1] = row[2] = row[3] = 0;
        continue;
      }
      if (!perPixelAlpha) row[3] = 255;
    }
  }
}

// Copies area of one unpadded picture of the given width into another.
void CopyArea(std::vector<uint8_t>& to, const uint8_t* from, int32_t width, const TRect& area) {
  const size_t bytes = static_cast<size_t>(area.Width()) * 4;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const size_t at = (static_cast<size_t>(y) * width + area.Left) * 4;
    std::memcpy(&to[at], from + at, bytes);
  }
}

// Storage for the next whole picture that no peer still holds: the last
// picture, else the spare, else new storage. Pushes of one size then
// allocate nothing.
std::shared_ptr<std::vector<uint8_t>> FreePicture(TWindowRecord& window) {
  for (auto* slot : {&window.Picture, &window.SparePicture})
    if (*slot && slot->use_count() == 1) return std::move(*slot);
  return std::make_shared<std::vector<uint8_t>>();
}

// The picture to write a changed area of into, holding what the window shows
// outside it: the shown picture itself while no peer holds it, else the
// spare brought up to date, else a copy. Afterwards the returned storage is
// to be shown and the one shown before is the spare.
std::shared_ptr<std::vector<uint8_t>> PictureForArea(TWindowRecord& window, const TRect& area) {
  const int32_t width = window.PictureSize.cx;
  const TRect whole{0, 0, width, window.PictureSize.cy};
  if (window.Picture.use_count() == 1) {
    // Written in place: the spare misses this area as well now.
    UnionRect(window.SpareStale, window.SpareStale, area);
    return std::move(window.Picture);
  }
  std::shared_ptr<std::vector<uint8_t>> next;
  if (window.SparePicture && window.SparePicture.use_count() == 1 &&
      window.SparePicture->size() == window.Picture->size()) {
    next = std::move(window.SparePicture);
    // What the new area covers is taken from the source right after.
    const TRect stale = window.SpareStaleAll ? whole : window.SpareStale;
    TRect covered;
    if (!(IntersectRect(covered, stale, area) && covered == stale))
      CopyArea(*next, window.Picture->data(), width, stale);
  } else {
    next = std::make_shared<std::vector<uint8_t>>(*window.Picture);
  }
  // The picture shown so far becomes the spare; it misses only this area.
  window.SparePicture = std::move(window.Picture);
  window.SpareStale = area;
  window.SpareStaleAll = false;
  return next;
}

BOOL Update(HWND wnd, const UPDATELAYEREDWINDOWINFO& info) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  const DWORD flags = info.dwFlags;
  const BLENDFUNCTION* blend = info.pblend;
  const bool alpha = (flags & ULW_ALPHA) != 0;
  if (!window->IsLayered() || (flags & ~(ULW_COLORKEY | ULW_ALPHA | ULW_OPAQUE)) ||
      (alpha && (!blend || blend->BlendOp != AC_SRC_OVER))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const TSize current{window->Bounds.Width(), window->Bounds.Height()};
  const TSize next = info.psize ? *info.psize : current;
  const TPoint origin = info.pptSrc ? *info.pptSrc : TPoint{};
  if (next.cx < 0 || next.cy < 0 || origin.X < 0 || origin.Y < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uint8_t constantAlpha = alpha ? blend->SourceConstantAlpha : 255;
  const TRect whole{0, 0, next.cx, next.cy};
  std::optional<TRect> changed;

  if (info.hdcSrc) {
    const size_t bytes = static_cast<size_t>(next.cx) * next.cy * 4;
    TGPSurface source;
    if (bytes != 0 && (!GetDCSurface(info.hdcSrc, source) || source.Format != sfPremultipliedBGRA ||
                       int64_t(origin.X) + next.cx > source.Width ||
                       int64_t(origin.Y) + next.cy > source.Height)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Only a picture of the same size can keep what lies outside the area.
    const bool partial = info.prcDirty && window->HasPicture && window->Picture &&
                         next == window->PictureSize && bytes != 0;
    TRect area = whole;
    if (partial) IntersectRect(area, *info.prcDirty, whole);
    std::shared_ptr<std::vector<uint8_t>> picture;
    if (partial) {
      picture = PictureForArea(*window, area);
      changed = area;
    } else {
      picture = FreePicture(*window);
      picture->resize(bytes);
      // The picture still shown becomes the spare, unknown in content.
      if (window->Picture) window->SparePicture = std::move(window->Picture);
      window->SpareStaleAll = true;
    }
    std::vector<uint8_t>& pixels = *picture;
    const size_t rowBytes = static_cast<size_t>(area.Width()) * 4;
    for (int32_t y = area.Top; y < area.Bottom; ++y)
      std::memcpy(&pixels[(static_cast<size_t>(y) * next.cx + area.Left) * 4],
                  source.Row(origin.Y + y) + static_cast<size_t>(origin.X + area.Left) * 4,
                  rowBytes);
    ShapePicture(pixels, next.cx, area, alpha && blend->AlphaFormat == AC_SRC_ALPHA,
                 (flags & ULW_COLORKEY) != 0, info.crKey);
    window->Picture = std::move(picture);
    window->PictureSize = next;
    window->HasPicture = true;
  } else if (!window->HasPicture || next != window->PictureSize) {
    // Without a source only the position and the constant alpha can change.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  window->ConstantAlpha = constantAlpha;
  if (window->Peer) {
    TPixelView view{window->Picture->data(), window->PictureSize.cx, window->PictureSize.cy,
                    window->PictureSize.cx * 4, window->Picture};
    view.Changed = changed;
    window->Peer->PresentLayered(view, constantAlpha);
  }
  const TPoint at = info.pptDst ? *info.pptDst : TPoint{window->Bounds.Left, window->Bounds.Top};
  ApplyWindowPos(window, nullptr, Bounds(at.X, at.Y, next.cx, next.cy),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  return TRUE;
}

}  // namespace

BOOL UpdateLayeredWindow(HWND wnd, HDC dstDC, POINT* dstPos, SIZE* size, HDC srcDC, POINT* srcPos,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
  UPDATELAYEREDWINDOWINFO info;
  info.hdcDst = dstDC;
  info.pptDst = dstPos;
  info.psize = size;
  info.hdcSrc = srcDC;
  info.pptSrc = srcPos;
  info.crKey = key;
  info.pblend = blend;
  info.dwFlags = flags;
  return Update(wnd, info);
}

BOOL UpdateLayeredWindowIndirect(HWND wnd, const UPDATELAYEREDWINDOWINFO* info) {
  if (!info || info->cbSize != sizeof(UPDATELAYEREDWINDOWINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Update(wnd, *info);
}

}  // namespace vitrel::user32
