/*
 * Simulates a desktop in memory, so windows, input, time, menus, file dialogs and tray icons work
 * without a display. Each peer registers a record under its key while it lives, and SetStacking
 * supplies the order that hit testing and screenshots walk. Injected input is stamped with the
 * simulated clock and goes to the sink, which decides what it means. Presented pictures stay
 * premultiplied until a screenshot blends them. FLock guards the clock, cursor, wake flag and idle
 * settings; windows, screens and tray icons are read without it.
 */
#include "platform/headless/Desktop.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/framework/Exceptions.h"
#include "platform/framework/ResourceLimits.h"
#include "platform/framework/Unicode.h"
#include "platform/windows/Messages.h"

namespace vitrel::headless {

namespace {

// What a window shows, premultiplied, unpadded: the window manager's shared
// picture kept as it is, or lent pixels copied into own storage (reused, so
// buffers of one size allocate nothing).
class ShownPicture {
 public:
  void Show(const TPixelView& view) {
    const bool empty = !view.Bits || view.Width <= 0 || view.Height <= 0;
    FWidth = empty ? 0 : view.Width;
    FHeight = empty ? 0 : view.Height;
    const size_t row = static_cast<size_t>(FWidth) * 4;
    // The buffer is kept without a copy only if the view starts at its first byte, has unpadded
    // rows and lies fully inside it, because At() computes offsets from the width alone. A 3 pixel
    // wide view with a stride of 16 is copied into 12-byte rows instead.
    if (!empty && view.Shared && view.Bits == view.Shared->data() && view.Stride == FWidth * 4 &&
        view.Shared->size() >= row * FHeight) {
      FShared = view.Shared;
      // Swapping with a temporary frees the old copy; clear() would keep its capacity.
      std::vector<uint8_t>().swap(FOwn);
      FBits = FShared->data();
      return;
    }
    FShared.reset();
    FOwn.resize(row * FHeight);
    for (int32_t y = 0; y < FHeight; ++y)
      std::memcpy(&FOwn[row * y], view.Bits + static_cast<intptr_t>(y) * view.Stride, row);
    // Taken after the resize, which may have moved the storage.
    FBits = FOwn.data();
  }
  void Clear() { *this = {}; }

  // The pixel's four bytes, or null outside the picture.
  const uint8_t* At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return nullptr;
    return FBits + (static_cast<size_t>(y) * FWidth + x) * 4;
  }
  // Packs B, G, R, A bytes as 0xAARRGGBB: 10 20 30 FF (hex) gives 0xFF302010. Outside the picture
  // the result is 0, which WindowAt treats as transparent.
  uint32_t Pixel(int32_t x, int32_t y) const {
    const uint8_t* p = At(x, y);
    return p ? (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0] : 0;
  }
  Picture Copy() const {
    Picture p;
    p.Width = FWidth;
    p.Height = FHeight;
    if (FBits) p.Pixels.assign(FBits, FBits + static_cast<size_t>(FWidth) * FHeight * 4);
    return p;
  }

 private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  // Points into FShared or FOwn, whichever holds the picture, so code that replaces either must
  // set it again.
  const uint8_t* FBits = nullptr;
  TSharedPixels FShared;
  std::vector<uint8_t> FOwn;
};

}  // namespace

// Stored inside the HeadlessPeer; FPeers holds only a pointer to it.
struct Desktop::PeerRecord {
  WindowState State;
  TPeerKey Parent = 0;
  ShownPicture Pushed;  // the layered picture or the painted buffer
};

