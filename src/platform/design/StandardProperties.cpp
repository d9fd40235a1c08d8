/*
 * Editors for the individual kinds of property: each turns the value into text and says how the
 * inspector may edit it, and those that accept text turn it back. Most show the first object's
 * value and write through SetPropTextAll, which checks for read-only, converts and notifies the
 * designer. Set elements and unknown method names take their own path and must call Modified
 * themselves. Set and class editors also hand out editors for their parts.
 */
#include "platform/design/StandardProperties.h"

#include "platform/design/DesignRegistry.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"

namespace vitrel {

namespace {

// Compares each object with the first one, so a count of 0 or 1 is true without calling get.
// get(0) runs again on every step, so the getter must have no side effects.
template <class Get>
bool AllSame(int Count, Get get) {
  for (int i = 1; i < Count; ++i)
    if (get(i) != get(0)) return false;
  return true;
}

}  // namespace

// TOrdinalProperty

TPropertyAttributes TOrdinalProperty::GetAttributes() const {
  return TPropertyAttributes{paMultiSelect, paRevertable};
}

// Compares the stored ordinals, which needs no conversion to text.
bool TOrdinalProperty::AllEqual() const {
  return AllSame(PropCount(), [this](int i) { return GetOrdValueAt(i); });
}

// TIntegerProperty

std::string TIntegerProperty::GetValue() const {
  return GetPropText(GetComponent(0), *GetPropInfo());
}

void TIntegerProperty::SetValue(const std::string& Value) {
  SetPropTextAll(Value);
}

// TInt64Property

TPropertyAttributes TInt64Property::GetAttributes() const {
  return TPropertyAttributes{paMultiSelect, paRevertable};
}

bool TInt64Property::AllEqual() const {
  return AllSame(PropCount(), [this](int i) { return GetOrdValueAt(i); });
}

std::string TInt64Property::GetValue() const {
  // The number is formatted directly here, while SetValue goes through the framework's text
  // conversion.
  return std::to_string(GetOrdValue());
}

void TInt64Property::SetValue(const std::string& Value) {
  SetPropTextAll(Value);
}

// TFloatProperty

TPropertyAttributes TFloatProperty::GetAttributes() const {
  return TPropertyAttributes{paMultiSelect, paRevertable};
}

bool TFloatProperty::AllEqual() const {
  // The comparison is exact and not made on the text, so values that would be shown alike can
  // still count as different.
  return AllSame(PropCount(), [this](int i) { return GetFloatValueAt(i); });
}

std::string TFloatProperty::GetValue() const {
  return GetPropText(GetComponent(0), *GetPropInfo());
}

void TFloatProperty::SetValue(const std::string& Value) {
  SetPropTextAll(Value);
}

// TStringProperty

TPropertyAttributes TStringProperty::GetAttributes() const {
  // A component's name is its own; several cannot share one.
  if (GetPropInfo()->TypeName == "TComponentName") return TPropertyAttributes{};
  // The early return for a component name leaves out paRevertable as well: Revert sets a string
  // property to empty.
  return TPropertyAttributes{paMultiSelect, paRevertable};
}

bool TStringProperty::AllEqual() const {
  return AllSame(PropCount(), [this](int i) { return GetStrValueAt(i); });
}

std::string TStringProperty::GetValue() const {
  return GetStrValue();
}

void TStringProperty::SetValue(const std::string& Value) {
  SetPropTextAll(Value);
}

// TEnumProperty

TPropertyAttributes TEnumProperty::GetAttributes() const {
  return TPropertyAttributes{paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TEnumProperty::GetValue() const {
  return GetPropText(GetComponent(0), *GetPropInfo());
}

void TEnumProperty::GetValues(const TGetStrProc& Proc) const {
  // Names go out in declared order, which is also the order the base Edit steps through; sorting
  // is left to whoever honours paSortList.
  for (const std::string& name : GetPropInfo()->EnumType->Names) Proc(name);
}

void TEnumProperty::SetValue(const std::string& Value) {
  SetPropTextAll(Value);
}

// TBoolProperty

std::string TBoolProperty::GetValue() const {
  // Any ordinal other than 0 reads as "True".
  return GetOrdValue() ? "True" : "False";
}

// With just these two entries, the base Edit works as a toggle.
void TBoolProperty::GetValues(const TGetStrProc& Proc) const {
  Proc("False");
  Proc("True");
}

void TBoolProperty::SetValue(const std::string& Value) {
  SetPropTextAll(Value);
}

// TSetProperty

TPropertyAttributes TSetProperty::GetAttributes() const {
  // paReadOnly rules out typing the set's text; elements are changed through the sub-properties
  // instead.
  return TPropertyAttributes{paMultiSelect, paSubProperties, paReadOnly, paRevertable};
}

std::string TSetProperty::GetValue() const {
  return GetPropText(GetComponent(0), *GetPropInfo());
}

void TSetProperty::SetValue(const std::string& Value) {
  SetPropTextAll(Value);
}

void TSetProperty::GetProperties(const TGetPropProc& Proc) const {
  const size_t count = GetPropInfo()->EnumType->Names.size();
  // The set is handled as the bits of an int64_t, so an element from 64 on would have no bit to
  // shift to.
  for (size_t i = 0; i < count && i < 64; ++i)
    Proc(std::make_unique<TSetElementProperty>(*this, static_cast<int>(i)));
}

// TSetElementProperty

TSetElementProperty::TSetElementProperty(const TSetProperty& AParent, int AElement)
    : TPropertyEditor(AParent.Designer(), AParent.PropCount()), FElement(AElement) {
  // The base constructor only made empty slots. Copying the parent's entries fills them, so no
  // SetPropEntry calls are needed and the parent is not referred to afterwards.
  CopyEntries(AParent);
}

TPropertyAttributes TSetElementProperty::GetAttributes() const {
  return TPropertyAttributes{paMultiSelect, paValueList, paSortList};
}

std::string TSetElementProperty::GetName() const {
  return GetPropInfo()->EnumType->Names[static_cast<size_t>(FElement)];
}

std::string TSetElementProperty::GetValue() const {
  // With bits 5 (binary 101), element 2 gives 5 >> 2 = 1 and so "True"; element 1 gives 2 & 1 = 0
  // and so "False".
  return (GetOrdValue() >> FElement) & 1 ? "True" : "False";
}

void TSetElementProperty::GetValues(const TGetStrProc& Proc) const {
  Proc("False");
  Proc("True");
}

void TSetElementProperty::SetValue(const std::string& Value) {
  bool include = false;
  // Only the two words are accepted, and other text raises before any object is touched.
  if (SameText(Value, "True"))
    include = true;
  else if (!SameText(Value, "False"))
    throw EConvertError(
        Format("'%s' is not a valid value for %s", Value.c_str(), GetName().c_str()));
  // The one has to be 64 bits wide, as shifting a plain int would fail for the higher elements.
  const int64_t bit = int64_t{1} << FElement;
  // Each object keeps its other elements.
  for (int i = 0; i < PropCount(); ++i)
    if (GetPropInfo()->ReadOnly())
      throw EConvertError(Format("Property %s is read-only", GetPropInfo()->Name.c_str()));
  for (int i = 0; i < PropCount(); ++i) {
    // Read per object, because the other elements may differ between them. From bits 5, including
    // element 1 gives 7 and excluding element 0 gives 4.
    const int64_t bits = GetOrdValueAt(i);
    GetPropInfo()->SetOrd(GetComponent(i), include ? bits | bit : bits & ~bit);
  }
  // SetOrd was called directly and not through ForEach, so the notice has to be given here.
  Modified();
}

// Only this element's bit counts: sets with bits 5 and 4 are equal for element 2 but differ for
// element 0.
bool TSetElementProperty::AllEqual() const {
  return AllSame(PropCount(), [this](int i) { return (GetOrdValueAt(i) >> FElement) & 1; });
}

// TClassProperty

TPropertyAttributes TClassProperty::GetAttributes() const {
  // No paRevertable, as the base Revert does nothing for a class property.
  return TPropertyAttributes{paMultiSelect, paSubProperties, paReadOnly};
}

std::string TClassProperty::GetValue() const {
  return GetPropText(GetComponent(0), *GetPropInfo());
}

void TClassProperty::GetProperties(const TGetPropProc& Proc) const {
  TDesignerSelections objects;
  for (int i = 0; i < PropCount(); ++i)
    if (auto* o = dynamic_cast<TPersistent*>(GetObjValueAt(i))) objects.Add(o);
  // An object that is null or not a TPersistent was not added. The count then falls short and no
  // sub-properties are listed, instead of ones that would cover only part of the selection.
  if (objects.Count() != PropCount()) return;
  DesignRegistry().GetComponentProperties(objects, Designer(), Proc);
}

// TCollectionProperty

TPropertyAttributes TCollectionProperty::GetAttributes() const {
  // No paMultiSelect, because Edit opens the collection of the first object only.
  return TPropertyAttributes{paDialog, paReadOnly};
}

void TCollectionProperty::Edit() {
  auto* collection = As<TCollection>(GetObjValue());
  if (!Designer()) throw Exception("No designer to edit " + GetName() + " with");
  Designer()->EditCollection(GetComponent(0), collection, GetName());
}

// TComponentProperty

TPropertyAttributes TComponentProperty::GetAttributes() const {
  TPropertyAttributes attributes{paMultiSelect, paValueList, paSortList, paRevertable};
  // The value list stays on offer even then; only typing is ruled out.
  if (GetPropInfo()->ReadOnly()) attributes.Include(paReadOnly);
  return attributes;
}

bool TComponentProperty::AllEqual() const {
  // Compares the referenced objects themselves, not their names.
  return AllSame(PropCount(), [this](int i) { return GetObjValueAt(i); });
}

std::string TComponentProperty::GetValue() const {
  return GetPropText(GetComponent(0), *GetPropInfo());
}

void TComponentProperty::GetValues(const TGetStrProc& Proc) const {
  TComponent* root = Root();
  if (!root) return;
  const TClassInfo* type = GetPropInfo()->ClassType;
  std::vector<std::string> names;
  // The root is considered as well, so a property can refer to the form itself. Components without
  // a name are skipped, since the text could not refer to them.
  if (root->InheritsFrom(type) && !root->Name().empty()) names.push_back(root->Name());
  for (TComponent* c : root->ComponentList())
    if (c->InheritsFrom(type) && !c->Name().empty()) names.push_back(c->Name());
  // Sorted without regard to case: "button2" comes before "Edit1", where a plain comparison would
  // put the capital first.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(x) < std::tolower(y);
    });
  });
  for (const std::string& n : names) Proc(n);
}

