#pragma once
#include "devtools/LevelTally.h"
#include "platform/app/AppPlugin.h"
#include "toolkit/BigInteger.h"

// The run report's level records: one per level scene set up, with its outcome, the
// star's final charm, the multiplier paid, the coins earned, the time taken and what she
// met (LevelTally), kept up to date each frame from the managers' public state and
// brought up to date when the run ends.
class LevelReport : public rw::AppPlugin {
 public:
  ~LevelReport() override;
  bool OnStart(const rw::AppOptions& options) override;
  void AfterFrame(int frame) override;
  void OnEnd() override;

 private:
  void Update();

  int listener_ = 0;
  bool pending_ = false;  // a level scene loaded; its record starts once the star is found
  bool open_ = false;     // a record is being kept up to date
  size_t index_ = 0;
  int frame_ = 0;  // the frame being observed
  BigInteger coinsAtStart_;
  LevelTally tally_;
};
