/*
 * Estimates how many pixels a mesh's round detail covers in a view and picks the detail level from
 * that.
 */
#include "platform/render/LevelOfDetail.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"

namespace rw {

MeshDetail LevelOfDetail::Detail(const RenderView& view, const Bounds& world, float detailSize) {
  const Camera& cam = view.camera;
  const float pixelHeight = cam.pixelRect().height;
  float pixels;
  // A size of 0.2 in a view 10 units high (orthographic size 5) and 1000 pixels tall covers 20
  // pixels: Coarse.
  if (cam.orthographic()) {
    pixels = detailSize * pixelHeight / (2 * cam.orthographicSize());
  } else {
    // Depth of the box's nearest corner along the view axis: what the projection divides by.
    const Vector3 f = view.forward, e = world.extents;
    const float depth = Vector3::Dot(world.center - view.eye, f) -
                        (std::fabs(f.x) * e.x + std::fabs(f.y) * e.y + std::fabs(f.z) * e.z);
    // A box reaching the near plane or behind it has no usable depth: a negative one would give
    // negative pixels and pick Far.
    if (depth <= cam.nearClipPlane()) return MeshDetail::Full;
    pixels = detailSize * pixelHeight / (2 * std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad) * depth);
  }
  return pixels >= kCoarseBelowPixels ? MeshDetail::Full : pixels >= kFarBelowPixels ? MeshDetail::Coarse : MeshDetail::Far;
}

float LevelOfDetail::RoundSize(const Matrix4x4& world, const Bounds& local) {
  const Vector3 size = local.size();
  return std::max(world.MultiplyVector({size.x, 0, 0}).magnitude(), world.MultiplyVector({0, 0, size.z}).magnitude());
}

}  // namespace rw
