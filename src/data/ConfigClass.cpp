/*
 * Builds the save file's path from the platform's writable folder on each call.
 */
#include "data/ConfigClass.h"

#include "platform/storage/DataPaths.h"

std::filesystem::path ConfigClass::localDataSavePath() {
  return rw::DataPaths::WritableDir() / "localData.bin";
}
