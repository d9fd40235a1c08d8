// The form designer as editors and design windows see it: one per designed
// form, reference counted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>

#include "platform/design/DesignerSelections.h"
#include "platform/design/Interface.h"

namespace vitrel {

class TClassInfo;
class TCollection;
class TComponent;
class TPersistent;

class IDesigner : public virtual IInterface {
 public:
  // The designed form (or other root component).
  virtual TComponent* GetRoot() const = 0;
  // The modification notice: something of the designed form changed. Marks
  // the form as modified, records the change for undo and tells every open
  // design window (ItemsModified).
  virtual void Modified() = 0;

  virtual void SelectComponent(TPersistent* Instance) = 0;
  virtual void SetSelections(const TDesignerSelections& List) = 0;
  virtual void GetSelections(TDesignerSelections& List) const = 0;
  virtual void ClearSelection() = 0;
  // Makes this designer the one the builder works with.
  virtual void Activate() = 0;

  // BaseName (a class name loses its leading T) with the smallest number
  // from 1 that no component of the form has: "ImageLayerControl1".
  virtual std::string UniqueName(const std::string& BaseName) const = 0;
  // A new component of AClass on the form, with a unique name, inside Parent
  // (null: the form) at the given bounds, snapped to the grid (a non-visual
  // one takes only the place, for its icon; 0 width or height keeps the
  // class's own); selected afterwards.
  virtual TComponent* CreateComponent(const TClassInfo* AClass, TComponent* Parent, int32_t Left,
                                      int32_t Top, int32_t Width, int32_t Height) = 0;
  // Deletes the selected components (never the form itself).
  virtual void DeleteSelection() = 0;

  // Handler names the form offers for events of a signature: its own
  // handlers and the names its events already use.
  virtual void GetMethods(std::type_index Signature,
                          const std::function<void(const std::string&)>& Proc) const = 0;
  // Opens the collection editor of the builder for Collection, the property
  // PropertyName of Instance.
  virtual void EditCollection(TPersistent* Instance, TCollection* Collection,
                              const std::string& PropertyName) = 0;
};

using TDesignerRef = TInterfaceRef<IDesigner>;

}  // namespace vitrel
