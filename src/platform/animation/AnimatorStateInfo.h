#pragma once
#include <string_view>

namespace rw {

// What a layer is playing: normalizedTime counts loops in its integer part.
struct AnimatorStateInfo {
  int shortNameHash = 0;
  int tagHash = 0;
  float normalizedTime = 0;
  float length = 0;
  float speed = 1;
  bool loop = false;

  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

}  // namespace rw
