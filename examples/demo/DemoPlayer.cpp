// The demo as an application writes it: the form class TDemoForm, its form
// file demo.dfm, the message loop. The buttons work: close; minimise, which
// leaves the note's disc (a double click brings the player back); and the
// note, which plays on in the background: the window goes to the notification
// area with a balloon, and a double click on the icon brings it back.
//
//   demo_player [demo.dfm]
//
// It runs on the Qt desktop, until the window is closed. With
// VITREL_WIDGETSET=headless it runs on the headless desktop instead, where a
// scripted user tries every button; it exits with 1 when one does not do
// what it should.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DemoForm.h"
#include "controls/LayerClasses.h"
#include "host/LayerMessages.h"
#include "platform/controls/Application.h"
#include "platform/controls/FormResources.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/WidgetsetBinding.h"

using namespace vitrel;

namespace {

bool HeadlessAsked() {
  const char* asked = std::getenv("VITREL_WIDGETSET");
  return asked && std::string(asked) == "headless";
}

// A user on the headless desktop, played whenever the application has nothing
// to do: each step acts, the desktop's clock runs on until things settle, and
// then the step's check looks at the outcome.
class ScriptedUser {
 public:
  struct Step {
    std::string What;
    std::function<void()> Do;
    std::function<bool()> Check;  // null: nothing to look at (the last step ends the program)
  };

  ScriptedUser(headless::Desktop& Desktop, std::vector<Step> Steps)
      : FDesktop(Desktop), FSteps(std::move(Steps)) {}

  void Idle() {
    if (FTicks < SettleTicks) {
      FDesktop.Advance(HitTimerPeriod);
      ++FTicks;
      return;
    }
    FTicks = 0;
    if (FNext > 0) Verify(FSteps[FNext - 1]);
    if (FNext == FSteps.size()) {
      std::printf("FAILED: the program did not end after \"%s\"\n", FSteps.back().What.c_str());
      FFailed = true;
      Application->Terminate();
      return;
    }
    FSteps[FNext++].Do();
  }
  bool Failed() const { return FFailed; }

 private:
  static constexpr int SettleTicks = 12;  // 1.2 s: longer than every fade of the skin

  void Verify(const Step& S) {
    if (!S.Check) return;
    const bool ok = S.Check();
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", S.What.c_str());
    FFailed = FFailed || !ok;
  }

  headless::Desktop& FDesktop;
  std::vector<Step> FSteps;
  size_t FNext = 0;
  int FTicks = 0;
  bool FFailed = false;
};

TPoint CentreOf(TControl* Control) {
  return Control->ClientToScreen(Point(Control->Width() / 2, Control->Height() / 2));
}

std::vector<ScriptedUser::Step> TryEveryButton(headless::Desktop& D, TDemoForm* Form) {
  TVitrel* host = Form->Vitrel;
  auto control = [Form](const char* name) {
    return dynamic_cast<TControl*>(Form->FindComponent(name));
  };
  auto window = [&D, Form] { return D.Window(Form->Handle()); };
  auto hover = [&D](TPoint at) { D.MoveMouse(at.X, at.Y); };
  auto click = [&D](TPoint at) { D.Click(at.X, at.Y); };
  return {
      {"the player is shown", [] {}, [=] { return window() && window()->Visible; }},
      {"onto the minimise button", [=] { hover(CentreOf(control("MinimiseButton"))); }, nullptr},
      {"minimise: the window is the note's 32 x 32 disc",
       [=] { click(CentreOf(control("MinimiseButton"))); },
       [=] {
         return host->LayerState() == lsMinimize && window()->Bounds.Width() == 32 &&
                window()->Bounds.Height() == 32;
       }},
      {"a double click on the disc brings the player back",
       [=, &D] {
         const TRect r = window()->Bounds;
         D.DoubleClick((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
       },
       [=] { return host->LayerState() == lsNormal && window()->Bounds.Width() == Form->Width(); }},
      {"onto the note", [=] { hover(CentreOf(control("NoteButton"))); }, nullptr},
      {"the note: to the notification area, with a balloon",
       [=] { click(CentreOf(control("NoteButton"))); },
       [=, &D] {
         const auto icon = D.TrayIconOf(host->IconHandle(), 1);
         return host->LayerState() == lsTray && !window()->Visible && icon &&
                icon->Data.BalloonVisible && icon->Data.Tip == "Vitrel Player";
       }},
      {"a double click on the icon brings the player back",
       [=, &D] { D.DoubleClickTrayIcon(host->IconHandle(), 1); },
       [=, &D] {
         return host->LayerState() == lsNormal && window()->Visible &&
                !D.TrayIconOf(host->IconHandle(), 1);
       }},
      {"onto the close button", [=] { hover(CentreOf(control("CloseButton"))); }, nullptr},
      {"close", [=] { click(CentreOf(control("CloseButton"))); }, nullptr},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file = argc > 1 ? argv[1] : DEMO_FORM_FILE;
  const bool headless = HeadlessAsked();
  try {
    SelectWidgetset(headless ? "headless" : "qt");
  } catch (const Exception& e) {
    std::fprintf(stderr,
                 "demo_player: no desktop to show the player on (%s).\n"
                 "VITREL_WIDGETSET=headless runs it on the headless desktop, where a scripted "
                 "user tries its buttons.\n",
                 e.Message().c_str());
    return 1;
  }
  try {
    RegisterClasses<TDemoForm>();
    RegisterLayerClasses();
    RegisterFormResourceFile("TDemoForm", file);

    TDemoForm* form = nullptr;
    Application->Initialize();
    Application->CreateForm(form);
    if (!headless) {
      Application->Run();
      return 0;
    }
    headless::Desktop& desktop = headless::Desktop::Current();
    ScriptedUser user(desktop, TryEveryButton(desktop, form));
    desktop.SetIdleHandler([&user] { user.Idle(); });
    Application->Run();
    desktop.SetIdleHandler(nullptr);
    return user.Failed() ? 1 : 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "demo_player: %s\n", e.Message().c_str());
    return 1;
  }
}
