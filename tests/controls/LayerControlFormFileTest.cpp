// Every published kind read from a form file and written back: the same text,
// and the same bytes in the binary format.
#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "platform/controls/PopupMenu.h"
#include "platform/framework/FormConvert.h"

namespace vitrel::testing {
namespace {

// Every published property of every kind, in the order the writer stores
// them; values that equal a stored default are left out, as the writer does.
const char* kAllKinds = R"(object SkinForm: TSkinForm
  Left = 100
  Top = 100
  BorderStyle = bsNone
  ClientHeight = 100
  ClientWidth = 200
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  Visible = True
  object Vitrel1: TVitrel
    AlphaValue = 255
    ImageMinimize = -1
    Magnetic = False
    MagneticSize = 10
  end
  object Images1: TBitmaps32List
    Images = <>
  end
  object PopupMenu1: TPopupMenu
  end
  object Image1: TImageLayerControl
    Left = 1
    Top = 2
    Width = 30
    Height = 40
    AlphaValue = 200
    Vitrel = Vitrel1
    DraggAble = True
    Enabled = False
    EnableAlpha = True
    Images = Images1
    ImageState = isTopRight
    OnClick = Notify
    OnDblClick = Notify
    OnMouseEnter = Notify
    OnMouseLeave = Notify
    OnMouseDown = Mouse
    OnMouseUp = Mouse
    OnMouseMove = MouseMoved
    PopupMenu = PopupMenu1
    Visible = False
    Effect.Effect = True
    Effect.EffectCoherently = True
    Effect.EffectStyle = efCos
    Effect.EffectStep = 17
    Effect.Image = 3
  end
  object Button1: TEffectButtonLayerControl
    Left = 5
    Top = 6
    Width = 20
    Height = 21
    Vitrel = Vitrel1
    DownSize = 3
    DownStyle = isBottomLeft
    DraggAble = False
    EnableAlpha = False
    Images = Images1
    ImageState = isLeft
    OnMouseEnter = Notify
    OnMouseUp = Mouse
    PopupMenu = PopupMenu1
    Effect.EffectCoherently = False
    Effect.EffectStyle = efLine
    Effect.EffectStep = 51
    Effect.EffectNormalToOver = True
    Effect.EffectOverToDown = False
    Effect.EffectOverToNormal = True
    Effect.EffectDownToOver = False
    Effect.EffectDownToNormal = True
    Effect.ImageDown = 2
    Effect.ImageNormal = 0
    Effect.ImageDisabled = -1
    Effect.ImageOver = 1
  end
  object Stretch1: TStretchButtonLayerControl
    Left = 50
    Top = 10
    Width = 40
    Height = 40
    AlphaValue = 0
    Vitrel = Vitrel1
    DraggAble = False
    Enabled = False
    EnableAlpha = True
    Images = Images1
    OnEffectBegin = Notify
    OnEffectEnd = Notify
    OnMouseMove = MouseMoved
    Effect.EffectCountStep = 4
    Effect.StretchDirection = sdHorizontally
    Effect.StretchDown = 0.89999997615814208984
    Effect.StretchNormal = 1.0
    Effect.StretchOver = 1.2000000476837158203
    Effect.Image = 1
    Effect.ImageDisabled = 2
    Effect.InterpolationStyle = isInterpolationModeHighQualityBicubic
  end
  object Shadow1: TShadowLayerControl
    Left = 3
    Top = 4
    Width = 30
    Height = 40
    Vitrel = Vitrel1
    InterpolationStyle = InterpolationModeNearestNeighbor
    Transformation.List = {}
    LayerControl = Image1
  end
  object Title: TTextLayerControl
    Left = 10
    Top = 60
    Width = 150
    Height = 30
    AlphaValue = 128
    Vitrel = Vitrel1
    Alignment = taRightJustify
    Layout = tlBottom
    TextRendering = trHintClearTypeGridFit
    Caption = 'Now playing'
    DraggAble = True
    ParentFont = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clYellow
    Font.Height = -15
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    OnClick = Notify
    OnMouseLeave = Notify
    OnMouseDown = Mouse
  end
end
)";

class LayerControlFormFileTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // LayerTest::SetUp registers the skin form and the layer classes, but kAllKinds also holds a
    // TPopupMenu. Its class has to be registered before a test reads that text.
    RegisterClasses<TPopupMenu>();
  }
};

TEST_F(LayerControlFormFileTest, EveryKindWritesBackTheTextItWasReadFrom) {
  // Load pumps the message queue after building the form, so effects started by loading have ended
  // and can't alter a property before the form is written back.
  Load(kAllKinds);
  // Comparing the whole string checks the order of the properties and the leaving out of defaults
  // as well as the values: an extra, missing or moved line fails the test.
  EXPECT_EQ(Written(), kAllKinds);
}

