#pragma once
#include <memory>
#include <string>

#include "platform/render/Font.h"

// A font with the name the interface asks for it by.
struct UIFonts {
  UIFonts() = default;
  UIFonts(std::string name, std::shared_ptr<rw::Font> font) : Name(std::move(name)), Fonts(std::move(font)) {}
  std::string Name;
  std::shared_ptr<rw::Font> Fonts;
};
