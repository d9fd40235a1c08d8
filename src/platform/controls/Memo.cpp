#include "platform/controls/Memo.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/NativeControls.h"
#include "platform/controls/ScrollBarTracking.h"

namespace vitrel {

const TEnumType ScrollStyleType{"TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};

namespace {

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

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), FLines(std::make_unique<TStringList>()) {
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetColor(clWindow);
  FLines->OnChange = [this](TObject*) { LinesChanged(); };
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() {
  FLines->OnChange = {};
}

void TMemo::Publish(TPublisher<TMemo>& p) {
  PublishLayout(p);
  p.Enum("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, AlignmentType, taLeftJustify)
      .Enum("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle, BorderStyleType, bsSingle);
  PublishColor(p, clWindow);
  PublishEnabled(p);
  PublishFont(p);
  p.Object("Lines", &TMemo::Lines, &TMemo::SetLines);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Bool("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false)
      .Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, ScrollStyleType, ssNone);
  PublishTabs(p, true);
  PublishVisible(p);
  p.Bool("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true)
      .Bool("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false)
      .Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);
  p.Event("OnChange", &TMemo::OnChange);
  PublishClickEvents(p);
  PublishKeyEvents(p);
  PublishMouseEvents(p);
}

void TMemo::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_EDIT);
  Params.Style |= ES_MULTILINE;
}

void TMemo::NativeState(TNativeControlState& State) {
  TWinControl::NativeState(State);
  std::string text;
  int32_t caret = 0;
  for (int i = 0; i < FLines->Count(); ++i) {
    if (i > 0) text += '\n';
    if (i == FCaret.Y) caret = CodePoints(text) + FCaret.X;
    text += FLines->Get(i);
  }
  State.Text = std::move(text);
  State.SelStart = caret;
  State.ReadOnly = FReadOnly;
  State.WordWrap = FWordWrap;
  State.WantTabs = FWantTabs;
  State.HorizontalScrollBar = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  State.VerticalScrollBar = FScrollBars == ssVertical || FScrollBars == ssBoth;
}

void TMemo::NativeAction(const TNativeAction& Action) {
  if (Action.Kind != naTextEdited) {
    TWinControl::NativeAction(Action);
    return;
  }
  if (FReadOnly) return;  // the native control is told so; its own change is undone
  // Every '\n' ends a line: a text that ends in one has an empty last line.
  const std::string& text = Action.Text;
  std::vector<std::string> lines(1);
  TPoint caret{-1, -1};
  int32_t at = 0;  // characters before byte i
  for (size_t i = 0;; ++i) {
    const bool end = i == text.size();
    if (end || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) {
      if (at++ == Action.SelStart)
        caret = {CodePoints(lines.back()), static_cast<int32_t>(lines.size()) - 1};
    }
    if (end) break;
    if (text[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += text[i];
  }
  if (caret.Y < 0) caret = {CodePoints(lines.back()), static_cast<int32_t>(lines.size()) - 1};
  FLines->BeginUpdate();
  FLines->Clear();
  for (const std::string& line : lines) FLines->Add(line);
  FCaret = caret;
  FLines->EndUpdate();
}

void TMemo::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  Invalidate();
}

void TMemo::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TMemo::LinesChanged() {
  const int last = std::max(0, FLines->Count() - 1);
  FCaret.Y = std::clamp(FCaret.Y, 0, last);
  const int32_t length = FCaret.Y < FLines->Count() ? CodePoints(FLines->Get(FCaret.Y)) : 0;
  FCaret.X = std::clamp(FCaret.X, 0, length);
  FTopLine = std::clamp(FTopLine, 0, last);
  Invalidate();
  if (!ComponentState().Contains(csLoading)) OnChange(this);
}

void TMemo::SetCaretPos(const TPoint& Value) {
  const int last = std::max(0, FLines->Count() - 1);
  FCaret.Y = std::clamp(Value.Y, 0, last);
  const int32_t length = FCaret.Y < FLines->Count() ? CodePoints(FLines->Get(FCaret.Y)) : 0;
  FCaret.X = std::clamp(Value.X, 0, length);
  MakeCaretVisible();
  Invalidate();
}

int32_t TMemo::LineHeight() const {
  TBitmap measure;
  measure.Canvas()->SetFont(Font());
  return std::max(1, measure.Canvas()->TextHeight("Wg"));
}

int TMemo::VisibleRows() const {
  return std::max(1, (Height() - 2 * BorderSize(FBorderStyle) - 2) / LineHeight());
}

TScrollBarLook TMemo::ScrollBar() const {
  return TScrollBarLook{true, FTopLine, VisibleRows(), FLines->Count()};
}

TRect TMemo::ScrollBarRect() const {
  if (FScrollBars != ssVertical && FScrollBars != ssBoth) return Rect(0, 0, 0, 0);
  const int32_t b = BorderSize(FBorderStyle);
  return Rect(Width() - b - kScrollBarSize, b, Width() - b, Height() - b);
}

void TMemo::MakeCaretVisible() {
  const int32_t rows = VisibleRows();
  if (FCaret.Y < FTopLine) FTopLine = FCaret.Y;
  if (FCaret.Y >= FTopLine + rows) FTopLine = FCaret.Y - rows + 1;
}

void TMemo::Insert(const std::string& Text) {
  if (FLines->Count() == 0) FLines->Add(std::string());
  FLines->BeginUpdate();
  std::string line = FLines->Get(FCaret.Y);
  const size_t at = ByteOf(line, FCaret.X);
  std::string rest = line.substr(at);
  line.erase(at);
  size_t start = 0;
  // Each line break of the text starts a new line.
  for (;;) {
    const size_t brk = Text.find('\n', start);
    line += Text.substr(start, brk == std::string::npos ? std::string::npos : brk - start);
    if (brk == std::string::npos) break;
    FLines->Put(FCaret.Y, line);
    FLines->Insert(++FCaret.Y, std::string());
    line.clear();
    start = brk + 1;
  }
  FCaret.X = CodePoints(line);
  FLines->Put(FCaret.Y, line + rest);
  FLines->EndUpdate();
  MakeCaretVisible();
}

LRESULT TMemo::WantKeys() {
  LRESULT keys = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (FWantTabs) keys |= DLGC_WANTTAB;
  if (FWantReturns) keys |= DLGC_WANTALLKEYS;
  return keys;
}

void TMemo::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  const int last = std::max(0, FLines->Count() - 1);
  const auto lineLength = [&](int y) {
    return y < FLines->Count() ? CodePoints(FLines->Get(y)) : 0;
  };
  TPoint c = FCaret;
  switch (Key) {
    case VK_LEFT:
      if (c.X > 0)
        --c.X;
      else if (c.Y > 0)
        c = {lineLength(c.Y - 1), c.Y - 1};
      break;
    case VK_RIGHT:
      if (c.X < lineLength(c.Y))
        ++c.X;
      else if (c.Y < last)
        c = {0, c.Y + 1};
      break;
    case VK_UP:
      c.Y = std::max(0, c.Y - 1);
      break;
    case VK_DOWN:
      c.Y = std::min(last, c.Y + 1);
      break;
    case VK_HOME:
      c = Shift.Contains(ssCtrl) ? TPoint{0, 0} : TPoint{0, c.Y};
      break;
    case VK_END:
      c = Shift.Contains(ssCtrl) ? TPoint{lineLength(last), last} : TPoint{lineLength(c.Y), c.Y};
      break;
    case VK_RETURN:
      if (!FWantReturns) return;
      if (!FReadOnly) Insert("\n");
      Key = 0;
      return;
    case VK_TAB:
      if (!FWantTabs || Shift.Contains(ssCtrl)) return;
      if (!FReadOnly) Insert("\t");
      Key = 0;
      return;
    case VK_DELETE:
      if (!FReadOnly && FCaret.Y < FLines->Count()) {
        std::string line = FLines->Get(FCaret.Y);
        if (FCaret.X < CodePoints(line)) {
          const size_t a = ByteOf(line, FCaret.X);
          line.erase(a, ByteOf(line, FCaret.X + 1) - a);
          FLines->Put(FCaret.Y, line);
        } else if (FCaret.Y < last) {
          // Joins the next line.
          FLines->BeginUpdate();
          FLines->Put(FCaret.Y, line + FLines->Get(FCaret.Y + 1));
          FLines->Delete(FCaret.Y + 1);
          FLines->EndUpdate();
        }
      }
      Key = 0;
      return;
    default:
      return;
  }
  Key = 0;
  SetCaretPos(c);
}

void TMemo::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0) return;
  if (FReadOnly) {
    Key = 0;
    return;
  }
  // Enter and Tab come as keys (KeyDown); their characters insert nothing.
  if (Key == u'\r' || Key == u'\n' || Key == u'\t') {
    Key = 0;
    return;
  }
  if (Key == u'\b') {
    if (FCaret.X > 0) {
      std::string line = FLines->Get(FCaret.Y);
      const size_t a = ByteOf(line, FCaret.X - 1);
      line.erase(a, ByteOf(line, FCaret.X) - a);
      --FCaret.X;
      FLines->Put(FCaret.Y, line);
    } else if (FCaret.Y > 0) {
      // Joins this line to the one above.
      FLines->BeginUpdate();
      const std::string above = FLines->Get(FCaret.Y - 1);
      const std::string line = FLines->Get(FCaret.Y);
      FLines->Delete(FCaret.Y);
      --FCaret.Y;
      FCaret.X = CodePoints(above);
      FLines->Put(FCaret.Y, above + line);
      FLines->EndUpdate();
    }
    Key = 0;
    return;
  }
  if (Key < 0x20 || Key == 0x7F || (Key >= 0xD800 && Key < 0xE000)) return;
  Insert(Utf16ToUtf8(std::u16string(1, Key)));
  Key = 0;
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (int top = FTopLine; FScrollTracking.Press(ScrollBar(), ScrollBarRect(), TPoint{X, Y}, 1, top)) {
    FTopLine = top;
    Invalidate();
    return;
  }
  if (FLines->Count() == 0) return;
  const int32_t top = BorderSize(FBorderStyle) + 1;
  const int line = std::min(FLines->Count() - 1, FTopLine + std::max(0, Y - top) / LineHeight());
  TBitmap measure;
  measure.Canvas()->SetFont(Font());
  const std::string text = FLines->Get(line);
  const int32_t left = BorderSize(FBorderStyle) + 2;
  int32_t best = 0, bestDistance = std::abs(X - left);
  for (int32_t i = 1; i <= CodePoints(text); ++i) {
    const int32_t d =
        std::abs(X - (left + measure.Canvas()->TextWidth(text.substr(0, ByteOf(text, i)))));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  SetCaretPos(TPoint{best, line});
}

void TMemo::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (int top = FTopLine; FScrollTracking.Move(ScrollBar(), ScrollBarRect(), TPoint{X, Y}, top) &&
                          top != FTopLine) {
    FTopLine = top;
    Invalidate();
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TMemo::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) FScrollTracking.Release();
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TMemo::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
}

void TMemo::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

void TMemo::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL) {
    FTopLine = std::clamp(FTopLine + WheelLines(Message), 0, std::max(0, FLines->Count() - 1));
    Invalidate();
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TMemo::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Enabled() ? Color() : clBtnFace);
  TRect inner = DrawBorder(Canvas, all, FBorderStyle);
  const TRect bar = ScrollBarRect();
  if (!bar.IsEmpty()) {
    ScrollBar().Draw(Canvas, bar);
    inner.Right = bar.Left;
  }
  Canvas->SetFont(Font());
  const int32_t h = LineHeight();
  int32_t y = inner.Top + 1;
  for (int i = FTopLine; i < FLines->Count() && y < inner.Bottom; ++i, y += h) {
    const TRect r = Rect(inner.Left + 2, y, inner.Right - 2, std::min(y + h, inner.Bottom));
    TControlLook::Text(Canvas, r, FLines->Get(i), FAlignment, Enabled(), Font()->Color());
    if (Focused() && i == FCaret.Y) {
      const std::string& line = FLines->Get(i);
      const int32_t x = r.Left + Canvas->TextWidth(line.substr(0, ByteOf(line, FCaret.X)));
      TControlLook::Fill(Canvas, Rect(x, y + 1, x + 1, y + h - 1), clWindowText);
    }
  }
  if (Focused() && FLines->Count() == 0)
    TControlLook::Fill(Canvas, Rect(inner.Left + 2, y + 1, inner.Left + 3, y + h - 1),
                       clWindowText);
}

}  // namespace vitrel
