/*
 * Publishes and copies the settings of a report column, and passes column changes on to the owning
 * list view, which then repaints as a whole.
 */
#include "platform/controls/ListColumns.h"

#include "platform/controls/ListView.h"

namespace vitrel {

void TListColumn::Publish(TPublisher<TListColumn>& p) {
  // The defaults repeat the field initialisers, such as 50 for FWidth, so the two must change
  // together.
  p.Enum("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment, AlignmentType,
         taLeftJustify)
      .Bool("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize, false)
      .String("Caption", &TListColumn::Caption, &TListColumn::SetCaption)
      .Int("Width", &TListColumn::Width, &TListColumn::SetWidth, 50);
}

std::string TListColumn::DisplayName() const {
  return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption;
}

void TListColumn::Assign(TPersistent* Source) {
  auto* c = dynamic_cast<TListColumn*>(Source);
  if (!c) {
    TCollectionItem::Assign(Source);
    return;
  }
  FAlignment = c->FAlignment;
  FAutoSize = c->FAutoSize;
  FCaption = c->FCaption;
  FWidth = c->FWidth;
  // The fields are written directly, so one notification covers all four.
  Changed(false);
}

TListColumns::TListColumns(TListView* AOwner)
    : TOwnedCollection(AOwner, TListColumn::ClassInfo()), FListView(AOwner) {}

void TListColumns::Update(TCollectionItem*) {
  FListView->Invalidate();
}

}  // namespace vitrel
