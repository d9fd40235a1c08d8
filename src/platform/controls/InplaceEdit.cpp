#include "platform/controls/InplaceEdit.h"

#include "platform/controls/StringGrid.h"
#include "platform/windows/Keyboard.h"

namespace vitrel {

TInplaceEdit::TInplaceEdit(TStringGrid* Grid) : TEdit(Grid), FGrid(Grid) {
  SetBorderStyle(bsNone);
  SetTabStop(false);
  SetVisible(false);
}

LRESULT TInplaceEdit::WantKeys() {
  return TEdit::WantKeys() | DLGC_WANTARROWS | DLGC_WANTALLKEYS |
         (FGrid->Options().Contains(goTabs) ? DLGC_WANTTAB : 0);
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_RETURN:
    case VK_ESCAPE:
      FGrid->HideEditor(Key == VK_RETURN);
      Key = 0;
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB: {
      if (Key == VK_TAB && !FGrid->Options().Contains(goTabs)) break;
      // The grid moves on with what was typed kept.
      WORD key = Key;
      Key = 0;
      FGrid->HideEditor(true);
      FGrid->KeyDown(key, Shift);
      return;
    }
    default:
      break;
  }
  TEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::DoExit() {
  TEdit::DoExit();
  if (Visible()) FGrid->HideEditor(true, false);
}

}  // namespace vitrel
