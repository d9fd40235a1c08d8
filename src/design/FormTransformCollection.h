// The transformation collection editor: the builder's tool window in which a
// shadow control's chain is built. It lists the items in chain order, adds,
// deletes and reorders them, hands the selected item to the inspector and
// has the shadow rebuilt after every change. There is at most one.
#pragma once

#include "imaging/Transform32.h"
#include "platform/design/DesignWindow.h"

namespace vitrel {

class TAction;
class TActionList;
class TBasicAction;
class TCustomForm;
class TImageList;
class TListView;
class TPanel;
class TPopupMenu;
class TMenuItem;
class TToolBar;
class TToolButton;
class TTransform32Collection;
class TTransform32Item;

class TFormTransformCollection : public TDesignWindow {
  VITREL_CLASS(TFormTransformCollection, TDesignWindow)

  explicit TFormTransformCollection(TComponent* AOwner);
  ~TFormTransformCollection() override;
  static void Publish(TPublisher<TFormTransformCollection>& p);

  TToolBar* ToolBar1 = nullptr;
  TToolButton* ToolButton1 = nullptr;
  TToolButton* ToolButton2 = nullptr;
  TToolButton* ToolButton3 = nullptr;
  TToolButton* ToolButton4 = nullptr;
  TPanel* Panel3 = nullptr;
  TListView* ListView1 = nullptr;
  TImageList* ImageList1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Mirrow1 = nullptr;
  TMenuItem* Scale1 = nullptr;
  TMenuItem* Color1 = nullptr;
  TMenuItem* Shear1 = nullptr;
  TMenuItem* Offset1 = nullptr;
  TMenuItem* Rotate1 = nullptr;
  TActionList* actlst1 = nullptr;
  TAction* Action1 = nullptr;
  TAction* Action2 = nullptr;
  TAction* Action3 = nullptr;
  TAction* Action4 = nullptr;
  TAction* Action5 = nullptr;
  TAction* Action6 = nullptr;
  TAction* Action7 = nullptr;
  TAction* Action8 = nullptr;
  TAction* Action9 = nullptr;

  IDesigner* Designer() const { return FDesigner.get(); }
  TComponent* EditedObject() const { return FObject; }
  TCustomForm* EditedForm() const { return FForm; }
  TTransform32Collection* Transform32Collection() const { return FTransform32Collection; }

  void ItemDeleted(IDesigner* ADesigner, TPersistent* AItem) override;
  void DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) override;
  void ItemsModified(IDesigner* ADesigner) override;
  void Activated() override;

  void UpdateSelection();
  void UpdateList();
  void UpdateComponent();
  void SelectList(int Index);

  void FormClose(TObject* Sender, TCloseAction& Action);
  void ListView1Click(TObject* Sender);
  void actlst1Update(TBasicAction* Action, bool& Handled);
  void Action1Execute(TObject* Sender);
  void Action2Execute(TObject* Sender);
  void Action3Execute(TObject* Sender);
  void Action4Execute(TObject* Sender);
  void Action5Execute(TObject* Sender);
  void Action6Execute(TObject* Sender);
  void Action7Execute(TObject* Sender);
  void Action8Execute(TObject* Sender);
  void Action9Execute(TObject* Sender);

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend void ShowDisplayTransformationCollectionEditor(IDesigner* ADesigner,
                                                        TComponent* AComponent);
  void AddItem(TTransformStyle Style);
  // Tells the designer the chain changed, so that the form counts as
  // modified; the window itself already shows it and does not take the echo
  // as a change from outside.
  void ChainChanged();
  void MoveSelected(int Delta);
  void SetEditedObject(TComponent* Value);
  int SelectedRow() const;

  TDesignerRef FDesigner;
  TComponent* FObject = nullptr;
  TCustomForm* FForm = nullptr;
  TTransform32Collection* FTransform32Collection = nullptr;
  bool FTellingDesigner = false;
};

// Points the editor (the open one, else a new one owned by the application)
// at AComponent of ADesigner's form and shows it when AComponent is a shadow
// control. A designer whose root is not a form raises the framework's
// invalid-cast error.
void ShowDisplayTransformationCollectionEditor(IDesigner* ADesigner, TComponent* AComponent);

}  // namespace vitrel
