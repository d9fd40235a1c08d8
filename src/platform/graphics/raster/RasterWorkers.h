// A pool of worker threads that runs the bands of one large draw at a time.
// The calling thread takes bands too, and a draw waits only for workers that
// took a band, never for one still waking up; a caller that finds the pool
// serving another draw runs all of its bands itself. Nothing is allocated
// per run.
#pragma once

#include <atomic>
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

 private:
  using TTask = void (*)(const void* context, int32_t band);
  enum : uint32_t { wsIdle, wsPosted, wsBusy };
  // One per worker, on its own cache line: posted by the caller, taken by the
  // worker, or withdrawn by the caller when the worker comes too late.
  struct alignas(64) TSlot {
    std::atomic<uint32_t> State{wsIdle};
  };

  void Dispatch(int32_t bands, TTask task, const void* context);
  static void RunHere(int32_t bands, TTask task, const void* context);
  bool Start();
  void Work();
  void Serve(TSlot& slot);

  const int32_t FThreads;
  std::atomic<bool> FBusy{false};  // a caller owns the workers
  std::atomic<bool> FStopped{false};
  std::atomic<uint32_t> FWake{0};  // changed to wake the workers
  std::unique_ptr<TSlot[]> FSlots;
  std::vector<std::thread> FWorkers;
  // The job, written by its owner before posting the slots.
  TTask FTask = nullptr;
  const void* FContext = nullptr;
  int32_t FBands = 0;
  std::atomic<int32_t> FNext{0};  // the next band to take
  std::mutex FErrorLock;
  std::exception_ptr FError;
};

// The threads the engine uses for a VITREL_RASTER_THREADS setting (null when
// unset) on a processor with hardware threads: a positive whole number as
// given, up to MaxRasterThreads; otherwise the hardware's, at most
// DefaultRasterThreads.
constexpr int32_t DefaultRasterThreads = 8;
constexpr int32_t MaxRasterThreads = 64;
int32_t RasterThreadCount(const char* setting, uint32_t hardware);

// The engine's pool, sized from the environment the first time it is asked
// for; its workers are joined at exit.
TRasterWorkers& RasterWorkers();

}  // namespace vitrel::raster
