// The vitrel program run as its users run it: on the suite's small skin, on
// the example skin, and on broken inputs, checking what it prints, the files
// it writes (pixel by pixel) and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/codecs/Codec.h"

namespace vitrel::testing {
namespace {

namespace fs = std::filesystem;

// What one run of the program left behind: its exit status and the whole of both output streams.
// Run fills in all three, and the tests judge the program by these and by the files it wrote.
struct Result {
  // -1 stands for an end without an exit status. The tests expect 0, 1 or 2, so it cannot pass for
  // a result.
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Makes one shell word of the string. Inside single quotes the shell leaves everything alone but
// the quote itself, so that one closes the word, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'. An empty string becomes '' and remains an argument, and #FFFFFF does not
// start a shell comment.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The file's bytes as they are, with no translation of line ends, so that binary forms and
// pictures can be compared too. A file that cannot be opened gives an empty string, not a failure;
// it shows in whatever the caller compares next.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A path in the source tree, below VITREL_SOURCE_DIR or, when that is unset, below the current
// folder. Run changes folder before it starts the program, so a path handed to the program has to
// come from an absolute root.
std::string Source(const std::string& relative) {
  const char* root = std::getenv("VITREL_SOURCE_DIR");
  return (fs::path(root ? root : ".") / relative).string();
}

// Gives each test an empty folder of its own and runs the program inside it. The inputs in the
// source tree are read in place; a test that needs a changed form writes the copy into the folder.
class VitrelToolTest : public ::testing::Test {
 protected:
  // Absolute, because it is built on the current path: names made with At mean the same file to
  // the test and to the program, which runs in another folder.
  fs::path dir;

  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders. Within
    // one process the tests follow one another and share the name.
    dir = fs::current_path() / ("vitrel-tool-" + std::to_string(getpid()));
    // A run that was killed never reached TearDown, and its process id may come round again, so
    // what is there goes first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program in the test's folder; Env is put before the command.
  Result Run(const std::vector<std::string>& args, const std::string& env = "") {
    // The arguments are quoted but env is not: the shell has to split it into words, as in "env -u
    // DISPLAY -u WAYLAND_DISPLAY". With && the program does not start in the wrong folder should
    // cd fail.
    std::string command = "cd " + Quote(dir.string()) + " && " + env + " " + Quote(VITREL_PROGRAM);
    for (const std::string& a : args) command += " " + Quote(a);
    // Relative names, opened after the cd, so both files lie in the test's folder. Tests that walk
    // through that folder meet them as well.
    command += " >out.txt 2>err.txt";
    Result r;
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit status: an exit with 2 has to be unpacked before
    // it compares equal to 2. A failure of system itself, -1, does not count as a normal exit and
    // also ends up as -1.
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read at once, since the next Run in the same test empties both files.
    r.Out = ReadText(dir / "out.txt");
    r.Err = ReadText(dir / "err.txt");
    return r;
  }
  std::string Skin() { return Source("tests/tools/data/Skin.dfm"); }
  std::string Faulty() { return Source("tests/tools/data/Faulty.dfm"); }
  // The absolute path of a name in the test's folder. The file need not exist yet.
  std::string At(const std::string& name) { return (dir / name).string(); }
};

// Decodes a file the program wrote. A picture that cannot be decoded is noted as a failure but the
// image is still returned, as ASSERT cannot be used in a function with a result; tests that depend
// on the size assert it before they look at pixels.
TDecodedImage ReadPng(const std::string& path) {
  const std::string bytes = ReadText(path);
  TDecodedImage image;
  EXPECT_EQ(DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image), Ok)
      << path;
  return image;
}

// 0xAARRGGBB of a decoded picture.
uint32_t Pixel(const TDecodedImage& image, int x, int y) {
  // Four bytes a pixel, rows from the top without padding. The last pixel of a 60 x 40 picture,
  // (59, 39), starts at (39 * 60 + 59) * 4 = 9596 of 9600 bytes. Nothing checks the range, so x
  // and y must lie inside the picture.
  const uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 4];
  // The bytes are stored blue, green, red, alpha. Each is widened before its shift, as an alpha of
  // 255 moved up by 24 bits does not fit an int. Opaque blue, stored FF 00 00 FF, reads
  // 0xFF0000FF.
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Points of the skin: the blue panel, the button (red, green when hovered),
// and the part of the window nothing covers.
constexpr int PanelX = 5, PanelY = 5, ButtonX = 30, ButtonY = 20, EmptyX = 70, EmptyY = 20;

// The numbered frames a render wrote into Dir, in order.
std::vector<std::string> FramesIn(const fs::path& Dir) {
  // Counts up from frame-0001.png and stops at the first number with no file. A gap therefore ends
  // the list, and a frame beyond it is not seen.
  std::vector<std::string> frames;
  for (int i = 1;; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", i);
    if (!fs::exists(Dir / name)) return frames;
    frames.push_back((Dir / name).string());
  }
}

TEST_F(VitrelToolTest, EveryCommandExplainsItself) {
  for (const char* command : {"render", "run", "check", "convert", "images", "design"}) {
    // Both ways of asking, "render --help" and "help render", must give the same kind of answer.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{command, "--help"}, {"help", command}}) {
      const Result r = Run(args);
      EXPECT_EQ(r.Status, 0) << command;
      // Searching backwards from position 0 can match nowhere but at the start, so the usage line
      // has to be the first thing printed.
      EXPECT_EQ(r.Out.rfind(std::string("usage: vitrel ") + command, 0), 0u) << r.Out;
    }
  }
  const Result all = Run({"--help"});
  EXPECT_EQ(all.Status, 0);
  // The blanks on both sides keep a short name such as "run" from being found inside another word
  // of the help.
  for (const char* command : {"render", "run", "check", "convert", "images", "design"})
    EXPECT_NE(all.Out.find(std::string("  ") + command + " "), std::string::npos) << command;
}

// Status 2 is for a command line that makes no sense, 1 for an input or output that fails. The
// forms named here do not exist, so a status of 2 also shows that the arguments are judged before
// a file is opened.
TEST_F(VitrelToolTest, WrongArgumentsExitWithTwoAndSayWhat) {
  const struct {
    std::vector<std::string> Args;
    const char* Says;
  } cases[] = {
      {{}, "usage: vitrel COMMAND"},
      {{"paint", "x.dfm"}, "unknown command \"paint\""},
      {{"render"}, "missing arguments"},
      {{"render", "a.dfm", "b.dfm"}, "unexpected argument b.dfm"},
      {{"render", "a.dfm", "--screen", "12"}, "--screen wants WxH"},
      {{"render", "a.dfm", "--screen", "0x10"}, "sides from 1 to 16384"},
      {{"render", "a.dfm", "--background", "purplish"}, "--background purplish: not a colour"},
      {{"render", "a.dfm", "--frames", "f"}, "--frames records the transitions"},
      {{"render", "a.dfm", "--hover"}, "--hover needs a value"},
      {{"check", "a.dfm", "--fast"}, "unknown option --fast"},
      {{"convert", "a.dfm"}, "missing arguments"},
      {{"convert", "a.dfm", "b.dfm", "--text", "--binary"}, "exclude each other"},
      {{"images", "a.dfm", "shuffle"}, "unknown action \"shuffle\""},
      {{"images", "a.dfm", "add", "Bitmaps32List1"}, "at least one image file"},
      {{"images", "a.dfm", "list", "-o", "b.dfm"}, "-o goes with add only"},
      {{"design", "a.dfm", "b.dfm"}, "unexpected argument b.dfm"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.Args);
    EXPECT_EQ(r.Status, 2) << c.Says;
    // Complaints go to the error stream, even the usage text shown when no command is given; help
    // that was asked for goes to the output.
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
  }
}

// A form of a hundred bytes must not take gigabytes: its window is refused
// with the limit named, whatever size the file asks for.
TEST_F(VitrelToolTest, WindowsBeyondTheLargestBitmapAreRefusedWithTheLimitNamed) {
  // Each case meets the limits differently: 30000 is too long a side, 2147483647 is the largest
  // int, whose square no longer fits 32 bits, and 9000 is an allowed side, but 9000 x 9000 =
  // 81000000 pixels are more than the 67108864 allowed in all.
  const struct {
    const char* Size;
    const char* Says;
  } cases[] = {
      {"30000", "30000 x 30000 pixels exceed the largest bitmap, 16384 pixels a side"},
      {"2147483647", "2147483647 x 2147483647 pixels exceed the largest bitmap"},
      {"9000",
       "9000 x 9000 pixels exceed the largest bitmap, 16384 pixels a side and "
       "67108864 pixels in all"},
  };
  for (const auto& c : cases) {
    // The stream is a temporary, closed at the end of the statement, so the form is complete on
    // disk before the program starts. Other tests here write their files in the same way.
    std::ofstream(At("huge.dfm")) << "object Huge: TForm\n  ClientWidth = " << c.Size
                                  << "\n  ClientHeight = " << c.Size << "\nend\n";
    const Result r = Run({"render", At("huge.dfm"), "-o", At("huge.png")});
    EXPECT_EQ(r.Status, 1) << c.Size;
    EXPECT_NE(r.Err.find("the window of Huge: "), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    // The refusal comes without leaving a picture, not even an empty one.
    EXPECT_FALSE(fs::exists(At("huge.png")));
  }
}

// Names from a binary form reach the terminal with their control characters
// escaped: an escape sequence in a name cannot retitle or clear it.
// A GIF of 35 bytes that claims a screen of 16383 x 16383 (and one of 8000 x
// 8000 around a single pixel) is refused with the limit named, and the form
// is not written.
TEST_F(VitrelToolTest, PicturesBeyondTheLimitOrTheirDataAreRefusedByName) {
  const std::string form = ReadText(Skin());
  // Both sides are below 16384. 16383 x 16383 is about 268 million pixels and breaks the limit on
  // the total; 8000 x 8000 = 64000000 keeps to both numbers in the message, so those alone cannot
  // be what refuses it.
  for (const int side : {16383, 8000}) {
    std::string gif = "GIF89a";
    // A GIF stores its width and height low byte first: 8000 is 0x1F40 and becomes 40 1F, 16383
    // becomes FF 3F.
    gif += char(side & 0xFF), gif += char(side >> 8), gif += char(side & 0xFF),
        gif += char(side >> 8);
    // The lengths are given because the zero bytes in these literals would otherwise end the
    // string.
    gif += std::string("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
    gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4c\x01\x00\x3b", 16);
    std::ofstream(At("bomb.gif"), std::ios::binary) << gif;
    // Written anew in each round, so the second size does not depend on what the first did to the
    // form.
    std::ofstream(At("skin.dfm")) << form;
    const Result r = Run({"images", At("skin.dfm"), "add", "Bitmaps32List1", At("bomb.gif")});
    EXPECT_EQ(r.Status, 1) << side;
    EXPECT_NE(r.Err.find("bomb.gif: the picture is larger than the largest bitmap (16384 pixels a "
                         "side and 67108864 pixels in all"),
              std::string::npos)
        << r.Err;
    EXPECT_EQ(ReadText(At("skin.dfm")), form);
  }
}

TEST_F(VitrelToolTest, ControlCharactersOfNamesAreEscaped) {
  const std::string form(
      "TPF0\x05TForm\x0c"
      "Evil\x1b]0;pwn\x07"
      "\x09"
      "Bogus\x1b[2J\x02\x01\x00\x00",
      39);
  std::ofstream(At("evil.dfm"), std::ios::binary) << form;
  // Both commands have to mention the form's name to report its fault, each through its own
  // messages.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", At("evil.dfm")}, {"render", At("evil.dfm")}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.Status, 1) << args[0];
    // Both streams are searched together: the escaped name may appear in either, and the raw
    // characters in neither.
    const std::string all = r.Out + r.Err;
    EXPECT_NE(all.find("Evil\\x1B]0;pwn\\x07"), std::string::npos) << all;
    EXPECT_EQ(all.find('\x1b'), std::string::npos) << all;
    EXPECT_EQ(all.find('\x07'), std::string::npos) << all;
  }
}

TEST_F(VitrelToolTest, InputsThatAreNotFormsFailWithOneAndNameTheFile) {
  // Begins like a PNG, so a file of a known but wrong kind is tried, not just random text.
  std::ofstream(At("picture.png")) << "\x89PNG\r\n\x1a\n not really";
  std::ofstream(At("cut.txt")) << "object Form1: TForm\n  Left = 10\n  object Vitrel1: TVitrel\n";
  // The names are relative and resolved in the test's folder, where Run starts the program; the
  // messages must repeat them as they were given.
  const struct {
    std::vector<std::string> Args;
    const char* Says;
  } cases[] = {
      {{"render", "missing.dfm"}, "missing.dfm: cannot open: No such file or directory"},
      {{"check", "missing.dfm"}, "missing.dfm: cannot open"},
      {{"convert", "missing.dfm", "out.dfm"}, "missing.dfm: cannot open"},
      {{"images", "missing.dfm", "list"}, "missing.dfm: cannot open"},
      {{"check", "."}, ".: is a directory"},
      {{"check", "picture.png"}, "picture.png: not a form file"},
      {{"render", "picture.png"}, "picture.png: not a form file"},
      {{"check", "cut.txt"}, "cut.txt: "},
      // The designer opens nothing, before any desktop is needed.
      {{"design", "missing.dfm"}, "missing.dfm"},
      {{"design", "cut.txt"}, "cut.txt: 'end' expected on line 4"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.Args);
    EXPECT_EQ(r.Status, 1) << c.Says;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
  }
  // The convert case failed on its input, so it must not have begun an output.
  EXPECT_FALSE(fs::exists(At("out.dfm")));
}

TEST_F(VitrelToolTest, AFailedWriteSaysWhyAndLeavesNoFileBehind) {
  // A folder where the output should go: a file cannot be renamed over it, which makes the last
  // step of the write fail after the first ones succeeded.
  fs::create_directories(dir / "taken");
  const struct {
    const char* Out;
    const char* Says;
  } cases[] = {
      // The temporary file cannot be made.
      {"no/such/folder/out.dfm", "out.dfm: cannot write: No such file or directory"},
      // It is made, but cannot take the place of a folder.
      {"taken", "taken: cannot write: Is a directory"},
  };
  for (const auto& c : cases) {
    const Result r = Run({"convert", Skin(), c.Out});
    EXPECT_EQ(r.Status, 1) << c.Says;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  // A failure at that late step is the one that could strand the temporary file, so the folder is
  // searched for leftovers under whatever name contains .tmp.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Writing changes the content of the file named and nothing else around it.
TEST_F(VitrelToolTest, WritingKeepsLinksModesAndWhatIsNotARegularFile) {
  const std::string form = ReadText(Skin());
  // The mode is set after the content; the other way round a read-only file could not be filled.
  // It replaces the mode the umask gave, so the checks below do not depend on the user's settings.
  const auto write = [&](const char* name, const std::string& text, fs::perms mode) {
    std::ofstream(At(name)) << text;
    fs::permissions(At(name), mode);
  };
  // A symbolic link is written through: it stays a link, its target changes.
  write("target.dfm", "old", fs::perms::owner_read | fs::perms::owner_write);
  // The target is relative, which the system resolves from the folder of the link and not from
  // that of the process.
  fs::create_symlink("target.dfm", At("link.dfm"));
  // Without --text the form, being text, would become binary. As text it must come out byte for
  // byte like the source, which is what the comparisons with form rely on.
  Result r = Run({"convert", Skin(), At("link.dfm"), "--text"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(fs::is_symlink(At("link.dfm")));
  EXPECT_EQ(ReadText(At("target.dfm")), form);
  // The old file's mode stays (600 does not become 644).
  EXPECT_EQ(fs::status(At("target.dfm")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Hard links keep sharing the file.
  write("one.dfm", "old", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_hard_link(At("one.dfm"), At("two.dfm"));
  r = Run({"convert", Skin(), At("one.dfm"), "--text"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadText(At("two.dfm")), form);
  // A new file renamed into place would leave this count at 1 and two.dfm with its old content; 2
  // shows that the existing file was written.
  EXPECT_EQ(fs::hard_link_count(At("one.dfm")), 2u);

  // Refused, and left as they were.
  write("readonly.dfm", "old", fs::perms::owner_read);
  // Opening a FIFO for writing waits until someone reads it, and here nobody does: the program has
  // to look at the kind of file before it opens it, or this test would hang.
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
  write("input.dfm", form, fs::perms::owner_read | fs::perms::owner_write);
  // The last three cases name the input as the output. For images add that is refused even though
  // leaving out -o changes the form in place.
  const struct {
    std::vector<std::string> Args;
    const char* Says;
  } refused[] = {
      {{"convert", Skin(), At("readonly.dfm")},
       "readonly.dfm: cannot write: the file is read-only"},
      {{"convert", Skin(), At("fifo")}, "fifo: cannot write: a FIFO, not a regular file"},
      {{"render", At("input.dfm"), "-o", At("input.dfm")}, "input.dfm: is the input"},
      {{"convert", At("input.dfm"), At("input.dfm")}, "input.dfm: is the input"},
      {{"images", At("input.dfm"), "add", "Bitmaps32List1", At("input.dfm"), "-o", At("input.dfm")},
       "input.dfm: is the input"},
  };
  for (const auto& c : refused) {
    r = Run(c.Args);
    EXPECT_EQ(r.Status, 1) << c.Says;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
  }
  EXPECT_EQ(ReadText(At("readonly.dfm")), "old");
  EXPECT_EQ(fs::status(At("fifo")).type(), fs::file_type::fifo);
  EXPECT_EQ(ReadText(At("input.dfm")), form);
  // Temporary files are looked for by a leading dot here; none of the names the test or Run
  // creates begins with one.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "a temporary file was left";
}

TEST_F(VitrelToolTest, CheckPassesTheSkinAndNamesWhatTheApplicationProvides) {
  // A root class and handlers that the application has to supply are notes, not problems, so the
  // status stays 0.
  const Result r = Run({"check", Skin()});
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("note: the root class TSkinForm is the application's"), std::string::npos);
  EXPECT_NE(r.Out.find("note: SkinForm.PlayButton.OnMouseEnter = PlayButtonEnter"),
            std::string::npos);
  EXPECT_NE(r.Out.find("text form, 5 components, no problems"), std::string::npos) << r.Out;
}

TEST_F(VitrelToolTest, CheckNamesTheHandlersThatRunPreviews) {
  const std::string demo = Source("examples/demo/demo.dfm");
  if (!fs::exists(demo)) GTEST_SKIP() << "no example skin at " << demo;
  const Result r = Run({"check", demo});
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("DemoForm.CloseButton.OnMouseUp = CloseMouseUp: a handler of the "
                       "application (vitrel run previews it)"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("DemoForm.Vitrel.OnDblClick = RestoreClick: a handler of the application "
                       "(vitrel run previews it)"),
            std::string::npos);
  // The skin's handler is the application's only.
  const Result skin = Run({"check", Skin()});
  // The line end is part of what is searched for: had the remark about vitrel run been added after
  // "application", there would be no match.
  EXPECT_NE(skin.Out.find("OnMouseEnter = PlayButtonEnter: a handler of the application\n"),
            std::string::npos)
      << skin.Out;
}

TEST_F(VitrelToolTest, CheckReportsEveryProblemWithItsLineOrOffset) {
  // In the order of the lines in the file. Since the whole output is compared below, a missing,
  // extra or reordered report fails the test.
  const std::vector<std::string> text = {
      Faulty() + ":48: SkinForm.Panel.Shine: Property Shine does not exist",
      Faulty() + ":50: SkinForm.Knob: Class TKnobLayerControl not found",
      Faulty() + ":59: SkinForm.PlayButton.Images: Unresolved reference to Bitmaps32List9",
      Faulty() + ":60: SkinForm.PlayButton.ImageState: isNowhere is not a value of TImageState",
  };
  // --quiet leaves out the notes and the closing summary, so the output is the problem lines and
  // nothing else.
  Result r = Run({"check", "--quiet", Faulty()});
  EXPECT_EQ(r.Status, 1);
  std::string expected;
  for (const std::string& line : text) expected += line + "\n";
  EXPECT_EQ(r.Out, expected);

  // The same faults in the binary format are placed by byte offsets.
  ASSERT_EQ(Run({"convert", Faulty(), At("faulty.dfm")}).Status, 0);
  r = Run({"check", At("faulty.dfm")});
  EXPECT_EQ(r.Status, 1);
  const std::regex line(": offset [0-9]+: SkinForm\\.");
  // Counts the matches of the pattern, one for each of the four problems found in the text form.
  const auto lines =
      std::distance(std::sregex_iterator(r.Out.begin(), r.Out.end(), line), std::sregex_iterator());
  EXPECT_EQ(lines, 4) << r.Out;
  EXPECT_NE(r.Out.find(": 4 problems"), std::string::npos) << r.Out;
}

TEST_F(VitrelToolTest, CheckNamesAStoredPictureThatCannotBeDecoded) {
  // The reader takes it for an empty picture without a word.
  std::string text = ReadText(Skin());
  // Skips to the second "item", which is Images[1] counted from zero, and from there to the hex
  // digits that open a PNG file.
  const size_t png = text.find("89504E47", text.find("item", text.find("item") + 1));
  ASSERT_NE(png, std::string::npos);
  // As many digits as before, so the stored size stays 87 bytes and no line moves; just the start
  // of the picture no longer says what it is.
  text.replace(png, 8, "00000000");
  std::ofstream(At("damaged.dfm")) << text;
  // The property's line: the one before the picture's first hex line.
  const int line = static_cast<int>(std::count(text.begin(), text.begin() + png, '\n'));
  const Result r = Run({"check", "-q", At("damaged.dfm")});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, At("damaged.dfm") + ":" + std::to_string(line) +
                       ": SkinForm.Bitmaps32List1.Images[1].Bitmap32.Bitmap: the stored picture "
                       "(87 bytes) cannot be decoded\n");
}

TEST_F(VitrelToolTest, ConvertGoesToTheOtherFormatAndBackWithoutLoss) {
  // With no option the result is the other format than the input's, so the text skin becomes
  // binary. Each step below starts from files made by earlier ones.
  ASSERT_EQ(Run({"convert", Skin(), At("skin.dfm")}).Status, 0);
  EXPECT_EQ(ReadText(At("skin.dfm")).substr(0, 4), "TPF0");
  const Result back = Run({"convert", At("skin.dfm"), At("skin.txt")});
  ASSERT_EQ(back.Status, 0);
  EXPECT_NE(back.Out.find("(binary) -> " + At("skin.txt") + " (text)"), std::string::npos);
  EXPECT_EQ(ReadText(At("skin.txt")).substr(0, 25), "object SkinForm: TSkinFor");
  // Text with a .dfm name becomes binary again, byte for byte the same.
  ASSERT_EQ(Run({"convert", At("skin.txt"), At("again.dfm")}).Status, 0);
  // The format is recognised by content, not by the name. Equal bytes after binary, text and
  // binary again mean that the text kept everything the binary held.
  EXPECT_EQ(ReadText(At("again.dfm")), ReadText(At("skin.dfm")));
  // Asked for explicitly, whatever the names say.
  ASSERT_EQ(Run({"convert", At("skin.dfm"), At("text.dfm"), "--text"}).Status, 0);
  EXPECT_EQ(ReadText(At("text.dfm")), ReadText(At("skin.txt")));
  ASSERT_EQ(Run({"convert", At("skin.txt"), At("bin.txt"), "--binary"}).Status, 0);
  EXPECT_EQ(ReadText(At("bin.txt")), ReadText(At("skin.dfm")));
}

TEST_F(VitrelToolTest, ImagesAreListedExtractedAndAdded) {
  Result r = Run({"images", Skin(), "list"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out,
            "Bitmaps32List1: 4 images\n  0: 60 x 40\n  1: 20 x 20\n  2: 20 x 20\n  3: 20 x 20\n");

  // The folder does not exist yet; extract makes it and names each picture after its list and its
  // index from zero.
  r = Run({"images", Skin(), "extract", At("pictures")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const TDecodedImage panel = ReadPng(At("pictures/Bitmaps32List1-0.png"));
  ASSERT_EQ(panel.Width, 60);
  ASSERT_EQ(panel.Height, 40);
  // The far corner, so the picture must be filled to its last pixel.
  EXPECT_EQ(Pixel(panel, 59, 39), 0xFF0000FFu);
  EXPECT_EQ(Pixel(ReadPng(At("pictures/Bitmaps32List1-2.png")), 0, 0), 0xFF00FF00u);

  // Added to a binary copy: the handlers and everything else stay.
  ASSERT_EQ(Run({"convert", Skin(), At("skin.dfm")}).Status, 0);
  // The list is named in lower case on purpose: the name is matched whatever its case, and the
  // answer uses the form's own spelling.
  r = Run({"images", At("skin.dfm"), "add", "bitmaps32list1", At("pictures/Bitmaps32List1-0.png"),
           At("pictures/Bitmaps32List1-1.png")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The list held images 0 to 3, so the two added become 4 and 5, and this is the line for the
  // second.
  EXPECT_NE(r.Out.find("Bitmaps32List1: image 5 from"), std::string::npos) << r.Out;
  EXPECT_EQ(ReadText(At("skin.dfm")).substr(0, 4), "TPF0");
  EXPECT_EQ(Run({"images", At("skin.dfm"), "list"}).Out,
            "Bitmaps32List1: 6 images\n  0: 60 x 40\n  1: 20 x 20\n  2: 20 x 20\n  3: 20 x 20\n"
            "  4: 60 x 40\n  5: 20 x 20\n");
  ASSERT_EQ(Run({"convert", At("skin.dfm"), At("skin.txt")}).Status, 0);
  const std::string text = ReadText(At("skin.txt"));
  EXPECT_NE(text.find("OnMouseEnter = PlayButtonEnter"), std::string::npos);
  EXPECT_NE(text.find("OnCreate = FormCreate"), std::string::npos);
  EXPECT_EQ(Run({"check", "-q", At("skin.dfm")}).Status, 0);

  // -o leaves the form as it was.
  const std::string before = ReadText(At("skin.dfm"));
  ASSERT_EQ(Run({"images", At("skin.dfm"), "add", "Bitmaps32List1",
                 At("pictures/Bitmaps32List1-2.png"), "-o", At("more.dfm")})
                .Status,
            0);
  EXPECT_EQ(ReadText(At("skin.dfm")), before);
  // Six images and the one just added.
  EXPECT_NE(Run({"images", At("more.dfm"), "list"}).Out.find("7 images"), std::string::npos);
}

TEST_F(VitrelToolTest, AddingWhatCannotBeAddedChangesNothing) {
  ASSERT_EQ(Run({"convert", Skin(), At("skin.dfm")}).Status, 0);
  std::ofstream(At("broken.png")) << "\x89PNG\r\n\x1a\n broken";
  const std::string before = ReadText(At("skin.dfm"));
  // In the last case the picture is broken as well, yet the unknown list must be named.
  const struct {
    std::vector<std::string> Images;
    const char* List;
    const char* Says;
  } cases[] = {
      {{"broken.png"}, "Bitmaps32List1", "broken.png: not an image file the codecs can decode"},
      {{"missing.png"}, "Bitmaps32List1", "missing.png: no such image file"},
      {{"broken.png"}, "Images9", "no image list named Images9 (image lists: Bitmaps32List1)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"images", At("skin.dfm"), "add", c.List};
    for (const std::string& image : c.Images) args.push_back(At(image));
    const Result r = Run(args);
    EXPECT_EQ(r.Status, 1) << c.Says;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    // Compared after each case, so a partial change cannot hide behind a later one.
    EXPECT_EQ(ReadText(At("skin.dfm")), before);
  }
}

TEST_F(VitrelToolTest, RenderWritesTheComposedWindowWithStraightAlpha) {
  Result r = Run({"render", Skin(), "-o", At("skin.png")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, At("skin.png") + " (80 x 40)\n");
  const TDecodedImage shot = ReadPng(At("skin.png"));
  ASSERT_EQ(shot.Width, 80);
  ASSERT_EQ(shot.Height, 40);
  EXPECT_EQ(Pixel(shot, PanelX, PanelY), 0xFF0000FFu);
  EXPECT_EQ(Pixel(shot, ButtonX, ButtonY), 0xFFFF0000u);
  // Zero in all four channels: where nothing is drawn the picture is fully transparent and carries
  // no leftover colour.
  EXPECT_EQ(Pixel(shot, EmptyX, EmptyY), 0x00000000u);

  // Without -o: the form's name, in the current folder; on a background.
  r = Run({"render", Skin(), "--background", "#FFFFFF", "--screen", "640x480"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Skin.png comes from the name of the file, not from that of the form object, SkinForm. The
  // uncovered point now has the background's colour and is opaque.
  EXPECT_EQ(Pixel(ReadPng(At("Skin.png")), EmptyX, EmptyY), 0xFFFFFFFFu);
  ASSERT_EQ(Run({"render", Skin(), "-o", At("named.png"), "--background", "clYellow"}).Status, 0);
  EXPECT_EQ(Pixel(ReadPng(At("named.png")), EmptyX, EmptyY), 0xFFFFFF00u);
}

TEST_F(VitrelToolTest, AFormWithoutAHostIsRenderedAsAnOrdinaryWindow) {
  std::ofstream(At("plain.txt")) << "object Plain: TForm\n  ClientWidth = 30\n"
                                    "  ClientHeight = 20\n  Color = clRed\nend\n";
  const Result r = Run({"render", At("plain.txt"), "-o", At("plain.png")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // A missing host is worth a remark on the error stream, but the status stays 0 and the picture
  // is written.
  EXPECT_NE(r.Err.find("has no TVitrel; shown as an ordinary window"), std::string::npos);
  const TDecodedImage shot = ReadPng(At("plain.png"));
  ASSERT_EQ(shot.Width, 30);
  ASSERT_EQ(shot.Height, 20);
  EXPECT_EQ(Pixel(shot, 15, 10), 0xFFFF0000u);
}

TEST_F(VitrelToolTest, HoverFramesFadeTheButtonFromNormalToOver) {
  fs::create_directories(At("frames"));
  // Left from an imagined earlier, longer dump. Kept, it would pass for part of this one; files
  // with other names in the folder must stay.
  std::ofstream(At("frames/frame-0042.png")) << "stale";
  std::ofstream(At("frames/keep.txt")) << "mine";
  const Result r = Run(
      {"render", Skin(), "-o", At("over.png"), "--hover", "PlayButton", "--frames", At("frames")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_FALSE(fs::exists(At("frames/frame-0042.png")));
  EXPECT_TRUE(fs::exists(At("frames/keep.txt")));

  const std::vector<std::string> frames = FramesIn(At("frames"));
  // A fade in steps of 51: from the normal picture to the over picture.
  ASSERT_GE(frames.size(), 5u);
  for (const std::string& f : frames) EXPECT_NE(r.Out.find(f + "\n"), std::string::npos) << f;
  EXPECT_NE(r.Out.find(std::to_string(frames.size()) + " frames in"), std::string::npos);
  // Below any channel value, so the first frame, where green is still 0, passes the comparison.
  int lastGreen = -1;
  for (const std::string& f : frames) {
    const TDecodedImage frame = ReadPng(f);
    EXPECT_EQ(Pixel(frame, PanelX, PanelY), 0xFF0000FFu) << f;
    EXPECT_EQ(Pixel(frame, EmptyX, EmptyY), 0u) << f;
    // The button goes from red to green, so its green channel alone tells how far the fade is: 0
    // in the normal picture, 255 in the over picture. It may pause but must not fall back.
    const int green = (Pixel(frame, ButtonX, ButtonY) >> 8) & 0xFF;
    EXPECT_GE(green, lastGreen) << f;
    lastGreen = green;
  }
  EXPECT_EQ(Pixel(ReadPng(frames.front()), ButtonX, ButtonY), 0xFFFF0000u);
  // The last frame and the still picture must agree: the still one shows the state after the
  // transition has finished.
  EXPECT_EQ(Pixel(ReadPng(frames.back()), ButtonX, ButtonY), 0xFF00FF00u);
  EXPECT_EQ(Pixel(ReadPng(At("over.png")), ButtonX, ButtonY), 0xFF00FF00u);
}

TEST_F(VitrelToolTest, PressingHoversFirstThenFadesToTheDownPicture) {
  const Result r = Run(
      {"render", Skin(), "-o", At("down.png"), "--press", "PlayButton", "--frames", At("frames")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> frames = FramesIn(At("frames"));
  ASSERT_GE(frames.size(), 2u);
  // Pressing first brings the pointer over the button. One frame must show the over picture in
  // full, pure green, before the fade to yellow; a direct fade from red would miss it.
  bool passedOver = false;
  for (const std::string& f : frames)
    passedOver = passedOver || Pixel(ReadPng(f), ButtonX, ButtonY) == 0xFF00FF00u;
  EXPECT_TRUE(passedOver);
  EXPECT_EQ(Pixel(ReadPng(frames.back()), ButtonX, ButtonY), 0xFFFFFF00u);
  EXPECT_EQ(Pixel(ReadPng(At("down.png")), ButtonX, ButtonY), 0xFFFFFF00u);
}

TEST_F(VitrelToolTest, ALongDumpReportsItsProgress) {
  // The same skin fading in steps of 1: 256 frames.
  std::string text = ReadText(Skin());
  const std::string step = "Effect.EffectStep = 51";
  // Checked first, because replace throws when it is given a position that was not found.
  ASSERT_NE(text.find(step), std::string::npos);
  text.replace(text.find(step), step.size(), "Effect.EffectStep = 1");
  std::ofstream(At("slow.dfm")) << text;
  const Result r = Run({"render", At("slow.dfm"), "--hover", "PlayButton", "--frames", At("f")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const size_t frames = FramesIn(At("f")).size();
  EXPECT_GE(frames, 200u);
  std::string progress;
  // One line for each full hundred: 256 frames give 100 and 200. The error stream must hold
  // exactly these lines.
  for (size_t n = 100; n <= frames; n += 100)
    progress += "writing frames: " + std::to_string(n) + "\n";
  EXPECT_EQ(r.Err, progress);
}

TEST_F(VitrelToolTest, RenderNamesWhatItCannotFind) {
  // The skin has no such control; the message lists those that could have been meant.
  Result r = Run({"render", Skin(), "--hover", "StopButton"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("no control named StopButton (controls: Panel, PlayButton)"),
            std::string::npos)
      << r.Err;
  r = Run({"render", Faulty(), "-o", At("faulty.png")});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find(Faulty() + ":48: SkinForm.Panel.Shine: Property Shine does not exist"),
            std::string::npos)
      << r.Err;
  // Render points to the command that lists all the problems of a form.
  EXPECT_NE(r.Err.find("vitrel check"), std::string::npos);
  EXPECT_FALSE(fs::exists(At("faulty.png")));
}

TEST_F(VitrelToolTest, RunWithoutADisplaySuggestsRender) {
  // With both variables removed the program finds neither an X nor a Wayland display, even when
  // the suite itself runs on a desktop.
  const Result r = Run({"run", Skin()}, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("vitrel render " + Skin()), std::string::npos) << r.Err;
}

// The example skin, as the README's first command renders it.
TEST_F(VitrelToolTest, TheDemoSkinChecksAndRendersItsHoverTransition) {
  const std::string demo = Source("examples/demo/demo.dfm");
  if (!fs::exists(demo)) GTEST_SKIP() << "no example skin at " << demo;
  EXPECT_EQ(Run({"check", "-q", demo}).Status, 0);
  const Result r = Run(
      {"render", demo, "-o", At("demo.png"), "--hover", "PlayButton", "--frames", At("frames")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const TDecodedImage shot = ReadPng(At("demo.png"));
  ASSERT_GT(shot.Width, 0);
  // A skin: some pixels fully transparent, some opaque, some in between.
  int clear = 0, opaque = 0, soft = 0;
  // Starts at the alpha byte of the first pixel and steps from one pixel's to the next. A single
  // value strictly between 0 and 255 is enough to count as a soft edge.
  for (size_t i = 3; i < shot.Pixels.size(); i += 4) {
    const uint8_t a = shot.Pixels[i];
    (a == 0 ? clear : a == 255 ? opaque : soft)++;
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(opaque, 0);
  EXPECT_GT(soft, 0);
  EXPECT_TRUE(fs::exists(At("frames/frame-0001.png"))) << r.Out;
}

}  // namespace
}  // namespace vitrel::testing
