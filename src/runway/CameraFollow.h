/*
 * Declares a camera behaviour that shares one transform between following and scripted moves, with
 * IsUpdate deciding which of them may write to it.
 */
#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

// A general smooth-follow camera with scripted moves, for level scenes that want one.
class CameraFollow : public rw::Behaviour {
 public:
  rw::Ref<rw::Transform> target;
  // Used as SmoothDamp's smoothing time, so a larger value follows more slowly. Awake sets it to
  // 0.
  float smoothSpeed = 0.125f;
  rw::Vector3 offset;
  rw::Vector3 Velocity;
  bool IsUpdate = false;
  // The pose at the moment SetMove began; the init fields hold the one from Awake.
  rw::Vector3 curVec, curRotate;
  float curView = 0;
  rw::Ref<rw::Camera> camera;
  rw::Vector3 initOffset, initRotate, initPos;
  float initView = 0;

  void SetMove(rw::Vector3 targetVec, rw::Vector3 rotate, float view, std::function<void()> endAction,
               float time);
  void ResetPos(std::function<void()> endAction);
  void OnFail();
  void OnPlayerWin(rw::Vector3 targetVec, rw::Vector3 rotate, float view, std::function<void()> endAction);

  void Awake() override;
  void LateUpdate() override;

 private:
  void KillTweens();
  float FieldOfView() const;
};
