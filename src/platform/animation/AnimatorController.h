#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorControllerParameter.h"
#include "platform/animation/AnimatorState.h"

namespace rw {

// The state machine an animator runs: parameters, states with their clips, transitions.
// An asset, shared by every animator that uses it.
class AnimatorController {
 public:
  std::string name;
  std::string source;  // the file, for log lines
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;
  int defaultState = 0;

  // The clip of every state, in state order (a clip used by two states is listed twice).
  std::vector<AnimationClip*> animationClips() const;
  int FindState(std::string_view stateName) const;
  int FindStateByHash(int hash) const;
  int FindParameter(int hash) const;

  static int StringToHash(std::string_view s);

  using ClipResolver = std::function<std::shared_ptr<AnimationClip>(const std::string& path)>;
  // Reads the .controller.json form. Each bad entry (a state without a clip, a transition to
  // a missing state, an unknown parameter) is one log line naming `source` and the entry;
  // the rest of the controller still works. Null when the document is unusable.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& source,
                                                      const ClipResolver& clips);
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, const ClipResolver& clips);
};

}  // namespace rw
