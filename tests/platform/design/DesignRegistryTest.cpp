// Which editor the builder picks: the most specific registration, the later
// of equally specific ones, the kind's editor without any; palette pages;
// component editors; design packages in their order.
#include <gtest/gtest.h>

#include <optional>

#include "DesignTestSupport.h"
#include "platform/design/DesignPackage.h"
#include "platform/design/StandardProperties.h"

namespace vitrel::testing {
namespace {

using fixture::TFixControl;
using fixture::TFixFont;
using fixture::TFixForm;

// Adds nothing to TFixControl. It exists to be one step further down the class tree, so that the
// tests can compare a close match with a more distant one.
class TFixButton : public TFixControl {
  VITREL_CLASS(TFixButton, TFixControl)
  using TFixControl::TFixControl;
};

// An editor class named Name (it edits like TIntegerProperty).
TPropertyEditorClass Named(const std::string& Name) {
  // The class record is copied and only its Name changed, so a test can tell which registration
  // won by comparing names.
  TPropertyEditorClass e = PropertyEditorClassOf<TIntegerProperty>();
  e.Name = Name;
  return e;
}

// One call to RegisterPropertyEditor written as data. A set TypeName takes precedence and
// TypeClass is then ignored; with std::nullopt the class is used. A null ComponentClass or an
// empty PropertyName leaves that condition open, so the registration is not limited by it.
struct Registration {
  std::optional<std::string> TypeName;  // else TypeClass
  const TClassInfo* TypeClass;
  const TClassInfo* ComponentClass;
  std::string PropertyName;
  std::string Editor;
};

// Registrations are applied in the order listed, which matters where two of them match equally
// well. Expected is the Name of the editor class that should win for Property on Instance.
struct MatchCase {
  const char* What;
  std::vector<Registration> Registrations;
  const TClassInfo* Instance;
  const char* Property;
  const char* Expected;
};

const TClassInfo* Control = TFixControl::ClassInfo();
const TClassInfo* Button = TFixButton::ClassInfo();
const TClassInfo* Form = TFixForm::ClassInfo();

class RegistryMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RegistryMatch, PicksTheMostSpecificEditor) {
  const MatchCase& c = GetParam();
  // A fresh registry for each case keeps one case's registrations from deciding another.
  TDesignRegistry registry;
  for (const Registration& r : c.Registrations)
    registry.RegisterPropertyEditor(
        r.TypeName ? TPropertyType(*r.TypeName) : TPropertyType(r.TypeClass), r.ComponentClass,
        r.PropertyName, Named(r.Editor));
  // The property is looked up on the class being inspected, so a TFixButton case reaches Left
  // through inheritance. The check below must stop the test on null, because the pointer is
  // dereferenced right after it.
  const TPropInfo* prop = PublishedProperties(c.Instance).Find(c.Property);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(registry.GetPropertyEditorClass(*prop, c.Instance).Name, c.Expected) << c.What;
}

// The type name under which the cases register editors for Left.
const std::string Int = "Integer";

// Each inner row reads type name, type class, component class, property name, editor name. Rules
// of precedence appear in both registration orders, to show that order does not decide them: for a
// TFixButton, the Left editor registered on Button (E1) beats the one on Control (E2) whether it
// comes first or last. Order counts only for a tie, as when two registrations on Control with the
// name Left give E2, the later. Where nothing matches, the expected name is that of the editor for
// the property's kind, such as TIntegerProperty or TClassProperty.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryMatch,
    ::testing::Values(
        MatchCase{"nothing registered: the kind's editor", {}, Control, "Left", "TIntegerProperty"},
        MatchCase{"by type alone", {{Int, nullptr, nullptr, "", "E1"}}, Control, "Left", "E1"},
        MatchCase{"a name beats a class",
                  {{Int, nullptr, Control, "", "E1"}, {Int, nullptr, nullptr, "Left", "E2"}},
                  Control,
                  "Left",
                  "E2"},
        MatchCase{"a name beats a class, registered the other way round",
                  {{Int, nullptr, nullptr, "Left", "E2"}, {Int, nullptr, Control, "", "E1"}},
                  Control,
                  "Left",
                  "E2"},
        MatchCase{"a class beats none",
                  {{Int, nullptr, Control, "", "E1"}, {Int, nullptr, nullptr, "", "E2"}},
                  Button,
                  "Left",
                  "E1"},
        MatchCase{"the closer class wins, registered first",
                  {{Int, nullptr, Button, "Left", "E1"}, {Int, nullptr, Control, "Left", "E2"}},
                  Button,
                  "Left",
                  "E1"},
        MatchCase{"the closer class wins, registered last",
                  {{Int, nullptr, Control, "Left", "E2"}, {Int, nullptr, Button, "Left", "E1"}},
                  Button,
                  "Left",
                  "E1"},
        MatchCase{"equal matches: the later wins",
                  {{Int, nullptr, Control, "Left", "E1"}, {Int, nullptr, Control, "Left", "E2"}},
                  Button,
                  "Left",
                  "E2"},
        MatchCase{"a descendant's registration misses its ancestor",
                  {{Int, nullptr, Button, "", "E1"}},
                  Control,
                  "Left",
                  "TIntegerProperty"},
        MatchCase{"another name misses",
                  {{Int, nullptr, nullptr, "Top", "E1"}},
                  Control,
                  "Left",
                  "TIntegerProperty"},
        MatchCase{"names compare without case",
                  {{Int, nullptr, nullptr, "lEFT", "E1"}},
                  Control,
                  "Left",
                  "E1"},
        MatchCase{"another type misses",
                  {{"TColor", nullptr, nullptr, "", "E1"}},
                  Control,
                  "Left",
                  "TIntegerProperty"},
        MatchCase{"a class type takes its descendants",
                  {{std::nullopt, TPersistent::ClassInfo(), nullptr, "", "E1"}},
                  Form,
                  "Font",
                  "E1"},
        MatchCase{"the closer class type wins",
                  {{std::nullopt, TFixFont::ClassInfo(), nullptr, "", "E2"},
                   {std::nullopt, TPersistent::ClassInfo(), nullptr, "", "E1"}},
                  Form,
                  "Font",
                  "E2"},
        MatchCase{"a class type applies to references",
                  {{std::nullopt, TComponent::ClassInfo(), nullptr, "", "E1"}},
                  Control,
                  "Buddy",
                  "E1"},
        MatchCase{"a class type misses an unrelated class",
                  {{std::nullopt, TFixControl::ClassInfo(), nullptr, "", "E1"}},
                  Form,
                  "Font",
                  "TClassProperty"}));

