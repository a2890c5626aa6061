/*
 * Gives each panel its name and its interface layer. The names double as template file names below
 * UIConfig::UIPath, and the table is built once, on first use.
 */
#include "ui/UIConfig.h"

std::string UIPanelEnumName(UIPanelEnum e) {
  switch (e) {
    case UIPanelEnum::UIResultPanel: return "UIResultPanel";
    case UIPanelEnum::UILosePanel: return "UILosePanel";
    case UIPanelEnum::UIMainPanel: return "UIMainPanel";
    case UIPanelEnum::UIStartPanel: return "UIStartPanel";
    case UIPanelEnum::UILoadingPanel: return "UILoadingPanel";
    case UIPanelEnum::UIReadyPanel: return "UIReadyPanel";
    case UIPanelEnum::UIContinuePanel: return "UIContinuePanel";
  }
  // A value with no case above yields its number as text.
  return std::to_string(static_cast<int>(e));
}

const std::map<UIPanelEnum, UIInfo>& UIConfig::UIInfos() {
  // The loading panel lives in the boot scene and has no row.
  static const std::map<UIPanelEnum, UIInfo> infos = [] {
    std::map<UIPanelEnum, UIInfo> m;
    // Layers count from 0 and index UIManager::UILayers, so layer 2 is the scene object UILayer3.
    for (auto [panel, layer] : {std::pair{UIPanelEnum::UIResultPanel, 2}, {UIPanelEnum::UILosePanel, 2},
                                {UIPanelEnum::UIMainPanel, 1}, {UIPanelEnum::UIStartPanel, 1},
                                {UIPanelEnum::UIReadyPanel, 3}, {UIPanelEnum::UIContinuePanel, 2}})
      m.emplace(panel, UIInfo(panel, layer));
    return m;
  }();
  return infos;
}
