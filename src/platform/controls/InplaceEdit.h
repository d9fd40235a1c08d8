// TInplaceEdit: the editor a control opens over one of its items (a string
// grid's current cell, a tree view's node). Enter keeps the text and Escape
// takes it back, both closing the editor; leaving the editor keeps the text.
// Keys that move on in the host (arrows, Tab) go to it when it takes them,
// with the text kept.
#pragma once

#include "platform/controls/Edit.h"

namespace vitrel {

// What an in-place editor reports to the control it edits for.
class TInplaceEditHost {
 public:
  // Closes the editor: Keep, the item takes the text; Refocus, the host
  // takes the focus back.
  virtual void EditorDone(bool Keep, bool Refocus) = 0;
  // A key that may move on in the host; true when the host took it.
  virtual bool EditorKey(WORD Key, TShiftState Shift) = 0;
  virtual bool EditorWantsTab() const = 0;

 protected:
  ~TInplaceEditHost() = default;
};

class TInplaceEdit : public TEdit {
  VITREL_CLASS(TInplaceEdit, TEdit)

  // Owned by and placed in Owner, reporting to Host.
  TInplaceEdit(TWinControl* Owner, TInplaceEditHost* Host);

 protected:
  void KeyDown(WORD& Key, TShiftState Shift) override;
  LRESULT WantKeys() override;
  void DoExit() override;

 private:
  TInplaceEditHost* FHost;
};

}  // namespace vitrel
