/*
 * Runs numbered bands through a worker pool and checks how often each one ran, on which thread,
 * and what happens on an exception, a nested run, several callers at once, sleep and Stop. Two
 * helpers carry most checks: one turns a run into a count for each band, the other holds bands
 * open until enough threads have arrived. Both read their results right after Run returns, so they
 * rely on Run blocking until its bands are done. The last test uses no pool and checks how the
 * thread count is chosen.
 */
#include "platform/graphics/raster/RasterWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vitrel {
namespace {

using raster::TRasterWorkers;

// Runs bands on the pool and counts how often each band ran.
std::vector<int> RunCounted(TRasterWorkers& pool, int32_t bands) {
  // Bands may run on different threads, so the counters are atomic. Atomics can't be copied, hence
  // the fixed size here and the plain ints handed back for comparison.
  std::vector<std::atomic<int>> runs(static_cast<size_t>(bands));
  pool.Run(bands, [&](int32_t band) { runs[size_t(band)].fetch_add(1); });
  std::vector<int> out;
  for (const std::atomic<int>& r : runs) out.push_back(r.load());
  return out;
}

TEST(RasterWorkers, EveryBandRunsOnceForAnyThreadAndBandCount) {
  for (int32_t threads : {1, 2, 3, 8})
    for (int32_t bands : {0, 1, 2, 7, 64}) {
      TRasterWorkers pool(threads);
      for (int round = 0; round < 3; ++round)  // later rounds find the workers started
        EXPECT_EQ(RunCounted(pool, bands), std::vector<int>(size_t(bands), 1))
            << threads << " threads, " << bands << " bands";
    }
}

TEST(RasterWorkers, BandsThatDrawAgainRunThoseOnTheirOwnThread) {
  TRasterWorkers pool(4);
  std::atomic<int> inner{0}, elsewhere{0};
  pool.Run(4, [&](int32_t) {
    const std::thread::id self = std::this_thread::get_id();
    // This run starts inside a band of the outer one, where waiting for busy workers could block
    // for good. Four outer bands with three inner ones each give the 12 expected below.
    pool.Run(3, [&](int32_t) {
      inner.fetch_add(1);
      if (std::this_thread::get_id() != self) elsewhere.fetch_add(1);
    });
  });
  EXPECT_EQ(inner.load(), 12);
  EXPECT_EQ(elsewhere.load(), 0);
}

TEST(RasterWorkers, CallersOnSeveralThreadsEachGetAllTheirBands) {
  TRasterWorkers pool(4);
  std::vector<std::thread> callers;
  std::atomic<int> wrong{0};
  for (int c = 0; c < 6; ++c)
    callers.emplace_back([&] {
      // Each call has its own counters, so a band lost or handed to another caller shows up as a
      // count other than 1.
      for (int round = 0; round < 50; ++round)
        if (RunCounted(pool, 9) != std::vector<int>(9, 1)) wrong.fetch_add(1);
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(RasterWorkers, AFailingBandFailsTheRunAfterTheOthersRan) {
  for (int32_t threads : {1, 3}) {
    TRasterWorkers pool(threads);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.Run(12,
                          [&](int32_t band) {
                            // Counted before the throw, so band 5 is included and 12 means that no
                            // band was skipped after the failure.
                            ran.fetch_add(1);
                            if (band == 5) throw std::runtime_error("band");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 12) << threads;
    EXPECT_EQ(RunCounted(pool, 5), std::vector<int>(5, 1)) << threads;  // still usable
  }
}

TEST(RasterWorkers, AStoppedPoolRunsBandsOnTheCaller) {
  TRasterWorkers pool(4);
  RunCounted(pool, 8);
  pool.Stop();
  std::atomic<int> elsewhere{0};
  const std::thread::id self = std::this_thread::get_id();
  pool.Run(8, [&](int32_t) {
    if (std::this_thread::get_id() != self) elsewhere.fetch_add(1);
  });
  EXPECT_EQ(elsewhere.load(), 0);
  pool.Stop();  // again: nothing left to join
}

// Every band of these waits until the given count of threads has joined the
// run, or gives up after a few seconds; returns how many joined.
int ThreadsJoining(TRasterWorkers& pool, int32_t bands, int wanted) {
  std::mutex lock;
  std::set<std::thread::id> joined;
  // A band holds its thread until enough have joined, so with 4 bands and 4 wanted no thread can
  // take two while another is late. The deadline turns a missing worker into a low count instead
  // of a hang.
  pool.Run(bands, [&](int32_t) {
    {
      const std::lock_guard<std::mutex> hold(lock);
      joined.insert(std::this_thread::get_id());
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      {
        const std::lock_guard<std::mutex> hold(lock);
        if (int(joined.size()) >= wanted) return;
      }
      if (std::chrono::steady_clock::now() > until) return;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  return int(joined.size());
}

TEST(RasterWorkers, WorkersThatWentToSleepWakeForTheNextRun) {
  TRasterWorkers pool(4);
  EXPECT_EQ(ThreadsJoining(pool, 4, 4), 4);  // started, then watching for work
  for (int round = 0; round < 2; ++round) {
    std::this_thread::sleep_for(TRasterWorkers::SpinTime * 20);  // asleep by now
    EXPECT_EQ(ThreadsJoining(pool, 4, 4), 4) << round;
  }
}

TEST(RasterWorkers, ThreadCountFollowsTheSettingElseTheHardware) {
  // A setting that is a whole number above zero wins over the hardware, up to MaxRasterThreads:
  // "3" on 2 gives 3. Otherwise the hardware count is used, kept between 1 and
  // DefaultRasterThreads, so "4x" on 6 gives 6.
  struct Case {
    const char* Setting;
    uint32_t Hardware;
    int32_t Threads;
  };
  const Case cases[] = {
      {nullptr, 16, 16},
      {nullptr, 64, raster::DefaultRasterThreads},
      {nullptr, 4, 4},
      {nullptr, 0, 1},  // unknown hardware
      {"1", 16, 1},
      {"3", 2, 3},
      {"1000", 16, raster::MaxRasterThreads},
      {"", 6, 6},
      {"0", 6, 6},
      {"-2", 6, 6},
      {"two", 6, 6},
      {"4x", 6, 6},
      {"99999999999999999999", 6, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(raster::RasterThreadCount(c.Setting, c.Hardware), c.Threads)
        << (c.Setting ? c.Setting : "unset") << " on " << c.Hardware;
}

}  // namespace
}  // namespace vitrel
