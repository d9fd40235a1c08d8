// TCustomLayerControl: the base of every layer control. A window-less control
// that keeps its rendered appearance in a bitmap of its own; the host blends
// that bitmap into its composition at the control's bounds with AlphaValue,
// hit-tests it per pixel and tells it when the mouse enters and leaves. Every
// change of appearance runs as an effect on the host's effect list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/ImageState.h"
#include "controls/LayerControlLink.h"
#include "host/VitrelLink.h"
#include "imaging/ImageList.h"
#include "platform/controls/GraphicControl.h"

namespace vitrel {

class TBitmap32;
class TCanvas;
class TCustomVitrel;
class TEffectObject;
class TPopupMenu;

class TCustomLayerControl : public TGraphicControl {
  VITREL_CLASS(TCustomLayerControl, TGraphicControl)

  explicit TCustomLayerControl(TComponent* AOwner);
  ~TCustomLayerControl() override;

  static void Publish(TPublisher<TCustomLayerControl>& p);

  // Published.
  uint8_t AlphaValue() const { return FAlphaValue; }
  void SetAlphaValue(uint8_t Value);
  TCustomVitrel* Vitrel() const { return FVitrel; }
  // Always re-registers (on top of the host's drawing order) and re-renders.
  void SetCustomVitrel(TCustomVitrel* Value);

  // Public.
  bool DraggAble() const { return FDraggAble; }
  void SetDraggAble(bool Value) { FDraggAble = Value; }
  TBitmap32* Bitmap32() const { return FBitmap32.get(); }
  bool EnableAlpha() const { return FEnableAlpha; }
  void SetEnableAlpha(bool Value) { FEnableAlpha = Value; }
  TBitmaps32List* Images() const { return FImages; }
  void SetImages(TBitmaps32List* Value);
  TImageState ImageState() const { return FImageState; }
  void SetImageState(TImageState Value);
  TCustomLayerControl* LayerControl() const { return FLayerControl; }
  // Raises "Only not Self" for this control itself.
  void SetCustomLayerControl(TCustomLayerControl* Value);
  bool MouseOverControl() const { return FMouseOverControl; }
  // The control's own menu, apart from the framework's property of that name.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  bool IsLoaded() const { return FLoaded; }
  const std::vector<TLayerControlLink*>& Clients() const { return FClients; }

  TNotifyEvent OnEffectBegin;
  TNotifyEvent OnEffectEnd;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Followers.
  void RegisterChanges(TLayerControlLink* Link);
  void UnRegisterChanges(TLayerControlLink* Link);

  // Where an image of Source's size goes inside the control (Placed), and the
  // part of it drawn (SourceRect, always all of it).
  void DoRect(TRect& Placed, TRect& SourceRect, int32_t X, int32_t Y, TBitmap32* Source) const;

  // Pops PopupMenu up at the cursor for this control when it pops up by itself.
  void PopupAtCursor();

  // In slot order.
  void Paint() override;
  virtual void SetMouseOverControl(const bool Value);
  virtual void Changed();
  virtual void ImageChanged();
  virtual void MouseEnter();
  virtual void MouseLeave();
  // Clears Dest and draws Source into it at the placed rectangle.
  virtual void DoPaint(TBitmap32* Source, TBitmap32* Dest);
  virtual void DoInitEffect(TEffectObject* Effect);
  virtual bool DoPaintEffect(TEffectObject* Effect);
  virtual void DoFreeEffect(TEffectObject* Effect);
  virtual bool GetAlphaOver(int32_t X, int32_t Y);
  virtual bool LayerHitTest(TObject* Sender, const TPoint& Value);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

  // Where the picture lies on the host's composed picture, for a host that
  // composes only what changed: where the last Paint drew it (empty: it drew
  // nothing), and where a Paint now would draw (false: cannot be bounded).
  const TRect& PaintedArea() const { return FPaintedArea; }
  virtual bool PictureArea(TRect& Area) const;
  // Whether a Paint now would cover every pixel of Area (host picture
  // coordinates) with a fully opaque pixel of its own, so that nothing
  // painted below it shows there. False whenever that is not certain; a
  // control that paints otherwise than this class does answers false unless
  // it knows better.
  virtual bool PaintsOpaque(const TRect& Area) const;

 protected:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  // The dotted frame that shows the designer an otherwise transparent control.
  static void DrawDesignFrame(TCanvas& Canvas, const TRect& Client);

  std::unique_ptr<TBitmap32> FBitmap32;
  bool FAlphaOver = false;
  TRect FPaintedArea;

 private:
  uint8_t FAlphaValue = 255;
  std::vector<TLayerControlLink*> FClients;
  bool FDraggAble = false;
  bool FEnableAlpha = false;
  TBitmaps32List* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImageLink;
  TImageState FImageState = isCenter;
  bool FLoaded = false;
  TCustomLayerControl* FLayerControl = nullptr;
  std::unique_ptr<TLayerControlLink> FLayerControlLink;
  TCustomVitrel* FVitrel = nullptr;
  std::unique_ptr<TVitrelLink> FVitrelLink;
  bool FMouseOverControl = false;
  TPopupMenu* FPopupMenu = nullptr;
};

}  // namespace vitrel
