/*
 * Registers the classes that form files can name, once during static initialisation and again
 * whenever RegisterLayerClasses is called.
 */
#include "controls/LayerClasses.h"

#include "controls/EffectButtonLayerControl.h"
#include "controls/ImageLayerControl.h"
#include "controls/ShadowLayerControl.h"
#include "controls/StretchButtonLayerControl.h"
#include "controls/TextLayerControl.h"
#include "host/Vitrel.h"
#include "imaging/ImageList.h"
#include "platform/framework/ClassRegistry.h"

namespace vitrel {

void RegisterLayerClasses() {
  RegisterClasses<TVitrel, TBitmaps32List, TImageLayerControl, TEffectButtonLayerControl,
                  TStretchButtonLayerControl, TShadowLayerControl, TTextLayerControl>();
}

namespace {
// The comma operator drops the void result and yields true, so initialising this constant runs the
// registration.
const bool Registered = (RegisterLayerClasses(), true);
}  // namespace

}  // namespace vitrel
