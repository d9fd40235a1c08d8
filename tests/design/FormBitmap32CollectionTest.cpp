// The bitmap collection editor as the user drives it: opened from the
// inspector's Images row, its buttons pressed with the mouse, its file
// dialogs answered by the desktop's script; and its test window.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "EditorsTestSupport.h"
#include "imaging/ImageFiles.h"
#include "platform/controls/Action.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Button.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureDialog.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Picture.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// SetUp opens the designed skin and keeps its image list. Edit then opens the property editor for
// that list and feeds user steps to the dialog from the desktop's idle handler, so a test reads as
// a script: a step checks the state left by the one before it and ends with one input. After Edit
// returns, tests look at the list itself to see what was kept.
class BitmapEditorTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    OpenSkin();
    list = Part<TBitmaps32List>("Images");
    // Set after the skin has been opened, so loading isn't counted. Pictures that a test adds are
    // counted, which is why Edit resets the counter.
    list->SetOnChanged([this](TObject*) { ++changes; });
  }
  void TearDown() override {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing, so the base TearDown still
    // runs and closes the designer.
    std::filesystem::remove_all(Dir(), ignored);
    EditorsTest::TearDown();
  }
  static std::string Dir() {
    // The name is fixed once per process, and the process id keeps test runs at the same time
    // apart. The directory itself is created on each call, because TearDown removes it after each
    // test.
    static const std::string dir = [] {
      const std::string d = std::filesystem::temp_directory_path().string() + "/vitrel-editors-" +
                            std::to_string(::getpid());
      return d;
    }();
    std::filesystem::create_directories(dir);
    return dir;
  }
  // A PNG file of one colour.
  static std::string PictureFile(const std::string& name, int32_t w, int32_t h, TColor color) {
    TBitmap32 picture;
    picture.SetSize(w, h);
    FillColorA32(&picture, color, 255);
    const std::string path = Dir() + "/" + name;
    EXPECT_TRUE(SaveToFile(picture.Bitmap(), path));
    return path;
  }
  using Step = std::function<void(TFFormBitmap32Collection&)>;
  // The editor, opened from the Images row, with the user doing one step
  // each time the desktop goes idle (after the dialog has handled the last
  // one's input and updated its actions); the last step must end it.
  int Edit(std::vector<Step> steps) {
    // The editor is looked up by property name, the way the inspector finds it, so its
    // registration is tested too.
    std::unique_ptr<TPropertyEditor> editor = Editor(list, "Images");
    size_t next = 0;
    // The handler holds steps and next by reference, which works because the steps run inside
    // editor->Edit() below and the handler is removed right after it.
    desktop().SetIdleHandler([&] {
      if (next >= steps.size()) return;
      for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* w = dynamic_cast<TFFormBitmap32Collection*>(Screen->Forms(i))) {
          window = w;
          // The index advances before the step's body runs, so an idle call nested inside a step
          // would get the following step and not the same one again. The return after it limits
          // each idle call to one step. While a second window is open over the editor, the loop
          // still finds the editor and passes it on.
          steps[next++](*w);
          return;
        }
    });
    // Pictures added by the test have already raised the counter; from here on it counts only what
    // this editing session announces.
    changes = 0;
    editor->Edit();
    desktop().SetIdleHandler(nullptr);
    // An editor that closes early leaves steps unused. Without this check their expectations would
    // be skipped unnoticed.
    EXPECT_EQ(next, steps.size()) << "the editor ended before the user was done";
    // The pointer is only meant for use during a session, so it doesn't outlast the dialog.
    window = nullptr;
    return changes;
  }
  template <class F>
  static F* Showing() {
    // Hidden forms of the same class are passed over, so a null result means that no such window
    // can be seen, even if one still exists.
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<F*>(Screen->Forms(i)); f && f->Visible()) return f;
    return nullptr;
  }
  // Clicks the middle of a control of the editor on the desktop.
  static void ClickOn(TControl* control) {
    // The click goes through the desktop at a screen position, so the control receives it as real
    // input. For the 75 x 25 Move Up button the point is (37, 12) inside the control.
    const TPoint p = control->ClientToScreen(TPoint{control->Width() / 2, control->Height() / 2});
    desktop().Click(p.X, p.Y);
  }
  static void ClickLine(TListBox* box, int line) {
    // The point lies 4 pixels in from the left edge and halfway down the line, clear of the
    // borders with its neighbours. The line has to be in view for the click to reach it.
    const TRect r = box->ItemRect(line);
    const TPoint p = box->ClientToScreen(TPoint{r.Left + 4, (r.Top + r.Bottom) / 2});
    desktop().Click(p.X, p.Y);
  }
  static std::vector<std::string> Lines(const TFFormBitmap32Collection& w) {
    std::vector<std::string> lines;
    for (int i = 0; i < w.ListBox1->Items()->Count(); ++i)
      lines.push_back(w.ListBox1->Items()->Strings(i));
    return lines;
  }
  std::vector<TColor> ListColors() const {
    std::vector<TColor> colors;
    for (int i = 0; i < list->Images()->Count(); ++i) {
      TBitmap32* b = list->GetBitmap32(i);
      // One pixel is enough because the test pictures whose colours are compared have a single
      // colour. The mask drops alpha, so a colour lies between 0 and 0xFFFFFF and -1 can stand for
      // an empty bitmap without being mistaken for one.
      colors.push_back(b->Empty() ? -1 : static_cast<TColor>(Argb(b, 0, 0) & 0xFFFFFF));
    }
    return colors;
  }
  static uint32_t Argb(TBitmap32* b, int32_t x, int32_t y) {
    // Opaque red is read as 0xFFFF0000. Its low byte 00 moves up, green stays, and FF moves down,
    // giving 0xFF0000FF; with alpha masked off that equals Red, 0x0000FF.
    uint32_t argb = 0;
    b->Bitmap()->GetPixel(x, y, &argb);
    // TColor order (B in the high byte) from ARGB.
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF) | (argb & 0xFF000000);
  }
  static void UpdateActions(TFFormBitmap32Collection& w) {
    // Calls the update handler directly for each action, so a test can read the enabled states at
    // once without waiting for the next idle update.
    for (TAction* a :
         {w.Action1, w.Action2, w.Action3, w.Action4, w.Action5, w.Action6, w.Action7, w.Action8}) {
      bool handled = false;
      w.ActionList1Update(a, handled);
    }
  }
  static std::vector<bool> Enabled(TFFormBitmap32Collection& w) {
    // The states are refreshed first; otherwise they could still belong to the previous selection.
    // The result follows the action numbers, with moving up at index 0 and moving down at index 1.
    UpdateActions(w);
    return {w.Action1->Enabled(), w.Action2->Enabled(), w.Action3->Enabled(), w.Action4->Enabled(),
            w.Action5->Enabled(), w.Action6->Enabled(), w.Action7->Enabled(), w.Action8->Enabled()};
  }

  // Belongs to the designed form, so it is valid only while that form is open and is looked up
  // again after an undo.
  TBitmaps32List* list = nullptr;
  TFFormBitmap32Collection* window = nullptr;
  int changes = 0;
};

