#pragma once

// Ad placements. InterstitialLevel is the only interstitial placement; every other
// value is a rewarded-video placement.
enum class AdsPosType : int {
  InterstitialLevel = 0,
  VideoNext = 1,
  VideoGoldRecruit = 2,
  VideoLvUpDoubleGold = 3,
  VideoRouletteDoubleGold = 4,
  VideoRouletteGetPower = 5,
  VideoSpeedUpCoin = 6,
  All = 7,
};
