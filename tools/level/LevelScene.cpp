/*
 * Turns a level into scene JSON and that JSON into file text. `BuildLevelScene` derives the static
 * dressing and ground straight from the path points, while fans, pick-ups, reporters, rolls and
 * slabs are placed by `Level::At` and turned by the yaw of the leg they lie on. Nearly all of it
 * is written as prefab references whose "overrides" hold what differs from the prefab.
 * `LevelSceneText` expects the object built here and chooses only the line breaks, so the order of
 * the pushes is the order in the file.
 */
#include "level/LevelScene.h"

#include <algorithm>
#include <cmath>

using nlohmann::ordered_json;
using rw::Vector3;

namespace {

constexpr float kCarpetHalf = 2.2f;  // the carpet is 4.4 wide
// Distances from the centre line, applied to both sides with a sign of -1 or 1. Posts at 2.7 stand
// half a unit outside the carpet's edge at 2.2.
constexpr float kPostAcross = 2.7f, kPlanterAcross = 5.2f, kHedgeAcross = 6.5f;
constexpr float kPostGap = 4.2f, kPlanterGap = 8;

// Widening to double before rounding keeps the printed numbers short: 0.02f is not exactly 0.02,
// and would otherwise print with a long tail of digits.
double Round(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }
ordered_json Vec(Vector3 v) { return {Round(v.x), Round(v.y), Round(v.z)}; }
// `std::fmod` keeps the sign of its first argument, so 720 is added first: -90 becomes 630, then
// 270. Yaws below -720 would still come out negative.
ordered_json Yaw(float yaw) { return {0, Round(std::fmod(yaw + 720.0f, 360.0f)), 0}; }

// Callers add their own "components" or "descendants" beside "transform" under "overrides".
// Assigning a new value to "overrides" itself would lose the placement.
ordered_json Instance(const std::string& prefab, const std::string& name, Vector3 position, float yaw) {
  return {{"prefab", "res:" + prefab},
          {"name", name},
          {"overrides", {{"transform", {{"position", Vec(position)}, {"rotation", Yaw(yaw)}}}}}};
}

ordered_json Scaled(const std::string& prefab, const std::string& name, Vector3 position, float yaw, Vector3 scale) {
  ordered_json o = Instance(prefab, name, position, yaw);
  o["overrides"]["transform"]["scale"] = Vec(scale);
  return o;
}

// Carpet, edges, posts with their ropes, planters and hedges of each leg. Legs overlap
// by the carpet's half width at a corner, so the corner square is covered.
ordered_json Dressing(const Level& level) {
  // An explicit array, so a level with fewer than two points gives an empty list of children and
  // not null.
  ordered_json children = ordered_json::array();
  // Written as `leg + 1 < size` because `size() - 1` would wrap round to a huge number for a level
  // without points.
  for (size_t leg = 0; leg + 1 < level.points.size(); ++leg) {
    const Vector3 a = level.points[leg], b = level.points[leg + 1];
    const float length = Vector3::Distance(a, b), yaw = level.LegYaw(leg);
    // `right` is `forward` turned a quarter in the ground plane: heading (0, 0, 1) gives (1, 0,
    // 0). Side -1 is therefore the left, which the names mark with L.
    const Vector3 forward = Vector3::Normalize(b - a), right{forward.z, 0, -forward.x};
    const Vector3 mid = (a + b) * 0.5f;
    const std::string n = std::to_string(leg);
    children.push_back(Scaled("Runway/Dressing/CarpetStrip", "Carpet" + n, mid + Vector3{0, 0.02f, 0}, yaw,
                              {2 * kCarpetHalf, 0.04f, length + 2 * kCarpetHalf}));
    for (int s : {-1, 1}) {
      const std::string side = n + (s < 0 ? "L" : "R");
      children.push_back(Scaled("Runway/Dressing/CarpetEdge", "Edge" + side,
                                mid + right * (s * 2.25f) + Vector3{0, 0.03f, 0}, yaw, {0.14f, 0.05f, length + 4.6f}));
      // Posts keep clear of the corner squares, where the next leg's carpet lies.
      const float first = leg == 0 ? 0.5f : 3.0f, last = length - 3.0f;
      // The first leg needs more than 3.5 units to get posts and a rope, later legs more than 6.
      // Shorter legs have no room between their corner margins.
      if (last > first) {
        // The count is rounded down and the posts are then spread evenly, so both ends always get
        // one. A later leg of 20 runs from 3 to 17: 14 / 4.2 gives 3, plus 1 makes 4 posts, 4.67
        // apart. The minimum of 2 also keeps the divisor `posts - 1` above zero.
        const int posts = std::max(2, static_cast<int>((last - first) / kPostGap) + 1);
        for (int p = 0; p < posts; ++p) {
          float along = first + (last - first) * p / (posts - 1);
          children.push_back(Instance("Runway/Dressing/Post", "Post" + side + std::to_string(p),
                                      a + forward * along + right * (s * kPostAcross), yaw));
        }
        // One rope per side covers the whole run from first to last post, so it uses the same
        // `first` and `last` as the posts.
        children.push_back(Scaled("Runway/Dressing/Rope", "Rope" + side,
                                  a + forward * ((first + last) * 0.5f) + right * (s * kPostAcross) + Vector3{0, 0.86f, 0},
                                  yaw, {0.06f, 0.06f, last - first}));
      }
      // Planters keep a fixed step instead of being spread: a leg of 20 gets them at 3 and 11,
      // named by that distance, as in Planter0L3 and Planter0L11.
      for (float along = 3; along < length - 3; along += kPlanterGap)
        children.push_back(Instance("Runway/Dressing/Planter", "Planter" + side + std::to_string(int(along)),
                                    a + forward * along + right * (s * kPlanterAcross), yaw));
      // The hedge stops 4 units short of each end. The limit of 10 means that one which is made is
      // longer than 2, and its scale can't reach zero or below.
      if (length > 10)
        children.push_back(Scaled("Runway/Dressing/Hedge", "Hedge" + side,
                                  mid + right * (s * kHedgeAcross) + Vector3{0, 0.6f, 0}, yaw, {1.2f, 1.2f, length - 8}));
    }
  }
  // None of it moves: drawn as a few merged meshes.
  return {{"name", "Runway"}, {"components", {{{"type", "StaticBatch"}}}}, {"children", children}};
}

// A square lawn centred on the path's bounding box, with at least 30 units to spare on every side.
// A path 40 by 10 gives an extent of 100 and a scale of 10; a level without points still gets 60
// units around the origin.
ordered_json Ground(const Level& level) {
  Vector3 lo = level.points.empty() ? Vector3{} : level.points[0], hi = lo;
  for (Vector3 p : level.points) {
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  }
  const float extent = std::max(hi.x - lo.x, hi.z - lo.z) + 60;  // a plane is 10 units at scale 1
  return {{"name", "Ground"},
          {"transform", {{"position", Vec((lo + hi) * 0.5f + Vector3{0, -0.02f, 0})}, {"scale", Vec({extent / 10, 1, extent / 10})}}},
          {"components",
           {{{"type", "MeshFilter"}, {"primitive", "Plane"}},
            {{"type", "MeshRenderer"}, {"material", "res:Materials/Level/Lawn"}}}}};
}

// Yaw (degrees) that faces from `from` towards `to`.
float Facing(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * 57.29578f; }

}  // namespace

