/*
 * Builds and searches the tables of published properties, handlers and fields, and converts
 * property values to and from text. A class's table starts as a copy of its parent's and is then
 * extended by the class's own publish function, after which it is cached. GetPropText and
 * SetPropText choose the accessor by the property's Kind, so the accessors for that kind must be
 * set. Text that does not fit raises EConvertError before the setter is called.
 */
#include "platform/framework/PropInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/framework/Component.h"

namespace vitrel {

int TEnumType::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], name)) return static_cast<int>(i);
  return -1;
}

// Only the setter that belongs to Kind counts; the ordinal kinds share SetOrd through the default
// branch.
bool TPropInfo::ReadOnly() const {
  switch (Kind) {
    case tkFloat:
      return !SetFloat;
    case tkString:
      return !SetStr;
    case tkClass:
    case tkComponent:
      return !SetObj;
    case tkMethod:
      return !SetMethod;
    default:
      return !SetOrd;
  }
}

bool TPropInfo::IsDefault(TObject* Instance) const {
  switch (Kind) {
    case tkFloat:
      return GetFloat(Instance) == 0;
    case tkString:
      return GetStr(Instance).empty();
    case tkClass:
      return false;
    case tkComponent:
      return GetObj(Instance) == nullptr;
    case tkMethod:
      return GetMethodName(Instance).empty();
    default:
      // Without a declared default even 0 is not left out, because Default is then only the
      // field's initial value.
      return HasDefault && GetOrd(Instance) == Default;
  }
}

const TPropInfo* TPropertyTable::Find(std::string_view Name) const {
  for (const TPropInfo& p : FProperties)
    if (SameText(p.Name, Name)) return &p;
  return nullptr;
}

const THandlerInfo* TPropertyTable::FindHandler(std::string_view Name) const {
  for (const THandlerInfo& h : FHandlers)
    if (SameText(h.Name, Name)) return &h;
  return nullptr;
}

const TFieldInfo* TPropertyTable::FindField(std::string_view Name) const {
  for (const TFieldInfo& f : FFields)
    if (SameText(f.Name, Name)) return &f;
  return nullptr;
}

// Replacing keeps the inherited position but swaps the whole record, so accessors, default and
// stored rule all come from the new one. The returned reference lasts only until a later push_back
// makes the vector grow; TPublisher therefore takes a fresh one with each property.
TPropInfo& TPropertyTable::Add(TPropInfo Info) {
  for (TPropInfo& p : FProperties)
    if (SameText(p.Name, Info.Name)) return p = std::move(Info);
  FProperties.push_back(std::move(Info));
  return FProperties.back();
}

void TPropertyTable::AddHandler(THandlerInfo Info) {
  for (THandlerInfo& h : FHandlers)
    if (SameText(h.Name, Info.Name)) {
      h = std::move(Info);
      return;
    }
  FHandlers.push_back(std::move(Info));
}

void TPropertyTable::AddField(TFieldInfo Info) {
  for (TFieldInfo& f : FFields)
    if (SameText(f.Name, Info.Name)) {
      f = std::move(Info);
      return;
    }
  FFields.push_back(std::move(Info));
}

// Recursion up the parent chain also caches the tables of the ancestors. The tables are held by
// pointer in a map, so returned references stay valid while further classes are added.
const TPropertyTable& PublishedProperties(const TClassInfo* AClass) {
  // Built on first use; classes and their tables live for the whole run.
  static std::map<const TClassInfo*, std::unique_ptr<TPropertyTable>> tables;
  auto it = tables.find(AClass);
  if (it != tables.end()) return *it->second;
  auto table = std::make_unique<TPropertyTable>();
  // The parent's entries must be in place before publish runs: this puts them first and lets a
  // republished name replace the inherited one.
  if (AClass->Parent()) *table = PublishedProperties(AClass->Parent());
  if (TPublishFn publish = AClass->PublishFn()) publish(*table);
  return *tables.emplace(AClass, std::move(table)).first->second;
}

