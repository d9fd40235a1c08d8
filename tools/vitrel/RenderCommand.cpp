// vitrel render FORM: the form on the headless desktop, written as PNG files.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "CommandLine.h"
#include "Commands.h"
#include "FormClasses.h"
#include "FormFile.h"
#include "FormLoader.h"
#include "Options.h"
#include "PngFile.h"
#include "PreparedForm.h"
#include "Scene.h"
#include "platform/controls/Control.h"
#include "platform/framework/ResourceLimits.h"
#include "platform/graphics/canvas/Color.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::tool {

namespace {

// Run applies the defaults named here (1920x1080, transparent, the form's name) on its own, so a
// change to one belongs in both places.
constexpr const char* Help =
    "usage: vitrel render FORM [-o OUT.png] [--frames DIR] [--hover CONTROL]\n"
    "                          [--press CONTROL] [--screen WxH] [--background COLOR]\n"
    "\n"
    "Reads the form file FORM (text or binary), shows it on the headless desktop\n"
    "and writes the composed window picture as a straight-alpha PNG file, once\n"
    "every transition has ended. The application's own form class and event\n"
    "handlers are not needed: the form is read as a plain form and no handler runs.\n"
    "\n"
    "  -o OUT.png          the picture (default: FORM's name with .png, here)\n"
    "  --hover CONTROL     move the mouse onto the control named CONTROL first\n"
    "  --press CONTROL     move onto CONTROL and press the left button (held)\n"
    "                      (with both, the hover comes first)\n"
    "  --frames DIR        also write every picture the window pushes during those\n"
    "                      transitions as DIR/frame-0001.png, frame-0002.png, ...;\n"
    "                      DIR is made when missing, earlier frame-*.png files in it\n"
    "                      are removed\n"
    "  --screen WxH        the desktop's screen (default 1920x1080)\n"
    "  --background COLOR  put the picture on COLOR: #RRGGBB, #AARRGGBB, a colour\n"
    "                      name (clWhite) or number of form files, or transparent\n"
    "                      (the default)\n"
    "\n"
    "Prints the files it wrote. Exit status 1 when the form cannot be read, a\n"
    "control is not found, or a transition does not end.\n";

// FindComponent also finds components that are not controls; the cast drops those, so they end in
// the same error as an unknown name. The error lists the form's named controls to choose from.
TControl* FindControl(TCustomForm* Form, const std::string& Path, const std::string& Name) {
  if (auto* control = dynamic_cast<TControl*>(Form->FindComponent(Name))) return control;
  std::string names;
  for (TComponent* c : Form->ComponentList())
    if (dynamic_cast<TControl*>(c) && !c->Name().empty())
      names += (names.empty() ? "" : ", ") + c->Name();
  throw ToolError(Path + ": no control named " + Name +
                  " (controls: " + (names.empty() ? "none" : names) + ")");
}

void ClearFrames(const std::string& Dir) {
  std::error_code ec;
  std::filesystem::create_directories(Dir, ec);
  if (ec) throw ToolError(Dir + ": cannot make the folder: " + ec.message());
  // The whole file name must match, with at least four digits: frame-0001.png and frame-12345.png
  // go, frame-1.png and my-frame-0001.png stay.
  static const std::regex frame("frame-[0-9]{4,}\\.png");
  for (const auto& entry : std::filesystem::directory_iterator(Dir, ec))
    if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), frame))
      std::filesystem::remove(entry.path(), ec);
}

// On a terminal one line that counts up; elsewhere a line per hundred frames.
void ShowProgress(int Frames) {
  static const bool terminal = isatty(STDERR_FILENO);
  // The carriage return goes back to the start of the line, so each count overwrites the last.
  // Runs under 20 frames show nothing here, and EndProgress tests the same limit.
  if (terminal && Frames >= 20)
    std::fprintf(stderr, "\rwriting frames: %d", Frames);
  else if (!terminal && Frames % 100 == 0)
    std::fprintf(stderr, "writing frames: %d\n", Frames);
}

// The counting line has no line break of its own, so later output would run on from it. Without
// recording, Frames is 0 and nothing is written.
void EndProgress(int Frames) {
  if (isatty(STDERR_FILENO) && Frames >= 20) std::fputc('\n', stderr);
}

