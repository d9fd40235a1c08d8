// The image list: a component holding an ordered collection of TBitmap32
// items. Users register a TChangeLink and are called on every change of the
// list's content, then rebuild their pictures. Stored with the form as the
// collection "Images", each item storing its bitmap as "Bitmap32.Bitmap".
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "imaging/Bitmap32.h"
#include "imaging/ImagingEvents.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

// Positions in an image list's Images. -1 (the start value of every
// image-index property) and any value out of range mean no image.
using TLayerImageIndex = int32_t;
using TBitmap32Index = int32_t;

class TBitmaps32List;

// A user's registration with an image list. Owned by the user; destroying it
// removes every registration it has.
class TChangeLink : public TObject {
  VITREL_CLASS(TChangeLink, TObject)

  TChangeLink() = default;
  ~TChangeLink() override;
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  TBitmaps32List* Sender() const { return FSender; }
  void SetSender(TBitmaps32List* Value) { FSender = Value; }
  const TNotifyLayerEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyLayerEvent Value) { FOnChange = std::move(Value); }

  void Changed();

 private:
  TBitmaps32List* FSender = nullptr;
  TNotifyLayerEvent FOnChange;
};

// An item owning one bitmap; a change of the bitmap is announced at once
// through the collection, also inside an update bracket.
class TBitmap32Item : public TCollectionItem {
  VITREL_CLASS(TBitmap32Item, TCollectionItem)

  // The bitmap exists before the item joins a collection, so whoever hears
  // of the addition finds an empty bitmap in it.
  TBitmap32Item();
  explicit TBitmap32Item(TCollection* Collection);
  ~TBitmap32Item() override;

  static void Publish(TPublisher<TBitmap32Item>& p);

  TBitmap32* Bitmap32() const { return FBitmap32.get(); }
  // The item takes Value over and frees the bitmap it held; no pixels are
  // copied, nothing is announced and Value's OnChanged is left as it is.
  // nil is ignored: an item always holds a bitmap.
  void SetBitmap32(TBitmap32* Value);

  // A TBitmap32Item: its pixels are copied. nil: the framework's assignment
  // error. Anything else: ignored.
  void Assign(TPersistent* Source) override;
  void Changed();

 private:
  std::unique_ptr<TBitmap32> FBitmap32;
};

using TBitmap32ItemClass = const TClassInfo*;

class TBitmap32Collection : public TCollection {
  VITREL_CLASS(TBitmap32Collection, TCollection)

  TBitmap32Collection(TPersistent* AOwner, TBitmap32ItemClass ItemClass);

  TBitmap32Item* Add();
  // Raises the framework's list index error outside 0..Count-1.
  TBitmap32Item* GetItem(int32_t Index) const;
  // The item at Index takes a copy of Value's contents.
  void SetItem(int32_t Index, TBitmap32Item* Value);

  void Assign(TPersistent* Source) override;
  // Passes the change on to the owning image list, if the owner is one.
  void Changed();
  TPersistent* GetOwner() const override { return FOwner; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TPersistent* FOwner;
};

class TBitmaps32List : public TComponent {
  VITREL_CLASS(TBitmaps32List, TComponent)

  explicit TBitmaps32List(TComponent* AOwner);
  // Releases every registered link (last first, Sender cleared, none called).
  ~TBitmaps32List() override;

  static void Publish(TPublisher<TBitmaps32List>& p);

  TBitmap32Collection* Images() const { return FBitmap32Collection.get(); }
  // The list takes Value over and frees the collection it held; nil is
  // ignored.
  void SetBitmap32Collection(TBitmap32Collection* Value);
  const TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }
  bool IsChanged() const { return FChanged; }

  // A TBitmaps32List: its images are copied. nil: the framework's
  // assignment error. Anything else: ignored.
  void Assign(TPersistent* Source) override;
  // Registering a link twice makes it called twice per change.
  void RegisterChanges(TChangeLink* Value);
  // Removes the first registration of Value; an unknown link is ignored.
  // Value's Sender is cleared once no registration of it is left.
  void UnRegisterChanges(TChangeLink* Value);
  // Raise the framework's list index error outside 0..Count-1.
  TBitmap32* GetBitmap32(int32_t Index) const;
  // The item at Index takes Value over (see TBitmap32Item::SetBitmap32).
  void SetBitmap32(int32_t Index, TBitmap32* Value);

  int32_t ClientCount() const { return FClients ? static_cast<int32_t>(FClients->size()) : 0; }

 protected:
  // Calls every link in registration order, then OnChanged.
  virtual void Changed();

 private:
  std::unique_ptr<std::vector<TChangeLink*>> FClients;
  // How often each link is in FClients, so that a link leaving need not be
  // searched for among thousands.
  std::unordered_map<TChangeLink*, int32_t> FClientEntries;
  std::unique_ptr<TBitmap32Collection> FBitmap32Collection;
  bool FChanged = false;
  TNotifyEvent FOnChanged;

  friend class TBitmap32Collection;
};

// Placeholders of the same shape as the bitmap items; they carry no data.
class TEffect32Item : public TCollectionItem {
  VITREL_CLASS(TEffect32Item, TCollectionItem)

  TEffect32Item() = default;
  explicit TEffect32Item(TCollection* Collection);
  ~TEffect32Item() override;

  void Assign(TPersistent* Source) override;
  void Changed();
};

using TEffect32ItemClass = const TClassInfo*;

class TEffect32Collection : public TCollection {
  VITREL_CLASS(TEffect32Collection, TCollection)

  TEffect32Collection(TPersistent* AOwner, TEffect32ItemClass ItemClass);

  TEffect32Item* Add();
  TEffect32Item* GetItem(int32_t Index) const;
  void SetItem(int32_t Index, TEffect32Item* Value);

  void Assign(TPersistent* Source) override;
  void Changed() {}
  TPersistent* GetOwner() const override { return FOwner; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TPersistent* FOwner;
};

}  // namespace vitrel