// The registry stays empty, so each answer can only come from the kind of the property. A new kind
// of property needs a row here and a matching property on the fixture form.
TEST(RegistryDefaults, EveryKindHasItsEditor) {
  struct {
    const char* Property;
    const char* Editor;
  } cases[] = {{"Small", "TIntegerProperty"},    {"Big", "TInt64Property"},
               {"Align", "TEnumProperty"},       {"Enabled", "TBoolProperty"},
               {"Options", "TSetProperty"},      {"Ratio", "TFloatProperty"},
               {"Caption", "TStringProperty"},   {"Font", "TClassProperty"},
               {"Items", "TCollectionProperty"}, {"Buddy", "TComponentProperty"},
               {"OnClick", "TMethodProperty"}};
  TDesignRegistry registry;
  for (const auto& c : cases) {
    const TPropInfo* prop = PublishedProperties(Form).Find(c.Property);
    ASSERT_NE(prop, nullptr) << c.Property;
    EXPECT_EQ(registry.GetPropertyEditorClass(*prop, Form).Name, c.Editor) << c.Property;
  }
}

// The two editors behave alike and differ only in class name, which is what the test compares
// through Name.
class TEditorA : public TDefaultEditor {
  VITREL_CLASS(TEditorA, TDefaultEditor)
  using TDefaultEditor::TDefaultEditor;
};
class TEditorB : public TDefaultEditor {
  VITREL_CLASS(TEditorB, TDefaultEditor)
  using TDefaultEditor::TDefaultEditor;
};

