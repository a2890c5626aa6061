#include "devtools/LinePlanner.h"

#include <algorithm>
#include <cmath>

#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Registry.h"
#include "runway/PathFllowMove.h"
#include "runway/PlayerController.h"
#include "runway/PlayerMovePart.h"

using namespace rw;

namespace {
constexpr float kStep = 0.25f;     // world units along the path between samples
constexpr float kHorizon = 24;     // world units looked ahead (about three seconds of walking)
constexpr float kLaneWidth = 0.2f;
constexpr int kMaxItems = 64;      // fans and pick-ups followed at once (bits of Cell::met)
constexpr int kSubSteps = 3;       // points checked per step: a fan's reach can be thin at its edge
// Reach margins: how far inside a wanted meeting she must pass for it to count, and how
// far outside an unwanted one she must stay (the finger and the turns are not exact).
constexpr float kSureIn = 0.05f, kSureAngle = 1.5f;
constexpr float kMaybeOut = 0.35f, kMaybeAngle = 10;
constexpr float kBoxSure = 0.2f, kBoxMaybe = 0.25f;
// Scores, in charm.
constexpr float kJoinBonus = 2;
constexpr float kBeatenCost = 1000;  // meeting a fan she does not beat
constexpr float kLostCost = 100000;  // charm at zero: the level is lost
// Per unit of sideways change, growing with the distance ahead: keep the line calm, and
// get into place early rather than at the last moment.
constexpr float kSteerCost = 0.02f, kSteerLater = 0.05f;
constexpr float kDwell = 0.15f;  // world units walked inside a wanted fan's reach: a frame's walk and more

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
Vector3 RightOf(Vector3 forward) { return Vector3::Normalize(Vector3{forward.z, 0, -forward.x}); }
// `v` turned `degrees` about the up axis (positive turns +z towards +x).
Vector3 Yawed(Vector3 v, float degrees) {
  float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
}  // namespace

float LinePlanner::LaneOffset(int lane) const {
  return lanes_ < 2 ? minX_ : minX_ + (maxX_ - minX_) * static_cast<float>(lane) / static_cast<float>(lanes_ - 1);
}

void LinePlanner::Walk(const PlayerController& star) {
  samples_.clear();
  const PathFllowMove* follower = star.PathMove.get();
  if (!follower || !follower->path || follower->isMoveEnd) return;
  const std::vector<Vector3>& path = *follower->path;
  const int n = static_cast<int>(path.size());
  int i = std::clamp(follower->moveIndex, 1, n - 1);
  if (n < 2) return;
  // Start at her root's foot on the segment she walks.
  Vector3 a = path[i - 1], b = path[i], root = star.transform()->position();
  Vector3 ab = b - a;
  float t = ab.sqrMagnitude() > 1e-8f ? std::clamp(Vector3::Dot(root - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f) : 1;
  Vector3 at = a + ab * t;
  const int count = static_cast<int>(kHorizon / kStep) + 1;
  float left = 0;  // distance to walk before the next sample
  while (static_cast<int>(samples_.size()) < count && i < n) {
    Vector3 to = path[i] - at;
    float length = Flat(to).magnitude();
    if (length < 1e-5f) {
      ++i;
      continue;
    }
    Vector3 forward = Flat(to) / length;
    if (left <= length) {
      at = at + to * (left / length);
      samples_.push_back({at, RightOf(forward)});
      left = kStep;
    } else {
      left -= length;
      at = path[i];
      ++i;
    }
  }
}

void LinePlanner::Gather(const PlayerController& star) {
  fans_.clear();
  pickUps_.clear();
  near_.assign(samples_.size(), {});
  if (samples_.empty()) return;
  const float reach = std::max(std::fabs(minX_), std::fabs(maxX_)) + 1;
  // The first sample whose neighbourhood holds `p` within `radius`, or -1.
  auto firstNear = [&](Vector3 p, float radius) {
    for (size_t k = 0; k < samples_.size(); ++k)
      if (Flat(p - samples_[k].position).magnitude() <= radius + reach) return static_cast<int>(k);
    return -1;
  };
  struct Found {
    int first;
    bool fan;
    size_t index;
  };
  std::vector<Found> found;
  for (NpcController* npc : FindObjectsOfType<NpcController>()) {
    if (npc->IsInHit || npc->CheckCount != 0) continue;
    const Transform* tr = npc->transform();
    Vector3 forward = Vector3::Normalize(Flat(tr->forward()));
    Fan fan{tr->position(), forward, RightOf(forward), npc->Radius, npc->CharmValue,
            npc->AddCharmValue, npc->MinusCharmValue, npc->IsFriendly};
    if (int k = firstNear(fan.position, fan.radius + kMaybeOut); k >= 0) {
      found.push_back({k, true, fans_.size()});
      fans_.push_back(fan);
    }
  }
  for (ColliderEntity* entity : FindObjectsOfType<ColliderEntity>()) {
    const Transform* tr = entity->transform();
    PickUp p{tr->position(), Vector3::Normalize(Flat(tr->right())), Vector3::Normalize(Flat(tr->forward())),
             0.5f, 0.5f, entity->Value};
    if (const BoxCollider* box = entity->GetComponent<BoxCollider>()) {
      Vector3 scale = tr->lossyScale();
      p.position = tr->TransformPoint(box->center);
      p.halfWidth = std::fabs(box->size.x * scale.x) * 0.5f;
      p.halfDepth = std::fabs(box->size.z * scale.z) * 0.5f;
    }
    if (int k = firstNear(p.position, std::max(p.halfWidth, p.halfDepth) + starHalf_ + kBoxMaybe); k >= 0) {
      found.push_back({k, false, pickUps_.size()});
      pickUps_.push_back(p);
    }
  }
  // Keep the nearest ones ahead when there are more than the bits of a line's record.
  std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.first < y.first; });
  if (found.size() > kMaxItems) found.resize(kMaxItems);
  std::vector<Fan> fans;
  std::vector<PickUp> pickUps;
  for (const Found& f : found) {
    if (f.fan) fans.push_back(fans_[f.index]);
    else pickUps.push_back(pickUps_[f.index]);
  }
  fans_ = std::move(fans);
  pickUps_ = std::move(pickUps);
  auto mark = [&](Vector3 p, float radius, int item) {
    for (size_t k = 0; k < samples_.size(); ++k)
      if (Flat(p - samples_[k].position).magnitude() <= radius + reach) near_[k].push_back(item);
  };
  for (size_t f = 0; f < fans_.size(); ++f) mark(fans_[f].position, fans_[f].radius + kMaybeOut, static_cast<int>(f));
  for (size_t p = 0; p < pickUps_.size(); ++p)
    mark(pickUps_[p].position, std::max(pickUps_[p].halfWidth, pickUps_[p].halfDepth) + starHalf_ + kBoxMaybe,
         static_cast<int>(fans_.size() + p));

