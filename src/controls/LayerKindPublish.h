// What the published image kinds (image, effect button, stretch button)
// publish alike, in their stored order; each adds its own around it.
#pragma once

#include "controls/CustomLayerControl.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

// The image list, placement, hit and drag settings of the image kinds.
template <class T>
void PublishLayerKind(TPublisher<T>& p) {
  p.Bool("DraggAble", &TCustomLayerControl::DraggAble, &TCustomLayerControl::SetDraggAble)
      .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
      .Bool("EnableAlpha", &TCustomLayerControl::EnableAlpha, &TCustomLayerControl::SetEnableAlpha)
      .Component("Images", &TCustomLayerControl::Images, &TCustomLayerControl::SetImages)
      .Enum("ImageState", &TCustomLayerControl::ImageState, &TCustomLayerControl::SetImageState,
            ImageStateType, isCenter);
}

// Their mouse events, menu and visibility.
template <class T>
void PublishLayerKindTail(TPublisher<T>& p) {
  p.Event("OnMouseEnter", &TCustomLayerControl::OnMouseEnter)
      .Event("OnMouseLeave", &TCustomLayerControl::OnMouseLeave)
      .Event("OnMouseDown", &TControl::OnMouseDown)
      .Type("TMouseEvent")
      .Event("OnMouseUp", &TControl::OnMouseUp)
      .Type("TMouseEvent")
      .Event("OnMouseMove", &TControl::OnMouseMove)
      .Type("TMouseMoveEvent")
      .Component("PopupMenu", &TCustomLayerControl::PopupMenu, &TCustomLayerControl::SetPopupMenu)
      .Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
}

}  // namespace vitrel
