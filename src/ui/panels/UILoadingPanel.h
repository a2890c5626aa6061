#pragma once
#include <deque>
#include <functional>

#include "platform/canvas/Image.h"
#include "platform/core/Ref.h"
#include "ui/UIBase.h"
#include "ui/UIText.h"

// The loading bar and white cover shown while a level scene loads. Progress steps are
// queued and run one after another, 0.2 s each; a full bar closes the panel 0.4 s later.
// The panel holds taps only until the bar is asked to fill: from then on it is a look
// over panels that already take the player's tap.
class UILoadingPanel : public UIBase {
 public:
  static inline rw::Ref<UILoadingPanel> Ins;
  static constexpr float kStepTime = 0.2f;
  static constexpr float kCloseDelay = 0.4f;

  rw::Ref<rw::Image> fillImg;
  rw::Ref<UIText> mUIText;
  rw::Ref<rw::Image> whiteImg;
  rw::Ref<rw::GameObject> bgGo, sliderGo;
  std::deque<std::function<void()>> progressQueue;
  bool isExcuteEnd = true;

  void OnInit() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Queues a step that moves the bar to `value` (0 to 1).
  void SetProgress(float value);
  // 1: the screen turns white; 2: the cover fades out and the panel closes.
  void SetProgress(int state);
  // The player has started the level: whatever the panel still had to show is dropped.
  void CloseNow();

 private:
  rw::Graphic* TipGraphic();
  void HoldTaps(bool hold);
  void RunStep(float value);
  void StepEnd();
  void StartNext();
};
