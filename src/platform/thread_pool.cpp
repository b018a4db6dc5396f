#include "platform/thread_pool.hpp"

#include <sched.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/indexed_array.hpp"
#include "platform/interrupt_cleanup.hpp"
#include "platform/run_error.hpp"

namespace {

// How long an idle thread spins before it sleeps, and how long a waiting
// caller spins before it yields its processor (to a participant that may
// be waiting for one).
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(50);
constexpr int kSpinsBeforeYield = 2000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

int ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int n = CPU_COUNT(&set);
  return n < 1 ? 1 : n;
}

}  // namespace

int ParseThreadCount(const char* text) {
  const std::string value(text);
  // Digits only: no sign, no blanks, no other base.
  bool digits = !value.empty();
  for (char c : value)
    if (c < '0' || c > '9') digits = false;
  if (!digits)
    StopRun(RunErrorCode::kInvalidNumericFormat,
            "ORBIT_THREADS=\"" + value + "\" is not a whole number of threads (1 ... " +
                std::to_string(kMostThreads) + "; unset it for all processors)");
  // Leading zeros allowed; a long number is out of range whatever it says.
  std::size_t first = value.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "0" : value.substr(first);
  const long n = significant.size() > 4 ? kMostThreads + 1 : std::stol(significant);
  if (n < 1 || n > kMostThreads)
    StopRun(RunErrorCode::kRangeCheckError, "ORBIT_THREADS=" + value + " outside 1 ... " +
                                                std::to_string(kMostThreads) + " threads");
  return static_cast<int>(n);
}

int ThreadsForRun() {
  if (const char* text = std::getenv("ORBIT_THREADS")) return ParseThreadCount(text);
  const int n = ProcessorsAvailable();
  return n > kMostThreads ? kMostThreads : n;
}

namespace {

// The loop word: generation in the top 20 bits, the number of tasks in the
// next 22, the next index in the low 22.
constexpr int kCountShift = 22;
constexpr int kGenerationShift = 44;
constexpr std::uint64_t kFieldMask = (std::uint64_t{1} << kCountShift) - 1;
constexpr long kMostTasks = static_cast<long>(kFieldMask);

inline std::uint64_t GenerationOf(std::uint64_t loop) { return loop >> kGenerationShift; }
inline long CountOf(std::uint64_t loop) {
  return static_cast<long>((loop >> kCountShift) & kFieldMask);
}
inline long NextOf(std::uint64_t loop) { return static_cast<long>(loop & kFieldMask); }

}  // namespace

ThreadPool::ThreadPool(int threads) : threads_(threads < 1 ? 1 : threads) {
  workers_.reserve(static_cast<std::size_t>(threads_ - 1));
  // Interrupts are handled by the thread that made the pool, never by a
  // worker.
  const InterruptsBlockedForNewThreads blocked;
  for (int p = 1; p < threads_; ++p) workers_.emplace_back([this, p] { WorkerLoop(p); });
}

ThreadPool::~ThreadPool() {
  stopping_.store(true);
  wake_.fetch_add(1);
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ThreadPool::RunOne(long index, int participant) {
  try {
    call_(task_, index, participant);
  } catch (...) {
    const std::lock_guard<std::mutex> lock(failureMutex_);
    if (failedIndex_ < 0 || index < failedIndex_) {
      failedIndex_ = index;
      failure_ = std::current_exception();
    }
  }
  done_.fetch_add(1, std::memory_order_release);
}

void ThreadPool::Work(std::uint64_t generation, int participant) {
  std::uint64_t loop = loop_.load(std::memory_order_acquire);
  for (;;) {
    if (GenerationOf(loop) != generation || NextOf(loop) >= CountOf(loop)) return;
    if (loop_.compare_exchange_weak(loop, loop + 1, std::memory_order_acquire,
                                    std::memory_order_acquire)) {
      RunOne(NextOf(loop), participant);
      loop = loop_.load(std::memory_order_acquire);
    }
  }
}

void ThreadPool::Run(long count, TaskCall call, void* task) {
  if (count <= 0) return;
  if (threads_ == 1 || count == 1) {
    // Nothing to share: the tasks in order on this thread.
    for (long i = 0; i < count; ++i) call(task, i, 0);
    return;
  }
  if (count > kMostTasks) StopOnIndexOutOfRange(count, 0, kMostTasks);
  // Every task of the last loop has ended: nobody reads the fields.
  call_ = call;
  task_ = task;
  failedIndex_ = -1;
  failure_ = nullptr;
  done_.store(0, std::memory_order_relaxed);
  generation_ = (generation_ + 1) & ((std::uint64_t{1} << (64 - kGenerationShift)) - 1);
  loop_.store((generation_ << kGenerationShift) |
                  (static_cast<std::uint64_t>(count) << kCountShift),
              std::memory_order_seq_cst);
  if (sleeping_.load() > 0) {
    wake_.fetch_add(1);
    wake_.notify_all();
  }

  Work(generation_, 0);
  int spins = 0;
  while (done_.load(std::memory_order_acquire) < count) {
    Pause();
    if (++spins > kSpinsBeforeYield) std::this_thread::yield();
  }
  if (failure_) {
    std::exception_ptr failure = failure_;
    failure_ = nullptr;
    std::rethrow_exception(failure);
  }
}

void ThreadPool::WorkerLoop(int participant) {
  std::uint64_t seen = GenerationOf(loop_.load());
  for (;;) {
    // Wait for a new loop: spin first, then sleep.
    std::uint64_t loop = loop_.load(std::memory_order_acquire);
    const auto spinStart = std::chrono::steady_clock::now();
    int spins = 0;
    while (GenerationOf(loop) == seen && !stopping_.load(std::memory_order_relaxed)) {
      Pause();
      if ((++spins & 63) == 0 && std::chrono::steady_clock::now() - spinStart > kSpinBeforeSleep) {
        const std::uint32_t wake = wake_.load();
        sleeping_.fetch_add(1);
        // Looked at again after announcing the sleep, so that a loop begun
        // in between (by a caller that saw no sleeper) is not missed.
        if (GenerationOf(loop_.load()) == seen && !stopping_.load()) wake_.wait(wake);
        sleeping_.fetch_sub(1);
        spins = 0;
      }
      loop = loop_.load(std::memory_order_acquire);
    }
    if (stopping_.load()) return;
    seen = GenerationOf(loop);
    Work(seen, participant);
  }
}