TEST_F(BitmapEditorTest, TheFormFileGivesTheLayout) {
  // Created directly, without the designer or a list, so only what the form file provides is
  // checked.
  TFFormBitmap32Collection* w = NewForm<TFFormBitmap32Collection>(Application);
  EXPECT_EQ(w->Caption(), "Viewer");
  EXPECT_EQ(w->ClientWidth(), 513);
  EXPECT_EQ(w->ClientHeight(), 387);
  struct Case {
    TControl* Control;
    TRect Bounds;
    const char* Caption;
  };
  // Rect takes left, top, right and bottom, so Move Up measures 75 x 25 and the buttons below it
  // follow without a gap. A null caption means that the caption isn't compared.
  const Case cases[] = {
      {w->ScrollBox1, Rect(9, 57, 305, 316), nullptr},
      {w->SpeedButton1, Rect(312, 56, 387, 81), "Move Up"},
      {w->SpeedButton2, Rect(312, 81, 387, 106), "Move Down"},
      {w->SpeedButton3, Rect(312, 106, 387, 131), "Add..."},
      {w->SpeedButton4, Rect(312, 131, 387, 156), "Delete"},
      {w->btnAction4, Rect(312, 156, 387, 181), "Trim"},
      {w->ListBox1, Rect(392, 56, 505, 332), nullptr},
      {w->Button1, Rect(8, 355, 137, 380), "Test (DbClick for close)"},
      {w->Button4, Rect(143, 355, 228, 380), "Save Bitmap..."},
      {w->BitBtn1, Rect(352, 355, 427, 380), "Ok"},
      {w->BitBtn2, Rect(432, 355, 507, 380), "Cancel"},
  };
  for (const Case& c : cases) {
    // Stops the test before a missing control is dereferenced in the lines below.
    ASSERT_NE(c.Control, nullptr);
    EXPECT_EQ(c.Control->BoundsRect(), c.Bounds) << c.Control->Name();
    if (c.Caption) {
      EXPECT_EQ(c.Control->Caption(), c.Caption) << c.Control->Name();
    }
  }
  EXPECT_EQ(w->Label10->Caption(), "Bitmap Collection");
  EXPECT_EQ(w->ListBox1->ItemHeight(), 13);
  EXPECT_EQ(w->SavePictureDialog1->DefaultExt(), "bmp");
  EXPECT_EQ(w->OpenPictureDialog1->Filter(), w->SavePictureDialog1->Filter());
  // The result is already mrCancel before any button is pressed, so only an explicit OK can turn
  // it into something else.
  EXPECT_EQ(w->ModalResult(), mrCancel);
  w->Free();
}

