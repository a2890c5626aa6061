/*
 * Builds tweens for a transform's position, rotation and scale. Whole vectors go through
 * ShortcutTween, while the axis, Euler, quaternion and look-at variants create their own tween
 * with Make, fill in accessors and end value, and pass it to Start. Two subclasses work out the
 * end value in Startup, because it depends on the transform's state when the tween begins rather
 * than when it was requested.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/tween/ShortcutTween.h"

namespace rw {

namespace {

// Sets only the shared fields. The caller must still add the getter and setter, and the end value
// unless Startup computes it, before calling Start.
template <class T, class TweenT = Tweener<T>>
TweenT* Make(Transform* tr, float duration) {
  auto* t = new TweenT();
  t->duration = duration > 0 ? duration : 0;
  t->target = tr;
  t->link = tr;
  t->linked = true;
  return t;
}

Tween Start(TweenBase* t) { return Tween(TweenManager::Instance().Add(t)); }

template <class Get, class Set>
Tween Vec(Transform* tr, Vector3 end, float duration, Get get, Set set) {
  return ShortcutTween<Vector3>(tr, end, duration, get, set);
}

// One axis of a vector property, the others kept as they are at each step.
template <class Get, class Set>
Tween Axis(Transform* tr, int axis, float end, float duration, Get get, Set set) {
  // Checked before Make, which allocates and does not test for null itself.
  if (!tr) return {};
  auto* t = Make<float>(tr, duration);
  Ref<Transform> r(tr);
  // Picks one component, so the tween itself runs on a plain float.
  t->getter = [r, axis, get] { return get(*r)[axis]; };
  t->setter = [r, axis, get, set](const float& v) {
    // Reading the whole vector again lets an X and a Y tween run together on one transform; a
    // vector remembered from the start would undo the other tween's progress.
    Vector3 p = get(*r);
    p[axis] = v;
    set(*r, p);
  };
  t->endValue = end;
  return Start(t);
}

// Plain functions with matching shapes, so that Vec and Axis can serve position, local position
// and scale alike.
Vector3 GetPos(const Transform& t) { return t.position(); }
void SetPos(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 GetLocalPos(const Transform& t) { return t.localPosition(); }
void SetLocalPos(Transform& t, Vector3 v) { t.SetLocalPosition(v); }
Vector3 GetScale(const Transform& t) { return t.localScale(); }
void SetScale(Transform& t, Vector3 v) { t.SetLocalScale(v); }

// Euler angles: Fast turns each axis by its shortest difference.
class EulerTweener : public Tweener<Vector3> {
 public:
  // Any mode other than Fast takes the requested angles as they stand, so going from 0 to 720
  // turns twice.
  RotateMode mode = RotateMode::Fast;
  // Kept apart from endValue, which cannot be worked out until the start angles are known.
  Vector3 targetEuler;

 protected:
  bool Startup() override {
    // Must come first: the code below relies on startValue.
    Tweener<Vector3>::Startup();
    if (mode == RotateMode::Fast) {
      // From 350 to a target of 10 the difference is 20, so the end becomes 370 and the axis turns
      // 20 degrees forward instead of 340 back.
      for (int i = 0; i < 3; ++i)
        endValue[i] = startValue[i] + Mathf::DeltaAngle(startValue[i], targetEuler[i]);
    } else {
      endValue = targetEuler;
    }
    return true;
  }
};

Tween Euler(Transform* tr, Vector3 end, float duration, RotateMode mode, bool local) {
  if (!tr) return {};
  auto* t = Make<Vector3, EulerTweener>(tr, duration);
  Ref<Transform> r(tr);
  t->mode = mode;
  t->targetEuler = end;
  // The flag picks parent-relative or world angles, and getter and setter must use the same space
  // or the first step would jump.
  if (local) {
    t->getter = [r] { return r->localEulerAngles(); };
    t->setter = [r](const Vector3& v) { r->SetLocalEulerAngles(v); };
  } else {
    t->getter = [r] { return r->eulerAngles(); };
    t->setter = [r](const Vector3& v) { r->SetEulerAngles(v); };
  }
  return Start(t);
}

Tween Quat(Transform* tr, Quaternion end, float duration, bool local) {
  if (!tr) return {};
  auto* t = Make<Quaternion>(tr, duration);
  Ref<Transform> r(tr);
  if (local) {
    t->getter = [r] { return r->localRotation(); };
    t->setter = [r](const Quaternion& q) { r->SetLocalRotation(q); };
  } else {
    t->getter = [r] { return r->rotation(); };
    t->setter = [r](const Quaternion& q) { r->SetRotation(q); };
  }
  // The target rotation does not depend on the start, so a plain Tweener is enough here.
  t->endValue = end;
  return Start(t);
}

// Finds its end rotation at start-up, so that in a sequence it aims from where an earlier move
// left the transform.
class LookAtTweener : public Tweener<Quaternion> {
 public:
  // Filled in by TweenLookAt before the tween is started.
  Vector3 point, up;
  Ref<Transform> tr;

 protected:
  bool Startup() override {
    Tweener<Quaternion>::Startup();
    Vector3 dir = point - tr->position();
    // A point within about 0.00001 units gives no usable direction. The end then equals the start,
    // and the tween runs its time without turning.
    endValue = dir.sqrMagnitude() > 1e-10f ? Quaternion::LookRotation(dir, up) : startValue;
    return true;
  }
};

}  // namespace

Tween TweenMove(Transform* t, Vector3 end, float d) { return Vec(t, end, d, GetPos, SetPos); }
// The second argument is the vector index: 0 for x, 1 for y, 2 for z.
Tween TweenMoveX(Transform* t, float end, float d) { return Axis(t, 0, end, d, GetPos, SetPos); }
Tween TweenMoveY(Transform* t, float end, float d) { return Axis(t, 1, end, d, GetPos, SetPos); }
Tween TweenMoveZ(Transform* t, float end, float d) { return Axis(t, 2, end, d, GetPos, SetPos); }
Tween TweenLocalMove(Transform* t, Vector3 end, float d) { return Vec(t, end, d, GetLocalPos, SetLocalPos); }
Tween TweenLocalMoveX(Transform* t, float end, float d) { return Axis(t, 0, end, d, GetLocalPos, SetLocalPos); }
Tween TweenLocalMoveY(Transform* t, float end, float d) { return Axis(t, 1, end, d, GetLocalPos, SetLocalPos); }
Tween TweenLocalMoveZ(Transform* t, float end, float d) { return Axis(t, 2, end, d, GetLocalPos, SetLocalPos); }
// The last argument of Euler and Quat selects local space.
Tween TweenRotate(Transform* t, Vector3 e, float d, RotateMode m) { return Euler(t, e, d, m, false); }
Tween TweenLocalRotate(Transform* t, Vector3 e, float d, RotateMode m) { return Euler(t, e, d, m, true); }
Tween TweenRotateQuaternion(Transform* t, Quaternion q, float d) { return Quat(t, q, d, false); }
Tween TweenLocalRotateQuaternion(Transform* t, Quaternion q, float d) { return Quat(t, q, d, true); }
Tween TweenScale(Transform* t, Vector3 end, float d) { return Vec(t, end, d, GetScale, SetScale); }
// Uniform scale: the number is used for all three axes.
Tween TweenScale(Transform* t, float end, float d) { return TweenScale(t, Vector3(end, end, end), d); }

Tween TweenLookAt(Transform* tr, Vector3 worldPoint, float duration, Vector3 up) {
  if (!tr) return {};
  auto* t = Make<Quaternion, LookAtTweener>(tr, duration);
  Ref<Transform> r(tr);
  // Startup needs the position as well as the rotation, so the tween keeps its own reference
  // besides those in the lambdas.
  t->tr = r;
  t->point = worldPoint;
  t->up = up;
  t->getter = [r] { return r->rotation(); };
  t->setter = [r](const Quaternion& q) { r->SetRotation(q); };
  return Start(t);
}

int TweenKill(Transform* t, bool complete) { return Tweens::Kill(t, complete); }

}  // namespace rw
