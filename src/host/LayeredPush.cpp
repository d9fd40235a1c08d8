/*
 * Hands a premultiplied picture to a layered window through size, origin and blend records that
 * outlive the call; a push rewrites only size and constant alpha, and relies on the reset for
 * blend mode and origin.
 */
#include "host/LayeredPush.h"

#include "imaging/PlatformProbe.h"

namespace vitrel {

bool LayeredWindowsAvailable() {
  return IsWin2K();
}

void ResetPushParameters() {
  FBlend = BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  FBmpTopLeft = POINT{0, 0};
}

void PushPicture(HWND Wnd, HDC Source, int32_t Width, int32_t Height, uint8_t Alpha,
                 const TRect* Changed) {
  FBmpSize = SIZE{Width, Height};
  // Multiplies with each pixel's own alpha: at Alpha 128, a pixel of alpha 200 shows at about 100.
  FBlend.SourceConstantAlpha = Alpha;
  // The result is not examined: a window that refuses keeps its picture.
  if (Changed && UpdateLayeredWindowIndirect) {
    UPDATELAYEREDWINDOWINFO info;
    info.psize = &FBmpSize;
    info.hdcSrc = Source;
    info.pptSrc = &FBmpTopLeft;
    info.crKey = 0x1FFFFFFF;
    info.pblend = &FBlend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = Changed;
    UpdateLayeredWindowIndirect(Wnd, &info);
  } else if (UpdateLayeredWindow)
    UpdateLayeredWindow(Wnd, nullptr, nullptr, &FBmpSize, Source, &FBmpTopLeft, 0x1FFFFFFF, &FBlend,
                        ULW_ALPHA);
}

}  // namespace vitrel
