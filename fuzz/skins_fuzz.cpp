// The skins save file: loaded from the writable folder; what loads is saved and loaded
// again, and must come back equal.
#include <cstdlib>

#include "FuzzSupport.h"
#include "data/ConfigClass.h"
#include "data/SkinSaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Start();
  fuzz::WriteFile(ConfigClass::localDataSavePath(), data, size);
  auto skins = SkinSaveFile::Load();
  if (skins.skinlist_size() > 0 && SkinSaveFile::Save(skins)) {
    auto again = SkinSaveFile::Load();
    if (again.SerializeAsString() != skins.SerializeAsString()) std::abort();
  }
  return 0;
}
