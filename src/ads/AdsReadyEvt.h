#pragma once
#include "ads/AdsPosType.h"

// The answer to a readiness question for one placement.
struct AdsReadyEvt {
  AdsPosType AdsType = AdsPosType::InterstitialLevel;
  bool IsReady = false;
};
