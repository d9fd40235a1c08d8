// Both editor windows on a real X server through the Qt backend, driven by
// the X pointer: the bitmap collection editor moves a line and confirms, its
// test window shows a picture and follows the dragging pointer, the
// transformation editor takes a click on a row into the inspector's
// selection. With VITREL_SHOTS=DIR each window is also written there as a
// PNG (the README's pictures). Run under scripts/desktop-session.sh; skipped
// with a message where no X server can be reached.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <string>

#include "../EditorsTestSupport.h"
#include "imaging/ImageFiles.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Panel.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/ToolBar.h"
#include "platform/graphics/GPBitmap.h"
#include "platform/qt/QtWidgetset.h"
#include "platform/qt/XDesktopSupport.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vitrel::testing {
namespace {

using namespace xdesktop;

// The modal editor runs its own loop: a timer ticks the user's next step,
// seldom enough for the loop to go idle in between (a screenshot takes a
// while), since the actions are updated when it does.
constexpr UINT TickMs = 150;
std::function<void()> Tick;
void OnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (Tick) Tick();
}

class EditorsDesktopTest : public ::testing::Test {
 protected:
  static inline qt::TQtWidgetset* widgetset = nullptr;
  static void SetUpTestSuite() {
    widgetset = SelectQtDesktop();
    if (!widgetset) return;
    RegisterLayerClasses();
    Vitrelreg32::Register();
  }
  void SetUp() override {
    if (!widgetset) GTEST_SKIP() << NoDesktopReason();
    Pointer("mousemove 5 5");
    TFormDesignerOpen open = TFormDesigner::FromText(SkinText, "skin.dfm");
    ASSERT_TRUE(open) << open.Error;
    designer = open.Designer;
    list = dynamic_cast<TBitmaps32List*>(designer->Component("Images"));
    // Three pictures with soft edges, so the checkerboard shows through.
    const TColor colours[] = {0x3050E0, 0x40B040, 0xD08030};
    for (TColor colour : colours) {
      TBitmap32Item* item = list->Images()->Add();
      item->Bitmap32()->SetSize(120, 90);
      for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 120; ++x) {
          const int32_t d = std::min(std::min(x, 119 - x), std::min(y, 89 - y));
          const uint32_t a = static_cast<uint32_t>(std::min(255, d * 12));
          const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
          item->Bitmap32()->Bitmap()->SetPixel(x, y, a << 24 | r << 16 | g << 8 | b);
        }
    }
  }
  void TearDown() override {
    if (!widgetset) return;
    Tick = nullptr;
    if (designer) designer->Close();
    designer.reset();
    Pump();
  }
  void Pump() {
    widgetset->WaitForEvents(0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    QApplication::sendPostedEvents();
  }
  static void Pointer(const std::string& actions) {
    ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << "xdotool " << actions;
  }
  static void ClickAt(const TPoint& p) {
    Pointer("mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y) + " click 1");
  }
  static TPoint Middle(TControl* c) {
    return c->ClientToScreen(TPoint{c->Width() / 2, c->Height() / 2});
  }
  // The client area of a window as the screen shows it, written to
  // VITREL_SHOTS/name when that is set.
  static void Keep(const Screenshot& shot, TControl* window, const std::string& name) {
    const char* dir = std::getenv("VITREL_SHOTS");
    if (!dir) return;
    const TPoint o = window->ClientToScreen(TPoint{0, 0});
    TGPBitmap picture(window->ClientWidth(), window->ClientHeight());
    for (int32_t y = 0; y < static_cast<int32_t>(picture.GetHeight()); ++y)
      for (int32_t x = 0; x < static_cast<int32_t>(picture.GetWidth()); ++x) {
        const Rgb c = shot.At(o.X + x, o.Y + y);
        picture.SetPixel(x, y, 0xFF000000u | c.R << 16 | c.G << 8 | c.B);
      }
    EXPECT_TRUE(SaveToFile(&picture, std::string(dir) + "/" + name));
  }
  // True once the screen shows the grey title panel of the bitmap editor.
  static bool PanelShows(const Screenshot& s, TFFormBitmap32Collection& w) {
    const TPoint p = w.Panel1->ClientToScreen(TPoint{w.Panel1->Width() - 20, 24});
    return s.Width > 0 && Near(s.At(p.X, p.Y), Rgb{128, 128, 128}, 8);
  }

  TInterfaceRef<TFormDesigner> designer;
  TBitmaps32List* list = nullptr;
};

TEST_F(EditorsDesktopTest, TheBitmapEditorMovesALineAndConfirmsUnderTheXPointer) {
  TBitmap32* first = list->GetBitmap32(0);
  const uint32_t firstPixel = [&] {
    ARGB c = 0;
    first->Bitmap()->GetPixel(60, 45, &c);
    return c;
  }();
  int step = 0;
  bool shown = false;
  int settled = 0;
  const auto deadline = Clock::now() + kPatience;
  Tick = [&] {
    TFFormBitmap32Collection* w = nullptr;
    for (int i = 0; i < Screen->FormCount() && !w; ++i)
      w = dynamic_cast<TFFormBitmap32Collection*>(Screen->Forms(i));
    if (!w || Clock::now() > deadline) {
      if (w && Clock::now() > deadline) w->SetModalResult(mrCancel);
      return;
    }
    if (step == 0) {
      // Shown with its actions updated ("Move Up" is off on the first
      // line); the picture is kept a few ticks later, once that is painted.
      const Screenshot s = TakeScreenshot();
      if (!PanelShows(s, *w) || w->SpeedButton1->Enabled() || ++settled < 2) return;
      shown = true;
      Keep(s, w, "editor-bitmaps.png");
      ClickAt(Middle(w->SpeedButton2));  // "Move Down"
      step = 1;
    } else if (step == 1 && w->ListBox1->ItemIndex() == 1) {
      ClickAt(Middle(w->BitBtn1));  // "Ok"
      step = 2;
    }
  };
  const UINT_PTR timer = SetTimer(nullptr, 0, TickMs, OnTick);
  std::unique_ptr<TPropertyEditor> editor =
      DesignRegistry().GetPropertyEditor({list}, "Images", designer.get());
  editor->Edit();
  KillTimer(nullptr, timer);
  Tick = nullptr;
  EXPECT_TRUE(shown) << "the editor never showed on the screen";
  EXPECT_EQ(step, 2) << "the pointer's clicks did not reach the editor";
  // Line 0 went down: the first image is now the second.
  ARGB moved = 0;
  list->GetBitmap32(1)->Bitmap()->GetPixel(60, 45, &moved);
  EXPECT_EQ(moved, firstPixel);
  EXPECT_TRUE(designer->IsModified());
}

TEST_F(EditorsDesktopTest, TheTestWindowShowsThePictureAndFollowsTheDraggingPointer) {
  int step = 0;
  HWND test = nullptr;
  Rgb middle;
  TRect before, after;
  TPoint grab;
  const auto deadline = Clock::now() + kPatience;
  Tick = [&] {
    TFFormBitmap32Collection* w = nullptr;
    TFBitmap32Test* t = nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i) {
      if (!w) w = dynamic_cast<TFFormBitmap32Collection*>(Screen->Forms(i));
      if (!t) t = dynamic_cast<TFBitmap32Test*>(Screen->Forms(i));
    }
    if (!w) return;
    if (Clock::now() > deadline) {
      if (t) t->Close();
      w->SetModalResult(mrCancel);
      return;
    }
    if (step == 0 && PanelShows(TakeScreenshot(), *w)) {
      ClickAt(Middle(w->Button1));  // "Test (DbClick for close)"
      step = 1;
    } else if (step == 1 && t && t->Visible()) {
      grab = t->ClientToScreen(TPoint{60, 45});
      middle = TakeScreenshot().At(grab.X, grab.Y);
      if (!Near(middle, Rgb{0xE0, 0x50, 0x30}, 12)) return;
      test = t->Handle();
      before = t->BoundsRect();
      Pointer("mousemove " + std::to_string(grab.X) + " " + std::to_string(grab.Y) +
              " mousedown 1 mousemove " + std::to_string(grab.X + 40) + " " +
              std::to_string(grab.Y + 30));
      step = 2;
    } else if (step == 2 && t && t->Left() == before.Left + 40 && t->Top() == before.Top + 30) {
      Pointer("mouseup 1");
      after = t->BoundsRect();
      // The double click that closes it is checked on the headless desktop.
      t->Close();
      step = 3;
    } else if (step == 3 && !IsWindow(test)) {
      ClickAt(Middle(w->BitBtn2));  // "Cancel"
      step = 4;
    }
  };
  const UINT_PTR timer = SetTimer(nullptr, 0, TickMs, OnTick);
  DesignRegistry().GetPropertyEditor({list}, "Images", designer.get())->Edit();
  KillTimer(nullptr, timer);
  Tick = nullptr;
  EXPECT_EQ(step, 4) << "at step " << step << ": the test window showed " << middle
                     << " in its middle, and did not follow the pointer or close";
  EXPECT_EQ(after.Width(), 120);
  EXPECT_EQ(after.Height(), 90);
  EXPECT_FALSE(designer->IsModified());
}

