// Published properties: per class an ordered table (parents first) of what
// form files store and a property inspector shows. A class fills its part in
//   static void Publish(TPublisher<TFoo>& p) {
//     p.Int("Left", &TFoo::Left, &TFoo::SetLeft)
//         .Bool("Visible", &TFoo::Visible, &TFoo::SetVisible, true)
//         .Enum("Align", &TFoo::Align, &TFoo::SetAlign, AlignType, alNone)
//         .Object("Font", &TFoo::Font)
//         .Component("Images", &TFoo::Images, &TFoo::SetImages)
//         .Event("OnClick", &TFoo::FOnClick);
//   }
// Readers are const member functions or fields; writers are SetX member
// functions or fields; nullptr makes a property read-only. A form class also
// lists its handlers (bound by name from form files) and its component
// fields (pointed at the components of that name).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/framework/Events.h"
#include "platform/framework/Object.h"
#include "platform/framework/Set.h"

namespace vitrel {

class TComponent;
class TPersistent;

enum TTypeKind : uint8_t {
  tkInteger,  // up to 32 bits, see TOrdType
  tkInt64,
  tkEnumeration,
  tkBool,
  tkSet,        // of an enumeration, ordinal bits
  tkFloat,      // see TFloatType
  tkString,     // UTF-8
  tkClass,      // a persistent sub-object, stored in place ("Font.Name")
  tkComponent,  // a reference to a component, stored by name
  tkMethod,     // an event, stored by handler name
};

enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong, otSQWord };
enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended };

// The value names of an enumeration in ordinal order.
struct TEnumType {
  std::string Name;
  std::vector<std::string> Names;
  // Case-insensitive; -1 when unknown.
  int IndexOf(std::string_view name) const;
};

struct TPropInfo {
  std::string Name;
  TTypeKind Kind = tkInteger;
  std::string TypeName;  // "Integer", "TLayerImageIndex", "TFont", "TNotifyEvent"...
  TOrdType OrdType = otSLong;
  TFloatType FloatType = ftExtended;
  const TEnumType* EnumType = nullptr;       // tkEnumeration, tkSet
  const TClassInfo* ClassType = nullptr;     // tkClass, tkComponent
  std::type_index Signature = typeid(void);  // tkMethod
  // Ordinal kinds: without a default the value is always stored.
  bool HasDefault = false;
  int64_t Default = 0;

  std::function<int64_t(TObject*)> GetOrd;  // integers, enumerations, booleans, set bits
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<long double(TObject*)> GetFloat;
  std::function<void(TObject*, long double)> SetFloat;
  std::function<std::string(TObject*)> GetStr;
  std::function<void(TObject*, const std::string&)> SetStr;
  std::function<TObject*(TObject*)> GetObj;  // sub-objects, component references
  std::function<void(TObject*, TObject*)> SetObj;
  std::function<std::string(TObject*)> GetMethodName;  // empty when bound in code or unbound
  std::function<bool(TObject*)> MethodAssigned;
  // Binds the handler (null clears the event); Root is the form that has it.
  std::function<void(TObject*, const struct THandlerInfo*, TObject* Root)> SetMethod;
  // Names a handler without binding code: a form being designed has no code,
  // yet its events must keep the names it was read with.
  std::function<void(TObject*, const std::string& HandlerName)> SetMethodName;
  std::function<bool(TObject*)> StoredFn;  // none: stored
  // Integers with names of their own (colours: clWhite): written as the
  // identifier when the value has one, read from either form.
  std::function<bool(int64_t, std::string&)> IntToIdent;
  std::function<bool(std::string_view, int64_t&)> IdentToInt;

  bool ReadOnly() const;
  bool IsStored(TObject* Instance) const { return !StoredFn || StoredFn(Instance); }
  // The classic rule for what a form file leaves out: ordinals equal to
  // their default, empty strings, floats equal to 0, unbound events, nil
  // references. Sub-objects are never "default" as a whole.
  bool IsDefault(TObject* Instance) const;
};

