// TEffectList: the host's running effects, advanced one step per
// WM_EFFECTSTEP. Each step paints every effect's next frame, requests one
// recomposition, removes finished effects, posts the next step and feeds the
// owner window's queued mouse messages to the host. Owns the effects it holds.
#pragma once

#include <vector>

#include "platform/framework/Object.h"

namespace vitrel {

class TCustomLayerControl;
class TCustomVitrel;
class TEffectObject;

class TEffectList : public TObject {
  VITREL_CLASS(TEffectList, TObject)

  // Raises "AOwner must be not nil" without a host.
  explicit TEffectList(TCustomVitrel* AOwner);
  // Frees the list but not the effects still in it: the host clears it first.
  ~TEffectList() override;
  TEffectList(const TEffectList&) = delete;
  TEffectList& operator=(const TEffectList&) = delete;

  bool Terminated() const { return FTerminated; }
  const std::vector<TEffectObject*>& List() const { return FList; }
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // How many entries belong to ACustomLayerControl.
  int32_t CountOf(const TCustomLayerControl* ACustomLayerControl) const;

  // Every operation below logs a framework exception under its own prefix
  // and skips the rest of its body.
  void AddEffect(TEffectObject* AEffectObject, bool AStart);
  // Deactivates (WM_EFFECTEND); the next step removes it without painting.
  void StopEffect(TEffectObject* AEffectObject);
  void StopEffect(TCustomLayerControl* ACustomLayerControl);
  // Destroys and removes the first match at once, without WM_EFFECTEND.
  void FreeEffect(TEffectObject* AEffectObject);
  void FreeEffect(TCustomLayerControl* ACustomLayerControl);
  void ClearEffect();
  // One step.
  void PrepareEffect();
  // Switches stepping off for good.
  void Terminate() { FTerminated = true; }

 private:
  void RemoveAt(size_t Index);
  template <class F>
  void FreeFirstMatching(F&& Matches);

  bool FTerminated = false;
  std::vector<TEffectObject*> FList;
  TCustomVitrel* FCustomVitrel = nullptr;
};

}  // namespace vitrel
