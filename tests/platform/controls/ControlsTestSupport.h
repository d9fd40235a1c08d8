// Shared fixture of the controls suites: a freshly reset headless desktop, an
// empty message queue, and small controls that record what they receive.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/GraphicControl.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::testing {

// A graphic control that fills its bounds with one colour and logs the
// messages that reach its window procedure.
class TSwatch : public TGraphicControl {
  VITREL_CLASS(TSwatch, TGraphicControl)

  explicit TSwatch(TComponent* AOwner) : TGraphicControl(AOwner) {}

  TColor Fill = clRed;
  std::vector<TMessage> Log;

  void WndProc(TMessage& Message) override {
    Log.push_back(Message);
    TGraphicControl::WndProc(Message);
  }
  std::vector<UINT> Numbers() const {
    std::vector<UINT> out;
    for (const TMessage& m : Log) out.push_back(m.Msg);
    return out;
  }

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  headless::Desktop& desktop = headless::Desktop::Current();

  void SetUp() override {
    ActiveWidgetset();
    desktop.Reset();
    Drain();
  }
  void TearDown() override { Drain(); }

  // Drops what is queued; a window stays due for WM_PAINT until it paints.
  static void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_PAINT) DispatchMessageW(&msg);
  }
  // Handles what is queued now, input and paint included.
  static void Pump() { Application->ProcessMessages(); }

  // An ordinary shown form at (x, y) of the given client size, no border.
  static TForm* MakeForm(int32_t x = 100, int32_t y = 100, int32_t w = 200, int32_t h = 150) {
    auto* form = new TForm(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(x, y, w, h);
    form->SetColor(clWhite);
    return form;
  }
};

}  // namespace vitrel::testing
