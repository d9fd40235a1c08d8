// The question a designer asks before a modified form would be lost.
#pragma once

#include <string>

#include "platform/controls/Form.h"

namespace vitrel {
class TButton;
}

namespace vitrel::tool {

class TQuestionDialog : public TForm {
  VITREL_CLASS(TQuestionDialog, TForm)

  explicit TQuestionDialog(TComponent* AOwner);

  // "Save changes to NAME?" with Save (mrYes), Don't Save (mrNo) and Cancel
  // (mrCancel, also Escape and closing the window).
  static TModalResult AskSaveChanges(const std::string& Name);

  // The dialog asking now; null when none is.
  static TQuestionDialog* Asking();

  TButton* SaveButton() const { return FSave; }
  TButton* DiscardButton() const { return FDiscard; }
  TButton* CancelButton() const { return FCancelButton; }

 private:
  TButton* FSave = nullptr;
  TButton* FDiscard = nullptr;
  TButton* FCancelButton = nullptr;
};

}  // namespace vitrel::tool
