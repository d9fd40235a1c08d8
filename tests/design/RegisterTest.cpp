// The design unit's registration and its inspector editors: the palette,
// which editor the builder picks for each property and component, the image
// index drop-down with its thumbnails, the Transformation row and the
// context-menu verbs.
#include <gtest/gtest.h>

#include <algorithm>

#include "EditorsTestSupport.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel::testing {
namespace {

class RegisterTest : public EditorsTest {};

TEST_F(RegisterTest, PalettePageHoldsTheSevenComponentsInOrder) {
  const TPalettePage* page = nullptr;
  for (const TPalettePage& p : DesignRegistry().Pages())
    if (p.Name == "Vitrel2013") page = &p;
  ASSERT_NE(page, nullptr);
  std::vector<std::string> names;
  for (const TClassInfo* c : page->Classes) names.push_back(c->Name());
  EXPECT_EQ(names,
            (std::vector<std::string>{"TVitrel", "TBitmaps32List", "TEffectButtonLayerControl",
                                      "TStretchButtonLayerControl", "TImageLayerControl",
                                      "TTextLayerControl", "TShadowLayerControl"}));
}

TEST_F(RegisterTest, EveryRegisteredPropertyGetsItsEditor) {
  OpenSkin();
  auto* button = Part<TEffectButtonLayerControl>("Button");
  auto* plain = Part<TImageLayerControl>("Plain");
  struct Case {
    TPersistent* Instance;
    const char* Property;
    const char* Editor;
  };
  const Case cases[] = {
      {Part("Images"), "Images", "TBitmap32ListEditor"},
      {plain->Effect(), "Image", "TBitmaps32ListIndexProperty"},
      {button->Effect(), "ImageDown", "TBitmaps32ListIndexProperty"},
      {button->Effect(), "ImageNormal", "TBitmaps32ListIndexProperty"},
      {button->Effect(), "ImageDisabled", "TBitmaps32ListIndexProperty"},
      {button->Effect(), "ImageOver", "TBitmaps32ListIndexProperty"},
      {Part("Vitrel"), "ImageMinimize", "TBitmaps32ListIndexProperty"},
      {Part("Shadow"), "Transformation", "TTransform32ListEditor"},
      // Not registered: the integer editor of its kind stays.
      {Part("Button"), "Left", "TIntegerProperty"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TPropertyEditor> editor = Editor(c.Instance, c.Property);
    ASSERT_NE(editor, nullptr) << c.Property;
    EXPECT_EQ(editor->ClassName(), c.Editor) << c.Instance->ClassName() << "." << c.Property;
  }
}

TEST_F(RegisterTest, StretchButtonIndexesGetTheIndexEditor) {
  OpenSkin(std::string(SkinText).insert(std::string(SkinText).rfind("end"),
                                        "  object Zoom: TStretchButtonLayerControl\n"
                                        "    Vitrel = Vitrel\n    Images = Images\n  end\n"));
  auto* zoom = Part<TStretchButtonLayerControl>("Zoom");
  ASSERT_NE(zoom, nullptr);
  for (const char* property : {"Image", "ImageDisabled"}) {
    std::unique_ptr<TPropertyEditor> editor = Editor(zoom->Effect(), property);
    ASSERT_NE(editor, nullptr) << property;
    EXPECT_EQ(editor->ClassName(), "TBitmaps32ListIndexProperty") << property;
  }
}

TEST_F(RegisterTest, EveryComponentGetsTheComponentEditor) {
  for (const char* name :
       {"TVitrel", "TBitmaps32List", "TEffectButtonLayerControl", "TImageLayerControl",
        "TStretchButtonLayerControl", "TTextLayerControl", "TShadowLayerControl"})
    EXPECT_EQ(DesignRegistry().GetComponentEditorClass(FindClass(name)).Name,
              "TVitrelComponentEditor")
        << name;
}

// Three images: red, green and blue.
class IndexPropertyTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    OpenSkin();
    auto* list = Part<TBitmaps32List>("Images");
    AddImage(list, 8, 8, 0x0000FF);
    AddImage(list, 64, 16, 0x00FF00);
    AddImage(list, 1, 1, 0xFF0000);
  }
  static std::vector<std::string> Values(const TPropertyEditor& editor) {
    std::vector<std::string> values;
    editor.GetValues([&](const std::string& v) { values.push_back(v); });
    return values;
  }
};

