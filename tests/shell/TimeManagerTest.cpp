/*
 * Checks the frame and time task scheduler, the server clock and the conversion of time stamps.
 * Tasks are added through static calls that need a live TimeManager, and they run when the
 * ProcessTasks routine, carried by the IEnumeratorTool runner, gets its pass during Step. The
 * stamp tests need no world; those with exact wall-clock results fix the process time zone first.
 */
#include <gtest/gtest.h>

#include <climits>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/time/Time.h"
#include "shell/IEnumeratorTool.h"
#include "shell/TimeManager.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

class SchedulerTest : public test::TestWorld {
 protected:
  // The routine is only requested here; its first pass comes with the first Step, so tasks added
  // before that are seen in frame 1.
  void SetUp() override {
    TestWorld::SetUp();
    world().CreateGameObject("GameMain")->AddComponent<IEnumeratorTool>();
    tm = std::make_unique<TimeManager>();
    IEnumeratorTool::StartRoutine(TimeManager::ProcessTasks());
  }
  void TearDown() override {
    tm.reset();
    TestWorld::TearDown();
  }
  // A callback that records "<tag>@<frame>".
  TimeManager::TaskFunc Rec(std::string tag) {
    return [this, tag](const std::any&) { ran.push_back(tag + "@" + std::to_string(Time::frameCount())); };
  }
  std::unique_ptr<TimeManager> tm;
  std::vector<std::string> ran;
};

TEST_F(SchedulerTest, NothingIsScheduledBeforeTheSchedulerExists) {
  // Undoes part of SetUp: the ProcessTasks routine is still there, so the steps below also cover a
  // pass without a manager. An id of 0 means nothing was scheduled.
  tm.reset();
  EXPECT_EQ(TimeManager::RunEveryFrame(1, Rec("x")), 0);
  EXPECT_EQ(TimeManager::RunAfterTime(0, Rec("x")), 0);
  Step(3);
  EXPECT_TRUE(ran.empty());
}

TEST_F(SchedulerTest, IdsComeFromTwoSeparateSeries) {
  int32_t f1 = TimeManager::RunEveryFrame(1, Rec("f"));
  int32_t f2 = TimeManager::RunEveryFrame(1, Rec("f"));
  int32_t t1 = TimeManager::RunAfterTime(1, Rec("t"));
  EXPECT_EQ(f2, f1 + 1);
  // Frame ids lie above 10000 and time ids between 1000 and 10000, so an id from one series does
  // not match a task of the other.
  EXPECT_GT(f1, 10000);
  EXPECT_GT(t1, 1000);
  EXPECT_LT(t1, 10000);
}

TEST_F(SchedulerTest, FrameTasksRunOnceOrEveryNFramesUntilRemoved) {
  Step();  // frame 1: the pass is running
  // Added in frame 1 with a distance of 2, both tasks are first due in frame 3. The six steps end
  // at frame 7, and removal comes before the loop's next turn in frame 9.
  TimeManager::RunAfterFrame(2, Rec("once"), {});
  int32_t loop = TimeManager::RunEveryFrame(2, Rec("loop"));
  Step(6);
  TimeManager::RemoveFrameTask(loop);
  Step(4);
  EXPECT_EQ(ran, (std::vector<std::string>{"once@3", "loop@3", "loop@5", "loop@7"}));
  EXPECT_TRUE(tm->frameTaskPool.empty());
}

TEST_F(SchedulerTest, ArgumentReachesTheCallback) {
  std::string got;
  // The cast asks for exactly std::string, so the argument is built as one; in a std::any a bare
  // literal would be a const char*.
  TimeManager::RunAfterFrame(0, [&](const std::any& a) { got = std::any_cast<std::string>(a); },
                             std::string("clip"));
  Step();
  EXPECT_EQ(got, "clip");
}

