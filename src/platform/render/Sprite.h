#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Texture2D.h"

namespace rw {

// A region of a texture with a pivot and nine-slice borders (pixels: left, bottom,
// right, top).
class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;                    // pixels in the texture, origin bottom left
  Vector2 pivot{0.5f, 0.5f};    // normalised within rect
  Vector4 border;               // x = left, y = bottom, z = right, w = top
  float pixelsPerUnit = 100;

  // Texture coordinates of the rect: min corner and max corner.
  Rect uvRect() const;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> tex, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, Vector4 border = {});
  // A PNG plus its optional "<name>.sprite.json" ({"rect": [x, y, w, h], "pivot": [x, y],
  // "border": [l, b, r, t], "pixelsPerUnit": n}); bad fields are logged and defaulted.
  static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& png, const std::string& resourceName);
};

}  // namespace rw
