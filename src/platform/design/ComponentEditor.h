// Component editors: the context-menu verbs of a component on the designed
// form and what a double click on it does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/design/Designer.h"
#include "platform/framework/Object.h"

namespace vitrel {

class TComponent;

class TComponentEditor : public TObject {
  VITREL_CLASS(TComponentEditor, TObject)

  TComponentEditor(TComponent* AComponent, IDesigner* ADesigner);

  // A double click on the component.
  virtual void Edit() {}
  virtual int GetVerbCount() const { return 0; }
  // The text of context-menu entry Index; "" outside 0..GetVerbCount-1.
  virtual std::string GetVerb(int Index) const;
  virtual void ExecuteVerb(int Index);

  TComponent* Component() const { return FComponent; }
  IDesigner* Designer() const { return FDesigner.get(); }

 private:
  TComponent* FComponent;
  TDesignerRef FDesigner;
};

// The editor of components without one of their own: a double click names
// a handler for the component's main event (OnCreate, OnChange or OnClick,
// else its first event) unless that event has one already.
class TDefaultEditor : public TComponentEditor {
  VITREL_CLASS(TDefaultEditor, TComponentEditor)
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

struct TComponentEditorClass {
  std::string Name;
  std::function<std::unique_ptr<TComponentEditor>(TComponent*, IDesigner*)> Create;
  explicit operator bool() const { return static_cast<bool>(Create); }
};

template <class E>
TComponentEditorClass ComponentEditorClassOf() {
  static_assert(std::is_base_of_v<TComponentEditor, E>, "a component editor");
  return {E::ClassInfo()->Name(), [](TComponent* AComponent, IDesigner* ADesigner) {
            return std::unique_ptr<TComponentEditor>(new E(AComponent, ADesigner));
          }};
}

}  // namespace vitrel
