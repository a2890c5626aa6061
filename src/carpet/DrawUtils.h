#pragma once
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

// Flat ring meshes on the ground (a fan's watch circle).
class DrawUtils {
 public:
  // Gives `object` a ring of `segments` quads between innerRadius and innerRadius + thickness.
  static void DrawRing(rw::GameObject* object, rw::Vector3 center, int segments, float innerRadius,
                       float thickness, std::shared_ptr<rw::Material> material);
  // `segments` points on a circle in the x-z plane, clockwise seen from above, from +z.
  static std::vector<rw::Vector3> GetVerticesFromCenter(rw::Vector3 center, int segments, float radius);
};
