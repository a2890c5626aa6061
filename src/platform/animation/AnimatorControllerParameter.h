/*
 * Describes one parameter, with defaults for each value type held side by side.
 */
#pragma once
#include <string>

namespace rw {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  // Must equal StringToHash(name), since FindParameter compares only this.
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

}  // namespace rw
