// A modal note from an editor window to the user, closed with its OK
// button (or Enter, or Escape).
#pragma once

#include <string>

#include "platform/controls/Form.h"

namespace vitrel {

class TButton;
class TLabel;

class TFEditorMessage : public TForm {
  VITREL_CLASS(TFEditorMessage, TForm)

  explicit TFEditorMessage(TComponent* AOwner) : TForm(AOwner) {}
  static void Publish(TPublisher<TFEditorMessage>& p);

  TLabel* MessageLabel = nullptr;
  TButton* OkButton = nullptr;

  // The text, with the window sized to hold it.
  void SetMessageText(const std::string& Text);
};

// Shows Text modally over the active window until the user closes it.
void ShowEditorMessage(const std::string& Text);

}  // namespace vitrel
