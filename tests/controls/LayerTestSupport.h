// Shared fixture of the layer-control suites: a freshly reset headless
// desktop, skins read from form text (images given as pixel functions and
// stored as PNG data), a recorder of the frames a control renders, and
// message pumps that run an effect to its end or one step at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/CustomLayerControl.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/ImageLayerControl.h"
#include "controls/LayerClasses.h"
#include "controls/LayerControlLink.h"
#include "controls/ShadowLayerControl.h"
#include "controls/StretchButtonLayerControl.h"
#include "controls/TextLayerControl.h"
#include "host/CustomVitrel.h"
#include "host/LayerMessages.h"
#include "host/Vitrel.h"
#include "imaging/Bitmap32.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/FormResources.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/codecs/Codec.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::testing {

// The form class of every skin read by the suites.
class TSkinForm : public TForm {
  VITREL_CLASS(TSkinForm, TForm)

  explicit TSkinForm(TComponent* AOwner) : TForm(AOwner) {}

  // Handlers that form files bind events to; each notes what it heard.
  std::vector<std::string> Heard;
  static void Publish(TPublisher<TSkinForm>& p) {
    p.Handler("Notify", &TSkinForm::Notify)
        .Handler("Mouse", &TSkinForm::Mouse)
        .Handler("MouseMoved", &TSkinForm::MouseMoved);
  }
  void Notify(TObject* Sender) { Heard.push_back("notify " + Named(Sender)); }
  void Mouse(TObject* Sender, TMouseButton, TShiftState, int32_t, int32_t) {
    Heard.push_back("mouse " + Named(Sender));
  }
  void MouseMoved(TObject* Sender, TShiftState, int32_t, int32_t) {
    Heard.push_back("moved " + Named(Sender));
  }

 private:
  static std::string Named(TObject* Sender) {
    auto* c = dynamic_cast<TComponent*>(Sender);
    return c ? c->Name() : "?";
  }
};

using PixelFn = std::function<uint32_t(int32_t x, int32_t y)>;

// A width x height picture (0xAARRGGBB per pixel) as the hex of its PNG file,
// the way a form file's text stores binary data.
inline std::string PngHex(int32_t width, int32_t height, const PixelFn& pixel) {
  std::vector<uint8_t> bgra;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      bgra.insert(bgra.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
    }
  std::vector<uint8_t> png;
  EXPECT_EQ(EncodeImage(ClsidPngCodec, bgra.data(), width, height, width * 4, png), Ok);
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (uint8_t b : png) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

inline PixelFn Solid(uint32_t pixel) {
  return [pixel](int32_t, int32_t) { return pixel; };
}

// An image list object of the given pictures, for a skin's form text.
struct Picture {
  int32_t Width;
  int32_t Height;
  PixelFn Pixel;
};
inline std::string ImageList(const std::string& name, const std::vector<Picture>& pictures) {
  std::string text = "  object " + name + ": TBitmaps32List\n    Images = <";
  for (const Picture& p : pictures)
    text += "\n      item\n        Bitmap32.Bitmap = {" + PngHex(p.Width, p.Height, p.Pixel) +
            "}\n      end";
  return text + ">\n  end\n";
}

// The form text of a borderless shown skin whose host comes first.
inline std::string Skin(const std::string& components, int32_t width = 200, int32_t height = 100) {
  return "object SkinForm: TSkinForm\n  Left = 100\n  Top = 100\n  BorderStyle = bsNone\n"
         "  ClientHeight = " +
         std::to_string(height) + "\n  ClientWidth = " + std::to_string(width) +
         "\n  Visible = True\n  object Vitrel1: TVitrel\n  end\n" + components + "end\n";
}

// Calls Sample for every frame the control renders (each frame tells the
// control's followers).
class FrameRecorder {
 public:
  FrameRecorder(TCustomLayerControl* Control, std::function<void()> Sample) {
    FLink.SetOnChange(std::move(Sample));
    Control->RegisterChanges(&FLink);
  }

 private:
  TLayerControlLink FLink;
};

inline uint32_t PixelOf(const TBitmap32& b, int32_t x, int32_t y) {
  ARGB c = 0;
  b.Bitmap()->GetPixel(x, y, &c);
  return c;
}
inline uint8_t AlphaOf(const TBitmap32& b, int32_t x, int32_t y) {
  return uint8_t(PixelOf(b, x, y) >> 24);
}

class LayerTest : public ::testing::Test {
 protected:
  headless::Desktop& desktop = headless::Desktop::Current();
  TSkinForm* form = nullptr;

  void SetUp() override {
    ActiveWidgetset();
    desktop.Reset();
    RegisterClasses<TSkinForm>();
    RegisterLayerClasses();
    Drain();
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    UnRegisterFormResource("TSkinForm");
    Drain();
  }

  static void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // Reads the skin and runs what its loading started to the end.
  TSkinForm* Load(const std::string& text) {
    RegisterFormResource("TSkinForm", std::vector<uint8_t>(text.begin(), text.end()));
    form = NewForm<TSkinForm>(nullptr);
    Pump();
    return form;
  }
  template <class T>
  T* Find(const std::string& name) const {
    T* found = dynamic_cast<T*>(form->FindComponent(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  TCustomVitrel* Host() const { return Find<TCustomVitrel>("Vitrel1"); }

  // Everything queued, effects to their end.
  static void Pump() { Application->ProcessMessages(); }
  // Queued messages up to and including the next effect step; false when
  // the queue ran dry first.
  static bool Step() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (msg.message == WM_EFFECTSTEP) return true;
    }
    return false;
  }

  // The user, at a point of the form's client area.
  TPoint Screen(int32_t x, int32_t y) const { return form->ClientToScreen(Point(x, y)); }
  void MoveTo(int32_t x, int32_t y) {
    const TPoint p = Screen(x, y);
    desktop.MoveMouse(p.X, p.Y);
  }
  void Press(int32_t x, int32_t y, TMouseButton button = mbLeft) {
    const TPoint p = Screen(x, y);
    desktop.Press(p.X, p.Y, button);
  }
  void Release(int32_t x, int32_t y, TMouseButton button = mbLeft) {
    const TPoint p = Screen(x, y);
    desktop.Release(p.X, p.Y, button);
  }

  // The picture the window shows, straight alpha, at a client point.
  uint32_t OnScreen(int32_t x, int32_t y) const {
    return desktop.WindowPictureStraight(form->Handle()).Pixel(x, y);
  }

  // The form written back as text.
  std::string Written() const {
    TStringStream out;
    WriteComponent(out, form, sofText);
    return out.DataString();
  }
  std::vector<uint8_t> WrittenBinary() const {
    TMemoryStream out;
    WriteComponent(out, form, sofBinary);
    return out.Bytes();
  }
};

}  // namespace vitrel::testing
