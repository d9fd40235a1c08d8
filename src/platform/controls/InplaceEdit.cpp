/*
 * Turns the keys and focus changes of an edit box into calls on its host, which decides what
 * happens to the text. The editor starts hidden and doesn't store the text anywhere itself.
 */
#include "platform/controls/InplaceEdit.h"

#include "platform/windows/Keyboard.h"

namespace vitrel {

TInplaceEdit::TInplaceEdit(TWinControl* Owner, TInplaceEditHost* Host) : TEdit(Owner), FHost(Host) {
  SetBorderStyle(bsNone);
  SetTabStop(false);
  SetVisible(false);
  SetParent(Owner);
}

LRESULT TInplaceEdit::WantKeys() {
  return TEdit::WantKeys() | DLGC_WANTARROWS | DLGC_WANTALLKEYS |
         (FHost->EditorWantsTab() ? DLGC_WANTTAB : 0);
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_RETURN:
    case VK_ESCAPE:
      FHost->EditorDone(Key == VK_RETURN, true);
      Key = 0;
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
      if (Key == VK_TAB && !FHost->EditorWantsTab()) break;
      if (FHost->EditorKey(Key, Shift)) {
        // A zeroed key counts as used up; keys the host declines go on to TEdit.
        Key = 0;
        return;
      }
      break;
    default:
      break;
  }
  TEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::DoExit() {
  TEdit::DoExit();
  // Once hidden, the editor no longer reports, so losing the focus after closing doesn't end the
  // edit twice.
  if (Visible()) FHost->EditorDone(true, false);
}

}  // namespace vitrel
