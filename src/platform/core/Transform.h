#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"

namespace rw {

enum class Space { World, Self };

// Position, rotation and scale relative to a parent, with the world placement cached.
class Transform : public Component {
 public:
  /// Positions in world units, angles in degrees, Euler angles read back in [0, 360).
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vector3 v);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(Vector3 v);
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(Vector3 p, const Quaternion& q);

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  /// The product of the local scales up to the root (ignores rotation skew).
  Vector3 lossyScale() const;
  void SetPosition(Vector3 v);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  /// Turns +z to `f` with world up as up.
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  /// Point: full placement. Direction: rotation only. Vector: rotation and scale.
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
  }
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformVector(Vector3 v) const;

  /// Turns +z towards `target`; does nothing when the target is at this position.
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) {
    if (target) LookAt(target->position(), worldUp);
  }
  /// Angles in degrees; Space::Self turns about this transform's own axes.
  void Rotate(Vector3 eulers, Space space = Space::Self);
  void Rotate(Vector3 axis, float angle, Space space = Space::Self);
  /// Turns position and rotation by `angle` degrees about `axis` through world `point`.
  void RotateAround(Vector3 point, Vector3 axis, float angle);
  /// Space::Self moves along this transform's axes (rotation only, not scale).
  void Translate(Vector3 v, Space space = Space::Self);

  Transform* parent() const { return parent_; }
  Transform* root() const;
  // keepWorld keeps the world placement; otherwise the local values are kept.
  /// Null makes it a root of its scene. Parenting under its own descendant is refused with
  /// an error. Activity follows the new parent.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Null when `index` is out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Path of child names separated by '/', relative to this transform.
  /// Direct children by name at each step, inactive ones included; null when not found.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  /// Clamps `index` to the sibling list (roots of the scene for a root).
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Names from the root down to this object, '/'-separated (for log lines).
  std::string Path() const;
  /// Every child becomes a root, keeping its world placement.
  void DetachChildren();

 private:
  friend class GameObject;
  friend class World;
  void MarkDirty();
  void UpdateCache() const;

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Matrix4x4 world_;
  mutable Quaternion worldRotation_;
};

}  // namespace rw
