// The classic list of untyped pointers; it owns nothing.
#pragma once

#include <vector>

#include "platform/framework/Object.h"

namespace vitrel {

class TList : public TObject {
  VITREL_CLASS(TList, TObject)

  // Index errors raise EListError "List index out of bounds (%d)".
  int Add(void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  // Removes the first occurrence; returns its index or -1.
  int Remove(void* Item);
  void* Extract(void* Item);
  void Clear() { FItems.clear(); }
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  int IndexOf(const void* Item) const;
  void* Get(int Index) const;
  void Put(int Index, void* Item);
  void* operator[](int Index) const { return Get(Index); }
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Shrinking drops items from the end, growing adds nulls.
  void SetCount(int NewCount);
  const std::vector<void*>& List() const { return FItems; }

 private:
  void Check(int Index) const;
  std::vector<void*> FItems;
};

}  // namespace vitrel
