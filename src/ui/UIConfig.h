#pragma once
#include <map>

#include "ui/UIInfo.h"

// The static panel table and the interface's resource folders.
class UIConfig {
 public:
  static inline const char* AtlasPath = "UI/Atlas/";
  static inline const char* UIPath = "UI/Prefab/";
  static inline const char* UITexturePath = "UI/Texture/";
  static inline const char* SpineRolePath = "Spine/Role/";

  static const std::map<UIPanelEnum, UIInfo>& UIInfos();
};
