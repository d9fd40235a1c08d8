// TMemo: several lines of text the user types into. The caret moves with
// the arrows, Home and End (Control with Home/End: the whole text), Enter
// breaks the line (WantReturns), Backspace and Delete join lines at their
// ends; the view scrolls to keep the caret shown. Lines is the text as
// lines; OnChange follows every change by the user or the program.
#pragma once

#include <memory>

#include "platform/controls/BorderStyle.h"
#include "platform/controls/ScrollBarTracking.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/Strings.h"

namespace vitrel {

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
extern const TEnumType ScrollStyleType;

class TMemo : public TWinControl {
  VITREL_CLASS(TMemo, TWinControl)

  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  static void Publish(TPublisher<TMemo>& p);

  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) {
    FReadOnly = Value;
    Invalidate();
  }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) {
    FWantTabs = Value;
    Invalidate();
  }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) {
    FWordWrap = Value;
    Invalidate();
  }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    Invalidate();
  }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  // The caret: line and position in it, in characters.
  TPoint CaretPos() const { return FCaret; }
  void SetCaretPos(const TPoint& Value);
  int TopLine() const { return FTopLine; }

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  // The lines as one text, each line but the last ended by '\n'.
  void NativeState(TNativeControlState& State) override;
  // The text the user made in the native edit: Lines, the caret, OnChange.
  void NativeAction(const TNativeAction& Action) override;
  void PaintWindow(TCanvas* Canvas) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  LRESULT WantKeys() override;
  void DoEnter() override;
  void DoExit() override;
  void Dispatch(TMessage& Message) override;

 private:
  void Insert(const std::string& Text);
  void LinesChanged();
  int32_t LineHeight() const;
  int VisibleRows() const;
  void MakeCaretVisible();
  // The vertical scroll bar ScrollBars asks for, as shown, and where; an
  // empty rectangle without one.
  TScrollBarLook ScrollBar() const;
  TRect ScrollBarRect() const;

  std::unique_ptr<TStringList> FLines;
  TPoint FCaret;
  int FTopLine = 0;
  bool FReadOnly = false;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  TBorderStyle FBorderStyle = bsSingle;
  TAlignment FAlignment = taLeftJustify;
  bool FEditing = false;
  TScrollBarTracking FScrollTracking;
};

}  // namespace vitrel