TEST_F(EditorsDesktopTest, TheTransformationEditorHandsTheClickedRowToTheInspector) {
  auto* shadow = dynamic_cast<TShadowLayerControl*>(designer->Component("Shadow"));
  DesignRegistry().GetPropertyEditor({shadow}, "Transformation", designer.get())->Edit();
  TFormTransformCollection* w = nullptr;
  for (int i = 0; i < Application->ComponentCount() && !w; ++i)
    w = dynamic_cast<TFormTransformCollection*>(Application->Components(i));
  ASSERT_NE(w, nullptr);
  w->Action1->Execute();  // Scale
  w->Action9->Execute();  // Rotate
  w->Action6->Execute();  // Color
  TTransform32Item* rotate = shadow->Transformation()->List()[1];
  // The middle of row 1's left part, where the real Qt view shows it.
  TPoint row = w->ListView1->ClientToScreen(
      TPoint{30, w->ListView1->HeaderHeight() + w->ListView1->RowHeight() * 3 / 2});
  if (auto* view =
          qobject_cast<QTreeWidget*>(widgetset->WidgetOf(HandleValue(w->ListView1->Handle())))) {
    ASSERT_TRUE(PumpUntil(
        *widgetset, [this] { Pump(); }, [&] { return view->topLevelItemCount() == 3; }));
    const QRect line = view->visualItemRect(view->topLevelItem(1));
    const QPoint at = view->viewport()->mapToGlobal(QPoint(line.left() + 30, line.center().y()));
    row = {at.x(), at.y()};
  }
  // The window is where the model says before the pointer goes there.
  const TPoint bar = w->ToolBar1->ClientToScreen(TPoint{w->ToolBar1->Width() - 10, 5});
  ASSERT_GT(ShotWhen(
                *widgetset, [this] { Pump(); },
                [&](const Screenshot& shot) {
                  return Near(shot.At(row.X + 120, row.Y), Rgb{255, 255, 255}, 10) &&
                         !Near(shot.At(bar.X, bar.Y), Rgb{128, 128, 128}, 10);
                })
                .Width,
            0);
  ClickAt(row);
  TDesignerSelections selection;
  EXPECT_TRUE(PumpUntil(
      *widgetset, [this] { Pump(); },
      [&] {
        designer->GetSelections(selection);
        return selection.Count() == 1 && selection.Items(0) == rotate;
      }))
      << "the click on row 1 did not select the Rotate item";
  // The selected row shows highlighted on the screen.
  const Screenshot s = ShotWhen(
      *widgetset, [this] { Pump(); },
      [&](const Screenshot& shot) {
        const Rgb c = shot.At(row.X + 60, row.Y);
        return !(Near(c, Rgb{255, 255, 255}, 10));
      });
  Keep(s, w, "editor-transform.png");
  w->Close();
  Pump();
}

}  // namespace
}  // namespace vitrel::testing
