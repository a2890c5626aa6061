/*
 * Converts points between world, viewport and screen space and lists the cameras to draw. Screen
 * conversions chain through the viewport form, where 0 to 1 spans the camera's rectangle, and the
 * proportions come from pixelRect, so results follow the current screen size. Nothing is cached:
 * each conversion reads the transform and fields it needs afresh. Cameras enter a shared registry
 * on construction, and main and AllCameras filter that list.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

// Camera names this struct a friend, which lets it take pointers to the private fields.
struct CameraFields {
  static void Add(FieldBuilder<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView_);
    f.Field("nearClipPlane", &Camera::nearClipPlane_);
    f.Field("farClipPlane", &Camera::farClipPlane_);
    f.Field("orthographic", &Camera::orthographic_);
    f.Field("orthographicSize", &Camera::orthographicSize_);
    f.Field("rect", &Camera::rect_);
    f.Field("depth", &Camera::depth_);
    f.Field("clearFlags", &Camera::clearFlags_);
    f.Field("backgroundColor", &Camera::backgroundColor_);
    f.Field("cullingMask", &Camera::cullingMask_);
  }
};
RW_COMPONENT(Camera, Behaviour, f) { CameraFields::Add(f); }

Camera::Camera() { Registry<Camera>::Add(this); }
Camera::~Camera() { Registry<Camera>::Remove(this); }

void Camera::Awake() { RenderSystem::Ensure(); }

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The edges are clamped, not the width, so a rect with x -0.25 and width 1 on an 800 pixel
  // screen starts at 0 and is 600 wide.
  float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f), y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Unit scale keeps a scaled object from changing distances, so z stays in world units.
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic_) {
    float a = aspect();
    return Matrix4x4::Ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_,
                            nearClipPlane_, farClipPlane_);
  }
  return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  // Half the view height at the point's depth: in perspective, 60 degrees at z 10 gives about
  // 5.77. Behind the camera it is negative, which mirrors x and y, so callers must check the sign
  // of z.
  float halfH = orthographic_ ? orthographicSize_ : v.z * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  float halfW = halfH * aspect();
  // At the camera's own depth the perspective division has no answer, so the viewport centre
  // stands in.
  if (std::abs(halfH) < 1e-12f) return {0.5f, 0.5f, v.z};
  return {0.5f + 0.5f * v.x / halfW, 0.5f + 0.5f * v.y / halfH, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  float halfH = orthographic_ ? orthographicSize_ : vp.z * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  float halfW = halfH * aspect();
  Vector3 local{(vp.x * 2 - 1) * halfW, (vp.y * 2 - 1) * halfH, vp.z};
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  // An empty viewport would divide by zero without the floor of one pixel.
  return {(s.x - r.x) / std::max(r.width, 1.0f), (s.y - r.y) / std::max(r.height, 1.0f), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  Vector3 vp = ScreenToViewportPoint(screen);
  Vector3 nearP = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane_});
  if (orthographic_) return Ray(nearP, transform()->forward());
  // Perspective rays fan out from the camera position, while orthographic ones all run parallel to
  // its forward axis.
  return Ray(nearP, nearP - transform()->position());
}

Camera* Camera::main() {
  // The first match in registry order wins; depth plays no part.
  for (Camera* c : Registry<Camera>::All())
    if (IsLive(c) && c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> r;
  AllCameras(r);
  return r;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : Registry<Camera>::All())
    if (IsLive(c) && c->enabled()) out.push_back(c);
  // A stable insertion sort: a handful of cameras, and no scratch buffer each frame.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth() < out[j - 1]->depth(); --j) std::swap(out[j], out[j - 1]);
}

}  // namespace rw
