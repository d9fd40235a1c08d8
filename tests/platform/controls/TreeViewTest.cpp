// The tree view: its nodes in the stored forms of both dialects (read, shown
// and written back the same), bad node data, and mouse, keys and painting
// on the headless desktop.
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TreeView.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// Builds stored tree nodes byte by byte, wraps them in a small form's text and checks what the
// tree reads and writes back; further tests use keys, clicks and pixels on a live tree. Wide3,
// Ansi and Lcl append one node record to a Bytes, and TreeForm turns the result into a form.
// Records stand depth first and carry their child counts, so the order of the helper calls makes
// the tree. Shape turns a tree into one string to compare. The fixture's form is at (100, 100),
// which Click and At add to the coordinates they are given.
uint32_t Argb(TColor Color) {
  const auto rgb = static_cast<uint32_t>(ColorToRGB(Color));
  // Red is the low byte of a TColor but the third byte of a pixel, so red and blue change places:
  // 0x0000FF becomes 0xFFFF0000, with full alpha.
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Little-endian bytes as the stored forms hold them.
struct Bytes {
  // The raw bytes so far. The adders append here and return the object, so a record can be written
  // as one chain.
  std::string S;
  Bytes& I32(int32_t v) {
    // The value is shifted as unsigned, so a negative number gives its two's complement bytes: -7
    // becomes F9 FF FF FF.
    for (int i = 0; i < 4; ++i) S += char(uint32_t(v) >> (8 * i) & 0xFF);
    return *this;
  }
  Bytes& U16(uint16_t v) {
    S += char(v & 0xFF);
    S += char(v >> 8);
    return *this;
  }
  Bytes& U8(uint8_t v) {
    S += char(v);
    return *this;
  }
  Bytes& Raw(const std::string& v) {
    S += v;
    return *this;
  }
  std::string Hex() const {
    static const char* digits = "0123456789ABCDEF";
    std::string h;
    // Taking the bytes as unsigned char keeps those from 0x80 up from indexing the digits with a
    // negative number.
    for (unsigned char c : S) {
      h += digits[c >> 4];
      h += digits[c & 15];
    }
    return h;
  }
};

// A node of the classic wide form (version 3); Text is ASCII or given as
// UTF-16 units.
Bytes& Wide3(Bytes& b, const std::u16string& text, int32_t image, int32_t selected,
             int32_t children, uint32_t data = 0) {
  // The first number is the size of what follows it: seven numbers of 4 bytes and two single bytes
  // make 30, and each UTF-16 unit adds 2. "Skins" gives 30 + 10 = 40.
  b.I32(30 + 2 * int32_t(text.size())).I32(image).I32(selected).I32(-1).I32(-1).I32(int32_t(data));
  // The text length goes into a single byte, so a text passed here must not exceed 255 units.
  b.I32(children).I32(-1).U8(1).U8(uint8_t(text.size()));
  for (char16_t c : text) b.U16(c);
  return b;
}

Bytes& Ansi(Bytes& b, const std::string& latin1, int32_t image, int32_t children) {
  // After the size come six numbers of 4 bytes and one length byte, 25 in all, and then one byte
  // for each character: "Child" gives 30. The image index is written twice, so that the node looks
  // the same when selected.
  b.I32(25 + int32_t(latin1.size())).I32(image).I32(image).I32(-1).I32(-1).I32(0).I32(children);
  return b.U8(uint8_t(latin1.size())).Raw(latin1);
}

Bytes& Lcl(Bytes& b, const std::string& utf8, int32_t image, int32_t children, bool expanded) {
  // This record has no size in front, so a reader finds its end from the text length. That length
  // takes four bytes and counts UTF-8 bytes: the check mark of three bytes and " done" count as 8.
  // The expanded state is stored as well.
  b.I32(image).I32(image).I32(-1).I32(-1).I32(children).I32(0).U8(expanded ? 1 : 0);
  return b.I32(int32_t(utf8.size())).Raw(utf8);
}

class TreeViewTest : public ControlsTest {
 protected:
  std::unique_ptr<TForm> form{MakeForm(100, 100, 300, 200)};

  void SetUp() override {
    ControlsTest::SetUp();
    RegisterStandardControls();
    form->Show();
    Pump();
  }
  // Bad node data leaves here as an EReadError, which the tests of bad data catch.
  static std::unique_ptr<TForm> Read(const std::string& text) {
    TStringStream in(text);
    return std::unique_ptr<TForm>(dynamic_cast<TForm*>(ReadRootComponent(in)));
  }
  static std::string Write(TForm* f, TStreamOriginalFormat format = sofText) {
    TStringStream out;
    WriteComponent(out, f, format);
    return out.DataString();
  }
  static std::string TreeForm(const std::string& property, const Bytes& data,
                              const std::string& before = "") {
    return "object F: TForm\n" + before + "  object T: TTreeView\n    Left = 0\n    Top = 0\n" +
           "    Width = 121\n    Height = 97\n    Indent = 19\n    TabOrder = 0\n    Items." +
           property + " = {\n      " + data.Hex() + "}\n  end\nend\n";
  }
  TTreeView* Tree(int32_t x = 10, int32_t y = 10, int32_t w = 150, int32_t h = 120) {
    // The form owns the tree and deletes it, so a test that deletes nothing has nothing to clean
    // up.
    auto* tree = new TTreeView(form.get());
    tree->SetBounds(x, y, w, h);
    tree->SetParent(form.get());
    return tree;
  }
  void Click(int32_t x, int32_t y) {
    desktop.Click(100 + x, 100 + y);
    Pump();
  }
  void Key(uint16_t vk) {
    desktop.Key(vk);
    Pump();
  }
  uint32_t At(int32_t x, int32_t y) {
    Pump();
    return desktop.Screenshot(0xFF000000, Bounds(100 + x, 100 + y, 1, 1)).Pixel(0, 0);
  }
};

// The texts of a tree, depth first, each indented by its level and marked
// "+" when expanded.
std::string Shape(TTreeView* tree) {
  std::string s;
  // GetNext goes depth first and into collapsed nodes too, so hidden nodes are listed as well: "A;
  // A1; A2;" is a collapsed A with two children.
  for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
    s += std::string(size_t(n->Level()), ' ') + n->Text() + (n->Expanded() ? "+" : "") + ";";
  return s;
}

// One stored form: the property that holds it, its bytes, the tree they describe in the notation
// of Shape, and the format that the tree must remember for writing.
struct StoredCase {
  const char* What;
  const char* Property;
  Bytes Data;
  const char* Shape;
  TTreeNodeFormat Format;
};

std::vector<StoredCase> StoredCases() {
  std::vector<StoredCase> cases;
  {
    Bytes b;
    // The version byte is followed by the number of top nodes, 2. Deeper nodes are counted in
    // their parent's record: Skins announces two children, so the next two records belong to it
    // and Tray is the second top node.
    b.U8(3).I32(2);
    Wide3(b, u"Skins", 0, 1, 2, 0x1234);
    // The omega is one UTF-16 unit in the data and the two bytes CE A9 in the node's text.
    Wide3(b, u"\u03A9mega", 1, 1, 0);
    Wide3(b, u"Glass", 2, 2, 0);
    Wide3(b, u"Tray", 0, 0, 0);
    cases.push_back({"classic wide, version 3", "NodeData", b, "Skins; \xCE\xA9mega; Glass;Tray;",
                     tnfNodeData3});
  }
  {
    Bytes b;
    b.U8(1).I32(1);
    // A version 1 record lacks one number and one byte that version 3 has, so its fixed part is
    // 25: with three units the size is 31.
    b.I32(25 + 2 * 3).I32(4).I32(5).I32(-1).I32(-1).I32(0).I32(0).U8(3);
    for (char16_t c : std::u16string(u"One")) b.U16(c);
    cases.push_back({"classic wide, version 1", "NodeData", b, "One;", tnfNodeData1});
  }
  {
    Bytes b;
    // This form starts with the number of top nodes, with no version in front. Its texts are
    // Latin-1, so the single byte E9 becomes C3 A9 in the node's text.
    b.I32(1);
    Ansi(b, "Caf\xE9", 0, 1);
    Ansi(b, "Child", 1, 0);
    cases.push_back({"classic 8-bit", "Data", b, "Caf\xC3\xA9; Child;", tnfAnsiData});
  }
  {
    Bytes b;
    // The same property Data as for the 8-bit form, but here -7 and a 16-bit 2 come before the
    // number of top nodes.
    b.I32(-7).U16(2).I32(2);
    Lcl(b, "Root", 0, 1, true);
    Lcl(b, "\xE2\x9C\x93 done", 1, 0, false);
    Lcl(b, "Other", 0, 0, false);
    cases.push_back(
        {"the other dialect's", "Data", b, "Root+; \xE2\x9C\x93 done;Other;", tnfLclData});
  }
  return cases;
}

TEST_F(TreeViewTest, NodesOfEveryStoredFormReadAndWriteBackTheSameBytes) {
  for (const StoredCase& c : StoredCases()) {
    SCOPED_TRACE(c.What);
    const std::string text = TreeForm(c.Property, c.Data);
    std::unique_ptr<TForm> f = Read(text);
    ASSERT_TRUE(f);
    auto* tree = dynamic_cast<TTreeView*>(f->FindComponent("T"));
    EXPECT_EQ(Shape(tree), c.Shape);
    EXPECT_EQ(tree->Items()->StoredFormat(), c.Format);
    // The writer wraps hex at its own width; the bytes are what count.
    const std::string written = Write(f.get(), sofBinary);
    EXPECT_NE(written.find(c.Data.S), std::string::npos);
    const std::string name = std::string("Items.") + c.Property;
    // The binary format puts a name's length in one byte before it, so "Items.Data" is searched
    // for with a 10 in front.
    EXPECT_NE(written.find(char(name.size()) + name), std::string::npos);
    std::unique_ptr<TForm> again = Read(written);
    // A second pass must give the same bytes, so nothing that was written may be lost in reading.
    EXPECT_EQ(Write(again.get(), sofBinary), written);
  }
}

TEST_F(TreeViewTest, TheOtherDialectsOptionsSetTheSwitchesAndAreWrittenBackInstead) {
  Bytes b;
  b.I32(-7).U16(2).I32(1);
  Lcl(b, "one", -1, 0, false);
  const std::string options =
      "    DefaultItemHeight = 18\n"
      "    Indent = 19\n"
      "    TabOrder = 0\n"
      "    Options = [tvoAutoItemHeight, tvoHideSelection, tvoKeepCollapsedNodes, tvoReadOnly, "
      "tvoShowButtons, tvoShowRoot, tvoToolTips, tvoThemedDraw]\n";
  const std::string plain = "    Indent = 19\n    TabOrder = 0\n";
  std::string text = TreeForm("Data", b);
  // The lines in plain must match those of TreeForm exactly; if they are not found, replace
  // throws.
  text.replace(text.find(plain), plain.size(), options);
  std::unique_ptr<TForm> f = Read(text);
  ASSERT_TRUE(f);
  auto* tree = dynamic_cast<TTreeView*>(f->FindComponent("T"));
  // An option missing from the set counts as off: tvoShowLines is not there, so ShowLines is
  // false, while tvoReadOnly turns ReadOnly on.
  EXPECT_TRUE(tree->ReadOnly());
  EXPECT_FALSE(tree->ShowLines());
  EXPECT_TRUE(tree->ShowRoot());
  EXPECT_TRUE(tree->HideSelection());
  EXPECT_EQ(tree->RowHeight(), 18);
  const std::string written = Write(f.get());
  EXPECT_NE(written.find(options), std::string::npos) << written;
  EXPECT_EQ(written.find("    ShowLines"), std::string::npos) << written;
  // A switch changed in code shows in the set written.
  tree->SetShowLines(true);
  // The set is written in a fixed order, which puts the new tvoShowLines between its two
  // neighbours and not at the end.
  EXPECT_NE(Write(f.get()).find("tvoShowButtons, tvoShowLines, tvoShowRoot"), std::string::npos);
}

TEST_F(TreeViewTest, TheValuesOfANodeReadAreTheOnesItUses) {
  // Copied, because the vector it comes from ends with this statement. Depth first its nodes are
  // Skins 0, the omega node 1, Glass 2 and Tray 3.
  const StoredCase c = StoredCases()[0];
  std::unique_ptr<TForm> f = Read(TreeForm(c.Property, c.Data));
  TTreeNodes* items = dynamic_cast<TTreeView*>(f->FindComponent("T"))->Items();
  ASSERT_EQ(items->Count(), 4);
  TTreeNode* skins = items->Item(0);
  EXPECT_EQ(skins->ImageIndex(), 0);
  EXPECT_EQ(skins->SelectedIndex(), 1);
  EXPECT_EQ(skins->Count(), 2);
  // Skins was stored with 0x1234 in this place; taken over, it would be a pointer to nothing.
  EXPECT_EQ(skins->Data(), nullptr);  // a stored pointer value is never a pointer here
  EXPECT_EQ(items->Item(2)->Parent(), skins);
  EXPECT_EQ(items->Item(2)->ImageIndex(), 2);
  EXPECT_EQ(items->Item(3)->Parent(), nullptr);
  EXPECT_EQ(items->Item(3)->AbsoluteIndex(), 3);
}

TEST_F(TreeViewTest, TextsTheReadFormCannotHoldAreWrittenInOneThatCan) {
  TTreeView* tree = Tree();
  tree->SetName("T");
  form->SetName("F");
  // The classic records give the text length one byte, so 300 units do not fit and the writer must
  // move to the form whose length takes four bytes.
  const std::string longText(300, 'x');
  // Read is the format the tree is told it came from, and Written is the property that the writer
  // must choose for the text.
  struct {
    TTreeNodeFormat Read;
    std::string Text;
    const char* Written;
  } cases[] = {
      {tnfAnsiData, "\xCE\xA9", "NodeData"},  // beyond Latin-1
      {tnfNodeData3, longText, "Data"},       // beyond 255 units
      {tnfAnsiData, longText, "Data"},
      {tnfNodeData3, "plain", "NodeData"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Written);
    tree->Items()->Clear();
    // Setting the format by hand takes the place of reading a file, so one tree can stand for the
    // different sources.
    tree->Items()->SetStoredFormat(c.Read);
    tree->Items()->AddChild(tree->Items()->Add(nullptr, c.Text), "child");
    const std::string text = Write(form.get());
    EXPECT_NE(text.find(std::string("Items.") + c.Written + " = {"), std::string::npos) << text;
    std::unique_ptr<TForm> again = Read(text);
    auto* read = dynamic_cast<TTreeView*>(again->FindComponent("T"));
    EXPECT_EQ(Shape(read), c.Text + "; child;");
  }
}

// Broken node data and a part of the message that reading it must give.
struct BadCase {
  const char* What;
  const char* Property;
  Bytes Data;
  const char* Message;
};

std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases;
  {
    Bytes b;
    // Two top nodes are announced, but one record follows.
    b.U8(3).I32(2);
    Wide3(b, u"only one", 0, 0, 0);
    cases.push_back({"a node missing", "NodeData", b, "Tree nodes are cut short"});
  }
  {
    Bytes b;
    // No nodes are announced, so the version is the one thing to object to.
    b.U8(7).I32(0);
    cases.push_back({"unknown version", "NodeData", b, "Unsupported tree node data version 7"});
  }
  {
    Bytes b;
    b.U8(3).I32(1);
    // The size says 40, while a text of two units makes 30 + 4 = 34. The three numbers added after
    // the text supply more bytes than the size asks for, so the data is not simply cut short.
    b.I32(40).I32(0).I32(0).I32(-1).I32(-1).I32(0).I32(0).I32(-1).U8(1).U8(2);
    b.U16('a').U16('b').I32(0).I32(0).I32(0);
    cases.push_back({"size and text length disagree", "NodeData", b, "Invalid tree node data"});
  }
  {
    Bytes b;
    b.I32(-7).U16(2).I32(1);
    Lcl(b, "x", 0, -3, false);
    cases.push_back({"negative children", "Data", b, "Invalid tree node data"});
  }
  {
    Bytes b;
    b.I32(-7).U16(2).I32(1);
    // Written out by hand, since Lcl would store the true length: a million bytes of text are
    // announced and none follow.
    b.I32(0).I32(0).I32(-1).I32(-1).I32(0).I32(0).U8(0).I32(1000000);
    cases.push_back({"text longer than the data", "Data", b, "Tree nodes are cut short"});
  }
  {
    Bytes b;
    b.I32(-7).U16(2).I32(1);
    // A chain of nodes with one child each, closed by a leaf. The counts agree with the records,
    // so the depth is the one thing wrong.
    for (int i = 0; i < 300; ++i) Lcl(b, "", 0, 1, false);
    Lcl(b, "", 0, 0, false);
    cases.push_back({"nested 300 deep", "Data", b, "Tree nodes are nested too deeply"});
  }
  {
    Bytes b;
    // The nodes end with a count of zero, and the byte after it belongs to none.
    b.I32(-7).U16(2).I32(0).U8(0);
    cases.push_back({"bytes after the nodes", "Data", b, "Invalid tree node data"});
  }
  return cases;
}

