#include "platform/controls/Edit.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

const TEnumType EditCharCaseType{"TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}};

namespace {

// Byte offset of code point Index in a UTF-8 text.
size_t ByteOf(const std::string& s, int32_t Index) {
  size_t i = 0;
  for (int32_t n = 0; n < Index && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && (static_cast<uint8_t>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

int32_t CodePoints(const std::string& s) {
  int32_t n = 0;
  for (char c : s)
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string Cased(std::string s, TEditCharCase Case) {
  if (Case == ecNormal) return s;
  for (char& c : s)
    if (static_cast<uint8_t>(c) < 0x80)
      c = static_cast<char>(Case == ecUpperCase ? std::toupper(static_cast<uint8_t>(c))
                                                : std::tolower(static_cast<uint8_t>(c)));
  return s;
}

}  // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(
      TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
}

void TEdit::Publish(TPublisher<TEdit>& p) {
  PublishLayout(p);
  p.Bool("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect, true)
      .Enum("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle, BorderStyleType, bsSingle)
      .Enum("CharCase", &TEdit::CharCase, &TEdit::SetCharCase, EditCharCaseType, ecNormal);
  PublishColor(p, clWindow);
  PublishEnabled(p);
  PublishFont(p);
  p.Int("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0);
  PublishParentColor(p);
  p.String("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Type("Char");
  PublishPopupMenu(p);
  p.Bool("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false);
  PublishTabs(p, true);
  p.String("Text", &TControl::Text, &TControl::SetText).Type("TCaption");
  PublishVisible(p);
  p.Event("OnChange", &TEdit::OnChange);
  PublishClickEvents(p);
  PublishKeyEvents(p);
  PublishMouseEvents(p);
}

void TEdit::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  Invalidate();
}

void TEdit::SetMaxLength(int32_t Value) {
  Value = std::max(0, Value);
  if (FMaxLength == Value) return;
  FMaxLength = Value;
  Invalidate();
}

void TEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_EDIT);
}

void TEdit::NativeState(TNativeControlState& State) {
  TWinControl::NativeState(State);
  State.ReadOnly = FReadOnly;
  State.MaxLength = FMaxLength;
  State.PasswordChar = FPasswordChar;
  State.SelStart = FSelStart;
  State.SelLength = FSelLength;
}

void TEdit::NativeAction(const TNativeAction& Action) {
  if (Action.Kind != naTextEdited) {
    TWinControl::NativeAction(Action);
    return;
  }
  if (FReadOnly) return;  // the native control is told so; its own change is undone
  std::string text = Cased(Action.Text, FCharCase);
  if (FMaxLength > 0) text.resize(ByteOf(text, FMaxLength));
  FSelStart = std::clamp(Action.SelStart, 0, CodePoints(text));
  FSelLength = 0;
  SetText(text);
}

void TEdit::SetPasswordChar(const std::string& Value) {
  const std::string one = Value.substr(0, ByteOf(Value, 1));
  if (FPasswordChar == one) return;
  FPasswordChar = one;
  Invalidate();
}

void TEdit::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  FCharCase = Value;
  if (Value != ecNormal) SetText(Cased(Text(), Value));
  Invalidate();
}

void TEdit::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  Invalidate();
}

int32_t TEdit::Length() const {
  return CodePoints(Text());
}

void TEdit::SetSelStart(int32_t Value) {
  FSelStart = std::clamp(Value, 0, Length());
  FSelLength = 0;
  Invalidate();
}

void TEdit::SetSelLength(int32_t Value) {
  FSelLength = std::clamp(Value, -FSelStart, Length() - FSelStart);
  Invalidate();
}

std::string TEdit::SelText() const {
  const int32_t from = std::min(FSelStart, FSelStart + FSelLength);
  const int32_t to = std::max(FSelStart, FSelStart + FSelLength);
  const size_t a = ByteOf(Text(), from);
  return Text().substr(a, ByteOf(Text(), to) - a);
}

void TEdit::SetSelText(const std::string& Value) {
  const int32_t from = std::min(FSelStart, FSelStart + FSelLength);
  const int32_t to = std::max(FSelStart, FSelStart + FSelLength);
  std::string insert = Cased(Value, FCharCase);
  if (FMaxLength > 0) {
    const int32_t room = std::max(0, FMaxLength - (Length() - (to - from)));
    insert = insert.substr(0, ByteOf(insert, room));
  }
  std::string text = Text();
  const size_t a = ByteOf(text, from);
  text.replace(a, ByteOf(text, to) - a, insert);
  FSelStart = from + CodePoints(insert);
  FSelLength = 0;
  SetText(text);
  Invalidate();
}

void TEdit::SelectAll() {
  FSelStart = 0;
  FSelLength = Length();
  Invalidate();
}

void TEdit::MoveCaret(int32_t To, bool Extend) {
  To = std::clamp(To, 0, Length());
  if (Extend) {
    const int32_t anchor = FSelStart + FSelLength;
    FSelStart = To;
    FSelLength = anchor - To;
  } else {
    FSelStart = To;
    FSelLength = 0;
  }
  Invalidate();
}

LRESULT TEdit::WantKeys() {
  return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TEdit::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  const bool extend = Shift.Contains(ssShift);
  // The caret is at FSelStart; a selection reaches to FSelStart + FSelLength.
  switch (Key) {
    case VK_LEFT:
      if (FSelLength != 0 && !extend)
        MoveCaret(std::min(FSelStart, FSelStart + FSelLength), false);
      else
        MoveCaret(FSelStart - 1, extend);
      break;
    case VK_RIGHT:
      if (FSelLength != 0 && !extend)
        MoveCaret(std::max(FSelStart, FSelStart + FSelLength), false);
      else
        MoveCaret(FSelStart + 1, extend);
      break;
    case VK_HOME:
      MoveCaret(0, extend);
      break;
    case VK_END:
      MoveCaret(Length(), extend);
      break;
    case VK_DELETE:
      if (FReadOnly) break;
      if (FSelLength == 0) FSelLength = std::min(1, Length() - FSelStart);
      SetSelText(std::string());
      break;
    default:
      if (Key == 'A' && Shift.Contains(ssCtrl)) {
        SelectAll();
        break;
      }
      return;
  }
  Key = 0;
}

void TEdit::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0) return;
  if (Key == u'\b') {
    if (!FReadOnly) {
      if (FSelLength == 0 && FSelStart > 0) {
        FSelStart -= 1;
        FSelLength = 1;
      }
      SetSelText(std::string());
    }
    Key = 0;
    return;
  }
  // Control characters (Enter, Escape, Tab, Control+letter) insert nothing.
  if (Key < 0x20 || Key == 0x7F) return;
  if (Key >= 0xD800 && Key < 0xDC00) {
    FHighSurrogate = Key;
    Key = 0;
    return;
  }
  std::u16string unit(1, Key);
  if (Key >= 0xDC00 && Key < 0xE000) {
    if (!FHighSurrogate) return;
    unit.insert(unit.begin(), FHighSurrogate);
  }
  FHighSurrogate = 0;
  if (!FReadOnly) SetSelText(Utf16ToUtf8(unit));
  Key = 0;
}

int32_t TEdit::CaretAt(int32_t X) const {
  TBitmap measure;
  TCanvas* canvas = measure.Canvas();
  canvas->SetFont(Font());
  const std::string shown = Shown();
  const int32_t left = BorderSize(FBorderStyle) + 2;
  // The nearest gap between characters.
  int32_t best = 0;
  int32_t bestDistance = std::abs(X - left);
  for (int32_t i = 1; i <= CodePoints(shown); ++i) {
    const int32_t d = std::abs(X - (left + canvas->TextWidth(shown.substr(0, ByteOf(shown, i)))));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) MoveCaret(CaretAt(X), Shift.Contains(ssShift));
}

std::string TEdit::Shown() const {
  if (FPasswordChar.empty()) return Text();
  std::string s;
  for (int32_t i = 0; i < Length(); ++i) s += FPasswordChar;
  return s;
}

void TEdit::DoEnter() {
  TWinControl::DoEnter();
  if (FAutoSelect) SelectAll();
  Invalidate();
}

void TEdit::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

void TEdit::Dispatch(TMessage& Message) {
  TWinControl::Dispatch(Message);
  if (Message.Msg == CM_TEXTCHANGED) {
    FSelStart = std::min(FSelStart, Length());
    FSelLength = std::clamp(FSelLength, -FSelStart, Length() - FSelStart);
    OnChange(this);
  }
}

void TEdit::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Enabled() ? Color() : clBtnFace);
  const TRect inner = DrawBorder(Canvas, all, FBorderStyle);
  const TRect text = Rect(inner.Left + 2, inner.Top, inner.Right - 2, inner.Bottom);
  Canvas->SetFont(Font());
  const std::string shown = Shown();
  const int32_t from = std::min(FSelStart, FSelStart + FSelLength);
  const int32_t to = std::max(FSelStart, FSelStart + FSelLength);
  const auto widthTo = [&](int32_t n) {
    return Canvas->TextWidth(shown.substr(0, ByteOf(shown, n)));
  };
  if (Focused() && to > from) {
    TControlLook::Fill(
        Canvas,
        Rect(text.Left + widthTo(from), text.Top + 1, text.Left + widthTo(to), text.Bottom - 1),
        clHighlight);
  }
  TControlLook::Text(Canvas, text, shown, taLeftJustify, Enabled(), Font()->Color());
  if (Focused() && to > from) {
    // The selected part again, in the selection's text colour.
    const size_t a = ByteOf(shown, from);
    const std::string part = shown.substr(a, ByteOf(shown, to) - a);
    TControlLook::Text(
        Canvas, Rect(text.Left + widthTo(from), text.Top, text.Left + widthTo(to), text.Bottom),
        part, taLeftJustify, true, clHighlightText);
  }
  if (Focused()) {
    const int32_t x = text.Left + widthTo(FSelStart);
    TControlLook::Fill(Canvas, Rect(x, text.Top + 2, x + 1, text.Bottom - 2), clWindowText);
  }
}

}  // namespace vitrel
