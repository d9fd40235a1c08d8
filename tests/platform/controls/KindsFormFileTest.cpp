// Form files using the standard control kinds: they read, show and write
// back the same bytes (text and binary); bad values name their line.
#include <string>
#include <vector>

#include "platform/controls/BitBtn.h"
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
#include "platform/controls/StandardControls.h"
#include "platform/controls/TabSheet.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ToolButton.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/FormText.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel::testing {
namespace {

// Every kind with its settings as the editor windows use them.
constexpr const char* kEveryKind = R"(object KindsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Viewer'
  ClientHeight = 387
  ClientWidth = 513
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 513
    Height = 49
    Align = alTop
    BevelOuter = bvNone
    Color = clGray
    TabOrder = 0
    object Label10: TLabel
      Left = 16
      Top = 12
      Width = 120
      Height = 19
      Caption = 'Bitmap Collection'
      ParentFont = False
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -16
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      Transparent = True
    end
  end
  object ScrollBox1: TScrollBox
    Left = 9
    Top = 57
    Width = 296
    Height = 259
    Anchors = [akLeft, akTop, akRight, akBottom]
    Color = clSilver
    TabOrder = 2
    object Image1: TImage
      Left = 0
      Top = 0
      Width = 292
      Height = 244
      Align = alCustom
    end
  end
  object SpeedButton1: TSpeedButton
    Left = 312
    Top = 56
    Width = 75
    Height = 25
    Anchors = [akTop, akRight]
    Caption = 'Move Up'
    Layout = blGlyphRight
    Margin = 8
    Spacing = 2
    Transparent = False
  end
  object ListBox1: TListBox
    Left = 392
    Top = 56
    Width = 113
    Height = 276
    Anchors = [akTop, akRight, akBottom]
    Items.Strings = (
      '0-TBitmap32Item'
      '1-TBitmap32Item')
    ItemIndex = 1
    MultiSelect = True
    Style = lbOwnerDrawFixed
    TabOrder = 1
  end
  object Bevel1: TBevel
    Left = 8
    Top = 346
    Width = 497
    Height = 3
    Anchors = [akLeft, akRight, akBottom]
    Shape = bsTopLine
  end
  object BitBtn1: TBitBtn
    Left = 352
    Top = 355
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'Ok'
    Default = True
    TabOrder = 3
    Kind = bkOK
  end
  object BitBtn2: TBitBtn
    Left = 432
    Top = 355
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    TabOrder = 4
    Kind = bkCancel
  end
  object ToolBar1: TToolBar
    Left = 0
    Top = 49
    Width = 513
    Height = 29
    ButtonWidth = 33
    TabOrder = 5
    object ToolButton1: TToolButton
      Left = 0
      Top = 2
      Width = 33
      Height = 22
      Style = tbsDropDown
    end
    object ToolButton2: TToolButton
      Left = 33
      Top = 2
      Width = 33
      Height = 22
      ImageIndex = 1
    end
  end
  object ListView1: TListView
    Left = 0
    Top = 78
    Width = 207
    Height = 100
    Columns = <
      item
        AutoSize = True
      end>
    DragMode = dmAutomatic
    HideSelection = False
    Items.Data = {
      020000000000000000000000050000006669727374FFFFFFFF01000000060000
      007365636F6E6403000000737562}
    MultiSelect = True
    ReadOnly = True
    RowSelect = True
    ShowColumnHeaders = False
    TabOrder = 6
    ViewStyle = vsReport
  end
end
)";

// The kinds a person opening an ordinary dialog expects besides those.
constexpr const char* kMoreKinds = R"(object MoreForm: TForm
  Left = 0
  Top = 0
  Caption = 'Settings'
  ClientHeight = 200
  ClientWidth = 300
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  Position = poWorkAreaCenter
  TextHeight = 13
  LCLVersion = '3.0.0.3'
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    MaxLength = 20
    PasswordChar = '*'
    TabOrder = 0
    Text = 'secret'
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 36
    Width = 97
    Height = 17
    Caption = 'Remember'
    Checked = True
    State = cbChecked
    TabOrder = 1
  end
  object ComboBox1: TComboBox
    Left = 8
    Top = 60
    Width = 145
    Height = 21
    Items.Strings = (
      'Small'
      'Large')
    ItemIndex = 1
    Style = csDropDownList
    TabOrder = 2
    Text = 'Large'
  end
  object PageControl1: TPageControl
    Left = 160
    Top = 8
    Width = 130
    Height = 100
    ActivePage = TabSheet2
    TabOrder = 3
    object TabSheet1: TTabSheet
      Caption = 'One'
    end
    object TabSheet2: TTabSheet
      Caption = 'Two'
      TabVisible = False
    end
  end
  object Splitter1: TSplitter
    Left = 0
    Top = 0
    Width = 3
    Height = 181
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 181
    Width = 300
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 80
      end
      item
        Bevel = pbNone
      end>
    SizeGrip = False
  end