// TColor keeps red in the low byte and blue in the high one, the reverse of the ARGB pixels used
// elsewhere in these tests.
const TColor Red = 0x0000FF;
const TColor Green = 0x00FF00;
const TColor Blue = 0xFF0000;

class ThreeImagesTest : public BitmapEditorTest {
 protected:
  void SetUp() override {
    BitmapEditorTest::SetUp();
    // Sizes and colours all differ, so a size label or a colour is enough to tell which picture is
    // at a position.
    AddImage(list, 8, 8, Red);
    AddImage(list, 64, 16, Green);
    AddImage(list, 1, 1, Blue);
  }
};

TEST_F(ThreeImagesTest, OpensWithTheLinesAndTheFirstImageShown) {
  Edit({[&](TFFormBitmap32Collection& w) {
          EXPECT_EQ(Lines(w), (std::vector<std::string>{"0-TBitmap32Item", "1-TBitmap32Item",
                                                        "2-TBitmap32Item"}));
          EXPECT_EQ(w.ListBox1->ItemIndex(), 0);
          ASSERT_NE(w.Bitmap32Item(), nullptr);
          EXPECT_EQ(w.Bitmap32Item(), w.Bitmap32Collection()->GetItem(0));
          // A copy: the list's own items are not shown.
          EXPECT_NE(w.Bitmap32Item(), list->Images()->GetItem(0));
          EXPECT_EQ(w.Label1->Caption(), "Size: 8 x 8");
          EXPECT_EQ(w.Image1->Width(), 8);
          EXPECT_EQ(w.Image1->Picture()->Bitmap()->Width(), 8);
          EXPECT_EQ(w.FBitmaps32List, list);
          // The input comes last in a step because its result is only looked at in the next one,
          // after the dialog has handled it.
          ClickLine(w.ListBox1, 1);
        },
        [&](TFFormBitmap32Collection& w) {
          EXPECT_EQ(w.Label1->Caption(), "Size: 64 x 16");
          ClickOn(w.BitBtn2);
        }});
}

