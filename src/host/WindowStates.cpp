// The host's window states: the normal window, the minimized picture and the
// icon in the notification area.
#include "host/CustomVitrel.h"
#include "imaging/Bitmap32.h"

namespace vitrel {

void TCustomVitrel::RememberNormal() {
  // Only the normal window has a normal position and size: taken from a
  // minimized picture they would be lost for the way back.
  if (FLayerState != lsNormal) return;
  FNormalLeft = FOwner->Left();
  FNormalTop = FOwner->Top();
  FNormalClientWidth = FBitmap->Width();
  FNormalClientHeight = FBitmap->Height();
}

void TCustomVitrel::Minimize() {
  RememberNormal();
  FLayerState = lsMinimize;
  SetIconVisible(false);
  // Placed before it is composed: the picture then lands where it belongs.
  ChangePosCount();
  ChangeCount();
}

void TCustomVitrel::Normalize() {
  const bool wasNormal = FLayerState == lsNormal;
  FLayerState = lsNormal;
  FMinimizedLeft = FOwner->Left();
  FMinimizedTop = FOwner->Top();
  // A window that is normal already keeps its picture's size.
  if (!wasNormal) FBitmap->SetSize(FNormalClientWidth, FNormalClientHeight);
  SetIconVisible(false);
  ChangePosCount();
  ChangeCount();
}

void TCustomVitrel::MinimizeToTray() {
  RememberNormal();
  FLayerState = lsTray;
  SetIconVisible(true);
}

}  // namespace vitrel
