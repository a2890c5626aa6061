#pragma once
#include <ctime>

namespace rw {

// For long runs (--soak-sample N): every N frames, the process's resident memory and
// the mean CPU time the frames took since the last sample, written to the run report's
// "soak" section as {"every": N, "samples": [{"frame", "rssKb", "frameUs"}, ...]}.
// CPU time of the main thread, not wall time, so other processes on the machine barely
// move it. Depends on the run report; does nothing when N is 0.
class SoakSampler {
 public:
  explicit SoakSampler(int every);
  void BeforeFrame();
  // `frame` counts from 0.
  void AfterFrame(int frame);

 private:
  int every_;
  double spentUs_ = 0;
  timespec start_{};
};

}  // namespace rw