// Button descends from Control, so it gets TEditorA from Control's registration until it has one
// of its own. From then on the closer TEditorB wins for Button, while Control keeps TEditorA: a
// descendant's registration never reaches upwards. Registering Control a second time shows that
// the later of two equal matches wins.
TEST(RegistryComponentEditors, ClosestClassThenLaterWins) {
  TDesignRegistry registry;
  EXPECT_EQ(registry.GetComponentEditorClass(Control).Name, "TDefaultEditor");
  registry.RegisterComponentEditor(Control, ComponentEditorClassOf<TEditorA>());
  EXPECT_EQ(registry.GetComponentEditorClass(Button).Name, "TEditorA");
  registry.RegisterComponentEditor(Button, ComponentEditorClassOf<TEditorB>());
  EXPECT_EQ(registry.GetComponentEditorClass(Button).Name, "TEditorB");
  EXPECT_EQ(registry.GetComponentEditorClass(Control).Name, "TEditorA");
  registry.RegisterComponentEditor(Control, ComponentEditorClassOf<TEditorB>());
  EXPECT_EQ(registry.GetComponentEditorClass(Control).Name, "TEditorB");
  // Neither registration covers the form's class, so it still falls back to the default editor.
  EXPECT_EQ(registry.GetComponentEditorClass(Form).Name, "TDefaultEditor");
}

TEST(RegistryPalette, PagesInOrderAndEachClassOnce) {
  TDesignRegistry registry;
  registry.RegisterComponents("Standard", {Control, Button});
  registry.RegisterComponents("Vitrel2013", {Form});
  // The page name matches "Standard" without regard to case, so no third page appears. Both
  // classes already have a place, Form on the second page and Button on the first, so the checks
  // below find the two pages unchanged.
  registry.RegisterComponents("standard", {Form, TFixButton::ClassInfo()});
  ASSERT_EQ(registry.Pages().size(), 2u);
  EXPECT_EQ(registry.Pages()[0].Name, "Standard");
  EXPECT_EQ(registry.Pages()[0].Classes, (std::vector<const TClassInfo*>{Control, Button}));
  EXPECT_EQ(registry.Pages()[1].Classes, (std::vector<const TClassInfo*>{Form}));
  // Registered for reading form files too.
  EXPECT_EQ(GetClass("TFixButton"), Button);
  // TFixFont, the class behind the form's Font property, is refused with an exception.
  EXPECT_THROW(registry.RegisterComponents("Standard", {TFixFont::ClassInfo()}), Exception);
}

TEST(DesignPackages, StandardControlsFirstThenProductsInOrder) {
  // The lambdas below hold this vector by reference, so it has to live until LoadDesignPackages()
  // has run them. Later loads do not call them again.
  std::vector<std::string> calls;
  AddDesignPackage({"registry-test-product-a", poProduct, [&] { calls.push_back("a"); }});
  AddDesignPackage({"registry-test-standard", poStandard, [&] { calls.push_back("std"); }});
  AddDesignPackage({"registry-test-product-b", poProduct, [&] { calls.push_back("b"); }});
  // The packages were added as product a, standard, product b. Loading puts the standard one first
  // and keeps the products in the order they were added, giving std, a, b. The exact comparison
  // also needs no other package to be waiting when this test runs.
  const std::vector<std::string> loaded = LoadDesignPackages();
  EXPECT_EQ(calls, (std::vector<std::string>{"std", "a", "b"}));
  EXPECT_EQ(loaded, (std::vector<std::string>{"registry-test-standard", "registry-test-product-a",
                                              "registry-test-product-b"}));
  // Each Register runs once.
  EXPECT_TRUE(LoadDesignPackages().empty());
  EXPECT_EQ(calls.size(), 3u);
  // A name stays taken after its package has loaded, so adding it again throws.
  EXPECT_THROW(AddDesignPackage({"registry-test-standard", poStandard, [] {}}), Exception);
}

// The error thrown by the package's Register comes out of LoadDesignPackages() with "Design
// package", the package name and a colon put in front of its own message. This package is added
// after the test above has loaded its own, since that test expects a load without errors.
TEST(DesignPackages, AFailingRegisterNamesThePackage) {
  AddDesignPackage({"registry-test-broken", poProduct, [] { throw Exception("no icons"); }});
  try {
    LoadDesignPackages();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Design package registry-test-broken: no icons");
  }
}

}  // namespace
}  // namespace vitrel::testing
