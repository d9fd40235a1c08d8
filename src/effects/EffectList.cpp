#include "effects/EffectList.h"

#include <algorithm>

#include "controls/CustomLayerControl.h"
#include "effects/EffectObject.h"
#include "host/CustomVitrel.h"
#include "imaging/Log.h"
#include "platform/windows/MessageQueue.h"

namespace vitrel {

namespace {

// Runs an operation's body under its guard: any exception is logged under
// the prefix and ends the operation.
template <class F>
void Guard(const char* Prefix, F&& Body) {
  try {
    Body();
  } catch (const Exception& E) {
    LogException(Prefix, E);
  } catch (const std::exception& E) {
    LogException(Prefix, E);
  }
}

// Deactivates every entry that matches; the bound is taken first, so that
// entries added meanwhile are left alone.
template <class F>
void StopMatching(const std::vector<TEffectObject*>& List, F&& Matches) {
  const size_t count = List.size();
  for (size_t i = 0; i < count && i < List.size(); ++i)
    if (Matches(List[i])) List[i]->SetActived(false);
}

}  // namespace

TEffectList::TEffectList(TCustomVitrel* AOwner) {
  if (!AOwner) throw Exception("AOwner must be not nil");
  FCustomVitrel = AOwner;
}

TEffectList::~TEffectList() = default;

int32_t TEffectList::CountOf(const TCustomLayerControl* ACustomLayerControl) const {
  return static_cast<int32_t>(std::count_if(FList.begin(), FList.end(), [&](TEffectObject* e) {
    return e->CustomLayerControl() == ACustomLayerControl;
  }));
}

void TEffectList::RemoveAt(size_t Index) {
  TEffectObject* effect = FList[Index];
  // Out of the list before it is destroyed, so that whatever its control
  // does while it goes sees a consistent list.
  FList.erase(FList.begin() + static_cast<ptrdiff_t>(Index));
  delete effect;
}

void TEffectList::AddEffect(TEffectObject* AEffectObject, bool AStart) {
  Guard("TEffectList.AddEffect ", [&] {
    // A nil entry would be stepped later, far from here.
    FList.push_back(&NotNil(AEffectObject));
    if (AStart && !FTerminated) PrepareEffect();
  });
}

void TEffectList::StopEffect(TEffectObject* AEffectObject) {
  Guard("TEffectList.StopEffect(AEffectObject: TEffectObject) ",
        [&] { StopMatching(FList, [&](TEffectObject* e) { return e == AEffectObject; }); });
}

void TEffectList::StopEffect(TCustomLayerControl* ACustomLayerControl) {
  Guard("TEffectList.StopEffect(ACustomLayerControl: TCustomLayerControl) ", [&] {
    StopMatching(FList,
                 [&](TEffectObject* e) { return e->CustomLayerControl() == ACustomLayerControl; });
  });
}

template <class F>
void TEffectList::FreeFirstMatching(F&& Matches) {
  auto it = std::find_if(FList.begin(), FList.end(), Matches);
  if (it != FList.end()) RemoveAt(static_cast<size_t>(it - FList.begin()));
}

void TEffectList::FreeEffect(TEffectObject* AEffectObject) {
  Guard("TEffectList.FreeEffect(AEffectObject: TEffectObject) ",
        [&] { FreeFirstMatching([&](TEffectObject* e) { return e == AEffectObject; }); });
}

void TEffectList::FreeEffect(TCustomLayerControl* ACustomLayerControl) {
  Guard("TEffectList.FreeEffect(ACustomLayerControl: TCustomLayerControl) ", [&] {
    FreeFirstMatching(
        [&](TEffectObject* e) { return e->CustomLayerControl() == ACustomLayerControl; });
  });
}

void TEffectList::ClearEffect() {
  Guard("TEffectList.ClearEffect ", [&] {
    while (!FList.empty()) RemoveAt(0);
  });
}

void TEffectList::PrepareEffect() {
  Guard("TEffectList.PrepareEffect ", [&] {
    if (FList.empty() || FTerminated) return;
    size_t i = 0;
    while (i < FList.size()) {
      TEffectObject* effect = FList[i];
      const uint64_t serial = effect->Serial();
      FCustomVitrel->ChangeCount(effect->CustomLayerControl());
      const bool goesOn = effect->Active();
      // Painting can run a nested step that frees this very effect or moves
      // it: find it again by its serial and never touch it when it is gone.
      // Mostly it is still where it was, which spares a search per effect.
      if (i >= FList.size() || FList[i]->Serial() != serial) {
        auto it = std::find_if(FList.begin(), FList.end(),
                               [&](TEffectObject* e) { return e->Serial() == serial; });
        if (it == FList.end()) continue;
        i = static_cast<size_t>(it - FList.begin());
      }
      effect->SetActived(goesOn);
      if (!effect->Actived())
        RemoveAt(i);
      else
        ++i;
    }
    FCustomVitrel->ChangeCiclePaintCount();
    HWND wnd = FCustomVitrel->OwnerWindow();
    if (!wnd) return;
    MSG msg;
    while (PeekMessageW(&msg, wnd, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
      TMessage m{msg.message, msg.wParam, msg.lParam, 0};
      FCustomVitrel->VitrelWndProc(m);
    }
  });
}

}  // namespace vitrel
