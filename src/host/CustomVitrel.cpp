#include "host/CustomVitrel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/CustomLayerControl.h"
#include "effects/EffectList.h"
#include "host/LayerMessages.h"
#include "host/LayeredPush.h"
#include "host/MoveLink.h"
#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/CopyStretch.h"
#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Icon.h"
#include "platform/windows/MessageQueue.h"

namespace vitrel {

namespace {

bool IsHost(TComponent* Component) {
  return dynamic_cast<TCustomVitrel*>(Component) != nullptr;
}

TCustomForm* OwnerForm(TComponent* AOwner) {
  if (!LayeredWindowsAvailable()) throw Exception("Only for Win2k");
  auto* form = dynamic_cast<TCustomForm*>(AOwner);
  if (!form) throw Exception("Parent must be a Form");
  const auto& components = form->ComponentList();
  // The base constructor has already put the new host on the form's list, so the count includes
  // it: 1 is the host being made, 2 means another was there before.
  const auto hosts = std::count_if(components.begin(), components.end(), IsHost);
  if (hosts > 1) throw Exception("There is more TVitrel at Form");
  return form;
}

}  // namespace

TCustomVitrel::TCustomVitrel(TComponent* AOwner) : TComponent(AOwner) {
  // The checks come before anything is made, so a refused host leaves
  // nothing behind; the component's own destructor takes it off its owner.
  FOwner = OwnerForm(AOwner);
  ResetPushParameters();

  FBitmap = std::make_unique<TBitmap32>();
  FImageLink = std::make_unique<TChangeLink>();
  FImageLink->SetOnChange([this] { ImageChange(); });
  FEffectList = std::make_unique<TEffectList>(this);
  // Made before PrepareIconData and SetTimer: the tray record names this window and the hit timer
  // belongs to it.
  FWnd = AllocateHWnd([this](TMessage& Message) { HandleIconMessage(Message); });
  FIcon = std::make_unique<TIcon>();
  PrepareIconData();

  // Saved before the replacement, since PassOn forwards to it what the host leaves to the form,
  // and the destructor gives it back.
  FOldWindowProc = FOwner->WindowProc();
  FOwner->SetWindowProc([this](TMessage& Message) { VitrelWndProc(Message); });

  const bool designing =
      ComponentState().Contains(csDesigning) || FOwner->ComponentState().Contains(csDesigning);
  if (!designing) {
    FOwner->SetBorderStyle(bsNone);
    FHitTimer = SetTimer(FWnd, HitTimerId, HitTimerPeriod, &TCustomVitrel::HitTimerProc);
  }
}

TCustomVitrel::~TCustomVitrel() {
  // The timer stops and a living form gets its procedure back before the members go, so neither
  // calls into a host that is half gone. FWnd is released last because the timer and the tray
  // record refer to it.
  if (FHitTimer != 0) KillTimer(FWnd, FHitTimer);
  FHitTimer = 0;
  ReleaseIcon();
  // A form that is itself going has no window procedure left to give back.
  if (FOwner && !FOwner->ComponentState().Contains(csDestroying))
    FOwner->SetWindowProc(FOldWindowProc);
  if (FEffectList) {
    // Cleared while the clients are still registered: the list's destructor does not free its
    // effects, and an effect being destroyed calls DoFreeEffect on its control.
    FEffectList->ClearEffect();
    FEffectList.reset();
  }
  while (!FClients.empty()) UnRegisterChanges(FClients.back());
  FCurrentControl = nullptr;
  FImageLink.reset();
  FBitmap.reset();
  FPushBitmap.reset();
  if (FWnd) DeallocateHWnd(FWnd);
  FWnd = nullptr;
}

void TCustomVitrel::Publish(TPublisher<TCustomVitrel>& p) {
  p.Int("AlphaValue", &TCustomVitrel::AlphaValue, &TCustomVitrel::SetAlphaValue)
      .Enum("FormMinimizedState", &TCustomVitrel::FormMinimizedState,
            &TCustomVitrel::SetFormMinimizedState, FormStateType, fsDefault)
      .Enum("FormNormalState", &TCustomVitrel::FormNormalState, &TCustomVitrel::SetFormNormalState,
            FormStateType, fsDefault)
      .String("Hint", &TCustomVitrel::Hint, &TCustomVitrel::SetHint)
      .Bool("ShowHint", &TCustomVitrel::ShowHint, &TCustomVitrel::SetShowHint, true)
      .Object("Icon", &TCustomVitrel::Icon, &TCustomVitrel::SetIcon)
      .Bool("IconVisible", &TCustomVitrel::IconVisible, &TCustomVitrel::SetIconVisible, false)
      .Int("ImageMinimize", &TCustomVitrel::ImageMinimize, &TCustomVitrel::SetImageMinimize)
      .Type("TLayerImageIndex")
      .Component("Images", &TCustomVitrel::Images, &TCustomVitrel::SetImages)
      .Bool("Magnetic", &TCustomVitrel::Magnetic, &TCustomVitrel::SetMagnetic)
      .Int("MagneticSize", &TCustomVitrel::MagneticSize, &TCustomVitrel::SetMagneticSize)
      .Event("OnChangeCurrentControl", &TCustomVitrel::OnChangeCurrentControl)
      .Event("OnClick", &TCustomVitrel::OnClick)
      .Event("OnDblClick", &TCustomVitrel::OnDblClick);
}

// A static callback has no host at hand, so it posts to the utility window, whose procedure
// captured one; the hit test is then done in HandleIconMessage.
void TCustomVitrel::HitTimerProc(HWND Wnd, UINT, UINT_PTR IdEvent, DWORD) {
  if (IdEvent == HitTimerId) PostMessageW(Wnd, WM_HITTIMER, 0, 0);
}

void TCustomVitrel::Loaded() {
  TComponent::Loaded();
  if (ComponentState().Contains(csDesigning)) return;
  // Set before ChangeCount, which drops requests while FLoaded is false. The bitmap gets its size
  // first because the posted update composes into it.
  FLoaded = true;
  FNormalLeft = FOwner->Left();
  FNormalTop = FOwner->Top();
  FBitmap->SetSize(FOwner->ClientWidth(), FOwner->ClientHeight());
  ChangeCount();
}

void TCustomVitrel::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // A removed list must not stay in FImages, which ImageUpdate dereferences.
  if (Operation == opRemove && AComponent && AComponent == FImages) SetImages(nullptr);
}