namespace {

// Divides by alpha with rounding: c 64 at alpha 128 gives (16320 + 64) / 128 = 128. The clamp
// catches a colour larger than its alpha, and alpha 0 returns early to avoid dividing by zero.
uint8_t Unpremultiply(uint8_t c, uint8_t a) {
  if (a == 0) return 0;
  return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

// Computes c * f / 255 rounded to nearest. A factor of 255 leaves c unchanged, so opaque pictures
// lose nothing.
uint8_t Scale(uint32_t c, uint32_t f) {
  return static_cast<uint8_t>((c * f + 127) / 255);
}

}  // namespace

uint32_t Picture::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
  const uint8_t* p = &Pixels[(static_cast<size_t>(y) * Width + x) * 4];
  return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// A window of the headless desktop; its record lives as long as the peer.
class HeadlessPeer final : public TWindowPeer {
 public:
  // Registers the address of FRecord, so the peer must stay where it was built until its
  // destructor removes the entry.
  HeadlessPeer(Desktop& desktop, const TPeerParams& params) : FDesktop(desktop) {
    FRecord.State.Key = params.Key;
    FRecord.State.Kind = params.Kind;
    FRecord.State.Bounds = params.Bounds;
    FRecord.State.Title = params.Title;
    FRecord.State.Layered = params.Layered;
    FRecord.State.Topmost = params.Topmost;
    FRecord.Parent = params.Parent;
    FDesktop.FPeers[params.Key] = &FRecord;
  }
  // Both the map and the stacking order must forget the key, or later lookups would reach a dead
  // record.
  ~HeadlessPeer() override {
    FDesktop.FPeers.erase(FRecord.State.Key);
    std::erase(FDesktop.FStacking, FRecord.State.Key);
  }
  TPeerKey Key() const { return FRecord.State.Key; }
  void SetBounds(const TRect& bounds) override { FRecord.State.Bounds = bounds; }
  void SetVisible(bool visible) override { FRecord.State.Visible = visible; }
  void SetMinimized(bool minimized) override { FRecord.State.Minimized = minimized; }
  void SetEnabled(bool enabled) override { FRecord.State.Enabled = enabled; }
  void SetTitle(const std::string& title) override { FRecord.State.Title = title; }
  // The old picture is dropped even if the mode stays the same. Until the next present, a layered
  // window is neither drawn nor hit, while an ordinary one shows white.
  void SetLayered(bool layered) override {
    FRecord.State.Layered = layered;
    FRecord.State.HasPicture = false;
    FRecord.Pushed.Clear();
  }
  void SetTopmost(bool topmost) override { FRecord.State.Topmost = topmost; }
  // The window takes the picture's size and keeps its top left corner: Left 100 with a width of 50
  // gives Right 150. The constant alpha is stored apart from the pixels and applied in hit tests
  // and screenshots.
  void PresentLayered(const TPixelView& picture, uint8_t constantAlpha) override {
    FRecord.Pushed.Show(picture);
    FRecord.State.HasPicture = true;
    FRecord.State.ConstantAlpha = constantAlpha;
    FRecord.State.Bounds.Right = FRecord.State.Bounds.Left + std::max(0, picture.Width);
    FRecord.State.Bounds.Bottom = FRecord.State.Bounds.Top + std::max(0, picture.Height);
    ++FRecord.State.PresentCount;
  }
  // Unlike PresentLayered, this leaves the bounds alone; any part of the window the buffer does
  // not cover is composed as white.
  void PresentBuffer(const TPixelView& buffer) override {
    FRecord.Pushed.Show(buffer);
    FRecord.State.HasPicture = true;
    ++FRecord.State.PresentCount;
  }