TEST_F(TreeViewTest, BadNodeDataIsAReadErrorWithItsLine) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.What);
    try {
      Read(TreeForm(c.Property, c.Data));
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& e) {
      const std::string m = e.Message();
      EXPECT_NE(m.find(c.Message), std::string::npos) << m;
      EXPECT_NE(m.find("F.T.Items." + std::string(c.Property)), std::string::npos) << m;
      EXPECT_NE(m.find("(line 9)"), std::string::npos) << m;
    }
  }
}

TEST_F(TreeViewTest, AnImageIndexBeyondTheImagesIsAnErrorWithThePlaceOfTheTree) {
  for (const bool selectedBad : {false, true}) {
    SCOPED_TRACE(selectedBad);
    Bytes b;
    b.U8(3).I32(1);
    // The bad index 3 goes into one of the two fields by turns with -1 in the other, so both
    // fields have to be checked by the reader.
    Wide3(b, u"n", selectedBad ? -1 : 3, selectedBad ? 3 : -1, 0);
    const std::string before =
        "  object Images: TImageList\n  end\n";  // no images: 0 and up are out of range
    const std::string text = TreeForm("NodeData", b, before);
    const std::string withImages = text.substr(0, text.find("    Indent")) +
                                   "    Images = Images\n" + text.substr(text.find("    Indent"));
    TStringStream textIn(withImages), binary;
    // The conversion does not look at the index; the error comes when the result is read.
    ObjectTextToBinary(textIn, binary);
    // The text form names the line of "object T: TTreeView", the binary
    // form the offset of the tree's object.
    for (const auto& [form, place] : {std::pair{withImages, std::string("(line 4)")},
                                      std::pair{binary.DataString(), std::string("(offset ")}}) {
      try {
        Read(form);
        ADD_FAILURE() << "read";
      } catch (const EReadError& e) {
        const std::string m = e.Message();
        EXPECT_NE(m.find("Image index 3 is out of range (the list has 0 images)"),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find("F.T"), std::string::npos) << m;
        EXPECT_NE(m.find(place), std::string::npos) << m;
      }
    }
  }
  // Without an image list the indexes are only kept.
  Bytes b;
  b.U8(3).I32(1);
  Wide3(b, u"n", 7, 7, 0);
  EXPECT_NO_THROW(Read(TreeForm("NodeData", b)));
}