  // A friendly fan only joins while a follow slot is free.
  freeSlots_ = 0;
  if (star.CurFollowPathIndex >= 0 && star.CurFollowPathIndex < static_cast<int>(star.FollowList.size())) {
    freeSlots_ = static_cast<int>(star.FollowList[star.CurFollowPathIndex].size() - star.FollowNpcs.size());
  } else if (!star.FollowList.empty()) {
    freeSlots_ = static_cast<int>(star.FollowList.front().size());
    for (const auto& formation : star.FollowList) freeSlots_ = std::min(freeSlots_, static_cast<int>(formation.size()));
  }
}

void LinePlanner::MeetFansAt(Vector3 p, Vector3 before, int charmNow, Cell& cell, int skip) const {
  for (size_t f = 0; f < fans_.size(); ++f) {
    const uint64_t bit = uint64_t{1} << f;
    if (static_cast<int>(f) == skip || (cell.met & bit)) continue;
    const Fan& fan = fans_[f];
    Vector3 v = Flat(p - fan.position);
    float dist = v.magnitude();
    if (dist > fan.radius + kMaybeOut) continue;
    float angle = Vector3::Angle(fan.forward, v);  // 0 when she stands on it: no reaction
    if (fan.friendly && cell.joins >= freeSlots_) continue;  // it would stand still, no harm
    const bool wins = charmNow > fan.charm;
    const bool wanted = fan.friendly || wins;
    auto sure = [&](Vector3 q) {
      Vector3 w = Flat(q - fan.position);
      return w.magnitude() <= fan.radius - kSureIn && Vector3::Angle(fan.forward, w) >= 45 + kSureAngle;
    };
    const bool meets = wanted ? sure(p) && sure(before) : dist <= fan.radius + kMaybeOut && angle >= 45 - kMaybeAngle;
    if (!meets) continue;
    cell.met |= bit;
    if (fan.friendly) {
      cell.score += kJoinBonus;
      ++cell.joins;
      continue;
    }
    if (wins) {
      cell.charm += fan.add;
      cell.score += static_cast<float>(fan.add);
    } else {
      cell.charm -= fan.minus;
      cell.score -= static_cast<float>(fan.minus) + kBeatenCost;
    }
    // The fan pulls her beside or behind it; fans around that spot react too, still
    // against the charm she had (the change comes a second later).
    if (skip < 0) {
      int side = NpcController::IsInSector(fan.position, dist + 1, p, Yawed(fan.forward, -45));
      Vector3 pull = wins || side == 2 ? fan.position - fan.forward * 2
                     : side == 1        ? fan.position + fan.right * 2
                                        : fan.position - fan.right * 2;
      cell.pulled = true;
      cell.pull = pull;
      MeetFansAt(pull, pull, charmNow, cell, static_cast<int>(f));
    }
  }
}

