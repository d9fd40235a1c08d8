/*
 * Asks a yes, no or cancel question in a fixed-size modal form. The static call builds the form,
 * keeps it in GAsking while ShowModal runs so that other code can reach its buttons, and destroys
 * it on return.
 */
#include "designer/QuestionDialog.h"

#include <memory>

#include "platform/controls/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"

namespace vitrel::tool {

namespace {

// The dialog that is asking now, for whoever answers it (a test, a script).
TQuestionDialog* GAsking = nullptr;

}  // namespace

TQuestionDialog::TQuestionDialog(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(90);
  SetCaption("Vitrel designer");
  // Three 84-wide buttons with gaps of 8 fill the 300 client width between margins of 16: 16 to
  // 100, 108 to 192, 200 to 284.
  auto button = [this](const char* Caption, TModalResult Result, int32_t Left) {
    auto* b = new TButton(this);
    b->SetParent(this);
    b->SetCaption(Caption);
    b->SetModalResult(Result);
    b->SetBounds(Left, 52, 84, 25);
    return b;
  };
  FSave = button("Save", mrYes, 16);
  FDiscard = button("Don't Save", mrNo, 108);
  FCancelButton = button("Cancel", mrCancel, 200);
  FSave->SetDefault(true);
  FCancelButton->SetCancel(true);
}

TQuestionDialog* TQuestionDialog::Asking() {
  return GAsking;
}

TModalResult TQuestionDialog::AskSaveChanges(const std::string& Name) {
  std::unique_ptr<TQuestionDialog> dialog(NewForm<TQuestionDialog>(Application));
  auto* text = new TLabel(dialog.get());
  text->SetParent(dialog.get());
  text->SetBounds(16, 16, 268, 20);
  text->SetCaption("Save changes to " + Name + "?");
  GAsking = dialog.get();
  TModalResult result = mrCancel;
  try {
    result = dialog->ShowModal();
  } catch (...) {
    // Unwinding deletes the dialog, so Asking() must not keep pointing at it.
    GAsking = nullptr;
    throw;
  }
  GAsking = nullptr;
  dialog->BeforeDestruction();
  // Any other modal result counts as Cancel.
  return result == mrYes || result == mrNo ? result : mrCancel;
}

}  // namespace vitrel::tool
