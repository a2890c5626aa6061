/*
 * Loads and saves the skins message as one whole file of protobuf bytes. Both directions take the
 * path from ConfigClass, and failures are logged here, so callers get either an empty message or
 * false.
 */
#include "data/SkinSaveFile.h"

#include "data/ConfigClass.h"
#include "data/ProtoHelper.h"
#include "platform/log/Log.h"
#include "toolkit/FileHelper.h"

using com::nimbal::game::data::SkinInfo;

SkinInfo SkinSaveFile::Load() {
  auto path = ConfigClass::localDataSavePath();
  std::error_code ec;
  // With the error code this overload does not throw; a failed check counts as no file and gives
  // empty skins without a log line.
  if (!std::filesystem::exists(path, ec)) return {};
  auto bytes = FileHelper::ReadAll(path);
  if (!bytes) {
    rw::Log::Error("skins file " + path.string() + ": cannot be read; skins start empty");
    return {};
  }
  auto skins = ProtoHelper::Deserialize<SkinInfo>(*bytes);
  if (!skins) {
    rw::Log::Error("skins file " + path.string() + ": not a SkinInfo message (" +
                   std::to_string(bytes->size()) + " bytes); kept as it is, skins start empty");
    return {};
  }
  return *std::move(skins);
}

bool SkinSaveFile::Save(const SkinInfo& skins) {
  auto path = ConfigClass::localDataSavePath();
  std::string error;
  if (!FileHelper::WriteAll(path, ProtoHelper::Serialize(skins), error)) {
    rw::Log::Error("skins file " + path.string() + ": cannot be written (" + error + ")");
    return false;
  }
  return true;
}
