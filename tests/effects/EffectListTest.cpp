// The effect list: stepping, pacing, stopping, freeing, its guards and the
// two cases where a step or a notification could reach freed memory.
#include "host/LayersTestSupport.h"

namespace vitrel::testing {
namespace {

// Every helper and most tests reach the list through form, so Load() has to run first; it also
// clears the journal, so counts cover only what the test itself caused.
class EffectListTest : public LayersTest {
 protected:
  TEffectList* List() { return form->Vitrel1->EffectList(); }
  // Matches whole journal entries, so the name must be exact: "paint Back" does not count "begin
  // Back".
  int Count(const std::string& entry) {
    return int(std::count(Journal().begin(), Journal().end(), entry));
  }
};

TEST_F(EffectListTest, EffectsAndListsNeedAnOwner) {
  // Each constructor runs inside a function object, so its exception surfaces at make() and one
  // loop checks both classes. Returning normally is what reaches ADD_FAILURE.
  for (auto make : {std::function<void()>([] { TEffectObject e(nullptr); }),
                    std::function<void()>([] { TEffectList l(nullptr); })}) {
    try {
      make();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "AOwner must be not nil");
    }
  }
}

// SetImageState runs the first of the five frames itself, which is the one paint counted below.
// StopEffect only clears Actived; the effect stays in the list until the pumped step drops it,
// announcing its end without painting again.
TEST_F(EffectListTest, AStoppedEffectGoesAtTheNextStepWithoutAnotherFrame) {
  Load();
  form->Back->Steps = 5;
  form->Back->SetImageState(isLeft);
  ASSERT_EQ(List()->Count(), 1);
  List()->StopEffect(form->Back);
  EXPECT_FALSE(List()->List()[0]->Actived());
  Pump();
  EXPECT_EQ(List()->Count(), 0);
  EXPECT_EQ(Count("paint Back"), 1);
  EXPECT_EQ(Count("end Back"), 1);
}

TEST_F(EffectListTest, StoppingDeactivatesWhatItNamesAndNothingElse) {
  const struct {
    const char* Name;
    std::function<void(TEffectList&, TEffectObject* First, TCustomLayerControl* Control)> Stop;
    bool FirstActive;
    bool SecondActive;
  } cases[] = {
      {"one effect",
       [](TEffectList& l, TEffectObject* e, TCustomLayerControl*) { l.StopEffect(e); }, false,
       true},
      {"every effect of a control",
       [](TEffectList& l, TEffectObject*, TCustomLayerControl* c) { l.StopEffect(c); }, false,
       false},
  };
  // Back gets two effects and Over one, and the list keeps them in the order they were added.
  // Stopping the first must leave the second active, while stopping by control must reach both of
  // Back's and still spare Over's.
  for (const auto& c : cases) {
    Load();
    form->Back->Steps = 5;
    form->Over->Steps = 5;
    form->Back->SetImageState(isLeft);
    form->Back->SetImageState(isTop);
    form->Over->SetImageState(isLeft);
    ASSERT_EQ(List()->Count(), 3) << c.Name;
    // These pointers remain usable after Stop because stopping only deactivates, and no message is
    // pumped before they are read.
    TEffectObject* first = List()->List()[0];
    TEffectObject* second = List()->List()[1];
    TEffectObject* other = List()->List()[2];
    ASSERT_EQ(other->CustomLayerControl(), form->Over) << c.Name;
    c.Stop(*List(), first, form->Back);
    EXPECT_EQ(first->Actived(), c.FirstActive) << c.Name;
    EXPECT_EQ(second->Actived(), c.SecondActive) << c.Name;
    EXPECT_TRUE(other->Actived()) << c.Name;
    form->Free();
    // Cleared so that TearDown does not free the form again if the next Load fails. Drain then
    // discards messages without dispatching them, so nothing queued by this case runs in the next.
    form = nullptr;
    Drain();
  }
}

// Given a control, FreeEffect takes only its first effect; given an effect, it takes exactly that
// one. Both begin notifications were already queued and still arrive at Pump, since Back itself is
// alive, but freeing queues no end.
TEST_F(EffectListTest, FreeingRemovesAtOnceWithoutEndAndOnlyTheFirstOfAControl) {
  Load();
  form->Back->Steps = 5;
  form->Back->SetImageState(isLeft);
  form->Back->SetImageState(isTop);
  ASSERT_EQ(List()->CountOf(form->Back), 2);
  TEffectObject* second = List()->List()[1];
  List()->FreeEffect(form->Back);
  ASSERT_EQ(List()->Count(), 1);
  EXPECT_EQ(List()->List()[0], second);
  List()->FreeEffect(second);
  EXPECT_EQ(List()->Count(), 0);
  Pump();
  EXPECT_EQ(Count("end Back"), 0);
  EXPECT_EQ(Count("begin Back"), 2);
}

TEST_F(EffectListTest, TerminateStopsSteppingButKeepsTheEffects) {
  Load();
  // Must precede SetImageState, which would otherwise paint the first frame at once. The effect is
  // still added, but neither the call nor the later Pump steps it.
  List()->Terminate();
  form->Back->SetImageState(isLeft);
  EXPECT_TRUE(Journal().empty()) << "AddEffect runs no step";
  EXPECT_EQ(List()->Count(), 1);
  Pump();
  EXPECT_EQ(Count("paint Back"), 0);
  List()->ClearEffect();
  EXPECT_EQ(List()->Count(), 0);
  Pump();
  EXPECT_EQ(Count("end Back"), 0) << "clearing announces nothing";
}

TEST_F(EffectListTest, AFailingStepIsLoggedAndRestsTheChain) {
  Load();
  // Thrown from inside the frame, after "paint Back" is journalled. The list catches it, so
  // SetImageState returns normally and the failure shows only in the log.
  form->Back->OnStep = [](TEffectObject*) { throw Exception("boom"); };
  // Read before the effect starts, so an unchanged count proves that the failed step did not go on
  // to the next one.
  const int32_t steps = form->Vitrel1->CiclePaintCount();
  form->Back->SetImageState(isLeft);
  EXPECT_EQ(FLogClass->SystemLog(), "TEffectList.PrepareEffect boom");
  EXPECT_EQ(form->Vitrel1->CiclePaintCount(), steps) << "no next step was posted";
  EXPECT_EQ(List()->Count(), 1);
  // Removed before clearing so that no later frame can throw again.
  form->Back->OnStep = nullptr;
  List()->ClearEffect();
}

TEST_F(EffectListTest, AddingNoEffectIsRefusedAndLogged) {
  Load();
  List()->AddEffect(nullptr, true);
  EXPECT_EQ(FLogClass->SystemLog(), "TEffectList.AddEffect Invalid nil argument");
  EXPECT_EQ(List()->Count(), 0);
  Pump();  // nothing left to step
  EXPECT_EQ(List()->Count(), 0);
}

TEST_F(EffectListTest, AnInactiveHostRunsOneStepAndNoChain) {
  auto* owner = new TForm(nullptr);
  auto* host = new TVitrel(owner);
  auto* layer = new TTestLayer(owner);
  layer->SetName("Solo");
  // Three frames are asked for, so after the single step run by SetCustomVitrel the effect is
  // unfinished and has to stay in the list.
  layer->Steps = 3;
  layer->SetCustomVitrel(host);
  EXPECT_EQ(Count("paint Solo"), 1);
  Pump();
  EXPECT_EQ(Count("paint Solo"), 1);
  EXPECT_EQ(host->EffectList()->Count(), 1) << "waiting for a step that never comes";
  owner->Free();
}

TEST_F(EffectListTest, AddingWhileOthersRunAddsAChainOfSteps) {
  Load();
  // Six frames keep Back unfinished through the steps that the two SetImageState calls run
  // directly, so there is still something to step when the chains are counted.
  form->Back->Steps = 6;
  form->Back->SetImageState(isLeft);
  form->Over->SetImageState(isLeft);  // one frame, one more chain
  // Between two compositions Back now advances once per chain.
  MSG msg;
  // The message is given as both ends of the filter, so only step messages are taken. They are
  // removed without being dispatched; dispatching one would run a step and could post another,
  // spoiling the count.
  int chains = 0;
  while (PeekMessageW(&msg, Wnd(), WM_EFFECTSTEP, WM_EFFECTSTEP, PM_REMOVE)) ++chains;
  EXPECT_EQ(chains, 2);
  Drain();
  List()->ClearEffect();
}

// A nested step (here: a frame that starts another control's effect) finishes
// and frees the effect the outer step is painting. The outer step must not
// touch it afterwards; the sanitizer build turns a slip into a failure.
TEST_F(EffectListTest, ANestedStepMayFreeTheEffectTheOuterStepHandles) {
  Load();
  // Back is painted again by the nested step, which calls OnStep a second time. Without this flag
  // that call would start Over again and recurse.
  bool nested = false;
  form->Back->OnStep = [&](TEffectObject*) {
    if (nested) return;
    nested = true;
    form->Over->SetImageState(isLeft);
  };
  form->Back->SetImageState(isLeft);
  // Steps is 1 for both layers. The outer step paints Back, whose OnStep starts Over; that runs a
  // nested step painting Back again and then Over. Both are finished there, so the list is already
  // empty when the outer step resumes.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"paint Back", "paint Back", "paint Over"}));
  EXPECT_EQ(List()->Count(), 0);
  Pump();
  EXPECT_EQ(Count("end Back"), 1) << "ended once, by the nested step";
  EXPECT_EQ(Count("end Over"), 1);
}

// Notifications travel through the queue naming the control; one destroyed
// meanwhile must not receive them.
TEST_F(EffectListTest, ALayerDestroyedWithQueuedNotificationsGetsNone) {
  Load();
  auto* layer = new TTestLayer(form);
  layer->SetName("Brief");
  layer->SetParent(form);
  layer->SetBounds(0, 0, 10, 10);
  layer->OnEffectBegin = [](TObject*) { Journal().push_back("begin Brief"); };
  layer->OnEffectEnd = [](TObject*) { Journal().push_back("end Brief"); };
  // Set before SetCustomVitrel, which starts the effect and paints its first frame at once. With
  // four frames the effect is still listed when the layer is deleted.
  layer->Steps = 4;
  layer->SetCustomVitrel(form->Vitrel1);
  EXPECT_EQ(List()->CountOf(layer), 1);
  // Deleted before any Pump, so the begin notification is still in the queue and its control no
  // longer exists when it is handled.
  delete layer;
  EXPECT_EQ(List()->Count(), 0) << "its effect went with it";
  Pump();
  EXPECT_EQ(Count("begin Brief"), 0);
  EXPECT_EQ(Count("end Brief"), 0);
  EXPECT_EQ(Count("paint Brief"), 1);
}

// FreeEffect on a control takes only one effect, so destruction has to go further: any effect left
// behind would name a deleted layer.
TEST_F(EffectListTest, ALayerWithSeveralEffectsTakesThemAllWhenDestroyed) {
  Load();
  form->Holed->Steps = 5;
  form->Holed->SetImageState(isLeft);
  form->Holed->SetImageState(isTop);
  ASSERT_EQ(List()->CountOf(form->Holed), 2);
  delete form->Holed;
  // Cleared by hand so that nothing reached through the form uses the deleted layer.
  form->Holed = nullptr;
  EXPECT_EQ(List()->Count(), 0);
  Pump();  // steps still queued find nothing of it
}

}  // namespace
}  // namespace vitrel::testing