namespace {

std::string FloatText(long double value, TFloatType type) {
  char buffer[64];
  // Tries growing precision until the text reads back as the same value in the property's own
  // width. A double 0.25 prints as 0.2 with one digit, which differs, then as 0.25 with two, which
  // ends the loop. NaN never compares equal, so it goes through all rounds.
  for (int digits = 1; digits <= 21; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, value);
    const long double back = std::strtold(buffer, nullptr);
    const bool same = type == ftSingle   ? static_cast<float>(back) == static_cast<float>(value)
                      : type == ftDouble ? static_cast<double>(back) == static_cast<double>(value)
                                         : back == value;
    if (same) break;
  }
  return buffer;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// Being noreturn, it lets callers use the checked value straight after the test. The view is
// copied to a string because %s needs a terminating zero.
[[noreturn]] void BadValue(const TPropInfo& prop, std::string_view text) {
  throw EConvertError(
      Format("'%s' is not a valid value for %s", std::string(text).c_str(), prop.Name.c_str()));
}

bool OrdInRange(TOrdType type, int64_t v) {
  switch (type) {
    case otSByte:
      return v >= INT8_MIN && v <= INT8_MAX;
    case otUByte:
      return v >= 0 && v <= UINT8_MAX;
    case otSWord:
      return v >= INT16_MIN && v <= INT16_MAX;
    case otUWord:
      return v >= 0 && v <= UINT16_MAX;
    case otSLong:
      return v >= INT32_MIN && v <= INT32_MAX;
    case otULong:
      return v >= 0 && v <= static_cast<int64_t>(UINT32_MAX);
    // otSQWord takes the whole int64_t range, so nothing is left to test.
    default:
      return true;
  }
}

// The root is tried before its components, so a form can be referred to by its own name.
TComponent* FindReference(TComponent* root, std::string_view name) {
  if (!root) return nullptr;
  if (SameText(root->Name(), name)) return root;
  return root->FindComponent(name);
}

}  // namespace

bool OrdinalFits(TOrdType type, int64_t value) {
  return OrdInRange(type, value);
}

std::string GetPropText(TObject* Instance, const TPropInfo& Prop) {
  switch (Prop.Kind) {
    case tkInteger:
    case tkInt64: {
      const int64_t v = Prop.GetOrd(Instance);
      std::string ident;
      if (Prop.IntToIdent && Prop.IntToIdent(v, ident)) return ident;
      return std::to_string(v);
    }
    case tkBool:
      return Prop.GetOrd(Instance) ? "True" : "False";
    case tkEnumeration: {
      const int64_t v = Prop.GetOrd(Instance);
      // An ordinal outside Names is shown as a number instead of reading past the vector.
      if (v >= 0 && v < static_cast<int64_t>(Prop.EnumType->Names.size()))
        return Prop.EnumType->Names[static_cast<size_t>(v)];
      return std::to_string(v);
    }
    case tkSet: {
      const uint64_t bits = static_cast<uint64_t>(Prop.GetOrd(Instance));
      std::string out = "[";
      // Bit i stands for Names[i]: bits 5 over a, b, c gives [a,c]. The limit of 64 keeps the
      // shift within the width of the mask.
      for (size_t i = 0; i < Prop.EnumType->Names.size() && i < 64; ++i)
        if (bits & (uint64_t{1} << i)) {
          if (out.size() > 1) out += ",";
          out += Prop.EnumType->Names[i];
        }
      return out + "]";
    }
    case tkFloat:
      return FloatText(Prop.GetFloat(Instance), Prop.FloatType);
    case tkString:
      return Prop.GetStr(Instance);
    case tkClass: {
      TObject* o = Prop.GetObj(Instance);
      return o ? "(" + o->ClassName() + ")" : "";
    }
    case tkComponent: {
      auto* c = dynamic_cast<TComponent*>(Prop.GetObj(Instance));
      return c ? c->Name() : "";
    }
    case tkMethod:
      return Prop.GetMethodName(Instance);
  }
  return {};
}

