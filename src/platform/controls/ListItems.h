// TListItem / TListItems: the rows of a list view. A row has a caption, the
// texts of the further columns (SubItems), an image index, a pointer of the
// program's own (Data, never stored) and a selected state.
//
// Form files hold the rows as the binary property "Items.Data", little
// endian: int32 count, then per row int32 image index, int32 number of
// subitems, and the caption and each subitem as int32 byte length and UTF-8.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/Persistent.h"
#include "platform/framework/Strings.h"

namespace vitrel {

class TListItems;
class TListView;

class TListItem : public TPersistent {
  VITREL_CLASS(TListItem, TPersistent)

  explicit TListItem(TListItems* AOwner);
  ~TListItem() override;

  TListItems* Owner() const { return FOwner; }
  TListView* ListView() const;
  int Index() const;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  TStrings* SubItems() const { return FSubItems.get(); }
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  bool Focused() const;
  void SetFocused(bool Value);

  void Assign(TPersistent* Source) override;
  void MakeVisible();

 private:
  friend class TListView;
  friend class TListItems;
  void Changed();

  TListItems* FOwner;
  std::string FCaption;
  std::unique_ptr<TStringList> FSubItems;
  void* FData = nullptr;
  int32_t FImageIndex = -1;
  bool FSelected = false;
};

class TListItems : public TPersistent {
  VITREL_CLASS(TListItems, TPersistent)

  explicit TListItems(TListView* AOwner);
  ~TListItems() override;

  TListView* Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TListItem* Item(int Index) const;
  TListItem* operator[](int Index) const { return Item(Index); }
  TListItem* Add();
  TListItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  int IndexOf(const TListItem* Value) const;
  // Changes inside are shown once, when the outermost bracket ends.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  friend class TListItem;
  void Changed();
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream) const;

  TListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  int FUpdateCount = 0;
  bool FChanged = false;
};

}  // namespace vitrel
