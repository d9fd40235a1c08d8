// What design packages register with the builder: palette pages with their
// components, property editors and component editors. The lookups answer
// which editor the builder uses for a property or a component.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/design/ComponentEditor.h"
#include "platform/design/PropertyEditor.h"

namespace vitrel {

class TClassInfo;
class TComponent;
class TPersistent;

// The type of the properties a property editor is for: a type name as the
// property tables give it ("TLayerImageIndex", "Integer", "TColor") or a
// class (which takes in the properties of its descendants too).
struct TPropertyType {
  std::string Name;
  const TClassInfo* Class = nullptr;
  TPropertyType(const char* AName) : Name(AName) {}
  TPropertyType(std::string AName) : Name(std::move(AName)) {}
  TPropertyType(const TClassInfo* AClass);
};

struct TPalettePage {
  std::string Name;
  std::vector<const TClassInfo*> Classes;  // in palette order
};

class TDesignRegistry {
 public:
  // Adds the classes to the page (created at the end when new), in order, and
  // registers them for reading form files. A class already on a page stays
  // where it is.
  void RegisterComponents(const std::string& Page, const std::vector<const TClassInfo*>& Classes);
  // For properties of PropertyType published by ComponentClass or its
  // descendants (null: any class) named PropertyName ("": any name).
  void RegisterPropertyEditor(const TPropertyType& PropertyType, const TClassInfo* ComponentClass,
                              const std::string& PropertyName, TPropertyEditorClass EditorClass);
  void RegisterComponentEditor(const TClassInfo* ComponentClass, TComponentEditorClass EditorClass);

  const std::vector<TPalettePage>& Pages() const { return FPages; }

  // The editor of Prop as Instance's class publishes it. Of the matching
  // registrations the most specific wins: one naming the property beats one
  // that does not; then the closer publishing class (any beats none); then
  // the closer property type. Of equally specific ones the later wins.
  // Without a match: the editor of the property's kind.
  TPropertyEditorClass GetPropertyEditorClass(const TPropInfo& Prop,
                                              const TClassInfo* InstanceClass) const;
  // The registered editor of the closest class (the later of two for the
  // same class); TDefaultEditor without one.
  TComponentEditorClass GetComponentEditorClass(const TClassInfo* ComponentClass) const;
  std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component,
                                                       IDesigner* Designer) const;

  // An editor per property that every object of the selection publishes (in
  // the first one's order), set up for all of them. With more than one
  // object only editors that allow multiple selection take part.
  void GetComponentProperties(const TDesignerSelections& Selection, IDesigner* Designer,
                              const TGetPropProc& Proc) const;
  // The editor of one property of the given objects; null when one of them
  // does not publish it.
  std::unique_ptr<TPropertyEditor> GetPropertyEditor(const std::vector<TPersistent*>& Instances,
                                                     const std::string& PropertyName,
                                                     IDesigner* Designer) const;

 private:
  struct TPropertyEditorEntry {
    TPropertyType Type;
    const TClassInfo* ComponentClass;
    std::string PropertyName;
    TPropertyEditorClass Editor;
  };
  struct TComponentEditorEntry {
    const TClassInfo* ComponentClass;
    TComponentEditorClass Editor;
  };
  std::vector<TPalettePage> FPages;
  std::vector<TPropertyEditorEntry> FPropertyEditors;
  std::vector<TComponentEditorEntry> FComponentEditors;
};

// The builder's registry, which the Register calls below fill.
TDesignRegistry& DesignRegistry();

void RegisterComponents(const std::string& Page, const std::vector<const TClassInfo*>& Classes);
void RegisterPropertyEditor(const TPropertyType& PropertyType, const TClassInfo* ComponentClass,
                            const std::string& PropertyName, TPropertyEditorClass EditorClass);
void RegisterComponentEditor(const TClassInfo* ComponentClass, TComponentEditorClass EditorClass);

// The editor of the property's kind, which applies when nothing is
// registered for it.
TPropertyEditorClass DefaultPropertyEditorClass(const TPropInfo& Prop);

}  // namespace vitrel
