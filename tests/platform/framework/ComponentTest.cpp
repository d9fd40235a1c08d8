/*
 * Checks the rules by which components own, name and notify one another, then the class
 * information, registry and assignment basics beneath them. TProbe writes each notice and its own
 * destruction to the log that gLog points to, and the ComponentTest fixture supplies that log, so
 * tests can compare whole sequences of events. Order matters in those tests: the log is cleared
 * after the setup and before the step under test. Probes given an owner are freed by it, while
 * those made with a null owner are deleted by hand or live on the stack.
 */
#include "platform/framework/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/ClassRegistry.h"

namespace vitrel {
namespace {

// Records every notification it receives and when it is destroyed.
std::vector<std::string>* gLog = nullptr;

class TProbe : public TComponent {
  VITREL_CLASS(TProbe, TComponent)
  using TComponent::TComponent;
  ~TProbe() override {
    // Runs before the TComponent destructor, so the name can still be read and this entry comes
    // ahead of the notices the base class sends out.
    if (gLog) gLog->push_back("destroy " + Name());
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // Notices about the probe itself are left out. The null check matters because the plain TEST
    // cases below also make probes, with no log set.
    if (gLog && AComponent != this)
      gLog->push_back(Name() + (Operation == opInsert ? " +" : " -") + AComponent->Name());
    TComponent::Notification(AComponent, Operation);
    // Without this, Peer would be left pointing at a destroyed component. The comparison is by
    // address, so notices about others leave it alone.
    if (Operation == opRemove && AComponent == Peer) Peer = nullptr;
  }
  TComponent* Peer = nullptr;
};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  // The log is a member of the fixture and goes with it, so the global pointer must not outlast
  // it.
  void TearDown() override { gLog = nullptr; }
  // The owner frees the result. The probe is inserted when constructed and named afterwards, so
  // its insertion is announced while the name is still empty.
  TProbe* Make(TComponent* owner, const std::string& name) {
    auto* p = new TProbe(owner);
    p->SetName(name);
    return p;
  }
  std::vector<std::string> log;
};

TEST_F(ComponentTest, NamesMustBeIdentifiersUniqueAmongTheOwnersComponents) {
  TProbe owner(nullptr);
  TProbe* a = Make(&owner, "Button1");
  struct Case {
    const char* name;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"Label_2", nullptr},
      {"_x", nullptr},
      {"", nullptr},
      {"2abc", "'2abc' is not a valid component name"},
      {"a b", "'a b' is not a valid component name"},
      {"Caf\xC3\xA9", "'Caf\xC3\xA9' is not a valid component name"},
      {"button1", "A component named button1 already exists"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh probe, deleted at the end of the pass, so an accepted name cannot
    // clash with a later case. Only Button1 stays, and "button1" clashes with it because case is
    // ignored.
    TProbe* b = new TProbe(&owner);
    if (c.error) {
      try {
        b->SetName(c.name);
        ADD_FAILURE() << c.name;
      } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), c.error);
      }
      // A refused name must leave the old one, here the empty name, untouched.
      EXPECT_EQ(b->Name(), "");
    } else {
      EXPECT_NO_THROW(b->SetName(c.name));
      EXPECT_EQ(b->Name(), c.name);
    }
    delete b;
  }
  EXPECT_NO_THROW(a->SetName("BUTTON1"));  // renaming itself in another case
  EXPECT_EQ(owner.FindComponent("button1"), a);
  // Any number of components may be nameless, so an empty name finds none of them.
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST_F(ComponentTest, InsertionIsAnnouncedToTheOwnersComponentsLastFirst) {
  TProbe owner(nullptr);
  owner.SetName("Owner");
  Make(&owner, "A");
  Make(&owner, "B");
  log.clear();
  TProbe* c = new TProbe(&owner);
  EXPECT_EQ(owner.ComponentCount(), 3);
  EXPECT_EQ(owner.Components(2), c);
  EXPECT_EQ(c->Owner(), &owner);
  EXPECT_EQ(c->ComponentIndex(), 2);
  // The entries end after the plus sign because the new probe has no name yet. The owner hears
  // first, then its components from the last to the first.
  EXPECT_EQ(log, (std::vector<std::string>{"Owner +", "B +", "A +"}));
  try {
    owner.Components(3);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (3)");
  }
}

