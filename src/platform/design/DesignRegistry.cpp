/*
 * Stores palette pages and editor registrations in the order they come, and answers lookups by
 * scanning them for the closest match. A property lookup goes from the published property of each
 * object to an editor class, by registration or else by the property's kind, then makes one editor
 * and fills it with an entry per object. GetComponentProperties repeats that for each property of
 * the first selected object. The free Register functions pass their arguments to the one registry
 * that DesignRegistry returns.
 */
#include "platform/design/DesignRegistry.h"

#include <algorithm>
#include <tuple>

#include "platform/design/StandardProperties.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"

namespace vitrel {

namespace {

// Steps from AClass up to Ancestor; -1 when AClass does not descend from it.
int Distance(const TClassInfo* AClass, const TClassInfo* Ancestor) {
  // The class itself gives 0 and its parent 1; a null AClass skips the loop and gives -1, which
  // callers take as no match.
  int steps = 0;
  for (const TClassInfo* c = AClass; c; c = c->Parent(), ++steps)
    if (c == Ancestor) return steps;
  return -1;
}

// Stands in for the distance of entries without a component class; they all get the same value, so
// it never decides between two of them.
constexpr int Far = 1 << 20;

}  // namespace

TPropertyType::TPropertyType(const TClassInfo* AClass)
    : Name(AClass ? AClass->Name() : std::string()), Class(AClass) {}

void TDesignRegistry::RegisterComponents(const std::string& Page,
                                         const std::vector<const TClassInfo*>& Classes) {
  auto page = std::find_if(FPages.begin(), FPages.end(),
                           [&](const TPalettePage& p) { return SameText(p.Name, Page); });
  if (page == FPages.end()) {
    FPages.push_back({Page, {}});
    // push_back may move the pages, which leaves the old iterator unusable, so it is taken again.
    page = FPages.end() - 1;
  }
  for (const TClassInfo* c : Classes) {
    // The check runs class by class: when one is refused, those before it in the list stay
    // registered and placed.
    if (!c || !c->InheritsFrom(TComponent::ClassInfo()))
      throw Exception("Only components can be registered on the palette");
    RegisterClass(c);
    // Looks through every page, this one included, so a class listed twice is placed once;
    // RegisterClass above runs either way.
    const bool placed = std::any_of(FPages.begin(), FPages.end(), [c](const TPalettePage& p) {
      return std::find(p.Classes.begin(), p.Classes.end(), c) != p.Classes.end();
    });
    if (!placed) page->Classes.push_back(c);
  }
}

void TDesignRegistry::RegisterPropertyEditor(const TPropertyType& PropertyType,
                                             const TClassInfo* ComponentClass,
                                             const std::string& PropertyName,
                                             TPropertyEditorClass EditorClass) {
  if (!EditorClass) throw Exception("A property editor class is needed");
  FPropertyEditors.push_back({PropertyType, ComponentClass, PropertyName, std::move(EditorClass)});
}

void TDesignRegistry::RegisterComponentEditor(const TClassInfo* ComponentClass,
                                              TComponentEditorClass EditorClass) {
  if (!ComponentClass || !EditorClass)
    throw Exception("A component class and an editor are needed");
  FComponentEditors.push_back({ComponentClass, std::move(EditorClass)});
}

TPropertyEditorClass TDesignRegistry::GetPropertyEditorClass(
    const TPropInfo& Prop, const TClassInfo* InstanceClass) const {
  // Higher is more specific: (names the property, publishing class given,
  // closeness of that class, closeness of the type).
  using Rank = std::tuple<int, int, int, int>;
  const TPropertyEditorEntry* best = nullptr;
  Rank bestRank{};
  for (const TPropertyEditorEntry& e : FPropertyEditors) {
    int typeDistance = 0;
    if (e.Type.Class) {
      // A registration by class can only match the kinds tkClass and tkComponent; Distance then
      // rejects unrelated classes and a null ClassType.
      if (Prop.Kind != tkClass && Prop.Kind != tkComponent) continue;
      typeDistance = Distance(Prop.ClassType, e.Type.Class);
      if (typeDistance < 0) continue;
    } else if (!SameText(e.Type.Name, Prop.TypeName)) {
      continue;
    }
    int classDistance = Far;
    if (e.ComponentClass) {
      classDistance = InstanceClass ? Distance(InstanceClass, e.ComponentClass) : -1;
      if (classDistance < 0) continue;
    }
    if (!e.PropertyName.empty() && !SameText(e.PropertyName, Prop.Name)) continue;
    // Tuples compare left to right and distances are negated, so nearer is greater. An entry
    // naming the property for any class, (1, 0, -1048576, 0), beats an unnamed one for the exact
    // class, (0, 1, 0, 0).
    const Rank rank{e.PropertyName.empty() ? 0 : 1, e.ComponentClass ? 1 : 0, -classDistance,
                    -typeDistance};
    // The first match must be taken without comparing: bestRank starts as all zeros, and a rank
    // such as (0, 0, -1048576, 0) is below that. With >= a later equal entry replaces the earlier.
    if (!best || rank >= bestRank) {
      best = &e;
      bestRank = rank;
    }
  }
  return best ? best->Editor : DefaultPropertyEditorClass(Prop);
}

TComponentEditorClass TDesignRegistry::GetComponentEditorClass(
    const TClassInfo* ComponentClass) const {
  const TComponentEditorEntry* best = nullptr;
  int bestDistance = 0;
  for (const TComponentEditorEntry& e : FComponentEditors) {
    const int d = Distance(ComponentClass, e.ComponentClass);
    if (d < 0) continue;
    // For a TWinControl, an entry for TWinControl (0) beats one for TControl (1) whichever came
    // first; <= lets the later of two equal ones win.
    if (!best || d <= bestDistance) {
      best = &e;
      bestDistance = d;
    }
  }
  return best ? best->Editor : ComponentEditorClassOf<TDefaultEditor>();
}

std::unique_ptr<TComponentEditor> TDesignRegistry::GetComponentEditor(TComponent* Component,
                                                                      IDesigner* Designer) const {
  return GetComponentEditorClass(Component->ClassType()).Create(Component, Designer);
}

std::unique_ptr<TPropertyEditor> TDesignRegistry::GetPropertyEditor(
    const std::vector<TPersistent*>& Instances, const std::string& PropertyName,
    IDesigner* Designer) const {
  if (Instances.empty()) return nullptr;
  std::vector<const TPropInfo*> props;
  for (TPersistent* o : Instances) {
    const TPropInfo* p = PublishedProperties(o).Find(PropertyName);
    if (!p) return nullptr;
    props.push_back(p);
  }
  // The editor the first object's class gets; the others must agree on it.
  const TPropertyEditorClass editor = GetPropertyEditorClass(*props[0], Instances[0]->ClassType());
  // Kind, type name and editor name must all match the first object's, since one editor will serve
  // every object.
  for (size_t i = 1; i < Instances.size(); ++i)
    if (props[i]->Kind != props[0]->Kind || !SameText(props[i]->TypeName, props[0]->TypeName) ||
        GetPropertyEditorClass(*props[i], Instances[i]->ClassType()).Name != editor.Name)
      return nullptr;
  auto made = editor.Create(Designer, static_cast<int>(Instances.size()));
  // Every entry is filled before Initialize is called, so it runs with all the objects in place.
  for (size_t i = 0; i < Instances.size(); ++i)
    made->SetPropEntry(static_cast<int>(i), Instances[i], props[i]);
  made->Initialize();
  return made;
}

void TDesignRegistry::GetComponentProperties(const TDesignerSelections& Selection,
                                             IDesigner* Designer, const TGetPropProc& Proc) const {
  if (Selection.Count() == 0) return;
  for (const TPropInfo& p : PublishedProperties(Selection.Items(0)).Properties()) {
    auto editor = GetPropertyEditor(Selection.List(), p.Name, Designer);
    if (!editor) continue;
    // The attributes are asked of the editor itself, so it has to be made first; one that does not
    // allow multiple selection is dropped here.
    if (Selection.Count() > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
    Proc(std::move(editor));
  }
}

TDesignRegistry& DesignRegistry() {
  static TDesignRegistry registry;
  return registry;
}

void RegisterComponents(const std::string& Page, const std::vector<const TClassInfo*>& Classes) {
  DesignRegistry().RegisterComponents(Page, Classes);
}

void RegisterPropertyEditor(const TPropertyType& PropertyType, const TClassInfo* ComponentClass,
                            const std::string& PropertyName, TPropertyEditorClass EditorClass) {
  DesignRegistry().RegisterPropertyEditor(PropertyType, ComponentClass, PropertyName,
                                          std::move(EditorClass));
}

void RegisterComponentEditor(const TClassInfo* ComponentClass, TComponentEditorClass EditorClass) {
  DesignRegistry().RegisterComponentEditor(ComponentClass, std::move(EditorClass));
}

TPropertyEditorClass DefaultPropertyEditorClass(const TPropInfo& Prop) {
  switch (Prop.Kind) {
    case tkInteger:
      return PropertyEditorClassOf<TIntegerProperty>();
    case tkInt64:
      return PropertyEditorClassOf<TInt64Property>();
    case tkEnumeration:
      return PropertyEditorClassOf<TEnumProperty>();
    case tkBool:
      return PropertyEditorClassOf<TBoolProperty>();
    case tkSet:
      return PropertyEditorClassOf<TSetProperty>();
    case tkFloat:
      return PropertyEditorClassOf<TFloatProperty>();
    case tkString:
      return PropertyEditorClassOf<TStringProperty>();
    case tkClass:
      if (Prop.ClassType && Prop.ClassType->InheritsFrom(TCollection::ClassInfo()))
        return PropertyEditorClassOf<TCollectionProperty>();
      return PropertyEditorClassOf<TClassProperty>();
    case tkComponent:
      return PropertyEditorClassOf<TComponentProperty>();
    case tkMethod:
      return PropertyEditorClassOf<TMethodProperty>();
  }
  // Reached by a kind without a case above: the base editor is used, so the lookup still gives a
  // class.
  return PropertyEditorClassOf<TPropertyEditor>();
}

}  // namespace vitrel
