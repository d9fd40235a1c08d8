// Placement of the host's window on the work area and snapping to its edges.
#include "host/CustomVitrel.h"
#include "imaging/Bitmap32.h"
#include "imaging/MonitorWorkArea.h"

namespace vitrel {

void TCustomVitrel::PosUpdate() {
  if (!FLoaded) return;
  const TRect r = GetMonitorWorkArea(FOwner->Handle(), true);
  // The window takes the size of the composed bitmap, not the form's own.
  const int32_t w = FBitmap->Width();
  const int32_t h = FBitmap->Height();
  const int32_t aw = r.Right - r.Left;
  const int32_t ah = r.Bottom - r.Top;
  // Being in the tray counts as normal here; only lsMinimize selects the minimized placement.
  const TFormState state = FLayerState == lsMinimize ? FFormMinimizedState : FFormNormalState;
  int32_t x = 0;
  int32_t y = 0;
  // For a work area of 1920 x 1040 at the origin and a 400 x 300 bitmap, fsRight gives x = 1920 -
  // 400 = 1520 and y = (1040 - 300) / 2 = 370.
  switch (state) {
    case fsLeft:
      x = r.Left;
      y = r.Top + (ah - h) / 2;
      break;
    case fsLeftTop:
      x = r.Left;
      y = r.Top;
      break;
    case fsTop:
      x = r.Left + (aw - w) / 2;
      y = r.Top;
      break;
    case fsTopRight:
      x = r.Right - w;
      y = r.Top;
      break;
    case fsRight:
      x = r.Right - w;
      y = r.Top + (ah - h) / 2;
      break;
    case fsRightBottom:
      x = r.Right - w;
      y = r.Bottom - h;
      break;
    case fsBottom:
      x = r.Left + (aw - w) / 2;
      y = r.Bottom - h;
      break;
    case fsBottomLeft:
      x = r.Left;
      y = r.Bottom - h;
      break;
    case fsCenter:
      x = r.Left + (aw - w) / 2;
      y = r.Top + (ah - h) / 2;
      break;
    case fsDefault:
      x = FLayerState == lsMinimize ? FMinimizedLeft : FNormalLeft;
      y = FLayerState == lsMinimize ? FMinimizedTop : FNormalTop;
      break;
  }
  FOwner->SetBounds(x, y, w, h);
}

void TCustomVitrel::DoMagnetic(int32_t& X, int32_t& Y, int32_t Width, int32_t Height) {
  const TRect r = GetMonitorWorkArea(FOwner->Handle(), true);
  const int32_t m = FMagneticSize;
  // The bounds are strict: with a size of 10 and the edge at 0, X = 9 snaps to 0 and X = 10 stays.
  // A size of 0 never snaps.
  if (r.Left - m < X && X < r.Left + m) X = r.Left;
  if (r.Top - m < Y && Y < r.Top + m) Y = r.Top;
  // Taken after the left and top snap, so the right and bottom edges have the last word. With the
  // edge at 1920, width 400 and X = 1515, the right side at 1915 snaps and X becomes 1520.
  const int32_t right = X + Width;
  const int32_t bottom = Y + Height;
  if (r.Right - m < right && right < r.Right + m) X = r.Right - Width;
  if (r.Bottom - m < bottom && bottom < r.Bottom + m) Y = r.Bottom - Height;
}

void TCustomVitrel::WindowMoved(const TMessage& Message) {
  if (!FMagnetic) return;
  const bool minimized = FLayerState == lsMinimize;
  const bool savedPlacement = (FLayerState == lsNormal && FFormNormalState == fsDefault) ||
                              (minimized && FFormMinimizedState == fsDefault);
  // Under any other placement PosUpdate computes the position from the work area, so there is
  // nothing to remember or snap.
  if (!savedPlacement) return;
  int32_t x = GET_X_LPARAM(Message.LParam);
  int32_t y = GET_Y_LPARAM(Message.LParam);
  (minimized ? FMinimizedLeft : FNormalLeft) = x;
  (minimized ? FMinimizedTop : FNormalTop) = y;
  DoMagnetic(x, y, FBitmap->Width(), FBitmap->Height());
  FOwner->SetBounds(x, y, FOwner->Width(), FOwner->Height());
  ChangePosCount();
}

}  // namespace vitrel
