#pragma once
#include <string>

// Identifiers of the game's panels; the name is the template's file name and the
// panel behaviour's class name.
enum class UIPanelEnum : int {
  UIResultPanel = 0,
  UILosePanel = 1,
  UIMainPanel = 2,
  UIStartPanel = 3,
  UILoadingPanel = 4,
  UIReadyPanel = 5,
  UIContinuePanel = 6,
};

std::string UIPanelEnumName(UIPanelEnum e);
