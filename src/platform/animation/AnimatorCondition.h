#pragma once
#include <string>

namespace rw {

// If/IfNot test a bool or trigger; the others compare an int or float with `threshold`.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  int parameterIndex = -1;  // into the controller's parameters
  float threshold = 0;
};

}  // namespace rw
