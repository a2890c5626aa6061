/*
 * Offsets a camera's viewport at random for a limited time after a shake event. The event handler
 * reloads the timers and Update counts them down, moving the rectangle at most shakeFps times a
 * second and putting the full viewport back at the end.
 */
#include "runway/ShakeCamera.h"

#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "shell/Events.h"

using namespace rw;

RW_COMPONENT(ShakeCamera, BaseEvent, f) {
  f.Field("shakeLevel", &ShakeCamera::shakeLevel);
  f.Field("setShakeTime", &ShakeCamera::setShakeTime);
  f.Field("shakeFps", &ShakeCamera::shakeFps);
}

void ShakeCamera::Start() {
  BaseEvent::Start();
  selfCamera = GetComponent<Camera>();
  AddEventListener(Events::Event_ShakeCamera, [this](const std::any& d) { OnShakeCamera(d); });
}

void ShakeCamera::OnShakeCamera(const std::any&) {
  isshakeCamera = true;
  fps = shakeFps;
  shakeTime = setShakeTime;
  // Already above 1 / 45, about 0.022, so at the default rate the first Update jitters at once.
  frameTime = 0.03f;
  shakeDelta = 0.005f;
}

void ShakeCamera::Update() {
  if (!isshakeCamera || shakeTime <= 0) return;
  Camera* cam = selfCamera.get();
  shakeTime -= Time::deltaTime();
  if (shakeTime <= 0) {
    if (cam) cam->SetRect(Rect(0, 0, 1, 1));
    isshakeCamera = false;
    return;
  }
  frameTime += Time::deltaTime();
  if (static_cast<double>(frameTime) > 1.0 / static_cast<double>(fps)) {
    frameTime = 0;
    // At shakeLevel 3, random values of 0 and 1 give offsets of -0.005 and 0.01.
    float x = shakeDelta * (shakeLevel * Random::Value() - 1);
    float y = shakeDelta * (shakeLevel * Random::Value() - 1);
    if (cam) cam->SetRect(Rect(x, y, 1, 1));
  }
}
