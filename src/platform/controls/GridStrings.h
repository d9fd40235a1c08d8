// TGridStrings: one column or one row of a string grid seen as lines (Cols,
// Rows): line i is the cell i of the column (row), from the first fixed
// one; lines and objects are the cells' own. The count is the grid's, so
// lines are not inserted or deleted: Add fills the first empty cell, Clear
// empties them all.
#pragma once

#include "platform/framework/Strings.h"

namespace vitrel {

class TStringGrid;

class TGridStrings : public TStrings {
  VITREL_CLASS(TGridStrings, TStrings)

  // Column (IsColumn) or row Index of Grid.
  TGridStrings(TStringGrid* Grid, bool IsColumn, int Index);

  int Count() const override;
  std::string Get(int Index) const override;
  void Put(int Index, const std::string& S) override;
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  // Raises EInvalidGridOperation "Grid index out of range" unless Index is
  // the first empty cell.
  void Insert(int Index, const std::string& S) override;
  // Raises EInvalidGridOperation: a grid's lines stay.
  void Delete(int Index) override;
  void Clear() override;
  int Add(const std::string& S) override;

 private:
  int ColOf(int Index) const { return FIsColumn ? FIndex : Index; }
  int RowOf(int Index) const { return FIsColumn ? Index : FIndex; }

  TStringGrid* FGrid;
  bool FIsColumn;
  int FIndex;
};

}  // namespace vitrel
