/*
 * Groups five values into one event; the constructor takes curTime third, although CurTime is
 * declared last.
 */
#pragma once
#include <cstdint>
#include <string>

struct AnsterEvt {
  AnsterEvt(bool active, float value, int32_t curTime, std::string question, bool isTip)
      : Active(active), Value(value), Question(std::move(question)), IsTip(isTip), CurTime(curTime) {}
  bool Active;
  float Value;
  std::string Question;
  bool IsTip;
  int32_t CurTime;
};