void LinePlanner::Meet(int k, float earlier, float from, float to, Cell& cell) const {
  const Vector3 a = samples_[k - 1].position + samples_[k - 1].right * from;
  const Vector3 b = samples_[k].position + samples_[k].right * to;
  const Vector3 z = k >= 2 ? samples_[k - 2].position + samples_[k - 2].right * earlier : a;
  // Where she is `u` steps after sample k-1 (u in [-1, 1]).
  auto along = [&](float u) { return u >= 0 ? Vector3::LerpUnclamped(a, b, u) : Vector3::LerpUnclamped(a, z, -u); };
  bool anyFan = false;
  for (int item : near_[k]) anyFan = anyFan || item < static_cast<int>(fans_.size());
  for (int sub = 1; sub <= kSubSteps; ++sub) {
    const float u = static_cast<float>(sub) / kSubSteps;
    const Vector3 p = along(u);
    // Pick-ups first: the physics step runs before the fans look.
    for (int item : near_[k]) {
      if (item < static_cast<int>(fans_.size())) continue;
      const uint64_t bit = uint64_t{1} << item;
      if (cell.met & bit) continue;
      const PickUp& pickUp = pickUps_[item - fans_.size()];
      Vector3 d = p - pickUp.position;
      float dx = std::fabs(Vector3::Dot(d, pickUp.right)), dz = std::fabs(Vector3::Dot(d, pickUp.forward));
      float margin = pickUp.value > 0 ? -kBoxSure : kBoxMaybe;
      if (dx <= pickUp.halfWidth + starHalf_ + margin && dz <= pickUp.halfDepth + starHalf_ + margin) {
        cell.met |= bit;
        cell.charm += pickUp.value;
        cell.score += static_cast<float>(pickUp.value);
      }
    }
    if (anyFan) MeetFansAt(p, along(std::max(-1.0f, u - kDwell / kStep)), cell.charm, cell, -1);
  }
  if (cell.alive && cell.charm <= 0) {
    cell.alive = false;
    cell.score -= kLostCost;
  }
}

int LinePlanner::Settle(int k, int lane, Cell& cell) const {
  if (!cell.pulled) return lane;
  // She walks on from where the fan pulled her, back inside the steering limits.
  cell.pulled = false;
  float offset = std::clamp(Vector3::Dot(Flat(cell.pull - samples_[k].position), samples_[k].right), minX_, maxX_);
  return static_cast<int>(std::lround((offset - minX_) / (maxX_ - minX_) * static_cast<float>(lanes_ - 1)));
}