TEST_F(SchedulerTest, ZeroFrameTaskAddedDuringThePassRunsInTheSamePass) {
  Step();
  // The pass also reaches tasks appended while it runs, so inner does not wait for frame 3. The
  // second step shows that neither task repeats.
  TimeManager::RunAfterFrame(0, [this](const std::any&) {
    ran.push_back("outer@" + std::to_string(Time::frameCount()));
    TimeManager::RunAfterFrame(0, Rec("inner"));
  });
  Step(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer@2", "inner@2"}));
}

TEST_F(SchedulerTest, TimeTasksUseRealTimeAlsoAtTimeScaleZero) {
  Time::SetTimeScale(0);
  int runs = 0;
  TimeManager::RunEveryTime(0.5f, [&](const std::any&) { ++runs; });
  // Each run is rescheduled from the frame it ran in, so frames of 0.02 s add drift.
  Step(115, 0.02f);
  // 115 frames are 2.3 s. Four runs need about 100 to 104 frames when each comes up to one frame
  // late, and a fifth cannot come before about frame 125, so the count has room on both sides.
  EXPECT_EQ(runs, 4);
}

TEST_F(SchedulerTest, ThrowingOnceTaskIsRemovedAndLoggedAndThePassGoesOn) {
  TimeManager::RunAfterFrame(0, [](const std::any&) { throw std::runtime_error("task failed"); });
  int32_t loop = TimeManager::RunEveryFrame(1, [](const std::any&) { throw std::logic_error("loop failed"); });
  TimeManager::RunAfterFrame(0, Rec("after"));
  Step(3);
  EXPECT_EQ(ran.size(), 1u);  // the task after the throwing one still ran
  EXPECT_EQ(log().Count(LogLevel::Exception, "task failed"), 1);
  EXPECT_EQ(log().Count(LogLevel::Exception, "loop failed"), 3);  // a loop keeps running
  // Asserted rather than expected, because the next line indexes the pool.
  ASSERT_EQ(tm->frameTaskPool.size(), 1u);
  EXPECT_EQ(tm->frameTaskPool[0]->taskId, loop);
}

TEST_F(SchedulerTest, RemovingAnEarlierTaskFromACallbackSkipsTheNextOneForThatPass) {
  Step();
  int32_t first = TimeManager::RunEveryFrame(1, Rec("first"));
  TimeManager::RunEveryFrame(1, [&, first](const std::any&) {
    ran.push_back("remover@" + std::to_string(Time::frameCount()));
    // The pool holds first, remover, third. Taking out first moves third into the remover's place,
    // which the pass has already handled, so third waits until frame 3. There the same call finds
    // no such id and does nothing.
    TimeManager::RemoveFrameTask(first);
  });
  TimeManager::RunEveryFrame(1, Rec("third"));
  Step(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"first@2", "remover@2", "remover@3", "third@3"}));
}

TEST_F(SchedulerTest, RemovingAnUnknownIdDoesNothing) {
  TimeManager::RunEveryTime(1, Rec("t"));
  TimeManager::RemoveTimeTask(424242);
  TimeManager::RemoveFrameTask(424242);
  EXPECT_EQ(tm->timeTaskPool.size(), 1u);
}

TEST_F(SchedulerTest, ServerTimeAdvancesWithRealTime) {
  TimeManager::SetServerTime(1000);
  // Rounding half up would already give 1003 here.
  Step(125, 0.02f);  // 2.5 s: rounds half to even
  EXPECT_EQ(TimeManager::GetServerTime(), 1002);
  Step(25, 0.02f);  // 3.0 s
  EXPECT_EQ(TimeManager::GetServerTime(), 1003);
}