// A tree of two parents with two children each, and a last leaf.
void Fill(TTreeView* tree) {
  // Depth first the nodes are A 0, A1 1, A2 2, B 3, B1 4, B2 5 and C 6, so Item(3) in the tests is
  // B. The parents start collapsed, so A, B and C are the rows shown.
  TTreeNodes* items = tree->Items();
  TTreeNode* a = items->Add(nullptr, "A");
  items->AddChild(a, "A1");
  items->AddChild(a, "A2");
  TTreeNode* b = items->Add(nullptr, "B");
  items->AddChild(b, "B1");
  items->AddChild(b, "B2");
  items->Add(nullptr, "C");
}

TEST_F(TreeViewTest, ClicksOnButtonsExpandAndOnRowsSelectTellingTheEventsInOrder) {
  TTreeView* tree = Tree();
  Fill(tree);
  std::vector<std::string> log;
  bool refuse = false;
  // The handlers share one log, so their order can be compared. The refuse switch makes this one
  // and OnChanging say no.
  tree->OnExpanding = [&](TObject*, TTreeNode* n, bool& allow) {
    log.push_back("expanding " + n->Text());
    allow = !refuse;
  };
  tree->OnExpanded = [&](TObject*, TTreeNode* n) { log.push_back("expanded " + n->Text()); };
  tree->OnCollapsing = [&](TObject*, TTreeNode* n, bool&) {
    log.push_back("collapsing " + n->Text());
  };
  tree->OnCollapsed = [&](TObject*, TTreeNode* n) { log.push_back("collapsed " + n->Text()); };
  tree->OnChanging = [&](TObject*, TTreeNode* n, bool& allow) {
    log.push_back("changing " + (n ? n->Text() : std::string("-")));
    allow = !refuse;
  };
  tree->OnChange = [&](TObject*, TTreeNode* n) { log.push_back("change " + n->Text()); };
  TTreeNode* a = tree->Items()->Item(0);
  const TRect button = tree->ButtonRect(a);
  ASSERT_FALSE(button.IsEmpty());
  // ButtonRect is relative to the tree, so the tree's place of 10 is added; 4 more lands inside
  // the button.
  Click(10 + button.Left + 4, 10 + button.Top + 4);
  EXPECT_TRUE(a->Expanded());
  const int32_t h = tree->RowHeight();
  Click(10 + 80, 10 + 2 + h * 2 + 5);  // the third row: A2
  EXPECT_EQ(tree->Selected()->Text(), "A2");
  refuse = true;
  // The refused change leaves "changing A" in the log with no "change A" after it.
  Click(10 + 80, 10 + 2 + 5);
  EXPECT_EQ(tree->Selected()->Text(), "A2");
  refuse = false;
  // Collapsing A hides A2: the selection moves up to A.
  Click(10 + button.Left + 4, 10 + button.Top + 4);
  EXPECT_FALSE(a->Expanded());
  EXPECT_EQ(tree->Selected(), a);
  // The second "changing A" belongs to the collapse. It stands between "collapsing" and
  // "collapsed", so the selection has moved before the collapse is reported as done.
  EXPECT_EQ(log, (std::vector<std::string>{"expanding A", "expanded A", "changing A2", "change A2",
                                           "changing A", "collapsing A", "changing A", "change A",
                                           "collapsed A"}));
  // A double click on a row expands it.
  desktop.DoubleClick(100 + 10 + 80, 100 + 10 + 2 + 5);
  Pump();
  EXPECT_TRUE(a->Expanded());
}

