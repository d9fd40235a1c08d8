// The base of every property editor: one property of one or more edited
// objects (a multi-selection), reached through the framework's published
// property tables. The inspector creates an editor per row and use; editors
// keep no state of their own beyond what they edit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/design/Designer.h"
#include "platform/design/PropertyAttributes.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

class TPersistent;
class TPropertyEditor;

using TGetStrProc = std::function<void(const std::string& Value)>;
using TGetPropProc = std::function<void(std::unique_ptr<TPropertyEditor> Prop)>;

class TPropertyEditor : public TObject {
  VITREL_CLASS(TPropertyEditor, TObject)

  TPropertyEditor(IDesigner* ADesigner, int APropCount);
  ~TPropertyEditor() override;

  // Where edited object Index and its property are; every index from 0 to
  // PropCount - 1 is set before the editor is used.
  void SetPropEntry(int Index, TPersistent* AInstance, const TPropInfo* APropInfo);
  virtual void Initialize() {}

  // The operations the inspector calls.
  virtual TPropertyAttributes GetAttributes() const;
  virtual std::string GetName() const;
  virtual std::string GetValue() const;
  // Raises the framework's conversion error for text that does not fit; on
  // success the designer hears of the change (Modified).
  virtual void SetValue(const std::string& Value);
  virtual void GetValues(const TGetStrProc& Proc) const;
  virtual void GetProperties(const TGetPropProc& Proc) const;
  // The dialog button or a double click: by default, with a value list,
  // the next value of it (as a double click does in the inspector).
  virtual void Edit();
  // True when every edited object has the same value.
  virtual bool AllEqual() const;
  // Back to the value the property has when it is not stored: its default.
  virtual void Revert();
  // What the inspector shows for the value: GetValue, or "" when the values
  // of a multi-selection differ.
  std::string GetVisualValue() const;

  // Edited object Index, the classic GetComponent(i). Raises EListError
  // outside 0..PropCount-1.
  TPersistent* GetComponent(int Index) const;
  int PropCount() const { return static_cast<int>(FProps.size()); }
  const TPropInfo* GetPropInfo() const { return FProps.empty() ? nullptr : FProps[0].Prop; }
  const std::string& GetPropType() const;
  IDesigner* Designer() const { return FDesigner.get(); }
  // The modification notice, through the designer.
  void Modified();

 protected:
  int64_t GetOrdValue() const { return GetOrdValueAt(0); }
  int64_t GetOrdValueAt(int Index) const;
  void SetOrdValue(int64_t Value);
  long double GetFloatValue() const { return GetFloatValueAt(0); }
  long double GetFloatValueAt(int Index) const;
  void SetFloatValue(long double Value);
  std::string GetStrValue() const { return GetStrValueAt(0); }
  std::string GetStrValueAt(int Index) const;
  void SetStrValue(const std::string& Value);
  TObject* GetObjValue() const { return GetObjValueAt(0); }
  TObject* GetObjValueAt(int Index) const;
  void SetObjValue(TObject* Value);
  // The property's text through the framework's conversions, on every
  // edited object (references and handlers looked up in the designed form).
  void SetPropTextAll(const std::string& Value);
  TComponent* Root() const;
  // The edited objects and properties of another editor of the same rows.
  void CopyEntries(const TPropertyEditor& From) { FProps = From.FProps; }

 private:
  struct TEntry {
    TPersistent* Instance = nullptr;
    const TPropInfo* Prop = nullptr;
  };
  const TEntry& Entry(int Index) const;
  // Runs Apply on every edited object; the designer hears once afterwards.
  void ForEach(const std::function<void(const TEntry&)>& Apply);

  TDesignerRef FDesigner;
  std::vector<TEntry> FProps;
};

// What makes an editor of a registered editor class.
struct TPropertyEditorClass {
  std::string Name;
  std::function<std::unique_ptr<TPropertyEditor>(IDesigner*, int)> Create;
  explicit operator bool() const { return static_cast<bool>(Create); }
};

template <class E>
TPropertyEditorClass PropertyEditorClassOf() {
  static_assert(std::is_base_of_v<TPropertyEditor, E>, "a property editor");
  return {E::ClassInfo()->Name(), [](IDesigner* ADesigner, int APropCount) {
            return std::unique_ptr<TPropertyEditor>(new E(ADesigner, APropCount));
          }};
}

}  // namespace vitrel
