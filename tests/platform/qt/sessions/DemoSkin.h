// What the suites of the wider desktop sessions share: the demo skin read
// from its form file on the Qt desktop, pumping its message loop until a
// condition holds, the pointer through xdotool, and the X server's own view
// of a window (xwininfo, xprop).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "DemoForm.h"
#include "XDesktopSupport.h"
#include "controls/LayerClasses.h"
#include "host/Vitrel.h"
#include "platform/controls/Form.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/qt/QtWidgetset.h"
#include "platform/windows/Windows.h"

namespace vitrel::session {

using namespace xdesktop;

inline std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A number after a label in a tool's output; fallback when it is not there.
inline int Field(const std::string& text, const std::string& label, int fallback = -1) {
  const auto at = text.find(label);
  return at == std::string::npos ? fallback : std::atoi(text.c_str() + at + label.size());
}

// Where the X server has a window, by xwininfo.
inline TRect XGeometry(uintptr_t window, const std::string& display = "") {
  const std::string info = Output("xwininfo" + (display.empty() ? "" : " -display " + display) +
                                  " -id " + std::to_string(window));
  return Bounds(Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
                Field(info, "Width:"), Field(info, "Height:"));
}

inline void Pointer(const std::string& actions, const std::string& display = "") {
  const std::string prefix = display.empty() ? "" : "DISPLAY=" + display + " ";
  ASSERT_EQ(std::system((prefix + "xdotool " + actions).c_str()), 0) << "xdotool " << actions;
}

inline void MoveTo(TPoint p, const std::string& display = "") {
  Pointer("mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y), display);
}

class DemoSkin : public ::testing::Test {
 protected:
  static inline qt::TQtWidgetset* widgetset = nullptr;

  static void SetUpTestSuite() {
    widgetset = SelectQtDesktop();
    if (!widgetset) return;
    // The skin names the handlers of the demo's form class.
    RegisterClasses<TForm, TDemoForm>();
    RegisterLayerClasses();
  }

  void SetUp() override {
    if (!widgetset) GTEST_SKIP() << NoDesktopReason();
    const char* root = std::getenv("VITREL_SOURCE_DIR");
    const auto path = std::filesystem::path(root ? root : ".") / "examples/demo/demo.dfm";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty()) << "cannot read the demo skin " << path;
    TStringStream stream(text);
    form.reset(dynamic_cast<TForm*>(ReadRootComponent(stream, nullptr)));
    ASSERT_NE(form, nullptr);
    host = dynamic_cast<TVitrel*>(form->FindComponent("Vitrel"));
    ASSERT_NE(host, nullptr);
    wnd = form->Handle();
    ASSERT_TRUE(PumpUntil([&] { return Native() != 0 && IsWindowVisible(wnd); }));
  }

  void TearDown() override {
    if (!widgetset) return;
    form.reset();
    Pump();
  }

  void Pump() {
    widgetset->WaitForEvents(0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    QApplication::sendPostedEvents();
  }

  bool PumpUntil(const std::function<bool()>& done) {
    return xdesktop::PumpUntil(
        *widgetset, [this] { Pump(); }, done);
  }

  TRect WindowRect() const {
    RECT r;
    GetWindowRect(wnd, &r);
    return r;
  }

  uintptr_t Native() const { return widgetset->NativeWindow(HandleValue(wnd)); }

  // The model and the X server agree that the window is at the place.
  bool At(TPoint place) const {
    const TRect model = WindowRect();
    const TRect real = XGeometry(Native());
    return model.Left == place.X && model.Top == place.Y && real.Left == place.X &&
           real.Top == place.Y;
  }

  std::string Where() const {
    const TRect model = WindowRect();
    const TRect real = XGeometry(Native());
    return "model at " + std::to_string(model.Left) + ", " + std::to_string(model.Top) +
           ", X server at " + std::to_string(real.Left) + ", " + std::to_string(real.Top);
  }

  // A point of the panel clear of the title and the buttons, in the window.
  TPoint Grip() const {
    auto* panel = dynamic_cast<TControl*>(form->FindComponent("Panel"));
    return {panel->Left() + 250, panel->Top() + 95};
  }

  std::unique_ptr<TForm> form;
  TVitrel* host = nullptr;
  HWND wnd = nullptr;
};

}  // namespace vitrel::session
