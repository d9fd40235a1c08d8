// The host's life cycle and deferred work, on forms made in code.
#include "host/LayeredPush.h"
#include "host/LayersTestSupport.h"

namespace vitrel::testing {
namespace {

class CustomVitrelTest : public LayersTest {
 protected:
  // Kept in plain so that TearDown frees it. The 60 by 40 size is what the host's bitmap is later
  // compared with.
  TForm* MakeForm() {
    plain = new TForm(nullptr);
    plain->SetBorderStyle(bsSingle);
    plain->SetBounds(100, 100, 60, 40);
    return plain;
  }
  // A host made in code and switched on as a form file would.
  TVitrel* ActiveHost(TForm* owner) {
    auto* host = new TVitrel(owner);
    // A form reader would call this after reading the properties; until then the host drops every
    // request.
    host->Loaded();
    Pump();
    return host;
  }
};

// A constructor that throws must also take the half-made host out of its owner's component list,
// which the count before and after shows.
TEST_F(CustomVitrelTest, RefusedHostsLeaveNothingBehind) {
  TForm* owner = MakeForm();
  TVitrel* first = ActiveHost(owner);
  TComponent notAForm(nullptr);
  const struct {
    const char* name;
    std::function<void()> make;
    const char* message;
    TComponent* owner;
  } cases[] = {
      {"second host", [&] { new TVitrel(owner); }, "There is more TVitrel at Form", owner},
      {"owner not a form", [&] { new TVitrel(&notAForm); }, "Parent must be a Form", &notAForm},
      {"no layered windows",
       [&] {
         desktop.SetCapabilities(wcMonitors);
         // Owned by the local component, so this form goes away with it at the end of the test.
         auto* other = new TForm(&notAForm);
         // No owner is listed for this case, so the component count is not compared.
         new TVitrel(other);
       },
       "Only for Win2k", nullptr},
  };
  for (const auto& c : cases) {
    const int before = c.owner ? c.owner->ComponentCount() : 0;
    try {
      c.make();
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
    if (c.owner) {
      EXPECT_EQ(c.owner->ComponentCount(), before) << c.name;
    }
  }
  // The last case switched layered windows off; the rest of the test needs them again.
  desktop.SetCapabilities(wcLayeredWindows | wcMonitors);
  ASSERT_TRUE(LayeredWindowsAvailable());

  // The first host still works.
  const int32_t before = PresentsOf(owner->Handle());
  first->ChangeCount();
  Pump();
  EXPECT_EQ(PresentsOf(owner->Handle()), before + 1);
}

TEST_F(CustomVitrelTest, ConstructionTakesTheFormOverAndLoadedActivatesIt) {
  TForm* owner = MakeForm();
  auto* host = new TVitrel(owner);
  // The border goes at construction, before Loaded, since the host draws the whole window itself.
  EXPECT_EQ(owner->BorderStyle(), bsNone);
  EXPECT_FALSE(host->IsLoaded());
  host->ChangeCount();
  host->ChangePosCount();
  host->ChangeCiclePaintCount();
  EXPECT_EQ(host->UpdateCount(), 0) << "requests before Loaded are dropped";
  MSG msg;
  // The filter covers the range of the host's own messages and leaves the queue untouched, so a
  // request that was only postponed would show up here.
  EXPECT_FALSE(PeekMessageW(&msg, owner->Handle(), WM_LAYERUPDATE, WM_EFFECTEND, PM_NOREMOVE));

  host->Loaded();
  EXPECT_TRUE(host->IsLoaded());
  EXPECT_EQ(host->Bitmap()->Width(), 60);
  EXPECT_EQ(host->Bitmap()->Height(), 40);
  EXPECT_EQ(host->UpdateCount(), 1);
  Pump();
  EXPECT_TRUE(desktop.Window(owner->Handle())->Layered);

  // Giving the form back: its own window procedure handles messages again.
  delete host;
  EXPECT_EQ(owner->ComponentCount(), 0);
  // With the host gone this message must end in the form's own window procedure; a hook left in
  // place would call into the deleted host.
  owner->Perform(WM_LAYERUPDATE, 0, 0);
  EXPECT_TRUE(desktop.Window(owner->Handle()).has_value());
}

TEST_F(CustomVitrelTest, DesignModeKeepsTheBorderAndStaysInert) {
  TForm* owner = MakeForm();
  // Must come before the host is made, because its constructor is what takes the border away.
  owner->SetDesigning(true);
  auto* host = new TVitrel(owner);
  EXPECT_EQ(owner->BorderStyle(), bsSingle);
  host->Loaded();
  EXPECT_FALSE(host->IsLoaded());
  delete host;
}

TEST_F(CustomVitrelTest, LinksPaintInRegistrationOrderAndTwiceWhenRegisteredTwice) {
  TForm* owner = MakeForm();
  TVitrel* host = ActiveHost(owner);
  std::vector<std::string> painted;
  TVitrelLink a, b, stranger;
  a.SetOnChange([&] { painted.push_back("a"); });
  b.SetOnChange([&] { painted.push_back("b"); });
  host->RegisterChanges(&a);
  host->RegisterChanges(&b);
  host->RegisterChanges(&a);
  // Unregistering a link that was never registered changes nothing.
  host->UnRegisterChanges(&stranger);
  EXPECT_EQ(a.Sender(), host);
  // Update composes at once, so the order can be read without pumping.
  host->Update();
  EXPECT_EQ(painted, (std::vector<std::string>{"a", "b", "a"}));

  // Minimized or in the tray the clients are not painted.
  painted.clear();
  host->SetLayerState(lsMinimize);
  host->Update();
  EXPECT_TRUE(painted.empty());
  host->SetLayerState(lsNormal);

  host->UnRegisterChanges(&a);
  // The sender is cleared by the first removal, although the second registration still paints
  // below.
  EXPECT_EQ(a.Sender(), nullptr);
  host->Update();
  EXPECT_EQ(painted, (std::vector<std::string>{"b", "a"})) << "the first registration went";
  // Two registrations need two removals.
  host->UnRegisterChanges(&a);
  // b still registered: its destructor unregisters it.
}

TEST_F(CustomVitrelTest, AlphaZeroStillPushesAndMinimizedShowsTheMinimizePicture) {
  Load();
  const int32_t before = Presents();
  form->Vitrel1->SetAlphaValue(0);
  Pump();
  EXPECT_EQ(Presents(), before + 1);
  // Full transparency is handed to the window as its constant alpha; the push itself is not
  // skipped.
  EXPECT_EQ(desktop.Window(Wnd())->ConstantAlpha, 0);
  form->Vitrel1->SetAlphaValue(255);
  Pump();

  // Minimized without a picture: the previous content is pushed unchanged.
  const headless::Picture normal = Picture();
  form->Vitrel1->SetLayerState(lsMinimize);
  form->Vitrel1->Update();
  EXPECT_EQ(Picture().Pixels, normal.Pixels);

  form->Vitrel1->SetImageMinimize(3);
  Pump();
  const headless::Picture minimized = Picture();
  // The window takes the size of the minimize picture instead of the form's.
  EXPECT_EQ(minimized.Width, 20);
  EXPECT_EQ(minimized.Height, 20);
  EXPECT_EQ(minimized.Pixel(10, 10), 0xFFFFFFFFu);

  // Out of range: left as it was.
  form->Vitrel1->SetImageMinimize(17);
  Pump();
  EXPECT_EQ(Picture().Width, 20);
}

TEST_F(CustomVitrelTest, TheImageListDrivesRecompositionAndItsRemovalIsHeard) {
  Load();
  int32_t before = Presents();
  // Setting the list it already has is not ignored: it still causes one recomposition.
  form->Vitrel1->SetImages(form->Bitmaps32List1);  // the same list
  Pump();
  EXPECT_EQ(Presents(), before + 1);

  before = Presents();
  // Deleted while the host and four layers refer to it; each has to drop its pointer before the
  // next composition.
  delete form->Bitmaps32List1;
  Pump();
  EXPECT_EQ(form->Vitrel1->Images(), nullptr);
  for (TTestLayer* layer : {form->Back, form->Over, form->Holed, form->Grip})
    EXPECT_EQ(layer->Images(), nullptr) << layer->Name();
  EXPECT_GT(Presents(), before);
  const headless::Picture picture = Picture();
  for (auto [x, y] : {std::pair{15, 20}, {80, 20}, {5, 65}})
    EXPECT_EQ(picture.Pixel(x, y), 0u) << "layers re-render transparent";
}

TEST_F(CustomVitrelTest, AHostFreedBeforeItsLayersLeavesThemWithout) {
  Load();
  // The layers outlive their host here, so each must have its reference cleared.
  delete form->Vitrel1;
  for (TTestLayer* layer : {form->Back, form->Over, form->Holed, form->Grip})
    EXPECT_EQ(layer->Vitrel(), nullptr) << layer->Name();
  form->Back->SetImageState(isLeft);  // no host: nothing runs
  Pump();
  EXPECT_TRUE(Journal().empty());
}

TEST_F(CustomVitrelTest, MagneticEdgesSnapAMovedWindow) {
  Load();
  form->Show();
  form->Vitrel1->SetMagnetic(true);
  const TRect work = desktop.Screens()[0].WorkArea;
  // Seven pixels from the edge is close enough to snap; the top, far from any edge, stays at 300.
  desktop.MoveWindowTo(Wnd(), Bounds(work.Left + 7, 300, 120, 80));
  Pump();
  EXPECT_EQ(form->Left(), work.Left);
  EXPECT_EQ(form->Top(), 300);

  // Without snapping the saved position wins again.
  form->Vitrel1->SetMagnetic(false);
  // This position is not accepted: the form returns to the left edge and top 300 saved by the
  // snap.
  desktop.MoveWindowTo(Wnd(), Bounds(500, 500, 120, 80));
  Pump();
  EXPECT_EQ(form->Left(), work.Left);
  EXPECT_EQ(form->Top(), 300);
}

}  // namespace
}  // namespace vitrel::testing

namespace vitrel::testing {
namespace {

TEST_F(CustomVitrelTest, PlacementRulesPutTheWindowOnTheWorkArea) {
  // The work area starts 40 pixels down and is 1040 high. For the 120 by 80 window the centre is
  // (1920 - 120) / 2 = 900 across and 40 + (1040 - 80) / 2 = 520 down.
  desktop.SetScreens({{Rect(0, 0, 1920, 1080), Rect(0, 40, 1920, 1080), true}});
  Load();
  const struct {
    TFormState state;
    int32_t left, top;
  } cases[] = {
      {fsCenter, 900, 520},  {fsRightBottom, 1800, 1000}, {fsTopRight, 1800, 40}, {fsLeft, 0, 520},
      {fsBottom, 900, 1000}, {fsLeftTop, 0, 40},          {fsDefault, 300, 200},
  };
  for (const auto& c : cases) {
    form->Vitrel1->SetFormNormalState(c.state);
    Pump();
    EXPECT_EQ(form->Left(), c.left) << int(c.state);
    EXPECT_EQ(form->Top(), c.top) << int(c.state);
  }
}

TEST_F(CustomVitrelTest, WhileMinimizedMovementClearsButTheTimerStillHitTests) {
  Load();
  form->Show();
  form->Vitrel1->SetLayerState(lsMinimize);
  const TPoint back = At(15, 20);
  // Puts the cursor over Back without relying on a mouse move, so the hit found after Advance
  // comes from the timer.
  desktop.PlaceCursor(back.X, back.Y);
  desktop.Advance(100);
  Pump();
  EXPECT_EQ(form->Vitrel1->CurrentControl(), form->Back);
  // One pixel further is still over Back, yet a real move while minimized clears the current
  // control.
  desktop.MoveMouse(back.X + 1, back.Y);
  Pump();
  EXPECT_EQ(form->Vitrel1->CurrentControl(), nullptr);
}

}  // namespace
}  // namespace vitrel::testing
