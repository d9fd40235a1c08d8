// The standard control kinds on the headless desktop: their pixels in the
// neutral look, and what the mouse and the keys do to them.
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Bevel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Image.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/Splitter.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TabSheet.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// A screenshot pixel (0xAARRGGBB) of a framework colour.
uint32_t Argb(TColor Color) {
  // The colour value carries red in its low byte and blue in its third, while a screenshot pixel
  // has them the other way round, so the two swap and the alpha is set to opaque: 0x0000FF becomes
  // 0xFFFF0000.
  const auto rgb = static_cast<uint32_t>(ColorToRGB(Color));
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Holds one shown form and helpers that take points in its client area. At and Click add the
// form's origin of 100, so (10, 10) is the desktop point (110, 110). Calls made straight on the
// desktop in the tests below have to add it themselves.
class KindsTest : public ControlsTest {
 protected:
  // A shown 300 x 200 form at (100, 100); controls are placed in its client.
  std::unique_ptr<TForm> form{MakeForm(100, 100, 300, 200)};

  void SetUp() override {
    ControlsTest::SetUp();
    form->Show();
    Pump();
  }
  // The form owns the new control even when another control is its parent, so the tests keep plain
  // pointers and delete nothing. The bounds are set first, so the control already has its size
  // when it joins the parent.
  template <class T>
  T* Add(int32_t x, int32_t y, int32_t w, int32_t h, TWinControl* parent = nullptr) {
    auto* c = new T(form.get());
    c->SetBounds(x, y, w, h);
    c->SetParent(parent ? parent : form.get());
    return c;
  }
  // Pumps before the screenshot, so that a change made just before the call is painted by the time
  // the pixel is read.
  uint32_t At(int32_t x, int32_t y) {
    Pump();
    return desktop.Screenshot(0xFF000000, Bounds(100 + x, 100 + y, 1, 1)).Pixel(0, 0);
  }
  void Click(int32_t x, int32_t y, uint32_t modifiers = 0) {
    desktop.Click(100 + x, 100 + y, mbLeft, modifiers);
    Pump();
  }
  // Shift and Control are pressed as keys of their own round the key, as well as passed in the
  // mask, and let go in reverse order. Other modifiers, such as the imAlt used with the combo box,
  // go in the mask only.
  void Key(uint16_t vk, uint32_t modifiers = 0) {
    if (modifiers & imShift) desktop.KeyDown(VK_SHIFT);
    if (modifiers & imControl) desktop.KeyDown(VK_CONTROL);
    desktop.Key(vk, modifiers);
    if (modifiers & imControl) desktop.KeyUp(VK_CONTROL);
    if (modifiers & imShift) desktop.KeyUp(VK_SHIFT);
    Pump();
  }
};

// One pixel to check, in the form's client coordinates; What names it when the check fails.
struct PixelCase {
  const char* What;
  int32_t X, Y;
  TColor Color;
};

TEST_F(KindsTest, EachKindDrawsTheNeutralLook) {
  auto* panel = Add<TPanel>(10, 10, 60, 30);
  // The face is sampled at (40, 25), the middle of the panel, so no caption may be drawn there.
  panel->SetCaption("");
  auto* bevel = Add<TBevel>(80, 10, 50, 4);
  bevel->SetShape(bsTopLine);
  auto* list = Add<TListBox>(10, 50, 80, 60);
  list->Items()->Add("one");
  list->Items()->Add("two");
  list->SetItemIndex(1);
  auto* check = Add<TCheckBox>(100, 50, 90, 17);
  check->SetCaption("");
  check->SetChecked(true);
  // Added at the top with no alignment asked for, yet sampled at y 190: the bar is expected to
  // move to the bottom by itself, where its 19 pixels cover y 181 to 199.
  Add<TStatusBar>(0, 0, 300, 19);
  auto* edit = Add<TEdit>(100, 80, 80, 21);
  edit->SetText("");
  // A control's last pixel is its origin plus its size less one, hence (69, 39) for the 60 x 30
  // panel at (10, 10). The list box has a 2-pixel border and 13-pixel lines, so its selected
  // second line is sampled at y 50 + 2 + 13 + 6 = 71.
  const PixelCase cases[] = {
      {"panel's raised edge, top left", 10, 10, clBtnHighlight},
      {"panel's raised edge, bottom right", 69, 39, clBtnShadow},
      {"panel's face", 40, 25, clBtnFace},
      {"bevel's top line, shadow first", 100, 10, clBtnShadow},
      {"bevel's top line, then highlight", 100, 11, clBtnHighlight},
      {"list box frame", 10, 50, clBtnShadow},
      {"list box's first line", 60, 50 + 2 + 6, clWindow},
      {"list box's selected line", 60, 50 + 2 + 13 + 6, clHighlight},
      {"check box's box", 101, 52 + 1, clWindow},
      {"check box's mark", 100 + 7, 50 + 2 + 6, clWindowText},
      {"status bar at the bottom", 150, 200 - 10, clBtnFace},
      {"edit's field", 150, 90, clWindow},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(At(c.X, c.Y), Argb(c.Color)) << c.What;
}

TEST_F(KindsTest, AListBoxSelectsWithTheMouseAndTheKeys) {
  // Room for exactly five lines of 13 pixels between two 2-pixel borders, so three of the eight
  // items don't fit.
  auto* list = Add<TListBox>(10, 10, 100, 4 + 13 * 5);
  for (const char* s : {"a", "b", "c", "d", "e", "f", "g", "h"}) list->Items()->Add(s);
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  Click(50, 10 + 2 + 13 * 2 + 5);  // the third line
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_TRUE(list->Focused());
  Key(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 3);
  Key(VK_END);
  EXPECT_EQ(list->ItemIndex(), 7);
  // Eight items less the five that fit leave 3 as the furthest top index.
  EXPECT_EQ(list->TopIndex(), 3);  // scrolled so that the last line shows
  Key(VK_HOME);
  EXPECT_EQ(list->ItemIndex(), 0);
  Key(VK_UP);  // at the top already: nothing changes, no click
  // One each for the mouse click, Down, End and Home: a selection moved by a key counts as a click
  // too.
  EXPECT_EQ(clicks, 4);
  // The wheel scrolls without selecting.
  desktop.Wheel(150, 130, -120);
  Pump();
  // Three lines for one notch of the wheel, which is also as far as this list can scroll.
  EXPECT_EQ(list->TopIndex(), 3);
  EXPECT_EQ(list->ItemIndex(), 0);
}

TEST_F(KindsTest, AMultiSelectListBoxTogglesWithControlAndExtendsWithShift) {
  auto* list = Add<TListBox>(10, 10, 100, 4 + 13 * 6);
  for (const char* s : {"a", "b", "c", "d", "e", "f"}) list->Items()->Add(s);
  list->SetMultiSelect(true);
  // A y inside line i, five pixels below its upper edge: line(3) is 10 + 2 + 39 + 5 = 56.
  const auto line = [](int i) { return 10 + 2 + 13 * i + 5; };
  Click(50, line(1));
  Click(50, line(3), imShift);
  EXPECT_EQ(list->SelCount(), 3);
  EXPECT_TRUE(list->Selected(1) && list->Selected(2) && list->Selected(3));
  // Control flips the clicked line alone and leaves 1 and 3 selected; the plain click after it
  // clears both and selects only its own line.
  Click(50, line(2), imControl);
  EXPECT_FALSE(list->Selected(2));
  EXPECT_EQ(list->SelCount(), 2);
  Click(50, line(5));
  EXPECT_EQ(list->SelCount(), 1);
  EXPECT_TRUE(list->Selected(5));
}

TEST_F(KindsTest, AReportListViewSelectsRowsAndReportsHeaderClicks) {
  auto* view = Add<TListView>(10, 10, 200, 120);
  view->SetViewStyle(vsReport);
  view->SetRowSelect(true);
  view->SetMultiSelect(true);
  view->Columns()->Add()->SetCaption("Name");
  view->Columns()->Add()->SetCaption("Size");
  for (const char* s : {"zero", "one", "two"}) view->Items()->Add()->SetCaption(s);
  std::vector<std::string> log;
  // Selections and deselections go into the same log as the header clicks, so the test can check
  // their order as well as their number.
  view->OnSelectItem = [&](TObject*, TListItem* item, bool on) {
    log.push_back(item->Caption() + (on ? "+" : "-"));
  };
  view->OnColumnClick = [&](TObject*, TListColumn* c) { log.push_back("col " + c->Caption()); };
  // The first row lies below the border and the header. This holds only while the headers show,
  // which is why the last click works out its own y.
  const int32_t rows = 10 + 2 + view->HeaderHeight();
  const auto row = [&](int i) { return rows + view->RowHeight() * i + 5; };
  Click(150, row(1));  // whole-row selection takes a click in the second column
  EXPECT_EQ(view->ItemIndex(), 1);
  Click(30, row(2), imControl);
  EXPECT_EQ(view->SelCount(), 2);
  Key(VK_UP);
  EXPECT_EQ(view->SelCount(), 1);
  EXPECT_EQ(view->Selected()->Caption(), "one");
  // No column is given a width. This point is 68 pixels inside the border, so the first column's
  // default width must be less than that for the click to land on "Size".
  Click(80, 10 + 2 + 5);  // the second header
  // Up moves from "two" to "one", which was selected already, so that key logs only the loss of
  // "two" and no second "one+".
  EXPECT_EQ(log, (std::vector<std::string>{"one+", "two+", "two-", "col Size"}));
  // Without headers the first row starts at the top.
  view->SetShowColumnHeaders(false);
  Click(30, 10 + 2 + 5);
  EXPECT_EQ(view->Selected()->Caption(), "zero");
}

TEST_F(KindsTest, AListViewHidesItsSelectionWhenNotFocusedUnlessAskedNotTo) {
  auto* view = Add<TListView>(10, 10, 150, 80);
  view->SetViewStyle(vsReport);
  view->SetShowColumnHeaders(false);
  view->Columns()->Add()->SetAutoSize(true);
  view->Items()->Add()->SetCaption("row");
  view->Items()->Item(0)->SetSelected(true);
  // Eight pixels into the first row, which starts right under the border as the headers are off.
  const int32_t y = 10 + 2 + 8;
  // Nothing in this test gives the view the focus, so the selected row is painted like an ordinary
  // one until HideSelection is turned off.
  EXPECT_EQ(At(100, y), Argb(clWindow));  // not focused, HideSelection
  view->SetHideSelection(false);
  EXPECT_EQ(At(100, y), Argb(clHighlight));
}

TEST_F(KindsTest, AScrollBoxScrollsItsChildrenWithinItsRange) {
  // The 2-pixel borders leave 100 x 100 inside. The 400-pixel child needs a vertical bar, whose 16
  // pixels cut the client width to 84, still enough for the child's 50, so no horizontal bar
  // comes.
  auto* box = Add<TScrollBox>(10, 10, 104, 104);
  // Children are windows over the box's whole area: this one leaves the
  // bars free.
  auto* child = Add<TPanel>(0, 0, 50, 400, box);
  Pump();
  TControlScrollBar* vert = box->VertScrollBar();
  ASSERT_TRUE(vert->IsScrollBarVisible());
  EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(vert->Range(), 400);
  EXPECT_EQ(box->ClientRect().Width(), 100 - 16);
  // The point is (48, 48) inside the box and so over the child, which means the wheel must scroll
  // the box even when the mouse is on one of its children.
  desktop.Wheel(160, 160, -120);  // three increments of 8
  Pump();
  EXPECT_EQ(vert->Position(), 24);
  EXPECT_EQ(child->Top(), -24);
  vert->SetPosition(10000);  // kept inside the range
  // The furthest position is the range less what shows at once: 400 - 100 = 300.
  EXPECT_EQ(vert->Position(), 400 - box->ClientRect().Height());
  EXPECT_EQ(child->Top(), -vert->Position());
  EXPECT_EQ(vert->Range(), 400);  // the range does not move with the children
  // A click in the trough above the thumb (below the arrow button) pages back.
  const int32_t before = vert->Position();
  // The click lands at x 10 + 2 + 84 + 8 = 104, the middle of the bar, and 4 pixels below the
  // arrow button. One page is the client height, so the position goes from 300 to 200.
  Click(10 + 2 + box->ClientRect().Width() + 8, 10 + 2 + 16 + 4);
  EXPECT_EQ(vert->Position(), before - box->ClientRect().Height());
  // A wider child brings the horizontal bar, which takes its room.
  child->SetWidth(300);
  EXPECT_TRUE(box->HorzScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(box->ClientRect().Height(), 100 - 16);
  box->HorzScrollBar()->SetPosition(50);
  EXPECT_EQ(child->Left(), -50);
}

// Expected is in the image's own coordinates, within its 100 x 100 area.
struct ImageCase {
  const char* What;
  int32_t PictureWidth, PictureHeight;
  bool Stretch, Center, Proportional;
  TRect Expected;
};

TEST_F(KindsTest, AnImagePlacesItsPictureAsStretchCenterAndProportionalSay) {
  // Proportional alone only shrinks: 200 x 400 is scaled by 100 / 400 to 50 x 100, while 40 x 20
  // stays as it is. Stretch with it enlarges too, to 100 x 50. Centring halves the room left over:
  // (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40.
  const ImageCase cases[] = {
      {"as it is", 40, 20, false, false, false, Rect(0, 0, 40, 20)},
      {"centred", 40, 20, false, true, false, Rect(30, 40, 70, 60)},
      {"stretched", 40, 20, true, false, false, Rect(0, 0, 100, 100)},
      {"stretched in proportion", 40, 20, true, false, true, Rect(0, 0, 100, 50)},
      {"small and proportional: not enlarged", 40, 20, false, false, true, Rect(0, 0, 40, 20)},
      {"large and proportional: shrunk", 200, 400, false, false, true, Rect(0, 0, 50, 100)},
      {"large, proportional and centred", 400, 200, false, true, true, Rect(0, 25, 100, 75)},
  };
  auto* image = Add<TImage>(10, 10, 100, 100);
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetSize(c.PictureWidth, c.PictureHeight);
    bitmap->Canvas()->Brush()->SetColor(clRed);
    bitmap->Canvas()->FillRect(Rect(0, 0, c.PictureWidth, c.PictureHeight));
    // One image serves all the cases, so the three flags are set on every pass; otherwise those of
    // the previous case would carry over.
    image->SetStretch(c.Stretch);
    image->SetCenter(c.Center);
    image->SetProportional(c.Proportional);
    const TRect r = image->DestRect();
    EXPECT_EQ(r, c.Expected);
    // Red inside the placed picture, the form's white beside it.
    EXPECT_EQ(At(10 + r.Left, 10 + r.Top), Argb(clRed));
    EXPECT_EQ(At(10 + r.Right - 1, 10 + r.Bottom - 1), Argb(clRed));
    // A picture that reaches the image's right edge leaves no white beside it to sample.
    if (r.Right < 100) {
      EXPECT_EQ(At(10 + r.Right, 10 + r.Top), Argb(clWhite));
    }
  }
}

TEST_F(KindsTest, AnEditTakesTypedTextAtTheCaret) {
  auto* edit = Add<TEdit>(10, 10, 150, 21);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  Click(20, 20);
  desktop.Type("héllo");
  Pump();
  EXPECT_EQ(edit->Text(), "héllo");
  // Two steps back from the end put the caret between the two l's, where the X goes in.
  Key(VK_LEFT);
  Key(VK_LEFT);
  desktop.Type("X");
  Pump();
  EXPECT_EQ(edit->Text(), "hélXlo");
  Key(VK_HOME, imShift);  // selects back to the start
  EXPECT_EQ(edit->SelText(), "hélX");
  Key(VK_BACK);
  desktop.Type("\b");
  Pump();
  EXPECT_EQ(edit->Text(), "lo");
  edit->SetMaxLength(3);
  Key(VK_END);
  // "lo" has room for one more character under the limit of 3, so the a is taken and the b and c
  // are dropped.
  desktop.Type("abc");
  Pump();
  EXPECT_EQ(edit->Text(), "loa");
  edit->SetReadOnly(true);
  desktop.Type("z");
  Pump();
  EXPECT_EQ(edit->Text(), "loa");
  // Five for the letters of the first word, one for the X, one for removing the selection and one
  // for the a that fitted. Typing that is refused doesn't count.
  EXPECT_EQ(changes, 8);
}

TEST_F(KindsTest, ACheckBoxTogglesOnClickAndSpaceThroughItsStates) {
  auto* check = Add<TCheckBox>(10, 10, 100, 17);
  int clicks = 0;
  check->OnClick = [&](TObject*) { ++clicks; };
  Click(15, 18);
  EXPECT_TRUE(check->Checked());
  Key(VK_SPACE);
  EXPECT_EQ(check->State(), cbUnchecked);
  // With the grayed state allowed, a click goes from unchecked to grayed and from there to
  // checked.
  check->SetAllowGrayed(true);
  Click(15, 18);
  EXPECT_EQ(check->State(), cbGrayed);
  Click(15, 18);
  EXPECT_EQ(check->State(), cbChecked);
  EXPECT_EQ(clicks, 4);
}

TEST_F(KindsTest, AComboBoxPicksWithTheArrowsAndFromItsDroppedList) {
  auto* combo = Add<TComboBox>(10, 10, 120, 21);
  combo->SetStyle(csDropDownList);
  for (const char* s : {"red", "green", "blue"}) combo->Items()->Add(s);
  std::vector<std::string> log;
  combo->OnChange = [&](TObject*) { log.push_back("change " + combo->Text()); };
  Click(20, 20);  // focuses and drops down
  ASSERT_TRUE(combo->DroppedDown());
  TListBox* list = combo->DropDownList();
  // The list's Top is in the form's client coordinates, right under the 21-pixel combo box, so
  // Click can aim at its lines directly.
  EXPECT_EQ(list->Top(), 10 + 21);
  // Lines in the dropped list are 16 pixels high, not the 13 of the plain list boxes above: 31 + 2
  // + 32 + 4 = 69 falls in the third.
  Click(40, 10 + 21 + 2 + 16 * 2 + 4);  // "blue"
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 2);
  Key(VK_UP);
  EXPECT_EQ(combo->Text(), "green");
  Key(VK_DOWN, imAlt);
  EXPECT_TRUE(combo->DroppedDown());
  Key(VK_ESCAPE);
  EXPECT_FALSE(combo->DroppedDown());
  // Opening the list with Alt+Down and closing it with Escape picks nothing and so logs nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"change blue", "change green"}));
}

TEST_F(KindsTest, GroupedSpeedButtonsStayDownOneAtATime) {
  auto* a = Add<TSpeedButton>(10, 10, 30, 22);
  auto* b = Add<TSpeedButton>(40, 10, 30, 22);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  Click(20, 20);
  EXPECT_TRUE(a->Down());
  Click(50, 20);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  Click(50, 20);  // the last one down stays down
  EXPECT_TRUE(b->Down());
  b->SetAllowAllUp(true);
  Click(50, 20);
  EXPECT_FALSE(b->Down());
  EXPECT_TRUE(a->AllowAllUp());  // the group follows
}

TEST_F(KindsTest, APageControlShowsThePageOfTheTabClickedOrStepped) {
  auto* pages = Add<TPageControl>(10, 10, 200, 150);
  auto* first = new TTabSheet(form.get());
  first->SetCaption("First");
  // A sheet joins through SetPageControl, not through Add; the first to join becomes the active
  // page.
  first->SetPageControl(pages);
  auto* second = new TTabSheet(form.get());
  second->SetCaption("Second");
  second->SetPageControl(pages);
  Pump();
  EXPECT_EQ(pages->ActivePage(), first);
  EXPECT_TRUE(first->Visible());
  EXPECT_FALSE(second->Visible());
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  const TRect tab = pages->TabRect(1);
  // TabRect is relative to the page control, so its place in the form is added.
  Click(10 + tab.Left + 5, 10 + tab.Top + 5);
  EXPECT_EQ(pages->ActivePage(), second);
  EXPECT_FALSE(first->Visible());
  EXPECT_EQ(second->Top(), pages->TabRect(0).Bottom + 4);
  // Clearing allow refuses the change, so the next Ctrl+Tab must leave the second page active.
  pages->OnChanging = [](TObject*, bool& allow) { allow = false; };
  Key(VK_TAB, imControl);
  EXPECT_EQ(pages->ActivePage(), second);
  pages->OnChanging = {};
  Key(VK_TAB, imControl);
  EXPECT_EQ(pages->ActivePage(), first);
  // The click on the tab and the second Ctrl+Tab, which wraps from the last page to the first. The
  // refused step doesn't count.
  EXPECT_EQ(changes, 2);
}

TEST_F(KindsTest, ASplitterResizesTheControlBesideItKeepingMinSize) {
  auto* left = Add<TPanel>(0, 0, 100, 200);
  left->SetAlign(alLeft);
  auto* splitter = Add<TSplitter>(100, 0, 3, 200);
  splitter->SetAlign(alLeft);
  auto* rest = Add<TPanel>(103, 0, 197, 200);
  rest->SetAlign(alClient);
  Pump();
  ASSERT_EQ(splitter->ResizeControl(), left);
  // Press, MoveMouse and Release are used one by one because the width is checked during the drag.
  // The press is one pixel into the splitter at client x 101, so moving to 141 adds 40 to the
  // width of 100.
  desktop.Press(100 + 101, 150);
  Pump();
  EXPECT_TRUE(splitter->MouseCapture());
  desktop.MoveMouse(100 + 141, 150);
  Pump();
  EXPECT_EQ(left->Width(), 140);
  desktop.MoveMouse(100 + 1, 150);  // not below MinSize
  Pump();
  EXPECT_EQ(left->Width(), 30);
  desktop.MoveMouse(100 + 299, 150);  // the far side keeps MinSize as well
  Pump();
  // The form's 300 less the splitter's 3 and the 30 kept for the panel on the far side.
  EXPECT_EQ(left->Width(), 300 - 3 - 30);
  // Attached only now, so the count shows what the release raises and not what the moves before it
  // did.
  int moved = 0;
  splitter->OnMoved = [&](TObject*) { ++moved; };
  desktop.Release(100 + 299, 150);
  Pump();
  EXPECT_EQ(moved, 1);
}

}  // namespace
}  // namespace vitrel::testing
