#pragma once
#include "platform/app/AppPlugin.h"

// --level N: a run of one level. Before the boot scene loads it saves N as the level
// the game goes on from (the way a finished level N is saved), and it ends the run when
// that level is left: the next level or a replay loading after its outcome.
class LevelSelect : public rw::AppPlugin {
 public:
  ~LevelSelect() override;
  bool OnStart(const rw::AppOptions& options) override;

 private:
  int level_ = 0;
  int loads_ = 0;  // level scenes loaded so far
  int listener_ = 0;
};
