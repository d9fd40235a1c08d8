/*
 * Lets the user add, delete, reorder and edit the items of one collection, with a list beside a
 * property grid. Edit binds the window to a designer, an owning object and its collection. The
 * buttons run their edits through Change, which reports to the designer; the report comes back as
 * ItemsModified, which reads the list again and shows the selected item. Detach lets go of all
 * three when the owner is deleted or the designer closes.
 */
#include "designer/CollectionEditor.h"

#include "designer/PropertyGrid.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Panel.h"
#include "platform/controls/SpeedButton.h"
#include "platform/design/FormDesigner.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/Exceptions.h"

namespace vitrel::tool {

TCollectionEditor::TCollectionEditor(TComponent* AOwner) : TDesignWindow(AOwner) {
  SetBounds(120, 120, 460, 320);
  auto* bar = new TPanel(this);
  bar->SetParent(this);
  bar->SetAlign(alTop);
  bar->SetHeight(26);
  bar->SetBevelOuter(bvNone);
  bar->SetCaption("");
  auto button = [bar](const char* Caption, int32_t Left) {
    auto* b = new TSpeedButton(bar);
    b->SetParent(bar);
    b->SetCaption(Caption);
    b->SetFlat(true);
    b->SetBounds(Left, 2, 60, 22);
    return b;
  };
  FAdd = button("Add", 2);
  FDelete = button("Delete", 64);
  FUp = button("Up", 126);
  FDown = button("Down", 188);
  FList = new TListBox(this);
  FList->SetParent(this);
  FList->SetAlign(alLeft);
  FList->SetWidth(180);
  FInspector = new TPropertyGrid(this);
  FInspector->SetParent(this);
  FInspector->SetAlign(alClient);
  FList->OnClick = [this](TObject*) { ShowItem(); };
  FAdd->OnClick = [this](TObject*) {
    Change([this] { FCollection->Add(); });
    // The new item is the last row: with three items before, row 3 is picked.
    FList->SetItemIndex(FList->Count() - 1);
    ShowItem();
  };
  FDelete->OnClick = [this](TObject*) {
    const int i = FList->ItemIndex();
    if (i < 0) return;
    // The grid lets go of the item before Delete destroys it.
    FInspector->SetObjects({});
    Change([this, i] { FCollection->Delete(i); });
    // Deleting row 2 of three leaves two rows and picks row 1; deleting the only row gives -1, and
    // ShowItem empties the grid.
    FList->SetItemIndex(std::min(i, FList->Count() - 1));
    ShowItem();
  };
  auto move = [this](int By) {
    const int i = FList->ItemIndex();
    // With three items, Down on row 2 would give 3 and is refused. The collection is read only
    // when a row is picked, and rows exist only while a collection is set.
    if (i < 0 || i + By < 0 || i + By >= FCollection->Count()) return;
    Change([this, i, By] { FCollection->Items(i)->SetIndex(i + By); });
    FList->SetItemIndex(i + By);
    ShowItem();
  };
  // Undo and redo work here as in the designer's window.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) {
    auto* designer = dynamic_cast<TFormDesigner*>(FDesigner.get());
    // While the grid is editing text, Ctrl+Z stays with the text.
    if (!designer || !Shift.Contains(ssCtrl) || FInspector->Editing()) return;
    try {
      if (Key == 'Z' && designer->CanUndo()) designer->Undo();
      if (Key == 'Y' && designer->CanRedo()) designer->Redo();
    } catch (const Exception& e) {
      FInspector->OnError(e.Message());
    }
    // The key is swallowed even when there was nothing to undo or redo.
    if (Key == 'Z' || Key == 'Y') Key = 0;
  };
  FUp->OnClick = [move](TObject*) { move(-1); };
  FDown->OnClick = [move](TObject*) { move(1); };
}

void TCollectionEditor::Edit(IDesigner* Designer, TPersistent* Instance, TCollection* Collection,
                             const std::string& PropertyName) {
  FDesigner = TDesignerRef(Designer);
  FInstance = Instance;
  FCollection = Collection;
  auto* component = dynamic_cast<TComponent*>(Instance);
  // A component as owner gives "Editing ImageList1.Images"; any other owner gives just "Editing
  // Images".
  SetCaption("Editing " + (component ? component->Name() + "." : std::string()) + PropertyName);
  FInspector->SetDesigner(Designer);
  FInspector->SetObjects({});
  Fill();
  Show();
}

void TCollectionEditor::Change(const std::function<void()>& Action) {
  if (!FCollection || !FDesigner) return;
  Action();
  // Recorded for undo and heard by every design window, this one too.
  FDesigner->Modified();
}

void TCollectionEditor::Fill() {
  // Clear loses the picked row, so it is remembered and then capped: row 4 with three items left
  // becomes row 2, and an empty list gives -1.
  const int index = FList->ItemIndex();
  FList->Items()->BeginUpdate();
  FList->Items()->Clear();
  for (int i = 0; FCollection && i < FCollection->Count(); ++i)
    FList->Items()->Add(std::to_string(i) + " - " + FCollection->Items(i)->DisplayName());
  FList->Items()->EndUpdate();
  FList->SetItemIndex(std::min(index, FList->Count() - 1));
}

void TCollectionEditor::ShowItem() {
  const int i = FList->ItemIndex();
  // The row may outlive its item, so it is checked against the collection too, not just the list.
  if (!FCollection || i < 0 || i >= FCollection->Count()) {
    FInspector->SetObjects({});
    FInspector->SetDesigner(nullptr);
    return;
  }
  FInspector->SetDesigner(FDesigner.get());
  FInspector->SetObjects({FCollection->Items(i)});
}

void TCollectionEditor::Detach() {
  FInspector->SetDesigner(nullptr);
  FInspector->SetObjects({});
  FList->Items()->Clear();
  // With no collection, Change and ItemsModified do nothing until the next Edit.
  FCollection = nullptr;
  FInstance = nullptr;
  FDesigner = TDesignerRef();
  Hide();
}

void TCollectionEditor::ItemDeleted(IDesigner* ADesigner, TPersistent* AItem) {
  TDesignWindow::ItemDeleted(ADesigner, AItem);
  if (AItem == FInstance) Detach();
}

void TCollectionEditor::ItemsModified(IDesigner* ADesigner) {
  TDesignWindow::ItemsModified(ADesigner);
  if (!FCollection || ADesigner != FDesigner.get()) return;
  // An undo may have made the items anew: the inspector lets go of the old
  // one before the list is read again.
  FInspector->SetObjects({});
  Fill();
  ShowItem();
}

void TCollectionEditor::DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) {
  TDesignWindow::DesignerClosed(ADesigner, AGoingDormant);
  if (ADesigner == FDesigner.get()) Detach();
}

}  // namespace vitrel::tool