TEST_F(ComponentTest, DestructionOrder) {
  auto* other = new TProbe(nullptr);
  other->SetName("Other");
  {
    TProbe owner(nullptr);
    owner.SetName("Owner");
    TProbe* parent = Make(&owner, "Parent");
    Make(parent, "Child1");
    Make(parent, "Child2");
    Make(&owner, "Sibling");
    // Other has no owner in common with Parent, so without this request it would not be told and
    // its Peer would dangle.
    parent->FreeNotification(other);  // Other asks to hear of Parent's end
    other->Peer = parent;
    log.clear();
    delete parent;
    EXPECT_EQ(other->Peer, nullptr);
    // The derived destructor runs first, then the framework's order.
    EXPECT_EQ(log,
              (std::vector<std::string>{"destroy Parent", "Other -Parent", "destroy Child2",
                                        "destroy Child1", "Owner -Parent", "Sibling -Parent"}));
    EXPECT_EQ(owner.ComponentCount(), 1);
    log.clear();
  }
  // Owner and Sibling are gone; Other holds no stale entry.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy Owner", "destroy Sibling"}));
  delete other;
}

TEST_F(ComponentTest, FreeNotificationIsCleanedUpInBothDirections) {
  auto* a = new TProbe(nullptr);
  a->SetName("A");
  auto* b = new TProbe(nullptr);
  b->SetName("B");
  a->FreeNotification(b);
  // Withdrawing the request must clear the link on both sides. If either kept its entry, one of
  // the two deletions below would reach for a component that is gone.
  a->RemoveFreeNotification(b);
  log.clear();
  delete a;
  EXPECT_TRUE(log.empty() || log == std::vector<std::string>{"destroy A"});
  // b still points at nothing; destroying it must not touch a.
  log.clear();
  delete b;
  EXPECT_EQ(log, (std::vector<std::string>{"destroy B"}));

  auto* c = new TProbe(nullptr);
  c->SetName("C");
  auto* d = new TProbe(nullptr);
  d->SetName("D");
  // The link works both ways: D asked to hear of C's end, but C is also told when D goes first, so
  // that it can drop D from its list.
  c->FreeNotification(d);
  log.clear();
  delete d;  // c hears of it and forgets d, so its own end sends nothing to d
  EXPECT_EQ(log, (std::vector<std::string>{"destroy D", "C -D"}));
  log.clear();
  delete c;
  EXPECT_EQ(log, (std::vector<std::string>{"destroy C"}));
}

TEST_F(ComponentTest, StatesAndDesigningReachOwnedComponents) {
  TProbe owner(nullptr);
  TProbe* a = Make(&owner, "A");
  TProbe* b = Make(a, "B");
  owner.SetDesigning(true);
  EXPECT_TRUE(b->ComponentState().Contains(csDesigning));
  // A component added later takes the designing state from its owner when it is inserted.
  TProbe* late = Make(&owner, "Late");
  EXPECT_TRUE(late->ComponentState().Contains(csDesigning));
  // The second argument keeps the change from going down to owned components, so A stays in the
  // designing state.
  owner.SetDesigning(false, false);
  EXPECT_FALSE(owner.ComponentState().Contains(csDesigning));
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
  // Only marks the state, down through A to B. The objects are still alive and are freed when
  // owner leaves scope.
  owner.Destroying();
  EXPECT_TRUE(b->ComponentState().Contains(csDestroying));
}

