// TListColumn / TListColumns: the columns of a list view's report view. An
// AutoSize column takes the width the other columns leave.
#pragma once

#include <string>

#include "platform/framework/Alignment.h"
#include "platform/framework/Collection.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

class TListView;

class TListColumn : public TCollectionItem {
  VITREL_CLASS(TListColumn, TCollectionItem)

  TListColumn() = default;
  static void Publish(TPublisher<TListColumn>& p);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { Change(FAutoSize, Value); }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { Change(FCaption, Value); }
  int32_t Width() const { return FWidth; }
  // A negative width is stored as 0, so no sum of column widths can shrink through it.
  void SetWidth(int32_t Value) { Change(FWidth, Value < 0 ? 0 : Value); }

  std::string DisplayName() const override;
  void Assign(TPersistent* Source) override;

 private:
  // Does the work of the setters: an equal value ends here without a notification, and a new one
  // is stored before Changed leads to the repaint in TListColumns::Update.
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Changed(false);
  }

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  std::string FCaption;
  // Holds the set width even for an AutoSize column; the view computes that column's own width but
  // still subtracts this value when it sizes another AutoSize column.
  int32_t FWidth = 50;
};

class TListColumns : public TOwnedCollection {
  VITREL_CLASS(TListColumns, TOwnedCollection)

  explicit TListColumns(TListView* AOwner);
  // The cast holds because the constructor hands TListColumn's class info to the collection, which
  // creates its items from it.
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int Index) const {
    return static_cast<TListColumn*>(TCollection::Items(Index));
  }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TListView* FListView;
};

}  // namespace vitrel