TEST_F(ThreeImagesTest, MoveButtonsAreEnabledWhereALineCanMove) {
  Edit({[&](TFFormBitmap32Collection& w) {
          // Line 0 selected: up is off, down is on.
          EXPECT_EQ(Enabled(w),
                    (std::vector<bool>{false, true, true, true, true, true, true, true}));
          ClickLine(w.ListBox1, 2);
        },
        [&](TFFormBitmap32Collection& w) {
          // With the last of the three lines selected, up is on and down is off, the mirror image
          // of the first step.
          EXPECT_EQ(Enabled(w),
                    (std::vector<bool>{true, false, true, true, true, true, true, true}));
          ClickOn(w.BitBtn2);
        }});
}

TEST_F(ThreeImagesTest, OkKeepsTheLineOrderCancelKeepsTheList) {
  struct Case {
    const char* Name;
    bool Ok;
    std::vector<TColor> Colors;
    int Changes;
  };
  // OK copies the three images (each copy announced) and ends the
  // collection's update bracket (one more).
  const Case cases[] = {{"cancel", false, {Red, Green, Blue}, 0},
                        {"ok", true, {Red, Blue, Green}, 4}};
  // Cancel comes first because it must leave the list as it was; the OK case then starts from the
  // same Red, Green, Blue.
  for (const Case& c : cases) {
    // Remembered to tell replaced items from kept ones. The first colour is Red in both cases, so
    // only the object's address can show that OK put in new items.
    TBitmap32Item* first = list->Images()->GetItem(0);
    const int changed =
        Edit({[&](TFFormBitmap32Collection& w) { ClickLine(w.ListBox1, 2); },
              [&](TFFormBitmap32Collection& w) { ClickOn(w.SpeedButton1); },
              [&](TFFormBitmap32Collection& w) {
                EXPECT_EQ(w.ListBox1->ItemIndex(), 1) << c.Name;
                EXPECT_EQ(w.Label1->Caption(), "Size: 1 x 1") << c.Name;
                // Lines are numbered by position, so the texts look the same after the move. The
                // size label and the final colours show the new order.
                EXPECT_EQ(Lines(w), (std::vector<std::string>{"0-TBitmap32Item", "1-TBitmap32Item",
                                                              "2-TBitmap32Item"}));
                ClickOn(c.Ok ? static_cast<TControl*>(w.BitBtn1) : w.BitBtn2);
              }});
    EXPECT_EQ(ListColors(), c.Colors) << c.Name;
    EXPECT_EQ(changed, c.Changes) << c.Name;
    EXPECT_EQ(list->Images()->GetItem(0) == first, !c.Ok) << c.Name;
    // The pictures were added without telling the designer, so a modified form can only come from
    // confirming the editor.
    EXPECT_EQ(FDesigner->IsModified(), c.Ok) << c.Name;
  }
}

