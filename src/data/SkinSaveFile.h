#pragma once
#include "GameLocalData.pb.h"

// The skins save file (ConfigClass::localDataSavePath()).
class SkinSaveFile {
 public:
  // The saved skins; empty when there is no file yet. A file that does not parse is
  // logged and left as it is, and the skins read as empty.
  static com::nimbal::game::data::SkinInfo Load();
  // Replaces the file in one step; false (logged) when it cannot be written.
  static bool Save(const com::nimbal::game::data::SkinInfo& skins);
};
