// A pool of worker threads that runs the bands of one large draw at a time.
// The calling thread takes bands too, and a draw waits only for workers that
// took a band, never for one still waking up; a caller that finds the pool
// serving another draw runs all of its bands itself. Nothing is allocated
// per run.
//
// A worker that finishes watches for the next run for a short while
// (SpinTime) before it sleeps: the large draws of one frame come one after
// another, and waking a sleeping thread costs tens of microseconds.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vitrel::raster {

class TRasterWorkers {
 public:
  // threads counts the calling thread: 1 runs everything on the caller. The
  // workers start on the first run that needs them.
  explicit TRasterWorkers(int32_t threads);
  ~TRasterWorkers();
  TRasterWorkers(const TRasterWorkers&) = delete;
  TRasterWorkers& operator=(const TRasterWorkers&) = delete;

  int32_t Threads() const { return FThreads; }

  // Calls task(band) once for every band of [0, bands) and returns when all
  // have returned. The first exception a band throws is rethrown here, after
  // the other bands are done.
  template <typename F>
  void Run(int32_t bands, const F& task) {
    Dispatch(
        bands, [](const void* f, int32_t band) { (*static_cast<const F*>(f))(band); }, &task);
  }

  // Joins the workers; later runs take the calling thread only.
  void Stop();

  // How long a worker keeps watching for work before it sleeps, and how long
  // a caller watches for a worker to finish before it sleeps.
  static constexpr std::chrono::microseconds SpinTime{100};

 private:
  using TTask = void (*)(const void* context, int32_t band);
  enum : uint32_t { wsIdle, wsPosted, wsBusy, wsStopped };
  // One per worker, on its own cache line: posted by the caller, taken by the
  // worker, or withdrawn by the caller when the worker comes too late. The
  // worker sleeps on it while it is idle.
  struct alignas(64) TSlot {
    std::atomic<uint32_t> State{wsIdle};
  };

  void Dispatch(int32_t bands, TTask task, const void* context);
  static void RunHere(int32_t bands, TTask task, const void* context);
  bool Start();
  void Work();
  void Serve(int32_t index);
  // Waits until state is no longer from, watching before sleeping.
  static void AwaitChange(std::atomic<uint32_t>& state, uint32_t from);

  const int32_t FThreads;
  std::atomic<bool> FBusy{false};  // a caller owns the workers
  std::atomic<bool> FStopped{false};
  std::unique_ptr<TSlot[]> FSlots;
  std::vector<std::thread> FWorkers;
  // The job, written by its owner before posting the slots.
  TTask FTask = nullptr;
  const void* FContext = nullptr;
  int32_t FBands = 0;
  int32_t FHelpers = 0;           // the workers posted for it
  std::atomic<int32_t> FNext{0};  // the next band to take
  std::mutex FErrorLock;
  std::exception_ptr FError;
};

// The threads the engine uses for a VITREL_RASTER_THREADS setting (null when
// unset) on a processor with hardware threads: a positive whole number as
// given, up to MaxRasterThreads; otherwise the hardware's, at most
// DefaultRasterThreads.
constexpr int32_t DefaultRasterThreads = 16;
constexpr int32_t MaxRasterThreads = 64;
int32_t RasterThreadCount(const char* setting, uint32_t hardware);

// The engine's pool, sized from the environment the first time it is asked
// for; its workers are joined at exit.
TRasterWorkers& RasterWorkers();

// A pass that touches each pixel once (clear, copy, premultiply, 1:1 blend)
// is split into bands of rows from this many pixels; each band has at least
// PassBandPixels. Such a pass costs a fraction of a nanosecond a pixel, and
// in a composition its pixels sit in the caller's cache: below about half a
// million pixels, moving them to other cores and waking workers that slept
// since the last frame cost about what the bands save.
constexpr int64_t BandedPassPixels = 512 * 1024;
constexpr int64_t PassBandPixels = 32 * 1024;

// Calls part(first, end) for row ranges that together cover [0, rows) once,
// on the engine's pool when rows x width pixels make a banded pass and on
// the calling thread as one range otherwise.
template <typename F>
void RunRowBands(int32_t rows, int32_t width, const F& part) {
  const int64_t pixels = int64_t(rows) * width;
  if (rows < 2 || pixels < BandedPassPixels) {
    part(0, rows);
    return;
  }
  // At least two bands: rows and pixels / PassBandPixels are both 2 or more.
  TRasterWorkers& workers = RasterWorkers();
  const auto bands =
      int32_t(std::min<int64_t>({int64_t(workers.Threads()) * 2, rows, pixels / PassBandPixels}));
  workers.Run(bands, [&](int32_t band) {
    part(int32_t(int64_t(rows) * band / bands), int32_t(int64_t(rows) * (band + 1) / bands));
  });
}

}  // namespace vitrel::raster