HWND TCustomVitrel::OwnerWindow() const {
  return FOwner && FOwner->HandleAllocated() ? FOwner->Handle() : nullptr;
}

void TCustomVitrel::PostToOwner(UINT Msg, WPARAM WParam) {
  PostMessageW(FOwner->Handle(), Msg, WParam, 0);
}

void TCustomVitrel::SetAlphaValue(uint8_t Value) {
  if (Value == FAlphaValue) return;
  FAlphaValue = Value;
  ChangeCount();
}

void TCustomVitrel::SetFormMinimizedState(TFormState Value) {
  if (Value == FFormMinimizedState) return;
  FFormMinimizedState = Value;
  ChangePosCount();
}

void TCustomVitrel::SetFormNormalState(TFormState Value) {
  if (Value == FFormNormalState) return;
  FFormNormalState = Value;
  ChangePosCount();
}

void TCustomVitrel::SetImageMinimize(TLayerImageIndex Value) {
  if (Value == FImageMinimize) return;
  FImageMinimize = Value;
  ChangeCount();
}

void TCustomVitrel::SetImages(TBitmaps32List* Value) {
  MoveLink(*FImageLink, Value, this);
  FImages = Value;
  ChangeCount();
}

void TCustomVitrel::SetMagneticSize(int32_t Value) {
  if (Value == FMagneticSize) return;
  FMagneticSize = Value;
  ChangePosCount();
}

void TCustomVitrel::RegisterChanges(TVitrelLink* Value) {
  if (!Value) return;
  Value->SetSender(this);
  FClients.push_back(Value);
  ++FClientEntries[Value];
  // The stack changed: what the next Update draws is no longer bounded.
  FDamageAll = true;
}

