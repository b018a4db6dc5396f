#include "platform/thread_pool.hpp"

#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/run_error.hpp"

namespace {

TEST(ThreadPool, EveryIndexRunsOnceOnSomeParticipant) {
  for (int threads : {1, 2, 3, 8}) {
    ThreadPool pool(threads);
    EXPECT_EQ(pool.Threads(), threads);
    // Covers an empty loop and loops shorter than the number of threads, such as 2 indices for 8
    // threads, where some participants get nothing.
    for (long count : {0L, 1L, 2L, 7L, 100L, 2000L}) {
      // Sized once at construction, since atomics cannot be moved; the counters start at 0.
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
      std::atomic<bool> participantInRange{true};
      pool.ForEach(count, [&](long i, int participant) {
        runs[static_cast<std::size_t>(i)].fetch_add(1);
        if (participant < 0 || participant >= threads) participantInRange = false;
      });
      for (long i = 0; i < count; ++i)
        EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << threads << " " << count << " " << i;
      EXPECT_TRUE(participantInRange.load());
    }
  }
}

TEST(ThreadPool, ResultsOfTheTasksAreSeenAfterTheLoop) {
  // Many short loops one after the other, as the search makes them: every
  // result written by any thread is there when ForEach returns.
  ThreadPool pool(4);
  std::vector<long> out(64);
  for (long round = 0; round < 20000; ++round) {
    const long count = 1 + round % 64;
    // The elements are plain longs, so ForEach itself must make the writes visible. The value
    // changes with the round: index 3 gets 503 in round 5 and 603 in round 6, so a stale result is
    // noticed.
    pool.ForEach(count, [&](long i, int) { out[static_cast<std::size_t>(i)] = round * 100 + i; });
    for (long i = 0; i < count; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], round * 100 + i);
  }
}

TEST(ThreadPool, ATaskMayWaitForOneWithASmallerIndex) {
  // Indices go out in ascending order, so waiting for a smaller one ends.
  ThreadPool pool(6);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::atomic<bool>> done(40);
    pool.ForEach(40, [&](long i, int) {
      // Six threads may hold 10 to 15 while these wait for 0 to 5, which were handed out earlier
      // and wait for nothing.
      if (i >= 10) {
        while (!done[static_cast<std::size_t>(i - 10)].load(std::memory_order_acquire)) {
          std::this_thread::yield();
        }
      }
      // Pairs with the acquire load above.
      done[static_cast<std::size_t>(i)].store(true, std::memory_order_release);
    });
    for (auto& d : done) EXPECT_TRUE(d.load());
  }
}

TEST(ThreadPool, TheExceptionOfTheSmallestIndexComesBackAndTheOthersStillRun) {
  for (int threads : {1, 3}) {
    ThreadPool pool(threads);
    std::atomic<long> ran{0};
    try {
      pool.ForEach(50, [&](long i, int) {
        ran.fetch_add(1);
        // Task 40 may throw before task 17 does, yet 17 must be the one reported.
        if (i == 17 || i == 40) throw std::runtime_error("task " + std::to_string(i));
      });
      FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "task 17") << threads;
    }
    // With one thread the loop ends at the exception; with more, every task runs.
    if (threads > 1) {
      EXPECT_EQ(ran.load(), 50);
    }
    // The pool works on afterwards.
    std::atomic<long> sum{0};
    pool.ForEach(10, [&](long i, int) { sum.fetch_add(i); });
    EXPECT_EQ(sum.load(), 45);
  }
}

TEST(ThreadPool, SleepingThreadsWakeForTheNextLoop) {
  ThreadPool pool(3);
  for (int round = 0; round < 3; ++round) {
    // Longer than the spin before sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // -1 marks an index that no participant has run.
    std::vector<int> participantOf(30, -1);
    pool.ForEach(30, [&](long i, int p) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      participantOf[static_cast<std::size_t>(i)] = p;
    });
    for (int p : participantOf) EXPECT_GE(p, 0);
  }
}