// A form's method that form files bind events to by name.
struct THandlerInfo {
  std::string Name;
  std::type_index Signature = typeid(void);
  // A std::function<Signature> bound to Root, in a std::any.
  std::function<std::any(TObject* Root)> Bind;
};

// A form's component field, pointed at the owned component of that name.
struct TFieldInfo {
  std::string Name;
  const TClassInfo* ClassType = nullptr;
  // False when the component is not of the field's class.
  std::function<bool(TObject* Root, TComponent* Value)> Set;
};

class TPropertyTable {
 public:
  const std::vector<TPropInfo>& Properties() const { return FProperties; }
  const std::vector<THandlerInfo>& Handlers() const { return FHandlers; }
  const std::vector<TFieldInfo>& Fields() const { return FFields; }
  // Case-insensitive; null when not published.
  const TPropInfo* Find(std::string_view Name) const;
  const THandlerInfo* FindHandler(std::string_view Name) const;
  const TFieldInfo* FindField(std::string_view Name) const;

  // A property of a name the table already has replaces it in place, so a
  // descendant can republish with another default.
  TPropInfo& Add(TPropInfo Info);
  void AddHandler(THandlerInfo Info);
  void AddField(TFieldInfo Info);

 private:
  std::vector<TPropInfo> FProperties;
  std::vector<THandlerInfo> FHandlers;
  std::vector<TFieldInfo> FFields;
};

// The whole table of a class, parents first; built once per class.
const TPropertyTable& PublishedProperties(const TClassInfo* AClass);
inline const TPropertyTable& PublishedProperties(const TObject* Instance) {
  return PublishedProperties(Instance->ClassType());
}

// Whether an integer fits the property's width.
bool OrdinalFits(TOrdType type, int64_t value);

// The value as an inspector shows and edits it: integers in decimal,
// enumerations and booleans by name, sets as "[a,b]", floats in the fewest
// digits that read back exactly, strings as they are, sub-objects as
// "(TFont)", references by component name, events by handler name.
std::string GetPropText(TObject* Instance, const TPropInfo& Prop);
// Parses Text for the property's kind and writes it. References are looked up
// among Root's components (and Root itself), handlers in Root's table.
// Raises EConvertError naming the property for text that does not fit.
void SetPropText(TObject* Instance, const TPropInfo& Prop, std::string_view Text,
                 TComponent* Root = nullptr);

namespace prop_detail {

template <class T>
T* Self(TObject* o) {
  return dynamic_cast<T*>(o);
}

template <class T, class G>
decltype(auto) Get(const G& get, TObject* o) {
  return std::invoke(get, *Self<T>(o));
}

template <class T, class S, class V>
void Put(const S& set, TObject* o, V&& v) {
  T* self = Self<T>(o);
  if constexpr (std::is_member_object_pointer_v<S>)
    self->*set = std::forward<V>(v);
  else
    std::invoke(set, *self, std::forward<V>(v));
}

template <class T, class G>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<const G&, T&>>;

template <class V>
constexpr TOrdType OrdTypeOf() {
  if constexpr (std::is_same_v<V, int8_t>)
    return otSByte;
  else if constexpr (std::is_same_v<V, uint8_t>)
    return otUByte;
  else if constexpr (std::is_same_v<V, int16_t>)
    return otSWord;
  else if constexpr (std::is_same_v<V, uint16_t>)
    return otUWord;
  else if constexpr (std::is_same_v<V, uint32_t>)
    return otULong;
  else if constexpr (std::is_same_v<V, int64_t>)
    return otSQWord;
  else
    return otSLong;
}

constexpr const char* OrdTypeName(TOrdType t) {
  switch (t) {
    case otSByte:
      return "ShortInt";
    case otUByte:
      return "Byte";
    case otSWord:
      return "SmallInt";
    case otUWord:
      return "Word";
    case otULong:
      return "Cardinal";
    case otSQWord:
      return "Int64";
    default:
      return "Integer";
  }
}

template <class E>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
  using Element = E;
};

