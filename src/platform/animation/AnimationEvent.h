#pragma once
#include <any>
#include <string>

namespace rw {

class AnimationClip;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A call written into a clip: when playback passes `time`, the handler named
// `functionName` runs on every behaviour of the animator's object that has one.
struct AnimationEvent {
  std::string functionName;
  float time = 0;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
  std::any objectReferenceParameter;
  SendMessageOptions messageOptions = SendMessageOptions::RequireReceiver;
  // Set on delivery: the clip the event came from.
  AnimationClip* clip = nullptr;
};

}  // namespace rw