TEST_F(LayerControlFormFileTest, EveryKindWritesBackTheBinaryFormItWasReadFrom) {
  // The binary bytes come from the same text, so both formats are tested against one source. They
  // are copied into a vector because the same bytes serve twice, as the resource to read and as
  // the expected result.
  TStringStream text(kAllKinds);
  TMemoryStream binary;
  ObjectTextToBinary(text, binary);
  const std::vector<uint8_t> bytes = binary.Bytes();
  // Load stores text under this resource name; here the same name holds the binary form, and
  // NewForm reads it through the same path. The result goes into the fixture's form, so TearDown
  // deletes it and unregisters the resource.
  RegisterFormResource("TSkinForm", bytes);
  form = NewForm<TSkinForm>(nullptr);
  Pump();
  EXPECT_EQ(WrittenBinary(), bytes);
}

TEST_F(LayerControlFormFileTest, MissingValuesReadAsTheStoredDefaults) {
  // The three objects carry no properties at all, so each value read below comes from the control
  // itself and not from the form text.
  Load(
      Skin("  object Image1: TImageLayerControl\n  end\n"
           "  object Button1: TEffectButtonLayerControl\n  end\n"
           "  object Shadow1: TShadowLayerControl\n  end\n"));
  auto* image = Find<TImageLayerControl>("Image1");
  EXPECT_EQ(image->AlphaValue(), 255);
  EXPECT_EQ(image->ImageState(), isCenter);
  EXPECT_TRUE(image->Visible());
  auto* button = Find<TEffectButtonLayerControl>("Button1");
  EXPECT_EQ(button->DownSize(), 2);
  EXPECT_EQ(button->DownStyle(), isRightBottom);
  // A shadow starts at alpha 100 while an image starts at 255, so the two kinds must not share one
  // default.
  EXPECT_EQ(Find<TShadowLayerControl>("Shadow1")->AlphaValue(), 100);
  // Settings without a declared default are always stored.
  const std::string written = Written();
  // The five lines are searched as one block, which checks their order too. Only Image1 can match,
  // because the button stores no Effect.Effect line.
  EXPECT_NE(written.find("    Effect.Effect = False\n    Effect.EffectCoherently = False\n"
                         "    Effect.EffectStyle = efSin\n    Effect.EffectStep = 1\n"
                         "    Effect.Image = -1\n"),
            std::string::npos)
      << written;
  // The four leading spaces tie the match to a property of the control itself; a name with the
  // Effect. prefix would not match.
  EXPECT_NE(written.find("    InterpolationStyle = isInterpolationModeHighQualityBilinear\n"),
            std::string::npos);
}

TEST_F(LayerControlFormFileTest, AShadowChainAndStoredPicturesSurviveTwoRoundTrips) {
  Load(Skin(ImageList("Images1", {{4, 3,
                                   [](int32_t x, int32_t y) {
                                     // Each pixel gets its own alpha over one fixed colour. Pixel
                                     // (3, 2) has index 3 + 4 * 2 = 11 and becomes 0xB0336699;
                                     // pixel (0, 0) becomes 0x00336699, fully transparent but
                                     // still with a colour.
                                     return 0x10000000u * uint32_t(x + 4 * y) | 0x00336699u;
                                   }}}) +
            "  object Image1: TImageLayerControl\n    Width = 4\n    Height = 3\n"
            "    Vitrel = Vitrel1\n    Effect.Image = 0\n    Images = Images1\n  end\n"
            "  object Shadow1: TShadowLayerControl\n    Width = 4\n    Height = 3\n"
            "    Vitrel = Vitrel1\n    LayerControl = Image1\n  end\n"));
  auto* shadow = Find<TShadowLayerControl>("Shadow1");
  // The static cast is unchecked and relies on tsOffset being the kind asked for. If the kind
  // changes, the cast has to change with it.
  auto* offset = static_cast<TTransformOffset32Item*>(
      CreateTransform32Item(tsOffset, shadow->Transformation()));
  offset->SetX(1);
  CreateTransform32Item(tsMirrow, shadow->Transformation());
  const std::string once = Written();
  // An empty list is also written, as {} in kAllKinds, so this only shows that the property is
  // stored. The count after reloading shows that both items came back.
  EXPECT_NE(once.find("Transformation.List = {"), std::string::npos) << once;
  // Load overwrites form, so the first form is deleted here or it would leak. Clearing the pointer
  // keeps TearDown from deleting it again if the second load doesn't complete.
  delete form;
  form = nullptr;
  Load(once);
  EXPECT_EQ(Find<TShadowLayerControl>("Shadow1")->Transformation()->List().size(), 2u);
  // The second text is compared with the first written one, not with the hand-made skin, which
  // leaves out values that the writer stores.
  EXPECT_EQ(Written(), once);
}

}  // namespace
}  // namespace vitrel::testing