end
)";

// Reads and writes forms in memory for the tests below. Both formats travel in a std::string, so
// the result of Write can go straight back into Read.
class KindsFormFileTest : public ControlsTest {
 protected:
  // The base setup runs first; the control classes are then registered, since Read builds
  // components from the class names written in the form.
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterStandardControls();
  }
  // ReadRootComponent takes text and binary alike, so the format is not passed in. A root of
  // another class than TForm gives null, and read errors reach the caller as exceptions.
  static std::unique_ptr<TForm> Read(const std::string& text) {
    TStringStream in(text);
    return std::unique_ptr<TForm>(dynamic_cast<TForm*>(ReadRootComponent(in)));
  }
  static std::string Write(TForm* form, TStreamOriginalFormat format) {
    TStringStream out;
    WriteComponent(out, form, format);
    return out.DataString();
  }
  // A missing name and a component of another type end the same way: the failure is recorded under
  // the name and null is returned. The check is not a fatal one because gtest's ASSERT macros need
  // a function that returns void.
  template <class T>
  static T* Find(TForm* form, const std::string& name) {
    auto* c = dynamic_cast<T*>(form->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
};

TEST_F(KindsFormFileTest, AFormWithEveryKindWritesBackTheSameTextAndBinaryBytes) {
  std::unique_ptr<TForm> form = Read(kEveryKind);
  ASSERT_TRUE(form);
  // The output must equal the input byte for byte, so the text constants have to keep the writer's
  // own layout: property order, indentation and the places where hex lines break.
  EXPECT_EQ(Write(form.get(), sofText), kEveryKind);

  // There is no binary input to compare with, so the first binary output serves as the reference.
  // Going back to text afterwards shows that the binary form lost nothing the text had.
  const std::string binary = Write(form.get(), sofBinary);
  std::unique_ptr<TForm> again = Read(binary);
  EXPECT_EQ(Write(again.get(), sofBinary), binary);
  EXPECT_EQ(Write(again.get(), sofText), kEveryKind);
}

TEST_F(KindsFormFileTest, TheCommonDialogKindsWriteBackTheSameBytesToo) {
  std::unique_ptr<TForm> form = Read(kMoreKinds);
  ASSERT_TRUE(form);
  EXPECT_EQ(Write(form.get(), sofText), kMoreKinds);
  const std::string binary = Write(form.get(), sofBinary);
  EXPECT_EQ(Write(Read(binary).get(), sofBinary), binary);
  auto* pages = Find<TPageControl>(form.get(), "PageControl1");
  // ActivePage is written before the page it names, so the name can be resolved only once
  // TabSheet2 has been read.
  EXPECT_EQ(pages->ActivePage(), Find<TTabSheet>(form.get(), "TabSheet2"));
  EXPECT_EQ(pages->TabIndex(), -1);  // the active page's tab is hidden
  EXPECT_EQ(Find<TComboBox>(form.get(), "ComboBox1")->ItemIndex(), 1);
  EXPECT_EQ(Find<TEdit>(form.get(), "Edit1")->Text(), "secret");
}

TEST_F(KindsFormFileTest, TheValuesReadAreTheOnesTheKindsUse) {
  std::unique_ptr<TForm> form = Read(kEveryKind);
  auto* list = Find<TListBox>(form.get(), "ListBox1");
  EXPECT_EQ(list->Items()->Count(), 2);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
  auto* ok = Find<TBitBtn>(form.get(), "BitBtn1");
  EXPECT_EQ(ok->Caption(), "Ok");  // stored before the kind, and kept
  // Neither button stores a ModalResult: Kind sets it. BitBtn2 has no Caption either, so its text
  // comes from the kind as well.
  EXPECT_EQ(ok->ModalResult(), mrOk);
  auto* cancel = Find<TBitBtn>(form.get(), "BitBtn2");
  EXPECT_EQ(cancel->Caption(), "Cancel");
  EXPECT_EQ(cancel->ModalResult(), mrCancel);
  EXPECT_TRUE(cancel->Cancel());
  auto* speed = Find<TSpeedButton>(form.get(), "SpeedButton1");
  EXPECT_EQ(speed->Layout(), blGlyphRight);
  EXPECT_EQ(speed->Margin(), 8);
  EXPECT_FALSE(speed->Transparent());
  auto* view = Find<TListView>(form.get(), "ListView1");
  ASSERT_EQ(view->Items()->Count(), 2);
  EXPECT_EQ(view->Items()->Item(0)->Caption(), "first");
  EXPECT_EQ(view->Items()->Item(1)->Caption(), "second");
  EXPECT_EQ(view->Items()->Item(0)->ImageIndex(), 0);
  EXPECT_EQ(view->Items()->Item(1)->ImageIndex(), -1);
  EXPECT_EQ(view->Items()->Item(1)->SubItems()->Strings(0), "sub");
  EXPECT_EQ(view->ColumnWidth(0), 207 - 4);  // the auto-sized column fills the rows
  auto* bar = Find<TToolBar>(form.get(), "ToolBar1");
  ASSERT_EQ(bar->ButtonCount(), 2);
  EXPECT_EQ(bar->Buttons(1)->Left(), 33);
  EXPECT_EQ(bar->Buttons(1)->Width(), 33);
}

std::string FormWith(const std::string& cls, const std::string& lines) {
  return "object F: TForm\n  object C: " + cls + "\n" + lines + "  end\nend\n";
}

struct BadCase {
  const char* Class;
  const char* Lines;
  const char* Message;  // part of the error
};

// Some values are wrong by themselves, such as an unknown property or enum name. Others are wrong
// only against the rest of the control, such as ItemIndex = 5 in a list of one item.
const BadCase kBad[] = {
    {"TListBox", "    Left = 1\n    Frobnicate = 3\n", "line 4"},
    {"TListBox", "    Items.Strings = (\n      'a')\n    ItemIndex = 5\n",
     "List index out of bounds (5)"},
    {"TListBox", "    ItemIndex = 3\n", "List index out of bounds (3)"},
    {"TPanel", "    BevelOuter = bvSideways\n", "line 3"},
    {"TListView", "    Items.Data = {\n      05000000}\n", "List view rows are cut short"},
    {"TImage", "    Picture.Data = {\n      0454466F6F0102}\n", "Unknown picture class TFoo"},
    {"TImage", "    Picture.Data = {\n      09544D65746166696C6500}\n",
     "TMetafile pictures are not supported"},
    // Sizes whose product overflows.
    {"TImageList", "    Bitmap = {\n      5654494C0100FFFFFF7FFFFFFF7F01000000}\n",
     "Invalid image list data"},
};

TEST_F(KindsFormFileTest, BadValuesAreReadErrorsNamingTheControlAndTheirPlace) {
  for (const BadCase& c : kBad) {
    SCOPED_TRACE(c.Lines);
    try {
      // The form is dropped at once, since reading it at all is already a failure. An exception of
      // another type than EReadError is not caught and fails the test, so errors raised by the
      // controls have to arrive as read errors.
      Read(FormWith(c.Class, c.Lines));
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& e) {
      const std::string m = e.Message();
      EXPECT_NE(m.find(c.Message), std::string::npos) << m;
      EXPECT_NE(m.find("F.C"), std::string::npos) << m;
    }
  }
}

TEST_F(KindsFormFileTest, AnImageIndexBeyondTheToolBarsImagesIsAnError) {
  // The image list is written without a Bitmap and so holds no images, which puts index 4 out of
  // range.
  const std::string text =
      "object F: TForm\n  object Images: TImageList\n  end\n"
      "  object Bar: TToolBar\n    Images = Images\n"
      "    object B: TToolButton\n      ImageIndex = 4\n    end\n  end\nend\n";
  try {
    Read(text);
    FAIL() << "read";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Image index 4 is out of range"), std::string::npos) << e.Message();
  }
}

// Indexes into items or images that are read later: each kind checks them
// once the form is read. Out of range, the error names the component, the
// property and the line (text) or offset (binary) it was read from; in range,
// the same form reads. "%" in a case stands for the index written.
struct IndexCase {
  const char* Objects;  // below an image list "Images" of two 1 x 1 images
  const char* Bad;
  // Good and Bad differ just in the value put for "%", so the good form shows that the index, and
  // nothing else in the text, caused the error.
  const char* Good;
  const char* Property;  // component.property the error names
  const char* Message;
};

// In several cases ItemIndex stands before its items, so a check made while reading the property
// would reject a good form too. -2 is used because -1 is valid and means no selection. The list
// view's "%" is a single hex digit inside a data block, so its value must stay one digit or the
// digits no longer pair up. The last case holds a page name: Stray exists, but in another page
// control.
const IndexCase kIndexes[] = {
    {"  object C: TListBox\n    ItemIndex = %\n    Items.Strings = (\n      'a'\n      'b')\n"
     "  end\n",
     "2", "1", "C.ItemIndex", "List index out of bounds (2)"},
    {"  object C: TListBox\n    Items.Strings = (\n      'a')\n    ItemIndex = %\n  end\n", "-2",
     "-1", "C.ItemIndex", "List index out of bounds (-2)"},
    {"  object C: TComboBox\n    ItemIndex = %\n    Items.Strings = (\n      'a'\n      'b')\n"
     "  end\n",
     "2", "1", "C.ItemIndex", "List index out of bounds (2)"},
    {"  object C: TRadioGroup\n    ItemIndex = %\n    Items.Strings = (\n      'a'\n      'b')\n"
     "  end\n",
     "5", "0", "C.ItemIndex", "List index out of bounds (5)"},
    {"  object Bar: TToolBar\n    Images = Images\n    object B: TToolButton\n"
     "      ImageIndex = %\n    end\n  end\n",
     "2", "1", "B.ImageIndex", "Image index 2 is out of range (the list has 2 images)"},
    {"  object Actions: TActionList\n    Images = Images\n    object A: TAction\n"
     "      Caption = 'a'\n      ImageIndex = %\n    end\n  end\n",
     "7", "0", "A.ImageIndex", "Image index 7 is out of range (the list has 2 images)"},
    {"  object Menu: TMainMenu\n    Images = Images\n    object File: TMenuItem\n"
     "      object Open: TMenuItem\n        ImageIndex = %\n      end\n    end\n  end\n",
     "2", "1", "Open.ImageIndex", "Image index 2 is out of range (the list has 2 images)"},
    {"  object Pages: TPageControl\n    Images = Images\n    object Page1: TTabSheet\n"
     "      ImageIndex = %\n    end\n  end\n",
     "3", "1", "Page1.ImageIndex", "Image index 3 is out of range (the list has 2 images)"},
    {"  object View: TListView\n    LargeImages = Images\n    SmallImages = Images\n"
     "    ViewStyle = vsReport\n    Items.Data = {\n      010000000%0000000000000001000000" "61}\n"
     "  end\n",
     "2", "1", "View.Items.Data", "Image index 2 is out of range (the list has 2 images)"},
    {"  object Other: TPageControl\n    object Stray: TTabSheet\n    end\n  end\n"
     "  object Pages: TPageControl\n    ActivePage = %\n    object Page1: TTabSheet\n"
     "    end\n  end\n",
     "Stray", "Page1", "Pages.ActivePage", "Page 'Stray' is not a page of 'Pages'"},
};

std::string WithIndex(const char* objects, const char* index) {
  std::string text =
      "object F: TForm\n  object Images: TImageList\n    Bitmap = {\n"
      "      5654494C0100010000000100000002000000FF0000FF00FF00FF}\n  end\n" +
      std::string(objects) + "end\n";
  // Replaces the first "%", so a case needs exactly one. With none, find returns npos and replace
  // throws std::out_of_range.
  text.replace(text.find('%'), 1, index);
  return text;
}

TEST_F(KindsFormFileTest, IndexesPointingNowhereAreReadErrorsAtTheirLineOrOffset) {
  for (const IndexCase& c : kIndexes) {
    SCOPED_TRACE(c.Property);
    const std::string bad = WithIndex(c.Objects, c.Bad);
    // The line the property is written on.
    const std::string property = std::string(c.Property).substr(std::string(c.Property).find('.') + 1);
    int line = 0;
    for (size_t start = 0, n = 1; start < bad.size(); start = bad.find('\n', start) + 1, ++n)
      if (bad.compare(bad.find_first_not_of(' ', start), property.size() + 3, property + " = ") == 0)
        line = int(n);
    ASSERT_GT(line, 0);
    try {
      Read(bad);
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& e) {
      const std::string m = e.Message();
      // The path is the form, the component and the property. Parents in between are left out: a
      // button inside Bar is named F.B.ImageIndex, not F.Bar.B.ImageIndex.
      EXPECT_NE(m.find(std::string("Error reading F.") + c.Property + ": "), std::string::npos) << m;
      EXPECT_NE(m.find(c.Message), std::string::npos) << m;
      EXPECT_NE(m.find(Format("(line %d)", line)), std::string::npos) << m;
    }
    try {
      // Converting the text does not check the index, which is what lets a bad one reach the
      // binary reader. Binary data has no lines, so the error gives an offset instead.
      TMemoryStream in(WriteBinaryForm(ReadTextForm(bad)));
      std::unique_ptr<TComponent>(ReadRootComponent(in));
      ADD_FAILURE() << "binary form read without an error";
    } catch (const EReadError& e) {
      const std::string m = e.Message();
      EXPECT_NE(m.find(c.Message), std::string::npos) << m;
      EXPECT_NE(m.find("(offset "), std::string::npos) << m;
    }
    Drain();
    std::unique_ptr<TForm> good;
    EXPECT_NO_THROW(good = Read(WithIndex(c.Objects, c.Good)));
    EXPECT_TRUE(good);
  }
}

// Components written inside one that cannot hold them: the reader names the
// one it could not place and where it was written, in either format, and
// leaves nothing behind.
struct NestingCase {
  const char* Outer;  // class of the component the inner one is written in
  const char* Inner;
  const char* Message;
};

// Outer is a control that cannot hold others, a component that is not a control, or a list that
// takes one kind: an action list takes actions and a popup menu takes menu items, but neither
// takes the other's.
const NestingCase kMisplaced[] = {
    {"TLabel", "TButton", "A TButton cannot be placed in Outer"},
    {"TLabel", "TLabel", "A TLabel cannot be placed in Outer"},
    {"TImage", "TPanel", "A TPanel cannot be placed in Outer"},
    {"TSpeedButton", "TEdit", "A TEdit cannot be placed in Outer"},
    {"TTimer", "TButton", "A TButton cannot be placed in Outer"},
    {"TActionList", "TMenuItem", "A TMenuItem cannot be placed in Outer"},
    {"TPopupMenu", "TAction", "A TAction cannot be placed in Outer"},
    {"TButton", "TAction", "A TAction cannot be placed in Outer"},
};

std::string Nested(const std::string& outer, const std::string& inner) {
  return "object F: TForm\n  object Before: TButton\n  end\n  object Outer: " + outer +
         "\n    object Inner: " + inner + "\n    end\n  end\n  object After: TButton\n  end\nend\n";
}

TEST_F(KindsFormFileTest, AComponentWrittenInsideOneThatCannotHoldItIsAnErrorAtItsPlace) {
  for (const NestingCase& c : kMisplaced) {
    SCOPED_TRACE(std::string(c.Outer) + " holding " + c.Inner);
    const std::string text = Nested(c.Outer, c.Inner);
    try {
      Read(text);
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& e) {
      const std::string m = e.Message();
      EXPECT_NE(m.find(c.Message), std::string::npos) << m;
      // Here the whole chain of parents is named, unlike in the index errors, which give the form
      // and the component alone.
      EXPECT_NE(m.find("F.Outer.Inner"), std::string::npos) << m;
      EXPECT_NE(m.find("(line 5)"), std::string::npos) << m;
    }
    // The conversion stands outside the try block because it has to succeed: bad nesting can be
    // stored in either format and is refused when the components are built.
    const std::vector<uint8_t> binary = WriteBinaryForm(ReadTextForm(text));
    try {
      TMemoryStream in(binary);
      std::unique_ptr<TComponent>(ReadRootComponent(in));
      ADD_FAILURE() << "binary form read without an error";
    } catch (const EReadError& e) {
      const std::string m = e.Message();
      EXPECT_NE(m.find(c.Message), std::string::npos) << m;
      EXPECT_NE(m.find("(offset "), std::string::npos) << m;
    }
    Drain();
  }
}

TEST_F(KindsFormFileTest, ComponentsInsideOnesThatHoldThemStillWriteBackTheSameBytes) {
  const std::string text =
      "object F: TForm\n"
      "  object Group: TGroupBox\n"
      "    TabOrder = 0\n"
      "    object Panel: TPanel\n"
      "      TabOrder = 0\n"
      "      object Label1: TLabel\n"
      "      end\n"
      "      object Button1: TButton\n"
      "        TabOrder = 0\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "  object Timer1: TTimer\n"
      "  end\n"
      "  object Menu: TPopupMenu\n"
      "    object Item: TMenuItem\n"
      "      object Sub: TMenuItem\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "  object Actions: TActionList\n"
      "    object Action1: TAction\n"
      "    end\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TForm> form = Read(text);
  ASSERT_TRUE(form);
  // The input leaves out sizes, captions and other properties, so it is not compared with the
  // output. The first output is the reference for the second.
  const std::string written = Write(form.get(), sofText);
  EXPECT_EQ(Write(Read(written).get(), sofText), written);
  // Two equal outputs would not reveal a component attached to the wrong parent, so the parents
  // are checked by name. A null entry means no parent component, as for the timer, although it is
  // written inside the form.
  const std::pair<const char*, const char*> parents[] = {
      {"Group", "F"},     {"Panel", "Group"}, {"Label1", "Panel"},     {"Button1", "Panel"},
      {"Timer1", nullptr}, {"Item", "Menu"},   {"Sub", "Item"},         {"Action1", "Actions"},
  };
  for (auto [child, parent] : parents) {
    // Nested components are found through the form itself, so this lookup says nothing about
    // nesting; GetParentComponent does.
    TComponent* c = form->FindComponent(child);
    ASSERT_NE(c, nullptr) << child;
    TComponent* p = c->GetParentComponent();
    EXPECT_EQ(p ? p->Name() : std::string("none"), parent ? parent : "none") << child;
  }
}

// Pictures as real files store them: the class name, then the data with or
// without its size in front.
std::vector<uint8_t> PngOf2x1() {
  // B, G, R, A order: opaque red, then blue at alpha 128. Two pixels of 4 bytes make the row
  // length of 8 passed to the encoder.
  const uint8_t pixels[] = {0, 0, 255, 255, 255, 0, 0, 128};
  CLSID png;
  std::vector<uint8_t> file;
  EXPECT_GE(FindImageEncoder("image/png", &png), 0);
  EXPECT_EQ(EncodeImage(png, pixels, 2, 1, 8, file), Ok);
  return file;
}

// BMP rows are padded to a multiple of four bytes: 2 pixels of 3 bytes make 6, padded to 8. With
// 54 bytes of headers the file is 62 bytes long, the size written after "BM".
std::vector<uint8_t> Bmp24Of2x1() {
  // A 24-bit bottom-up BMP as older programs write it: red, then blue.
  std::vector<uint8_t> b = {'B', 'M', 62, 0, 0, 0, 0, 0, 0,   0,   54, 0, 0,  0, 40, 0,
                            0,   0,   2,  0, 0, 0, 1, 0, 0,   0,   1,  0, 24, 0, 0,  0,
                            0,   0,   8,  0, 0, 0, 0, 0, 0,   0,   0,  0, 0,  0, 0,  0,
                            0,   0,   0,  0, 0, 0, 0, 0, 255, 255, 0,  0, 0,  0};
  // Pixel data starts at offset 54 in B, G, R order, so red is 0, 0, 255 and blue is 255, 0, 0.
  // Bytes 60 and 61 are the row's padding.
  b[54] = 0;
  b[55] = 0;
  b[56] = 255;  // red
  b[57] = 255;
  b[58] = 0;
  b[59] = 0;  // blue
  return b;
}

// The high half of a byte comes first, so 0x4C becomes "4C". The result is one unbroken line,
// which the form reader has to accept although the writer wraps its own.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (uint8_t b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

// Writes a length byte, the class name, the data size as four bytes if sized is true, then the
// data. "TBitmap" with the 62-byte BMP begins with 07, the seven letters and 3E 00 00 00, low byte
// first. The single length byte limits the name to 255 characters.
std::vector<uint8_t> Stored(const std::string& cls, std::vector<uint8_t> data, bool sized) {
  std::vector<uint8_t> out{uint8_t(cls.size())};
  out.insert(out.end(), cls.begin(), cls.end());
  if (sized) {
    const auto n = uint32_t(data.size());
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

struct PictureCase {
  const char* Class;
  bool Sized;
  bool Png;
};

// PNG data appears both with and without a size in front, so the picture format alone does not
// settle how the data is laid out.
const PictureCase kPictures[] = {
    {"TBitmap", true, false},
    {"TPngImage", false, true},
    {"TPNGObject", false, true},
    {"TPortableNetworkGraphic", true, true},
};

TEST_F(KindsFormFileTest, PictureDataOfBothDialectsShowsItsPixelsAndWritesBackItsBytes) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.Class);
    const std::vector<uint8_t> stored = Stored(c.Class, c.Png ? PngOf2x1() : Bmp24Of2x1(), c.Sized);
    const std::string text =
        FormWith("TImage", "    Picture.Data = {\n      " + Hex(stored) + "}\n");
    TStringStream in(text);
    TStringStream original;
    {
      // The writer wraps hex at its own width; compare the values, not layout.
      std::unique_ptr<TForm> form = Read(text);
      auto* image = Find<TImage>(form.get(), "C");
      ASSERT_EQ(image->Picture()->Width(), 2);
      TBitmap* bitmap = image->Picture()->Bitmap();
      const auto* row = static_cast<const uint8_t*>(bitmap->ScanLine(0));
      EXPECT_EQ(row[2], 255);  // red at the left
      EXPECT_EQ(row[0], 0);
      // An unchanged picture must be written from the bytes it was read from, since encoding its
      // pixels again could give a different file.
      const std::string written = Write(form.get(), sofBinary);
      EXPECT_NE(written.find(std::string(stored.begin(), stored.end())), std::string::npos);
      // Drawing on it makes it a new picture, stored as a bitmap.
      bitmap->Canvas()->SetPixels(0, 0, clLime);
      const std::string changed = Write(form.get(), sofBinary);
      // For TBitmap the class name stays the same, so it is the absence of the old data that shows
      // the change. In the next line \x07 is the length byte before the name; the escape ends at
      // "T", which is not a hex digit.
      EXPECT_EQ(changed.find(std::string(stored.begin(), stored.end())), std::string::npos);
      EXPECT_NE(changed.find("\x07TBitmap"), std::string::npos);
    }
  }
}

TEST_F(KindsFormFileTest, AGlyphReadFromAFormFileWritesBackItsBytes) {
  std::vector<uint8_t> data = Bmp24Of2x1();
  std::vector<uint8_t> sized;
  // Unlike Picture.Data, a glyph has no class name in front: the size comes first, low byte first,
  // then the BMP. For 62 bytes the size is 3E 00 00 00.
  const auto n = uint32_t(data.size());
  for (int i = 0; i < 4; ++i) sized.push_back(uint8_t(n >> (8 * i)));
  sized.insert(sized.end(), data.begin(), data.end());
  std::unique_ptr<TForm> form =
      Read(FormWith("TSpeedButton", "    Glyph.Data = {\n      " + Hex(sized) + "}\n"));
  auto* button = Find<TSpeedButton>(form.get(), "C");
  EXPECT_EQ(button->Glyph()->Width(), 2);
  const std::string written = Write(form.get(), sofBinary);
  EXPECT_NE(written.find(std::string(sized.begin(), sized.end())), std::string::npos);
}

}  // namespace
}  // namespace vitrel::testing