void TComponentProperty::SetValue(const std::string& Value) {
  SetPropTextAll(Value);
}

// TMethodProperty

TPropertyAttributes TMethodProperty::GetAttributes() const {
  return TPropertyAttributes{paMultiSelect, paValueList, paSortList, paRevertable};
}

bool TMethodProperty::AllEqual() const {
  // Compares handler names, so handlers known only by name are compared too.
  return AllSame(PropCount(),
                 [this](int i) { return GetPropInfo()->GetMethodName(GetComponent(i)); });
}

std::string TMethodProperty::GetValue() const {
  return GetPropInfo()->GetMethodName(GetComponent(0));
}

void TMethodProperty::GetValues(const TGetStrProc& Proc) const {
  // The event's signature is passed along for the designer to choose by; without a designer the
  // list stays empty.
  if (Designer()) Designer()->GetMethods(GetPropInfo()->Signature, Proc);
}

void TMethodProperty::SetValue(const std::string& Value) {
  const TPropInfo& p = *GetPropInfo();
  TComponent* root = Root();
  const std::string name(Value);
  // An empty name clears the handler and a published one is found by the normal conversion, so
  // both take the common path.
  if (name.empty() || (root && PublishedProperties(root).FindHandler(name))) {
    SetPropTextAll(name);
    return;
  }
  // Checked before the loop, so an unusable name changes no object.
  if (!IsValidIdent(name) || !p.SetMethodName)
    throw EConvertError(Format("'%s' is not a valid method name", name.c_str()));
  // No published handler has this name, so only the name is stored on each object.
  for (int i = 0; i < PropCount(); ++i) p.SetMethodName(GetComponent(i), name);
  Modified();
}

// Builds the default handler name: OnClick of Button1 gives "Button1Click", and of the root
// "FormClick" whatever the root is called. An object that is not a component adds no prefix, which
// leaves "Click".
std::string TMethodProperty::TrimmedMethodName() const {
  std::string event = GetName();
  // The size test keeps a property called just "On" from being cut to nothing.
  if (event.size() > 2 && SameText(event.substr(0, 2), "On")) event = event.substr(2);
  auto* component = dynamic_cast<TComponent*>(GetComponent(0));
  std::string base = component ? component->Name() : std::string();
  if (component && component == Root()) base = "Form";
  return base + event;
}

void TMethodProperty::Edit() {
  // An existing handler on the first object is left as it is; otherwise the default name is set on
  // all selected objects.
  if (!GetValue().empty()) return;
  SetValue(TrimmedMethodName());
}

}  // namespace vitrel