template <class E>
struct IsEvent : std::false_type {};
template <class S>
struct IsEvent<TEvent<S>> : std::true_type {
  using Signature = S;
};

template <class M>
struct MethodTraits;
template <class T, class R, class... A>
struct MethodTraits<R (T::*)(A...)> {
  using Signature = R(A...);
  template <class F>
  static std::function<R(A...)> Bind(T* self, F method) {
    return [self, method](A... args) -> R { return (self->*method)(std::forward<A>(args)...); };
  }
};

}  // namespace prop_detail

template <class T>
class TPublisher {
 public:
  explicit TPublisher(TPropertyTable& table) : FTable(table) {}

  // Integers of any width; the width comes from the reader's type.
  template <class G, class S>
  TPublisher& Int(std::string name, G get, S set) {
    using V = prop_detail::ValueOf<T, G>;
    static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool>, "an integer property");
    TPropInfo p = Base(std::move(name), tkInteger);
    p.OrdType = prop_detail::OrdTypeOf<V>();
    if (p.OrdType == otSQWord) p.Kind = tkInt64;
    p.TypeName = prop_detail::OrdTypeName(p.OrdType);
    p.GetOrd = [get](TObject* o) { return static_cast<int64_t>(prop_detail::Get<T>(get, o)); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [set](TObject* o, int64_t v) { prop_detail::Put<T>(set, o, static_cast<V>(v)); };
    return Added(std::move(p));
  }
  template <class G, class S>
  TPublisher& Int(std::string name, G get, S set, int64_t defaultValue) {
    Int(std::move(name), get, set);
    return WithDefault(defaultValue);
  }

