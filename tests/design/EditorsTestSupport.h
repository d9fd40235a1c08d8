// Shared pieces of the editor suites: the headless desktop, the design
// package loaded once, a designed skin with an image list, a host, an effect
// button, a plain image control and two shadows, and images made of one
// colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/EffectButtonLayerControl.h"
#include "controls/ImageLayerControl.h"
#include "controls/LayerClasses.h"
#include "controls/ShadowLayerControl.h"
#include "controls/StretchButtonLayerControl.h"
#include "design/Vitrelreg32.h"
#include "host/Vitrel.h"
#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/ImageList.h"
#include "platform/controls/Application.h"
#include "platform/controls/Screen.h"
#include "platform/design/DesignRegistry.h"
#include "platform/design/FormDesigner.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::testing {

// The image list starts empty and tests fill it with AddImage. Values such as Vitrel, Images and
// Button name other components of this form, so renaming an object means changing each property
// that refers to it. Both shadows follow the same button.
inline const char* SkinText = R"(object Skin: TForm
  Left = 100
  Top = 100
  ClientWidth = 300
  ClientHeight = 200
  object Images: TBitmaps32List
  end
  object Vitrel: TVitrel
    Images = Images
  end
  object Button: TEffectButtonLayerControl
    Left = 10
    Top = 10
    Width = 40
    Height = 40
    Vitrel = Vitrel
    Images = Images
  end
  object Plain: TImageLayerControl
    Left = 60
    Top = 10
    Width = 40
    Height = 40
    Vitrel = Vitrel
  end
  object Shadow: TShadowLayerControl
    Left = 110
    Top = 10
    Width = 40
    Height = 40
    Vitrel = Vitrel
    LayerControl = Button
  end
  object Shadow2: TShadowLayerControl
    Left = 160
    Top = 10
    Width = 40
    Height = 40
    Vitrel = Vitrel
    LayerControl = Button
  end
end
)";

class EditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ActiveWidgetset();
    headless::Desktop::Current().Reset();
    RegisterLayerClasses();
    // A function-local static runs its initialiser once per process, so the design package is
    // registered by the first test only, while the desktop reset above happens for each test.
    static const bool loaded = [] {
      Vitrelreg32::Register();
      return true;
    }();
    (void)loaded;
  }
  void TearDown() override {
    // Handlers set by tests may capture local variables by reference, and those are gone by now.
    // Both are cleared before closing the designer and pumping messages, which could still call
    // them.
    desktop().SetIdleHandler(nullptr);
    desktop().SetFileDialogScript(nullptr);
    if (FDesigner) FDesigner->Close();
    FDesigner.reset();
    Pump();
  }
  static headless::Desktop& desktop() { return headless::Desktop::Current(); }
  // Dispatches what is queued, so messages left by closing the designer are handled before the
  // next test starts.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Part and Editor work on the designer stored here, so this has to run before them.
  TFormDesigner& OpenSkin(const std::string& text = SkinText) {
    TFormDesignerOpen open = TFormDesigner::FromText(text, "skin.dfm");
    EXPECT_TRUE(open) << open.Error;
    FDesigner = open.Designer;
    return *FDesigner;
  }
  template <class T = TComponent>
  T* Part(const std::string& name) const {
    // The result is null when the component isn't a T, so a caller can test for both presence and
    // type.
    return dynamic_cast<T*>(FDesigner->Component(name));
  }
  // An image of one colour, opaque.
  static void AddImage(TBitmaps32List* list, int32_t width, int32_t height, TColor color) {
    TBitmap32Item* item = list->Images()->Add();
    item->Bitmap32()->SetSize(width, height);
    FillColorA32(item->Bitmap32(), color, 255);
  }
  std::unique_ptr<TPropertyEditor> Editor(TPersistent* instance, const std::string& property) {
    // The registry takes a list of selected objects; this passes a selection of one. The caller
    // owns the editor.
    return DesignRegistry().GetPropertyEditor({instance}, property, FDesigner.get());
  }
  TInterfaceRef<TFormDesigner> FDesigner;
};

}  // namespace vitrel::testing
