// Parameterless notifications of the imaging unit and the layers above it:
// no sender is passed.
#pragma once

#include "platform/framework/Events.h"

namespace vitrel {

using TNotifyLayerEvent = TEvent<void()>;
using TChangedEvent = TEvent<void()>;

}  // namespace vitrel
