// Thread records, yield and interrupts, and per-thread temporary pools.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "tests/support/test_application.h"

namespace {

TEST(ThreadRecords, MainThreadIsTheListHead) {
  TestApplication& app = TheTestApplication();
  EXPECT_TRUE(app.IsMainThread());
  EXPECT_EQ(app.FindCurrentThread(), app.ThreadList());
  // Id 0 finds the main thread's record as well, besides its real id.
  EXPECT_EQ(app.FindThread(0), app.ThreadList());
  EXPECT_EQ(app.FindCurrentThread()->threadId, CurrentThreadId());
  EXPECT_EQ(app.FindCurrentThread()->progress.depth, -1);
  EXPECT_EQ(app.FindCurrentThread()->self, app.FindCurrentThread());
  // Being locked, the record survives a release of all unlocked permanent blocks.
  EXPECT_TRUE(MemIsLocked(app.FindCurrentThread()));
  EXPECT_EQ(app.FindThread(-12345), nullptr);
}

// The system gives an ended thread's id to a new thread: the new record is
// the one found for it (a break set on it reaches the thread).
TEST(ThreadRecords, ARecordForTheIdOfAnEndedThreadIsTheOneFound) {
  // A separate application keeps the invented id out of the list the other tests share.
  EApplication app;
  const long reused = 424242;
  EThread* ended = app.AddThreadRecord(reused);
  EThread* fresh = app.AddThreadRecord(reused);
  EXPECT_EQ(app.FindThread(reused), fresh);
  // Adding the second record marks the first as ended, so a lookup by this id can no longer match
  // it.
  EXPECT_EQ(ended->threadId, kEndedThreadId);
}

TEST(ThreadRecords, AnApplicationMadeInsideAnotherHandsTheProcessBack) {
  TestApplication& outer = TheTestApplication();
  {
    // While this object lives, both the instance and the current thread's record are its own;
    // leaving the block must restore the outer ones, on which later tests depend.
    EApplication inner;
    EXPECT_EQ(EApplication::Instance(), &inner);
    EXPECT_EQ(FindCurrentThreadRecord(), inner.ThreadList());
  }
  EXPECT_EQ(EApplication::Instance(), &outer);
  EXPECT_EQ(FindCurrentThreadRecord(), outer.ThreadList());
}

TEST(ThreadRecords, YieldPumpsOnEvery500thCallOnTheGuiThread) {
  TestApplication& app = TheTestApplication();
  app.Yield(1);  // forced: pumps now and resets the shared counter
  const int pumps = app.pumps.load();
  EXPECT_EQ(EApplication::YieldCounter(), 0);
  // The counter starts at 0, so 499 calls bring it to 499 without a pump; the next is the 500th,
  // which pumps and sets it back to 0.
  for (int i = 0; i < 499; ++i) app.Yield(0);
  EXPECT_EQ(app.pumps.load(), pumps);
  app.Yield(0);
  EXPECT_EQ(app.pumps.load(), pumps + 1);
  EXPECT_EQ(EApplication::YieldCounter(), 0);
  app.Yield(2);  // neither counts nor forces
  EXPECT_EQ(EApplication::YieldCounter(), 0);
  EXPECT_EQ(app.pumps.load(), pumps + 1);
}

TEST(ThreadRecords, BreakFlagBecomesOneInterrupt) {
  TestApplication& app = TheTestApplication();
  // Yield turns the flag into an exception with code 1 and clears it first, so the second Yield
  // below passes quietly.
  app.FindCurrentThread()->breakFlag = 1;
  EXPECT_TRUE(app.BreakRequested());
  try {
    app.Yield(0);
    ADD_FAILURE() << "no interrupt";
  } catch (const InterruptException& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_FALSE(app.BreakRequested());
  EXPECT_NO_THROW(app.Yield(0));
}

TEST(ThreadRecords, AbortInstructionThrowsZero) {
  // A break is pending on purpose: the abort must still throw 0, not the 1 that Yield would throw.
  TheTestApplication().FindCurrentThread()->breakFlag = 1;
  try {
    AbortInstruction();
  } catch (const InterruptException& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_FALSE(TheTestApplication().BreakRequested()) << "the interrupt clears the flag";
}

TEST(ThreadRecords, WorkerThreadsHaveTheirOwnLevels) {
  TestApplication& app = TheTestApplication();
  constexpr int kThreads = 4;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Temporary levels belong to the thread's record, so each worker adds its own before the
      // first push.
      app.AddThreadRecord(CurrentThreadId());
      EXPECT_FALSE(app.IsMainThread());
      for (int round = 0; round < 200; ++round) {
        // Depths run from 1 to 7 and are shifted by the thread number, so the workers are at
        // different depths in the same round.
        const int depth = 1 + (round + t) % 7;
        std::vector<char*> pieces;
        for (int level = 1; level <= depth; ++level) {
          MemPushTemp();
          // Sizes are 64, 20,064 or 40,064 bytes, which mixes pieces carved from pages with large
          // blocks.
          char* p = static_cast<char*>(MemAllocTemp(1, 64 + (level % 3) * 20000));
          // The fill value differs for each thread and level, at most 3 x 16 + 7 = 55, so a piece
          // shared between two owners shows up.
          std::memset(p, t * 16 + level, 64);
          pieces.push_back(p);
        }
        if (MemCurrentTempLevel() != depth) ++failures;
        // Checked only once all levels are filled, so that a later allocation overwriting an
        // earlier piece is caught.
        for (int level = 1; level <= depth; ++level)
          for (int i = 0; i < 64; ++i)
            if (pieces[level - 1][i] != static_cast<char>(t * 16 + level)) ++failures;
        MemRewindTemp(0);
        if (MemCurrentTempLevel() != 0) ++failures;
      }
      // A break for this thread reaches only this thread.
      app.FindCurrentThread()->breakFlag = 1;
      try {
        app.Yield(0);
        ++failures;
      } catch (const InterruptException& e) {
        if (e.code != 1) ++failures;
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  // The workers' breaks and levels must have left the main thread's record as it was.
  EXPECT_FALSE(app.BreakRequested());
  EXPECT_EQ(MemCurrentTempLevel(), 0);
}

}  // namespace