ordered_json BuildLevelScene(const Level& level) {
  ordered_json objects = ordered_json::array();
  objects.push_back({{"name", "Directional Light"},
                     {"transform", {{"rotation", {50, -30, 0}}}},
                     {"components", {{{"type", "Light"}, {"color", "#FFF4E0"}, {"intensity", 1.05}, {"ambient", "#7C7A9C"}}}}});
  objects.push_back(Ground(level));
  objects.push_back(Dressing(level));
  ordered_json points = ordered_json::array();
  for (Vector3 p : level.points) points.push_back(Vec(p));
  objects.push_back({{"name", "PathPoints"},
                     {"components", {{{"type", "PathPoints"}, {"points", points}, {"radius", level.cornerRadius}, {"step", 10}}}}});
  objects.push_back({{"prefab", "res:Runway/Pools"}, {"name", "Pools"}});

  const Vector3 start = level.points.empty() ? Vector3{} : level.points[0];
  const float startYaw = level.LegYaw(0);
  // The cameras stand behind the star before she wires them under her root.
  ordered_json cameras = Instance("Runway/Cameras", "Cameras", start, startYaw);
  // Without an end camera in the level, no override is written for it. The rotation passes through
  // `Vec`, not `Yaw`, because all three angles count.
  if (level.endCamera)
    cameras["overrides"]["descendants"]["EndCamera"] = {
        {"transform", {{"position", Vec(level.endCamera->position)}, {"rotation", Vec(level.endCamera->rotation)}}}};
  objects.push_back(cameras);
  ordered_json player = Instance("Runway/Player", "Player", start, startYaw);
  player["overrides"]["components"] = {
      {"PlayerController", {{"CharmValue", level.charm}, {"ShowCharm", level.showCharm}}},
      {"PathFllowMove", {{"moveSpeed", level.speed}}}};
  objects.push_back(player);

  ordered_json crowd = ordered_json::array();
  for (const LevelFan& fan : level.fans) {
    // A fan's yaw is relative to its leg: 180 on a leg heading 90 gives 270. Sums past 360 are
    // wrapped when `Instance` writes them.
    float yaw = level.LegYaw(level.LegAt(fan.at.along)) + fan.yaw;
    ordered_json o = Instance(fan.friendly ? "Runway/FriendlyFan" : "Runway/Fan", fan.name, level.At(fan.at), yaw);
    ordered_json npc = {{"Radius", fan.radius}};
    // Friendly fans receive the radius alone; charm, gain and loss set for them in the level don't
    // reach the scene.
    if (!fan.friendly) npc.update({{"CharmValue", fan.charm}, {"AddCharmValue", fan.gain}, {"MinusCharmValue", fan.loss}});
    o["overrides"]["components"] = {{"NpcController", npc}};
    crowd.push_back(o);
  }
  objects.push_back({{"name", "Crowd"}, {"children", crowd}});

  ordered_json pickups = ordered_json::array();
  for (const LevelPickUp& p : level.pickups) {
    // Only the sign picks the prefab, and zero counts as bad. The value itself is passed on with
    // its sign.
    ordered_json o = Instance(p.value > 0 ? "Runway/PickUpGood" : "Runway/PickUpBad", p.name, level.At(p.at),
                              level.LegYaw(level.LegAt(p.at.along)));
    o["overrides"]["components"] = {{"ColliderEntity", {{"Value", p.value}}}};
    pickups.push_back(o);
  }
  objects.push_back({{"name", "PickUps"}, {"children", pickups}});

  // The stage stands half a unit past the end, facing along the last leg; its steps
  // carry the level's multiplier labels.
  const size_t lastLeg = level.points.size() >= 2 ? level.points.size() - 2 : 0;
  const float endYaw = level.LegYaw(lastLeg);
  const Vector3 end = level.points.empty() ? Vector3{} : level.points.back();
  // Taken from the yaw and not from two points, so it holds for a path of any length. Yaw 0 looks
  // along +Z and 90 along +X, the same convention as `Facing`.
  const Vector3 forward{std::sin(endYaw / 57.29578f), 0, std::cos(endYaw / 57.29578f)};
  const Vector3 right{forward.z, 0, -forward.x};
  ordered_json stage = Instance("Runway/Stage", "Stage", end + forward * 0.5f, endYaw);
  // The keys count from 1: `steps[0]` goes to Multiple1.
  for (size_t i = 0; i < level.steps.size(); ++i)
    stage["overrides"]["descendants"]["Multiple" + std::to_string(i + 1)] = {
        {"components", {{"StageEndMultiple", {{"Multiple", level.steps[i]}}}}}};
  objects.push_back(stage);

  ordered_json press = ordered_json::array();
  for (const LevelReporter& r : level.reporters) {
    Vector3 at = level.At(r.at);
    // Each reporter looks at the centre line a little further on: one at 10 along the path faces
    // the point at 12.2. The target below equals the starting place, unlike that of the stage
    // reporters.
    float yaw = Facing(at, level.At({r.at.along + 2.2f, 0}));
    ordered_json o = Instance("Runway/Reporter", r.name, at, yaw);
    o["overrides"]["components"] = {
        {"ReporterController", {{"PhotoId", r.photo}, {"TargetVec", Vec(at)}, {"TargetAngle", Yaw(yaw)}}}};
    press.push_back(o);
  }
  // Two stage reporters wait hidden in the wings and run in to posts either side of
  // her, turned towards her and the end camera (offsets in the stage's own frame).
  const Vector3 stageAt = end + forward * 0.5f;
  auto onStage = [&](float x, float y, float z) { return stageAt + right * x + Vector3{0, y, 0} + forward * z; };
  for (int s : {-1, 1}) {
    Vector3 from = onStage(s * 5.0f, 0.95f, 6.6f), to = onStage(s * 1.45f, 0.95f, 5.4f);
    // 290 is -70 after wrapping, so the two yaws mirror each other and both turn inward. With
    // `endYaw` 90 they come to 160 and 20.
    float yaw = endYaw + (s < 0 ? 70.0f : 290.0f);
    ordered_json o = Instance("Runway/Reporter", "StageReporter" + std::to_string(s < 0 ? 0 : 1), from, yaw);
    o["overrides"]["components"] = {{"ReporterController",
                                     {{"PhotoId", s < 0 ? 2 : 3}, {"IsStage", true}, {"TargetVec", Vec(to)}, {"TargetAngle", Yaw(yaw)}}}};
    press.push_back(o);
  }
  objects.push_back({{"name", "Press"}, {"children", press}});

  // The first roll has a bare name and the next is CarpetRoll1; slabs below follow the same
  // scheme. `second` is used as the distance along the path.
  for (size_t i = 0; i < level.rolls.size(); ++i)
    objects.push_back(Instance("Carpet/CarpetRoll", i == 0 ? "CarpetRoll" : "CarpetRoll" + std::to_string(i),
                               level.At({level.rolls[i].second, 0}) + Vector3{0, 0.1f, 0},
                               level.LegYaw(level.LegAt(level.rolls[i].second))));
  // A slab's corner is its origin: it spans the carpet's width to the right and 4 units ahead.
  for (size_t i = 0; i < level.slabs.size(); ++i)
    objects.push_back(Instance("Carpet/PetalSlab", i == 0 ? "PetalSlab" : "PetalSlab" + std::to_string(i),
                               level.At({level.slabs[i].second, -kCarpetHalf}) + Vector3{0, -0.85f, 0},
                               level.LegYaw(level.LegAt(level.slabs[i].second))));
  return {{"objects", objects}};
}

// `scene` must hold "objects": it is const here, so a lookup can't create a missing key.
std::string LevelSceneText(const ordered_json& scene) {
  std::string text = "{\"objects\": [\n";
  const ordered_json& objects = scene["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    const ordered_json& o = objects[i];
    // Only plain groups are spread over several lines; a prefab instance stays on one line even if
    // it has children.
    if (o.contains("children") && !o.contains("prefab")) {
      ordered_json head = o;
      head.erase("children");
      std::string h = head.dump();
      // Cuts the closing brace off the group's own text and goes on with its children:
      // {"name":"Crowd"} becomes {"name":"Crowd", "children": [. This needs at least one other key
      // in the group, or the comma would follow the opening brace.
      text += h.substr(0, h.size() - 1) + ", \"children\": [\n";
      for (size_t c = 0; c < o["children"].size(); ++c)
        text += "  " + o["children"][c].dump() + (c + 1 < o["children"].size() ? ",\n" : "\n");
      text += "]}";
    } else {
      text += o.dump();
    }
    // JSON allows no comma after the last element, so the last object gets only the line break.
    text += i + 1 < objects.size() ? ",\n" : "\n";
  }
  return text + "]}\n";
}
