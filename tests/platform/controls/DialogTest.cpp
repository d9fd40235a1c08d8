/*
 * Drives the open, save and picture dialogs without a user, through the headless desktop. Answer
 * installs a script that stands in for the user's choice, Execute runs the dialog against it, and
 * the tests then compare the dialog's properties with the answer or inspect the request the
 * desktop recorded. An answer therefore has to be in place before Execute is called. The fixture
 * also gives the running test its own directory with two real files, because some results depend
 * on whether a chosen file exists.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/PictureDialog.h"
#include "platform/framework/Strings.h"

namespace vitrel::testing {
namespace {

namespace fs = std::filesystem;

class DialogTest : public ControlsTest {
 protected:
  fs::path dir;
  std::string a, b;  // two files that exist

  void SetUp() override {
    ControlsTest::SetUp();
    // The test's name is part of the path, so different tests do not share a directory even when
    // they run side by side.
    dir = fs::temp_directory_path() /
          ("vitrel-dialogs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    a = (dir / "a.png").string();
    b = (dir / "b.png").string();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a dialog looks for it.
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
  }
  void TearDown() override {
    // The script sits on the desktop, not in this fixture, so it is taken off here rather than
    // left to answer a later test.
    desktop.SetFileDialogScript(nullptr);
    fs::remove_all(dir);
    ControlsTest::TearDown();
  }
  // The desktop's user picks these files (empty: cancels) with filter index.
  void Answer(std::vector<std::string> files, int32_t filterIndex = 0) {
    // Captured by copy: the script runs later, inside Execute, when the parameters of Answer are
    // gone.
    desktop.SetFileDialogScript([files, filterIndex](const TFileDialogRequest&) {
      TFileDialogAnswer answer;
      answer.Accepted = !files.empty();
      answer.Files = files;
      // Counts from 0, unlike the dialog's own FilterIndex: an answer of 2 is read back from the
      // dialog as 3.
      answer.FilterIndex = filterIndex;
      return answer;
    });
  }
  static std::vector<std::string> Lines(TStrings* s) {
    std::vector<std::string> out;
    for (int i = 0; i < s->Count(); ++i) out.push_back(s->Strings(i));
    return out;
  }
};

// The text is cut at the bars and taken two pieces at a time, so "A|*.a|B" leaves B without a
// partner. A semicolon does not split: "*.b;*.c" stays one pattern string. An empty description is
// kept as long as patterns follow it.
TEST_F(DialogTest, FiltersAreReadAsDescriptionAndPatternPairs) {
  struct Case {
    std::string Filter;
    std::vector<std::pair<std::string, std::string>> Expected;
  };
  const Case cases[] = {
      {"", {}},
      {"Pictures (*.png)|*.png", {{"Pictures (*.png)", "*.png"}}},
      {"A|*.a|B|*.b;*.c", {{"A", "*.a"}, {"B", "*.b;*.c"}}},
      {"A|*.a|B", {{"A", "*.a"}}},  // a description without patterns is dropped
      {"|*.x", {{"", "*.x"}}},
      {"No patterns", {}},
  };
  for (const Case& k : cases) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const TFileDialogFilter& f : ParseDialogFilter(k.Filter))
      got.push_back({f.Description, f.Patterns});
    EXPECT_EQ(got, k.Expected) << k.Filter;
  }
}

TEST_F(DialogTest, TheRequestCarriesTheDialogsSettings) {
  std::unique_ptr<TForm> owner(MakeForm());
  // The dialogs get no owner component; the request is expected to name this shown form's window
  // as its owner instead.
  owner->Show();
  Pump();
  TSavePictureDialog save(nullptr);
  save.SetFilter("Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png");
  // Counts from 1, so 2 means the PNG filter, which the request carries as index 1.
  save.SetFilterIndex(2);
  save.SetDefaultExt("bmp");
  save.SetTitle("Save Bitmap");
  save.SetFileName("old.bmp");
  // Adds to the options the dialog starts with; HideReadOnly and EnableSizing, expected below,
  // come from those defaults.
  save.SetOptions(save.Options() + TOpenOptions{ofOverwritePrompt, ofAllowMultiSelect});
  Answer({});
  EXPECT_FALSE(save.Execute());
  const TFileDialogRequest& r = desktop.LastFileDialog().Request;
  EXPECT_EQ(r.Kind, fdSave);
  EXPECT_EQ(r.Owner, HandleValue(owner->Handle()));
  EXPECT_EQ(r.Title, "Save Bitmap");
  ASSERT_EQ(r.Filters.size(), 2u);
  EXPECT_EQ(r.Filters[1].Patterns, "*.png");
  EXPECT_EQ(r.FilterIndex, 1) << "0-based";
  EXPECT_EQ(r.DefaultExt, "bmp");
  EXPECT_EQ(r.FileName, "old.bmp");
  EXPECT_TRUE(r.OverwritePrompt);
  EXPECT_FALSE(r.AllowMultiSelect) << "saving picks one file";
  EXPECT_TRUE(r.PreviewPictures);
  EXPECT_TRUE(r.HideReadOnly);
  EXPECT_TRUE(r.EnableSizing);

  TOpenDialog open(nullptr);
  // Replaces the whole set instead of adding to it, which is why HideReadOnly is expected to be
  // off this time.
  open.SetOptions({ofAllowMultiSelect, ofFileMustExist});
  EXPECT_FALSE(open.Execute());
  const TFileDialogRequest& o = desktop.LastFileDialog().Request;
  EXPECT_EQ(o.Kind, fdOpen);
  EXPECT_TRUE(o.AllowMultiSelect);
  EXPECT_TRUE(o.FileMustExist);
  EXPECT_FALSE(o.PreviewPictures);
  EXPECT_FALSE(o.HideReadOnly);
  EXPECT_EQ(TOpenPictureDialog(nullptr).Filter(), PictureFilter());
}

TEST_F(DialogTest, ExecuteReturnsWhatTheUserChoseOrChangesNothing) {
  const std::string missing = (dir / "gone.png").string();
  const std::string noExt = (dir / "picture").string();
  struct Case {
    const char* Name;
    bool Save;
    TOpenOptions Options;
    std::string DefaultExt;
    std::vector<std::string> Chosen;
    bool Expected;
    std::vector<std::string> Files;  // afterwards (unchanged: the old ones)
  };
  const std::vector<std::string> old = {"old"};
  // One vanished file among several refuses the whole answer even without ofFileMustExist, while a
  // single missing name passes unless that option is set. The default extension is added only to a
  // name without one: "picture" becomes "picture.bmp", but "a.png" stays as it is. When opening,
  // "a" with "png" gives "a.png", which exists.
  const Case cases[] = {
      {"cancelled", false, {}, "", {}, false, old},
      {"one file", false, {}, "", {a}, true, {a}},
      {"two files together, in the dialog's order",
       false,
       {ofAllowMultiSelect},
       "",
       {b, a},
       true,
       {b, a}},
      {"a chosen file vanished", false, {ofAllowMultiSelect}, "", {a, missing}, false, old},
      {"must exist and vanished", false, {ofFileMustExist}, "", {missing}, false, old},
      {"a typed new name may not exist", false, {}, "", {missing}, true, {missing}},
      {"save: the default extension is added", true, {}, "bmp", {noExt}, true, {noExt + ".bmp"}},
      {"save: a leading dot is ignored", true, {}, ".bmp", {noExt}, true, {noExt + ".bmp"}},
      {"save: a typed extension stays", true, {}, "bmp", {a}, true, {a}},
      {"open: the default extension too", false, {}, "png", {(dir / "a").string()}, true, {a}},
  };
  for (const Case& k : cases) {
    std::unique_ptr<TOpenDialog> dialog(k.Save ? new TSaveDialog(nullptr)
                                               : new TOpenDialog(nullptr));
    // Both the name and the list start as "old", so a refused or cancelled run that touched either
    // would show.
    dialog->SetFileName("old");
    dialog->Files()->Add("old");
    dialog->SetOptions(k.Options);
    dialog->SetDefaultExt(k.DefaultExt);
    dialog->SetFilter("A|*.a|B|*.b|C|*.c");
    Answer(k.Chosen, 2);
    EXPECT_EQ(dialog->Execute(), k.Expected) << k.Name;
    EXPECT_EQ(Lines(dialog->Files()), k.Files) << k.Name;
    EXPECT_EQ(dialog->FileName(), k.Files.front()) << k.Name;
    // The scripted index 2 becomes 3 when accepted; otherwise the initial 1 remains.
    EXPECT_EQ(dialog->FilterIndex(), k.Expected ? 3 : 1) << k.Name;
  }
}

// OnCanClose is asked last, after OnClose, and its refusal makes Execute return false with the
// file name still empty.
TEST_F(DialogTest, OnCanCloseMayRefuseAndShowAndCloseFrameTheDialog) {
  TOpenDialog dialog(nullptr);
  std::vector<std::string> events;
  dialog.OnShow = [&](TObject*) { events.push_back("show"); };
  dialog.OnClose = [&](TObject*) { events.push_back("close"); };
  dialog.OnCanClose = [&](TObject*, bool& canClose) {
    events.push_back("can close");
    canClose = false;
  };
  // An existing file is chosen, so only the handler's refusal can make Execute fail.
  Answer({a});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "");
  EXPECT_EQ(events, (std::vector<std::string>{"show", "close", "can close"}));
}

}  // namespace
}  // namespace vitrel::testing
