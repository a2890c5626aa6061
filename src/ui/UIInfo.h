#pragma once
#include <string>

#include "ui/UIPanelEnum.h"

// One row of the panel table: which template and into which layer container.
struct UIInfo {
  UIInfo() = default;
  UIInfo(UIPanelEnum panel, int layer) : PanelEnum(panel), Name(UIPanelEnumName(panel)), Layer(layer) {}

  UIPanelEnum PanelEnum = UIPanelEnum::UIResultPanel;
  std::string Name;
  int Layer = 0;
};
