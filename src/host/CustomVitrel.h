// TCustomVitrel: turns the form that owns it into a per-pixel-alpha window.
// It composes its clients (one TVitrelLink per layer control, index 0 at the
// bottom) into one picture and pushes it with UpdateLayeredWindow, defers all
// work through messages posted to the owner form so that many requests cost
// one composition, routes the mouse to the controls itself, and owns the
// effect list that animates them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/LayerStates.h"
#include "host/TrayIcon.h"
#include "host/VitrelLink.h"
#include "imaging/ImageList.h"
#include "platform/controls/CustomForm.h"
#include "platform/framework/Component.h"
#include "platform/windows/Window.h"

namespace vitrel {

class TBitmap;
class TBitmap32;
class TEffectList;
class TIcon;

class TCustomVitrel : public TComponent {
  VITREL_CLASS(TCustomVitrel, TComponent)

  // Raises "Only for Win2k" without layered windows, "Parent must be a Form"
  // when AOwner is not a form and "There is more TVitrel at Form" for a second
  // host; nothing is left behind then.
  explicit TCustomVitrel(TComponent* AOwner);
  ~TCustomVitrel() override;

  static void Publish(TPublisher<TCustomVitrel>& p);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Published.
  uint8_t AlphaValue() const { return FAlphaValue; }
  void SetAlphaValue(uint8_t Value);
  TFormState FormMinimizedState() const { return FFormMinimizedState; }
  void SetFormMinimizedState(TFormState Value);
  TFormState FormNormalState() const { return FFormNormalState; }
  void SetFormNormalState(TFormState Value);
  TLayerImageIndex ImageMinimize() const { return FImageMinimize; }
  void SetImageMinimize(TLayerImageIndex Value);
  TBitmaps32List* Images() const { return FImages; }
  // Also for the list already assigned: a recomposition is requested anyway.
  void SetImages(TBitmaps32List* Value);
  bool Magnetic() const { return FMagnetic; }
  void SetMagnetic(bool Value) { FMagnetic = Value; }
  int32_t MagneticSize() const { return FMagneticSize; }
  void SetMagneticSize(int32_t Value);

  TNotifyEvent OnChangeCurrentControl;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // Public.
  TCustomLayerControl* CurrentControl() const { return FCurrentControl; }
  void SetCurrentControl(TCustomLayerControl* Value);
  TLayerState LayerState() const { return FLayerState; }
  void SetLayerState(TLayerState Value) { FLayerState = Value; }
  int32_t UpdateCount() const { return FUpdateCount; }
  // A value other than 0 and the current one asks for a whole composition.
  void SetUpdateCount(int32_t Value);
  int32_t UpdatePosCount() const { return FUpdatePosCount; }
  void SetUpdatePosCount(int32_t Value);
  int32_t CiclePaintCount() const { return FCiclePaintCount; }
  void SetCiclePaintCount(int32_t Value);
  const std::vector<TVitrelLink*>& Clients() const { return FClients; }
  TBitmap32* Bitmap() const { return FBitmap.get(); }
  TEffectList* EffectList() const { return FEffectList.get(); }
  // The host is active: loaded at run time and its window not destroyed.
  bool IsLoaded() const { return FLoaded; }
  // The owner form's window; null while it has none.
  HWND OwnerWindow() const;
  // The hidden utility window that receives the hit timer.
  HWND UtilityWindow() const { return FWnd; }

  // Tray icon (Hint, ShowHint, Icon and IconVisible are published).
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  TIcon* Icon() const { return FIcon.get(); }
  // Copies Value's picture (nil empties it), then refreshes the icon, also
  // when it is not shown.
  void SetIcon(TIcon* Value);
  bool IconVisible() const { return FIconVisible; }
  // Shows the icon and hides the form, or removes it and shows the form.
  void SetIconVisible(bool Value);
  // The utility window, as the tray record names it.
  HWND IconHandle() const { return FIconData.hWnd; }

  // Window states.
  void Minimize();
  void Normalize();
  void MinimizeToTray();

  // The shell calls answer whether the shell accepted them.
  virtual bool ShowIcon();
  virtual bool HideIcon();
  void InitIcon();
  bool ModifyIcon();
  void ShowMainForm();
  void HideMainForm();
  bool ShowBalloonHint(const std::string& Title, const std::string& Text,
                       TBalloonHintIcon IconType);
  bool HideBalloonHint();

  // Appends Value (on top of the drawing order); a second registration of
  // the same link paints it twice.
  void RegisterChanges(TVitrelLink* Value);
  // Removes the first registration of Value; an unknown link is ignored.
  void UnRegisterChanges(TVitrelLink* Value);

  // Requests, dropped while the host is not active. A recomposition request
  // may name the client whose picture changed: the next Update then composes
  // and pushes only where that picture was and is (the union over all such
  // requests since the last Update). Without a client, or with one whose
  // picture cannot be bounded, the whole picture is composed.
  void ChangeCount();
  void ChangeCount(TCustomLayerControl* Control);
  void ChangePosCount();
  void ChangeCiclePaintCount();

