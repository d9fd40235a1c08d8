// The root class and the run-time class information every framework class
// carries: its name, its parent, how to create an instance and what it
// publishes. A class declares itself with VITREL_CLASS(Class, Parent).
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/framework/Exceptions.h"

namespace vitrel {

class TObject;
class TComponent;
class TPropertyTable;
template <class T>
class TPublisher;

// Creates an instance; components get AOwner, other classes ignore it.
using TCreateFn = TObject* (*)(TComponent* AOwner);
// Adds a class's own published properties to its table.
using TPublishFn = void (*)(TPropertyTable& Table);

class TClassInfo {
 public:
  TClassInfo(const char* name, const TClassInfo* parent, TCreateFn create, TPublishFn publish)
      : FName(name), FParent(parent), FCreate(create), FPublish(publish) {}
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const std::string& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  TPublishFn PublishFn() const { return FPublish; }

  bool InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c; c = c->FParent)
      if (c == other) return true;
    return false;
  }
  // By name, case-insensitively like the classic class names.
  bool InheritsFrom(std::string_view name) const;

  // False for abstract classes and classes without a suitable constructor.
  bool CanCreate() const { return FCreate != nullptr; }
  // A new instance; raises EClassNotFound when the class cannot be created.
  TObject* Create(TComponent* AOwner = nullptr) const;

 private:
  std::string FName;
  const TClassInfo* FParent;
  TCreateFn FCreate;
  TPublishFn FPublish;
};

template <class C>
constexpr TCreateFn CreateFnOf() {
  if constexpr (std::is_abstract_v<C>) {
    return nullptr;
  } else if constexpr (std::is_constructible_v<C, TComponent*>) {
    return [](TComponent* AOwner) -> TObject* { return new C(AOwner); };
  } else if constexpr (std::is_default_constructible_v<C>) {
    return [](TComponent*) -> TObject* { return new C(); };
  } else {
    return nullptr;
  }
}

// A class publishes properties by declaring (at any access)
//   static void Publish(TPublisher<Class>& p);
// (include PropInfo.h for TPublisher). A class without its own Publish
// publishes exactly what its parent does.
template <class C>
constexpr TPublishFn PublishFnOf() {
  if constexpr (requires { static_cast<void (*)(TPublisher<C>&)>(&C::Publish); }) {
    return [](TPropertyTable& table) {
      TPublisher<C> p(table);
      C::Publish(p);
    };
  } else {
    return nullptr;
  }
}

// Declares a class's run-time information; leaves the access at public.
#define VITREL_CLASS(Class, Parent)                                         \
 public:                                                                    \
  using inherited = Parent;                                                 \
  static const ::vitrel::TClassInfo* ClassInfo() {                          \
    static const ::vitrel::TClassInfo info(#Class, Parent::ClassInfo(),     \
                                           ::vitrel::CreateFnOf<Class>(),   \
                                           ::vitrel::PublishFnOf<Class>()); \
    return &info;                                                           \
  }                                                                         \
  const ::vitrel::TClassInfo* ClassType() const override {                  \
    return ClassInfo();                                                     \
  }                                                                         \
  template <class>                                                          \
  friend constexpr ::vitrel::TPublishFn(::vitrel::PublishFnOf)();           \
                                                                            \
 public:

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;

  static const TClassInfo* ClassInfo();
  virtual const TClassInfo* ClassType() const { return ClassInfo(); }

  const std::string& ClassName() const { return ClassType()->Name(); }
  bool InheritsFrom(const TClassInfo* AClass) const { return ClassType()->InheritsFrom(AClass); }
  bool InheritsFrom(std::string_view AClassName) const {
    return ClassType()->InheritsFrom(AClassName);
  }
};

// The classic "as": nil stays nil, a wrong class raises EInvalidCast.
template <class T>
T* As(TObject* object) {
  if (!object) return nullptr;
  T* result = dynamic_cast<T*>(object);
  if (!result) throw EInvalidCast("Invalid class typecast");
  return result;
}

// ASCII case-insensitive comparison, as names of classes, components and
// properties are compared.
bool SameText(std::string_view a, std::string_view b);

}  // namespace vitrel