TEST_F(ComponentTest, MovingBetweenOwners) {
  TProbe first(nullptr), second(nullptr);
  TProbe* a = Make(&first, "A");
  Make(&second, "B");
  // Inserting into a new owner also takes the component out of the old one, so it is never freed
  // twice.
  second.InsertComponent(a);
  EXPECT_EQ(a->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  TProbe* clash = Make(&first, "B");
  // The name clash has to be found before the component leaves its first owner; otherwise a
  // refused move would leave it with none.
  EXPECT_THROW(second.InsertComponent(clash), EComponentError);
  EXPECT_EQ(clash->Owner(), &first);
}

// Names are found by lookup, not by a walk: renames, moves and frees must
// keep what is found in step with the components themselves.
TEST_F(ComponentTest, FindingANameFollowsRenamesMovesAndFrees) {
  TProbe first(nullptr), second(nullptr);
  TProbe* a = Make(&first, "Alpha");
  a->SetName("Beta");
  EXPECT_EQ(first.FindComponent("alpha"), nullptr);
  EXPECT_EQ(first.FindComponent("BETA"), a);
  EXPECT_NO_THROW(Make(&first, "Alpha")) << "the old name is free again";
  second.InsertComponent(a);
  EXPECT_EQ(first.FindComponent("Beta"), nullptr);
  EXPECT_EQ(second.FindComponent("beta"), a);
  // Clearing the name must remove its entry too, though the component stays with its owner.
  a->SetName("");
  EXPECT_EQ(second.FindComponent("Beta"), nullptr);
  a->SetName("Gamma");
  // Deleted while it still has a name: a leftover entry would return a dangling pointer and block
  // the new Gamma below.
  delete a;
  EXPECT_EQ(second.FindComponent("Gamma"), nullptr);
  EXPECT_NO_THROW(Make(&second, "Gamma"));
}

// A form class with a published component field.
class TFieldForm : public TComponent {
  VITREL_CLASS(TFieldForm, TComponent)
  using TComponent::TComponent;
  // Ties the name Probe1 to the member, so the framework can fill and clear the pointer as owned
  // components take or lose that name.
  static void Publish(TPublisher<TFieldForm>& p) { p.Field("Probe1", &TFieldForm::Probe1); }
  TProbe* Probe1 = nullptr;
};

TEST_F(ComponentTest, PublishedFieldsFollowTheComponentOfTheirName) {
  TFieldForm form(nullptr);
  TProbe* p = Make(&form, "Probe1");
  EXPECT_EQ(form.Probe1, p);
  p->SetName("Other");
  EXPECT_EQ(form.Probe1, nullptr);
  p->SetName("Probe1");
  delete p;
  EXPECT_EQ(form.Probe1, nullptr);
  // The name matches the published field but the class does not fit TProbe*. The name is refused
  // as a whole, so neither the component's name nor the field changes.
  auto* wrong = new TFieldForm(&form);
  try {
    wrong->SetName("Probe1");
    ADD_FAILURE();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "Field TFieldForm.Probe1 is not of class TFieldForm");
  }
  EXPECT_EQ(wrong->Name(), "");
  EXPECT_EQ(form.Probe1, nullptr);
}

TEST(ObjectTest, ClassInfoNamesParentsAndCreates) {
  const TClassInfo* info = TProbe::ClassInfo();
  EXPECT_EQ(info->Name(), "TProbe");
  EXPECT_EQ(info->Parent(), TComponent::ClassInfo());
  EXPECT_TRUE(info->InheritsFrom(TPersistent::ClassInfo()));
  EXPECT_TRUE(info->InheritsFrom("tpersistent"));
  EXPECT_FALSE(TComponent::ClassInfo()->InheritsFrom(info));
  TProbe owner(nullptr);
  // Create passes the owner on to the constructor, so owner frees the object and the test does
  // not.
  TObject* made = info->Create(&owner);
  EXPECT_EQ(made->ClassName(), "TProbe");
  EXPECT_EQ(owner.ComponentCount(), 1);
  // A cast to an unrelated class throws and does not return null, so the result of As needs no
  // check.
  EXPECT_THROW(As<TFieldForm>(made), EInvalidCast);
  EXPECT_EQ(As<TComponent>(made), made);
}

TEST(ClassRegistryTest, FindsRegisteredClassesByName) {
  RegisterClasses<TProbe, TFieldForm>();
  RegisterClass(TProbe::ClassInfo());  // twice is harmless
  EXPECT_EQ(FindClass("tprobe"), TProbe::ClassInfo());
  EXPECT_EQ(GetClass("TNothing"), nullptr);
  try {
    FindClass("TNothing");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TNothing not found");
  }
  // Another class under a taken name.
  struct TProbeImpostor : TComponent {
    using TComponent::TComponent;
  };
  // A second class information object under the same name. The registry tells classes apart by the
  // object and not by the name, so repeating TProbe's own is accepted above and this one is
  // refused.
  static const TClassInfo impostor("TProbe", TComponent::ClassInfo(), nullptr, nullptr);
  EXPECT_THROW(RegisterClass(&impostor), EFilerError);
  UnRegisterClass(TFieldForm::ClassInfo());
  EXPECT_EQ(GetClass("TFieldForm"), nullptr);
}

TEST(PersistentTest, DefaultAssignmentRaisesTheAssignmentError) {
  TPersistent a, b;
  struct Case {
    TPersistent* source;
    const char* message;
  } cases[] = {{&b, "Cannot assign a TPersistent to a TPersistent"},
               {nullptr, "Cannot assign a nil to a TPersistent"}};
  for (const Case& c : cases) {
    try {
      a.Assign(c.source);
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  TProbe owner(nullptr);
  // A component without a name gives an empty path, while a plain persistent falls back to its
  // class name.
  EXPECT_EQ(owner.GetNamePath(), "");
  EXPECT_EQ(a.GetNamePath(), "TPersistent");
}

}  // namespace
}  // namespace vitrel