void TCustomVitrel::UnRegisterChanges(TVitrelLink* Value) {
  const auto entries = FClientEntries.find(Value);
  if (entries == FClientEntries.end()) return;
  // The first registration goes; when there is only one, it is found from
  // the end, where leaving layers mostly are (their form frees them
  // backwards).
  const auto it = entries->second == 1
                      ? std::next(std::find(FClients.rbegin(), FClients.rend(), Value)).base()
                      : std::find(FClients.begin(), FClients.end(), Value);
  if (--entries->second == 0) FClientEntries.erase(entries);
  Value->SetSender(nullptr);
  FClients.erase(it);
  // What it drew stays on the picture until everything is composed again.
  FBitmapKnown = false;
  FDamaged.clear();  // a client going away may be among them
}

// Compares addresses without dereferencing Control, which lets IsClient be asked about a pointer
// that may be stale. A miss returns the number of clients, so UpdateRectTo then paints the whole
// stack.
size_t TCustomVitrel::ClientIndex(const TCustomLayerControl* Control) const {
  auto it = std::find_if(FClients.begin(), FClients.end(),
                         [&](const TVitrelLink* link) { return link && link->Link() == Control; });
  return static_cast<size_t>(it - FClients.begin());
}

bool TCustomVitrel::IsClient(const TCustomLayerControl* Control) const {
  return Control && ClientIndex(Control) < FClients.size();
}

void TCustomVitrel::ForgetCurrentControl(TCustomLayerControl* Control) {
  if (FCurrentControl == Control) FCurrentControl = nullptr;
}

void TCustomVitrel::ChangeCount() {
  if (!FLoaded) return;
  FDamageAll = true;
  PostUpdateCount(FUpdateCount + 1);
}

void TCustomVitrel::ChangeCount(TCustomLayerControl* Control) {
  if (!FLoaded) return;
  if (!Control)
    FDamageAll = true;
  else if (!FDamageAll && std::find(FDamaged.begin(), FDamaged.end(), Control) == FDamaged.end())
    FDamaged.push_back(Control);
  PostUpdateCount(FUpdateCount + 1);
}

void TCustomVitrel::ChangePosCount() {
  if (FLoaded) SetUpdatePosCount(FUpdatePosCount + 1);
}

void TCustomVitrel::ChangeCiclePaintCount() {
  if (FLoaded) SetCiclePaintCount(FCiclePaintCount + 1);
}

void TCustomVitrel::SetUpdateCount(int32_t Value) {
  if (Value != 0 && Value != FUpdateCount) FDamageAll = true;
  PostUpdateCount(Value);
}

void TCustomVitrel::PostUpdateCount(int32_t Value) {
  if (Value == FUpdateCount) return;
  FUpdateCount = Value;
  if (Value != 0) PostToOwner(WM_LAYERUPDATE, 0);
}

void TCustomVitrel::SetUpdatePosCount(int32_t Value) {
  if (Value == FUpdatePosCount) return;
  FUpdatePosCount = Value;
  if (Value != 0) PostToOwner(WM_LAYERPOSUPDATE, 0);
}

// Unlike the two counters above, this one is not consulted when its message arrives: each posted
// WM_EFFECTSTEP runs a step unless the effect list is terminated.
void TCustomVitrel::SetCiclePaintCount(int32_t Value) {
  if (Value == FCiclePaintCount) return;
  FCiclePaintCount = Value;
  if (Value != 0) PostToOwner(WM_EFFECTSTEP, 0);
}

void TCustomVitrel::ImageChange() {
  ChangeCount();
}

// Paints the half-open range [First, Last) in list order, so a client with a higher index is drawn
// over the lower ones.
void TCustomVitrel::PaintClients(size_t First, size_t Last) {
  // The bound is read afresh: a client's paint may change the list.
  for (size_t i = First; i < Last && i < FClients.size(); ++i)
    if (FClients[i]) FClients[i]->Change();
}

