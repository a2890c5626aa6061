#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

#include "platform/core/GameObject.h"
#include "platform/core/ScratchLists.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rw {

namespace {

const char* HookName(int type) {
  static const char* kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
  return kNames[type];
}

// Slab test of a ray against world bounds, to skip most shapes cheaply.
bool RayHitsBounds(Vector3 o, Vector3 d, float maxDistance, const WorldShape& s) {
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (o[i] < s.min[i] || o[i] > s.max[i]) return false;
      continue;
    }
    float t1 = (s.min[i] - o[i]) / d[i], t2 = (s.max[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
  hook_ = World::Current().AddHook(FramePhase::AfterFixedStep, [this] { DetectTriggers(); });
}

PhysicsSystem::~PhysicsSystem() {
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
  for (Collider* c : colliders_) c->systemIndex_ = -1;
}

uint64_t PhysicsSystem::PairKey(const Collider* a, const Collider* b) {
  auto x = static_cast<uint32_t>(a->GetInstanceID()), y = static_cast<uint32_t>(b->GetInstanceID());
  if (x > y) std::swap(x, y);
  return (static_cast<uint64_t>(x) << 32) | y;
}

void PhysicsSystem::Register(Collider* c) {
  if (c->systemIndex_ >= 0) return;
  c->systemIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  orderDirty_ = true;
}

void PhysicsSystem::Unregister(Collider* c, bool notify) {
  int i = c->systemIndex_;
  if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[static_cast<size_t>(i)] != c) return;
  colliders_[static_cast<size_t>(i)] = colliders_.back();
  colliders_[static_cast<size_t>(i)]->systemIndex_ = i;
  colliders_.pop_back();
  c->systemIndex_ = -1;
  orderDirty_ = true;

  std::vector<Ref<Collider>> others;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Collider* a = it->second.a.get();
    Collider* b = it->second.b.get();
    if (a == c || b == c || !a || !b) {
      if (a == c) others.push_back(it->second.b);
      if (b == c) others.push_back(it->second.a);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  if (!notify) return;
  Ref<Collider> self(c);
  // Its own object hears of the exit only if it stays in play (just the collider went).
  bool selfStays = c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyPending();
  for (auto& o : others) {
    if (Collider* other = o.get()) Send(Contact::Exit, other, self.get());
    if (Collider* other = o.get(); other && self && selfStays) Send(Contact::Exit, self.get(), other);
  }
}

void PhysicsSystem::DetectTriggers() {
  const size_t n = colliders_.size();
  shapes_.resize(n);
  bodies_.resize(n);
  large_.resize(n);
  Vector3 sum, sumSq;
  for (size_t i = 0; i < n; ++i) {
    shapes_[i] = colliders_[i]->worldShape();
    bodies_[i] = colliders_[i]->attachedRigidbody();
    Vector3 c = (shapes_[i].min + shapes_[i].max) * 0.5f;
    sum += c;
    sumSq += Vector3::Scale(c, c);
  }
  // Sweep along the axis where the objects spread most (a runway is long and narrow);
  // switch only for a clear gain, so the axis does not flip back and forth.
  int axis = sweepAxis_;
  float meanExtent = 0;
  if (n > 0) {
    float inv = 1.0f / static_cast<float>(n), var[3];
    for (int k = 0; k < 3; ++k) var[k] = sumSq[k] * inv - (sum[k] * inv) * (sum[k] * inv);
    int widest = static_cast<int>(std::max_element(var, var + 3) - var);
    if (var[widest] > 1.5f * var[axis]) axis = widest;
    for (const WorldShape& s : shapes_) meanExtent += s.max[axis] - s.min[axis];
    meanExtent *= inv;
  }
  if (axis != sweepAxis_) {
    sweepAxis_ = axis;
    orderDirty_ = true;
  }
  largeList_.clear();
  size_t normal = 0;
  for (size_t i = 0; i < n; ++i) {
    char large = shapes_[i].max[axis] - shapes_[i].min[axis] > 8 * meanExtent;
    if (large != large_[i]) orderDirty_ = true;
    large_[i] = large;
    if (large) largeList_.push_back(static_cast<int>(i));
    else ++normal;
  }
  auto before = [this, axis](int a, int b) {
    return shapes_[static_cast<size_t>(a)].min[axis] < shapes_[static_cast<size_t>(b)].min[axis];
  };
  if (orderDirty_ || order_.size() != normal) {
    order_.clear();
    for (size_t i = 0; i < n; ++i)
      if (!large_[i]) order_.push_back(static_cast<int>(i));
    std::sort(order_.begin(), order_.end(), before);
    orderDirty_ = false;
  } else {
    // Objects move little between steps: insertion sort on last step's order is near linear.
    for (size_t i = 1; i < order_.size(); ++i)
      for (size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
  }
  orderMin_.resize(order_.size());
  float reach = 0;  // the longest normal collider along the axis
  for (size_t k = 0; k < order_.size(); ++k) {
    const WorldShape& s = shapes_[static_cast<size_t>(order_[k])];
    orderMin_[k] = s.min[axis];
    reach = std::max(reach, s.max[axis] - s.min[axis]);
  }

  for (auto& [key, p] : pairs_) p.touched = false;
  events_.clear();
  auto consider = [&](size_t i, size_t j) {
    if (i == j) return;
    // Both with bodies: the pair is found from both sides, keep one.
    if (bodies_[j] && j < i) return;
    if (bodies_[i] == bodies_[j]) return;  // parts of one body do not trigger each other
    Collider* ci = colliders_[i];
    Collider* cj = colliders_[j];
    if (!ci->isTrigger && !cj->isTrigger) return;
    if (!WorldShape::Overlap(shapes_[i], shapes_[j])) return;
    uint64_t key = PairKey(ci, cj);
    auto [it, added] = pairs_.try_emplace(key, Pair{ci, cj, true});
    it->second.touched = true;
    events_.push_back({added ? Contact::Enter : Contact::Stay, key, ci, cj});
  };
  for (size_t i = 0; i < n; ++i) {
    if (!bodies_[i]) continue;
    const WorldShape& si = shapes_[i];
    auto k = static_cast<size_t>(
        std::lower_bound(orderMin_.begin(), orderMin_.end(), si.min[axis] - reach) - orderMin_.begin());
    for (; k < order_.size() && orderMin_[k] <= si.max[axis]; ++k) consider(i, static_cast<size_t>(order_[k]));
    for (int j : largeList_) consider(i, static_cast<size_t>(j));
  }
  size_t firstContact = events_.size();
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.touched) {
      ++it;
      continue;
    }
    events_.push_back({Contact::Exit, it->first, it->second.a, it->second.b});
    it = pairs_.erase(it);
  }
  // Exits first, then enters and stays in sweep order. Handlers may disable colliders
  // (which ends their pairs at once), so each event checks that its pair still stands.
  std::rotate(events_.begin(), events_.begin() + static_cast<long>(firstContact), events_.end());
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) Dispatch(e);
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the capacity
}

