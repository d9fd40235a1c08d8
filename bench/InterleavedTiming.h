// Times two operations in the same loop, alternating which goes first, so a
// noisy machine slows both alike and their ratio stays meaningful.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace vitrel::bench {

struct TInterleavedTimes {
  std::chrono::steady_clock::duration First{};
  std::chrono::steady_clock::duration Second{};
};

template <class F, class G>
TInterleavedTimes TimeInterleaved(benchmark::State& state, F&& first, G&& second) {
  using clock = std::chrono::steady_clock;
  TInterleavedTimes times;
  bool firstLeads = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runFirst = (turn == 0) == firstLeads;
      const auto start = clock::now();
      if (runFirst)
        first();
      else
        second();
      (runFirst ? times.First : times.Second) += clock::now() - start;
    }
    firstLeads = !firstLeads;
  }
  return times;
}

}  // namespace vitrel::bench
