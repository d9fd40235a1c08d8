// TVitrelLink: one layer control's registration with its host. The host keeps
// the links in drawing order but does not own them; the control does.
#pragma once

#include "host/LayerStates.h"
#include "imaging/ImagingEvents.h"
#include "platform/framework/Object.h"

namespace vitrel {

class TCustomLayerControl;
class TCustomVitrel;

class TVitrelLink : public TObject {
  VITREL_CLASS(TVitrelLink, TObject)

  TVitrelLink() = default;
  // Unregisters from the host first when still registered.
  ~TVitrelLink() override;
  TVitrelLink(const TVitrelLink&) = delete;
  TVitrelLink& operator=(const TVitrelLink&) = delete;

  TCustomLayerControl* Link() const { return FLink; }
  void SetLink(TCustomLayerControl* Value) { FLink = Value; }
  TCustomVitrel* Sender() const { return FSender; }
  void SetSender(TCustomVitrel* Value) { FSender = Value; }
  const TNotifyLayerEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyLayerEvent Value) { FOnChange = std::move(Value); }
  const THitTestEvent& OnHitTest() const { return FOnHitTest; }
  void SetOnHitTest(THitTestEvent Value) { FOnHitTest = std::move(Value); }

  virtual void Change();
  // OnHitTest with the host as sender; false when it is not assigned.
  virtual bool HitTest(const TPoint& Value);

 private:
  TCustomLayerControl* FLink = nullptr;
  TCustomVitrel* FSender = nullptr;
  TNotifyLayerEvent FOnChange;
  THitTestEvent FOnHitTest;
};

}  // namespace vitrel