bool LinePlanner::Plan(const PlayerController& star) {
  line_.clear();
  const PlayerMovePart* part = star.movePart.get();
  if (!part) return false;
  minX_ = part->MinX;
  maxX_ = std::max(part->MaxX, part->MinX + 1e-3f);
  offset0_ = part->transform()->localPosition().x;
  if (const BoxCollider* box = part->GetComponent<BoxCollider>()) starHalf_ = box->size.x * 0.5f;
  lanes_ = std::max(2, static_cast<int>(std::lround((maxX_ - minX_) / kLaneWidth)) + 1);
  Walk(star);
  if (samples_.size() < 2) return false;
  Gather(star);

  const int K = static_cast<int>(samples_.size()), L = lanes_;
  const float reach = kSlope * kStep + 1e-4f;
  std::vector<Cell> cells(static_cast<size_t>(K * L));
  std::vector<bool> reached(cells.size(), false);
  auto at = [&](int k, int lane) -> size_t { return static_cast<size_t>(k * L + lane); };
  auto offer = [&](int k, int lane, Cell c) {
    Cell& best = cells[at(k, lane)];
    if (!reached[at(k, lane)] || c.score > best.score || (c.score == best.score && c.charm > best.charm)) {
      best = c;
      reached[at(k, lane)] = true;
    }
  };
  // From where she is to the lanes within one step's reach (the nearest one if she was
  // pulled beyond the steering limits).
  int nearest = 0;
  for (int j = 0; j < L; ++j)
    if (std::fabs(LaneOffset(j) - offset0_) < std::fabs(LaneOffset(nearest) - offset0_)) nearest = j;
  for (int j = 0; j < L; ++j) {
    float change = std::fabs(LaneOffset(j) - offset0_);
    if (change > reach && j != nearest) continue;
    Cell c;
    c.charm = star.CharmValue;
    c.score = -kSteerCost * change;
    Meet(1, offset0_, offset0_, LaneOffset(j), c);
    offer(1, Settle(1, j, c), c);
  }
  const int laneReach = std::max(1, static_cast<int>(reach / ((maxX_ - minX_) / static_cast<float>(L - 1))));
  for (int k = 2; k < K; ++k)
    for (int i = 0; i < L; ++i) {
      if (!reached[at(k - 1, i)]) continue;
      for (int j = std::max(0, i - laneReach); j <= std::min(L - 1, i + laneReach); ++j) {
        Cell c = cells[at(k - 1, i)];
        c.from = i;
        c.score -= kSteerCost * (1 + kSteerLater * static_cast<float>(k)) * std::fabs(LaneOffset(j) - LaneOffset(i));
        const int before = cells[at(k - 1, i)].from;
        Meet(k, before < 0 ? offset0_ : LaneOffset(before), LaneOffset(i), LaneOffset(j), c);
        offer(k, Settle(k, j, c), c);
      }
    }
  int best = -1;
  for (int j = 0; j < L; ++j)
    if (reached[at(K - 1, j)] && (best < 0 || cells[at(K - 1, j)].score > cells[at(K - 1, best)].score)) best = j;
  if (best < 0) return false;
  line_.assign(static_cast<size_t>(K), offset0_);
  mark_ = SceneMark(star);
  for (int k = K - 1, lane = best; k >= 1; lane = cells[at(k, lane)].from, --k) line_[k] = LaneOffset(lane);
  return true;
}

int64_t LinePlanner::SceneMark(const PlayerController& star) {
  int64_t waiting = 0;
  // Asked every frame: the components' own lists, not a walk over the scene.
  for (NpcController* npc : NpcController::All()) waiting += IsLive(npc) && !npc->IsInHit && npc->CheckCount == 0;
  int64_t pickUps = 0;
  for (ColliderEntity* e : ColliderEntity::All()) pickUps += IsLive(e);
  waiting = waiting * 4096 + pickUps;
  return waiting * 65536 + star.CharmValue;
}

float LinePlanner::Walked(const PlayerController& star) const {
  // Her root's foot on the first few segments of the samples.
  const Vector3 root = star.transform()->position();
  float best = 1e9f, walked = 0;
  for (size_t k = 0; k + 1 < samples_.size() && k < 8; ++k) {
    Vector3 a = samples_[k].position, ab = Flat(samples_[k + 1].position - a);
    float t = std::clamp(Vector3::Dot(Flat(root - a), ab) / std::max(ab.sqrMagnitude(), 1e-8f), 0.0f, 1.0f);
    float d = Flat(root - (a + ab * t)).magnitude();
    if (d < best) {
      best = d;
      walked = (static_cast<float>(k) + t) * kStep;
    }
  }
  return walked;
}

bool LinePlanner::Stale(const PlayerController& star) const {
  return line_.empty() || Walked(star) >= kStep || SceneMark(star) != mark_;
}

float LinePlanner::OffsetAt(const PlayerController& star, float ahead) const {
  if (line_.empty()) return star.movePart ? star.movePart->transform()->localPosition().x : 0;
  float f = std::max(0.0f, Walked(star) + ahead) / kStep;
  size_t k = static_cast<size_t>(f);
  if (k + 1 >= line_.size()) return line_.back();
  float t = f - static_cast<float>(k);
  return line_[k] + (line_[k + 1] - line_[k]) * t;
}
