#pragma once
#include <string>
#include <utility>
#include <vector>

#include "data/BasicConfigMgr.h"
#include "data/DataInitFunc.h"
#include "data/LanguageMgr.h"
#include "data/MusicDataMgr.h"

// The tables to load, in load order: name (file "Config/<name>.bytes") -> init function.
class DataInitTab {
 public:
  static inline const std::vector<std::pair<std::string, DataInitFunc>> dataInitFuncTab = {
      {BasicConfigMgr::tableName, &BasicConfigMgr::InitData},
      {LanguageMgr::tableName, &LanguageMgr::InitData},
      {MusicDataMgr::tableName, &MusicDataMgr::InitData},
  };
};
