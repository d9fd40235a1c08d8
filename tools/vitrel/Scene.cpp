/*
 * Drives a form on the headless desktop and turns its window pushes into PNG frames. Hover and
 * Press aim through HitPoint, send the mouse event and call Settle, which alternates Drain with
 * steps of the virtual clock. Drain compares the window's present count with FPresents after each
 * message, so that field links recording to the test for quiet. RecordFrames must come before the
 * action whose frames are wanted.
 */
#include "Scene.h"

#include <climits>
#include <cstdio>
#include <filesystem>

#include "CommandLine.h"
#include "PngFile.h"
#include "controls/CustomLayerControl.h"
#include "effects/EffectList.h"
#include "host/CustomVitrel.h"
#include "host/LayerMessages.h"
#include "platform/windows/MessageQueue.h"

namespace vitrel::tool {

Scene::Scene(TCustomForm* Form, uint32_t Background)
    : FDesktop(headless::Desktop::Current()), FForm(Form), FBackground(Background) {
  // With several hosts on the form, the last in component order is kept; with none, FHost stays
  // null.
  for (TComponent* c : Form->ComponentList())
    if (auto* host = dynamic_cast<TCustomVitrel*>(c)) FHost = host;
  FPresents = Presents();
}

int32_t Scene::Presents() const {
  const auto state = FDesktop.Window(FForm->Handle());
  return state ? state->PresentCount : 0;
}

headless::Picture Scene::Picture() const {
  const auto state = FDesktop.Window(FForm->Handle());
  if (!state) return {};
  return FDesktop.Screenshot(FBackground, state->Bounds);
}

void Scene::Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    const int32_t now = Presents();
    if (now == FPresents) continue;
    // One message yields at most one frame: a count going from 5 to 8 writes one picture and adds
    // 2 to FMissed.
    FMissed += FRecording ? now - FPresents - 1 : 0;
    FPresents = now;
    if (!FRecording) continue;
    // Checked before writing, so frame 10000 is still saved and the next push throws.
    if (static_cast<int>(FFrames.size()) >= MaxFrames)
      throw ToolError("the transition has not ended after " + std::to_string(MaxFrames) +
                      " frames");
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04zu.png", FFrames.size() + 1);
    const std::string path = (std::filesystem::path(FDir) / name).string();
    const headless::Picture shot = Picture();
    WritePng(path, shot.Width, shot.Height, shot.Pixels.data(), shot.Width * 4);
    FFrames.push_back(path);
    if (FProgress) FProgress(static_cast<int>(FFrames.size()));
  }
}

void Scene::Settle() {
  // Two quiet passes in a row are needed: the first may come before the clock has moved, the
  // second shows that a tick changed nothing.
  int quiet = 0;
  for (int tick = 0; quiet < 2; ++tick) {
    if (tick > MaxTicks)
      throw ToolError("the form keeps changing after " +
                      std::to_string(MaxTicks * HitTimerPeriod / 1000) + " seconds");
    const int32_t before = FPresents;
    Drain();
    const bool busy = FPresents != before || (FHost && FHost->EffectList()->Count() > 0);
    quiet = busy ? 0 : quiet + 1;
    FDesktop.Advance(HitTimerPeriod);
  }
}

TPoint Scene::HitPoint(TControl* Control) const {
  const TRect bounds = Control->BoundsRect();
  const TPoint center{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
  auto* layer = dynamic_cast<TCustomLayerControl*>(Control);
  if (!layer || !FHost || !FHost->IsClient(layer)) return center;
  // The reachable point nearest the centre: a control's picture may be
  // transparent in the middle, or covered there by a layer above it.
  TPoint best{};
  int64_t bestDistance = INT64_MAX;
  for (int32_t y = bounds.Top; y < bounds.Bottom; ++y)
    for (int32_t x = bounds.Left; x < bounds.Right; ++x) {
      const int64_t dx = x - center.X, dy = y - center.Y;
      // Equal distances are skipped too, so the first point in scan order wins a tie, and HitTest
      // runs just for points that would improve the result.
      if (dx * dx + dy * dy >= bestDistance) continue;
      if (FHost->HitTest(TPoint{x, y}) != layer) continue;
      best = {x, y};
      bestDistance = dx * dx + dy * dy;
    }
  if (bestDistance == INT64_MAX)
    throw ToolError(Control->Name() + " shows no pixel the mouse can reach");
  return best;
}

void Scene::Hover(TControl* Control) {
  const TPoint at = FForm->ClientToScreen(HitPoint(Control));
  FDesktop.MoveMouse(at.X, at.Y);
  Settle();
}

void Scene::Press(TControl* Control) {
  Hover(Control);
  // Worked out again because settling after the hover may have changed which pixels can be hit.
  const TPoint at = FForm->ClientToScreen(HitPoint(Control));
  FDesktop.Press(at.X, at.Y);
  Settle();
}

void Scene::RecordFrames(const std::string& Dir, std::function<void(int)> Progress) {
  // FFrames is not cleared, so a second call continues the numbering, even in another directory.
  FRecording = true;
  FDir = Dir;
  FProgress = std::move(Progress);
}

}  // namespace vitrel::tool
