/*
 * Carries one signed value; the explicit constructor prevents silent conversion from an integer.
 */
#pragma once
#include <cstdint>

struct AddHpEvt {
  explicit AddHpEvt(int32_t hp) : Hp(hp) {}
  int32_t Hp;
};