// The folder and the last extension are dropped, so skins/Main.dfm gives Main.png in the current
// folder.
std::string DefaultOutput(const std::string& Form) {
  return std::filesystem::path(Form).stem().string() + ".png";
}

int Run(const std::vector<std::string>& Args) {
  const CommandLine cl(Args, {{"--output", "-o", true},
                              {"--frames", "", true},
                              {"--hover", "", true},
                              {"--press", "", true},
                              {"--screen", "", true},
                              {"--background", "", true}});
  if (cl.Help()) {
    std::fputs(Help, stdout);
    return 0;
  }
  cl.ExpectPositional(1, 1);
  const std::string& path = cl.Positional()[0];
  const std::string output = cl.Value("--output").value_or(DefaultOutput(path));
  const TSize screen = ParseScreen(cl.Value("--screen").value_or("1920x1080"));
  const uint32_t background = ParseBackground(cl.Value("--background").value_or("transparent"));
  const auto frames = cl.Value("--frames");
  const auto hover = cl.Value("--hover");
  const auto press = cl.Value("--press");
  // The form is settled before recording starts, so without a hover or press there would be no
  // transition to record.
  if (frames && !hover && !press)
    throw UsageError("--frames records the transitions of --hover or --press; give one");

  const PreparedForm prepared = PrepareForm(ReadFormFile(path).Root);
  // Checked before anything is written, as -o may name the form file itself or a link to it.
  RefuseInputAsOutput(output, {path});
  SelectWidgetset("headless");
  headless::Desktop& desktop = headless::Desktop::Current();
  const TRect area = Rect(0, 0, screen.cx, screen.cy);
  desktop.SetScreens({{area, area, true}});
  // Away from every window, so nothing is hovered before it is asked for.
  desktop.PlaceCursor(-30000, -30000);

  TCustomForm* form = CreateMainForm<TStandInForm>(path, prepared);
  form->Show();
  Scene scene(form, background);
  // Transitions set off by showing the form end here, before recording begins, and so stay out of
  // the frames.
  scene.Settle();
  // Both names are looked up before ClearFrames, so a mistyped control ends the command with the
  // earlier frames still in place.
  TControl* hovered = hover ? FindControl(form, path, *hover) : nullptr;
  TControl* pressed = press ? FindControl(form, path, *press) : nullptr;
  if (frames) {
    // Were the old files left, a run of 50 frames after one of 80 would keep frames 51 to 80 of
    // the earlier run.
    ClearFrames(*frames);
    scene.RecordFrames(*frames, ShowProgress);
  }
  if (hovered) scene.Hover(hovered);
  // Press moves the mouse by itself; after a hover it leaves that control for this one, once the
  // hover's transitions have ended.
  if (pressed) scene.Press(pressed);
  EndProgress(static_cast<int>(scene.Frames().size()));

  const headless::Picture picture = scene.Picture();
  // The last argument is the row length in bytes: 4 per pixel with no padding, so 800 for a width
  // of 200.
  WritePng(output, picture.Width, picture.Height, picture.Pixels.data(), picture.Width * 4);
  std::printf("%s (%d x %d)\n", output.c_str(), picture.Width, picture.Height);
  if (frames) {
    for (const std::string& f : scene.Frames()) std::printf("%s\n", f.c_str());
    std::printf("%zu frame%s in %s\n", scene.Frames().size(), scene.Frames().size() == 1 ? "" : "s",
                frames->c_str());
    // Notes go to standard error, which leaves standard output to the written files and their
    // count.
    if (scene.MissedFrames() > 0)
      std::fprintf(stderr,
                   "vitrel render: %d pushes came within one message; only the last "
                   "of each is written\n",
                   scene.MissedFrames());
  }
  if (!scene.Host())
    std::fprintf(stderr, "vitrel render: %s has no TVitrel; shown as an ordinary window\n",
                 path.c_str());
  // The scene keeps a bare pointer to the form, so it must not be driven or asked for a picture
  // after this.
  form->Free();
  return 0;
}

}  // namespace

const Command RenderCommand = {"render", "render a form offscreen to PNG files", Help, Run};

}  // namespace vitrel::tool
