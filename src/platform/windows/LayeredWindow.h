// Per-pixel-alpha windows. A window with WS_EX_LAYERED shows nothing until a
// picture is pushed with UpdateLayeredWindow; it then shows that picture (its
// size becomes the picture's size) composed over what lies below with the
// picture's premultiplied alpha times the constant alpha. Mouse input over a
// pixel that ends up fully transparent goes to whatever lies below.
//
// Product code binds the function at run time through the module probe
// (LoadLibraryW(u"USER32"), GetProcAddress(module, "UpdateLayeredWindow")) into
// a PFN_UpdateLayeredWindow; the entry itself lives in namespace user32.
#pragma once

#include "platform/windows/Handles.h"

namespace vitrel {

constexpr BYTE AC_SRC_OVER = 0;
constexpr BYTE AC_SRC_ALPHA = 1;

struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = AC_SRC_ALPHA;
};
static_assert(sizeof(BLENDFUNCTION) == 4);

constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;

using PFN_UpdateLayeredWindow = BOOL (*)(HWND wnd, HDC dstDC, POINT* dstPos, SIZE* size, HDC srcDC,
                                         POINT* srcPos, COLORREF key, BLENDFUNCTION* blend,
                                         DWORD flags);

// The arguments of UpdateLayeredWindow plus the part of the picture that
// changed since the last push (prcDirty, in picture coordinates; null: all).
struct UPDATELAYEREDWINDOWINFO {
  DWORD cbSize = sizeof(UPDATELAYEREDWINDOWINFO);
  HDC hdcDst = nullptr;
  const POINT* pptDst = nullptr;
  const SIZE* psize = nullptr;
  HDC hdcSrc = nullptr;
  const POINT* pptSrc = nullptr;
  COLORREF crKey = 0;
  const BLENDFUNCTION* pblend = nullptr;
  DWORD dwFlags = 0;
  const RECT* prcDirty = nullptr;
};

using PFN_UpdateLayeredWindowIndirect = BOOL (*)(HWND wnd, const UPDATELAYEREDWINDOWINFO* info);

namespace user32 {

// dstDC is ignored; dstPos null keeps the position; size null keeps the size;
// srcDC null changes only position and constant alpha. Otherwise srcDC must
// hold a 32-bit bitmap covering srcPos (null: 0, 0) plus size. ULW_ALPHA uses
// blend's constant alpha and, with AC_SRC_ALPHA, the per-pixel alpha;
// ULW_COLORKEY makes pixels of colour key transparent; ULW_OPAQUE (or no flag)
// shows the picture opaque. Fails (FALSE) for an invalid window, a window
// without WS_EX_LAYERED, an unknown flag, a missing blend under ULW_ALPHA or a
// source that is not 32 bits or too small. A change of position or size sends
// WM_WINDOWPOSCHANGED.
BOOL UpdateLayeredWindow(HWND wnd, HDC dstDC, POINT* dstPos, SIZE* size, HDC srcDC, POINT* srcPos,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags);

// UpdateLayeredWindow with its arguments in info. With prcDirty, a window
// that already shows a picture of the same size takes only that rectangle
// (clipped to the picture) from the source and keeps the rest, and the peer
// is told which part changed; otherwise the whole picture is taken. Fails
// also for a null info or a cbSize that is not the structure's.
BOOL UpdateLayeredWindowIndirect(HWND wnd, const UPDATELAYEREDWINDOWINFO* info);

}  // namespace user32
}  // namespace vitrel
