/*
 * Checks the tables of published properties that classes build in Publish and the text access on
 * top of them. A derived class shows how a table inherits and overrides entries, and the fixture
 * form supplies properties of many kinds. The last test sends text through SetPropText and
 * GetPropText on one live form, first with accepted values and then with refused ones that must
 * leave the property as it was.
 */
#include "platform/framework/PropInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureForm.h"

namespace vitrel {
namespace {

using namespace fixture;

// Republishes Left with a default and hides nothing else.
class TFixDerived : public TFixControl {
  VITREL_CLASS(TFixDerived, TFixControl)
  using TFixControl::TFixControl;
  static void Publish(TPublisher<TFixDerived>& p) {
    // Type and Stored apply to the property named just before them, so their place in the chain
    // matters: Type changes Left and Stored belongs to Flag. The last argument of Int is the
    // default, and the null setter makes Flag read-only.
    p.Int("Left", &TFixDerived::Left, &TFixDerived::SetLeft, 5)
        .Type("TLayerImageIndex")
        .Bool("Flag", &TFixDerived::Flag, nullptr)
        .Stored(&TFixDerived::FlagStored);
  }
  bool Flag() const { return true; }
  // Depends on Left so that the test can switch the answer on a live object: 101 is stored,
  // anything up to 100 is not.
  bool FlagStored() const { return Left() > 100; }
};

std::vector<std::string> Names(const TPropertyTable& t) {
  std::vector<std::string> out;
  for (const TPropInfo& p : t.Properties()) out.push_back(p.Name);
  return out;
}

TEST(PropInfoTest, TablesListParentsFirstAndRepublishInPlace) {
  EXPECT_EQ(Names(PublishedProperties(TFixControl::ClassInfo())),
            (std::vector<std::string>{"Name", "Tag", "Left", "Buddy", "OnClick"}));
  // Left keeps the third place it has in the parent's table although it is published again; Flag,
  // being new, goes to the end.
  const TPropertyTable& derived = PublishedProperties(TFixDerived::ClassInfo());
  EXPECT_EQ(Names(derived),
            (std::vector<std::string>{"Name", "Tag", "Left", "Buddy", "OnClick", "Flag"}));
  // Lookup ignores case.
  const TPropInfo* left = derived.Find("left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->TypeName, "TLayerImageIndex");
  EXPECT_TRUE(left->HasDefault);
  EXPECT_EQ(left->Default, 5);
  // Republishing must not write through to the parent's table, which still has Left without a
  // default.
  EXPECT_FALSE(PublishedProperties(TFixControl::ClassInfo()).Find("Left")->HasDefault);

  TFixDerived d(nullptr);
  const TPropInfo* flag = derived.Find("Flag");
  EXPECT_TRUE(flag->ReadOnly());
  EXPECT_FALSE(flag->IsStored(&d));
  d.SetLeft(101);
  EXPECT_TRUE(flag->IsStored(&d));
  EXPECT_FALSE(PublishedProperties(TComponent::ClassInfo()).Find("Name")->IsStored(&d));
}

// The kind tells how a value is handled and the type name what it is called, so several widths
// share tkInteger, and Cardinal stays there while Int64 has a kind of its own. Font and Buddy are
// both objects but differ in kind: tkClass for the font, tkComponent for the reference to another
// component.
TEST(PropInfoTest, KindsWidthsAndTypeNames) {
  struct Case {
    const char* name;
    TTypeKind kind;
    const char* type;
  } cases[] = {
      {"Small", tkInteger, "ShortInt"},
      {"Byte", tkInteger, "Byte"},
      {"Word16", tkInteger, "SmallInt"},
      {"UWord16", tkInteger, "Word"},
      {"Left", tkInteger, "Integer"},
      {"Color", tkInteger, "Cardinal"},
      {"Big", tkInt64, "Int64"},
      {"Align", tkEnumeration, "TFixAlign"},
      {"Options", tkSet, "TFixOptions"},
      {"Ratio", tkFloat, "Single"},
      {"Scale", tkFloat, "Double"},
      {"Precise", tkFloat, "Extended"},
      {"Enabled", tkBool, "Boolean"},
      {"Caption", tkString, "string"},
      {"Font", tkClass, "TFixFont"},
      {"Buddy", tkComponent, "TFixControl"},
      {"OnClick", tkMethod, "TNotifyEvent"},
      {"Items", tkClass, "TOwnedCollection"},
  };
  const TPropertyTable& t = PublishedProperties(TFixForm::ClassInfo());
  for (const Case& c : cases) {
    const TPropInfo* p = t.Find(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Kind, c.kind) << c.name;
    EXPECT_EQ(p->TypeName, c.type) << c.name;
  }
  // Handlers and fields are found through their own lookups, apart from the properties.
  EXPECT_NE(t.FindHandler("buttonclick"), nullptr);
  EXPECT_NE(t.FindField("Button1"), nullptr);
}

TEST(PropInfoTest, InspectorTextReadsAndWritesEveryKind) {
  RegisterFixtureClasses();
  TFixForm form(nullptr);
  form.SetName("F");
  // The form is passed as owner and the control gets a name, so that the text B can be resolved to
  // it.
  auto* b = new TFixControl(&form);
  b->SetName("B");
  struct Case {
    const char* name;
    const char* text;
    const char* shown;  // what GetPropText gives back
  } cases[] = {
      {"Small", "-128", "-128"},
      {"Byte", "$FF", "255"},
      {"Color", "4294967295", "4294967295"},
      {"Big", "-9223372036854775808", "-9223372036854775808"},
      {"Align", "FACLIENT", "faClient"},
      {"Options", "[foHover, foBorder]", "[foBorder,foHover]"},
      {"Options", "[]", "[]"},
      {"Ratio", "0.1", "0.1"},
      {"Scale", "1e-300", "1e-300"},
      {"Precise", "0.5", "0.5"},
      {"Enabled", "false", "False"},
      {"Caption", " spaced ", " spaced "},
      {"Buddy", "B", "B"},
      {"Buddy", "", ""},
      {"OnClick", "FormClick", "FormClick"},
  };
  const TPropertyTable& t = PublishedProperties(&form);
  // The rows run in order on the same form, so later ones build on earlier ones: the second
  // Options row empties the set and the second Buddy row clears the reference. The form passed
  // last is where component and handler names are looked up.
  for (const Case& c : cases) {
    const TPropInfo* p = t.Find(c.name);
    SetPropText(&form, *p, c.text, &form);
    EXPECT_EQ(GetPropText(&form, *p), c.shown) << c.name << " " << c.text;
  }
  EXPECT_EQ(GetPropText(&form, *t.Find("Font")), "(TFixFont)");
  // Calling the event proves that the name was bound to a working method and not just stored as
  // text.
  form.FOnClick(&form);
  EXPECT_EQ(form.FormClicks, 1);

  struct Bad {
    const char* name;
    const char* text;
  } bad[] = {{"Small", "128"},     {"Byte", "-1"},     {"Left", "12x"},
             {"Left", ""},         {"Align", "faUp"},  {"Options", "foBorder"},
             {"Options", "[foX]"}, {"Enabled", "yes"}, {"Ratio", "fast"},
             {"Buddy", "Nobody"},  {"Buddy", "F"},     {"OnClick", "Nothing"},
             {"Font", "x"}};
  // The rows cover values just out of range (128 for a signed byte), malformed text and unknown
  // names. F does name a component, the form itself, but Buddy refuses it.
  for (const Bad& c : bad) {
    const TPropInfo* p = t.Find(c.name);
    // Taken before the attempt and compared after it, to show that a refused text leaves no
    // partial change.
    const std::string before = GetPropText(&form, *p);
    try {
      SetPropText(&form, *p, c.text, &form);
      ADD_FAILURE() << c.name << " " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_NE(e.Message().find(c.name), std::string::npos) << e.Message();
    }
    EXPECT_EQ(GetPropText(&form, *p), before) << c.name;
  }
}

}  // namespace
}  // namespace vitrel
