/*
 * Sums samples into two float channels; `Master` then shapes the finished mix and `Pcm` converts
 * it. `Master` belongs after the last `Add`, because it rescales only what is already there.
 */
#include "Buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth {

Buffer::Buffer(double seconds, bool loop)
    : left_(static_cast<size_t>(std::llround(seconds * kRate))),
      right_(left_.size()),
      loop_(loop) {}

void Buffer::Add(int64_t frame, float value, float pan) {
  const int64_t n = frames();
  if (n == 0) return;
  if (loop_) {
    frame %= n;
    // The remainder keeps its sign: -1 in 100 frames stays -1 and becomes 99.
    if (frame < 0) frame += n;
  } else if (frame < 0 || frame >= n) {
    return;
  }
  // Recomputed only when the pan changes. Centre gives cos(45°) · √2 = 1, matching the initial
  // gains; hard left gives 1.41 and 0.
  if (pan != pan_) {
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
    panLeft_ = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
    panRight_ = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    pan_ = pan;
  }
  left_[frame] += value * panLeft_;
  right_[frame] += value * panRight_;
}

void Buffer::Master(float drive, float peak) {
  float top = 0;
  for (auto* ch : {&left_, &right_})
    for (float& s : *ch) {
      s = std::tanh(s * drive);
      top = std::max(top, std::abs(s));
    }
  // A silent mix has no peak to divide by.
  if (top <= 0) return;
  const float gain = peak / top;
  // 220 frames, about 5 ms. The last frame is multiplied by 0; a loop's fade of 0 is never
  // entered.
  const int64_t fade = loop_ ? 0 : std::min<int64_t>(frames(), kRate / 200);
  for (auto* ch : {&left_, &right_})
    for (int64_t i = 0; i < frames(); ++i) {
      float g = gain;
      if (int64_t left = frames() - 1 - i; left < fade) g *= static_cast<float>(left) / fade;
      (*ch)[i] *= g;
    }
}

std::vector<int16_t> Buffer::Pcm() const {
  std::vector<int16_t> out;
  out.reserve(left_.size() * 2);
  auto q = [](float s) {
    return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
  };
  for (size_t i = 0; i < left_.size(); ++i) {
    out.push_back(q(left_[i]));
    out.push_back(q(right_[i]));
  }
  return out;
}

}  // namespace soundsynth
