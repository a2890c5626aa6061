/*
 * Turns an animator and a clip name into a config whose a_Event is the record kept by
 * EventHandler, and gives the animator's object a CallbackListener if it has none. A failed lookup
 * still yields a config, with a null a_Event.
 */
#include "services/EventExtension.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "services/CallbackListener.h"
#include "services/EventHandler.h"

using namespace rw;

namespace {
template <class Config>
std::shared_ptr<Config> Make(Animator* animator, const std::string& clipName, int frame) {
  auto config = std::make_shared<Config>();
  config->keyFrame = frame;
  config->a_Event = EventHandler::Instance()->GenerAnimationInfo(animator, clipName);
  if (config->a_Event) {
    config->animator = config->a_Event->animator;
    if (!animator->GetComponent<CallbackListener>()) animator->gameObject()->AddComponent<CallbackListener>();
  }
  return config;
}
}  // namespace

std::shared_ptr<EventConfig_A> EventExtension::SetTarget(Animator* animator, const std::string& clipName) {
  return Make<EventConfig_A>(animator, clipName, -1);
}

std::shared_ptr<EventConfig_B> EventExtension::SetTarget(Animator* animator, const std::string& clipName, int frame) {
  return Make<EventConfig_B>(animator, clipName, frame);
}

int EventExtension::GetFrame(Animator* animator) {
  if (!animator) return 0;
  auto clips = animator->GetCurrentAnimatorClipInfo(0);
  if (clips.empty() || !clips[0].clip) return 0;
  const AnimationClip& clip = *clips[0].clip;
  const int n = static_cast<int>(std::floor(clip.frameRate * clip.length));
  if (n <= 0) return 0;
  const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  const int f = static_cast<int>(std::floor(t * static_cast<float>(n)));
  // Wraps looped and negative time into 1..n. With n = 30, t = 1.5 gives f = 45 and frame 16; t =
  // -0.25 gives f = -8, which the added n lifts to 22, so frame 23.
  return (f % n + n) % n + 1;
}