void PhysicsSystem::Dispatch(const Event& e) {
  auto stands = [&] { return e.type == Contact::Exit || pairs_.count(e.key) > 0; };
  if (!stands()) return;
  if (Collider* a = e.a.get(); a && e.b) Send(e.type, a, e.b.get());
  if (!stands()) return;
  if (Collider* b = e.b.get(); b && e.a) Send(e.type, b, e.a.get());
}

// The hook goes to every behaviour of the collider's object and, when its rigidbody
// sits on a parent, of the rigidbody's object too.
void PhysicsSystem::Send(Contact type, Collider* self, Collider* other) {
  Ref<Collider> otherRef(other);
  // A hook may send more (one that moves or disables colliders): a list per nesting level.
  static ScratchLists<Ref<Behaviour>> lists;
  ScratchLists<Ref<Behaviour>>::Lease targets(lists);
  GameObject* own = self->gameObject();
  for (auto& comp : own->components())
    if (auto* b = dynamic_cast<Behaviour*>(comp.get())) targets->emplace_back(b);
  if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != own)
    for (auto& comp : rb->gameObject()->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) targets->emplace_back(b);
  for (auto& t : *targets) {
    Behaviour* b = t.get();
    Collider* o = otherRef.get();
    if (!b || !o) continue;
    try {
      switch (type) {
        case Contact::Enter: b->OnTriggerEnter(o); break;
        case Contact::Stay: b->OnTriggerStay(o); break;
        case Contact::Exit: b->OnTriggerExit(o); break;
      }
    } catch (const std::exception& ex) {
      Log::Exception(std::string(ex.what()) + " (in " + b->TypeName() + "." +
                     HookName(static_cast<int>(type)) + " of " + b->transform()->Path() + ")");
    }
  }
}

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                            int layerMask, bool hitTriggers) const {
  Vector3 d = Vector3::Normalize(direction);
  if (layerMask == 0 || d == Vector3::zero() || !(maxDistance > 0)) return false;
  bool found = false;
  float best = maxDistance;
  for (Collider* c : colliders_) {
    int layer = c->gameObject()->layer();
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
    if (c->isTrigger && !hitTriggers) continue;
    WorldShape s = c->worldShape();
    if (!RayHitsBounds(origin, d, best, s)) continue;
    float dist = 0;
    Vector3 normal;
    if (s.Raycast(origin, d, best, dist, normal)) {
      found = true;
      best = dist;
      hit = {origin + d * dist, normal, dist, c};
    }
  }
  return found;
}

}  // namespace rw
