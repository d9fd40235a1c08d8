// Reads MainForm.dfm into TMainForm and shows it on the Qt desktop until it
// is closed; a click on the badge counts.
//
// With VITREL_WIDGETSET=headless it shows the form on the headless desktop
// instead, clicks its badge as a user would, and writes what the screen then
// shows to a PNG file (the first argument, hello_form.png by default). It
// exits with 1 when the screen does not show the clicked badge.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "MainForm.h"
#include "platform/controls/Application.h"
#include "platform/controls/FormResources.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/graphics/codecs/Codec.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/WidgetsetBinding.h"

using namespace vitrel;

namespace {

bool WritePng(const headless::Picture& picture, const std::string& fileName) {
  for (const TImageCodecInfo& codec : ImageEncoders()) {
    if (codec.MimeType != "image/png") continue;
    std::vector<uint8_t> png;
    if (EncodeImage(codec.Clsid, picture.Pixels.data(), picture.Width, picture.Height,
                    picture.Width * 4, png) != Ok)
      return false;
    std::ofstream out(fileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
  }
  return false;
}

}  // namespace

bool HeadlessAsked() {
  const char* asked = std::getenv("VITREL_WIDGETSET");
  return asked && std::string(asked) == "headless";
}

int main(int argc, char** argv) {
  const std::string output = argc > 1 ? argv[1] : "hello_form.png";
  const bool headless = HeadlessAsked();
  try {
    SelectWidgetset(headless ? "headless" : "qt");
  } catch (const Exception& e) {
    std::fprintf(stderr,
                 "hello_form: no desktop to show the form on (%s).\n"
                 "VITREL_WIDGETSET=headless runs it on the headless desktop and writes a "
                 "screenshot.\n",
                 e.Message().c_str());
    return 1;
  }
  try {
    RegisterClasses<TMainForm, TBadge>();
    RegisterFormResourceFile("TMainForm", HELLO_FORM_FILE);

    TMainForm* form = nullptr;
    Application->Initialize();
    if (!headless) {
      Application->CreateForm(form);
      Application->Run();
      return 0;
    }
    headless::Desktop& desktop = headless::Desktop::Current();
    desktop.SetScreens({{Rect(0, 0, 640, 400), Rect(0, 0, 640, 370), true}});
    Application->CreateForm(form);

    // The user, played by the desktop whenever the application has nothing
    // to do: a click on the badge, then a look at the screen.
    headless::Picture shot;
    int step = 0;
    desktop.SetIdleHandler([&] {
      const TPoint badge = form->Badge1->ClientToScreen(Point(20, 20));
      if (step++ == 0) {
        desktop.Click(badge.X, badge.Y);
        return;
      }
      shot = desktop.Screenshot(0xFF303030);
      Application->Terminate();
    });
    Application->Run();
    desktop.SetIdleHandler(nullptr);

    if (!WritePng(shot, output)) {
      std::fprintf(stderr, "cannot write %s\n", output.c_str());
      return 1;
    }
    const TPoint corner = form->Badge1->ClientToScreen(Point(3, 3));
    const uint32_t pixel = shot.Pixel(corner.X, corner.Y);
    std::printf("%s: %dx%d, badge \"%s\" pixel %08X\n", output.c_str(), shot.Width, shot.Height,
                form->Badge1->Caption().c_str(), pixel);
    return form->Clicks == 1 && pixel == 0xFF2E8B57 ? 0 : 1;
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
}
