#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "ui/UIAniInfo.h"

// A panel's opening animation: entries grouped in steps, played step after step
// forward (rising order, to the end values) or back (falling order, to the start).
class UIAniCommon : public rw::Behaviour {
 public:
  using EndAction = std::function<void()>;

  std::vector<UIAniInfo> AniGrousps;
  int curPlayOrder = 0;
  bool isInAni = false;

  void Awake() override;
  // A hidden panel's run is cut short; the next opening must be able to play.
  void OnDisable() override { isInAni = false; }
  void OnInit();
  void PlayForward(EndAction endAction);
  void PlayBack(EndAction endAction);

 private:
  rw::Routine Run(bool forward, EndAction endAction);

  // Step number -> indexes into AniGrousps; built once.
  std::map<int, std::vector<size_t>> dics;
  bool built_ = false;
};
