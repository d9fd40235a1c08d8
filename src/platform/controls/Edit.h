// TEdit: one line of text the user types into. Characters replace the
// selection at the caret; Backspace and Delete remove, the arrows, Home and
// End move the caret (with Shift they extend the selection), Control+A
// selects all. ReadOnly refuses changes, MaxLength (in characters, 0: no
// limit) cuts what is typed, PasswordChar hides the text. OnChange follows
// every change of the text.
#pragma once

#include <string>

#include "platform/controls/BorderStyle.h"
#include "platform/controls/WinControl.h"

namespace vitrel {

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
extern const TEnumType EditCharCaseType;

class TEdit : public TWinControl {
  VITREL_CLASS(TEdit, TWinControl)

  explicit TEdit(TComponent* AOwner);
  static void Publish(TPublisher<TEdit>& p);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t Value);
  // One character (empty: the text shows).
  const std::string& PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(const std::string& Value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  // Positions count characters (code points) from the start.
  int32_t SelStart() const { return FSelStart; }
  void SetSelStart(int32_t Value);
  int32_t SelLength() const { return FSelLength; }
  void SetSelLength(int32_t Value);
  std::string SelText() const;
  // Replaces the selection (ReadOnly does not apply to the program).
  void SetSelText(const std::string& Value);
  void SelectAll();
  void Clear() { SetText(std::string()); }

  TNotifyEvent OnChange;

  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  // The text the user made in the native edit, under the same rules as
  // typing: CharCase applies and MaxLength cuts it.
  void NativeAction(const TNativeAction& Action) override;
  void PaintWindow(TCanvas* Canvas) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  LRESULT WantKeys() override;
  void DoEnter() override;
  void DoExit() override;

 private:
  std::string Shown() const;
  int32_t Length() const;
  // Moves the caret; with Extend the selection's anchor stays.
  void MoveCaret(int32_t To, bool Extend);
  int32_t CaretAt(int32_t X) const;

  int32_t FMaxLength = 0;
  std::string FPasswordChar;
  TEditCharCase FCharCase = ecNormal;
  TBorderStyle FBorderStyle = bsSingle;
  bool FReadOnly = false;
  bool FAutoSelect = true;
  int32_t FSelStart = 0;
  int32_t FSelLength = 0;  // negative: the selection runs left of the caret
  char16_t FHighSurrogate = 0;
};

}  // namespace vitrel
