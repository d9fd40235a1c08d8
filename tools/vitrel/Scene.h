// A form shown on the headless desktop and driven as a user would: the mouse
// moved onto a control or pressed on it, the virtual clock advanced by hit
// timer ticks until nothing changes any more, and every picture the window
// pushes on the way caught as a numbered PNG file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/CustomForm.h"
#include "platform/headless/Desktop.h"

namespace vitrel {
class TCustomVitrel;
}

namespace vitrel::tool {

class Scene {
 public:
  // Limits of a transition that never ends.
  static constexpr int MaxFrames = 10000;
  static constexpr int MaxTicks = 600;

  // Background: 0xAARRGGBB under the window in every picture (0: transparent).
  Scene(TCustomForm* Form, uint32_t Background);

  // Handles everything queued and lets the hit timer tick until a tick
  // changes nothing and no effect runs; raises ToolError past the limits.
  void Settle();
  // The mouse onto the control (a point where it, and no layer above it, is
  // hit), then Settle.
  void Hover(TControl* Control);
  // Hover, then the left button pressed there and held, then Settle.
  void Press(TControl* Control);

  // From now on every pushed picture is written to Dir as frame-NNNN.png;
  // Progress is called after each.
  void RecordFrames(const std::string& Dir, std::function<void(int)> Progress);
  const std::vector<std::string>& Frames() const { return FFrames; }
  // Pushes that came two or more within one message: only the last is seen.
  int MissedFrames() const { return FMissed; }

  // The window as it looks now: its picture with its constant alpha over the
  // background, straight alpha.
  headless::Picture Picture() const;
  TCustomVitrel* Host() const { return FHost; }

 private:
  int32_t Presents() const;
  void Drain();
  TPoint HitPoint(TControl* Control) const;

  headless::Desktop& FDesktop;
  TCustomForm* FForm;
  TCustomVitrel* FHost = nullptr;
  uint32_t FBackground;
  int32_t FPresents = 0;
  bool FRecording = false;
  std::string FDir;
  std::function<void(int)> FProgress;
  std::vector<std::string> FFrames;
  int FMissed = 0;
};

}  // namespace vitrel::tool
