// How reading, showing and freeing a form grow with its number of components:
// a form of N sibling image layers (all on one host and one image list, as a
// generated skin would have them) read from its text, composed on the
// headless desktop until its queue is empty, and freed. Google Benchmark fits
// the growth (the "BigO" line): it must stay linear, N log N at worst; each
// component's share is the "per_component_us" counter, which should hold
// steady from a thousand components to a hundred thousand.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "controls/LayerClasses.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/windows/WidgetsetBinding.h"

namespace {

using namespace vitrel;

std::string FormText(int64_t Layers) {
  std::string text =
      "object SizeForm: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n"
      "  object Images: TBitmaps32List\n  end\n  object Vitrel: TVitrel\n  end\n";
  for (int64_t i = 0; i < Layers; ++i)
    text += "  object Layer" + std::to_string(i) +
            ": TImageLayerControl\n    Left = " + std::to_string(i % 280) +
            "\n    Top = 10\n    Width = 20\n    Height = 20\n    Vitrel = Vitrel\n"
            "    Images = Images\n  end\n";
  return text + "end\n";
}

void BM_ReadShowFree(benchmark::State& state) {
  const std::string text = FormText(state.range(0));
  std::chrono::duration<double, std::micro> spent{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TStringStream stream(text);
    std::unique_ptr<TComponent> form(ReadRootComponent(stream, nullptr));
    Application->ProcessMessages();
    form.reset();
    Application->ProcessMessages();
    spent += std::chrono::steady_clock::now() - start;
  }
  state.SetComplexityN(state.range(0));
  state.counters["per_component_us"] =
      spent.count() / (double(state.range(0)) * double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_ReadShowFree)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

int main(int argc, char** argv) {
  SelectWidgetset("headless");
  RegisterClasses<TForm>();
  RegisterLayerClasses();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
