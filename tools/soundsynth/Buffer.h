#pragma once
#include <cstdint>
#include <vector>

namespace soundsynth {

constexpr int kRate = 44100;

// A stereo mix being built. A looping buffer wraps writes past its end round to its
// start, so tails that ring over the loop point sound at the top of the loop and the
// loop is seamless; a one-shot buffer drops them.
class Buffer {
 public:
  Buffer(double seconds, bool loop);

  int64_t frames() const { return static_cast<int64_t>(left_.size()); }
  bool loop() const { return loop_; }
  // Adds a mono sample at the frame, placed by pan (-1 left .. 1 right, equal power).
  void Add(int64_t frame, float value, float pan = 0);

  // Soft-limits the mix and scales its peak to `peak`; a one-shot gets a short fade-out
  // so it never ends on a click.
  void Master(float drive, float peak);
  // Interleaved 16-bit stereo.
  std::vector<int16_t> Pcm() const;

 private:
  std::vector<float> left_, right_;
  bool loop_;
  float pan_ = 0, panLeft_ = 1, panRight_ = 1;  // gains of the last pan asked for
};

}  // namespace soundsynth
