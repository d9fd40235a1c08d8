/*
 * Turns a tree of live components into form objects and builds or fills components from such
 * objects again. Writing walks published properties first, then asks the instance for its defined
 * ones, which come back through DefineProperty on the same writer. Reading goes in stages:
 * components and their plain values, then references between components, then Loaded. Both
 * directions keep the current property, list level and place in members, so one writer or reader
 * handles one root at a time. A failed read names its place and undoes the components it created.
 */
#include "platform/framework/Filer.h"

#include <algorithm>
#include <memory>

#include "platform/framework/ClassRegistry.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Stream.h"

namespace vitrel {

namespace {

// A read error that already names its place; passed on unchanged.
class EReadErrorLocated : public EReadError {
 public:
  using EReadError::EReadError;
};

// "Font.Size" gives "Font" and "Size"; a name without a dot gives one part. Even an empty name
// yields one empty part, so callers may use back() unchecked.
std::vector<std::string> SplitPath(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = name.find('.', start);
    parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

const char* ValueTypeName(TValueType t) {
  // Indexed by the number of the value type, so the order must follow TValueType. A number past
  // the table is caught below rather than read.
  static const char* const names[] = {
      "end of list", "list",    "integer",  "integer",     "integer", "float",   "string",
      "identifier",  "Boolean", "Boolean",  "binary data", "set",     "string",  "nil",
      "collection",  "float",   "currency", "date",        "string",  "integer", "string"};
  return t < sizeof names / sizeof names[0] ? names[t] : "unknown value";
}

}  // namespace

// TWriter

TFormObject TWriter::WriteRootComponent(TComponent* Root) {
  FRoot = Root;
  return WriteComponentObject(Root, 0);
}

// Recursion starts at depth 0 for the root and refuses the same depth that ReadChild refuses, so a
// tree too deep to be read back fails while it is written.
TFormObject TWriter::WriteComponentObject(TComponent* Instance, int Depth) {
  if (Depth > TReader::MaxDepth)
    throw EWriteError(Format("Components nested deeper than %d levels", TReader::MaxDepth));
  TFormObject object;
  object.ClassName = Instance->ClassName();
  object.Name = Instance->Name();
  // The earlier state is kept and put back on both ways out, so an instance that was already being
  // written stays marked as such.
  const bool writing = Instance->ComponentState().Contains(csWriting);
  Instance->SetComponentState(csWriting, true);
  try {
    WriteProperties(Instance, std::string(), object.Properties, Depth);
    Instance->GetChildren(
        [&](TComponent* child) {
          object.Children.push_back(WriteComponentObject(child, Depth + 1));
        },
        FRoot);
  } catch (...) {
    Instance->SetComponentState(csWriting, writing);
    throw;
  }
  Instance->SetComponentState(csWriting, writing);
  return object;
}

// Sub-objects are flattened into the same list under dotted names: Size inside Font becomes
// "Font.Size", which ReadProperty splits again. Defined properties follow the published ones and
// get the same prefix.
void TWriter::WriteProperties(TPersistent* Instance, const std::string& Prefix,
                              std::vector<TFormProperty>& Out, int Depth) {
  // Depth goes on counting from the component's own level, so the limit is doubled to leave room
  // for sub-objects in the deepest component. A collection uses two levels, one for its value and
  // one for its items. The limit also ends a chain of sub-objects that leads back to itself.
  if (Depth > 2 * TReader::MaxDepth)
    throw EWriteError(Format("Sub-objects nested deeper than %d levels", 2 * TReader::MaxDepth));
  for (const TPropInfo& p : PublishedProperties(Instance).Properties()) {
    if (!p.IsStored(Instance)) continue;
    if (p.Kind == tkClass) {
      auto* sub = dynamic_cast<TPersistent*>(p.GetObj(Instance));
      if (!sub) continue;
      // A collection becomes a single value holding its items, because dotted names could not tell
      // one item from another.
      if (auto* collection = dynamic_cast<TCollection*>(sub))
        Out.push_back({Prefix + p.Name, CollectionValue(collection, Depth + 1), {}});
      else
        WriteProperties(sub, Prefix + p.Name + ".", Out, Depth + 1);
      continue;
    }
    // Sub-objects never get this far: whether they are written is decided property by property
    // inside them, not by comparing the whole object with a default.
    if (p.IsDefault(Instance)) continue;
    // A component without a name cannot be referred to.
    if (p.Kind == tkComponent &&
        ReferenceName(dynamic_cast<TComponent*>(p.GetObj(Instance))).empty())
      continue;
    Out.push_back({Prefix + p.Name, PropertyValue(Instance, p), {}});
  }
  // DefineProperty and DefineBinaryProperty get no target from the instance and take it from these
  // two members. The old values must come back even after an exception, or an outer call would add
  // to the wrong list.
  const std::string savedPrefix = FPrefix;
  std::vector<TFormProperty>* savedOut = FOut;
  FPrefix = Prefix;
  FOut = &Out;
  try {
    Instance->DefineProperties(this);
  } catch (...) {
    FPrefix = savedPrefix;
    FOut = savedOut;
    throw;
  }
  FPrefix = savedPrefix;
  FOut = savedOut;
}

TFormValue TWriter::PropertyValue(TPersistent* Instance, const TPropInfo& Prop) {
  switch (Prop.Kind) {
    case tkInteger: {
      const int64_t v = Prop.GetOrd(Instance);
      std::string ident;
      // A named value is preferred; a number without a name falls through and is written as an
      // integer.
      if (Prop.IntToIdent && Prop.IntToIdent(v, ident)) return FormIdent(ident);
      // A Cardinal travels as the 32-bit pattern, as the classic writers do.
      return FormInt(Prop.OrdType == otULong ? static_cast<int32_t>(static_cast<uint32_t>(v)) : v);
    }
    case tkInt64:
      return FormInt(Prop.GetOrd(Instance));
    case tkBool:
      return FormBool(Prop.GetOrd(Instance) != 0);
    case tkEnumeration: {
      const int64_t v = Prop.GetOrd(Instance);
      // Checked before the value is used as an index into the names.
      if (v < 0 || v >= static_cast<int64_t>(Prop.EnumType->Names.size()))
        throw EWriteError(Format("Value %lld of %s is not a %s", static_cast<long long>(v),
                                 Prop.Name.c_str(), Prop.EnumType->Name.c_str()));
      return FormIdent(Prop.EnumType->Names[static_cast<size_t>(v)]);
    }
    case tkSet: {
      TFormValue value;
      value.Type = vaSet;
      const uint64_t bits = static_cast<uint64_t>(Prop.GetOrd(Instance));
      // The bit number is the index of the name: with three names, bits 5 (binary 101) writes the
      // first and the third. Stopping at 64 keeps the shift within the width of the type.
      for (size_t i = 0; i < Prop.EnumType->Names.size() && i < 64; ++i)
        if (bits & (uint64_t{1} << i)) value.Set.push_back(Prop.EnumType->Names[i]);
      return value;
    }
    case tkFloat:
      return FormExtended(Prop.GetFloat(Instance));
    case tkString:
      return FormString(Prop.GetStr(Instance));
    case tkComponent:
      return FormIdent(ReferenceName(dynamic_cast<TComponent*>(Prop.GetObj(Instance))));
    case tkMethod:
      return FormIdent(Prop.GetMethodName(Instance));
    // WriteProperties handles sub-objects itself, so one that arrives here is an error.
    case tkClass:
      break;
  }
  throw EWriteError(Format("Property %s cannot be written", Prop.Name.c_str()));
}

TFormValue TWriter::CollectionValue(TCollection* Collection, int Depth) {
  TFormValue value;
  value.Type = vaCollection;
  for (int i = 0; i < Collection->Count(); ++i) {
    TFormItem item;
    // The prefix starts empty again, since names inside an item are relative to that item.
    WriteProperties(Collection->Items(i), std::string(), item.Properties, Depth + 1);
    value.Items.push_back(std::move(item));
  }
  return value;
}

// An empty result means that the component cannot be referred to, and WriteProperties then leaves
// the property out. What the root owns goes by its bare name; a component of another named owner
// becomes "Owner.Name".
std::string TWriter::ReferenceName(const TComponent* Component) const {
  if (!Component || Component->Name().empty()) return {};
  if (Component == FRoot || Component->Owner() == FRoot) return Component->Name();
  if (const TComponent* owner = Component->Owner())
    if (!owner->Name().empty()) return owner->Name() + "." + Component->Name();
  return Component->Name();
}

void TWriter::DefineProperty(const std::string& Name, const TReaderProc&,
                             const TWriterProc& WriteData, bool HasData) {
  if (!HasData || !WriteData || !FOut) return;
  // Opens the bottom level of FValues, which collects what WriteData writes. Lists opened by
  // WriteData stack further levels on top.
  FValues.emplace_back();
  try {
    WriteData(*this);
  } catch (...) {
    // Levels left by a routine that threw would make Put accept values outside a property later
    // on.
    FValues.clear();
    throw;
  }
  std::vector<TFormValue> values = std::move(FValues.back());
  FValues.pop_back();
  // Several values have to be wrapped in a list. A level still left after the pop means that a
  // list was begun and not ended.
  if (values.size() != 1 || !FValues.empty()) {
    FValues.clear();
    throw EWriteError(Format("Property %s must write exactly one value", Name.c_str()));
  }
  FOut->push_back({FPrefix + Name, std::move(values.front()), {}});
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc&,
                                   const TStreamProc& WriteData, bool HasData) {
  if (!HasData || !WriteData || !FOut) return;
  // The routine writes to memory first, and the bytes then become one binary value; if it throws,
  // nothing has been added to the output.
  TMemoryStream stream;
  WriteData(stream);
  FOut->push_back({FPrefix + Name, FormBinary(stream.Bytes()), {}});
}

// Adds to the innermost open level: the list begun last, or the property itself if no list is
// open.
void TWriter::Put(TFormValue Value) {
  if (FValues.empty()) throw EWriteError("No property is being written");
  FValues.back().push_back(std::move(Value));
}

void TWriter::WriteInteger(int64_t Value) {
  Put(FormInt(Value));
}
void TWriter::WriteBoolean(bool Value) {
  Put(FormBool(Value));
}
void TWriter::WriteFloat(long double Value) {
  Put(FormExtended(Value));
}
void TWriter::WriteSingle(float Value) {
  TFormValue v;
  // Keeps the single type instead of going through FormExtended; both ReadFloat and ReadValue
  // accept either type.
  v.Type = vaSingle;
  v.Float = Value;
  Put(std::move(v));
}
void TWriter::WriteString(const std::string& Value) {
  Put(FormString(Value));
}
void TWriter::WriteIdent(const std::string& Value) {
  Put(FormIdent(Value));
}
void TWriter::WriteBinary(std::vector<uint8_t> Value) {
  Put(FormBinary(std::move(Value)));
}

void TWriter::WriteListBegin() {
  if (FValues.empty()) throw EWriteError("No property is being written");
  FValues.emplace_back();
}

void TWriter::WriteListEnd() {
  // Two levels are needed: the list being closed and the one that receives it.
  if (FValues.size() < 2) throw EWriteError("List end without a list");
  TFormValue list;
  list.Type = vaList;
  list.List = std::move(FValues.back());
  // The list's own level must go before Put runs, or the list would be added to itself instead of
  // to the level around it.
  FValues.pop_back();
  Put(std::move(list));
}

// TReader

std::string TReader::Where() const {
  // A line number takes precedence over an offset. Zero in both means that the place is unknown,
  // and the message then ends without one.
  if (FPlace.Line > 0) return Format(" (line %d)", FPlace.Line);
  if (FPlace.Offset > 0) return Format(" (offset %zu)", FPlace.Offset);
  return {};
}

void TReader::Fail(const std::string& Reason) const {
  std::string context = FPath;
  if (!FProperty.empty()) context += (context.empty() ? "" : ".") + FProperty;
  throw EReadErrorLocated(
      Format("Error reading %s: %s%s", context.c_str(), Reason.c_str(), Where().c_str()));
}

// With no Root given, one is created for AOwner; a given Root must already be of the form's class
// or descend from it, and AOwner is then not used.
TComponent* TReader::ReadRootComponent(const TFormObject& Form, TComponent* Root,
                                       TComponent* AOwner) {
  FCreated.clear();
  FLoaded.clear();
  FLoadedObjects.clear();
  FFixups.clear();
  FItems.clear();
  FCursors.clear();
  FRoot = nullptr;
  FPath = Form.Name.empty() ? Form.ClassName : Form.Name;
  FProperty.clear();
  FPlace = Form.Place;
  // Noted before Root is assigned below, because Rollback deletes a root created here but keeps
  // one that was passed in.
  const bool rootCreated = Root == nullptr;
  // Two levels are needed because the inner handlers throw again through Fail. Only the outer one
  // sees those errors too, so the rollback belongs there.
  try {
    try {
      if (!Root) {
        Root = CreateComponent(Form.ClassName, AOwner);
      } else if (!Root->InheritsFrom(Form.ClassName)) {
        Fail("A " + Form.ClassName + " cannot be read into a " + Root->ClassName());
      }
      FRoot = Root;
      Root->SetComponentState(csLoading, true);
      Root->SetComponentState(csReading, true);
      FLoaded.push_back(Root);
      FLoadedObjects[Root] = &Form;
      if (!Form.Name.empty()) Root->SetName(Form.Name);
      ReadProperties(Root, Form.Properties);
      const std::string rootPath = FPath;
      for (const TFormObject& child : Form.Children) ReadChild(Root, child, rootPath, 1);
      Root->SetComponentState(csReading, false);
      // References wait until the whole tree exists, and they are set before the first Loaded so
      // that Loaded finds them in place.
      ResolveFixups();
      FProperty.clear();
      FPlace = {};
      // Walks a copy, so the loop does not depend on FLoaded while component code runs. The root
      // comes first, and parents precede the children created under them.
      for (TComponent* c : std::vector<TComponent*>(FLoaded)) {
        FPath = c == Root || c->Name().empty() ? c->Name() : Root->Name() + "." + c->Name();
        if (FPath.empty()) FPath = c->ClassName();
        // What Loaded refuses is placed at the component's object, or at the
        // property it names.
        FPlace = PlaceOf(c, std::string());
        try {
          c->Loaded();
        } catch (const EPropertyValueError& e) {
          // Caught here, ahead of the general handler, because only this exception names a
          // property. Other exceptions from Loaded are reported at the component's own place, set
          // above.
          FProperty = e.Property();
          FPlace = PlaceOf(c, e.Property());
          Fail(e.Message());
        }
      }
    } catch (const EReadErrorLocated&) {
      throw;
    } catch (const Exception& e) {
      Fail(e.Message());
    } catch (const std::bad_alloc&) {
      Fail("Out of memory");
    }
  } catch (...) {
    Rollback(Root, rootCreated);
    throw;
  }
  // The components now stay with their owners. FLoadedObjects points into Form, which the caller
  // may free after this call, so it must not be kept.
  FCreated.clear();
  FLoaded.clear();
  FLoadedObjects.clear();
  FFixups.clear();
  return Root;
}

// Falls back step by step: the place of the property if the form has one of exactly that name,
// else that of the object, else an empty place for a component that was not read.
TFormPlace TReader::PlaceOf(const TComponent* Component, const std::string& Property) const {
  const auto object = FLoadedObjects.find(Component);
  if (object == FLoadedObjects.end()) return {};
  if (!Property.empty())
    for (const TFormProperty& p : object->second->Properties)
      if (p.Name == Property) return p.Place;
  return object->second->Place;
}

void TReader::Rollback(TComponent* Root, bool RootCreated) {
  // These hold pointers to instances and items that are about to be deleted, or into the form's
  // values.
  FFixups.clear();
  FItems.clear();
  FCursors.clear();
  // Last created first; each leaves its owner as it goes.
  if (RootCreated && Root) {
    // The root is taken out of the list so that it is deleted once, after the components it owns.
    FCreated.erase(std::remove(FCreated.begin(), FCreated.end(), Root), FCreated.end());
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
    delete Root;
  } else {
    // Components that existed before the read stay, out of their reading state.
    for (TComponent* c : FLoaded)
      if (std::find(FCreated.begin(), FCreated.end(), c) == FCreated.end()) {
        c->SetComponentState(csLoading, false);
        c->SetComponentState(csReading, false);
      }
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
  }
  FCreated.clear();
  FLoaded.clear();
  FLoadedObjects.clear();
}

TComponent* TReader::CreateComponent(const std::string& ClassName, TComponent* AOwner) {
  const TClassInfo* cls = FindClass(ClassName);
  if (!cls->InheritsFrom(TComponent::ClassInfo()))
    Fail("Class " + ClassName + " is not a component");
  // The pointer owns the new object until FCreated lists it; if that step throws, the object is
  // destroyed instead of leaked. From then on Rollback can find it.
  std::unique_ptr<TObject> made(cls->Create(AOwner));
  auto* component = dynamic_cast<TComponent*>(made.get());
  FCreated.push_back(component);
  made.release();
  return component;
}

// Order matters: the component is found or created, marked as loading, given its parent, then its
// properties, then its children. New components are owned by the root however deep they are
// nested; Parent only decides where they are placed.
void TReader::ReadChild(TComponent* Parent, const TFormObject& Object, std::string ParentPath,
                        int Depth) {
  const std::string path =
      ParentPath + "." + (Object.Name.empty() ? Object.ClassName : Object.Name);
  FPath = path;
  FProperty.clear();
  FPlace = Object.Place;
  if (Depth > MaxDepth) Fail(Format("Components nested deeper than %d levels", MaxDepth));
  TComponent* instance = nullptr;
  try {
    // An inherited or inline object stands for a component that already exists under the root, so
    // it is looked up by name and its properties are read over the present ones.
    if (Object.Flags & (ffInherited | ffInline)) {
      instance = FRoot->FindComponent(Object.Name);
      if (!instance) Fail("Inherited component " + Object.Name + " not found");
      if (!instance->InheritsFrom(Object.ClassName))
        Fail("Component " + Object.Name + " is not a " + Object.ClassName);
    } else {
      instance = CreateComponent(Object.ClassName, FRoot);
      // Loading before it is named: a control whose caption follows its
      // name must not take the name as its caption while it is read.
      instance->SetComponentState(csLoading, true);
      instance->SetName(Object.Name);
    }
  } catch (const EReadErrorLocated&) {
    throw;
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  instance->SetComponentState(csLoading, true);
  instance->SetComponentState(csReading, true);
  // A component just created cannot be listed yet; only an inherited one is
  // looked for (a search per component would make reading quadratic).
  const bool inherited = (Object.Flags & (ffInherited | ffInline)) != 0;
  if (!inherited || std::find(FLoaded.begin(), FLoaded.end(), instance) == FLoaded.end())
    FLoaded.push_back(instance);
  FLoadedObjects[instance] = &Object;
  if (Parent != instance) {
    try {
      instance->SetParentComponent(Parent);
    } catch (const Exception& e) {
      Fail(e.Message());
    }
    // Only the root takes anything; elsewhere a component that lives in a
    // parent must have been taken by the one it is written in.
    if (Parent != FRoot && instance->HasParent() && instance->GetParentComponent() != Parent)
      Fail("A " + Object.ClassName + " cannot be placed in " +
           (Parent->Name().empty() ? "a " + Parent->ClassName() : Parent->Name()));
  }
  ReadProperties(instance, Object.Properties);
  for (const TFormObject& child : Object.Children) ReadChild(instance, child, path, Depth + 1);
  instance->SetComponentState(csReading, false);
}

void TReader::ReadProperties(TPersistent* Instance, const std::vector<TFormProperty>& Properties) {
  // Both are restored at the end, as this also runs for collection items. There the outer name is
  // something like "Columns[2]", and a property inside it is reported as "Columns[2].Width".
  const std::string path = FPath;
  const std::string outer = FProperty;
  for (const TFormProperty& p : Properties) {
    FPath = path;
    FProperty = outer.empty() ? p.Name : outer + "." + p.Name;
    // A property without a place of its own keeps the last known one, so an error still points
    // near it.
    FPlace = p.Place.Offset || p.Place.Line ? p.Place : FPlace;
    try {
      ReadProperty(Instance, p);
    } catch (const EReadErrorLocated&) {
      throw;
    } catch (const Exception& e) {
      Fail(e.Message());
    }
  }
  FPath = path;
  FProperty = outer;
}

// Follows all parts but the last through published sub-objects, then looks for the last one among
// the published properties and, failing that, among the defined ones.
void TReader::ReadProperty(TPersistent* Instance, const TFormProperty& Property) {
  const std::vector<std::string> parts = SplitPath(Property.Name);
  TPersistent* target = Instance;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const TPropInfo* p = PublishedProperties(target).Find(parts[i]);
    if (!p || p->Kind != tkClass) Fail("Property " + parts[i] + " does not exist");
    target = dynamic_cast<TPersistent*>(p->GetObj(target));
    if (!target) Fail("Property " + parts[i] + " holds no object");
  }
  const std::string& name = parts.back();
  if (const TPropInfo* p = PublishedProperties(target).Find(name)) {
    ReadValue(target, *p, Property.Value);
    return;
  }
  // Defined properties cannot be looked up directly. The target offers them through
  // DefineProperty, which compares the names with FWanted and sets FFound on a match.
  FWanted = &name;
  FWantedValue = &Property.Value;
  FFound = false;
  try {
    target->DefineProperties(this);
  } catch (...) {
    FWanted = nullptr;
    FWantedValue = nullptr;
    FCursors.clear();
    throw;
  }
  FWanted = nullptr;
  FWantedValue = nullptr;
  if (!FFound) Fail("Property " + name + " does not exist");
}

void TReader::ReadValue(TPersistent* Instance, const TPropInfo& Prop, const TFormValue& Value) {
  // Fail throws from here, so code after a call to wrongType runs only for a value of the right
  // type.
  auto wrongType = [&]() {
    Fail(Format("Invalid property value: %s expected, %s found", Prop.TypeName.c_str(),
                ValueTypeName(Value.Type)));
  };
  // Sub-objects are exempt because a collection is filled in place and never assigned.
  if (Prop.Kind != tkClass && Prop.ReadOnly()) Fail("Property " + Prop.Name + " is read-only");
  switch (Prop.Kind) {
    case tkInteger:
    case tkInt64: {
      int64_t v = Value.Int;
      // A value with names also takes them as strings ('Ctrl+S' for a shortcut).
      const bool named = Value.Type == vaIdent || IsFormStringType(Value.Type);
      if (named && Prop.IdentToInt) {
        const std::string name = FormValueString(Value);
        if (!Prop.IdentToInt(name, v))
          Fail(Format("Invalid property value: %s is not a %s", name.c_str(),
                      Prop.TypeName.c_str()));
      } else if (!IsFormIntType(Value.Type)) {
        wrongType();
      }
      // Undoes the 32-bit pattern used by the writer: -1 becomes 4294967295. Anything below
      // INT32_MIN is left negative for the range check that follows.
      if (Prop.OrdType == otULong && v < 0 && v >= INT32_MIN)
        v = static_cast<int64_t>(static_cast<uint32_t>(static_cast<int32_t>(v)));
      if (!OrdinalFits(Prop.OrdType, v))
        Fail(Format("Value %lld is out of range for %s",
                    static_cast<long long>(named ? v : Value.Int),
                    Prop.TypeName.c_str()));
      Prop.SetOrd(Instance, v);
      return;
    }
    case tkBool:
      if (Value.Type != vaTrue && Value.Type != vaFalse) wrongType();
      Prop.SetOrd(Instance, Value.Type == vaTrue ? 1 : 0);
      return;
    case tkEnumeration: {
      if (Value.Type != vaIdent) wrongType();
      const int i = Prop.EnumType->IndexOf(Value.Str);
      if (i < 0) Fail(Value.Str + " is not a value of " + Prop.EnumType->Name);
      Prop.SetOrd(Instance, i);
      return;
    }
    case tkSet: {
      if (Value.Type != vaSet) wrongType();
      uint64_t bits = 0;
      for (const std::string& name : Value.Set) {
        const int i = Prop.EnumType->IndexOf(name);
        // An index of 64 or more has no bit in the 64-bit mask.
        if (i < 0 || i >= 64) Fail(name + " is not a value of " + Prop.EnumType->Name);
        bits |= uint64_t{1} << i;
      }
      Prop.SetOrd(Instance, static_cast<int64_t>(bits));
      return;
    }
    case tkFloat:
      // Currency values are integers counting ten-thousandths, so 125000 gives 12.5. Plain
      // integers are accepted as well.
      if (Value.Type == vaExtended || Value.Type == vaSingle || Value.Type == vaDate)
        Prop.SetFloat(Instance, Value.Float);
      else if (Value.Type == vaCurrency)
        Prop.SetFloat(Instance, static_cast<long double>(Value.Int) / 10000);
      else if (IsFormIntType(Value.Type))
        Prop.SetFloat(Instance, static_cast<long double>(Value.Int));
      else
        wrongType();
      return;
    case tkString:
      if (!IsFormStringType(Value.Type)) wrongType();
      Prop.SetStr(Instance, FormValueString(Value));
      return;
    case tkClass: {
      // Only collections come as a value of their own; the contents of other sub-objects arrive
      // under dotted names.
      auto* collection = dynamic_cast<TCollection*>(Prop.GetObj(Instance));
      if (Value.Type != vaCollection || !collection) wrongType();
      ReadCollection(collection, Value);
      return;
    }
    case tkComponent:
      if (Value.Type == vaNil) {
        Prop.SetObj(Instance, nullptr);
        return;
      }
      if (Value.Type != vaIdent) wrongType();
      // The target may stand later in the form, so only its name is kept. The message is prepared
      // now, while path and place are current, with "%s" left where the reason goes. FItems
      // records the collection items around the reference, so that ReadCollection can drop it if
      // they are cleared.
      FFixups.push_back(
          {Instance, &Prop, Value.Str,
           Format("Error reading %s.%s: ", FPath.c_str(), FProperty.c_str()) + "%s" + Where(),
           FItems});
      return;
    case tkMethod: {
      if (Value.Type == vaNil) {
        Prop.SetMethod(Instance, nullptr, FRoot);
        return;
      }
      if (Value.Type != vaIdent) wrongType();
      // Handlers belong to the root's class, whichever component has the event.
      const THandlerInfo* handler = PublishedProperties(FRoot).FindHandler(Value.Str);
      if (!handler && FRoot->ComponentState().Contains(csDesigning) && Prop.SetMethodName) {
        // A designed form has no code: the event keeps the handler's name.
        Prop.SetMethodName(Instance, Value.Str);
        return;
      }
      if (!handler) Fail("Method " + Value.Str + " not found in " + FRoot->ClassName());
      Prop.SetMethod(Instance, handler, FRoot);
      return;
    }
  }
}

void TReader::ReadCollection(TCollection* Collection, const TFormValue& Value) {
  // FItems holds one entry for each item being read, so its size is the nesting depth.
  if (FItems.size() >= static_cast<size_t>(MaxDepth))
    Fail(Format("Collections nested deeper than %d levels", MaxDepth));
  Collection->BeginUpdate();
  try {
    // A value without items leaves the present items alone. Otherwise they are replaced, and
    // references recorded within them, at any depth, are dropped first. This must precede Clear,
    // because the test asks the items themselves for their collection.
    if (!Value.Items.empty()) {
      std::erase_if(FFixups, [Collection](const Fixup& f) {
        for (TCollectionItem* item : f.Items)
          if (item->Collection() == Collection) return true;
        return false;
      });
      Collection->Clear();
    }
    const std::string outer = FProperty;
    for (size_t i = 0; i < Value.Items.size(); ++i) {
      const TFormItem& item = Value.Items[i];
      FProperty = outer + "[" + std::to_string(i) + "]";
      if (item.Place.Offset || item.Place.Line) FPlace = item.Place;
      TCollectionItem* made = Collection->Add();
      // Listed while its properties are read, so that references found inside are tied to this
      // item.
      FItems.push_back(made);
      ReadProperties(made, item.Properties);
      FItems.pop_back();
    }
    FProperty = outer;
  } catch (...) {
    // Pairs with BeginUpdate on the failing path too; FItems is left to Rollback.
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

void TReader::ResolveFixups() {
  for (const Fixup& f : FFixups) {
    std::string name = f.Name;
    const size_t dot = name.find('.');
    // A leading root name is redundant: in a root called Form1, "Form1.Edit1" is looked up as
    // "Edit1". Other dotted names go to FindComponent whole.
    if (dot != std::string::npos && SameText(name.substr(0, dot), FRoot->Name()))
      name = name.substr(dot + 1);
    TComponent* target = SameText(name, FRoot->Name()) ? FRoot : FRoot->FindComponent(name);
    const size_t mark = f.Where.find("%s");
    // Fail is not used here because FPath and FPlace have moved on since the reference was read;
    // the stored text has the right place. The 2 skips the "%s" mark.
    auto fail = [&](const std::string& reason) {
      throw EReadErrorLocated(f.Where.substr(0, mark) + reason + f.Where.substr(mark + 2));
    };
    if (!target) fail("Unresolved reference to " + f.Name);
    // The class must be checked before SetObj, which is handed a plain component pointer.
    if (!target->InheritsFrom(f.Prop->ClassType))
      fail(f.Name + " is not a " + f.Prop->ClassType->Name());
    try {
      f.Prop->SetObj(f.Instance, target);
    } catch (const Exception& e) {
      fail(e.Message());
    }
  }
  FFixups.clear();
}

// Values of defined properties.

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                             const TWriterProc&, bool) {
  // Called for the properties the target defines, wanted or not. Others are passed over, and after
  // the first match later ones of the same name are ignored.
  if (!FWanted || FFound || !SameText(Name, *FWanted)) return;
  FFound = true;
  if (!ReadData) Fail("Property " + Name + " cannot be read");
  // Starts with a list of just one value, the property's own; ReadListBegin stacks further cursors
  // on it.
  FCursors.push_back({FWantedValue, 1, 0});
  ReadData(*this);
  // One cursor at index 1 means that the value was taken and the lists inside it were closed;
  // anything else is a mismatch between the routine and the form.
  if (FCursors.size() != 1 || FCursors.back().Index != 1) {
    FCursors.clear();
    Fail("Property " + Name + " was not read completely");
  }
  FCursors.clear();
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                   const TStreamProc&, bool) {
  if (!FWanted || FFound || !SameText(Name, *FWanted)) return;
  FFound = true;
  if (FWantedValue->Type != vaBinary)
    Fail(Format("Invalid property value: binary data expected, %s found",
                ValueTypeName(FWantedValue->Type)));
  if (!ReadData) Fail("Property " + Name + " cannot be read");
  TMemoryStream stream(FWantedValue->Bytes);
  ReadData(stream);
}

// Looks at the next value without moving on, and fails outside a property or at the end of a list.
const TFormValue& TReader::Peek() const {
  if (FCursors.empty()) Fail("No property value is being read");
  const Cursor& c = FCursors.back();
  if (c.Index >= c.Count) Fail("Read past the end of a value list");
  return c.Values[c.Index];
}

const TFormValue& TReader::Take() {
  // The reference points into the form's values, not into FCursors, so it stays valid when cursors
  // are pushed or popped.
  const TFormValue& v = Peek();
  ++FCursors.back().Index;
  return v;
}

// Unlike Peek this does not fail: vaNull tells the caller that the list is at its end or that
// nothing is being read.
TValueType TReader::NextValue() const {
  if (FCursors.empty()) return vaNull;
  const Cursor& c = FCursors.back();
  return c.Index < c.Count ? c.Values[c.Index].Type : vaNull;
}

int64_t TReader::ReadInteger() {
  const TFormValue& v = Take();
  if (!IsFormIntType(v.Type)) Fail(Format("Integer expected, %s found", ValueTypeName(v.Type)));
  return v.Int;
}

bool TReader::ReadBoolean() {
  const TFormValue& v = Take();
  if (v.Type != vaTrue && v.Type != vaFalse)
    Fail(Format("Boolean expected, %s found", ValueTypeName(v.Type)));
  return v.Type == vaTrue;
}

long double TReader::ReadFloat() {
  const TFormValue& v = Take();
  if (v.Type == vaExtended || v.Type == vaSingle || v.Type == vaDate) return v.Float;
  if (v.Type == vaCurrency) return static_cast<long double>(v.Int) / 10000;
  if (IsFormIntType(v.Type)) return static_cast<long double>(v.Int);
  Fail(Format("Float expected, %s found", ValueTypeName(v.Type)));
}

std::string TReader::ReadString() {
  const TFormValue& v = Take();
  if (!IsFormStringType(v.Type)) Fail(Format("String expected, %s found", ValueTypeName(v.Type)));
  return FormValueString(v);
}

std::string TReader::ReadIdent() {
  const TFormValue& v = Take();
  // True, False, nil and Null have value types of their own but count as identifiers here, so they
  // are given back as words.
  switch (v.Type) {
    case vaIdent:
      return v.Str;
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      Fail(Format("Identifier expected, %s found", ValueTypeName(v.Type)));
  }
}

std::vector<uint8_t> TReader::ReadBinary() {
  const TFormValue& v = Take();
  if (v.Type != vaBinary) Fail(Format("Binary data expected, %s found", ValueTypeName(v.Type)));
  return v.Bytes;
}

void TReader::ReadListBegin() {
  const TFormValue& v = Take();
  if (v.Type != vaList) Fail(Format("List expected, %s found", ValueTypeName(v.Type)));
  // Take has already moved the outer cursor past the list, so once ReadListEnd pops this one,
  // reading goes on with the value after it.
  FCursors.push_back({v.List.data(), v.List.size(), 0});
}

bool TReader::EndOfList() const {
  // True outside a property as well, so a loop that reads until the end of the list stops at once.
  if (FCursors.empty()) return true;
  const Cursor& c = FCursors.back();
  return c.Index >= c.Count;
}

void TReader::ReadListEnd() {
  // The bottom cursor belongs to the property and is not a list to close. Items left unread are an
  // error rather than skipped.
  if (FCursors.size() < 2 || !EndOfList()) Fail("List end expected");
  FCursors.pop_back();
}

}  // namespace vitrel