// A key with the selected text and the tree's shape, in the notation of Shape, that it must lead
// to.
struct KeyCase {
  WORD Key;
  const char* Selected;  // after the key
  const char* Shape;
};

TEST_F(TreeViewTest, KeysMoveTheSelectionAndExpandAndCollapse) {
  TTreeView* tree = Tree();
  Fill(tree);
  tree->SetFocus();
  // One walk, in which an entry starts from the state the one before it left. Right first expands
  // A and then enters it; Left first goes from B2 to its parent B and then collapses that. Down
  // and End skip hidden nodes, as Down from A2 reaches B.
  const KeyCase keys[] = {
      {VK_DOWN, "A", "A; A1; A2;B; B1; B2;C;"},  // nothing selected: the first node
      {VK_RIGHT, "A", "A+; A1; A2;B; B1; B2;C;"},   {VK_RIGHT, "A1", "A+; A1; A2;B; B1; B2;C;"},
      {VK_DOWN, "A2", "A+; A1; A2;B; B1; B2;C;"},   {VK_DOWN, "B", "A+; A1; A2;B; B1; B2;C;"},
      {VK_ADD, "B", "A+; A1; A2;B+; B1; B2;C;"},    {VK_END, "C", "A+; A1; A2;B+; B1; B2;C;"},
      {VK_UP, "B2", "A+; A1; A2;B+; B1; B2;C;"},    {VK_LEFT, "B", "A+; A1; A2;B+; B1; B2;C;"},
      {VK_LEFT, "B", "A+; A1; A2;B; B1; B2;C;"},    {VK_HOME, "A", "A+; A1; A2;B; B1; B2;C;"},
      {VK_SUBTRACT, "A", "A; A1; A2;B; B1; B2;C;"}, {VK_MULTIPLY, "A", "A+; A1; A2;B; B1; B2;C;"},
  };
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.Key);
    Key(k.Key);
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Selected()->Text(), k.Selected);
    EXPECT_EQ(Shape(tree), k.Shape);
  }
  // The main keyboard's - and + do the same.
  desktop.Type("-");
  Pump();
  EXPECT_FALSE(tree->Selected()->Expanded());
  desktop.Type("+");
  Pump();
  EXPECT_TRUE(tree->Selected()->Expanded());
}