  template <class G, class S>
  TPublisher& Enum(std::string name, G get, S set, const TEnumType& type) {
    using V = prop_detail::ValueOf<T, G>;
    static_assert(std::is_enum_v<V>, "an enumeration property");
    TPropInfo p = Base(std::move(name), tkEnumeration);
    p.EnumType = &type;
    p.TypeName = type.Name;
    p.GetOrd = [get](TObject* o) { return static_cast<int64_t>(prop_detail::Get<T>(get, o)); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [set](TObject* o, int64_t v) { prop_detail::Put<T>(set, o, static_cast<V>(v)); };
    return Added(std::move(p));
  }
  template <class G, class S, class E>
  TPublisher& Enum(std::string name, G get, S set, const TEnumType& type, E defaultValue) {
    Enum(std::move(name), get, set, type);
    return WithDefault(static_cast<int64_t>(defaultValue));
  }

  // A set of the enumeration elementType; typeName names the set type.
  template <class G, class S>
  TPublisher& Set(std::string name, G get, S set, const TEnumType& elementType,
                  std::string typeName) {
    using V = prop_detail::ValueOf<T, G>;
    static_assert(prop_detail::IsSet<V>::value, "a TSet property");
    TPropInfo p = Base(std::move(name), tkSet);
    p.EnumType = &elementType;
    p.TypeName = std::move(typeName);
    p.GetOrd = [get](TObject* o) {
      return static_cast<int64_t>(prop_detail::Get<T>(get, o).Bits());
    };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [set](TObject* o, int64_t v) {
        prop_detail::Put<T>(set, o, V::FromBits(static_cast<uint64_t>(v)));
      };
    return Added(std::move(p));
  }
  template <class G, class S, class V>
  TPublisher& Set(std::string name, G get, S set, const TEnumType& elementType,
                  std::string typeName, TSet<V> defaultValue) {
    Set(std::move(name), get, set, elementType, std::move(typeName));
    return WithDefault(static_cast<int64_t>(defaultValue.Bits()));
  }

  template <class G, class S>
  TPublisher& Bool(std::string name, G get, S set) {
    using V = prop_detail::ValueOf<T, G>;
    static_assert(std::is_same_v<V, bool>, "a bool property");
    TPropInfo p = Base(std::move(name), tkBool);
    p.TypeName = "Boolean";
    p.GetOrd = [get](TObject* o) { return prop_detail::Get<T>(get, o) ? int64_t{1} : int64_t{0}; };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [set](TObject* o, int64_t v) { prop_detail::Put<T>(set, o, v != 0); };
    return Added(std::move(p));
  }
  template <class G, class S>
  TPublisher& Bool(std::string name, G get, S set, bool defaultValue) {
    Bool(std::move(name), get, set);
    return WithDefault(defaultValue ? 1 : 0);
  }

  // float, double or long double; stored unless 0.
  template <class G, class S>
  TPublisher& Float(std::string name, G get, S set) {
    using V = prop_detail::ValueOf<T, G>;
    static_assert(std::is_floating_point_v<V>, "a floating-point property");
    TPropInfo p = Base(std::move(name), tkFloat);
    if constexpr (std::is_same_v<V, float>) {
      p.FloatType = ftSingle;
      p.TypeName = "Single";
    } else if constexpr (std::is_same_v<V, double>) {
      p.FloatType = ftDouble;
      p.TypeName = "Double";
    } else {
      p.FloatType = ftExtended;
      p.TypeName = "Extended";
    }
    p.GetFloat = [get](TObject* o) {
      return static_cast<long double>(prop_detail::Get<T>(get, o));
    };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetFloat = [set](TObject* o, long double v) {
        prop_detail::Put<T>(set, o, static_cast<V>(v));
      };
    return Added(std::move(p));
  }

  // UTF-8 text; stored unless empty.
  template <class G, class S>
  TPublisher& String(std::string name, G get, S set) {
    using V = prop_detail::ValueOf<T, G>;
    static_assert(std::is_same_v<V, std::string>, "a std::string property");
    TPropInfo p = Base(std::move(name), tkString);
    p.TypeName = "string";
    p.GetStr = [get](TObject* o) { return std::string(prop_detail::Get<T>(get, o)); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetStr = [set](TObject* o, const std::string& v) { prop_detail::Put<T>(set, o, v); };
    return Added(std::move(p));
  }

  // A persistent sub-object the instance owns, stored in place; its writer
  // (if any) is what an inspector uses to assign another object.
  template <class G, class S = std::nullptr_t>
  TPublisher& Object(std::string name, G get, S set = nullptr) {
    using P = std::remove_pointer_t<prop_detail::ValueOf<T, G>>;
    static_assert(std::is_base_of_v<TPersistent, P>, "a TPersistent sub-object");
    return AddedObject<P>(Base(std::move(name), tkClass), get, set);
  }

  // A reference to another component, stored by name; stored unless nil.
  template <class G, class S>
  TPublisher& Component(std::string name, G get, S set) {
    using P = std::remove_pointer_t<prop_detail::ValueOf<T, G>>;
    static_assert(std::is_base_of_v<TComponent, P>, "a TComponent reference");
    return AddedObject<P>(Base(std::move(name), tkComponent), get, set);
  }

  // An event (a TEvent<...> field or reader); stored when bound by name.
  template <class G, class S = std::nullptr_t>
  TPublisher& Event(std::string name, G get, S set = nullptr) {
    using V = prop_detail::ValueOf<T, G>;
    static_assert(prop_detail::IsEvent<V>::value, "a TEvent property");
    using Sig = typename prop_detail::IsEvent<V>::Signature;
    TPropInfo p = Base(std::move(name), tkMethod);
    p.Signature = typeid(Sig);
    p.TypeName = std::is_same_v<V, TNotifyEvent> ? "TNotifyEvent" : "TMethod";
    p.GetMethodName = [get](TObject* o) {
      return std::string(prop_detail::Get<T>(get, o).HandlerName());
    };
    p.MethodAssigned = [get](TObject* o) { return prop_detail::Get<T>(get, o).Assigned(); };
    std::function<void(TObject*, V)> put;
    if constexpr (std::is_null_pointer_v<S>) {
      static_assert(std::is_member_object_pointer_v<G>, "an event without writer is a field");
      put = [get](TObject* o, V v) { prop_detail::Put<T>(get, o, std::move(v)); };
    } else {
      put = [set](TObject* o, V v) { prop_detail::Put<T>(set, o, std::move(v)); };
    }
    p.SetMethod = [put](TObject* o, const THandlerInfo* handler, TObject* root) {
      if (!handler) {
        put(o, V());
        return;
      }
      if (handler->Signature != typeid(Sig))
        throw EConvertError(Format("Handler %s does not match the event", handler->Name.c_str()));
      auto code = std::any_cast<std::function<Sig>>(handler->Bind(root));
      put(o, V(std::move(code), handler->Name));
    };
    p.SetMethodName = [put](TObject* o, const std::string& handlerName) {
      put(o, V(typename V::TCode(), handlerName));
    };
    return Added(std::move(p));
  }

  // A handler of this (form) class that form files bind events to by name.
  template <class M>
  TPublisher& Handler(std::string name, M method) {
    using Traits = prop_detail::MethodTraits<M>;
    using Sig = typename Traits::Signature;
    THandlerInfo h;
    h.Name = std::move(name);
    h.Signature = typeid(Sig);
    h.Bind = [method](TObject* root) -> std::any {
      return std::function<Sig>(Traits::Bind(prop_detail::Self<T>(root), method));
    };
    FTable.AddHandler(std::move(h));
    return *this;
  }

  // A component field of this (form) class, set to the owned component of
  // the same name when it is inserted or named, cleared when it goes.
  template <class P>
  TPublisher& Field(std::string name, P* T::*field) {
    static_assert(std::is_base_of_v<TComponent, P>, "a component field");
    TFieldInfo f;
    f.Name = std::move(name);
    f.ClassType = P::ClassInfo();
    f.Set = [field](TObject* root, TComponent* value) {
      P* typed = dynamic_cast<P*>(value);
      if (value && !typed) return false;
      prop_detail::Self<T>(root)->*field = typed;
      return true;
    };
    FTable.AddField(std::move(f));
    return *this;
  }

  // Modifiers of the property added last.
  TPublisher& Stored(bool stored) {
    FLast->StoredFn = [stored](TObject*) { return stored; };
    return *this;
  }
  TPublisher& Stored(bool (T::*isStored)() const) {
    FLast->StoredFn = [isStored](TObject* o) { return (prop_detail::Self<T>(o)->*isStored)(); };
    return *this;
  }
  TPublisher& Type(std::string typeName) {
    FLast->TypeName = std::move(typeName);
    return *this;
  }
  // Names for some integer values, e.g. .Idents(ColorToIdent, IdentToColor).
  template <class V>
  TPublisher& Idents(bool (*toIdent)(V, std::string&), bool (*fromIdent)(std::string_view, V&)) {
    FLast->IntToIdent = [toIdent](int64_t v, std::string& ident) {
      return toIdent(static_cast<V>(v), ident);
    };
    FLast->IdentToInt = [fromIdent](std::string_view ident, int64_t& v) {
      V value{};
      if (!fromIdent(ident, value)) return false;
      v = static_cast<int64_t>(value);
      return true;
    };
    return *this;
  }

 private:
  static TPropInfo Base(std::string name, TTypeKind kind) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = kind;
    return p;
  }
  TPublisher& Added(TPropInfo p) {
    FLast = &FTable.Add(std::move(p));
    return *this;
  }
  // A property whose value is an object of class P (owned or referenced).
  template <class P, class G, class S>
  TPublisher& AddedObject(TPropInfo p, G get, S set) {
    p.ClassType = P::ClassInfo();
    p.TypeName = P::ClassInfo()->Name();
    p.GetObj = [get](TObject* o) -> TObject* { return prop_detail::Get<T>(get, o); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetObj = [set](TObject* o, TObject* v) { prop_detail::Put<T>(set, o, As<P>(v)); };
    return Added(std::move(p));
  }
  TPublisher& WithDefault(int64_t value) {
    FLast->HasDefault = true;
    FLast->Default = value;
    return *this;
  }

  TPropertyTable& FTable;
  TPropInfo* FLast = nullptr;
};

}  // namespace vitrel
