#pragma once
#include <any>

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "shell/BaseEvent.h"

// Jitters its camera's viewport for a short while when "event_shakecamera" is raised.
class ShakeCamera : public BaseEvent {
 public:
  float shakeLevel = 3;
  float setShakeTime = 0.5f;
  float shakeFps = 45;
  bool isshakeCamera = false;
  float fps = 0, shakeTime = 0, frameTime = 0, shakeDelta = 0.005f;
  rw::Ref<rw::Camera> selfCamera;

  void OnShakeCamera(const std::any& data);

  void Start() override;
  void Update() override;
};
