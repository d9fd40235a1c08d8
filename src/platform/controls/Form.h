// TForm: the form class applications derive theirs from. It publishes the
// form's properties and events under their classic names and defaults.
#pragma once

#include <string>

#include "platform/controls/CustomForm.h"

namespace vitrel {

class TMainMenu;

class TForm : public TCustomForm {
  VITREL_CLASS(TForm, TCustomForm)

  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  static void Publish(TPublisher<TForm>& p);

  // The version of the other dialect's library that wrote the form file;
  // kept so that the file is written back as it was read.
  const std::string& LCLVersion() const { return FLCLVersion; }
  void SetLCLVersion(const std::string& Value) { FLCLVersion = Value; }
  // The form's menu bar (not drawn yet).
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);

  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The menu bar's entries first, then the action lists.
  bool IsShortCut(uint16_t ShortCut) override;

 private:
  std::string FLCLVersion;
  TMainMenu* FMenu = nullptr;
};

}  // namespace vitrel
