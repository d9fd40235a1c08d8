/*
 * Saves the fixture form as binary and as text, loads it back, and compares bytes, values and
 * error messages. A component tree goes out through WriteComponent, may pass through
 * ObjectBinaryToText and ObjectTextToBinary, and comes back through ReadComponent or
 * ReadRootComponent. Other tests skip the writer and give the reader hand-made bytes, text or
 * TFormObject trees, some of them broken, where the failed read must free what it had created.
 * Classes have to be registered before they can be loaded by name, and the order of Loaded calls
 * is checked through one shared log.
 */
#include "platform/framework/Filer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FixtureForm.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/FormText.h"

namespace vitrel {
namespace {

using namespace fixture;

// Takes a view with its length, so zero bytes inside the data survive. Callers with such data must
// pass a std::string built with an explicit length; a plain literal would end at its first zero.
std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

std::vector<uint8_t> WriteBinary(TComponent* root) {
  TMemoryStream out;
  WriteComponent(out, root, sofBinary);
  return out.Bytes();
}

// A form using every property kind, a collection, binary and list values,
// references forward and backward, and nested children.
std::unique_ptr<TFixForm> MakeFullForm() {
  auto form = std::make_unique<TFixForm>(nullptr);
  form->SetName("FixForm1");
  // The integers are picked to need the width of their own property: 200 is above the int8_t
  // maximum of 127, -300 does not fit a byte, 60000 is above 32767, 70000 above 65535, and 1 << 40
  // beyond 32 bits. 0xFF00FF00 has its top bit set, so it is negative when taken as a signed
  // 32-bit value.
  form->SetSmall(-5);
  form->FByte = 200;
  form->FInt16 = -300;
  form->FUInt16 = 60000;
  form->FLeft = 70000;
  form->FColor = 0xFF00FF00u;
  form->FBig = int64_t{1} << 40;
  form->FAlign = faClient;
  form->FOptions = {foShadow, foHover};
  // 0.1 and 1/3 have no exact binary form, so a value that passes through a narrower type on the
  // way comes back changed.
  form->FRatio = 0.1f;
  form->FScale = 0.1;
  form->FPrecise = 1.0L / 3;
  form->FEnabled = false;
  // UTF-8 sequences of two, three and four bytes, plus the quote character that also delimits
  // strings in the text form. The literal is split after \x9F because the e that follows would be
  // read as another hex digit.
  form->FCaption =
      "Gr\xC3\xBC\xC3\x9F"
      "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80 'quoted'";
  form->Font()->SetName("Tahoma");
  form->Font()->SetSize(12);
  form->Font()->SetStyle({foBorder});
  auto* item = static_cast<TFixItem*>(form->Items()->Add());
  item->SetCaption("one");
  item->SetValue(1);
  item->Data = {1, 2, 3};
  static_cast<TFixItem*>(form->Items()->Add())->SetCaption("two");
  // 300 bytes, more than a one-byte length could count. The cast wraps at 256: i = 37 gives 259,
  // stored as 3.
  for (int i = 0; i < 300; ++i) form->Blob.push_back(static_cast<uint8_t>(i * 7));
  form->HasBlob = true;
  form->PairA = 7;
  form->PairB = "seven";

  auto* button1 = new TFixControl(form.get());
  button1->SetName("Button1");
  button1->SetLeft(10);
  auto* button2 = new TFixControl(form.get());
  button2->SetName("Button2");
  button2->SetLeft(20);
  // The two buttons name each other, so whichever comes first in the file refers to one that does
  // not exist yet when it is read. The reader has to hold such a reference back until the other is
  // created.
  button2->SetBuddy(button1);
  button1->SetBuddy(button2);
  auto* inner = new TFixControl(form.get());
  inner->SetName("Inner");
  // Inner is owned by the form but has Button1 as its parent, so it is written inside Button1 and
  // comes before Button2 in the file.
  inner->SetParentComponent(button1);
  form->FBuddy = inner;
  // Handler names as a form file binds them.
  const TPropInfo* click = PublishedProperties(button1).Find("OnClick");
  click->SetMethod(button1, PublishedProperties(form.get()).FindHandler("ButtonClick"), form.get());
  PublishedProperties(form.get())
      .Find("OnClick")
      ->SetMethod(form.get(), PublishedProperties(form.get()).FindHandler("FormClick"), form.get());
  return form;
}

class FilerTest : public ::testing::Test {
 protected:
  // The log is a static that outlives a test, so names left by an earlier one would break the
  // order checks. Registration is repeated for every test.
  void SetUp() override {
    RegisterFixtureClasses();
    LoadedLog().clear();
  }
};

// Pins the byte layout itself, which a round trip could not: a writer and a reader sharing the
// same mistake would still agree.
TEST_F(FilerTest, WritesTheClassicBinaryLayout) {
  TFixForm form(nullptr);
  form.SetName("FixForm1");
  form.SetSmall(-5);
  form.FCaption = "Hi";
  form.FEnabled = false;
  auto* b = new TFixControl(&form);
  b->SetName("Button1");
  b->SetLeft(10);
  // Built by hand from the format: signature, class and name as short
  // strings, name + value per property, 0, children, 0.
  const std::string expected = std::string(
                                   "TPF0\x08TFixForm\x08"
                                   "FixForm1",
                                   22) +
                               std::string("\x05Small\x02\xFB", 8) +
                               std::string("\x04Left\x02\x00", 7) +  // no default: stored
                               std::string(
                                   "\x07"
                                   "Enabled\x08",
                                   9) +
                               std::string(
                                   "\x07"
                                   "Caption\x06\x02Hi",
                                   12) +
                               std::string("\x05Items\x0E\x00", 8) + std::string("\x00", 1) +
                               std::string(
                                   "\x0BTFixControl\x07"
                                   "Button1",
                                   20) +
                               std::string("\x04Left\x02\x0A", 7) + std::string("\x00\x00", 2) +
                               std::string("\x00", 1);
  EXPECT_EQ(WriteBinary(&form), Bytes(expected));
  TMemoryStream in(Bytes(expected));
  TFixForm back(nullptr);
  ReadComponent(in, &back);
  EXPECT_EQ(back.Small(), -5);
  EXPECT_EQ(back.FCaption, "Hi");
  EXPECT_FALSE(back.FEnabled);
  ASSERT_NE(back.Button1, nullptr);
  EXPECT_EQ(back.Button1->Left(), 10);
  EXPECT_EQ(in.Position(), in.Size());
}

TEST_F(FilerTest, FullFormRoundTripsThroughBinaryAndTextByteForByte) {
  std::unique_ptr<TFixForm> form = MakeFullForm();
  const std::vector<uint8_t> binary = WriteBinary(form.get());

  TMemoryStream in(binary), text;
  ObjectBinaryToText(in, text);
  TMemoryStream textIn(text.Bytes()), back;
  ObjectTextToBinary(textIn, back);
  EXPECT_EQ(back.Bytes(), binary);

  // The text form reads into components that write the same bytes again.
  for (const std::vector<uint8_t>* source : {&binary, &text.Bytes()}) {
    LoadedLog().clear();
    TMemoryStream s(*source);
    std::unique_ptr<TComponent> read(ReadRootComponent(s));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteBinary(read.get()), binary);
    // Loaded runs parent first and in file order: Inner is nested in Button1 and so comes before
    // Button2.
    EXPECT_EQ(LoadedLog(), (std::vector<std::string>{"FixForm1", "Button1", "Inner", "Button2"}));
  }
  TMemoryStream textOut;
  WriteComponent(textOut, form.get(), sofText);
  EXPECT_EQ(textOut.Bytes(), text.Bytes());
}

// Looks at the values one by one, because comparing bytes before and after a round trip does not
// reveal a property that the writer leaves out.
TEST_F(FilerTest, ReadingRestoresEveryValueReferenceAndHandler) {
  std::unique_ptr<TFixForm> source = MakeFullForm();
  TMemoryStream s(WriteBinary(source.get()));
  TFixForm form(nullptr);
  ASSERT_EQ(ReadComponent(s, &form), &form);

  EXPECT_EQ(form.Name(), "FixForm1");
  EXPECT_EQ(form.Small(), -5);
  EXPECT_EQ(form.FByte, 200);
  EXPECT_EQ(form.FInt16, -300);
  EXPECT_EQ(form.FUInt16, 60000);
  EXPECT_EQ(form.FLeft, 70000);
  EXPECT_EQ(form.FColor, 0xFF00FF00u);
  EXPECT_EQ(form.FBig, int64_t{1} << 40);
  EXPECT_EQ(form.FAlign, faClient);
  EXPECT_EQ(form.FOptions, (TFixOptions{foShadow, foHover}));
  EXPECT_EQ(form.FRatio, 0.1f);
  EXPECT_EQ(form.FScale, 0.1);
  EXPECT_EQ(form.FPrecise, 1.0L / 3);
  EXPECT_FALSE(form.FEnabled);
  EXPECT_EQ(form.FCaption, source->FCaption);
  EXPECT_EQ(form.Font()->Name(), "Tahoma");
  EXPECT_EQ(form.Font()->Size(), 12);
  ASSERT_EQ(form.Items()->Count(), 2);
  EXPECT_EQ(static_cast<TFixItem*>(form.Items()->Items(0))->Data, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(static_cast<TFixItem*>(form.Items()->Items(1))->Caption(), "two");
  EXPECT_EQ(form.Blob, source->Blob);
  EXPECT_EQ(form.PairA, 7);
  EXPECT_EQ(form.PairB, "seven");
  // SetSmall recorded csLoading at the moment the reader called it. This works because Small is
  // -5; at its default of 0 it would not be in the file and the setter would not run.
  EXPECT_TRUE(form.SawLoadingInSetter);

  ASSERT_EQ(form.ComponentCount(), 3);
  auto* button1 = dynamic_cast<TFixControl*>(form.FindComponent("Button1"));
  auto* button2 = dynamic_cast<TFixControl*>(form.FindComponent("Button2"));
  auto* inner = dynamic_cast<TFixControl*>(form.FindComponent("Inner"));
  ASSERT_TRUE(button1 && button2 && inner);
  EXPECT_EQ(form.Button1, button1);      // the published field
  EXPECT_EQ(button1->Buddy(), button2);  // forward reference
  EXPECT_EQ(button2->Buddy(), button1);
  EXPECT_EQ(form.FBuddy, inner);
  EXPECT_EQ(inner->GetParentComponent(), button1);
  EXPECT_EQ(button1->GetParentComponent(), &form);
  for (TComponent* c : {static_cast<TComponent*>(&form), static_cast<TComponent*>(button1)}) {
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
    EXPECT_FALSE(c->ComponentState().Contains(csReading));
  }
  EXPECT_EQ(button1->FOnClick.HandlerName(), "ButtonClick");
  // Calling the event shows that it is bound to this form and not to source, whose ButtonClick
  // would fill another Clicks.
  button1->FOnClick(button1);
  EXPECT_EQ(form.Clicks, (std::vector<TObject*>{button1}));
  form.FOnClick(&form);
  EXPECT_EQ(form.FormClicks, 1);
  EXPECT_FALSE(button2->FOnClick.Assigned());
}

TEST_F(FilerTest, ReadsTheValueTypesOtherWritersChoose) {
  // Wider integer tags than needed, every string and float tag, hex
  // integers, an inherited (existing) component and a collection item index.
  TFormObject form;
  form.ClassName = "TFixForm";
  form.Name = "F";
  auto prop = [&](const char* name, TFormValue v) { form.Properties.push_back({name, v, {}}); };
  TFormValue v;
  v.Type = vaInt32;
  v.Int = 7;
  prop("Byte", v);
  v.Type = vaInt64;
  v.Int = -2;
  prop("Small", v);
  v.Type = vaSingle;
  v.Float = 1.5f;
  prop("Ratio", v);
  v.Type = vaCurrency;
  // Currency is an integer count of ten-thousandths: 25000 / 10000 = 2.5.
  v.Int = 25000;  // 2.5
  prop("Scale", v);
  v.Type = vaDate;
  v.Float = 3.25;
  prop("Precise", v);
  v.Type = vaInt32;
  // This is 0xFF000000 as a signed number. The reader has to accept the negative value for an
  // unsigned property and keep its bits, giving 4278190080.
  v.Int = -16777216;  // a Cardinal as its 32-bit pattern
  prop("Color", v);
  TFormValue u8;
  u8.Type = vaUTF8String;
  u8.Str = "\xC3\xA9t\xC3\xA9";
  prop("Caption", u8);
  TFormValue ls;
  ls.Type = vaLString;
  ls.Str = "Mono";
  prop("Font.Name", ls);
  TFormValue items;
  items.Type = vaCollection;
  TFormItem item;
  item.HasIndex = true;
  // An index in the file does not fix the position: the collection was empty, and the item ends up
  // as Items(0).
  item.Index = FormInt(3);
  TFormValue ws;
  ws.Type = vaWString;
  ws.WStr = u"\u00FC";
  item.Properties.push_back({"Caption", ws, {}});
  items.Items.push_back(item);
  prop("Items", items);
  TFormObject existing;
  // With this flag the reader looks for a component of that name in the root instead of creating
  // one, hence ComponentCount stays 1 and Left goes to kept.
  existing.Flags = ffInherited;
  existing.ClassName = "TFixControl";
  existing.Name = "Kept";
  existing.Properties.push_back({"Left", FormInt(4), {}});
  form.Children.push_back(existing);

  TFixForm root(nullptr);
  auto* kept = new TFixControl(&root);
  kept->SetName("Kept");
  TReader reader;
  reader.ReadRootComponent(form, &root);
  EXPECT_EQ(root.FByte, 7);
  EXPECT_EQ(root.Small(), -2);
  EXPECT_EQ(root.FRatio, 1.5f);
  EXPECT_EQ(root.FScale, 2.5);
  EXPECT_EQ(root.FPrecise, 3.25L);
  EXPECT_EQ(root.FColor, 0xFF000000u);
  EXPECT_EQ(root.FCaption, "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(root.Font()->Name(), "Mono");
  ASSERT_EQ(root.Items()->Count(), 1);
  EXPECT_EQ(static_cast<TFixItem*>(root.Items()->Items(0))->Caption(), "\xC3\xBC");
  EXPECT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(kept->Left(), 4);
  // A component that existed before the read gets Loaded too, and the root is logged as F because
  // the name from the tree was set before.
  EXPECT_EQ(LoadedLog(), (std::vector<std::string>{"F", "Kept"}));

  // Text with hex integers and float suffixes (currency as its scaled
  // integer) reads the same way.
  TStringStream text(
      "object F: TFixForm\n  Byte = $0A\n  Ratio = 2.5s\n  Scale = 12500c\n"
      "  Precise = 4d\nend\n");
  TFixForm again(nullptr);
  ReadComponent(text, &again);
  EXPECT_EQ(again.FByte, 10);
  EXPECT_EQ(again.FRatio, 2.5f);
  EXPECT_EQ(again.FScale, 1.25);
  EXPECT_EQ(again.FPrecise, 4.0L);
}

TEST_F(FilerTest, EmptyBinaryPropertiesStillTravelWhenTheyHaveData) {
  TFixForm form(nullptr);
  form.SetName("F");
  form.HasBlob = true;  // written although it holds no bytes
  TMemoryStream s;
  WriteComponent(s, &form, sofBinary);
  // Name length and name, tag 10 for binary, then a four-byte data length of 0: 1 + 4 + 1 + 4 = 10
  // bytes.
  const std::string tail = std::string(
      "\x04"
      "Blob\x0A\x00\x00\x00\x00",
      10);
  const std::string bytes(s.Bytes().begin(), s.Bytes().end());
  EXPECT_NE(bytes.find(tail), std::string::npos);
  s.SetPosition(0);
  TFixForm back(nullptr);
  back.Blob = {1};
  ReadComponent(s, &back);
  EXPECT_TRUE(back.HasBlob);
  EXPECT_TRUE(back.Blob.empty());
}

TEST_F(FilerTest, StateDuringReadingAndDefaultsLeftOut) {
  // A form at its defaults writes only what has no default.
  TFixForm form(nullptr);
  form.SetName("F");
  TMemoryStream text;
  WriteComponent(text, &form, sofText);
  // Left has no default and Items is written even when empty. The float properties are published
  // without a default as well, but drop out at 0, as do the empty Caption and a Font with nothing
  // to store.
  EXPECT_EQ(std::string(text.Bytes().begin(), text.Bytes().end()),
            "object F: TFixForm\n  Left = 0\n  Items = <>\nend\n");
  // An empty collection in the file leaves the items alone; a filled one
  // replaces them.
  form.Items()->Add();
  TStringStream in(std::string(text.Bytes().begin(), text.Bytes().end()));
  ReadComponent(in, &form);
  EXPECT_EQ(form.Items()->Count(), 1);
}

struct BrokenCase {
  const char* what;
  const char* text;
  const char* error;
};

class BrokenFormTest : public FilerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFormTest, FailsWithOneReadErrorAndLeavesNothingBehind) {
  const BrokenCase& c = GetParam();
  TComponent owner(nullptr);
  TStringStream s(c.text);
  try {
    ReadRootComponent(s, &owner);
    ADD_FAILURE() << c.what;
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), c.error) << c.what;
  }
  EXPECT_EQ(owner.ComponentCount(), 0) << c.what;
  // The same into an existing root: the components read are freed again.
  TFixForm root(nullptr);
  TStringStream again(c.text);
  EXPECT_THROW(ReadComponent(again, &root), EReadError);
  EXPECT_EQ(root.ComponentCount(), 0) << c.what;
  // The root belongs to the caller and survives the failure, so the reader has to take back the
  // state it set on it.
  EXPECT_FALSE(root.ComponentState().Contains(csLoading));
  // Loaded comes after the entire form is read and its references are resolved, so no failure in
  // the table may have reached it, in either attempt.
  EXPECT_TRUE(LoadedLog().empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFormTest,
    ::testing::Values(
        BrokenCase{"unknown class", "object F: TFixForm\n  object X: TNope\n  end\nend\n",
                   "Error reading F.X: Class TNope not found (line 2)"},
        BrokenCase{"unknown property", "object F: TFixForm\n  Nope = 1\nend\n",
                   "Error reading F.Nope: Property Nope does not exist (line 2)"},
        BrokenCase{"unknown sub-property", "object F: TFixForm\n  Font.Nope = 1\nend\n",
                   "Error reading F.Font.Nope: Property Nope does not exist (line 2)"},
        BrokenCase{"path through a non-object", "object F: TFixForm\n  Caption.Length = 1\nend\n",
                   "Error reading F.Caption.Length: Property Caption does not exist (line 2)"},
        BrokenCase{"wrong value type",
                   "object F: TFixForm\n  object B: TFixControl\n    Left = 'x'\n  end\nend\n",
                   "Error reading F.B.Left: Invalid property value: Integer expected, string "
                   "found (line 3)"},
        BrokenCase{"value for a sub-object", "object F: TFixForm\n  Font = 1\nend\n",
                   "Error reading F.Font: Invalid property value: TFixFont expected, integer "
                   "found (line 2)"},
        BrokenCase{"out of range", "object F: TFixForm\n  Small = 300\nend\n",
                   "Error reading F.Small: Value 300 is out of range for ShortInt (line 2)"},
        BrokenCase{"unknown enumeration value", "object F: TFixForm\n  Align = faLeft\nend\n",
                   "Error reading F.Align: faLeft is not a value of TFixAlign (line 2)"},
        BrokenCase{"unknown set element", "object F: TFixForm\n  Options = [foX]\nend\n",
                   "Error reading F.Options: foX is not a value of TFixOption (line 2)"},
        BrokenCase{"duplicate name",
                   "object F: TFixForm\n  object B: TFixControl\n  end\n"
                   "  object b: TFixControl\n  end\nend\n",
                   "Error reading F.b: A component named b already exists (line 4)"},
        BrokenCase{"inherited component missing",
                   "object F: TFixForm\n  object B: TFixControl\n  end\n"
                   "  inherited C: TFixControl\n  end\nend\n",
                   "Error reading F.C: Inherited component C not found (line 4)"},
        BrokenCase{"unresolvable reference",
                   "object F: TFixForm\n  object B: TFixControl\n    Buddy = Nobody\n  end\nend\n",
                   "Error reading F.B.Buddy: Unresolved reference to Nobody (line 3)"},
        BrokenCase{"reference of the wrong class",
                   "object F: TFixForm\n  object B: TFixControl\n    Buddy = F\n  end\nend\n",
                   "Error reading F.B.Buddy: F is not a TFixControl (line 3)"},
        BrokenCase{"missing handler",
                   "object F: TFixForm\n  object B: TFixControl\n    OnClick = Gone\n  end\nend\n",
                   "Error reading F.B.OnClick: Method Gone not found in TFixForm (line 3)"},
        BrokenCase{"not a component", "object F: TFixForm\n  object I: TFixItem\n  end\nend\n",
                   "Error reading F.I: Class TFixItem is not a component (line 2)"},
        BrokenCase{"collection item property",
                   "object F: TFixForm\n  Items = <\n    item\n      Wrong = 1\n    end>\nend\n",
                   "Error reading F.Items[0].Wrong: Property Wrong does not exist (line 4)"},
        BrokenCase{"binary property with a string", "object F: TFixForm\n  Blob = 'x'\nend\n",
                   "Error reading F.Blob: Invalid property value: binary data expected, string "
                   "found (line 2)"},
        BrokenCase{"list property read incompletely",
                   "object F: TFixForm\n  Pair = (\n    1\n    'a'\n    2)\nend\n",
                   "Error reading F.Pair: List end expected (line 2)"},
        BrokenCase{"unknown root class", "object F: TNothing\nend\n",
                   "Error reading F: Class TNothing not found (line 1)"}));

// A form being designed has no code: a handler it lacks stays a name, which is
// written back, and a handler it has is bound as usual.
TEST_F(FilerTest, ADesignedFormKeepsHandlerNamesWithoutCode) {
  // Laid out exactly as the writer does it, including Left = 0 and Items = <>, since the output is
  // compared with it at the end.
  const std::string text =
      "object F: TFixForm\n  Left = 0\n  OnClick = FormClick\n  Items = <>\n"
      "  object B: TFixControl\n    Left = 0\n    OnClick = NotWrittenYet\n  end\nend\n";
  TFixForm form(nullptr);
  // Must be set before reading; without it NotWrittenYet would raise the missing handler error.
  form.SetDesigning(true);
  TStringStream in(text);
  ReadComponent(in, &form);
  auto* b = dynamic_cast<TFixControl*>(form.FindComponent("B"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FOnClick.HandlerName(), "NotWrittenYet");
  EXPECT_FALSE(b->FOnClick.Assigned());
  EXPECT_TRUE(form.FOnClick.Assigned());
  TStringStream out;
  WriteComponent(out, &form, sofText);
  EXPECT_EQ(out.DataString(), text);
}

// A component that is no control keeps the place the builder shows it at
// as "Left" and "Top" (16 bits each, signed), and leaves them out at 0.
class TPlaced : public TComponent {
  VITREL_CLASS(TPlaced, TComponent)
  using TComponent::TComponent;
};

TEST_F(FilerTest, NonVisualComponentsKeepTheirPlace) {
  RegisterClass(TPlaced::ClassInfo());
  const std::string text =
      "object F: TFixForm\n  Left = 0\n  Items = <>\n  object P: TPlaced\n    Left = 300\n"
      "    Top = -2\n  end\n  object Q: TPlaced\n  end\nend\n";
  TFixForm form(nullptr);
  TStringStream in(text);
  ReadComponent(in, &form);
  TComponent* p = form.FindComponent("P");
  // Top sits in the high half and Left in the low one: -2 is 0xFFFE and 300 is 0x012C.
  EXPECT_EQ(p->DesignInfo(), static_cast<int32_t>(0xFFFE012Cu));
  EXPECT_EQ(form.FindComponent("Q")->DesignInfo(), 0);
  TStringStream out;
  WriteComponent(out, &form, sofText);
  EXPECT_EQ(out.DataString(), text);
}

// A component whose Loaded fails, as a control that cannot build its
// picture would.
class TFailingLoad : public TComponent {
  VITREL_CLASS(TFailingLoad, TComponent)
  using TComponent::TComponent;
  // Throws a plain Exception, not an EReadError, so the reader has to catch it and add the path
  // and line itself.
  void Loaded() override {
    inherited::Loaded();
    throw Exception("no picture");
  }
};

TEST_F(FilerTest, AFailingLoadedIsAReadErrorThatFreesTheForm) {
  RegisterClass(TFailingLoad::ClassInfo());
  TComponent owner(nullptr);
  TStringStream s(
      "object F: TFixForm\n  object A: TFixControl\n  end\n"
      "  object Bad: TFailingLoad\n  end\nend\n");
  try {
    ReadRootComponent(s, &owner);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    // Placed at the object of the component that refused.
    EXPECT_EQ(e.Message(), "Error reading F.Bad: no picture (line 4)");
  }
  EXPECT_EQ(owner.ComponentCount(), 0);
  // The log keeps the names after the components are gone. Bad is missing because TFailingLoad
  // does not write to it.
  EXPECT_EQ(LoadedLog(), (std::vector<std::string>{"F", "A"}));
}

TEST_F(FilerTest, AReferenceInsideItemsThatALaterValueReplacesIsDropped) {
  // The second Items value frees the items of the first, whose reference
  // would otherwise be resolved into a freed item.
  TStringStream s(
      "object F: TFixForm\n  Items = <\n    item\n      Link = B\n    end>\n"
      "  Items = <\n    item\n      Caption = 'x'\n    end\n    item\n      Link = B\n"
      "    end>\n  object B: TFixControl\n  end\nend\n");
  TFixForm form(nullptr);
  ReadComponent(s, &form);
  ASSERT_EQ(form.Items()->Count(), 2);
  // B is declared after both Items values, so both links were still waiting when the first item
  // was freed. Only the link of the second list may be filled in.
  EXPECT_EQ(static_cast<TFixItem*>(form.Items()->Items(0))->Link(), nullptr);
  EXPECT_EQ(static_cast<TFixItem*>(form.Items()->Items(1))->Link(), form.FindComponent("B"));
}

TEST_F(FilerTest, NestingDeeperThanTheLimitIsRefused) {
  TFormObject root;
  root.ClassName = "TFixForm";
  root.Name = "F";
  // Stays valid because each Children vector gets just one element and so does not move it by
  // growing again.
  TFormObject* at = &root;
  // One level more than MaxDepth below the root, which makes 65 for the limit of 64 named in the
  // message.
  for (int i = 0; i < TReader::MaxDepth + 1; ++i) {
    at->Children.emplace_back();
    at = &at->Children.back();
    at->ClassName = "TFixControl";
    // The names differ, C0, C1 and so on, as a duplicate would be refused with another error
    // before the limit is reached.
    at->Name = "C" + std::to_string(i);
  }
  TComponent owner(nullptr);
  TReader reader;
  try {
    reader.ReadRootComponent(root, nullptr, &owner);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Components nested deeper than 64 levels"), std::string::npos)
        << e.Message();
  }
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST_F(FilerTest, BrokenBytesAndUnknownFormatsAreReadErrors) {
  std::unique_ptr<TFixForm> form = MakeFullForm();
  const std::vector<uint8_t> binary = WriteBinary(form.get());
  // 3 cuts inside the four-byte signature. 30 falls exactly behind the first property: 22 bytes of
  // signature, class and name plus 8 for Small. The last cut drops just the zero that closes the
  // form's child list, so even a form complete but for its end mark must be refused.
  for (size_t cut : {size_t{3}, size_t{30}, binary.size() / 2, binary.size() - 1}) {
    TComponent owner(nullptr);
    TMemoryStream s(std::vector<uint8_t>(binary.begin(), binary.begin() + cut));
    EXPECT_THROW(ReadRootComponent(s, &owner), EReadError) << cut;
    EXPECT_EQ(owner.ComponentCount(), 0);
  }
  TStringStream junk("hello");
  EXPECT_EQ(TestStreamFormat(junk), sofUnknown);
  try {
    ReadRootComponent(junk);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Invalid stream format");
  }
  TStringStream text("\xEF\xBB\xBF  object F: TFixForm\nend\n");
  EXPECT_EQ(TestStreamFormat(text), sofText);
  // Detecting the format must leave the position alone; otherwise a read that follows would start
  // in the middle of the text.
  EXPECT_EQ(text.Position(), 0);
}

}  // namespace
}  // namespace vitrel