TEST_F(IndexPropertyTest, ValueListsFollowTheListOfTheEditedObject) {
  auto* button = Part<TEffectButtonLayerControl>("Button");
  auto* plain = Part<TImageLayerControl>("Plain");
  const std::vector<std::string> three{"0", "1", "2"};
  struct Case {
    const char* Name;
    TPersistent* Instance;
    const char* Property;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"settings of a button with the list", button->Effect(), "ImageNormal", three},
      {"the host with the list", Part("Vitrel"), "ImageMinimize", three},
      {"settings of a control without a list", plain->Effect(), "Image", {}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TPropertyEditor> editor = Editor(c.Instance, c.Property);
    ASSERT_NE(editor, nullptr) << c.Name;
    EXPECT_EQ(Values(*editor), c.Expected) << c.Name;
    const TPropertyAttributes a = editor->GetAttributes();
    EXPECT_TRUE(a.Contains(paValueList) && a.Contains(paDialog)) << c.Name;
    for (TPropertyAttribute off :
         {paSubProperties, paMultiSelect, paAutoUpdate, paSortList, paReadOnly})
      EXPECT_FALSE(a.Contains(off)) << c.Name << " " << static_cast<int>(off);
  }
}

TEST_F(IndexPropertyTest, ImagesOfTheRulesInOrder) {
  auto* button = Part<TEffectButtonLayerControl>("Button");
  auto* list = Part<TBitmaps32List>("Images");
  auto* editor = dynamic_cast<TCustomBitmaps32ListIndexProperty*>(
      Editor(button->Effect(), "ImageNormal").release());
  ASSERT_NE(editor, nullptr);
  std::unique_ptr<TPropertyEditor> owned(editor);
  EXPECT_EQ(editor->Images(), list);
  // The list follows the button when the button changes its list.
  button->SetImages(nullptr);
  EXPECT_EQ(editor->Images(), nullptr);
  EXPECT_TRUE(Values(*editor).empty());
}

TEST_F(IndexPropertyTest, AnyIntegerCanBeTypedMinusOneIncluded) {
  auto* plain = Part<TImageLayerControl>("Plain");
  std::unique_ptr<TPropertyEditor> editor = Editor(plain->Effect(), "Image");
  for (const char* typed : {"2", "-1", "17"}) {
    editor->SetValue(typed);
    EXPECT_EQ(editor->GetValue(), typed);
  }
  EXPECT_EQ(plain->Effect()->Image(), 17);
  EXPECT_TRUE(FDesigner->IsModified());
}