TEST_F(TreeViewTest, F2EditsTheSelectedTextUnlessReadOnlyOrRefused) {
  TTreeView* tree = Tree();
  Fill(tree);
  TTreeNode* b = tree->Items()->Item(3);
  tree->SetSelected(b);
  tree->SetFocus();
  std::vector<std::string> log;
  bool refuse = false;
  tree->OnEditing = [&](TObject*, TTreeNode* n, bool& allow) {
    log.push_back("editing " + n->Text());
    allow = !refuse;
  };
  // The handler may change the text, and what it leaves in s is kept: "Bee" becomes "Bee!". The
  // node still has its former text at this point, hence "edited B to Bee".
  tree->OnEdited = [&](TObject*, TTreeNode* n, std::string& s) {
    log.push_back("edited " + n->Text() + " to " + s);
    s += "!";
  };
  Key(VK_F1 + 1);
  ASSERT_TRUE(tree->IsEditing());
  EXPECT_EQ(tree->EditingNode(), b);
  // A is collapsed, so B is on the second row: the frame of 2 and one row height down.
  EXPECT_EQ(tree->InplaceEditor()->Top(), 2 + tree->RowHeight());  // over B's row
  desktop.Type("Bee");  // replaces the text, all selected
  Key(VK_RETURN);
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(b->Text(), "Bee!");
  EXPECT_TRUE(tree->Focused());
  // Escape takes the text back.
  Key(VK_F1 + 1);
  desktop.Type("zzz");
  Key(VK_ESCAPE);
  EXPECT_EQ(b->Text(), "Bee!");
  // Refused, or read-only: no editor.
  refuse = true;
  Key(VK_F1 + 1);
  EXPECT_FALSE(tree->IsEditing());
  refuse = false;
  tree->SetReadOnly(true);
  Key(VK_F1 + 1);
  EXPECT_FALSE(tree->IsEditing());
  // Four entries: the first F2, its accepted text, the F2 ended by Escape and the refused one. The
  // read-only tree adds none, so the handler is not even asked then.
  EXPECT_EQ(log, (std::vector<std::string>{"editing B", "edited B to Bee", "editing Bee!",
                                           "editing Bee!"}));
  // A node deleted while edited takes its editor with it.
  tree->SetReadOnly(false);
  ASSERT_TRUE(b->EditText());
  // The node is destroyed here, so b must not be used after this line.
  b->Delete();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(tree->EditingNode(), nullptr);
}