namespace {

bool FullUpdateForced() {
  static const bool forced = [] {
    const char* value = std::getenv("VITREL_FULL_UPDATE");
    return value && std::string(value) == "1";
  }();
  return forced;
}

// Drawing onto the composed picture keeps to the damaged area meanwhile.
class TDrawClip {
 public:
  TDrawClip(TGPBitmap* Bitmap, const TRect& Area) : FBitmap(Bitmap) { FBitmap->SetDrawClip(&Area); }
  ~TDrawClip() { FBitmap->SetDrawClip(nullptr); }
  TDrawClip(const TDrawClip&) = delete;
  TDrawClip& operator=(const TDrawClip&) = delete;

 private:
  TGPBitmap* FBitmap;
};

}  // namespace

bool TCustomVitrel::TakeDamage(TRect& Area) {
  std::vector<TCustomLayerControl*> damaged;
  damaged.swap(FDamaged);
  const bool unbounded = FDamageAll;
  FDamageAll = false;
  Area = {};
  // Only a picture that still is the last normal composition pushed can be
  // redrawn in part.
  if (!FBitmapKnown || FullUpdateForced() || FLayerState != lsNormal || !FPushBitmap ||
      FBitmap->Empty() || FBitmap->Width() != FPushedSize.cx || FBitmap->Height() != FPushedSize.cy)
    return false;
  // A change the host cannot place may touch any client, but nothing is
  // drawn where no client's picture was or is.
  if (unbounded) {
    damaged.clear();
    for (TVitrelLink* link : FClients) {
      if (!link) continue;
      if (!link->Link()) return false;
      damaged.push_back(link->Link());
    }
  }
  for (TCustomLayerControl* control : damaged) {
    TRect now;
    // Only a client's picture is known to be where it says it was drawn.
    if (!IsClient(control) || !control->PictureArea(now)) return false;
    UnionRect(Area, Area, now);
    UnionRect(Area, Area, control->PaintedArea());
  }
  IntersectRect(Area, Area, FBitmap->GetRect());
  return true;
}

void TCustomVitrel::Update() {
  TRect area;
  if (!TakeDamage(area) || ComponentState().Contains(csDesigning)) {
    ImageUpdate();
    if (FLayerState == lsNormal) PaintClients(0, FClients.size());
    FBitmapKnown = PushComposed(nullptr) && FLayerState == lsNormal;
    return;
  }
  ComposeArea(area);
  FBitmapKnown = PushComposed(&area);
}

namespace {

// Takes from Open what Control's picture hides for certain, where what is
// left stays a rectangle: a band across the whole of Open at one of its
// edges, or all of it.
void Occlude(TRect& Open, const TCustomLayerControl& Control) {
  TRect picture, hidden;
  if (!Control.PictureArea(picture) || !IntersectRect(hidden, Open, picture)) return;
  const bool across = hidden.Left == Open.Left && hidden.Right == Open.Right;
  const bool down = hidden.Top == Open.Top && hidden.Bottom == Open.Bottom;
  const bool top = across && hidden.Top == Open.Top,
             bottom = across && hidden.Bottom == Open.Bottom;
  const bool left = down && hidden.Left == Open.Left, right = down && hidden.Right == Open.Right;
  if (!top && !bottom && !left && !right) return;
  if (!Control.PaintsOpaque(hidden)) return;
  if (top && bottom)
    Open = {};
  else if (top)
    Open.Top = hidden.Bottom;
  else if (bottom)
    Open.Bottom = hidden.Top;
  else if (left)
    Open.Left = hidden.Right;
  else
    Open.Right = hidden.Left;
}

}  // namespace

