// The periodic task list: the due test on the DOS time of day, the moving start node, the
// running guard, and removal keeping the ring whole.
#include "devices/tasks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/env.h"
#include "dos/heap.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace {

std::string gRuns;  // the task names in the order they ran

// Every task here is one procedure; its data (set at registration) tells which task it is.
std::vector<std::string> gNames;
void NamedTask(uint16_t event, int32_t* data) {
  if (event == 1) {
    *data = static_cast<int32_t>(gNames.size()) - 1;
    return;
  }
  gRuns += gNames[*data];
}

class Tasks : public ::testing::Test {
 protected:
  void SetUp() override {
    HeapInit(64 * 1024);
    VTaskInit();
    gRuns.clear();
    gNames.clear();
    SetClock(12, 0, 0, 0);
  }
  void TearDown() override { ClearFixedClock(); }
  static void SetClock(uint8_t h, uint8_t m, uint8_t s, uint8_t hs) {
    SetFixedClock({2024, 1, 1, h, m, s, hs});
  }
  static void Add(const std::string& name, int32_t interval, uint8_t priority = 0) {
    gNames.push_back(name);
    VTaskAdd(NamedTask, interval, priority, name);
  }
  // Runs the list n times, a hundredth apart, and returns who ran.
  static std::string Run(int n, uint8_t threshold = 0) {
    gRuns.clear();
    for (int i = 0; i < n; ++i) {
      AdvanceFixedClock(1);
      VTaskRun(threshold);
    }
    return gRuns;
  }
};

TEST_F(Tasks, ClockIsHundredthsSinceMidnight) {
  SetClock(13, 45, 12, 34);
  EXPECT_EQ(VTaskClock(), ((13 * 60 + 45) * 60 + 12) * 100 + 34);
}

TEST_F(Tasks, RegistrationCallsTheTaskWithItsOwnData) {
  static int32_t* seen = nullptr;
  static int32_t valueSeen = -1;
  VTaskAdd([](uint16_t event, int32_t* data) {
    if (event == 1) {
      seen = data;
      valueSeen = *data;
      *data = 41;
    } else {
      EXPECT_EQ(data, seen);
      ++*data;  // state kept between runs
    }
  }, 0, 0, "Stateful");
  EXPECT_EQ(valueSeen, 0);
  Run(1);
  EXPECT_EQ(*seen, 42);
}

TEST_F(Tasks, DueTasksTakeTurns) {
  Add("A", 100);
  Add("B", 50);
  EXPECT_EQ(Run(1), "A");
  EXPECT_EQ(Run(1), "B");  // the examination now starts at B
}

TEST_F(Tasks, TaskNotDueIsSkippedButTheStartStillMoves) {
  Add("A", 100);
  Add("B", 100);
  Add("C", 8640000);  // never due today
  EXPECT_EQ(Run(2), "AB");
  EXPECT_EQ(Run(1), "");  // start was C: C, A and B all not due
  AdvanceFixedClock(200);
  EXPECT_EQ(Run(1), "A");  // start moved on to A although nothing ran
}

TEST_F(Tasks, ElapsedEqualToTheIntervalIsNotYetDue) {
  SetClock(11, 59, 59, 99);
  Add("A", 100);
  EXPECT_EQ(Run(1), "A");  // at 12:00:00.00
  AdvanceFixedClock(99);
  EXPECT_EQ(Run(1), "");   // exactly 100 since the last run
  EXPECT_EQ(Run(1), "A");  // 101
}

// A run late in its interval counts from the interval's start, on the grid of whole
// intervals from midnight: the clock task of 100 hundredths shows every second once, just
// after it begins, however the polls fall. Ten minutes of polls every hundredth, and of
// polls every 7 hundredths, from a start in the middle of a second.
TEST_F(Tasks, RunsKeepToTheirIntervalsFromMidnight) {
  for (int every : {1, 7}) {
    SCOPED_TRACE(every);
    VTaskInit();
    gNames.clear();
    SetClock(12, 0, 0, 37);
    Add("A", 100);
    std::vector<int32_t> runs;
    for (int32_t t = 0; t < 60000; t += every) {
      gRuns.clear();
      VTaskRun(0);
      if (!gRuns.empty()) runs.push_back(VTaskClock());
      AdvanceFixedClock(static_cast<uint32_t>(every));
    }
    ASSERT_EQ(runs.size(), 601u);  // at the start, then once in each of the 600 seconds
    for (size_t i = 1; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i] / 100 - runs[i - 1] / 100, 1) << i;
      EXPECT_LE(runs[i] % 100, every) << i;  // within its first hundredth, or the poll after
    }
  }
}