TEST(ThreadPool, DestroyedWhileItsThreadsSleepOrSpin) {
  for (int i = 0; i < 20; ++i) {
    ThreadPool pool(4);
    pool.ForEach(8, [](long, int) {});
    // Odd rounds give the threads time to go to sleep before the destructor runs; even rounds
    // destroy the pool straight after the loop. The test passes if each destructor returns.
    if (i % 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Returns 0 when the text is accepted, which no row of the table below expects.
int StatusOf(const char* text) {
  try {
    ParseThreadCount(text);
  } catch (const RunStop& stop) {
    return stop.status();
  }
  return 0;
}

TEST(ThreadCount, WholeNumbersFromOneTo256) {
  EXPECT_EQ(ParseThreadCount("1"), 1);
  EXPECT_EQ(ParseThreadCount("8"), 8);
  // Leading zeros do not make the number octal, in which 8 would be no digit.
  EXPECT_EQ(ParseThreadCount("008"), 8);
  EXPECT_EQ(ParseThreadCount("256"), 256);
}

TEST(ThreadCount, AnythingElseStopsTheRun) {
  struct Case {
    const char* text;
    int status;
  };
  // Text that is not purely digits gives 106; digits outside the range give 201, even when the
  // number is too large for a 64-bit integer.
  const Case cases[] = {
      {"", 106},    {"abc", 106}, {"4x", 106},   {" 4", 106},  {"4 ", 106},  {"+4", 106},
      {"-1", 106},  {"2.5", 106}, {"0x10", 106}, {"1e2", 106}, {"0", 201},   {"000", 201},
      {"257", 201}, {"1000", 201}, {"99999999999999999999", 201},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusOf(c.text), c.status) << '"' << c.text << '"';
  try {
    ParseThreadCount("0");
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.message(),
              "Runtime error 201: range check error: ORBIT_THREADS=0 outside 1 ... 256 threads");
  }
  try {
    ParseThreadCount("four");
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.message(),
              "Runtime error 106: invalid numeric format: ORBIT_THREADS=\"four\" is not a whole "
              "number of threads (1 ... 256; unset it for all processors)");
  }
}

TEST(ThreadCount, UnsetMeansEveryProcessorOfTheProcess) {
  const char* saved = std::getenv("ORBIT_THREADS");
  // Copied because changing the environment may invalidate the pointer from getenv; afterwards
  // saved is only compared with null, which tells unset from empty.
  const std::string keep = saved != nullptr ? saved : "";
  unsetenv("ORBIT_THREADS");
  const int n = ThreadsForRun();
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 256);
  EXPECT_LE(static_cast<unsigned>(n), std::thread::hardware_concurrency());
  setenv("ORBIT_THREADS", "3", 1);
  // The variable is read again at each call, not remembered from the first.
  EXPECT_EQ(ThreadsForRun(), 3);
  if (saved != nullptr) {
    setenv("ORBIT_THREADS", keep.c_str(), 1);
  } else {
    unsetenv("ORBIT_THREADS");
  }
}

// A process-directed SIGTERM must be handled by the thread that makes the
// temporaries: the workers block the interrupts, the thread that made the
// pool does not. (Handled on a worker, the cleanup once let the main thread
// make input.qvr after the cleanup had run, and the file outlived the run.)
TEST(ThreadPool, OnlyTheCallingThreadTakesTheInterrupts) {
  ThreadPool pool(4);
  std::vector<int> blocked(4, -1);
  // Loops until every participant has taken a task, which one loop does not
  // make certain (a busy machine may leave one idle); the watchdog only
  // names a pool that never gives a participant a task.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::count(blocked.begin(), blocked.end(), -1) > 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "a participant took no task";
    pool.ForEach(64, [&](long, int p) {
      sigset_t mask;
      pthread_sigmask(SIG_BLOCK, nullptr, &mask);
      const bool all = sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1 &&
                       sigismember(&mask, SIGHUP) == 1;
      const bool none = sigismember(&mask, SIGINT) == 0 && sigismember(&mask, SIGTERM) == 0 &&
                        sigismember(&mask, SIGHUP) == 0;
      blocked[static_cast<std::size_t>(p)] = all ? 1 : none ? 0 : 2;
      // A task long enough that the workers, woken for the loop, take part.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    });
  }
  EXPECT_EQ(blocked[0], 0);
  for (std::size_t p = 1; p < blocked.size(); ++p) EXPECT_NE(blocked[p], 0) << p;
  for (std::size_t p = 1; p < blocked.size(); ++p) EXPECT_NE(blocked[p], 2) << p;
  sigset_t mine;
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGTERM), 0);  // the block was for the new threads only
}

}  // namespace
