#pragma once
#include <functional>

#include "platform/canvas/Image.h"
#include "platform/core/Ref.h"
#include "ui/UIBase.h"

// The settings button and the switches it unfolds: sound effects and vibration.
class UISetGroup : public UIBase {
 public:
  rw::Ref<rw::GameObject> setGo, setGroupGo, soundGo, shakeGo, backGo;
  rw::Ref<rw::Image> soundImg, shakeImg;
  std::function<void()> goBackAction;

  // The group on the panel's child "Sets" (taken or added there), initialised without
  // a back button; none when the child is missing (the lookup logs it).
  static UISetGroup* SetUpOn(rw::Transform* panel);

  void OnInit() override { OnInit(0, nullptr); }
  void OnInit(int pos, std::function<void()> backCall);
  void OnOpen(const UIObjs& objs) override;
  void OnCheck();
  void OnClickSet(rw::GameObject* go);
  void OnClickSound(rw::GameObject* go);
  void OnClickShake(rw::GameObject* go);
  void OnClickBack(rw::GameObject* go);
};
