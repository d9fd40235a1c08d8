#include "imaging/PlatformProbe.h"

namespace vitrel {

PFN_UpdateLayeredWindow UpdateLayeredWindow = nullptr;
PFN_UpdateLayeredWindowIndirect UpdateLayeredWindowIndirect = nullptr;
PFN_MonitorFromWindow MonitorFromWindowFunc = nullptr;
PFN_GetMonitorInfoW GetMonitorInfoFunc = nullptr;

BLENDFUNCTION FBlend;
SIZE FBmpSize;
POINT FBmpTopLeft;

namespace {

// The window manager's module, released on every path. Its code stays mapped
// for as long as the process has windows, so bound addresses stay valid.
class TUser32 {
 public:
  TUser32() : FModule(LoadLibraryW(u"USER32")) {}
  ~TUser32() {
    if (FModule) FreeLibrary(FModule);
  }
  TUser32(const TUser32&) = delete;
  TUser32& operator=(const TUser32&) = delete;

  bool Loaded() const { return FModule != nullptr; }
  template <class F>
  F Find(const char* name) const {
    return reinterpret_cast<F>(GetProcAddress(FModule, name));
  }

 private:
  HMODULE FModule;
};

}  // namespace

bool IsWin2K() {
  const TUser32 user32;
  if (!user32.Loaded()) return false;
  UpdateLayeredWindow = user32.Find<PFN_UpdateLayeredWindow>("UpdateLayeredWindow");
  UpdateLayeredWindowIndirect =
      user32.Find<PFN_UpdateLayeredWindowIndirect>("UpdateLayeredWindowIndirect");
  return UpdateLayeredWindow != nullptr;
}

bool BindMonitorFunctions() {
  const TUser32 user32;
  if (!user32.Loaded()) return false;
  MonitorFromWindowFunc = user32.Find<PFN_MonitorFromWindow>("MonitorFromWindow");
  GetMonitorInfoFunc = user32.Find<PFN_GetMonitorInfoW>("GetMonitorInfoW");
  return MonitorFromWindowFunc != nullptr && GetMonitorInfoFunc != nullptr;
}

}  // namespace vitrel
