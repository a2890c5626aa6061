/*
 * Carries a score together with its level type.
 */
#pragma once
#include <cstdint>

struct RankEvt {
  RankEvt(int32_t levelType, int32_t score) : LevelType(levelType), Score(score) {}
  int32_t LevelType;
  int32_t Score;
};