TEST_F(TreeViewTest, ThePaintedRowsShowButtonsLinesAndTheSelection) {
  TTreeView* tree = Tree();
  Fill(tree);
  // The tree does not have the focus in this test, so the selection must be told to stay visible
  // without it.
  tree->SetHideSelection(false);
  TTreeNode* b = tree->Items()->Item(3);
  tree->SetSelected(b);
  const TRect button = tree->ButtonRect(b);
  const int32_t h = tree->RowHeight();
  const int32_t y = 10 + 2 + h + h / 2;  // the middle of B's row
  // The upright of the plus and the lines between the nodes share this column in the middle of the
  // button.
  const int32_t lineX = 10 + button.Left + 4;
  // Points are in the form's coordinates: 10 for the tree's place and, for the rows, 2 for its
  // frame. The last point is 2 above the lower end of C's row, where the line coming down from B
  // must have ended.
  struct {
    const char* What;
    int32_t X, Y;
    TColor Color;
  } pixels[] = {
      {"button frame", 10 + button.Left, y, clBtnShadow},
      {"the plus's upright: B is collapsed", lineX, 10 + button.Top + 3, clWindowText},
      {"inside the button", 10 + button.Left + 2, 10 + button.Top + 2, clWindow},
      {"line up to A", lineX, 10 + 2 + h + 1, clBtnShadow},
      {"line from the button to the text", 10 + button.Right + 1, y, clBtnShadow},
      {"selected text", 10 + tree->ContentLeft(b) + 1, y - 5, clHighlight},
      {"beyond the text", 10 + 140, y, clWindow},
      {"no line below the last node", lineX, 10 + 2 + h * 2 + h - 2, clWindow},
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(p.What);
    EXPECT_EQ(At(p.X, p.Y), Argb(p.Color));
  }
  // Without lines and buttons the row is plain.
  tree->SetShowLines(false);
  tree->SetShowButtons(false);
  // These are the two points that showed the button's frame and the line above.
  EXPECT_EQ(At(10 + button.Left, y), Argb(clWindow));
  EXPECT_EQ(At(10 + button.Right + 1, y), Argb(clWindow));
}

