#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/routines/Routine.h"

// Loads every registered table file from the packaged data folder, one request at a
// time, then tells the load-end callbacks once.
class ConfigDataMgr {
 public:
  using LoadEndCall = std::function<void()>;

  void AddLoadEndCall(LoadEndCall callback);
  // The loading routine; the caller runs it.
  rw::Routine LoadDataFromFile();
  // The file URL of "Config/<tableName>.bytes" in the packaged data folder.
  std::string GetTableFilePath(const std::string& tableName) const;
  void OnDestroy();

 private:
  std::vector<LoadEndCall> onLoadEnd;
};
