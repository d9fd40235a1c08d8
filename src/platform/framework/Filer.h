// Moving components to and from the tree of a form file (FormData.h): TWriter
// builds the tree of a root component and everything it owns, TReader builds
// or fills components from a tree. Both are the TFiler that DefineProperties
// receives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/framework/FormData.h"
#include "platform/framework/Object.h"

namespace vitrel {

class TComponent;
class TCollection;
class TCollectionItem;
class TPersistent;
class TReader;
class TStream;
class TWriter;
struct TPropInfo;

class TFiler : public TObject {
  VITREL_CLASS(TFiler, TObject)

  using TReaderProc = std::function<void(TReader&)>;
  using TWriterProc = std::function<void(TWriter&)>;
  using TStreamProc = std::function<void(TStream&)>;

  // A stored value of the object's own: the writer procedure writes exactly
  // one value (a list counts as one) when HasData is true.
  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                              const TWriterProc& WriteData, bool HasData) = 0;
  // Raw bytes: the writer procedure fills a stream, the reader procedure
  // gets a stream holding exactly those bytes, positioned at 0.
  virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                    const TStreamProc& WriteData, bool HasData) = 0;

  TComponent* Root() const { return FRoot; }

 protected:
  TComponent* FRoot = nullptr;
};

class TWriter : public TFiler {
  VITREL_CLASS(TWriter, TFiler)

  // The form of Root: its published properties in table order (sub-objects
  // as dotted names, collections item by item), its defined properties, then
  // its children (TComponent::GetChildren) in the same way.
  TFormObject WriteRootComponent(TComponent* Root);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

  // For DefineProperty writer procedures.
  void WriteInteger(int64_t Value);
  void WriteBoolean(bool Value);
  void WriteFloat(long double Value);
  void WriteSingle(float Value);
  void WriteString(const std::string& Value);
  void WriteIdent(const std::string& Value);
  void WriteBinary(std::vector<uint8_t> Value);
  void WriteListBegin();
  void WriteListEnd();

 private:
  TFormObject WriteComponentObject(TComponent* Instance, int Depth);
  void WriteProperties(TPersistent* Instance, const std::string& Prefix,
                       std::vector<TFormProperty>& Out, int Depth);
  TFormValue PropertyValue(TPersistent* Instance, const TPropInfo& Prop);
  TFormValue CollectionValue(TCollection* Collection, int Depth);
  std::string ReferenceName(const TComponent* Component) const;
  void Put(TFormValue Value);

  std::string FPrefix;
  std::vector<TFormProperty>* FOut = nullptr;
  std::vector<std::vector<TFormValue>> FValues;  // open lists of a writer procedure
};

class TReader : public TFiler {
  VITREL_CLASS(TReader, TFiler)

  // Objects nested deeper than this are refused.
  static constexpr int MaxDepth = 64;

  // Reads Form into Root, or, when Root is null, into a new instance of the
  // form's (registered) class owned by AOwner; returns the root. The root
  // and the components read are in csLoading and csReading while reading;
  // references are resolved after the whole tree, then every component read
  // gets Loaded in creation order. Any failure raises one EReadError naming
  // the component path, the property and the place in the file, after
  // freeing every component this read created.
  TComponent* ReadRootComponent(const TFormObject& Form, TComponent* Root,
                                TComponent* AOwner = nullptr);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

  // For DefineProperty reader procedures; a wrong value type raises
  // EReadError.
  TValueType NextValue() const;
  int64_t ReadInteger();
  bool ReadBoolean();
  long double ReadFloat();
  std::string ReadString();
  std::string ReadIdent();
  std::vector<uint8_t> ReadBinary();
  void ReadListBegin();
  bool EndOfList() const;
  void ReadListEnd();

 private:
  struct Fixup {
    TPersistent* Instance;
    const TPropInfo* Prop;
    std::string Name;
    std::string Where;  // context for the error
    // The collection items being read when the reference was met: a later
    // value for one of their collections frees them, and the fixup goes.
    std::vector<TCollectionItem*> Items;
  };
  struct Cursor {
    const TFormValue* Values;
    size_t Count;
    size_t Index;
  };

  // An instance of the registered component class ClassName, owned by
  // AOwner and freed again if the read fails.
  TComponent* CreateComponent(const std::string& ClassName, TComponent* AOwner);
  void ReadChild(TComponent* Parent, const TFormObject& Object, std::string ParentPath, int Depth);
  void ReadProperties(TPersistent* Instance, const std::vector<TFormProperty>& Properties);
  void ReadProperty(TPersistent* Instance, const TFormProperty& Property);
  void ReadValue(TPersistent* Instance, const TPropInfo& Prop, const TFormValue& Value);
  void ReadCollection(TCollection* Collection, const TFormValue& Value);
  void ResolveFixups();
  const TFormValue& Take();
  const TFormValue& Peek() const;
  [[noreturn]] void Fail(const std::string& Reason) const;
  std::string Where() const;
  // Where Property of Component was read from; the component's own place when
  // the form did not give it (or Property is empty).
  TFormPlace PlaceOf(const TComponent* Component, const std::string& Property) const;
  void Rollback(TComponent* Root, bool RootCreated);

  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoaded;
  // What each component was read from, for the places of errors found after
  // reading (Loaded).
  std::unordered_map<const TComponent*, const TFormObject*> FLoadedObjects;
  std::vector<Fixup> FFixups;
  std::vector<TCollectionItem*> FItems;
  // Error context: component path, property path, place.
  std::string FPath;
  std::string FProperty;
  TFormPlace FPlace;
  // DefineProperties lookup.
  const std::string* FWanted = nullptr;
  const TFormValue* FWantedValue = nullptr;
  bool FFound = false;
  std::vector<Cursor> FCursors;
};

}  // namespace vitrel
