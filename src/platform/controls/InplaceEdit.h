// TInplaceEdit: the editor a string grid opens over its current cell. Enter
// keeps the text in the cell and Escape takes it back, both closing the
// editor; the up and down arrows and Tab keep the text and move on in the
// grid; leaving the editor keeps the text.
#pragma once

#include "platform/controls/Edit.h"

namespace vitrel {

class TStringGrid;

class TInplaceEdit : public TEdit {
  VITREL_CLASS(TInplaceEdit, TEdit)

  explicit TInplaceEdit(TStringGrid* Grid);

  TStringGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(WORD& Key, TShiftState Shift) override;
  LRESULT WantKeys() override;
  void DoExit() override;

 private:
  TStringGrid* FGrid;
};

}  // namespace vitrel
