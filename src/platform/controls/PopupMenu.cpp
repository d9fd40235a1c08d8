#include "platform/controls/PopupMenu.h"

#include <algorithm>
#include <vector>

#include "platform/controls/Application.h"
#include "platform/controls/Screen.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/windows/Input.h"
#include "platform/windows/Window.h"

namespace vitrel {

// The window that shows a popup menu's entries, one row each, and takes the
// mouse while it is open.
class TPopupMenuWindow {
 public:
  static constexpr int32_t kPadding = 20;
  static constexpr int32_t kLineHeight = 8;

  TPopupMenuWindow(TPopupMenu* Menu, TPoint At) : FMenu(Menu) {
    for (int i = 0; i < Menu->Items()->Count(); ++i)
      if (Menu->Items()->Items(i)->Visible()) FRows.push_back(Menu->Items()->Items(i));
    Measure();
    TRect work = Rect(0, 0, Screen->Width(), Screen->Height());
    if (TMonitor* monitor = Screen->MonitorFromPoint(At)) work = monitor->WorkareaRect();
    const int32_t height = FTops.empty() ? 0 : FTops.back();
    const int32_t x = std::max(work.Left, std::min(At.X, work.Right - FWidth));
    const int32_t y = std::max(work.Top, std::min(At.Y, work.Bottom - height));
    FHandle = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, u"TPopupMenu", u"", WS_POPUP, x, y,
                              FWidth, height, Application->Handle(), nullptr, nullptr, nullptr);
    if (!FHandle) throw EOutOfResources("Error creating window");
    SetWindowMethod(FHandle, [this](TMessage& m) { WndProc(m); });
    ShowWindow(FHandle, SW_SHOWNA);
    SetCapture(FHandle);
  }

  ~TPopupMenuWindow() {
    FClosing = true;
    if (GetCapture() == FHandle) ReleaseCapture();
    DestroyWindow(FHandle);
  }

  HWND Handle() const { return FHandle; }

  // Screen coordinates; empty when the entry is not shown.
  TRect RowRect(const TMenuItem* Item) const {
    auto it = std::find(FRows.begin(), FRows.end(), Item);
    if (it == FRows.end()) return {};
    const size_t row = static_cast<size_t>(it - FRows.begin());
    RECT window;
    GetWindowRect(FHandle, &window);
    return Rect(window.Left, window.Top + FTops[row], window.Left + FWidth,
                window.Top + FTops[row + 1]);
  }

 private:
  void Measure() {
    TBitmap probe;
    probe.SetPixelFormat(pf32bit);
    probe.SetSize(1, 1);
    TCanvas* canvas = probe.Canvas();
    FRowHeight = std::max(18, canvas->TextHeight("Wg") + 6);
    FWidth = 80;
    FTops.assign(1, 0);
    for (TMenuItem* item : FRows) {
      if (!item->IsLine())
        FWidth = std::max(FWidth, canvas->TextWidth(item->Caption()) + 2 * kPadding);
      FTops.push_back(FTops.back() + (item->IsLine() ? kLineHeight : FRowHeight));
    }
  }

  int RowAt(TPoint Client) const {
    if (Client.X < 0 || Client.X >= FWidth) return -1;
    for (size_t i = 0; i + 1 < FTops.size(); ++i)
      if (Client.Y >= FTops[i] && Client.Y < FTops[i + 1]) return static_cast<int>(i);
    return -1;
  }

  void WndProc(TMessage& Message) {
    switch (Message.Msg) {
      case WM_PAINT:
        Paint();
        return;
      case WM_MOUSEMOVE: {
        const int hot = RowAt(PointFromLParam(Message.LParam));
        if (hot != FHot) {
          FHot = hot;
          InvalidateRect(FHandle, nullptr, FALSE);
        }
        return;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
        if (RowAt(PointFromLParam(Message.LParam)) < 0) FMenu->ClosePopup();  // gone
        return;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        const int row = RowAt(PointFromLParam(Message.LParam));
        if (row < 0) {
          FMenu->ClosePopup();  // gone
          return;
        }
        TMenuItem* item = FRows[static_cast<size_t>(row)];
        if (item->Enabled() && !item->IsLine()) FMenu->Choose(item);  // gone
        return;
      }
      case WM_CANCELMODE:
      case WM_CAPTURECHANGED:
        if (!FClosing) FMenu->ClosePopup();  // gone
        return;
      default:
        Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle, &ps);
    if (dc) {
      TCanvas canvas;
      canvas.SetHandle(dc);
      canvas.Brush()->SetColor(clMenu);
      canvas.FillRect(Rect(0, 0, FWidth, FTops.back()));
      for (size_t i = 0; i < FRows.size(); ++i) {
        const TMenuItem* item = FRows[i];
        const TRect row = Rect(0, FTops[i], FWidth, FTops[i + 1]);
        if (item->IsLine()) {
          canvas.Brush()->SetColor(clBtnShadow);
          canvas.FillRect(
              Rect(2, row.Top + kLineHeight / 2 - 1, FWidth - 2, row.Top + kLineHeight / 2));
          continue;
        }
        const bool hot = static_cast<int>(i) == FHot && item->Enabled();
        canvas.Brush()->SetColor(hot ? clHighlight : clMenu);
        canvas.FillRect(row);
        if (item->Checked()) {
          canvas.Brush()->SetColor(hot ? clHighlightText : clMenuText);
          const int32_t mid = (row.Top + row.Bottom) / 2;
          canvas.FillRect(Rect(6, mid - 3, 12, mid + 3));
        }
        canvas.Brush()->SetStyle(bsClear);
        canvas.Font()->SetColor(!item->Enabled() ? clGrayText : hot ? clHighlightText : clMenuText);
        canvas.TextOut(kPadding, row.Top + (row.Height() - canvas.TextHeight(item->Caption())) / 2,
                       item->Caption());
        canvas.Brush()->SetStyle(bsSolid);
      }
      canvas.SetHandle(nullptr);
    }
    EndPaint(FHandle, &ps);
  }

  TPopupMenu* FMenu;
  HWND FHandle = nullptr;
  std::vector<TMenuItem*> FRows;
  std::vector<int32_t> FTops;  // row tops, then the bottom of the last row
  int32_t FRowHeight = 18;
  int32_t FWidth = 80;
  int FHot = -1;
  bool FClosing = false;
};

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
  FWindow.reset();
}

void TPopupMenu::Publish(TPublisher<TPopupMenu>& p) {
  p.Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
      .Event("OnPopup", &TPopupMenu::OnPopup);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (FPopupComponent == Value) return;
  FPopupComponent = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  ClosePopup();
  FPopupPoint = {X, Y};
  OnPopup(this);
  FWindow = std::make_unique<TPopupMenuWindow>(this, FPopupPoint);
}

void TPopupMenu::ClosePopup() {
  FWindow.reset();
}

void TPopupMenu::Choose(TMenuItem* Item) {
  // The window goes first: the entry's handler may show the menu again.
  FWindow.reset();
  Item->Click();
}

HWND TPopupMenu::PopupWindow() const {
  return FWindow ? FWindow->Handle() : nullptr;
}

TRect TPopupMenu::ItemRect(int Index) const {
  if (!FWindow || Index < 0 || Index >= Items()->Count()) return {};
  return FWindow->RowRect(Items()->Items(Index));
}

}  // namespace vitrel
