#pragma once
#include "data/BasicConfig.h"
#include "data/TableMgr.h"

// Numeric tuning values by id, parsed on every call.
class BasicConfigMgr : public TableMgr<BasicConfig> {
 public:
  static constexpr const char* tableName = "BasicConfig";

  static float GetUpBounce();
  static float GetForwardBounce();
  static float GetBackUpBounce();
  static float GetBackBounce();
  static float GetSliceForwardBounce();
  static float GetUpRotateBounce();
  static float GetFall();
  static float GetItemMoveBounce();
  static float GetGravity();

 private:
  // The row's data as a float; 0 (logged) when the row is missing or not a number.
  static float GetFloat(const char* id);
};
