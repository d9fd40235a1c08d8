// The unit Layers32: the layered host, the layer control base and the
// effects engine.
#pragma once

#include "controls/CustomLayerControl.h"
#include "controls/ImageState.h"
#include "controls/LayerControlLink.h"
#include "effects/EffectList.h"
#include "effects/EffectObject.h"
#include "host/CustomVitrel.h"
#include "host/LayerMessages.h"
#include "host/LayerStates.h"
#include "host/Vitrel.h"
#include "host/VitrelLink.h"
