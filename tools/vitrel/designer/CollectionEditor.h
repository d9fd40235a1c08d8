// The designer's collection editor: the items of one collection property
// (an image list's Images, a list view's Columns), added, deleted and
// moved, each edited in an inspector of its own. It follows the designed
// form: when the component that holds the collection goes, it lets go.
#pragma once

#include <string>

#include "platform/design/DesignWindow.h"

namespace vitrel {
class TCollection;
class TListBox;
class TSpeedButton;
}  // namespace vitrel

namespace vitrel::tool {

class TPropertyGrid;

class TCollectionEditor : public TDesignWindow {
  VITREL_CLASS(TCollectionEditor, TDesignWindow)

  explicit TCollectionEditor(TComponent* AOwner);

  // Edits Collection, the property PropertyName of Instance.
  void Edit(IDesigner* Designer, TPersistent* Instance, TCollection* Collection,
            const std::string& PropertyName);
  TCollection* Collection() const { return FCollection; }
  TPersistent* Instance() const { return FInstance; }
  TListBox* List() const { return FList; }
  TPropertyGrid* Inspector() const { return FInspector; }
  TSpeedButton* AddButton() const { return FAdd; }
  TSpeedButton* DeleteButton() const { return FDelete; }
  TSpeedButton* UpButton() const { return FUp; }
  TSpeedButton* DownButton() const { return FDown; }

  void ItemDeleted(IDesigner* ADesigner, TPersistent* AItem) override;
  void ItemsModified(IDesigner* ADesigner) override;
  void DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) override;

 private:
  void Detach();
  void Fill();
  void ShowItem();
  void Change(const std::function<void()>& Action);

  TDesignerRef FDesigner;
  TPersistent* FInstance = nullptr;
  TCollection* FCollection = nullptr;
  TListBox* FList = nullptr;
  TPropertyGrid* FInspector = nullptr;
  TSpeedButton* FAdd = nullptr;
  TSpeedButton* FDelete = nullptr;
  TSpeedButton* FUp = nullptr;
  TSpeedButton* FDown = nullptr;
};

}  // namespace vitrel::tool
