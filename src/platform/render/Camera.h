#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/Ray.h"

namespace rw {

enum class CameraClearFlags { SolidColor = 2, Depth = 3, Nothing = 4 };

// Looks along its +z. Cameras draw in ascending depth; each draws the renderers on
// its culling layers, then its canvases. Screen points are pixels from the bottom left.
class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;
  void Awake() override;

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float f) { fieldOfView_ = f; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float v) { nearClipPlane_ = v; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float v) { farClipPlane_ = v; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool v) { orthographic_ = v; }
  float orthographicSize() const { return orthographicSize_; }  // half the view height
  void SetOrthographicSize(float v) { orthographicSize_ = v; }
  Rect rect() const { return rect_; }  // viewport, normalised
  void SetRect(Rect r) { rect_ = r; }
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int m) { cullingMask_ = m; }

  /// The viewport in screen pixels from the bottom left, clamped to the screen.
  Rect pixelRect() const;
  /// Width over height of pixelRect(); 1 when it has no height.
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  bool Sees(int layer) const { return (cullingMask_ & (1 << layer)) != 0; }

  // z of the result is the distance in front of the camera along its forward axis.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // z of the input is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  /// From the near plane through the screen point (pixels from the bottom left).
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects in drawing order.
  /// Transient: pointers are valid for this frame only.
  static std::vector<Camera*> allCameras();
  // The same into `out` (cleared first), for a caller that keeps the list from frame to frame.
  static void AllCameras(std::vector<Camera*>& out);

 private:
  friend struct CameraFields;
  float fieldOfView_ = 60;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000;
  bool orthographic_ = false;
  float orthographicSize_ = 5;
  Rect rect_{0, 0, 1, 1};
  float depth_ = 0;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
  int cullingMask_ = -1;
};

}  // namespace rw
