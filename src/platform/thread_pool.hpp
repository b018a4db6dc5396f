#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

// Threads the run may use: the environment variable ORBIT_THREADS, a whole
// number from 1 to 256, or, when it is not set, every processor the process
// may run on (sched_getaffinity), at most 256.
// Stops the run through StopRun when ORBIT_THREADS is set to anything else:
// status 106 (invalid numeric format) for a value that is not a whole
// number (the empty one included), 201 (range check error) for a whole
// number outside 1 ... 256.
int ThreadsForRun();

// The number ORBIT_THREADS asks for, as ThreadsForRun reads it; `text` is
// the variable's value. The same errors.
int ParseThreadCount(const char* text);

inline constexpr int kMostThreads = 256;

// Waits in a task of ThreadPool::ForEach until ready() holds, for a step
// that a task with a smaller index makes (handed out already, so being
// made): spins, and after a while yields the processor, in case that task's
// thread waits for one.
template <class Ready>
void WaitUntil(Ready&& ready) {
  int spins = 0;
  while (!ready()) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if (++spins > 2000) std::this_thread::yield();
  }
}

// A fixed set of threads, created once, that run the numbered tasks of a
// loop together with the thread that asks for it.
//
// ForEach(count, task) calls task(index, participant) once for every index
// 0 ... count - 1 and returns when every call has returned. The calling
// thread takes part as participant 0, the pool's threads are participants
// 1 ... Threads() - 1, so a task may keep scratch space per participant.
// Indices are handed out one at a time in ascending order to whichever
// participant is free, so a task may wait for the end of a task with a
// smaller index (it has been handed out already), never for a larger one.
//
// Nothing is allocated per loop. Between loops the threads spin for a short
// while (about 50 microseconds) and then sleep until the next loop. Should a
// task throw, the other tasks still run, and the exception of the smallest
// index is rethrown by ForEach. A task must not call ForEach itself.
// The started threads block SIGINT, SIGTERM and SIGHUP, so that the thread
// that made the pool handles them (InterruptsBlockedForNewThreads).
class ThreadPool {
 public:
  // threads >= 1: threads - 1 threads are started (none for 1).
  explicit ThreadPool(int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int Threads() const { return threads_; }

  template <class Task>
  void ForEach(long count, Task&& task) {
    Run(count, &Call<std::remove_reference_t<Task>>, &task);
  }

 private:
  using TaskCall = void (*)(void* task, long index, int participant);
  template <class Task>
  static void Call(void* task, long index, int participant) {
    (*static_cast<Task*>(task))(index, participant);
  }

  void Run(long count, TaskCall call, void* task);
  // Takes indices of the loop of generation `generation` and runs them,
  // until none is left or another loop has begun.
  void Work(std::uint64_t generation, int participant);
  void RunOne(long index, int participant);
  void WorkerLoop(int participant);

  const int threads_;
  std::vector<std::thread> workers_;

  // The loop in one word: its generation, its number of tasks and the next
  // index to hand out (see kGenerationShift). An index is taken by a
  // compare-and-swap that checks the generation, so a thread late for a loop
  // can take nothing from the next one, and the caller need wait only for
  // the tasks to end. The fields call_ and task_ are read only by a thread
  // that has taken an index of the loop, whose end the caller waits for
  // before it writes them again.
  alignas(64) std::atomic<std::uint64_t> loop_{0};
  TaskCall call_ = nullptr;
  void* task_ = nullptr;
  std::uint64_t generation_ = 0;
  alignas(64) std::atomic<long> done_{0};
  // Sleeping threads wait for wake_ to change.
  alignas(64) std::atomic<std::uint32_t> wake_{0};
  std::atomic<int> sleeping_{0};
  std::atomic<bool> stopping_{false};

  std::mutex failureMutex_;
  long failedIndex_ = -1;
  std::exception_ptr failure_;
};
