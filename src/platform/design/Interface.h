// Reference-counted interfaces, as the builder hands them out: whoever keeps
// one holds a TInterfaceRef, and the object goes when the last one is let go.
#pragma once

#include <cstdint>
#include <utility>

namespace vitrel {

class IInterface {
 public:
  virtual int32_t AddRef() = 0;
  // Frees the object when the count reaches 0; returns the new count.
  virtual int32_t Release() = 0;

 protected:
  virtual ~IInterface() = default;
};

// Counts for a class that implements interfaces; it starts at 0, so the
// first TInterfaceRef takes the object over.
class TInterfacedObject : public virtual IInterface {
 public:
  int32_t AddRef() override { return ++FRefCount; }
  int32_t Release() override {
    const int32_t count = --FRefCount;
    if (count == 0) delete this;
    return count;
  }
  int32_t RefCount() const { return FRefCount; }

 private:
  int32_t FRefCount = 0;
};

template <class T>
class TInterfaceRef {
 public:
  TInterfaceRef() = default;
  TInterfaceRef(std::nullptr_t) {}
  TInterfaceRef(T* Value) : FValue(Value) {
    if (FValue) FValue->AddRef();
  }
  TInterfaceRef(const TInterfaceRef& Other) : TInterfaceRef(Other.FValue) {}
  TInterfaceRef(TInterfaceRef&& Other) noexcept : FValue(std::exchange(Other.FValue, nullptr)) {}
  template <class U>
  TInterfaceRef(const TInterfaceRef<U>& Other) : TInterfaceRef(Other.get()) {}
  ~TInterfaceRef() { reset(); }
  TInterfaceRef& operator=(TInterfaceRef Other) noexcept {
    std::swap(FValue, Other.FValue);
    return *this;
  }
  void reset() {
    if (T* old = std::exchange(FValue, nullptr)) old->Release();
  }
  T* get() const { return FValue; }
  T* operator->() const { return FValue; }
  T& operator*() const { return *FValue; }
  explicit operator bool() const { return FValue != nullptr; }
  bool operator==(const TInterfaceRef& Other) const { return FValue == Other.FValue; }
  bool operator==(const T* Other) const { return FValue == Other; }

 private:
  T* FValue = nullptr;
};

}  // namespace vitrel
