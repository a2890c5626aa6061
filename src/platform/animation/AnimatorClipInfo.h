/*
 * Pairs a clip with a weight through a plain pointer that keeps no clip alive.
 */
#pragma once

namespace rw {

class AnimationClip;

struct AnimatorClipInfo {
  AnimationClip* clip = nullptr;
  float weight = 0;
};

}  // namespace rw
