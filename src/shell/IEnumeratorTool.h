#pragma once
#include <functional>
#include <map>
#include <queue>

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"
#include "shell/GameBase.h"

// The game's routine runner. Its state is static so that routines and actions can be
// requested before the runner exists; they start on its first pass.
class IEnumeratorTool : public GameBase {
 public:
  using Action = std::function<void()>;

  // Queues a routine; it starts on the runner's next pass. Ids count up from 0.
  static int StartRoutine(rw::Routine routine);
  static void StopRoutine(int id);
  static void StopAllCroutine();
  // Ordinary actions run one per pass; immediate ones all in the next pass.
  static void ExecAction(Action action, Action callback = nullptr);
  static void ExecActionImmediately(Action action, Action callback = nullptr);
  // Runs the action after that many seconds of real time.
  static int WaitingForExec(float seconds, Action action);

  void Update() override;
  void OnDestroy() override;

 private:
  struct ActionTask {
    Action willDoAction;
    Action callBackAction;
  };
  static void Run(ActionTask& task);

  static inline std::queue<ActionTask> actionTaskQueue;
  static inline std::queue<ActionTask> actionTaskQueueImmediately;
  static inline std::map<int, rw::Routine> pending;
  static inline std::map<int, rw::Coroutine> running;
  static inline std::queue<int> startQueue;
  static inline int counter = -1;
  static inline std::queue<int> stopIEIdQueue;
  static inline bool isStopAllCroutine = false;
};