// Runs with the process in a fixed zone so that wall-clock results are exact.
class ZoneGuard {
 public:
  // Copies the old value before setenv, which may invalidate the pointer from getenv. had_ tells
  // an unset variable from an empty one, and tzset makes the C library read the new zone.
  explicit ZoneGuard(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(TimeStamps, FormatsSecondsAsLocalWallClock) {
  ZoneGuard utc("UTC");
  EXPECT_EQ(TimeManager::GetTimeFromTimestamps("0"), "1970/01/01 00:00:00");
  EXPECT_EQ(TimeManager::GetTimeFromTimestamps("1709812800"), "2024/03/07 12:00:00");
  // POSIX zone strings count westward, so "JST-9" is nine hours ahead of UTC. This guard is
  // destroyed first and puts "UTC" back; the outer one then restores the original zone.
  ZoneGuard tokyo("JST-9");
  EXPECT_EQ(TimeManager::GetTimeFromTimestamps("1709812800"), "2024/03/07 21:00:00");
}

TEST(TimeStamps, TimeStampIsLocalWallClockMillisecondsAndRoundTrips) {
  ZoneGuard tokyo("JST-9");
  using namespace std::chrono;
  int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  int64_t stamp = std::stoll(TimeManager::GetTimeStamp());
  // Nine hours are 32400000 ms; the tolerance covers the time between the two clock readings.
  EXPECT_NEAR(static_cast<double>(stamp - utcMs), 9.0 * 3600 * 1000, 2000);
  // Seconds since a stamp taken now are about zero; since one 90 s older about 90.
  EXPECT_LE(std::llabs(TimeManager::GetSecFromTimestamps(std::to_string(stamp))), 1);
  EXPECT_NEAR(TimeManager::GetSecFromTimestamps(std::to_string(stamp - 90000)), 90, 1);
}

TEST(TimeStamps, BadNumbersAreLoggedNotThrown) {
  // No TestWorld here, so the test captures the log itself.
  LogCapture log;
  EXPECT_EQ(TimeManager::GetSecFromTimestamps("12ab"), 0);
  EXPECT_EQ(TimeManager::GetTimeFromTimestamps(""), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Seconds from outside that no calendar holds are refused before they are turned into
// milliseconds (which would overflow) or dates.
TEST(TimeStamps, SecondsBeyondTheCalendarAreRefused) {
  ZoneGuard utc("UTC");
  LogCapture log;
  EXPECT_EQ(TimeManager::GetTimeFromTimestamps("253402300799"), "9999/12/31 23:59:59");
  // The first value is one second past the end of 9999. The last fits in 64 bits as seconds, but
  // times 1000 it is 9223372036854776000, just above the maximum of 9223372036854775807.
  for (const char* s : {"253402300800", "9223372036854775807", "-9223372036854775808", "9223372036854776"}) {
    EXPECT_EQ(TimeManager::GetTimeFromTimestamps(s), "") << s;
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "within the years 1 to 9999"), 4);
  // Milliseconds of any 64-bit size give whole seconds without overflow.
  EXPECT_GT(TimeManager::GetSecFromTimestamps("-9223372036854775808"), 9000000000000000LL);
  // The result is the present minus the stamp, so a huge stamp gives a negative one. The limit is
  // about 9.22e15 s, and the bound of 9e15 leaves room for the present time.
  EXPECT_LT(TimeManager::GetSecFromTimestamps("9223372036854775807"), -9000000000000000LL);
}

TEST_F(SchedulerTest, ServerTimeNearTheTopOfTheRangeHoldsThere) {
  TimeManager::SetServerTime(INT32_MAX - 1);
  Step(250, 0.02f);  // 5 s
  EXPECT_EQ(TimeManager::GetServerTime(), INT32_MAX);
  // A frame task due further away than the frame counter can reach waits, it does not wrap.
  bool ran = false;
  // The present frame is 250, so a due frame summed in 32 bits would wrap to a negative number and
  // count as already due. The local flag hides the fixture's list of the same name.
  TimeManager::RunAfterFrame(INT32_MAX, [&](const std::any&) { ran = true; });
  Step(3);
  EXPECT_FALSE(ran);
}

}  // namespace
