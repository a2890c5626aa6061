/*
 * Bundles one player's number, value, name and colour; the name is moved in to spare a copy.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Color.h"

struct LevelEvt {
  LevelEvt(int32_t playerId, float value, std::string pName, rw::Color pColor)
      : PlayerId(playerId), Value(value), PName(std::move(pName)), PColor(pColor) {}
  int32_t PlayerId;
  float Value;
  std::string PName;
  rw::Color PColor;
};
