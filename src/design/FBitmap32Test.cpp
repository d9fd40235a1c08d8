/*
 * Shows a copy of one bitmap as a window without a caption that can be dragged by its picture.
 * FormCreate makes the private bitmap and the blend settings, so it must have run before
 * SetBitmap32 copies an image in and pushes it to the window. The mouse handlers share the drag
 * flag and the last cursor position, and closing the form frees it.
 */
#include "design/FBitmap32Test.h"

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/PlatformProbe.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/windows/Input.h"
#include "platform/windows/LayeredWindow.h"
#include "platform/windows/Window.h"

namespace vitrel {

namespace {

// The caption and frame bits (WS_CAPTION = WS_BORDER | WS_DLGFRAME).
constexpr DWORD NoCaptionMask = 0xFF3FFFFF;

}  // namespace

TFBitmap32Test::TFBitmap32Test(TComponent* AOwner) : TForm(AOwner) {}

TFBitmap32Test::~TFBitmap32Test() = default;

void TFBitmap32Test::Publish(TPublisher<TFBitmap32Test>& p) {
  p.Handler("FormCreate", &TFBitmap32Test::FormCreate)
      .Handler("FormDestroy", &TFBitmap32Test::FormDestroy)
      .Handler("FormClose", &TFBitmap32Test::FormClose)
      .Handler("FormDblClick", &TFBitmap32Test::FormDblClick)
      .Handler("FormMouseDown", &TFBitmap32Test::FormMouseDown)
      .Handler("FormMouseMove", &TFBitmap32Test::FormMouseMove)
      .Handler("FormMouseUp", &TFBitmap32Test::FormMouseUp);
}

void TFBitmap32Test::FormCreate(TObject*) {
  // Source-over blending with full constant alpha (255) and the picture's own per-pixel alpha.
  FBlend = BLENDFUNCTION{0, 0, 255, 1};
  FBmpTopLeft = POINT{0, 0};
  FBitmap32 = std::make_unique<TBitmap32>();
  const HWND wnd = Handle();
  SetWindowLongW(
      wnd, GWL_STYLE,
      static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)) & NoCaptionMask));
}

void TFBitmap32Test::FormDestroy(TObject*) {
  FBitmap32.reset();
}

void TFBitmap32Test::SetBitmap32(TBitmap32* Value) {
  FBitmap32->Assign(Value);
  const int32_t width = FBitmap32->Width();
  const int32_t height = FBitmap32->Height();
  SetClientSize(width, height);
  FBmpSize = SIZE{width, height};
  if (!IsWin2K()) return;
  TBitmap picture;
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(width, height);
  FillColorA(&picture, 0, 0);
  {
    // The graphics object ends with this block, before the same device context goes to
    // UpdateLayeredWindow.
    TGPGraphics graphics(picture.Canvas()->Handle());
    graphics.DrawImage(FBitmap32->Bitmap(), 0, 0, 0, 0, width, height, UnitPixel);
  }
  const HWND wnd = Handle();
  // UpdateLayeredWindow works only on a window that has this style, so it is set first. The null
  // position in the call leaves the window where it is.
  SetWindowLongW(wnd, GWL_EXSTYLE,
                 GetWindowLongW(wnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
  UpdateLayeredWindow(wnd, nullptr, nullptr, &FBmpSize, picture.Canvas()->Handle(), &FBmpTopLeft,
                      0x1FFFFFFF, &FBlend, ULW_ALPHA);
}

void TFBitmap32Test::StartDragg(int32_t X, int32_t Y) {
  FIsDragging = true;
  // Kept in screen coordinates, as GetCursorPos reports them. Client coordinates would shift with
  // the window while it is dragged.
  const TPoint screen = ClientToScreen(TPoint{X, Y});
  FOldX = screen.X;
  FOldY = screen.Y;
}

void TFBitmap32Test::EndDragg() {
  FIsDragging = false;
}

void TFBitmap32Test::FormMouseDown(TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
  StartDragg(X, Y);
}

void TFBitmap32Test::FormMouseMove(TObject*, TShiftState, int32_t, int32_t) {
  if (!FIsDragging) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (cursor.X == FOldX && cursor.Y == FOldY) return;
  // Moves by the distance since the last handled move: from (100, 100) to (105, 98) the window
  // goes 5 right and 2 up. The new position then becomes the base for the next step.
  SetBounds(Left() + (cursor.X - FOldX), Top() + (cursor.Y - FOldY), Width(), Height());
  FOldX = cursor.X;
  FOldY = cursor.Y;
}

void TFBitmap32Test::FormMouseUp(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
  EndDragg();
}

void TFBitmap32Test::FormDblClick(TObject*) {
  Close();
}

void TFBitmap32Test::FormClose(TObject*, TCloseAction& Action) {
  Action = caFree;
}

}  // namespace vitrel
