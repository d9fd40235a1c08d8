/*
 * Checks loading of the simulated USER32 module and the functions looked up in it by name. What
 * GetProcAddress finds follows the capabilities set on the desktop, so a caller must test for null
 * before using a pointer. The last test runs the whole path from load through lookup to a call.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

class ModuleTest : public WindowTest {};

TEST_F(ModuleTest, User32ExportsExactlyWhatTheBackendOffers) {
  struct Case {
    uint32_t Capabilities;
    bool Layered, Monitors;
  };
  const Case cases[] = {
      {wcLayeredWindows | wcMonitors, true, true},
      {wcLayeredWindows, true, false},
      {wcMonitors, false, true},
      {0, false, false},
  };
  for (const Case& c : cases) {
    // Set before the module is loaded, so both load and lookup see this case's capabilities.
    desktop.SetCapabilities(c.Capabilities);
    HMODULE module = LoadLibraryW(u"USER32");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "UpdateLayeredWindow") != nullptr, c.Layered);
    EXPECT_EQ(GetProcAddress(module, "MonitorFromWindow") != nullptr, c.Monitors);
    EXPECT_EQ(GetProcAddress(module, "GetMonitorInfoW") != nullptr, c.Monitors);
    EXPECT_EQ(GetProcAddress(module, "updatelayeredwindow"), nullptr);  // names are exact
    // This name is not exported, so it stays null even with full capabilities.
    EXPECT_EQ(GetProcAddress(module, "CreateWindowExW"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
  }
}

TEST_F(ModuleTest, ModuleNamesAreCaseInsensitive) {
  for (const char16_t* name : {u"USER32", u"user32", u"User32.dll", u"USER32.DLL"}) {
    HMODULE module = LoadLibraryW(name);
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
  }
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"GDI32"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // A prefix of a known name must not match, and a null name fails instead of crashing.
  EXPECT_EQ(LoadLibraryW(u"USER3"), nullptr);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(ModuleTest, BoundFunctionsWorkThroughTheirPointers) {
  HMODULE module = LoadLibraryW(u"USER32");
  auto update =
      reinterpret_cast<PFN_UpdateLayeredWindow>(GetProcAddress(module, "UpdateLayeredWindow"));
  auto monitorFromWindow =
      reinterpret_cast<PFN_MonitorFromWindow>(GetProcAddress(module, "MonitorFromWindow"));
  auto getMonitorInfo =
      reinterpret_cast<PFN_GetMonitorInfoW>(GetProcAddress(module, "GetMonitorInfoW"));
  // The pointers are used after the module is freed, so they must stay callable without a load
  // being held.
  FreeLibrary(module);
  ASSERT_TRUE(update && monitorFromWindow && getMonitorInfo);
  HWND wnd = MakeWindow(Bounds(5, 5, 1, 1), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  SourceDC source(3, 3, 0xFFFFFFFF);
  SIZE size{3, 3};
  POINT origin{0, 0};
  BLENDFUNCTION blend;
  // The colour key is ignored because the flags hold ULW_ALPHA alone; the push grows the window
  // from 1x1 to 3x3.
  EXPECT_TRUE(
      update(wnd, nullptr, nullptr, &size, source.DC, &origin, 0x1FFFFFFF, &blend, ULW_ALPHA));
  EXPECT_EQ(desktop.Window(wnd)->Bounds, Bounds(5, 5, 3, 3));
  MONITORINFO info;
  EXPECT_TRUE(getMonitorInfo(monitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcWork, Rect(0, 0, 1920, 1040));
}

}  // namespace
}  // namespace vitrel::testing