void TCustomVitrel::ComposeArea(const TRect& Area) {
  // Below a client whose picture hides part of the area for certain, that
  // part need not be drawn: whatever lands there is covered. Each client's
  // clip is what no client above it hides, the clear's what none hides.
  const std::vector<TVitrelLink*> clients = FClients;
  std::vector<TRect> clips(clients.size());
  TRect open = Area;
  for (size_t i = clients.size(); i-- > 0;) {
    clips[i] = open;
    if (!open.IsEmpty() && clients[i] && clients[i]->Link()) Occlude(open, *clients[i]->Link());
  }
  TGPBitmap* bitmap = FBitmap->Bitmap();
  {
    const TDrawClip clip(bitmap, open);
    FComposingArea = true;
    ImageUpdate();
    FComposingArea = false;
  }
  // Every client still paints, in order. A paint that changes the stack
  // leaves the clips unknown: from then on the whole area is drawn into.
  const TDrawClip clip(bitmap, Area);
  bool planned = true;
  for (size_t i = 0; i < FClients.size(); ++i) {
    planned = planned && FClients.size() == clients.size() && FClients[i] == clients[i];
    bitmap->SetDrawClip(planned ? &clips[i] : &Area);
    if (FClients[i]) FClients[i]->Change();
  }
}

void TCustomVitrel::ImageUpdate() {
  if (ComponentState().Contains(csDesigning)) return;
  switch (FLayerState) {
    case lsNormal:
      FillColorA32(FBitmap.get(), 0, 0);
      // A whole clear leaves nothing of the picture pushed last.
      if (!FComposingArea) FBitmapKnown = false;
      break;
    case lsMinimize:
      if (FImages && FImageMinimize >= 0 && FImageMinimize < FImages->Images()->Count())
        Clone32(FImages->GetBitmap32(FImageMinimize), FBitmap.get());
      break;
    case lsTray:
      break;
  }
  HWND wnd = FOwner->Handle();
  SetWindowLongW(wnd, GWL_EXSTYLE, GetWindowLongW(wnd, GWL_EXSTYLE) | LONG(WS_EX_LAYERED));
}

void TCustomVitrel::ImagePaint() {
  PushComposed(nullptr);
}

bool TCustomVitrel::PushComposed(const TRect* Area) {
  if (ComponentState().Contains(csDesigning)) return false;
  if (!FPushBitmap) FPushBitmap = std::make_unique<TBitmap>();
  const bool copied = Area ? CloneArea(FBitmap.get(), FPushBitmap.get(), *Area)
                           : Clone(FBitmap.get(), FPushBitmap.get());
  if (!copied) return false;
  // A new constant alpha changes every pixel the window shows.
  const bool sameAlpha = FAlphaValue == FPushedAlpha;
  PushPicture(FOwner->Handle(), FPushBitmap->Canvas()->Handle(), FBitmap->Width(),
              FBitmap->Height(), FAlphaValue, sameAlpha ? Area : nullptr);
  FPushedSize = {FBitmap->Width(), FBitmap->Height()};
  FPushedAlpha = FAlphaValue;
  return true;
}

void TCustomVitrel::UpdateRectTo(TCustomLayerControl* Control, TBitmap* Bitmap) {
  if (!FLoaded || !Bitmap || Bitmap->PixelFormat() != pf32bit) return;
  ImageUpdate();
  PaintClients(0, ClientIndex(Control));
  Clone(FBitmap.get(), Bitmap);
  FBitmapKnown = false;  // the composed picture no longer is what was pushed
}

void TCustomVitrel::UpdateRectFrom(TCustomLayerControl* Control, TBitmap* Bitmap) {
  if (!FLoaded || !Bitmap || Bitmap->PixelFormat() != pf32bit) return;
  ImageUpdate();
  // A control that is not in the stack has no front: nothing is painted.
  const size_t index = ClientIndex(Control);
  if (index < FClients.size()) PaintClients(index + 1, FClients.size());
  Clone(FBitmap.get(), Bitmap);
  FBitmapKnown = false;
}

// Control travels as a bare address and may be gone on arrival, so DeliverEffectMessage looks it
// up among the clients before using it.
void TCustomVitrel::EffectBegin(TCustomLayerControl* Control) {
  if (ComponentState().Contains(csDesigning)) return;
  PostToOwner(WM_EFFECTBEGIN, reinterpret_cast<WPARAM>(Control));
}

void TCustomVitrel::EffectEnd(TCustomLayerControl* Control) {
  if (ComponentState().Contains(csDesigning)) return;
  PostToOwner(WM_EFFECTEND, reinterpret_cast<WPARAM>(Control));
}

}  // namespace vitrel