// The front end's idle wait: until the first task falls due, a hundredth after the end of its
// interval at most; not for a task that waits for keys inside itself.
TEST_F(Tasks, TheNextTaskDueIsToldToTheFrontEnd) {
  EXPECT_EQ(PcMsUntilDue(), -1) << "no task";
  Add("A", 100);
  EXPECT_EQ(PcMsUntilDue(), 0) << "a fresh task is due";
  Run(1);  // at 12:00:00.01, counted from 12:00:00.00
  EXPECT_EQ(PcMsUntilDue(), 1000);  // due at 12:00:01.01
  Add("B", 8640000);
  EXPECT_EQ(PcMsUntilDue(), 1000);
  AdvanceFixedClock(60);
  EXPECT_EQ(PcMsUntilDue(), 400);
  static int32_t inside = -2;
  VTaskInit();
  VTaskAdd([](uint16_t event, int32_t*) {
    if (event == 2) inside = PcMsUntilDue();
  }, 0, 0, "Waiter");
  Run(1);
  EXPECT_EQ(inside, -1) << "a running task is not waited for";
}

TEST_F(Tasks, FreshTaskWaitsForItsIntervalAfterMidnight) {
  SetClock(0, 0, 0, 50);  // last run 0 means midnight
  Add("A", 100);
  EXPECT_EQ(Run(1), "");
  SetClock(0, 0, 1, 1);
  EXPECT_EQ(Run(1), "A");
}

TEST_F(Tasks, ClockKeepsTickingPastMidnight) {
  SetClock(23, 59, 59, 50);
  Add("A", 100);
  EXPECT_EQ(Run(1), "A");
  SetClock(0, 0, 0, 20);  // a last run after now lies on the day before
  EXPECT_EQ(Run(1), "A");
  EXPECT_EQ(Run(1), "");   // and from there it counts as usual
}

TEST_F(Tasks, PriorityBelowTheThresholdIsSkipped) {
  Add("A", 0, 5);
  EXPECT_EQ(Run(1, 6), "");
  EXPECT_EQ(Run(1, 5), "A");
  Add("B", 0, 255);
  EXPECT_EQ(Run(2, 200), "BB");  // an unsigned comparison: 255 is not below 200
}

TEST_F(Tasks, RunningTaskIsNotRunFromInsideItself) {
  // A task that waits for keys runs the list meanwhile; only the others may run then.
  static std::string inside;
  gNames.push_back("W");
  VTaskAdd([](uint16_t event, int32_t*) {
    if (event != 2) return;
    gRuns.clear();
    for (int i = 0; i < 3; ++i) {
      AdvanceFixedClock(1);
      VTaskRun(0);
    }
    inside = gRuns;
  }, 0, 0, "Waiter");
  Add("B", 0);
  Run(1);
  EXPECT_EQ(inside, "BBB");
}

TEST_F(Tasks, RemovalKeepsTheRingAndTheStartNode) {
  struct Case {
    const char* removed;
    int runsBefore;  // moves the start node: 0 -> A, 1 -> B, 2 -> C
    std::string after;
  } cases[] = {
      {"A", 0, "BCBC"},  // the head, and the start node: start moves to B
      {"B", 0, "ACAC"},
      {"C", 0, "ABAB"},  // the tail: A follows B again
      {"B", 1, "CACA"},  // start was B: C comes next
      {"C", 2, "ABAB"},  // start was C, the tail: its successor is the head
      {"X", 0, "ABCA"},  // not registered: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.removed << " after " << c.runsBefore);
    VTaskInit();
    gNames.clear();
    Add("A", 0);
    Add("B", 0);
    Add("C", 0);
    Run(c.runsBefore);
    VTaskRemove(c.removed);
    EXPECT_EQ(Run(4), c.after);
    Add("D", 0);  // the tail stayed right: D goes in after the last one left
    EXPECT_NE(Run(4).find('D'), std::string::npos);
  }
}

TEST_F(Tasks, EmptiedListRunsNothingAndTakesNewTasks) {
  Add("A", 0);
  VTaskRemove("A");
  EXPECT_EQ(Run(2), "");
  VTaskRemove("A");  // removing from an empty list is harmless
  Add("A", 0);       // added again: registered afresh
  EXPECT_EQ(Run(2), "AA");
}

TEST_F(Tasks, NamesAreComparedByTheirFirst20Characters) {
  Add("WShowFreeMem 1.0 and then some", 0);  // 30 characters
  VTaskRemove("WShowFreeMem 1.0 andXXXXXXXXXX");
  EXPECT_EQ(Run(2), "");
  Add("Short", 0);
  VTaskRemove("Shor");  // exact equality: a prefix is another name
  EXPECT_EQ(Run(1), "Short");
}

TEST_F(Tasks, RemovesOnlyTheFirstOfTwoEqualNames) {
  Add("A", 0);
  Add("B", 0);
  gNames.push_back("A2");
  VTaskAdd(NamedTask, 0, 0, "A");
  VTaskRemove("A");
  EXPECT_EQ(Run(4), "BA2BA2");
}

}  // namespace
