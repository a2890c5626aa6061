/*
 * Keeps a tree of local placements and derives world placement from it on demand. The local
 * setters store a value and call MarkDirty, which flags the subtree; world getters on a child go
 * through UpdateCache, which refreshes the ancestors first and then this node. World-space setters
 * convert their input into the parent's space and end in the local setters. SetParent relinks the
 * tree and keeps the parent's child list, the scene's root list and the object's scene handle in
 * step.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace rw {

void Transform::MarkDirty() {
  if (dirty_) return;  // children are already dirty too
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

// Refreshing a child refreshes its dirty ancestors first, so a clean transform has clean
// ancestors. That is what lets MarkDirty stop at the first node that is already dirty.
void Transform::UpdateCache() const {
  if (!dirty_) return;
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    // Rotation is composed from quaternions on its own, not read back from the matrix, where scale
    // is mixed in.
    worldRotation_ = parent_->rotation() * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

// Writing the value a transform already has (layout and poses do, every frame) leaves
// its cached world placement and its children's alone.
void Transform::SetLocalPosition(Vector3 v) {
  if (v == localPosition_) return;
  localPosition_ = v;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // The setters store normalised rotations, so the input has to be normalised before the compare,
  // not after it.
  const Quaternion n = q.normalized();
  if (n == localRotation_) return;
  localRotation_ = n;
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 v) {
  if (v == localScale_) return;
  localScale_ = v;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, const Quaternion& q) {
  const Quaternion n = q.normalized();
  if (p == localPosition_ && n == localRotation_) return;
  localPosition_ = p;
  localRotation_ = n;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateCache();
  return world_;
}

Vector3 Transform::position() const {
  // A root skips the matrix, since its local position is its world position. For a child the
  // translation is read from m[3][0..2].
  if (!parent_) return localPosition_;
  const Matrix4x4& m = localToWorldMatrix();
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  UpdateCache();
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Scales multiply per axis: a local 2 under a parent of 3 and a grandparent of 0.5 gives 3.
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetPosition(Vector3 v) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(v) : v);
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so local is inverse(parent) * world. The factor order
  // matters because quaternion products do not commute.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, const Quaternion& q) {
  if (parent_) {
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p),
                                Quaternion::Inverse(parent_->rotation()) * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  return worldToLocalMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const {
  return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  // This is a squared length, so the cut-off is a distance of 1e-5; any closer and there is no
  // usable direction to look along.
  if (d.sqrMagnitude() < 1e-10f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 e, Space space) {
  Quaternion q = Quaternion::Euler(e);
  // A factor on the right turns about the local axes, one on the left about the world axes. The
  // world case goes through SetRotation, which takes the parent's rotation out again.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Example: point (1,0,0), position (3,0,0), 180 degrees about y. The offset (2,0,0) turns to
  // (-2,0,0) and the new position is (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(Vector3 v, Space space) {
  // Both cases move in world space, so a scaled parent does not stretch the distance.
  SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse a transform as its own parent. A null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* p, bool keepWorld) {
  if (p == parent_) return;
  if (p && p->IsChildOf(this)) {
    Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant " +
               p->Path());
    return;
  }
  // Read before relinking: once parent_ changes, the same getters would answer for the new parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  GameObject* go = gameObject();
  World& world = World::Current();
  Scene* scene = go->scene();

  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (scene) {
    scene->roots.erase(std::remove(scene->roots.begin(), scene->roots.end(), go),
                       scene->roots.end());
  }
  parent_ = p;
  GameObject::TouchStructure();
  // A child gets scene handle 0 and is listed by its parent; a root gets its scene's handle and is
  // listed in that scene's roots. Both halves must change together.
  if (p) {
    p->children_.push_back(this);
    go->sceneHandle_ = 0;
  } else {
    Scene* target = scene ? scene : world.activeScene();
    target->roots.push_back(go);
    go->sceneHandle_ = target->handle;
  }
  // Needed even if the local values stay the same: the setters below return early on equal values,
  // yet the new parent has changed the world placement.
  MarkDirty();
  if (keepWorld) {
    SetPositionAndRotation(wp, wr);
    // Example: a world scale of 6 under a parent scale of 3 becomes a local 2. A parent axis of 0
    // cannot be divided out, so the world value is stored as it is.
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  go->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    // For "a/b" the first turn takes "a" and leaves "b"; the second finds no slash and stops. The
    // first child with a matching name is taken without backtracking, so a later sibling of the
    // same name is not tried if the rest of the path fails. An empty path returns this transform.
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (Scene* s = gameObject()->scene()) {
    auto it = std::find(s->roots.begin(), s->roots.end(), gameObject());
    return static_cast<int>(it - s->roots.begin());
  }
  return 0;
}

template <class V, class T>
static void MoveInList(V& list, T item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so the list is one shorter and its size means the end. Example:
  // moving A to 2 in [A,B,C] leaves [B,C], then inserts at 2 for [B,C,A].
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
  if (parent_)
    MoveInList(parent_->children_, this, index);
  else if (Scene* s = gameObject()->scene())
    MoveInList(s->roots, gameObject(), index);
}

// Relies on the clamp in MoveInList to land on the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Transform::Path() const {
  std::string p = gameObject()->name();
  for (Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name() + "/" + p;
  return p;
}

void Transform::DetachChildren() {
  // SetParent erases each child from children_, so the loop needs its own copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace rw
