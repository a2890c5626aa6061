#pragma once
#include <filesystem>

#include "data/LanguageType.h"

// Global values: the current language and the game's fixed paths.
class ConfigClass {
 public:
  // Set from the player data store when the tables have loaded.
  static inline LanguageType CurLanguageType = LanguageType::SimpleChinese;

  // The skins save file in the writable data folder.
  static std::filesystem::path localDataSavePath();

  static constexpr const char* SoundPath = "Sounds/";
  static constexpr const char* EffectPath = "Effects/";
  static constexpr const char* GoodsIconPath = "UI/Atlas/GoodsIcon/";
};
