/*
 * Holds a layer control's rendered picture and blends it onto the host's composition. Changes of
 * image, anchor, host, followed control or bounds go to ImageChanged, which puts an effect on the
 * host's list; changes of alpha or visibility keep the picture and only notify the host through
 * Changed. Link objects register the control with its image list, the control it follows and its
 * host, and their callbacks lead back into ImageChanged, Paint and LayerHitTest. Setters move the
 * link before storing the plain pointer, and Notification undoes both when the other component
 * goes.
 */
#include "controls/CustomLayerControl.h"

#include <algorithm>

#include "effects/EffectList.h"
#include "effects/EffectObject.h"
#include "host/CustomVitrel.h"
#include "host/LayerMessages.h"
#include "host/MoveLink.h"
#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "platform/controls/PopupMenu.h"
#include "platform/graphics/canvas/Brush.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Pen.h"
#include "platform/graphics/raster/Kernels.h"
#include "platform/windows/Input.h"

namespace vitrel {

TCustomLayerControl::TCustomLayerControl(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FBitmap32(std::make_unique<TBitmap32>()),
      FImageLink(std::make_unique<TChangeLink>()),
      FLayerControlLink(std::make_unique<TLayerControlLink>()),
      FVitrelLink(std::make_unique<TVitrelLink>()) {
  // Through the virtual operations, so a kind's overrides are the ones called.
  FImageLink->SetOnChange([this] { ImageChanged(); });
  FLayerControlLink->SetLink(this);
  FLayerControlLink->SetOnChange([this] { ImageChanged(); });
  FVitrelLink->SetLink(this);
  FVitrelLink->SetOnChange([this] { Paint(); });
  FVitrelLink->SetOnHitTest(
      [this](TObject* Sender, const TPoint& Value) { return LayerHitTest(Sender, Value); });
  // The style is a local copy, so the added flag takes effect only once it is stored back.
  TControlStyle style = ControlStyle();
  style += csCaptureMouse;
  SetControlStyle(style);
}

TCustomLayerControl::~TCustomLayerControl() {
  if (FVitrel) {
    // Every effect of this control goes, not only the first: one left behind
    // would paint a control that no longer exists.
    TEffectList* effects = FVitrel->EffectList();
    // The count is taken once, before the loop, and each pass frees one effect; a host without a
    // list gives zero passes.
    for (int32_t n = effects ? effects->CountOf(this) : 0; n > 0; --n) effects->FreeEffect(this);
    FVitrel->ForgetCurrentControl(this);
  }
  FBitmap32.reset();
  FImageLink.reset();
  FLayerControlLink.reset();
  FVitrelLink.reset();
  // Followers may outlive this control, so their links must stop naming it. UnRegisterChanges is
  // not used here because it erases from the vector being walked.
  for (TLayerControlLink* link : FClients) link->SetSender(nullptr);
  FClients.clear();
}

void TCustomLayerControl::Publish(TPublisher<TCustomLayerControl>& p) {
  p.Int("AlphaValue", &TCustomLayerControl::AlphaValue, &TCustomLayerControl::SetAlphaValue, 255)
      .Component("Vitrel", &TCustomLayerControl::Vitrel, &TCustomLayerControl::SetCustomVitrel);
}

void TCustomLayerControl::SetAlphaValue(uint8_t Value) {
  if (Value == FAlphaValue) return;
  FAlphaValue = Value;
  Changed();
}

void TCustomLayerControl::SetImageState(TImageState Value) {
  if (Value == FImageState) return;
  FImageState = Value;
  ImageChanged();
}

void TCustomLayerControl::SetImages(TBitmaps32List* Value) {
  MoveLink(*FImageLink, Value, this);
  FImages = Value;
  ImageChanged();
}

void TCustomLayerControl::SetCustomVitrel(TCustomVitrel* Value) {
  TCustomVitrel* old = FVitrelLink->Sender();
  // The old host must drop its reference while it is still known. Setting the same host again
  // skips this, so the control stays current there.
  if (old && old != Value) old->ForgetCurrentControl(this);
  MoveLink(*FVitrelLink, Value, this);
  FVitrel = Value;
  ImageChanged();
}

void TCustomLayerControl::SetCustomLayerControl(TCustomLayerControl* Value) {
  // A control following itself would answer its own change notice with another ImageChanged, and
  // so with a further effect each time. The throw comes before any link has moved.
  if (Value == this) throw Exception("Only not Self");
  MoveLink(*FLayerControlLink, Value, this);
  FLayerControl = Value;
  ImageChanged();
}

void TCustomLayerControl::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  FPopupMenu = Value;
  // Asks the menu to report its destruction, which lets Notification clear the pointer.
  if (Value) Value->FreeNotification(this);
}

void TCustomLayerControl::RegisterChanges(TLayerControlLink* Link) {
  if (!Link) return;
  Link->SetSender(this);
  FClients.push_back(Link);
}

void TCustomLayerControl::UnRegisterChanges(TLayerControlLink* Link) {
  auto it = std::find(FClients.begin(), FClients.end(), Link);
  // An unknown link is ignored, so unregistering twice does no harm.
  if (it == FClients.end()) return;
  Link->SetSender(nullptr);
  FClients.erase(it);
}

void TCustomLayerControl::DoRect(TRect& Placed, TRect& SourceRect, int32_t X, int32_t Y,
                                 TBitmap32* Source) const {
  // No source counts as a 0 by 0 image, which gives empty rectangles.
  const int32_t w = Source ? Source->Width() : 0;
  const int32_t h = Source ? Source->Height() : 0;
  Placed = Rect(0, 0, w, h);
  SourceRect = Placed;
  // Free space around the image, negative when the image is larger than the control. A 30 by 21
  // image centred in a 100 by 40 control has 70 and 19 to spare, so it moves by 35 and 9 and is
  // placed at (35, 9)-(65, 30).
  const int32_t dw = Width() - w;
  const int32_t dh = Height() - h;
  // Integer division truncates toward zero, as the anchors want.
  int32_t dx = 0;
  int32_t dy = 0;
  switch (FImageState) {
    case isLeft:
      dy = dh / 2;
      break;
    case isLeftTop:
      break;
    case isTop:
      dx = dw / 2;
      break;
    case isTopRight:
      dx = dw;
      break;
    case isRight:
      dx = dw;
      dy = dh / 2;
      break;
    case isRightBottom:
      dx = dw;
      dy = dh;
      break;
    case isBottom:
      dx = dw / 2;
      dy = dh;
      break;
    case isBottomLeft:
      dy = dh;
      break;
    case isCenter:
      dx = dw / 2;
      dy = dh / 2;
      break;
  }
  // X and Y shift the image on top of its anchor; SourceRect stays at the origin because it refers
  // to the image itself.
  OffsetRect(Placed, dx + X, dy + Y);
}

void TCustomLayerControl::DoPaint(TBitmap32* Source, TBitmap32* Dest) {
  TRect placed;
  TRect source;
  DoRect(placed, source, 0, 0, Source);
  // Dest is cleared first because the blend would otherwise mix with the previous picture; if the
  // clearing reports failure, nothing is drawn.
  if (FillColorA32(Dest, 0, 0)) DrawAlphaBlend32(Source, Dest, source, placed);
}

void TCustomLayerControl::Paint() {
  // The designer draws on the control's own canvas, in client coordinates from (0, 0). At run time
  // the target is the host's bitmap, in host coordinates.
  if (Designing()) {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    const TRect client = Rect(0, 0, Width(), Height());
    if (!FBitmap32->Empty())
      DrawAlphaBlend(FBitmap32.get(), canvas->Handle(), FBitmap32->GetRect(), client, FAlphaValue);
    DrawDesignFrame(*canvas, client);
    return;
  }
  // The area is recorded before the clip test below, so it is kept even when that test skips the
  // draw. With this class's PictureArea, a missing or unloaded host or a hidden control gives an
  // empty area, and the return comes before FVitrel is used.
  FPaintedArea = {};
  if (!PictureArea(FPaintedArea)) FPaintedArea = BoundsRect();
  if (FPaintedArea.IsEmpty()) return;
  // Where the host draws nothing at the moment (it composes a part of its
  // picture), the draw would leave every pixel as it is.
  TRect drawn;
  if (!IntersectRect(drawn, FPaintedArea, FVitrel->Bitmap()->Bitmap()->DrawClip())) return;
  DrawAlphaBlend32(FBitmap32.get(), FVitrel->Bitmap(), FBitmap32->GetRect(), BoundsRect(),
                   FAlphaValue);
}

bool TCustomLayerControl::PaintsOpaque(const TRect& Area) const {
  if (Designing() || !FVitrel || !FVitrel->IsLoaded() || !Visible() || FAlphaValue != 255)
    return false;
  // Only a picture drawn pixel for pixel, unscaled, is its own pixels there.
  const TRect bounds = BoundsRect();
  if (FBitmap32->Width() != bounds.Width() || FBitmap32->Height() != bounds.Height()) return false;
  TGPBitmap* picture = FBitmap32->Bitmap();
  if (picture->Locked()) return false;  // a locked picture is not drawn
  TRect inside;
  // An Area that is empty or reaches past the bounds gets false, since this control cannot cover
  // all of it.
  if (!IntersectRect(inside, Area, bounds) || inside != Area) return false;
  // From host to picture coordinates: with bounds starting at (20, 10), the area (25, 12)-(30, 18)
  // becomes (5, 2)-(10, 8).
  OffsetRect(inside, -bounds.Left, -bounds.Top);
  return raster::AllOpaque(picture->Surface(), inside);
}

bool TCustomLayerControl::PictureArea(TRect& Area) const {
  // The picture is scaled into the bounds, and nothing reaches past them.
  Area = FVitrel && FVitrel->IsLoaded() && Visible() ? BoundsRect() : TRect{};
  // True even for an empty area: that is a known answer, meaning nothing would be drawn.
  return true;
}

void TCustomLayerControl::DrawDesignFrame(TCanvas& Canvas, const TRect& Client) {
  // Without the clear brush the rectangle would be filled over the picture Paint has just drawn.
  Canvas.Brush()->SetStyle(bsClear);
  Canvas.Pen()->SetStyle(psDot);
  Canvas.Pen()->SetColor(clBlack);
  Canvas.Rectangle(Client);
}

void TCustomLayerControl::SetMouseOverControl(const bool Value) {
  // Repeated values stop here, so enter and leave strictly alternate. In the designer the flag
  // still follows the mouse, but neither is called.
  if (Value == FMouseOverControl) return;
  FMouseOverControl = Value;
  if (Designing()) return;
  if (Value)
    MouseEnter();
  else
    MouseLeave();
}

void TCustomLayerControl::Changed() {
  if (FVitrel) FVitrel->ChangeCount(this);
}

void TCustomLayerControl::ImageChanged() {
  // Without a host there is no effect list; SetCustomVitrel calls again once a host is set.
  if (!FVitrel) return;
  auto* effect = new TEffectObject(this);
  effect->SetActived(true);
  FVitrel->EffectList()->AddEffect(effect, true);
}

void TCustomLayerControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomLayerControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TCustomLayerControl::DoInitEffect(TEffectObject*) {}

bool TCustomLayerControl::DoPaintEffect(TEffectObject*) {
  // By index: a follower may unregister while it re-derives its picture.
  for (size_t i = 0; i < FClients.size(); ++i) FClients[i]->Change();
  return false;
}

void TCustomLayerControl::DoFreeEffect(TEffectObject*) {}

// True means the pixel is clear, so LayerHitTest negates the result. Points outside the control
// give false, which is why the caller checks the bounds first.
bool TCustomLayerControl::GetAlphaOver(int32_t X, int32_t Y) {
  if (!Rect(0, 0, Width(), Height()).Contains(Point(X, Y))) return false;
  return FBitmap32->GetAlpha(X, Y);
}

bool TCustomLayerControl::LayerHitTest(TObject*, const TPoint& Value) {
  if (!Visible() || !BoundsRect().Contains(Value)) return false;
  if (!FEnableAlpha) return true;
  // For a control at (100, 50), the host point (110, 55) tests pixel (10, 5) of the picture.
  return !GetAlphaOver(Value.X - Left(), Value.Y - Top());
}

void TCustomLayerControl::PopupAtCursor() {
  if (!FPopupMenu || !FPopupMenu->AutoPopup()) return;
  POINT cursor;
  if (!GetCursorPos(&cursor)) return;
  // Set before Popup, so that the menu's handlers can tell which control it was opened for.
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(cursor.X, cursor.Y);
}

void TCustomLayerControl::Loaded() {
  TGraphicControl::Loaded();
  // Set before ImageChanged, so an override that asks IsLoaded already gets true.
  FLoaded = true;
  ImageChanged();
}

void TCustomLayerControl::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The setters are used so that the link is released and the picture redone as well. The menu has
  // no link, so clearing its pointer is enough.
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FLayerControl) SetCustomLayerControl(nullptr);
  if (AComponent == FVitrel) SetCustomVitrel(nullptr);
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TCustomLayerControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_EFFECTBEGIN:
      if (OnEffectBegin) OnEffectBegin(this);
      return;
    case WM_EFFECTEND:
      if (OnEffectEnd) OnEffectEnd(this);
      return;
    case CM_VISIBLECHANGED:
      // The inherited handling runs first, here and for the position message below, so that the
      // follow-up works with the updated control.
      TGraphicControl::Dispatch(Message);
      Changed();
      return;
    case WM_WINDOWPOSCHANGED:
      TGraphicControl::Dispatch(Message);
      // A move is not told apart from a resize: either one renders the picture anew.
      ImageChanged();
      return;
    default:
      TGraphicControl::Dispatch(Message);
  }
}

}  // namespace vitrel
