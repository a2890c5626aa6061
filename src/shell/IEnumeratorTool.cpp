#include "shell/IEnumeratorTool.h"

#include <string>

#include "platform/serialize/TypeRegistry.h"
#include "shell/Logger.h"

using namespace rw;

RW_COMPONENT(IEnumeratorTool, GameBase, f) {}

namespace {
Routine WaitThenRun(float seconds, IEnumeratorTool::Action action) {
  co_await WaitForSecondsRealtime(seconds);
  if (action) action();
}
}  // namespace

int IEnumeratorTool::StartRoutine(Routine routine) {
  int id = ++counter;
  startQueue.push(id);
  pending.insert_or_assign(id, std::move(routine));
  return id;
}

void IEnumeratorTool::StopRoutine(int id) { stopIEIdQueue.push(id); }

void IEnumeratorTool::StopAllCroutine() { isStopAllCroutine = true; }

void IEnumeratorTool::ExecAction(Action action, Action callback) {
  actionTaskQueue.push({std::move(action), std::move(callback)});
}

void IEnumeratorTool::ExecActionImmediately(Action action, Action callback) {
  actionTaskQueueImmediately.push({std::move(action), std::move(callback)});
}

int IEnumeratorTool::WaitingForExec(float seconds, Action action) {
  return StartRoutine(WaitThenRun(seconds, std::move(action)));
}

void IEnumeratorTool::Run(ActionTask& task) {
  if (task.willDoAction) task.willDoAction();
  if (task.callBackAction) task.callBackAction();
}

void IEnumeratorTool::Update() {
  if (isStopAllCroutine) {
    Logger::Log("停止所有携程");
    StopAllCoroutines();
    isStopAllCroutine = false;
  }
  while (!stopIEIdQueue.empty()) {
    int id = stopIEIdQueue.front();
    stopIEIdQueue.pop();
    auto it = running.find(id);
    if (it != running.end()) {
      StopCoroutine(it->second);
      running.erase(it);
    } else {
      Logger::LogError("此id协程不存在,无法停止:" + std::to_string(id));
    }
  }
  while (!startQueue.empty()) {
    int id = startQueue.front();
    startQueue.pop();
    auto it = pending.find(id);
    if (it == pending.end()) continue;
    Routine routine = std::move(it->second);
    pending.erase(it);
    // Recorded before the routine's first step, which may already ask to stop itself.
    Coroutine& slot = running[id];
    slot = StartCoroutine(std::move(routine));
  }
  // Each task is taken off the queue before it runs, so it may queue more.
  while (!actionTaskQueueImmediately.empty()) {
    ActionTask task = std::move(actionTaskQueueImmediately.front());
    actionTaskQueueImmediately.pop();
    Run(task);
  }
  if (!actionTaskQueue.empty()) {
    ActionTask task = std::move(actionTaskQueue.front());
    actionTaskQueue.pop();
    Run(task);
  }
}

void IEnumeratorTool::OnDestroy() {
  // The runner's routines end with it; what was queued for it goes too, so nothing it
  // owned runs under a later runner. Ids keep counting.
  running.clear();
  pending.clear();
  startQueue = {};
  stopIEIdQueue = {};
  actionTaskQueue = {};
  actionTaskQueueImmediately = {};
  isStopAllCroutine = false;
}
