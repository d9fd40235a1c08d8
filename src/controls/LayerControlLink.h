// TLayerControlLink: a follower's registration with the layer control it
// derives its picture from (a shadow follows the control it shades).
#pragma once

#include "host/LayerStates.h"
#include "imaging/ImagingEvents.h"
#include "platform/framework/Object.h"

namespace vitrel {

class TCustomLayerControl;

class TLayerControlLink : public TObject {
  VITREL_CLASS(TLayerControlLink, TObject)

  TLayerControlLink() = default;
  // Unregisters from the followed control first when still registered.
  ~TLayerControlLink() override;
  TLayerControlLink(const TLayerControlLink&) = delete;
  TLayerControlLink& operator=(const TLayerControlLink&) = delete;

  TCustomLayerControl* Link() const { return FLink; }
  void SetLink(TCustomLayerControl* Value) { FLink = Value; }
  TCustomLayerControl* Sender() const { return FSender; }
  void SetSender(TCustomLayerControl* Value) { FSender = Value; }
  const TNotifyLayerEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyLayerEvent Value) { FOnChange = std::move(Value); }
  const THitTestEvent& OnHitTest() const { return FOnHitTest; }
  void SetOnHitTest(THitTestEvent Value) { FOnHitTest = std::move(Value); }

  void Change();

 private:
  TCustomLayerControl* FLink = nullptr;
  TCustomLayerControl* FSender = nullptr;
  TNotifyLayerEvent FOnChange;
  THitTestEvent FOnHitTest;
};

}  // namespace vitrel