TEST_F(ThreeImagesTest, ConfirmedEditsAreSavedWithTheFormAndCanBeUndone) {
  // The images were put in behind the designer's back: it hears of them.
  FDesigner->Modified();
  Edit({[&](TFFormBitmap32Collection& w) { ClickLine(w.ListBox1, 0); },
        [&](TFFormBitmap32Collection& w) { ClickOn(w.SpeedButton4); },
        [&](TFFormBitmap32Collection& w) { ClickOn(w.BitBtn1); }});
  EXPECT_EQ(ListColors(), (std::vector<TColor>{Green, Blue}));
  // The saved bytes are opened in a second designer, which shows that the edit reached the stored
  // form and not just the objects in memory.
  const std::vector<uint8_t> saved = FDesigner->SavedBytes();
  TFormDesignerOpen reopened =
      TFormDesigner::FromText(std::string(saved.begin(), saved.end()), "again.dfm");
  ASSERT_TRUE(reopened) << reopened.Error;
  auto* read = dynamic_cast<TBitmaps32List*>(reopened.Designer->Component("Images"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Images()->Count(), 2);
  // Red was deleted, so the 64 pixel wide Green is now first.
  EXPECT_EQ(read->GetBitmap32(0)->Width(), 64);
  reopened.Designer->Close();
  ASSERT_TRUE(FDesigner->CanUndo());
  FDesigner->Undo();
  // Looked up by name again, so the check doesn't depend on Undo keeping the same list object. The
  // state it returns to has all three pictures, which the designer learned of through Modified
  // above.
  list = Part<TBitmaps32List>("Images");
  EXPECT_EQ(ListColors(), (std::vector<TColor>{Red, Green, Blue}));
}

TEST_F(ThreeImagesTest, ConfirmingAnUnchangedListStillCopiesAndAnnounces) {
  const int changed = Edit({[&](TFFormBitmap32Collection& w) { ClickOn(w.BitBtn1); }});
  // Three copied pictures and one closing update make 4, the same count as after a real change.
  EXPECT_EQ(changed, 4);
  EXPECT_EQ(ListColors(), (std::vector<TColor>{Red, Green, Blue}));
}

TEST_F(BitmapEditorTest, AnEmptyListOffersOnlyAddAndOk) {
  Edit({[&](TFFormBitmap32Collection& w) {
    EXPECT_TRUE(Lines(w).empty());
    EXPECT_EQ(w.Bitmap32Item(), nullptr);
    // Only the third and fifth actions stay on, adding and confirming; the others need a picture
    // to work on.
    EXPECT_EQ(Enabled(w),
              (std::vector<bool>{false, false, true, false, true, false, false, false}));
    // What the user sees follows the actions.
    EXPECT_FALSE(w.SpeedButton1->Enabled());
    EXPECT_TRUE(w.SpeedButton3->Enabled());
    EXPECT_FALSE(w.Button1->Enabled());
    ClickOn(w.BitBtn2);
  }});
}

TEST_F(BitmapEditorTest, AddLoadsTheChosenFilesInOrderAndNamesTheOneItCannotRead) {
  const std::string red = PictureFile("red.png", 5, 5, Red);
  const std::string bad = Dir() + "/broken.png";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // editor tries to read the file.
  std::ofstream(bad) << "not a picture";
  const std::string green = PictureFile("green.png", 7, 3, Green);
  TFileDialogRequest asked;
  // The unreadable file stands between two good ones, so the test also shows that loading goes on
  // after a failure. The request is copied out and its options are checked once the editor has
  // closed.
  desktop().SetFileDialogScript([&](const TFileDialogRequest& request) {
    asked = request;
    return TFileDialogAnswer{true, {red, bad, green}, 0};
  });
  std::string told;
  Edit({[&](TFFormBitmap32Collection& w) { ClickOn(w.SpeedButton3); },
        [&](TFFormBitmap32Collection& w) {
          // The note, modal over the editor, after the two good files went in.
          TFEditorMessage* note = Showing<TFEditorMessage>();
          ASSERT_NE(note, nullptr);
          told = note->MessageLabel->Caption();
          EXPECT_EQ(Lines(w), (std::vector<std::string>{"0-TBitmap32Item", "1-TBitmap32Item"}));
          // The key goes to the note, which has the focus as the modal window; the next step
          // checks that it has gone.
          desktop().Key(VK_RETURN);
        },
        [&](TFFormBitmap32Collection& w) {
          EXPECT_EQ(Showing<TFEditorMessage>(), nullptr);
          // The last picture added becomes the selected one, here Green at index 1.
          EXPECT_EQ(w.ListBox1->ItemIndex(), 1);
          EXPECT_EQ(w.Label1->Caption(), "Size: 7 x 3");
          // Only the path that failed is kept, and the message checked below must name that file
          // and not a good one.
          EXPECT_EQ(w.UnreadFiles(), std::vector<std::string>{bad});
          ClickOn(w.BitBtn1);
        }});
  EXPECT_TRUE(asked.AllowMultiSelect);
  EXPECT_TRUE(asked.HideReadOnly);
  EXPECT_NE(told.find(bad), std::string::npos) << told;
  EXPECT_EQ(told.find(red), std::string::npos) << told;
  EXPECT_EQ(ListColors(), (std::vector<TColor>{Red, Green}));
  EXPECT_EQ(list->GetBitmap32(1)->Width(), 7);
}

TEST_F(BitmapEditorTest, CancellingTheFileDialogAddsNothing) {
  // A default-constructed answer stands for a dialog that the user cancelled.
  desktop().SetFileDialogScript([](const TFileDialogRequest&) { return TFileDialogAnswer{}; });
  Edit({[&](TFFormBitmap32Collection& w) { ClickOn(w.SpeedButton3); },
        [&](TFFormBitmap32Collection& w) {
          EXPECT_TRUE(Lines(w).empty());
          EXPECT_EQ(Showing<TFEditorMessage>(), nullptr);
          // Confirming here shows that even OK adds nothing to the list after a cancelled file
          // dialog.
          ClickOn(w.BitBtn1);
        }});
  EXPECT_EQ(list->Images()->Count(), 0);
}

TEST_F(BitmapEditorTest, DeletingTheOnlyImageClearsThePreview) {
  AddImage(list, 12, 9, Red);
  Edit({[&](TFFormBitmap32Collection& w) { ClickOn(w.SpeedButton4); },
        [&](TFFormBitmap32Collection& w) {
          EXPECT_TRUE(Lines(w).empty());
          EXPECT_EQ(w.Bitmap32Item(), nullptr);
          EXPECT_EQ(w.Bitmap32Collection()->Count(), 0);
          // With no picture left to select, the label is emptied and the preview shrinks to 0 x 0,
          // so nothing of the deleted picture stays in view.
          EXPECT_EQ(w.Label1->Caption(), "");
          EXPECT_EQ(w.Image1->Width(), 0);
          EXPECT_EQ(w.Image1->Height(), 0);
          ClickOn(w.BitBtn1);
        }});
  EXPECT_EQ(list->Images()->Count(), 0);
}

TEST_F(BitmapEditorTest, DeletingKeepsTheOthersNumberedAndShowsTheFirst) {
  AddImage(list, 1, 1, Red);
  AddImage(list, 2, 2, Green);
  AddImage(list, 3, 3, Blue);
  Edit({[&](TFFormBitmap32Collection& w) { ClickLine(w.ListBox1, 1); },
        [&](TFFormBitmap32Collection& w) { ClickOn(w.SpeedButton4); },
        [&](TFFormBitmap32Collection& w) {
          EXPECT_EQ(Lines(w), (std::vector<std::string>{"0-TBitmap32Item", "1-TBitmap32Item"}));
          EXPECT_EQ(w.ListBox1->ItemIndex(), 0);
          EXPECT_EQ(w.Label1->Caption(), "Size: 1 x 1");
          ClickOn(w.BitBtn1);
        }});
  EXPECT_EQ(ListColors(), (std::vector<TColor>{Red, Blue}));
}

TEST_F(BitmapEditorTest, TrimKeepsOnlyTheVisibleArea) {
  TBitmap32Item* item = list->Images()->Add();
  item->Bitmap32()->SetSize(100, 100);
  // Everything is made transparent first, so the rectangle drawn next is the only visible part. It
  // covers x 10 to 29 and y 20 to 49, both ends included, which makes 20 x 30 pixels.
  FillColorA32(item->Bitmap32(), 0, 0);
  for (int32_t y = 20; y <= 49; ++y)
    for (int32_t x = 10; x <= 29; ++x) item->Bitmap32()->Bitmap()->SetPixel(x, y, 0xFF112233);
  Edit({[&](TFFormBitmap32Collection& w) {
          EXPECT_EQ(w.Label1->Caption(), "Size: 100 x 100");
          ClickOn(w.btnAction4);
        },
        [&](TFFormBitmap32Collection& w) {
          EXPECT_EQ(w.Label1->Caption(), "Size: 20 x 30");
          EXPECT_EQ(w.Image1->Width(), 20);
          EXPECT_EQ(w.Image1->Height(), 30);
          ClickOn(w.BitBtn1);
        }});
  // The trimmed size reaches the designed list only through OK; until then the editor worked on
  // its copy.
  EXPECT_EQ(list->GetBitmap32(0)->Width(), 20);
  EXPECT_EQ(list->GetBitmap32(0)->Height(), 30);
}

TEST_F(BitmapEditorTest, TrimOfAnInvisibleImageChangesNothing) {
  TBitmap32Item* item = list->Images()->Add();
  item->Bitmap32()->SetSize(10, 10);
  // With alpha 0 everywhere there is no visible area to cut down to, so the picture must keep its
  // 10 x 10 size and not shrink to nothing.
  FillColorA32(item->Bitmap32(), 0, 0);
  Edit({[&](TFFormBitmap32Collection& w) { ClickOn(w.btnAction4); },
        [&](TFFormBitmap32Collection& w) {
          EXPECT_EQ(w.Label1->Caption(), "Size: 10 x 10");
          ClickOn(w.BitBtn1);
        }});
  EXPECT_EQ(list->GetBitmap32(0)->Width(), 10);
}

TEST_F(BitmapEditorTest, ThePreviewShowsACheckerboardUnderTransparentPixels) {
  TBitmap32Item* item = list->Images()->Add();
  item->Bitmap32()->SetSize(30, 30);
  FillColorA32(item->Bitmap32(), 0, 0);
  // One opaque red pixel in the middle cell.
  item->Bitmap32()->Bitmap()->SetPixel(14, 14, 0xFFFF0000);
  Edit({[&](TFFormBitmap32Collection& w) {
    TCanvas* preview = w.Image1->Picture()->Bitmap()->Canvas();
    struct Cell {
      int32_t X, Y;
      TColor Expected;
    };
    // 3 x 3 cells of 13 pixels, the last row and column cut to 4 pixels.
    const Cell cells[] = {{0, 0, 0xC0C0C0},   {12, 12, 0xC0C0C0}, {13, 0, 0xFFFFFF},
                          {0, 13, 0xFFFFFF},  {13, 13, 0xC0C0C0}, {26, 0, 0xC0C0C0},
                          {29, 29, 0xC0C0C0}, {29, 13, 0xFFFFFF}, {14, 14, Red}};
    // A cell is grey when its column and row numbers add up to an even number, otherwise white.
    // Pixel (29, 13) is in column 29 / 13 = 2 and row 1, sum 3, so white; (29, 29) has sum 4, so
    // grey. The mask removes the top byte, which isn't part of the colour.
    for (const Cell& c : cells)
      EXPECT_EQ(preview->Pixels(c.X, c.Y) & 0xFFFFFF, c.Expected) << c.X << "," << c.Y;
    ClickOn(w.BitBtn2);
  }});
}

TEST_F(BitmapEditorTest, SaveBitmapWritesTheFileOrSaysWhyNot) {
  AddImage(list, 6, 4, Green);
  struct Case {
    const char* File;
    bool Written;
  };
  // No encoder is named "image/jpg": that save fails and is reported.
  const Case cases[] = {
      {"saved.png", true}, {"saved.jpg", false}, {"missing/dir/saved.png", false}};
  for (const Case& c : cases) {
    const std::string path = Dir() + "/" + c.File;
    desktop().SetFileDialogScript([&](const TFileDialogRequest& request) {
      EXPECT_EQ(request.Kind, fdSave);
      return TFileDialogAnswer{true, {path}, 0};
    });
    std::string told;
    // The step list is built for each case, because a failed save puts a message window in between
    // that has to be closed before the editor can be used again.
    std::vector<Step> steps{[&](TFFormBitmap32Collection& w) { ClickOn(w.Button4); }};
    if (!c.Written)
      steps.push_back([&](TFFormBitmap32Collection&) {
        TFEditorMessage* note = Showing<TFEditorMessage>();
        ASSERT_NE(note, nullptr) << c.File;
        // The text is copied before the click, since the note closes with it and the check on the
        // path runs after the session.
        told = note->MessageLabel->Caption();
        ClickOn(note->OkButton);
      });
    steps.push_back([&](TFFormBitmap32Collection& w) {
      EXPECT_EQ(Showing<TFEditorMessage>(), nullptr) << c.File;
      ClickOn(w.BitBtn2);
    });
    Edit(steps);
    // A failed save must not leave a file behind either, so the check covers both outcomes.
    EXPECT_EQ(std::filesystem::exists(path), c.Written) << c.File;
    if (c.Written) {
      TGPBitmap* read = nullptr;
      EXPECT_TRUE(LoadFromFile(read, path));
      // LoadFromFile hands the bitmap back through a raw pointer; the unique_ptr takes it over so
      // that it is deleted at the end of the block.
      std::unique_ptr<TGPBitmap> owned(read);
      EXPECT_EQ(read->GetWidth(), 6u);
    } else {
      EXPECT_NE(told.find(path), std::string::npos) << told;
    }
  }
}

TEST_F(BitmapEditorTest, TheTestWindowShowsTheImageMovesWithTheMouseAndClosesOnADoubleClick) {
  AddImage(list, 40, 30, Green);
  // These variables live outside the steps because each step is a separate function and later ones
  // compare with what earlier ones saw.
  HWND testWindow = nullptr;
  TRect before, dragged;
  bool freed = false;
  Edit({[&](TFFormBitmap32Collection& w) { ClickOn(w.Button1); },
        [&](TFFormBitmap32Collection&) {
          TFBitmap32Test* test = Showing<TFBitmap32Test>();
          ASSERT_NE(test, nullptr);
          // The handle is kept, not the form pointer, because the last step asks about the window
          // after it has closed.
          testWindow = test->Handle();
          EXPECT_EQ(test->ClientWidth(), 40);
          EXPECT_EQ(test->ClientHeight(), 30);
          const headless::WindowState state = *desktop().Window(testWindow);
          EXPECT_TRUE(state.Layered);
          EXPECT_TRUE(state.HasPicture);
          const headless::Picture shown = desktop().WindowPictureStraight(testWindow);
          EXPECT_EQ(shown.Width, 40);
          // The sample at (20, 15) is the middle of the 40 x 30 picture, read as ARGB with full
          // alpha.
          EXPECT_EQ(shown.Pixel(20, 15), 0xFF00FF00u);
          before = state.Bounds;
          // The drag starts 5 pixels inside the window and ends at (35, 25) from its old corner,
          // so the window should move by 30 and 20.
          desktop().Press(before.Left + 5, before.Top + 5, mbRight);
          desktop().MoveMouse(before.Left + 35, before.Top + 25, MK_RBUTTON);
        },
        [&](TFFormBitmap32Collection&) {
          // The bounds are read one step later, after the move has been handled, and before the
          // button is released.
          dragged = desktop().Window(testWindow)->Bounds;
          desktop().Release(before.Left + 35, before.Top + 25, mbRight);
        },
        [&](TFFormBitmap32Collection&) {
          // Released: moving on leaves the window where it is.
          desktop().MoveMouse(before.Left + 60, before.Top + 60);
        },
        [&](TFFormBitmap32Collection&) {
          EXPECT_EQ(desktop().Window(testWindow)->Bounds, dragged);
          // The window has moved, so the double click is aimed from its new corner.
          desktop().DoubleClick(dragged.Left + 10, dragged.Top + 10);
        },
        [&](TFFormBitmap32Collection& w) {
          // Both parts are needed: a form that was only hidden would no longer be showing, but its
          // window handle would still exist.
          freed = Showing<TFBitmap32Test>() == nullptr && !IsWindow(testWindow);
          ClickOn(w.BitBtn2);
        }});
  EXPECT_EQ(dragged.Left - before.Left, 30);
  EXPECT_EQ(dragged.Top - before.Top, 20);
  // An unchanged width shows that the drag moved the window without resizing it.
  EXPECT_EQ(dragged.Width(), before.Width());
  EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace vitrel::testing
