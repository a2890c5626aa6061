#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Sprite.h"

// One sprite of an atlas with the rectangle and pivot of its layout line.
class SpriteInfo {
 public:
  // Fields 5 to 10 of the ";"-separated line are x, y, width, height, pivot x, pivot y.
  SpriteInfo(std::string name, std::shared_ptr<rw::Sprite> sp, const std::optional<std::string>& str);

  std::string SpName;
  std::shared_ptr<rw::Sprite> CurSprite;
  rw::Rect CurRect{};
  rw::Vector2 PivotVec{};
};
