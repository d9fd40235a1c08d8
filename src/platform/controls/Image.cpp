/*
 * Shows a bitmap or icon in a windowless control. A change in the picture readjusts the control's
 * size and repaints it, while the display flags only repaint. Paint takes its target rectangle
 * from DestRect, then either hands the graphic to StretchDraw or blends a transparent bitmap
 * surface to surface. The csOpaque style is kept as the opposite of FTransparent.
 */
#include "platform/controls/Image.h"

#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/SurfaceOps.h"

namespace vitrel {

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable, csOpaque});
  FPicture->OnChange = [this](TObject*) { PictureChanged(); };
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::Publish(TPublisher<TImage>& p) {
  PublishLayout(p);
  PublishAutoSize(p);
  p.Bool("Center", &TImage::Center, &TImage::SetCenter, false);
  PublishEnabled(p);
  p.Object("Picture", &TImage::Picture, &TImage::SetPicture);
  PublishPopupMenu(p);
  p.Bool("Proportional", &TImage::Proportional, &TImage::SetProportional, false)
      .Bool("Stretch", &TImage::Stretch, &TImage::SetStretch, false)
      .Bool("Transparent", &TImage::Transparent, &TImage::SetTransparent, false);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

void TImage::Change(bool& Field, bool Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TImage::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (Value)
    SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  else
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  Invalidate();
}

void TImage::PictureChanged() {
  AdjustSize();
  Invalidate();
}

bool TImage::CanAutoSize(int32_t& NewWidth, int32_t& NewHeight) {
  // Without a picture there is no size to offer, so both outputs stay untouched.
  if (FPicture->Width() <= 0 || FPicture->Height() <= 0) return false;
  NewWidth = FPicture->Width();
  NewHeight = FPicture->Height();
  return true;
}

TRect TImage::DestRect() const {
  int32_t w = FPicture->Width();
  int32_t h = FPicture->Height();
  const int32_t cw = ClientWidth();
  const int32_t ch = ClientHeight();
  // Proportional alone only shrinks a picture that is too large; together with Stretch it also
  // enlarges a small one.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      // The longer side fills the control, the other keeps the aspect.
      const double aspect = double(w) / double(h);
      if (w > h) {
        w = cw;
        h = int32_t(cw / aspect);
        // Fitting the width may still leave the height too large, so the fit is redone from the
        // height. A 150x100 picture in a 100x50 control first becomes 100x66, then 75x50.
        if (h > ch) {
          h = ch;
          w = int32_t(ch * aspect);
        }
      } else {
        h = ch;
        w = int32_t(ch * aspect);
        if (w > cw) {
          w = cw;
          h = int32_t(cw / aspect);
        }
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  // For a picture larger than the control the offsets are negative, which crops both sides alike.
  if (FCenter) OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  TGraphic* graphic = FPicture->Graphic();
  if (!graphic || graphic->Empty()) return;
  TCanvas* canvas = Canvas();
  auto* bitmap = dynamic_cast<TBitmap*>(graphic);
  if (!bitmap || !FTransparent) {
    // Icons blend by themselves; an opaque image copies its pixels.
    canvas->StretchDraw(DestRect(), graphic);
    return;
  }
  TGPSurface from, to;
  if (!bitmap->Canvas()->GetSurface(from) || !canvas->GetSurface(to)) return;
  StretchDrawSurface(from, Rect(0, 0, bitmap->Width(), bitmap->Height()), to, DestRect(), sdBlend);
}

}  // namespace vitrel
