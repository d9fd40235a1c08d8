/*
 * Ties the component classes to their design-time helpers by passing class descriptors to the
 * builder's registry. Package registers nothing itself: it returns a description that carries the
 * address of Register. When Register runs, it adds the form resources, the components and their
 * editors in one pass, and it keeps no state between calls.
 */
#include "design/Register.h"

#include "controls/EffectButtonLayerControl.h"
#include "controls/EffectSettings.h"
#include "controls/ImageLayerControl.h"
#include "controls/ShadowLayerControl.h"
#include "controls/StretchButton.h"
#include "controls/StretchButtonLayerControl.h"
#include "controls/TextLayerControl.h"
#include "design/Bitmap32ListEditor.h"
#include "design/Bitmaps32ListIndexProperty.h"
#include "design/EditorFormResources.h"
#include "design/Transform32ListEditor.h"
#include "design/VitrelComponentEditor.h"
#include "host/Vitrel.h"
#include "imaging/ImageList.h"
#include "imaging/Transform32.h"
#include "platform/design/DesignRegistry.h"

namespace vitrel::Vitrelreg32 {

void Register() {
  RegisterEditorFormResources();
  RegisterPropertyEditor(TBitmap32Collection::ClassInfo(), TBitmaps32List::ClassInfo(), "Images",
                         PropertyEditorClassOf<TBitmap32ListEditor>());
  RegisterComponents(
      "Vitrel2013",
      {TVitrel::ClassInfo(), TBitmaps32List::ClassInfo(), TEffectButtonLayerControl::ClassInfo(),
       TStretchButtonLayerControl::ClassInfo(), TImageLayerControl::ClassInfo(),
       TTextLayerControl::ClassInfo(), TShadowLayerControl::ClassInfo()});
  const TPropertyEditorClass index = PropertyEditorClassOf<TBitmaps32ListIndexProperty>();
  struct TIndexProperty {
    const TClassInfo* Class;
    const char* Name;
  };
  // The image indexes of the effect settings objects, then the host's.
  const TIndexProperty indexes[] = {
      {TEffectImage::ClassInfo(), "Image"},           {TEffectButton::ClassInfo(), "ImageDown"},
      {TEffectButton::ClassInfo(), "ImageNormal"},    {TEffectButton::ClassInfo(), "ImageDisabled"},
      {TEffectButton::ClassInfo(), "ImageOver"},      {TStretchButton::ClassInfo(), "Image"},
      {TStretchButton::ClassInfo(), "ImageDisabled"}, {TVitrel::ClassInfo(), "ImageMinimize"},
  };
  // TCustomVitrel::Publish declares ImageMinimize as an Int labelled "TLayerImageIndex", so this
  // type name and the one given there must stay the same.
  for (const TIndexProperty& p : indexes)
    RegisterPropertyEditor("TLayerImageIndex", p.Class, p.Name, index);
  // Bound to the shadow control's class as well as to the collection's, because
  // TTransform32ListEditor::Edit casts the selected component to a shadow control.
  RegisterPropertyEditor(TTransform32Collection::ClassInfo(), TShadowLayerControl::ClassInfo(),
                         "Transformation", PropertyEditorClassOf<TTransform32ListEditor>());
  const TComponentEditorClass editor = ComponentEditorClassOf<TVitrelComponentEditor>();
  // The same seven classes as in RegisterComponents, in another order. A component added there
  // must be added here too, or it does not get this context menu.
  for (const TClassInfo* c :
       {TVitrel::ClassInfo(), TBitmaps32List::ClassInfo(), TEffectButtonLayerControl::ClassInfo(),
        TImageLayerControl::ClassInfo(), TStretchButtonLayerControl::ClassInfo(),
        TTextLayerControl::ClassInfo(), TShadowLayerControl::ClassInfo()})
    RegisterComponentEditor(c, editor);
}

TDesignPackage Package() {
  return {"Vitrelreg32", poProduct, &Register};
}

}  // namespace vitrel::Vitrelreg32
