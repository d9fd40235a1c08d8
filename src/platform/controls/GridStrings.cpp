#include "platform/controls/GridStrings.h"

#include "platform/controls/StringGrid.h"

namespace vitrel {

TGridStrings::TGridStrings(TStringGrid* Grid, bool IsColumn, int Index)
    : FGrid(Grid), FIsColumn(IsColumn), FIndex(Index) {}

int TGridStrings::Count() const {
  return FIsColumn ? FGrid->RowCount() : FGrid->ColCount();
}

std::string TGridStrings::Get(int Index) const {
  return FGrid->Cells(ColOf(Index), RowOf(Index));
}

void TGridStrings::Put(int Index, const std::string& S) {
  FGrid->SetCells(ColOf(Index), RowOf(Index), S);
}

TObject* TGridStrings::GetObject(int Index) const {
  return FGrid->Objects(ColOf(Index), RowOf(Index));
}

void TGridStrings::PutObject(int Index, TObject* AObject) {
  FGrid->SetObjects(ColOf(Index), RowOf(Index), AObject);
}

int TGridStrings::Add(const std::string& S) {
  for (int i = 0; i < Count(); ++i) {
    if (Get(i).empty() && !GetObject(i)) {
      Put(i, S);
      return i;
    }
  }
  throw EInvalidGridOperation("Grid index out of range");
}

void TGridStrings::Insert(int Index, const std::string& S) {
  for (int i = 0; i < Count(); ++i) {
    if (!Get(i).empty() || GetObject(i)) continue;
    if (i != Index) break;
    Put(i, S);
    return;
  }
  throw EInvalidGridOperation("Grid index out of range");
}

void TGridStrings::Delete(int) {
  throw EInvalidGridOperation("Grid index out of range");
}

void TGridStrings::Clear() {
  for (int i = 0; i < Count(); ++i) {
    Put(i, std::string());
    PutObject(i, nullptr);
  }
}

}  // namespace vitrel
