#include "imaging/ImageList.h"

#include <algorithm>

#include "platform/framework/ClassRegistry.h"

namespace vitrel {

namespace {

// Form files name the list by its class.
const bool Registered = (RegisterClasses<TBitmaps32List>(), true);

}  // namespace

// TChangeLink

TChangeLink::~TChangeLink() {
  // Every entry goes: each call removes one or clears the sender.
  while (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Changed() {
  FOnChange();
}

// TBitmap32Item

TBitmap32Item::TBitmap32Item() : FBitmap32(std::make_unique<TBitmap32>()) {
  FBitmap32->SetOnChanged([this] { Changed(); });
}

TBitmap32Item::TBitmap32Item(TCollection* Collection) : TBitmap32Item() {
  SetCollection(Collection);
}

TBitmap32Item::~TBitmap32Item() {
  FBitmap32.reset();
}

void TBitmap32Item::Publish(TPublisher<TBitmap32Item>& p) {
  p.Object("Bitmap32", &TBitmap32Item::Bitmap32, &TBitmap32Item::SetBitmap32);
}

void TBitmap32Item::SetBitmap32(TBitmap32* Value) {
  if (!Value || Value == FBitmap32.get()) return;
  FBitmap32.reset(Value);
}

void TBitmap32Item::Assign(TPersistent* Source) {
  if (!Source) {
    TCollectionItem::Assign(Source);
    return;
  }
  if (auto* source = dynamic_cast<TBitmap32Item*>(Source)) FBitmap32->Assign(source->Bitmap32());
}

void TBitmap32Item::Changed() {
  if (auto* collection = dynamic_cast<TBitmap32Collection*>(GetOwner())) collection->Changed();
}

// TBitmap32Collection

TBitmap32Collection::TBitmap32Collection(TPersistent* AOwner, TBitmap32ItemClass ItemClass)
    : TCollection(ItemClass), FOwner(AOwner) {}

TBitmap32Item* TBitmap32Collection::Add() {
  return As<TBitmap32Item>(TCollection::Add());
}

TBitmap32Item* TBitmap32Collection::GetItem(int32_t Index) const {
  return As<TBitmap32Item>(Items(Index));
}

void TBitmap32Collection::SetItem(int32_t Index, TBitmap32Item* Value) {
  SetItems(Index, Value);
}

void TBitmap32Collection::Assign(TPersistent* Source) {
  TCollection::Assign(Source);
}

void TBitmap32Collection::Changed() {
  if (auto* list = dynamic_cast<TBitmaps32List*>(FOwner)) list->Changed();
}

void TBitmap32Collection::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  Changed();
}

// TBitmaps32List

TBitmaps32List::TBitmaps32List(TComponent* AOwner)
    : TComponent(AOwner),
      FClients(std::make_unique<std::vector<TChangeLink*>>()),
      FBitmap32Collection(std::make_unique<TBitmap32Collection>(this, TBitmap32Item::ClassInfo())) {
}

TBitmaps32List::~TBitmaps32List() {
  while (FClients && !FClients->empty()) UnRegisterChanges(FClients->back());
  FClients.reset();
  FBitmap32Collection.reset();
}

void TBitmaps32List::Publish(TPublisher<TBitmaps32List>& p) {
  p.Object("Images", &TBitmaps32List::Images, &TBitmaps32List::SetBitmap32Collection)
      .Event("OnChanged", &TBitmaps32List::FOnChanged);
}

void TBitmaps32List::SetBitmap32Collection(TBitmap32Collection* Value) {
  if (!Value || Value == FBitmap32Collection.get()) return;
  FBitmap32Collection.reset(Value);
}

void TBitmaps32List::Assign(TPersistent* Source) {
  if (!Source) {
    TComponent::Assign(Source);
    return;
  }
  if (auto* source = dynamic_cast<TBitmaps32List*>(Source)) Images()->Assign(source->Images());
}

void TBitmaps32List::RegisterChanges(TChangeLink* Value) {
  if (!Value || !FClients) return;
  Value->SetSender(this);
  FClients->push_back(Value);
  ++FClientEntries[Value];
}

void TBitmaps32List::UnRegisterChanges(TChangeLink* Value) {
  if (!FClients) return;
  const auto entries = FClientEntries.find(Value);
  if (entries == FClientEntries.end()) return;
  // The first entry goes; a link that is there once is found from the end,
  // where leaving links mostly are (their controls go backwards).
  FClients->erase(entries->second == 1
                      ? std::next(std::find(FClients->rbegin(), FClients->rend(), Value)).base()
                      : std::find(FClients->begin(), FClients->end(), Value));
  // A link registered twice stays this list's until its last entry goes, so
  // that its destruction can still find and remove that entry.
  if (--entries->second > 0) return;
  FClientEntries.erase(entries);
  if (Value->Sender() == this) Value->SetSender(nullptr);
}

TBitmap32* TBitmaps32List::GetBitmap32(int32_t Index) const {
  return FBitmap32Collection->GetItem(Index)->Bitmap32();
}

void TBitmaps32List::SetBitmap32(int32_t Index, TBitmap32* Value) {
  FBitmap32Collection->GetItem(Index)->SetBitmap32(Value);
}

void TBitmaps32List::Changed() {
  FChanged = true;
  if (FClients) {
    // A link may unregister while it is called: never index past the end.
    const size_t count = FClients->size();
    for (size_t i = 0; i < count && FClients && i < FClients->size(); ++i)
      (*FClients)[i]->Changed();
  }
  FOnChanged(this);
}

// TEffect32Item

TEffect32Item::TEffect32Item(TCollection* Collection) {
  SetCollection(Collection);
}

TEffect32Item::~TEffect32Item() = default;

void TEffect32Item::Assign(TPersistent* Source) {
  TCollectionItem::Assign(Source);
}

void TEffect32Item::Changed() {
  if (auto* collection = dynamic_cast<TEffect32Collection*>(GetOwner())) collection->Changed();
}

// TEffect32Collection

TEffect32Collection::TEffect32Collection(TPersistent* AOwner, TEffect32ItemClass ItemClass)
    : TCollection(ItemClass), FOwner(AOwner) {}

TEffect32Item* TEffect32Collection::Add() {
  return As<TEffect32Item>(TCollection::Add());
}

TEffect32Item* TEffect32Collection::GetItem(int32_t Index) const {
  return As<TEffect32Item>(Items(Index));
}

void TEffect32Collection::SetItem(int32_t Index, TEffect32Item* Value) {
  SetItems(Index, Value);
}

void TEffect32Collection::Assign(TPersistent* Source) {
  TCollection::Assign(Source);
}

void TEffect32Collection::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
}

}  // namespace vitrel