 private:
  Desktop& FDesktop;
  Desktop::PeerRecord FRecord;
};

Desktop& Desktop::Current() {
  static Desktop* desktop = new Desktop();  // outlives the windows of static objects
  return *desktop;
}

Desktop::Desktop() {
  Reset();
}

// Restores settings, scripts, cursor and tray to their defaults. Existing peers, the stacking
// order, the sink, the clock and a pending wake are kept, and the sink is not told about the new
// screens.
void Desktop::Reset() {
  FScreens = {{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true}};
  FDoubleClickTime = 500;
  FDoubleClickSize = {4, 4};
  FCapabilities = wcLayeredWindows | wcMonitors;
  std::lock_guard guard(FLock);
  FCursor = {};
  FTray.clear();
  FNotificationArea = true;
  FPopupScript = nullptr;
  FLastPopup = {};
  FFileDialogScript = nullptr;
  FLastFileDialog = {};
  FIdleAdvance = false;
  FIdleHandler = nullptr;
  FStallLimitMs = 30000;
}

// Leaves exactly one primary screen in a list that is not empty: marks of no, yes, yes become no,
// yes, no, and with no mark the first screen is chosen. The sink is called last, so it already
// sees the new list.
void Desktop::SetScreens(std::vector<TScreenInfo> screens) {
  if (!screens.empty() &&
      std::none_of(screens.begin(), screens.end(), [](const TScreenInfo& s) { return s.Primary; }))
    screens.front().Primary = true;
  // Only one primary screen: the first one marked.
  bool seen = false;
  for (auto& s : screens) {
    if (s.Primary && seen) s.Primary = false;
    seen = seen || s.Primary;
  }
  FScreens = std::move(screens);
  if (FSink) FSink->ScreensChanged();
}

void Desktop::SetDoubleClickTime(uint32_t ms) {
  FDoubleClickTime = ms;
}
void Desktop::SetDoubleClickSize(TSize size) {
  FDoubleClickSize = size;
}
void Desktop::SetCapabilities(uint32_t capabilities) {
  FCapabilities = capabilities;
}

// Simulated milliseconds, moved only by Advance and by idle advance in WaitForEvents.
uint64_t Desktop::Now() const {
  std::lock_guard guard(FLock);
  return FClock;
}

// The inner block releases FLock before Wake takes it again.
void Desktop::Advance(uint64_t ms) {
  {
    std::lock_guard guard(FLock);
    FClock += ms;
  }
  Wake();
}

void Desktop::SetIdleAdvance(bool on) {
  std::lock_guard guard(FLock);
  FIdleAdvance = on;
}

void Desktop::SetIdleHandler(std::function<void()> handler) {
  std::lock_guard guard(FLock);
  FIdleHandler = std::move(handler);
}

// Tries in order: consume a pending wake, run the idle handler, advance the clock by the timeout,
// or block until woken. With idle advance on, clock 1000 and timeout 250, it returns at once with
// the clock at 1250.
void Desktop::WaitForEvents(int64_t timeoutMs) {
  std::function<void()> idle;
  bool advance = false;
  {
    std::unique_lock lock(FLock);
    if (FWakePending) {
      FWakePending = false;
      return;
    }
    // Copied under the lock and called after it is released, because a handler may call Advance or
    // inject input, which lock FLock themselves.
    idle = FIdleHandler;
    // A negative timeout gives no deadline to jump to, so it cannot move the clock.
    advance = FIdleAdvance && timeoutMs >= 0;
    if (!idle && !advance) {
      // Nothing on this thread can make progress: sleep until another one wakes
      // us. A loop nobody wakes is a test that forgot to drive it; say so
      // instead of hanging.
      auto woken = [this] { return FWakePending; };
      // A limit of 0 waits without end.
      if (FStallLimitMs == 0) {
        FWoken.wait(lock, woken);
      } else if (!FWoken.wait_for(lock, std::chrono::milliseconds(FStallLimitMs), woken)) {
        throw Exception(
            "The headless desktop was left waiting with nothing to wake it: advance the clock, "
            "inject input, set an idle handler or SetIdleAdvance(true)");
      }
      FWakePending = false;
      return;
    }
  }
  // The handler takes precedence over idle advance; the timeout is then not added to the clock.
  if (idle) {
    idle();
    return;
  }
  std::lock_guard guard(FLock);
  FClock += static_cast<uint64_t>(timeoutMs);
}

void Desktop::SetStallLimit(uint32_t ms) {
  std::lock_guard guard(FLock);
  FStallLimitMs = ms;
}

// The flag remembers a wake that comes before anyone waits, so it is not lost. Several wakes
// before the next wait count as one.
void Desktop::Wake() {
  {
    std::lock_guard guard(FLock);
    FWakePending = true;
  }
  FWoken.notify_all();
}

uint32_t Desktop::Capabilities() const {
  return FCapabilities;
}
void Desktop::SetSink(TWidgetsetSink* sink) {
  FSink = sink;
}

std::unique_ptr<TWindowPeer> Desktop::CreatePeer(const TPeerParams& params) {
  return std::make_unique<HeadlessPeer>(*this, params);
}

// Replaces the whole order. Keys are stored rather than pointers, and peers of another class are
// skipped.
void Desktop::SetStacking(const std::vector<TWindowPeer*>& topToBottom) {
  FStacking.clear();
  for (TWindowPeer* peer : topToBottom)
    if (auto* headless = dynamic_cast<HeadlessPeer*>(peer)) FStacking.push_back(headless->Key());
}

// Returns the first match from the top, or 0 for none. Children are never reported, only top-level
// windows; an ordinary window is hit anywhere in its bounds, painted or not.
TPeerKey Desktop::WindowAt(TPoint screen) const {
  for (TPeerKey key : FStacking) {
    const PeerRecord* record = Find(key);
    if (!record || record->State.Kind != pkTopLevel) continue;
    const WindowState& s = record->State;
    if (!s.Visible || s.Minimized || !s.Bounds.Contains(screen)) continue;
    if (s.Layered) {
      if (!s.HasPicture) continue;
      // What is invisible lets the mouse through to whatever lies below.
      const uint32_t pixel =
          record->Pushed.Pixel(screen.X - s.Bounds.Left, screen.Y - s.Bounds.Top);
      // Pixel and constant alpha count together: pixel alpha 1 with constant alpha 127 rounds to 0
      // and lets the mouse through, with 128 it rounds to 1 and hits.
      if (Scale(pixel >> 24, s.ConstantAlpha) == 0) continue;
    }
    return key;
  }
  return 0;
}

TPoint Desktop::CursorPos() const {
  std::lock_guard guard(FLock);
  return FCursor;
}

void Desktop::SetCursorPos(TPoint pos) {
  std::lock_guard guard(FLock);
  FCursor = pos;
}

std::vector<TScreenInfo> Desktop::Screens() const {
  return FScreens;
}
uint32_t Desktop::DoubleClickTime() const {
  return FDoubleClickTime;
}
TSize Desktop::DoubleClickSize() const {
  return FDoubleClickSize;
}

const Desktop::PeerRecord* Desktop::Find(TPeerKey key) const {
  auto it = FPeers.find(key);
  return it == FPeers.end() ? nullptr : it->second;
}

void Desktop::PlaceCursor(int32_t x, int32_t y) {
  SetCursorPos({x, y});
}

// The cursor moves first, so a sink that asks for CursorPos sees the new place. The target is
// looked up afresh for each event; without a sink only the cursor changes.
void Desktop::Inject(TMouseInputKind kind, TMouseButton button, TPoint at, uint32_t modifiers,
                     int32_t delta) {
  SetCursorPos(at);
  TMouseInput input;
  input.Kind = kind;
  input.Button = button;
  input.Screen = at;
  input.Target = WindowAt(at);
  input.Modifiers = modifiers;
  input.WheelDelta = delta;
  input.Time = Now();
  if (FSink) FSink->MouseInput(input);
}

void Desktop::MoveMouse(int32_t x, int32_t y, uint32_t modifiers) {
  Inject(miMove, mbNone, {x, y}, modifiers, 0);
}

void Desktop::Press(int32_t x, int32_t y, TMouseButton button, uint32_t modifiers) {
  Inject(miPress, button, {x, y}, modifiers, 0);
}

void Desktop::Release(int32_t x, int32_t y, TMouseButton button, uint32_t modifiers) {
  Inject(miRelease, button, {x, y}, modifiers, 0);
}

// If handling the press moves or hides the window, the release may go to a different one.
void Desktop::Click(int32_t x, int32_t y, TMouseButton button, uint32_t modifiers) {
  Press(x, y, button, modifiers);
  Release(x, y, button, modifiers);
}

// Sends two plain clicks without advancing the clock between them; recognising the double click is
// left to the receiver.
void Desktop::DoubleClick(int32_t x, int32_t y, TMouseButton button) {
  Click(x, y, button);
  Click(x, y, button);
}

void Desktop::Wheel(int32_t x, int32_t y, int32_t delta, uint32_t modifiers) {
  Inject(miWheel, mbNone, {x, y}, modifiers, delta);
}

// Any time the caller set is replaced by the simulated clock's.
void Desktop::InjectKey(const TKeyInput& input) {
  TKeyInput stamped = input;
  stamped.Time = Now();
  if (FSink) FSink->KeyInput(stamped);
}

void Desktop::KeyDown(uint16_t virtualKey, uint32_t modifiers, bool repeat) {
  InjectKey({kiDown, virtualKey, 0, modifiers, repeat, 0});
}

void Desktop::KeyUp(uint16_t virtualKey, uint32_t modifiers) {
  InjectKey({kiUp, virtualKey, 0, modifiers, false, 0});
}

void Desktop::Key(uint16_t virtualKey, uint32_t modifiers) {
  KeyDown(virtualKey, modifiers);
  KeyUp(virtualKey, modifiers);
}

// Sends one kiChar per UTF-16 unit without key down or up. A character beyond U+FFFF arrives as
// two: U+1F600 gives D83D, then DE00.
void Desktop::Type(const std::string& text, uint32_t modifiers) {
  for (char16_t unit : Utf8ToUtf16(text)) InjectKey({kiChar, 0, unit, modifiers, false, 0});
}

// Only reports the move to the sink; the record's bounds change when the peer's SetBounds is
// called. Unknown windows are ignored.
void Desktop::MoveWindowTo(HWND wnd, const TRect& bounds) {
  if (FSink && Find(HandleValue(wnd))) FSink->PeerMoved(HandleValue(wnd), bounds);
}

void Desktop::RequestClose(HWND wnd) {
  if (FSink && Find(HandleValue(wnd))) FSink->PeerCloseRequested(HandleValue(wnd));
}

// Returns a snapshot, which does not follow later changes to the window.
std::optional<WindowState> Desktop::Window(HWND wnd) const {
  const PeerRecord* record = Find(HandleValue(wnd));
  if (!record) return std::nullopt;
  return record->State;
}

std::vector<TPeerKey> Desktop::Stacking() const {
  return FStacking;
}

Picture Desktop::WindowPicture(HWND wnd) const {
  const PeerRecord* record = Find(HandleValue(wnd));
  return record ? record->Pushed.Copy() : Picture{};
}

// Converts the window's own pixels; its constant alpha is not applied here.
Picture Desktop::WindowPictureStraight(HWND wnd) const {
  Picture p = WindowPicture(wnd);
  for (size_t i = 0; i + 3 < p.Pixels.size(); i += 4)
    for (int c = 0; c < 3; ++c) p.Pixels[i + c] = Unpremultiply(p.Pixels[i + c], p.Pixels[i + 3]);
  return p;
}

Picture Desktop::Screenshot(uint32_t background) const {
  TRect area;
  for (auto& s : FScreens)
    if (s.Primary) area = s.Bounds;
  return Screenshot(background, area);
}

// Checks the size before allocating and throws EOutOfResources if it exceeds the bitmap limits; an
// empty area yields an empty picture.
Picture Desktop::Screenshot(uint32_t background, const TRect& area) const {
  Picture shot;
  if (area.IsEmpty()) return shot;
  if (!WithinBitmapLimits(area.Width(), area.Height()))
    throw EOutOfResources("Out of system resources: " +
                          BitmapLimitMessage(area.Width(), area.Height()));
  shot.Width = area.Width();
  shot.Height = area.Height();
  shot.Pixels.resize(static_cast<size_t>(shot.Width) * shot.Height * 4);
  // Composed premultiplied, handed out straight.
  const uint8_t bgA = background >> 24;
  // The background arrives straight as 0xAARRGGBB and is premultiplied to match the windows:
  // 0x80FF0000 becomes the bytes 0, 0, 128, 128.
  const uint8_t bg[4] = {Scale(background & 0xFF, bgA), Scale((background >> 8) & 0xFF, bgA),
                         Scale((background >> 16) & 0xFF, bgA), bgA};
  for (size_t i = 0; i < shot.Pixels.size(); i += 4) std::memcpy(&shot.Pixels[i], bg, 4);

  // Walks from bottom to top, so upper windows blend over what is already there.
  for (auto it = FStacking.rbegin(); it != FStacking.rend(); ++it) {
    const PeerRecord* record = Find(*it);
    if (record && record->State.Kind == pkTopLevel) Compose(*record, {0, 0}, area, area, shot);
  }
  for (size_t i = 0; i < shot.Pixels.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      shot.Pixels[i + c] = Unpremultiply(shot.Pixels[i + c], shot.Pixels[i + 3]);
  return shot;
}

void Desktop::SetPopupScript(PopupScript script) {
  FPopupScript = std::move(script);
}

// The request is recorded before the script runs, so the script can already inspect it. Without a
// script the result is 0, as if nothing were chosen.
uint32_t Desktop::TrackPopupMenu(const std::vector<TPopupMenuItem>& items, TPoint screen,
                                 TPeerKey owner) {
  FLastPopup.Items = items;
  FLastPopup.At = screen;
  FLastPopup.Owner = owner;
  ++FLastPopup.Count;
  return FPopupScript ? FPopupScript(items, screen) : 0;
}

void Desktop::SetFileDialogScript(FileDialogScript script) {
  FFileDialogScript = std::move(script);
}

TFileDialogAnswer Desktop::RunFileDialog(const TFileDialogRequest& request) {
  FLastFileDialog.Request = request;
  ++FLastFileDialog.Count;
  if (!FFileDialogScript) return {};
  return FFileDialogScript(request);
}

// Draws a window, then its children recursively. origin is the parent's top left on screen: a
// child at (10, 10) in a parent at (100, 50) lands at (110, 60). A hidden or minimized window
// returns early and so hides its children too.
void Desktop::Compose(const PeerRecord& record, TPoint origin, const TRect& clip, const TRect& area,
                      Picture& shot) const {
  const WindowState& s = record.State;
  if (!s.Visible || s.Minimized) return;
  TRect bounds = s.Bounds;
  OffsetRect(bounds, origin.X, origin.Y);
  TRect visible;
  if (!IntersectRect(visible, bounds, clip)) return;
  const ShownPicture& pushed = record.Pushed;
  // A layered window without a picture draws nothing itself, but its children are still composed.
  if (!s.Layered || s.HasPicture) {
    for (int32_t y = visible.Top; y < visible.Bottom; ++y) {
      for (int32_t x = visible.Left; x < visible.Right; ++x) {
        // visible never leaves area, since clip starts as area and only shrinks, so this index
        // stays inside the shot.
        uint8_t* d =
            &shot.Pixels[(static_cast<size_t>(y - area.Top) * shot.Width + (x - area.Left)) * 4];
        const int32_t px = x - bounds.Left, py = y - bounds.Top;
        const uint8_t* p = pushed.At(px, py);
        if (!s.Layered) {
          // Ordinary windows are opaque; an unpainted one shows white.
          d[0] = p ? p[0] : 255;
          d[1] = p ? p[1] : 255;
          d[2] = p ? p[2] : 255;
          d[3] = 255;
          continue;
        }
        if (!p) continue;
        uint8_t src[4];
        // Premultiplied colours must be scaled together with their alpha.
        for (int c = 0; c < 4; ++c) src[c] = Scale(p[c], s.ConstantAlpha);
        // Premultiplied source-over: source 64 with alpha 128 over 200 gives 64 + Scale(200, 127)
        // = 164. The sum stays within 255 as long as no source colour exceeds its alpha.
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(src[c] + Scale(d[c], 255 - src[3]));
      }
    }
  }
  // Children lie inside their parent, the latest created on top.
  for (auto& [key, child] : FPeers)
    if (child->State.Kind == pkChild && child->Parent == s.Key)
      Compose(*child, {bounds.Left, bounds.Top}, visible, area, shot);
}

std::vector<TrayIcon> Desktop::TrayIcons() const {
  return FTray;
}

std::optional<TrayIcon> Desktop::TrayIconOf(HWND wnd, uint32_t id) const {
  const TTrayKey key{HandleValue(wnd), id};
  for (auto& icon : FTray)
    if (icon.Data.Key == key) return icon;
  return std::nullopt;
}

// Removing the area discards its icons, and bringing it back does not restore them. The sink is
// not told, unlike in RestartTray.
void Desktop::SetNotificationArea(bool present) {
  FNotificationArea = present;
  if (!present) FTray.clear();
}

bool Desktop::HasNotificationArea() const {
  return FNotificationArea;
}

// Fails without a notification area or when the key is already taken. A new icon starts with a
// change count of 1.
bool Desktop::AddTrayIcon(const TTrayIconData& icon) {
  if (!FNotificationArea) return false;
  for (auto& existing : FTray)
    if (existing.Data.Key == icon.Key) return false;
  FTray.push_back({icon, 1});
  return true;
}

// Replaces all of the icon's data, not just the changed parts; an unknown key returns false.
bool Desktop::ModifyTrayIcon(const TTrayIconData& icon) {
  for (auto& existing : FTray) {
    if (!(existing.Data.Key == icon.Key)) continue;
    existing.Data = icon;
    ++existing.ChangeCount;
    return true;
  }
  return false;
}

bool Desktop::DeleteTrayIcon(const TTrayKey& key) {
  return std::erase_if(FTray, [&](const TrayIcon& icon) { return icon.Data.Key == key; }) > 0;
}

void Desktop::TrayMouse(HWND wnd, uint32_t id, std::initializer_list<uint32_t> messages) {
  // Works on a copy, so the key stays valid even if the sink deletes the icon between two
  // messages.
  const auto icon = TrayIconOf(wnd, id);
  if (!icon || icon->Data.Hidden || !FSink) return;
  for (uint32_t message : messages) FSink->TrayMouse(icon->Data.Key, message);
}

void Desktop::MoveOverTrayIcon(HWND wnd, uint32_t id) {
  TrayMouse(wnd, id, {WM_MOUSEMOVE});
}

void Desktop::ClickTrayIcon(HWND wnd, uint32_t id, TMouseButton button) {
  switch (button) {
    case mbRight:
      TrayMouse(wnd, id, {WM_RBUTTONDOWN, WM_RBUTTONUP});
      break;
    case mbMiddle:
      TrayMouse(wnd, id, {WM_MBUTTONDOWN, WM_MBUTTONUP});
      break;
    default:
      TrayMouse(wnd, id, {WM_LBUTTONDOWN, WM_LBUTTONUP});
  }
}

// The second press arrives as WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN, as Windows
// sends it.
void Desktop::DoubleClickTrayIcon(HWND wnd, uint32_t id) {
  TrayMouse(wnd, id, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
}

// The icons are cleared before the sink is called; otherwise adding them again from there would
// fail as duplicates.
void Desktop::RestartTray() {
  FTray.clear();
  if (FSink) FSink->TrayRestarted();
}

}  // namespace vitrel::headless
