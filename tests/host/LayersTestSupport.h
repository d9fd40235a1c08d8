// Shared by the layers suites: a test-only layer control kind that renders a
// fixed picture of its image list, the form class of the stored test form,
// a journal of what happened, and a fixture on the headless desktop.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/Layers32.h"
#include "imaging/BitmapImages32.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/FormResources.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

inline std::string NameOf(TObject* Object) {
  auto* c = dynamic_cast<TComponent*>(Object);
  return c ? c->Name() : std::string("nil");
}

// Renders picture ImageIndex of its list, placed by ImageState, in every
// effect step; an effect runs Steps frames. OnStep runs inside each frame.
class TTestLayer : public TCustomLayerControl {
  VITREL_CLASS(TTestLayer, TCustomLayerControl)

  explicit TTestLayer(TComponent* AOwner) : TCustomLayerControl(AOwner) {}

  static void Publish(TPublisher<TTestLayer>& p) {
    p.Component("Images", &TCustomLayerControl::Images, &TCustomLayerControl::SetImages)
        .Int("ImageIndex", &TTestLayer::ImageIndex, &TTestLayer::SetImageIndex, -1)
        .Type("TLayerImageIndex")
        .Enum("ImageState", &TCustomLayerControl::ImageState, &TCustomLayerControl::SetImageState,
              ImageStateType, isCenter)
        .Bool("EnableAlpha", &TCustomLayerControl::EnableAlpha,
              &TCustomLayerControl::SetEnableAlpha, false)
        .Bool("DraggAble", &TCustomLayerControl::DraggAble, &TCustomLayerControl::SetDraggAble,
              false)
        .Event("OnMouseEnter", &TCustomLayerControl::OnMouseEnter)
        .Event("OnMouseLeave", &TCustomLayerControl::OnMouseLeave)
        .Event("OnEffectBegin", &TCustomLayerControl::OnEffectBegin)
        .Event("OnEffectEnd", &TCustomLayerControl::OnEffectEnd);
    PublishVisible(p);
    PublishEnabled(p);
  }

  TLayerImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TLayerImageIndex Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    ImageChanged();
  }

  int32_t Steps = 1;
  std::function<void(TEffectObject*)> OnStep;

  bool DoPaintEffect(TEffectObject* Effect) override {
    Journal().push_back("paint " + Name());
    FBitmap32->SetSize(Width(), Height());
    TBitmaps32List* list = Images();
    if (list && FImageIndex >= 0 && FImageIndex < list->Images()->Count())
      DoPaint(list->GetBitmap32(FImageIndex), FBitmap32.get());
    else
      FillColorA32(FBitmap32.get(), 0, 0);
    Effect->SetCurrentStep(Effect->CurrentStep() + 1);
    const bool goesOn = Effect->CurrentStep() < Steps;
    // What runs from here on may step the list again and free Effect.
    if (OnStep) OnStep(Effect);
    TCustomLayerControl::DoPaintEffect(Effect);
    return goesOn;
  }

 protected:
  void MouseDown(TMouseButton, TShiftState, int32_t X, int32_t Y) override {
    Journal().push_back("down " + Name() + " " + std::to_string(X) + "," + std::to_string(Y));
  }

 private:
  TLayerImageIndex FImageIndex = -1;
};

// The stored test form (data/LayersForm.dfm): a host, an image list and four
// layers Back, Over, Holed and Grip, bottom to top.
class TLayersForm : public TForm {
  VITREL_CLASS(TLayersForm, TForm)

  explicit TLayersForm(TComponent* AOwner) : TForm(AOwner) {}

  TVitrel* Vitrel1 = nullptr;
  TBitmaps32List* Bitmaps32List1 = nullptr;
  TTestLayer* Back = nullptr;
  TTestLayer* Over = nullptr;
  TTestLayer* Holed = nullptr;
  TTestLayer* Grip = nullptr;
  // Pictures the window had shown when the last effect end arrived.
  int32_t PresentsAtEnd = -1;

  static void Publish(TPublisher<TLayersForm>& p) {
    p.Field("Vitrel1", &TLayersForm::Vitrel1)
        .Field("Bitmaps32List1", &TLayersForm::Bitmaps32List1)
        .Field("Back", &TLayersForm::Back)
        .Field("Over", &TLayersForm::Over)
        .Field("Holed", &TLayersForm::Holed)
        .Field("Grip", &TLayersForm::Grip)
        .Handler("CurrentChanged", &TLayersForm::CurrentChanged)
        .Handler("LayerEnter", &TLayersForm::LayerEnter)
        .Handler("LayerLeave", &TLayersForm::LayerLeave)
        .Handler("LayerEffectBegin", &TLayersForm::LayerEffectBegin)
        .Handler("LayerEffectEnd", &TLayersForm::LayerEffectEnd);
  }

  void CurrentChanged(TObject* Sender) {
    Journal().push_back("current " + NameOf(static_cast<TVitrel*>(Sender)->CurrentControl()));
  }
  void LayerEnter(TObject* Sender) { Journal().push_back("enter " + NameOf(Sender)); }
  void LayerLeave(TObject* Sender) { Journal().push_back("leave " + NameOf(Sender)); }
  void LayerEffectBegin(TObject* Sender) { Journal().push_back("begin " + NameOf(Sender)); }
  void LayerEffectEnd(TObject* Sender) {
    Journal().push_back("end " + NameOf(Sender));
    auto state = headless::Desktop::Current().Window(Handle());
    PresentsAtEnd = state ? state->PresentCount : -1;
  }
};

class LayersTest : public ::testing::Test {
 protected:
  headless::Desktop& desktop = headless::Desktop::Current();
  TLayersForm* form = nullptr;
  // A form a suite makes in code instead of reading it.
  TForm* plain = nullptr;

  void SetUp() override {
    ActiveWidgetset();
    desktop.Reset();
    Drain();
    Journal().clear();
    RegisterClasses<TLayersForm, TTestLayer>();
    const char* root = std::getenv("VITREL_SOURCE_DIR");
    RegisterFormResourceFile("TLayersForm",
                             std::string(root ? root : ".") + "/tests/host/data/LayersForm.dfm");
  }
  void TearDown() override {
    if (plain) plain->Free();
    plain = nullptr;
    if (form) form->Free();
    form = nullptr;
    Drain();
  }

  static void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  static void Pump() { Application->ProcessMessages(); }

  // Reads the stored form and handles everything it queued.
  void Load() {
    form = NewForm<TLayersForm>(nullptr);
    Pump();
    Journal().clear();
  }
  HWND Wnd() { return form->Handle(); }
  headless::Picture Picture() { return desktop.WindowPicture(Wnd()); }
  int32_t Presents() { return PresentsOf(Wnd()); }
  int32_t PresentsOf(HWND wnd) {
    auto state = desktop.Window(wnd);
    return state ? state->PresentCount : -1;
  }
  // A screen point of the form's client point.
  TPoint At(int32_t x, int32_t y) { return form->ClientToScreen(Point(x, y)); }
};

}  // namespace vitrel::testing