TEST_F(TreeViewTest, AnImageListGivesEachNodeItsImageAndTheSelectedOneItsOther) {
  auto* images = new TImageList(form.get());
  images->SetWidth(8);
  images->SetHeight(8);
  for (const uint8_t red : {255, 0}) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(8, 8);
    // The bytes of a pixel are blue, green, red and alpha. The first round gives 0, 0, 255, 255,
    // which is red and becomes image 0; the second gives 0, 255, 0, 255, lime, as image 1.
    const uint8_t px[4] = {0, uint8_t(255 - red), red, 255};  // red, then lime
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x)
        std::memcpy(static_cast<uint8_t*>(bitmap.ScanLine(y)) + x * 4, px, 4);
    images->Add(&bitmap, nullptr);
  }
  TTreeView* tree = Tree();
  tree->SetImages(images);
  TTreeNode* n = tree->Items()->Add(nullptr, "n");
  n->SetImageIndex(0);
  n->SetSelectedIndex(1);
  // A point 4 into the image, which is 8 wide, at the middle of the row.
  const int32_t x = 10 + tree->ContentLeft(n) + 4, y = 10 + 2 + tree->RowHeight() / 2;
  EXPECT_EQ(At(x, y), Argb(clRed));
  tree->SetSelected(n);
  EXPECT_EQ(At(x, y), Argb(clLime));
  // The list goes before the form that owns it. The tree must drop its reference, or the next
  // painting would use a destroyed list.
  delete images;  // the tree lets go of it
  EXPECT_EQ(tree->Images(), nullptr);
  EXPECT_NE(At(x, y), Argb(clLime));
}

