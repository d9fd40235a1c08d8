/*
 * Keeps the rows of a list view and reads and writes their binary form. Edits to a caption, image
 * index or subitem run through the row's Changed to the list's Changed, which calls the view's
 * ItemsChanged at once or, inside BeginUpdate and EndUpdate, notes the change for later. Selection
 * and focus are decided by the view, so the row's setters hand those requests to it.
 */
#include "platform/controls/ListItems.h"

#include <cstring>

#include "platform/controls/ListView.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"

namespace vitrel {

TListItem::TListItem(TListItems* AOwner)
    : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
  // Subitems are edited through the TStrings that SubItems hands out, so this hook is how the view
  // learns of it.
  FSubItems->OnChange = [this](TObject*) { Changed(); };
}

TListItem::~TListItem() {
  // Unhooked first, so that nothing the list does during its own destruction calls back into this
  // row.
  FSubItems->OnChange = {};
}

TListView* TListItem::ListView() const {
  return FOwner->Owner();
}

int TListItem::Index() const {
  // Searches the list from the front, so the cost grows with the row's position; no index is
  // cached that an insert or delete could make stale.
  return FOwner->IndexOf(this);
}

void TListItem::Changed() {
  FOwner->Changed();
}

void TListItem::SetCaption(const std::string& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Changed();
}

void TListItem::SetImageIndex(int32_t Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed();
}

void TListItem::SetSelected(bool Value) {
  ListView()->ItemSelected(this, Value);
}

bool TListItem::Focused() const {
  return ListView()->ItemFocused() == this;
}

void TListItem::SetFocused(bool Value) {
  if (Value)
    ListView()->SetItemFocused(this);
  else if (Focused())
    ListView()->SetItemFocused(nullptr);
}

void TListItem::MakeVisible() {
  ListView()->MakeVisible(Index());
}

void TListItem::Assign(TPersistent* Source) {
  auto* item = dynamic_cast<TListItem*>(Source);
  if (!item) {
    TPersistent::Assign(Source);
    return;
  }
  // The selected state is not copied: the target keeps its own.
  FCaption = item->FCaption;
  FSubItems->Assign(item->FSubItems.get());
  FData = item->FData;
  FImageIndex = item->FImageIndex;
  Changed();
}

TListItems::TListItems(TListView* AOwner) : FOwner(AOwner) {}

TListItems::~TListItems() = default;

TPersistent* TListItems::GetOwner() const {
  return FOwner;
}

TListItem* TListItems::Item(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FItems[size_t(Index)].get();
}

TListItem* TListItems::Add() {
  return Insert(Count());
}

TListItem* TListItems::Insert(int Index) {
  if (Index < 0 || Index > Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  auto item = std::make_unique<TListItem>(this);
  TListItem* raw = item.get();
  FItems.insert(FItems.begin() + Index, std::move(item));
  Changed();
  return raw;
}

void TListItems::Delete(int Index) {
  TListItem* item = Item(Index);
  // The view must drop its focus pointer while the row still exists. For a bad index Item has
  // raised before this point.
  FOwner->ItemRemoved(item);
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TListItems::Clear() {
  if (FItems.empty()) return;
  for (auto& item : FItems) FOwner->ItemRemoved(item.get());
  FItems.clear();
  Changed();
}

int TListItems::IndexOf(const TListItem* Value) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Value) return static_cast<int>(i);
  return -1;
}

void TListItems::BeginUpdate() {
  ++FUpdateCount;
}

void TListItems::EndUpdate() {
  // Brackets nest: with two open, the first EndUpdate only lowers the count to 1 and the second
  // reports. An EndUpdate without a bracket does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) {
    FChanged = false;
    FOwner->ItemsChanged();
  }
}

void TListItems::Changed() {
  if (FUpdateCount > 0) {
    FChanged = true;
    return;
  }
  FOwner->ItemsChanged();
}

void TListItems::Assign(TPersistent* Source) {
  auto* items = dynamic_cast<TListItems*>(Source);
  if (!items) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  Clear();
  for (int i = 0; i < items->Count(); ++i) Add()->Assign(items->Item(i));
  EndUpdate();
}

void TListItems::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); },
      Count() > 0);
}

namespace {

int32_t ReadInt(TStream& Stream) {
  int32_t v = 0;
  if (Stream.Read(&v, 4) != 4) throw EReadError("List view rows are cut short");
  return v;
}

std::string ReadText(TStream& Stream) {
  const int32_t length = ReadInt(Stream);
  // Checked before the string is allocated, so a damaged length raises EReadError rather than
  // asking for that much memory.
  if (length < 0 || length > Stream.Size() - Stream.Position())
    throw EReadError("List view rows are cut short");
  std::string s(size_t(length), '\0');
  Stream.ReadBuffer(s.data(), length);
  return s;
}

void WriteInt(TStream& Stream, int32_t Value) {
  Stream.WriteBuffer(&Value, 4);
}

void WriteText(TStream& Stream, const std::string& Value) {
  WriteInt(Stream, int32_t(Value.size()));
  Stream.WriteBuffer(Value.data(), int64_t(Value.size()));
}

}  // namespace

void TListItems::ReadData(TStream& Stream) {
  const int32_t count = ReadInt(Stream);
  // Each row takes at least 12 bytes, which bounds the count by the data.
  if (count < 0 || int64_t(count) * 12 > Stream.Size() - Stream.Position())
    throw EReadError("List view rows are cut short");
  BeginUpdate();
  try {
    Clear();
    for (int32_t i = 0; i < count; ++i) {
      TListItem* item = Add();
      // Written without Changed, since Add has already marked the open bracket as changed.
      item->FImageIndex = ReadInt(Stream);
      const int32_t subitems = ReadInt(Stream);
      // Each subitem takes at least its 4 byte length, so 10 subitems with 39 bytes left are
      // refused.
      if (subitems < 0 || int64_t(subitems) * 4 > Stream.Size() - Stream.Position())
        throw EReadError("List view rows are cut short");
      item->FCaption = ReadText(Stream);
      for (int32_t s = 0; s < subitems; ++s) item->FSubItems->Add(ReadText(Stream));
    }
  } catch (...) {
    // Closes the bracket on failure as well, or the view would not hear of later changes; the rows
    // read so far stay.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListItems::WriteData(TStream& Stream) const {
  WriteInt(Stream, Count());
  for (const auto& item : FItems) {
    WriteInt(Stream, item->FImageIndex);
    WriteInt(Stream, item->FSubItems->Count());
    WriteText(Stream, item->FCaption);
    for (int s = 0; s < item->FSubItems->Count(); ++s) WriteText(Stream, item->FSubItems->Get(s));
  }
}

}  // namespace vitrel