TEST_F(IndexPropertyTest, EntriesAre32PixelsHighWithAThumbnailAndTheNumber40PixelsIn) {
  auto* button = Part<TEffectButtonLayerControl>("Button");
  std::unique_ptr<TPropertyEditor> editor = Editor(button->Effect(), "ImageNormal");
  auto* drawing = dynamic_cast<ICustomPropertyListDrawing*>(editor.get());
  ASSERT_NE(drawing, nullptr);
  TBitmap list;
  list.SetPixelFormat(pf32bit);
  list.SetSize(120, 96);
  TCanvas* canvas = list.Canvas();
  int32_t height = 17;
  int32_t width = 120;
  drawing->ListMeasureHeight("1", canvas, height);
  drawing->ListMeasureWidth("1", canvas, width);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(width, 120);
  canvas->Brush()->SetColor(0xFFFFFF);
  canvas->Font()->SetColor(0x000000);
  const TColor expected[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i)
    drawing->ListDrawValue(std::to_string(i), canvas, Rect(0, 32 * i, 120, 32 * i + 32), false);
  for (int i = 0; i < 3; ++i) {
    const int32_t top = 32 * i;
    // The whole thumbnail square holds the image, scaled without keeping
    // its aspect ratio.
    for (TPoint p : {TPoint{1, top + 1}, TPoint{30, top + 30}, TPoint{16, top + 16}})
      EXPECT_EQ(canvas->Pixels(p.X, p.Y) & 0xFFFFFF, expected[i]) << i << " " << p.X << "," << p.Y;
    // Between the thumbnail and the text the brush shows.
    EXPECT_EQ(canvas->Pixels(36, top + 16) & 0xFFFFFF, 0xFFFFFF) << i;
    int inked = 0;
    for (int32_t y = top; y < top + 32; ++y)
      for (int32_t x = 32; x < 120; ++x)
        if ((canvas->Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          ++inked;
          EXPECT_GE(x, 40) << "text left of its place in entry " << i;
        }
    EXPECT_GT(inked, 0) << "no number drawn in entry " << i;
  }
}

TEST_F(IndexPropertyTest, AFailingThumbnailStillDrawsTheNumberThenRaises) {
  auto* plain = Part<TImageLayerControl>("Plain");
  std::unique_ptr<TPropertyEditor> editor = Editor(plain->Effect(), "Image");
  auto* drawing = dynamic_cast<ICustomPropertyListDrawing*>(editor.get());
  TBitmap list;
  list.SetPixelFormat(pf32bit);
  list.SetSize(80, 32);
  TCanvas* canvas = list.Canvas();
  canvas->Brush()->SetColor(0xFFFFFF);
  canvas->FillRect(Rect(0, 0, 80, 32));
  canvas->Font()->SetColor(0x000000);
  // No list: the bitmap cannot be found.
  EXPECT_THROW(drawing->ListDrawValue("0", canvas, Rect(0, 0, 80, 32), false), EListError);
  int inked = 0;
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 40; x < 80; ++x) inked += (canvas->Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_GT(inked, 0);
}

TEST_F(RegisterTest, TransformationShowsTheEditorsNameForEveryShadow) {
  OpenSkin();
  auto* shadow = Part<TShadowLayerControl>("Shadow");
  shadow->Transformation()->List().push_back(new TTransformScale32Item(nullptr));
  for (const char* name : {"Shadow", "Shadow2"}) {
    std::unique_ptr<TPropertyEditor> editor = Editor(Part(name), "Transformation");
    EXPECT_EQ(editor->GetValue(), "(TTransform32ListEditor)") << name;
    EXPECT_EQ(editor->GetAttributes(), TPropertyAttributes{paDialog}) << name;
  }
  EXPECT_EQ(Editor(Part("Images"), "Images")->GetAttributes(), TPropertyAttributes{paDialog});
}

TEST_F(RegisterTest, TransformationEditorOfAnotherClassRaisesInvalidCast) {
  OpenSkin();
  TTransform32ListEditor editor(FDesigner.get(), 1);
  editor.SetPropEntry(0, Part("Button"),
                      PublishedProperties(Part("Shadow")).Find("Transformation"));
  EXPECT_THROW(editor.Edit(), EInvalidCast);
}

TEST_F(RegisterTest, ContextMenuVerbsOnlyMarkTheFormModified) {
  OpenSkin();
  const std::string before = [&] {
    const std::vector<uint8_t> b = FDesigner->SavedBytes();
    return std::string(b.begin(), b.end());
  }();
  for (int verb = 0; verb < 2; ++verb) {
    std::unique_ptr<TComponentEditor> editor =
        DesignRegistry().GetComponentEditor(Part("Shadow"), FDesigner.get());
    ASSERT_EQ(editor->GetVerbCount(), 2);
    EXPECT_EQ(editor->GetVerb(0), VitrelHomePage());
    EXPECT_EQ(editor->GetVerb(1), "Version 3.1");
    EXPECT_EQ(editor->GetVerb(2), "");
    EXPECT_EQ(editor->GetVerb(-1), "");
    ASSERT_FALSE(FDesigner->IsModified()) << verb;
    editor->ExecuteVerb(verb);
    EXPECT_TRUE(FDesigner->IsModified()) << verb;
    const std::vector<uint8_t> after = FDesigner->SavedBytes();
    EXPECT_EQ(std::string(after.begin(), after.end()), before) << verb;
    FDesigner->Close();
    OpenSkin();
  }
  EXPECT_EQ(std::string(VitrelHomePage()).rfind("https://", 0), 0u);
}

TEST_F(RegisterTest, ThePackageLoadsAfterTheStandardOnes) {
  TDesignPackage package = Vitrelreg32::Package();
  EXPECT_EQ(package.Name, "Vitrelreg32");
  EXPECT_EQ(package.Order, poProduct);
  int standard = 0;
  AddDesignPackage({"editors-test-standard", poStandard, [&] { ++standard; }});
  AddDesignPackage(std::move(package));
  const std::vector<std::string> loaded = LoadDesignPackages();
  const auto at = [&](const std::string& name) {
    return std::find(loaded.begin(), loaded.end(), name) - loaded.begin();
  };
  ASSERT_LT(at("Vitrelreg32"), static_cast<long>(loaded.size()));
  EXPECT_LT(at("editors-test-standard"), at("Vitrelreg32"));
  EXPECT_EQ(standard, 1);
  // Loading it again registered nothing twice on the page.
  for (const TPalettePage& p : DesignRegistry().Pages()) {
    if (p.Name == "Vitrel2013") {
      EXPECT_EQ(p.Classes.size(), 7u);
    }
  }
}

}  // namespace
}  // namespace vitrel::testing
