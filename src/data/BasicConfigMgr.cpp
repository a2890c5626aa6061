/*
 * Serves tuning numbers by looking up a fixed row id and parsing that row's text. Each named
 * getter differs only in its id, so the ids here must match those in the table file.
 */
#include "data/BasicConfigMgr.h"

#include "toolkit/NumberParse.h"

float BasicConfigMgr::GetFloat(const char* id) {
  Row row = GetDataItemById(id);
  // A missing row and unreadable text both give 0, so callers cannot tell either from a real 0.
  if (!row) return 0;
  auto v = NumberParse::Float(row->data);
  if (!v) {
    rw::Log::Error(std::string("BasicConfig row ") + id + ": data \"" + row->data + "\" is not a number");
    return 0;
  }
  return *v;
}

float BasicConfigMgr::GetUpBounce() { return GetFloat("1"); }
float BasicConfigMgr::GetForwardBounce() { return GetFloat("2"); }
float BasicConfigMgr::GetBackUpBounce() { return GetFloat("3"); }
float BasicConfigMgr::GetBackBounce() { return GetFloat("4"); }
float BasicConfigMgr::GetSliceForwardBounce() { return GetFloat("5"); }
float BasicConfigMgr::GetUpRotateBounce() { return GetFloat("6"); }
float BasicConfigMgr::GetFall() { return GetFloat("7"); }
float BasicConfigMgr::GetItemMoveBounce() { return GetFloat("8"); }
float BasicConfigMgr::GetGravity() { return GetFloat("9"); }