void SetPropText(TObject* Instance, const TPropInfo& Prop, std::string_view Text,
                 TComponent* Root) {
  if (Prop.ReadOnly()) throw EConvertError(Format("Property %s is read-only", Prop.Name.c_str()));
  const std::string text = Trim(Text);
  switch (Prop.Kind) {
    case tkInteger:
    case tkInt64: {
      int64_t named = 0;
      // Identifiers go first, so a name such as clWhite is not rejected as a malformed number.
      if (Prop.IdentToInt && Prop.IdentToInt(text, named)) {
        Prop.SetOrd(Instance, named);
        return;
      }
      // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
      // reject a good number.
      errno = 0;
      char* end = nullptr;
      // A leading $ means hexadecimal: $1F gives 31. A lone $ goes to the decimal parse, which
      // stops at it and so fails.
      const long long v = text.size() > 1 && text[0] == '$'
                              ? std::strtoll(text.c_str() + 1, &end, 16)
                              : std::strtoll(text.c_str(), &end, 10);
      // Empty text needs its own test, since end then points at the terminator as after a full
      // parse. The range test stops 256 for a Byte, which the setter's cast would otherwise turn
      // into 0.
      if (text.empty() || *end != '\0' || errno == ERANGE || !OrdInRange(Prop.OrdType, v))
        BadValue(Prop, Text);
      Prop.SetOrd(Instance, v);
      return;
    }
    case tkBool:
      if (SameText(text, "True"))
        Prop.SetOrd(Instance, 1);
      else if (SameText(text, "False"))
        Prop.SetOrd(Instance, 0);
      else
        BadValue(Prop, Text);
      return;
    case tkEnumeration: {
      const int i = Prop.EnumType->IndexOf(text);
      if (i < 0) BadValue(Prop, Text);
      Prop.SetOrd(Instance, i);
      return;
    }
    case tkSet: {
      if (text.size() < 2 || text.front() != '[' || text.back() != ']') BadValue(Prop, Text);
      uint64_t bits = 0;
      std::string_view inner(text.data() + 1, text.size() - 2);
      while (!inner.empty()) {
        const size_t comma = inner.find(',');
        const std::string name = Trim(inner.substr(0, comma));
        inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
        // Only blanks between the brackets, as in "[ ]", mean the empty set; "[]" does not enter
        // the loop at all.
        if (name.empty() && inner.empty() && bits == 0) break;
        const int i = Prop.EnumType->IndexOf(name);
        // An ordinal of 64 or more has no bit in the mask, so it is refused like an unknown name.
        if (i < 0 || i >= 64) BadValue(Prop, Text);
        bits |= uint64_t{1} << i;
      }
      Prop.SetOrd(Instance, static_cast<int64_t>(bits));
      return;
    }
    case tkFloat: {
      char* end = nullptr;
      const long double v = std::strtold(text.c_str(), &end);
      if (text.empty() || *end != '\0') BadValue(Prop, Text);
      Prop.SetFloat(Instance, v);
      return;
    }
    case tkString:
      // Uses Text rather than the trimmed copy, because blanks at either end belong to a string
      // value.
      Prop.SetStr(Instance, std::string(Text));
      return;
    case tkClass:
      // A sub-object cannot be parsed from text, so even the "(TFont)" form that GetPropText
      // returns is refused. BadValue does not return, so control never reaches the next case.
      BadValue(Prop, Text);
    case tkComponent: {
      if (text.empty()) {
        Prop.SetObj(Instance, nullptr);
        return;
      }
      TComponent* c = FindReference(Root, text);
      // The component must also descend from the property's class, as the name alone says nothing
      // about its type.
      if (!c || !c->InheritsFrom(Prop.ClassType)) BadValue(Prop, Text);
      Prop.SetObj(Instance, c);
      return;
    }
    case tkMethod: {
      if (text.empty()) {
        // A null handler clears the event, and Root may be null here because no lookup is needed.
        Prop.SetMethod(Instance, nullptr, Root);
        return;
      }
      // Finding the name is not enough: the SetMethod that TPublisher installs also compares
      // signatures and raises EConvertError when they differ.
      const THandlerInfo* h = Root ? PublishedProperties(Root).FindHandler(text) : nullptr;
      if (!h) BadValue(Prop, Text);
      Prop.SetMethod(Instance, h, Root);
      return;
    }
  }
}

}  // namespace vitrel