  // Recomposes and pushes at once: only the damaged area when every request
  // since the last Update named its area (VITREL_FULL_UPDATE=1 in the
  // environment turns that off), else the whole picture. The pictures are
  // the same either way.
  void Update();
  void ImageChange();
  void ImageUpdate();
  void ImagePaint();
  // Places and sizes the owner window by the placement of the current state.
  void PosUpdate();
  // The picture behind Control (every client below it) and the one in front
  // of it (every client above it), premultiplied into Bitmap. Nothing is
  // pushed; a Control that is not a client has nothing in front of it.
  void UpdateRectTo(TCustomLayerControl* Control, TBitmap* Bitmap);
  void UpdateRectFrom(TCustomLayerControl* Control, TBitmap* Bitmap);

  // Post WM_EFFECTBEGIN / WM_EFFECTEND naming Control to the owner form.
  void EffectBegin(TCustomLayerControl* Control);
  void EffectEnd(TCustomLayerControl* Control);

  // Input routing.
  // The topmost client hit at Value (owner form client coordinates), or nil.
  TCustomLayerControl* HitTest(const TPoint& Value);
  void Click();
  void DblClick();
  void StartDragg(int32_t X, int32_t Y);
  void EndDragg();
  bool IsDragging() const { return FIsDragging; }
  // The owner form's window procedure while the host exists.
  void VitrelWndProc(TMessage& Message);
  // The utility window's procedure: the hit timer (and the tray callback).
  void HandleIconMessage(TMessage& Message);
  // Snaps a proposed position of a Width x Height window to the work area.
  void DoMagnetic(int32_t& X, int32_t& Y, int32_t Width, int32_t Height);

  // A client control that goes away while it is current: forgotten without
  // telling it the mouse left.
  void ForgetCurrentControl(TCustomLayerControl* Control);
  // Whether Control is registered, so a queued notification may reach it.
  bool IsClient(const TCustomLayerControl* Control) const;

 protected:
  TCustomForm* FOwner = nullptr;
  int32_t FNormalLeft = 0;
  int32_t FNormalTop = 0;
  int32_t FMinimizedLeft = 0;
  int32_t FMinimizedTop = 0;
  int32_t FNormalClientWidth = 0;
  int32_t FNormalClientHeight = 0;

 private:
  static void HitTimerProc(HWND Wnd, UINT Msg, UINT_PTR IdEvent, DWORD Time);
  void PostToOwner(UINT Msg, WPARAM WParam);
  void PassOn(TMessage& Message);
  void PaintClients(size_t First, size_t Last);
  void PostUpdateCount(int32_t Value);
  // The part of the picture the next Update must compose, taken from the
  // requests since the last one; false when it is the whole picture.
  bool TakeDamage(TRect& Area);
  // Clears and paints every client with the drawing clipped to Area, and
  // further to what the clients above leave visible.
  void ComposeArea(const TRect& Area);
  // Premultiplies and pushes the picture, only Area of it when given; false
  // when nothing was pushed.
  bool PushComposed(const TRect* Area);
  // The first registration of Control, or the number of clients.
  size_t ClientIndex(const TCustomLayerControl* Control) const;
  void MouseMove(const TMessage& Message);
  void MouseButton(TMessage& Message, bool DoubleClick);
  void WindowMoved(const TMessage& Message);
  void DeliverEffectMessage(const TMessage& Message);
  void RememberNormal();
  void PrepareIconData();
  void ReleaseIcon();
  // The tray callback, the shell's restart and what would close the utility
  // window; false for anything else.
  bool HandleTrayMessage(TMessage& Message);

  uint8_t FAlphaValue = 255;
  std::unique_ptr<TBitmap32> FBitmap;
  std::vector<TVitrelLink*> FClients;
  // How often each link is in FClients: a link that is there once is found
  // from the end, where leaving layers mostly are.
  std::unordered_map<TVitrelLink*, int32_t> FClientEntries;
  TCustomLayerControl* FCurrentControl = nullptr;
  TFormState FFormMinimizedState = fsDefault;
  TFormState FFormNormalState = fsDefault;
  TLayerImageIndex FImageMinimize = -1;
  TBitmaps32List* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImageLink;
  bool FIsDragging = false;
  UINT_PTR FHitTimer = 0;
  bool FMagnetic = false;
  int32_t FMagneticSize = 10;
  TLayerState FLayerState = lsNormal;
  TWndMethod FOldWindowProc;
  int32_t FOldX = 0;
  int32_t FOldY = 0;
  HWND FWnd = nullptr;
  int32_t FUpdateCount = 0;
  int32_t FUpdatePosCount = 0;
  int32_t FCiclePaintCount = 0;
  std::unique_ptr<TEffectList> FEffectList;
  std::unique_ptr<TIcon> FIcon;
  std::string FHint;
  bool FShowHint = true;
  bool FIconVisible = false;
  TNotifyIconDataEx FIconData;
  // The premultiplied copy handed to the window, kept between pushes so that
  // a push of an unchanged size allocates nothing.
  std::unique_ptr<TBitmap> FPushBitmap;
  // What changed since the last push: anything (FDamageAll), or the pictures
  // of these clients. FBitmapKnown: the composed picture is the normal
  // composition pushed last, of FPushedSize with FPushedAlpha, and every
  // client's PaintedArea says where it lies on it.
  bool FDamageAll = true;
  std::vector<TCustomLayerControl*> FDamaged;
  bool FBitmapKnown = false;
  bool FComposingArea = false;
  TSize FPushedSize{-1, -1};
  uint8_t FPushedAlpha = 255;
  bool FLoaded = false;
};

}  // namespace vitrel
