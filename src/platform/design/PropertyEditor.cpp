/*
 * Keeps a table of object and property pairs; reads go to one entry and writes go to all of them.
 * A write first checks every entry for read-only, then applies the value entry by entry, then
 * tells the designer once. SetPropEntry must have filled the table before that, because Entry
 * refuses a slot without a property. The virtual methods here are plain defaults for derived
 * editors to replace.
 */
#include "platform/design/PropertyEditor.h"

#include "platform/framework/Component.h"

namespace vitrel {

// A negative count gives an empty table instead of a huge size after the cast.
TPropertyEditor::TPropertyEditor(IDesigner* ADesigner, int APropCount)
    : FDesigner(ADesigner), FProps(static_cast<size_t>(APropCount > 0 ? APropCount : 0)) {}

TPropertyEditor::~TPropertyEditor() = default;

void TPropertyEditor::SetPropEntry(int Index, TPersistent* AInstance, const TPropInfo* APropInfo) {
  if (Index < 0 || Index >= PropCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  FProps[static_cast<size_t>(Index)] = {AInstance, APropInfo};
}

// A slot never filled by SetPropEntry raises the same error as an index out of range, so callers
// may use Prop unchecked.
const TPropertyEditor::TEntry& TPropertyEditor::Entry(int Index) const {
  if (Index < 0 || Index >= PropCount() || !FProps[static_cast<size_t>(Index)].Prop)
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FProps[static_cast<size_t>(Index)];
}

TPersistent* TPropertyEditor::GetComponent(int Index) const {
  return Entry(Index).Instance;
}

const std::string& TPropertyEditor::GetPropType() const {
  return Entry(0).Prop->TypeName;
}

TPropertyAttributes TPropertyEditor::GetAttributes() const {
  return TPropertyAttributes{paRevertable};
}

std::string TPropertyEditor::GetName() const {
  return Entry(0).Prop->Name;
}

std::string TPropertyEditor::GetValue() const {
  return "(unknown)";
}

void TPropertyEditor::SetValue(const std::string&) {}

void TPropertyEditor::GetValues(const TGetStrProc&) const {}

void TPropertyEditor::GetProperties(const TGetPropProc&) const {}

void TPropertyEditor::Edit() {
  if (!GetAttributes().Contains(paValueList)) return;
  std::vector<std::string> values;
  GetValues([&values](const std::string& v) { values.push_back(v); });
  // Without this an empty list would be indexed at 0 below.
  if (values.empty()) return;
  const std::string current = GetValue();
  // If the current value is not in the list, the first one is taken. With "False" and "True" and
  // the current value "True", next is (1 + 1) % 2 = 0, so it wraps to "False".
  size_t next = 0;
  for (size_t i = 0; i < values.size(); ++i)
    if (SameText(values[i], current)) next = (i + 1) % values.size();
  SetValue(values[next]);
}

// The base cannot compare values, so several objects count as different until a derived editor
// overrides this.
bool TPropertyEditor::AllEqual() const {
  return PropCount() == 1;
}

void TPropertyEditor::Revert() {
  ForEach([](const TEntry& e) {
    const TPropInfo& p = *e.Prop;
    switch (p.Kind) {
      case tkFloat:
        p.SetFloat(e.Instance, 0);
        break;
      case tkString:
        p.SetStr(e.Instance, {});
        break;
      case tkComponent:
        p.SetObj(e.Instance, nullptr);
        break;
      case tkMethod:
        p.SetMethod(e.Instance, nullptr, nullptr);
        break;
      // An object property has no value to go back to and is left alone, though ForEach still
      // reports a modification.
      case tkClass:
        break;
      default:
        // Without a declared default the ordinal stays as it is.
        if (p.HasDefault) p.SetOrd(e.Instance, p.Default);
        break;
    }
  });
}

std::string TPropertyEditor::GetVisualValue() const {
  return AllEqual() ? GetValue() : std::string();
}

void TPropertyEditor::Modified() {
  if (FDesigner) FDesigner->Modified();
}

TComponent* TPropertyEditor::Root() const {
  return FDesigner ? FDesigner->GetRoot() : nullptr;
}

// The separate first pass makes sure that a read-only property on a later object stops the write
// before an earlier one is changed. Class properties are exempt from the check.
void TPropertyEditor::ForEach(const std::function<void(const TEntry&)>& Apply) {
  for (int i = 0; i < PropCount(); ++i) {
    const TEntry& e = Entry(i);
    if (e.Prop->ReadOnly() && e.Prop->Kind != tkClass)
      throw EConvertError(Format("Property %s is read-only", e.Prop->Name.c_str()));
  }
  for (int i = 0; i < PropCount(); ++i) {
    try {
      Apply(Entry(i));
    } catch (...) {
      // What was set on the objects before stays, and is undoable.
      if (i > 0) Modified();
      throw;
    }
  }
  Modified();
}

int64_t TPropertyEditor::GetOrdValueAt(int Index) const {
  const TEntry& e = Entry(Index);
  return e.Prop->GetOrd(e.Instance);
}

void TPropertyEditor::SetOrdValue(int64_t Value) {
  ForEach([Value](const TEntry& e) { e.Prop->SetOrd(e.Instance, Value); });
}

long double TPropertyEditor::GetFloatValueAt(int Index) const {
  const TEntry& e = Entry(Index);
  return e.Prop->GetFloat(e.Instance);
}

void TPropertyEditor::SetFloatValue(long double Value) {
  ForEach([Value](const TEntry& e) { e.Prop->SetFloat(e.Instance, Value); });
}

std::string TPropertyEditor::GetStrValueAt(int Index) const {
  const TEntry& e = Entry(Index);
  return e.Prop->GetStr(e.Instance);
}

void TPropertyEditor::SetStrValue(const std::string& Value) {
  ForEach([&Value](const TEntry& e) { e.Prop->SetStr(e.Instance, Value); });
}

TObject* TPropertyEditor::GetObjValueAt(int Index) const {
  const TEntry& e = Entry(Index);
  return e.Prop->GetObj(e.Instance);
}

void TPropertyEditor::SetObjValue(TObject* Value) {
  ForEach([Value](const TEntry& e) { e.Prop->SetObj(e.Instance, Value); });
}

void TPropertyEditor::SetPropTextAll(const std::string& Value) {
  // Read-only is checked before anything changes; text that does not fit
  // fails on the first object, before any is changed.
  for (int i = 0; i < PropCount(); ++i) {
    const TEntry& e = Entry(i);
    if (e.Prop->ReadOnly())
      throw EConvertError(Format("Property %s is read-only", e.Prop->Name.c_str()));
  }
  // References and handlers in the text are looked up from here; it is null without a designer.
  TComponent* root = Root();
  for (int i = 0; i < PropCount(); ++i) {
    try {
      SetPropText(Entry(i).Instance, *Entry(i).Prop, Value, root);
    } catch (...) {
      // What was set on the objects before stays, and is undoable.
      if (i > 0) Modified();
      throw;
    }
  }
  Modified();
}

}  // namespace vitrel
