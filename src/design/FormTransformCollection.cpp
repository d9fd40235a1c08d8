/*
 * Edits the transformation chain of a shadow layer control in place, with no working copy and no
 * cancel. Each list row stands for the chain entry at the same index and carries its pointer, so a
 * change to the chain is followed by a change to the rows. Selecting a row passes the item to the
 * designer, and a change is reported to it through ChainChanged. The chain and the edited
 * component are borrowed, so the window closes and drops its pointers when the component or its
 * form's designer goes away.
 */
#include "design/FormTransformCollection.h"

#include "controls/ShadowLayerControl.h"
#include "platform/controls/Action.h"
#include "platform/controls/ActionList.h"
#include "platform/controls/Application.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/Panel.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ToolButton.h"
#include "platform/framework/Exceptions.h"

namespace vitrel {

namespace {

std::string RowCaption(int Index, const TTransform32Item* Item) {
  return Format("%d - %s", Index, Item->ClassName().c_str());
}

}  // namespace

TFormTransformCollection::TFormTransformCollection(TComponent* AOwner) : TDesignWindow(AOwner) {}

TFormTransformCollection::~TFormTransformCollection() {
  // Takes back the free notification if one is still registered. After FormClose the object is
  // already null and this does nothing.
  SetEditedObject(nullptr);
}

void TFormTransformCollection::Publish(TPublisher<TFormTransformCollection>& p) {
  using T = TFormTransformCollection;
  p.Field("ToolBar1", &T::ToolBar1)
      .Field("ToolButton1", &T::ToolButton1)
      .Field("ToolButton2", &T::ToolButton2)
      .Field("ToolButton3", &T::ToolButton3)
      .Field("ToolButton4", &T::ToolButton4)
      .Field("Panel3", &T::Panel3)
      .Field("ListView1", &T::ListView1)
      .Field("ImageList1", &T::ImageList1)
      .Field("PopupMenu1", &T::PopupMenu1)
      .Field("Mirrow1", &T::Mirrow1)
      .Field("Scale1", &T::Scale1)
      .Field("Color1", &T::Color1)
      .Field("Shear1", &T::Shear1)
      .Field("Offset1", &T::Offset1)
      .Field("Rotate1", &T::Rotate1)
      .Field("actlst1", &T::actlst1)
      .Field("Action1", &T::Action1)
      .Field("Action2", &T::Action2)
      .Field("Action3", &T::Action3)
      .Field("Action4", &T::Action4)
      .Field("Action5", &T::Action5)
      .Field("Action6", &T::Action6)
      .Field("Action7", &T::Action7)
      .Field("Action8", &T::Action8)
      .Field("Action9", &T::Action9)
      .Handler("FormClose", &T::FormClose)
      .Handler("ListView1Click", &T::ListView1Click)
      .Handler("actlst1Update", &T::actlst1Update)
      .Handler("Action1Execute", &T::Action1Execute)
      .Handler("Action2Execute", &T::Action2Execute)
      .Handler("Action3Execute", &T::Action3Execute)
      .Handler("Action4Execute", &T::Action4Execute)
      .Handler("Action5Execute", &T::Action5Execute)
      .Handler("Action6Execute", &T::Action6Execute)
      .Handler("Action7Execute", &T::Action7Execute)
      .Handler("Action8Execute", &T::Action8Execute)
      .Handler("Action9Execute", &T::Action9Execute);
}

void TFormTransformCollection::SetEditedObject(TComponent* Value) {
  // Opening the editor again on the same component keeps the one registration it has.
  if (Value == FObject) return;
  if (FObject) FObject->RemoveFreeNotification(this);
  FObject = Value;
  if (FObject) FObject->FreeNotification(this);
}

void TFormTransformCollection::Notification(TComponent* AComponent, TOperation Operation) {
  TDesignWindow::Notification(AComponent, Operation);
  // Freed without the designer's word (never the case in the builder): the
  // chain goes with it, so nothing may point at it any more.
  if (Operation == opRemove && AComponent == FObject) {
    // Set directly and not through SetEditedObject, which would call RemoveFreeNotification on a
    // component that is being destroyed. FormClose then finds null and leaves it alone too.
    FObject = nullptr;
    FTransform32Collection = nullptr;
    if (ListView1) ListView1->Items()->Clear();
    Close();
  }
}

int TFormTransformCollection::SelectedRow() const {
  TListItem* selected = ListView1->Selected();
  return selected ? selected->Index() : -1;
}

// Rebuilds every row, so the selection is lost and a caller that needs one must set it again with
// SelectList. Without a chain the list is left empty.
void TFormTransformCollection::UpdateList() {
  TListItems* rows = ListView1->Items();
  rows->Clear();
  if (!FTransform32Collection) return;
  rows->BeginUpdate();
  try {
    const std::vector<TTransform32Item*>& chain = FTransform32Collection->List();
    for (size_t i = 0; i < chain.size(); ++i) {
      TListItem* row = rows->Add();
      row->SetCaption(RowCaption(static_cast<int>(i), chain[i]));
      row->SetData(chain[i]);
    }
  } catch (...) {
    rows->EndUpdate();
    throw;
  }
  rows->EndUpdate();
}

void TFormTransformCollection::UpdateSelection() {
  if (!FTransform32Collection || !FDesigner) return;
  TDesignerSelections list;
  TListItem* selected = ListView1->Selected();
  if (!selected) {
    FDesigner->ClearSelection();
    return;
  }
  // The cast is unchecked and relies on UpdateList and AddItem, which store nothing but
  // TTransform32Item pointers in the rows.
  auto* item = static_cast<TTransform32Item*>(selected->Data());
  // An item of style tsNone is not offered to the designer, which then gets an empty selection.
  if (item && item->TransformStyle() != tsNone) list.Add(item);
  FDesigner->SetSelections(list);
}

void TFormTransformCollection::UpdateComponent() {
  if (!FTransform32Collection) return;
  // An edited component of another type, or none, is passed over.
  if (auto* shadow = dynamic_cast<TCustomShadowLayerControl*>(FObject)) shadow->ImageChanged();
}

// Clears the old selection first, so that at most one row is selected. An index out of range, such
// as -1, leaves none.
void TFormTransformCollection::SelectList(int Index) {
  ListView1->ClearSelection();
  if (Index >= 0 && Index < ListView1->Items()->Count())
    ListView1->Items()->Item(Index)->SetSelected(true);
}

void TFormTransformCollection::Activated() {
  if (FDesigner) FDesigner->Activate();
  UpdateSelection();
}

void TFormTransformCollection::ListView1Click(TObject*) {
  UpdateSelection();
}

void TFormTransformCollection::ChainChanged() {
  if (!FDesigner) return;
  // Modified can come back to this window as ItemsModified. The flag keeps that from rebuilding
  // the list, which would drop the selection just made.
  FTellingDesigner = true;
  try {
    FDesigner->Modified();
  } catch (...) {
    // Left set after an exception, the flag would make the window ignore later changes made
    // elsewhere.
    FTellingDesigner = false;
    throw;
  }
  FTellingDesigner = false;
}

void TFormTransformCollection::ItemsModified(IDesigner*) {
  if (FTellingDesigner) return;
  UpdateList();
  UpdateComponent();
}

void TFormTransformCollection::ItemDeleted(IDesigner*, TPersistent* AItem) {
  if (AItem && AItem == FObject) Close();
}

void TFormTransformCollection::DesignerClosed(IDesigner* ADesigner, bool) {
  // The root is compared, so closing the designer of another form leaves this window open.
  if (ADesigner && FForm && ADesigner->GetRoot() == FForm) Close();
}

void TFormTransformCollection::FormClose(TObject*, TCloseAction& Action) {
  FDesigner.reset();
  FForm = nullptr;
  // Done while the component still exists, so that it no longer keeps this window on its
  // notification list.
  SetEditedObject(nullptr);
  FTransform32Collection = nullptr;
  Action = caFree;
}

void TFormTransformCollection::actlst1Update(TBasicAction*, bool&) {
  const int row = SelectedRow();
  const int count = ListView1->Items()->Count();
  for (TAction* add : {Action1, Action2, Action6, Action7, Action8, Action9}) add->SetEnabled(true);
  // With three rows, row 0 can be deleted or moved down and row 2 deleted or moved up. With no
  // selection the row is -1 and all three are off.
  const bool canDelete = row >= 0;
  Action3->SetEnabled(canDelete);
  Action4->SetEnabled(canDelete && row > 0);
  Action5->SetEnabled(canDelete && row < count - 1);
}

void TFormTransformCollection::AddItem(TTransformStyle Style) {
  if (!FTransform32Collection) return;
  TTransform32Item* item = CreateTransform32Item(Style, FTransform32Collection);
  // One row is added at the end instead of a rebuild, so the existing selection stays. The caption
  // takes its number from the row's index once it is in the list.
  TListItem* row = ListView1->Items()->Add();
  row->SetCaption(RowCaption(row->Index(), item));
  row->SetData(item);
  ChainChanged();
}

void TFormTransformCollection::Action1Execute(TObject*) {
  AddItem(tsScale);
}

void TFormTransformCollection::Action2Execute(TObject*) {
  AddItem(tsMirrow);
}

void TFormTransformCollection::Action6Execute(TObject*) {
  AddItem(tsColor);
}

void TFormTransformCollection::Action7Execute(TObject*) {
  AddItem(tsShear);
}

void TFormTransformCollection::Action8Execute(TObject*) {
  AddItem(tsOffset);
}

void TFormTransformCollection::Action9Execute(TObject*) {
  AddItem(tsRotate);
}

void TFormTransformCollection::Action3Execute(TObject*) {
  const int row = SelectedRow();
  if (!FTransform32Collection || row < 0) return;
  std::vector<TTransform32Item*>& chain = FTransform32Collection->List();
  if (row >= static_cast<int>(chain.size())) return;
  TTransform32Item* item = chain[static_cast<size_t>(row)];
  // The chain holds plain pointers, so this only unlinks the item. The rows are rebuilt and the
  // designer's selection is replaced before the delete, so neither is left with the freed pointer;
  // with no rows left, UpdateSelection clears the selection.
  chain.erase(chain.begin() + row);
  UpdateList();
  if (ListView1->Items()->Count() > 0) SelectList(0);
  // The inspector lets go of the item before it is freed.
  UpdateSelection();
  delete item;
  UpdateComponent();
  ChainChanged();
}

void TFormTransformCollection::MoveSelected(int Delta) {
  const int row = SelectedRow();
  if (!FTransform32Collection || row < 0) return;
  std::vector<TTransform32Item*>& chain = FTransform32Collection->List();
  // Row 2 with a Delta of -1 swaps entries 2 and 1. Row 0 would give -1 and is left alone, as is
  // the last row with +1.
  const int to = row + Delta;
  if (to < 0 || to >= static_cast<int>(chain.size())) return;
  std::swap(chain[static_cast<size_t>(row)], chain[static_cast<size_t>(to)]);
  UpdateList();
  // Selects the item at its new place, so that repeated moves carry the same item along.
  SelectList(to);
  UpdateComponent();
  ChainChanged();
}

void TFormTransformCollection::Action4Execute(TObject*) {
  MoveSelected(-1);
}

void TFormTransformCollection::Action5Execute(TObject*) {
  MoveSelected(+1);
}

void ShowDisplayTransformationCollectionEditor(IDesigner* ADesigner, TComponent* AComponent) {
  TFormTransformCollection* window = nullptr;
  // Only one such window is kept: one already owned by Application is turned to the new component,
  // and a new one is made only if none is found.
  for (int i = 0; i < Application->ComponentCount() && !window; ++i)
    window = dynamic_cast<TFormTransformCollection*>(Application->Components(i));
  if (!window) window = NewForm<TFormTransformCollection>(Application);
  window->FDesigner = ADesigner;
  window->FForm = As<TCustomForm>(ADesigner ? ADesigner->GetRoot() : nullptr);
  // Without a designer or a root form the window could not tell in DesignerClosed when to close,
  // so it is not opened.
  if (!window->FForm) throw EInvalidCast("Invalid class typecast");
  window->SetEditedObject(AComponent);
  auto* shadow = dynamic_cast<TCustomShadowLayerControl*>(AComponent);
  if (!shadow) return;
  // The control's own chain, so edits take effect on it directly.
  window->FTransform32Collection = shadow->Transformation();
  window->UpdateList();
  window->Show();
  window->BringToFront();
}

}  // namespace vitrel
