// Shared fixture of the window manager suites: windows that record the
// messages they receive, a message pump and a freshly reset headless desktop.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/framework/Unicode.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/Windows.h"

namespace vitrel::testing {

// Keeps the raw parameters. When LParam was a pointer, as in WM_WINDOWPOSCHANGED, it must not be
// followed after the call has returned.
struct Received {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  friend bool operator==(const Received&, const Received&) = default;
};

// Found by gtest through the namespace of the type, so a failed comparison shows the fields
// instead of raw bytes.
inline void PrintTo(const Received& r, std::ostream* os) {
  *os << "{wnd " << HandleValue(r.Wnd) << ", msg " << r.Msg << ", w " << r.WParam << ", l "
      << r.LParam << "}";
}

class WindowTest : public ::testing::Test {
 protected:
  // One desktop serves the whole process; what a test changes there would reach the next one
  // without the reset in SetUp.
  headless::Desktop& desktop = headless::Desktop::Current();
  std::vector<Received> log;
  std::vector<HWND> created;

  void SetUp() override {
    // Makes sure the window manager is running before the desktop is reset. Messages left in the
    // queue are then removed without being dispatched, so they cannot turn up in the new test.
    ActiveWidgetset();
    desktop.Reset();
    MSG drain;
    while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  void TearDown() override {
    for (HWND wnd : created)
      if (IsWindow(wnd)) DestroyWindow(wnd);
    MSG drain;
    while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // A window whose messages are logged and then handled by DefWindowProcW.
  HWND MakeWindow(TRect bounds = Bounds(100, 100, 200, 150), DWORD style = WS_POPUP | WS_VISIBLE,
                  DWORD exStyle = 0, HWND parent = nullptr) {
    HWND wnd = CreateWindowExW(exStyle, u"Test", u"", style, bounds.Left, bounds.Top,
                               bounds.Width(), bounds.Height(), parent, nullptr, nullptr, nullptr);
    EXPECT_NE(wnd, nullptr);
    // Installed after creation, so messages sent by CreateWindowExW are not in the log. The method
    // refers to the fixture, which is why TearDown destroys the windows while the fixture still
    // exists.
    SetWindowMethod(wnd, [this, wnd](TMessage& m) {
      log.push_back({wnd, m.Msg, m.WParam, m.LParam});
      m.Result = DefWindowProcW(wnd, m.Msg, m.WParam, m.LParam);
    });
    created.push_back(wnd);
    return wnd;
  }

  // Received messages of the given numbers only, in order.
  std::vector<Received> Only(std::initializer_list<UINT> msgs) const {
    std::vector<Received> out;
    for (const Received& r : log)
      if (std::find(msgs.begin(), msgs.end(), r.Msg) != msgs.end()) out.push_back(r);
    return out;
  }

  std::vector<UINT> Numbers(std::initializer_list<UINT> msgs) const {
    std::vector<UINT> out;
    for (const Received& r : Only(msgs)) out.push_back(r.Msg);
    return out;
  }

  // Dispatches everything queued now; returns the messages taken in order.
  std::vector<MSG> Pump() {
    std::vector<MSG> taken;
    MSG msg;
    // Messages posted by a handler during dispatch are taken in the same run. WM_QUIT ends it: it
    // is returned as the last entry but not dispatched, and whatever lies behind it stays queued.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      taken.push_back(msg);
      if (msg.message == WM_QUIT) break;
      DispatchMessageW(&msg);
    }
    return taken;
  }

  // A memory DC holding a top-down 32-bit DIB filled with one premultiplied pixel value.
  struct SourceDC {
    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    uint8_t* Bits = nullptr;
    int Width = 0;
    // Only a 32-bit bitmap is filled; with another depth the bits are left as they were created.
    SourceDC(int w, int h, uint32_t bgra, uint16_t bits = 32) : Width(w) {
      DC = CreateCompatibleDC(nullptr);
      BITMAPINFO info;
      info.bmiHeader.biWidth = w;
      // A negative height makes the first row in memory the top one, which the offsets in Set rely
      // on.
      info.bmiHeader.biHeight = -h;
      info.bmiHeader.biBitCount = bits;
      void* memory = nullptr;
      Bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
      Bits = static_cast<uint8_t*>(memory);
      Old = SelectObject(DC, Bitmap);
      if (bits == 32)
        for (int i = 0; i < w * h; ++i) std::memcpy(Bits + i * 4, &bgra, 4);
    }
    // With a width of 4, the pixel (1, 2) lies at byte (2 * 4 + 1) * 4 = 36. The position is not
    // checked and must lie within a 32-bit bitmap.
    void Set(int x, int y, uint32_t bgra) { std::memcpy(Bits + (y * Width + x) * 4, &bgra, 4); }
    ~SourceDC() {
      // The bitmap has to be out of the DC before it can be deleted, so the former object goes
      // back in first.
      SelectObject(DC, Old);
      DeleteObject(Bitmap);
      DeleteDC(DC);
    }
  };

  static BOOL Push(HWND wnd, SourceDC& source, int w, int h, BYTE alpha = 255,
                   POINT* at = nullptr) {
    SIZE size{w, h};
    POINT origin{0, 0};
    // AC_SRC_ALPHA uses the alpha of each pixel, which must already be multiplied into its
    // colours; the alpha argument then scales the whole picture, with 255 leaving it unchanged.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    return user32::UpdateLayeredWindow(wnd, nullptr, at, &size, source.DC, &origin, 0, &blend,
                                       ULW_ALPHA);
  }
};

}  // namespace vitrel::testing
