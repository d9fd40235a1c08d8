// The unit Layers32: the layered host with its window states and tray icon,
// the layer controls with their effect settings, and the effects engine.
#pragma once

#include "controls/ButtonLayerControl.h"
#include "controls/CustomLayerControl.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/EffectSettings.h"
#include "controls/ImageLayerControl.h"
#include "controls/ImageState.h"
#include "controls/LayerClasses.h"
#include "controls/LayerControlLink.h"
#include "controls/ShadowLayerControl.h"
#include "controls/StretchButton.h"
#include "controls/StretchButtonLayerControl.h"
#include "controls/TextLayerControl.h"
#include "effects/EffectList.h"
#include "effects/EffectObject.h"
#include "host/CustomVitrel.h"
#include "host/LayerMessages.h"
#include "host/LayerStates.h"
#include "host/TrayIcon.h"
#include "host/Vitrel.h"
#include "host/VitrelLink.h"
