#include "platform/graphics/raster/RasterWorkers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vitrel::raster {

namespace {

// Tells the processor this is a wait loop: the sibling hyperthread gets the
// core, and leaving the loop costs no pipeline flush.
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Calls done() until it holds or SpinTime has passed; true when it held.
template <typename F>
bool Watch(const F& done) {
  const auto until = std::chrono::steady_clock::now() + TRasterWorkers::SpinTime;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return true;
      Relax();
    }
    if (std::chrono::steady_clock::now() >= until) return done();
  }
}

}  // namespace

TRasterWorkers::TRasterWorkers(int32_t threads)
    : FThreads(std::clamp<int32_t>(threads, 1, MaxRasterThreads)) {}

TRasterWorkers::~TRasterWorkers() {
  Stop();
}

void TRasterWorkers::Stop() {
  // Waits for the run in progress, if any.
  for (bool idle = false; !FBusy.compare_exchange_weak(idle, true, std::memory_order_acquire);
       idle = false)
    std::this_thread::yield();
  FStopped.store(true, std::memory_order_relaxed);
  for (size_t i = 0; i < FWorkers.size(); ++i) {
    FSlots[i].State.store(wsStopped, std::memory_order_release);
    FSlots[i].State.notify_all();
  }
  for (std::thread& t : FWorkers) t.join();
  FWorkers.clear();
  FBusy.store(false, std::memory_order_release);
}

bool TRasterWorkers::Start() {
  if (FStopped.load(std::memory_order_relaxed)) return false;
  if (!FWorkers.empty()) return true;
  const int32_t count = FThreads - 1;
  FSlots = std::make_unique<TSlot[]>(size_t(count));
  FWorkers.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    try {
      FWorkers.emplace_back([this, i] { Serve(i); });
    } catch (const std::system_error&) {
      break;  // a system that refuses threads leaves fewer
    }
  }
  return !FWorkers.empty();
}

void TRasterWorkers::RunHere(int32_t bands, TTask task, const void* context) {
  std::exception_ptr error;
  for (int32_t band = 0; band < bands; ++band) {
    try {
      task(context, band);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
}

void TRasterWorkers::Dispatch(int32_t bands, TTask task, const void* context) {
  bool idle = false;
  if (bands < 2 || FThreads < 2 ||
      !FBusy.compare_exchange_strong(idle, true, std::memory_order_acquire)) {
    RunHere(bands, task, context);
    return;
  }
  struct TRelease {
    std::atomic<bool>& Busy;
    ~TRelease() { Busy.store(false, std::memory_order_release); }
  } release{FBusy};
  if (!Start()) {
    RunHere(bands, task, context);
    return;
  }

  FTask = task;
  FContext = context;
  FBands = bands;
  FNext.store(0, std::memory_order_relaxed);
  const int32_t helpers = std::min(int32_t(FWorkers.size()), bands - 1);
  FHelpers = helpers;
  for (int32_t i = 0; i < helpers; ++i)
    FSlots[size_t(i)].State.store(wsPosted, std::memory_order_release);
  // Waking a sleeping thread is a system call that can take the caller tens
  // of microseconds: the caller wakes the first worker, and each worker that
  // takes a post wakes two more, so the wake-ups run in parallel.
  FSlots[0].State.notify_all();
  Work();
  // Every band is taken: withdraw the posts no worker took yet and wait for
  // those that did.
  for (int32_t i = 0; i < helpers; ++i) {
    std::atomic<uint32_t>& state = FSlots[size_t(i)].State;
    uint32_t posted = wsPosted;
    if (state.compare_exchange_strong(posted, wsIdle, std::memory_order_acquire)) continue;
    AwaitChange(state, wsBusy);
  }
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

void TRasterWorkers::Work() {
  for (int32_t band; (band = FNext.fetch_add(1, std::memory_order_relaxed)) < FBands;) {
    try {
      FTask(FContext, band);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(FErrorLock);
      if (!FError) FError = std::current_exception();
    }
  }
}

void TRasterWorkers::AwaitChange(std::atomic<uint32_t>& state, uint32_t from) {
  if (Watch([&] { return state.load(std::memory_order_acquire) != from; })) return;
  while (state.load(std::memory_order_acquire) == from) state.wait(from, std::memory_order_acquire);
}

void TRasterWorkers::Serve(int32_t index) {
  std::atomic<uint32_t>& state = FSlots[size_t(index)].State;
  for (;;) {
    uint32_t seen = state.load(std::memory_order_acquire);
    if (seen == wsStopped) return;
    if (seen == wsIdle) {
      state.wait(wsIdle, std::memory_order_acquire);
      continue;
    }
    // Posted; the caller may withdraw it first.
    if (!state.compare_exchange_strong(seen, wsBusy, std::memory_order_acquire)) continue;
    for (const int32_t next : {2 * index + 1, 2 * index + 2})
      if (next < FHelpers) FSlots[size_t(next)].State.notify_all();
    Work();
    state.store(wsIdle, std::memory_order_release);
    state.notify_all();
    // The next draw usually follows at once: watch for it before sleeping.
    Watch([&] { return state.load(std::memory_order_relaxed) != wsIdle; });
  }
}

int32_t RasterThreadCount(const char* setting, uint32_t hardware) {
  if (setting && *setting) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(setting, &end, 10);
    if (errno == 0 && *end == '\0' && value >= 1)
      return int32_t(std::min<long>(value, MaxRasterThreads));
  }
  return int32_t(std::clamp<uint32_t>(hardware, 1, DefaultRasterThreads));
}

TRasterWorkers& RasterWorkers() {
  // Never destroyed, so that a draw from a later exit handler still finds
  // it; its workers are joined at exit, after which draws stay on their
  // callers' threads.
  static TRasterWorkers* const pool = [] {
    auto* p = new TRasterWorkers(RasterThreadCount(std::getenv("VITREL_RASTER_THREADS"),
                                                   std::thread::hardware_concurrency()));
    std::atexit([] { RasterWorkers().Stop(); });
    return p;
  }();
  return *pool;
}

}  // namespace vitrel::raster
