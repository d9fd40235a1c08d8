// The host's window states and placement rules, and the link event types.
#pragma once

#include <cstdint>

#include "platform/framework/Events.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Types.h"

namespace vitrel {

// Which picture the window shows.
enum TLayerState : uint8_t { lsNormal, lsMinimize, lsTray };

// Where the window goes on the work area; fsDefault keeps the saved position.
enum TFormState : uint8_t {
  fsLeft,
  fsLeftTop,
  fsTop,
  fsTopRight,
  fsRight,
  fsRightBottom,
  fsBottom,
  fsBottomLeft,
  fsCenter,
  fsDefault,
};

extern const TEnumType LayerStateType;
extern const TEnumType FormStateType;

// Asked whether a point (owner form client coordinates) hits a control; the
// host is the sender.
using THitTestEvent = TEvent<bool(TObject* Sender, const TPoint& Value)>;

}  // namespace vitrel
