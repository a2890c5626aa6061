/*
 * Checks the routine runner: requests are made through static calls, and the IEnumeratorTool
 * component on a game object carries them out while frames are stepped. Steps and the small
 * actions note the frame they ran in, so a trace shows both order and timing. Tests therefore have
 * to add the runner and call Step before they look at results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/Time.h"
#include "shell/IEnumeratorTool.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

class RunnerTest : public test::TestWorld {
 protected:
  void AddRunner() { world().CreateGameObject("GameMain")->AddComponent<IEnumeratorTool>(); }

  // The name is taken by value because the coroutine outlives the call that made it. After its
  // last record it still waits a frame, so with n = 1 it ends one pass after that record.
  Routine Steps(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
      trace.push_back(name + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
      co_await NextFrame();
    }
  }
  std::vector<std::string> trace;
};

TEST_F(RunnerTest, IdsCountUpAndRoutinesStartOnTheNextPassInRequestOrder) {
  // Requested before the runner exists, like the analytics routine at start-up.
  int early = IEnumeratorTool::StartRoutine(Steps("early", 1));
  AddRunner();
  int late = IEnumeratorTool::StartRoutine(Steps("late", 2));
  EXPECT_EQ(late, early + 1);
  EXPECT_TRUE(trace.empty());  // nothing runs at request time
  Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"early0@1", "late0@1", "late1@2"}));
}

TEST_F(RunnerTest, ImmediateActionsAllRunInOnePassOrdinaryOnesOnePerPass) {
  AddRunner();
  std::vector<std::string> ran;
  // Copies the label but refers to ran, which must outlive the steps that run the action.
  auto act = [&](std::string s) { return [&ran, s] { ran.push_back(s + "@" + std::to_string(Time::frameCount())); }; };
  IEnumeratorTool::ExecAction(act("o1"), act("o1cb"));
  IEnumeratorTool::ExecAction(act("o2"));
  IEnumeratorTool::ExecActionImmediately(act("i1"));
  IEnumeratorTool::ExecActionImmediately(act("i2"), act("i2cb"));
  Step(3);
  // Immediate actions come first although requested last. An action's callback shares its pass, so
  // o1cb runs in frame 1 while o2 waits for frame 2.
  EXPECT_EQ(ran, (std::vector<std::string>{"i1@1", "i2@1", "i2cb@1", "o1@1", "o1cb@1", "o2@2"}));
}

TEST_F(RunnerTest, StopByIdStopsARunningRoutineAndUnknownIdsAreLogged) {
  AddRunner();
  int id = IEnumeratorTool::StartRoutine(Steps("r", 10));
  Step(2);
  IEnumeratorTool::StopRoutine(id);
  Step(3);
  // Records from frames 1 and 2 only: the stop took hold before the routine could resume in frame
  // 3.
  EXPECT_EQ(trace.size(), 2u);

  IEnumeratorTool::StopRoutine(id);  // already stopped and forgotten
  Step();
  EXPECT_EQ(log().Count(LogLevel::Error, "此id协程不存在,无法停止:" + std::to_string(id)), 1);
}

TEST_F(RunnerTest, StoppingARoutineThatEndedByItselfIsSilent) {
  AddRunner();
  int id = IEnumeratorTool::StartRoutine(Steps("r", 1));
  Step(3);
  // An id whose routine ended by itself is still known, unlike one already stopped by id.
  IEnumeratorTool::StopRoutine(id);
  Step();
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(RunnerTest, StopAllStopsEveryRoutineButKeepsIds) {
  AddRunner();
  IEnumeratorTool::StartRoutine(Steps("a", 10));
  int b = IEnumeratorTool::StartRoutine(Steps("b", 10));
  Step(2);
  IEnumeratorTool::StopAllCroutine();
  Step(3);
  // Two routines over two frames give four records, and the three later frames add none.
  EXPECT_EQ(trace.size(), 4u);
  EXPECT_TRUE(log().Contains("停止所有携程"));
  // The id tables are not cleared: stopping b now finds its entry and logs nothing.
  IEnumeratorTool::StopRoutine(b);
  Step();
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(RunnerTest, WaitingForExecUsesRealTimeAndRunsOnce) {
  AddRunner();
  // With scaled time frozen, only real time can make the action due.
  Time::SetTimeScale(0);
  int runs = 0;
  IEnumeratorTool::WaitingForExec(0.5f, [&] { ++runs; });
  Step(20, 0.02f);  // 0.4 s
  EXPECT_EQ(runs, 0);
  // 0.6 s in total, past the 0.5 s delay.
  Step(10, 0.02f);
  EXPECT_EQ(runs, 1);
  Step(50);
  EXPECT_EQ(runs, 1);
  Time::SetTimeScale(1);
}

}  // namespace
