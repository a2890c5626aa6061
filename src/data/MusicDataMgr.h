#pragma once
#include "data/MusicData.h"
#include "data/TableMgr.h"

// Every sound and music track by sound id.
class MusicDataMgr : public TableMgr<MusicData> {
 public:
  static constexpr const char* tableName = "MusicData";
};
