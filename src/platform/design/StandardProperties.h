// The property editors of the framework's property kinds; the registry
// picks one by kind where nothing more specific is registered.
#pragma once

#include <string>

#include "platform/design/PropertyEditor.h"

namespace vitrel {

// Integers, enumerations, booleans and sets: values that are one ordinal.
class TOrdinalProperty : public TPropertyEditor {
  VITREL_CLASS(TOrdinalProperty, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  bool AllEqual() const override;
};

// Decimal text within the property's width.
class TIntegerProperty : public TOrdinalProperty {
  VITREL_CLASS(TIntegerProperty, TOrdinalProperty)
  using TOrdinalProperty::TOrdinalProperty;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

class TInt64Property : public TPropertyEditor {
  VITREL_CLASS(TInt64Property, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  bool AllEqual() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

class TFloatProperty : public TPropertyEditor {
  VITREL_CLASS(TFloatProperty, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  bool AllEqual() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

class TStringProperty : public TPropertyEditor {
  VITREL_CLASS(TStringProperty, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  bool AllEqual() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

// The value names of the enumeration, in ordinal order.
class TEnumProperty : public TOrdinalProperty {
  VITREL_CLASS(TEnumProperty, TOrdinalProperty)
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& Proc) const override;
  void SetValue(const std::string& Value) override;
};

// "False" and "True".
class TBoolProperty : public TEnumProperty {
  VITREL_CLASS(TBoolProperty, TEnumProperty)
  using TEnumProperty::TEnumProperty;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& Proc) const override;
  void SetValue(const std::string& Value) override;
};

// "[a,b]"; one boolean sub-property per element of the enumeration.
class TSetProperty : public TOrdinalProperty {
  VITREL_CLASS(TSetProperty, TOrdinalProperty)
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetProperties(const TGetPropProc& Proc) const override;
};

// One element of a set: "True" when the set holds it.
class TSetElementProperty : public TPropertyEditor {
  VITREL_CLASS(TSetElementProperty, TPropertyEditor)
  // Edits element AElement of the set property of AParent's objects.
  TSetElementProperty(const TSetProperty& AParent, int AElement);
  TPropertyAttributes GetAttributes() const override;
  std::string GetName() const override;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& Proc) const override;
  void SetValue(const std::string& Value) override;
  bool AllEqual() const override;
  int Element() const { return FElement; }

 private:
  int FElement;
};

// A persistent sub-object: its class name in parentheses, and its own
// published properties as sub-properties.
class TClassProperty : public TPropertyEditor {
  VITREL_CLASS(TClassProperty, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void GetProperties(const TGetPropProc& Proc) const override;
};

// A collection: "(TFooCollection)" with a dialog button that opens the
// builder's collection editor.
class TCollectionProperty : public TClassProperty {
  VITREL_CLASS(TCollectionProperty, TClassProperty)
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// A reference to another component: the names of the designed form's
// components that fit, sorted; "" for none.
class TComponentProperty : public TPropertyEditor {
  VITREL_CLASS(TComponentProperty, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  bool AllEqual() const override;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& Proc) const override;
  void SetValue(const std::string& Value) override;
};

// An event: the name of its handler. A name the form has no code for is
// kept as a name (the designed form has no code).
class TMethodProperty : public TPropertyEditor {
  VITREL_CLASS(TMethodProperty, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  bool AllEqual() const override;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& Proc) const override;
  void SetValue(const std::string& Value) override;
  // A double click: names a handler after the component and the event
  // ("PlayButtonClick") when none is set.
  void Edit() override;
  // The handler name Edit would give.
  std::string TrimmedMethodName() const;
};

}  // namespace vitrel