TEST_F(TreeViewTest, ManyRowsScrollWithTheWheelTheBarAndTheSelection) {
  TTreeView* tree = Tree(10, 10, 150, 4 + 5 * 17);  // five rows
  for (int i = 0; i < 20; ++i) tree->Items()->Add(nullptr, "n" + std::to_string(i));
  Pump();
  EXPECT_EQ(tree->TopIndex(), 0);
  // One notch moves three rows, so the top index goes from 0 to 3.
  desktop.Wheel(100 + 50, 100 + 40, -120);
  Pump();
  EXPECT_EQ(tree->TopIndex(), 3);
  tree->SetFocus();
  Key(VK_END);
  // With five of the 20 rows in view, the last one is at the bottom when the top index is 20 - 5 =
  // 15.
  EXPECT_EQ(tree->TopIndex(), 15);
  // The point lies 3 into the fifth row in view, and 15 + 4 is row 19.
  EXPECT_EQ(tree->GetNodeAt(20, 2 + 4 * 17 + 3)->Text(), "n19");
  // A click in the trough above the thumb (below the arrow button) pages back.
  Click(10 + 150 - 2 - 8, 10 + 2 + 16 + 3);
  // A page is five rows, so 15 becomes 10. Scrolling with the bar leaves the selection on n19, as
  // seen further down.
  EXPECT_EQ(tree->TopIndex(), 10);
  // Deleting rows keeps the view inside them; deleting the selection
  // leaves none.
  for (int i = 0; i < 17; ++i) tree->Items()->Delete(tree->Items()->GetFirstNode());
  EXPECT_EQ(tree->TopIndex(), 0);
  EXPECT_EQ(tree->Selected()->Text(), "n19");
  tree->Selected()->Delete();
  EXPECT_EQ(tree->Selected(), nullptr);
}

}  // namespace
}  // namespace vitrel::testing
