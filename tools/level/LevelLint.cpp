/*
 * Checks a parsed level against the packaged prefabs, the scene built from it and its own
 * geometry, and gathers every finding as a line of text. CheckLevel first takes the star's
 * steering range and formation slots from her prefab, then looks for the objects the scene needs.
 * The runway comes next, because the checks after it need at least two points; with fewer it
 * returns early. Fans are tested by sampling the lines the star can walk, pick-ups by their
 * distance from the walked path.
 */
#include "level/LevelLint.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "level/LevelScene.h"
#include "runway/CirclePath.h"
#include "toolkit/FileHelper.h"

using nlohmann::json;
using rw::Vector3;

namespace {

// Half the carpet's width in world units. LevelPreview writes the same 2.2 out for itself, so
// change both together.
constexpr float kCarpetHalf = 2.2f;

// Rounds to hundredths, and %g drops trailing zeros: 12.346 becomes "12.35" and 90 stays "90".
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::round(v * 100) / 100);
  return buf;
}

// The first object named `name` in a prefab's hierarchy, or null.
const json* FindNamed(const json& o, const std::string& name) {
  // Depth first: an object is tested before its children, and a whole branch before the next
  // sibling. The pointer leads into `o`, so the prefab must outlive it.
  if (o.value("name", "") == name) return &o;
  if (o.contains("children"))
    for (const json& c : o["children"])
      if (const json* hit = FindNamed(c, name)) return hit;
  return nullptr;
}

// Looks at this object's own components only, not at its children's.
const json* ComponentOf(const json& o, const std::string& type) {
  if (o.contains("components"))
    for (const json& c : o["components"])
      if (c.value("type", "") == type) return &c;
  return nullptr;
}

// What the checks need from the star's prefab.
struct StarFacts {
  // The range here stands when the prefab cannot be read or lacks the values.
  float minX = -1.8f, maxX = 1.8f;  // steering range across the runway
  size_t slots = 0;                 // slots of her smallest formation
};

// Walks every line of the star across the runway at 0.1-unit steps along the walked path,
// calling `visit(line, position)`.
void EachLinePoint(const std::vector<Vector3>& path, float minX, float maxX,
                   const std::function<void(float, Vector3)>& visit) {
  // The small allowance keeps the line at maxX in, as repeated adding of 0.1 may drift just past
  // it. From -1.8 to 1.8 that makes 37 lines.
  for (float x = minX; x <= maxX + 1e-4f; x += 0.1f)
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      Vector3 d = path[i + 1] - path[i];
      float length = d.magnitude();
      // A segment this short has no usable direction, and dividing by its length could blow up.
      if (length < 1e-4f) continue;
      Vector3 forward = d * (1 / length), right{forward.z, 0, -forward.x};
      for (float s = 0; s < length; s += 0.1f) visit(x, path[i] + forward * s + right * x);
    }
}

// Clamping `t` keeps the nearest point on the segment instead of on its endless line, and the
// floor of 1e-8 avoids dividing by zero when both ends coincide. A path with fewer than two points
// gives 1e9.
float DistanceToPath(const std::vector<Vector3>& path, Vector3 p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vector3 a = path[i], ab = path[i + 1] - a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / std::max(Vector3::Dot(ab, ab), 1e-8f), 0.0f, 1.0f);
    best = std::min(best, Vector3::Distance(p, a + ab * t));
  }
  return best;
}

}  // namespace

std::vector<std::string> CheckLevel(const Level& level, const std::filesystem::path& assets) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& object, const std::string& field, const std::string& what) {
    problems.push_back(level.file + ": " + object + ": " + field + ": " + what);
  };

  // The prefabs the scene is made of.
  StarFacts star;
  // "Runway/Player" becomes Resources/Runway/Player.prefab.json under `assets`. An unreadable
  // prefab is one problem of its own, and the checks that depend on its contents are skipped.
  auto prefab = [&](const std::string& path) -> std::optional<json> {
    auto text = FileHelper::ReadAll(assets / "Resources" / (path + ".prefab.json"));
    if (!text) {
      problem("assets", path, "prefab cannot be read from " + assets.string());
      return std::nullopt;
    }
    return json::parse(*text, nullptr, false);
  };
  if (auto player = prefab("Runway/Player")) {
    if (const json* model = FindNamed(*player, "Model"); model && ComponentOf(*model, "PlayerMovePart")) {
      const json& part = *ComponentOf(*model, "PlayerMovePart");
      star.minX = part.value("MinX", star.minX);
      star.maxX = part.value("MaxX", star.maxX);
    }
    // Starts above any real size so that the minimum can come down: formations of 8 and 6 slots
    // give 6. A formation without children counts as 0, and if the value never moved there was no
    // formation, so it becomes 0 below.
    star.slots = 1u << 30;
    if (const json* follow = FindNamed(*player, "Follow"); follow && follow->contains("children"))
      for (const json& formation : (*follow)["children"])
        star.slots = std::min(star.slots, formation.value("children", json::array()).size());
    if (star.slots == 1u << 30) star.slots = 0;
  }
  if (auto stage = prefab("Runway/Stage"); stage && !FindNamed(*stage, "StagePoint"))
    problem("stage", "StagePoint", "the stage prefab has no \"StagePoint\" for the star to walk to");
  if (auto cameras = prefab("Runway/Cameras")) {
    if (!FindNamed(*cameras, "EndCamera")) problem("endCamera", "EndCamera", "the cameras prefab has no \"EndCamera\"");
    bool follow = false;
    // A std::function, because the lambda has to call itself to go through the children.
    std::function<void(const json&)> scan = [&](const json& o) {
      follow = follow || ComponentOf(o, "PlayerCamera");
      for (const json& c : o.value("children", json::array())) scan(c);
    };
    scan(*cameras);
    if (!follow) problem("endCamera", "Cameras", "the cameras prefab has no PlayerCamera");
  }
  {
    // Only the scene's top-level objects are searched, not their children.
    json scene = BuildLevelScene(level);
    for (const char* name : {"Player", "PathPoints", "Cameras", "Stage"}) {
      bool found = false;
      for (const json& o : scene["objects"]) found = found || o.value("name", "") == name;
      if (!found) problem("level", name, "the scene lacks \"" + std::string(name) + "\"");
    }
  }

  // The runway: two points or more, right-angle corners, legs that hold their arcs.
  const auto& pts = level.points;
  if (pts.size() < 2) {
    problem("runway", "-", "needs two points or more (start and end)");
    return problems;
  }
  const float r = level.cornerRadius;
  for (size_t i = 1; i < pts.size(); ++i) {
    // The first and last legs touch one corner, those between touch two. With a radius of 2.5 a
    // middle leg needs more than 5, so one of exactly 5 is reported.
    float length = Vector3::Distance(pts[i - 1], pts[i]);
    // An arc takes `r` of each leg it joins.
    float need = (i > 1 ? r : 0) + (i + 1 < pts.size() ? r : 0);
    if (length <= need || length < 1e-3f)
      problem("runway[" + std::to_string(i) + "]", "-",
              "leg " + std::to_string(i) + " is " + Num(length) + " long; its corner arcs need more than " + Num(need));
  }
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    auto [angle, direction] = CirclePath::GetAngleBy3Point(pts[i - 1], pts[i], pts[i + 1]);
    (void)direction;
    if (angle != 90.0f && angle != 0.0f)
      problem("runway[" + std::to_string(i) + "]", "-",
              "the corner turns " + Num(angle) + " degrees; corners are right angles (or straight on)");
  }
  if (level.charm < 1) problem("star", "charm", "she starts at " + std::to_string(level.charm) + " and has lost already");
  if (level.showCharm < 1) problem("star", "showCharm", "must be 1 or more (charm is divided by it)");
  // The size is tested first, so that steps[0] is not read from an empty list. Equal neighbours
  // such as 1, 1, 2, 3, 5 pass.
  if (level.steps.size() != 5 || !std::is_sorted(level.steps.begin(), level.steps.end()) || level.steps[0] < 1)
    problem("stage", "steps", "expected five multipliers of 1 or more, lowest first");

  const float length = level.Length();
  // Both ends count as on the runway.
  auto inRunway = [&](const std::string& object, float along) {
    if (along < 0 || along > length)
      problem(object, "at", "is " + Num(along) + " along a runway of " + Num(length));
  };
  const std::vector<Vector3> path = level.WalkedPath();

  // Fans: some line of the star must come inside the watch circle beside or behind the
  // fan; a star in its front quadrant is ignored.
  size_t friends = 0;
  for (const LevelFan& fan : level.fans) {
    inRunway(fan.entry, fan.at.along);
    if (fan.friendly) ++friends;
    const Vector3 centre = level.At(fan.at);
    // The fan's yaw is relative to its leg. On a leg heading +x (90), a fan on the right with yaw
    // -90 ends up at 0 and faces +z, towards the centre line.
    const float yaw = (level.LegYaw(level.LegAt(fan.at.along)) + fan.yaw) / 57.29578f;
    const Vector3 forward{std::sin(yaw), 0, std::cos(yaw)};
    bool inside = false, reacts = false;
    // Take a fan facing in beside a straight leg, radius 2.4, with lines out to 1.8. At across 3
    // the nearest line is 1.2 away, and a star 1.2 or more before or past the fan is at 45 degrees
    // yet only 1.7 off, so it reacts. At across 4 the same angle needs a distance of 3.1, so it is
    // seen only in front. At across 4.5 no line comes within 2.4.
    EachLinePoint(path, star.minX, star.maxX, [&](float, Vector3 p) {
      Vector3 d = p - centre;
      if (reacts || d.magnitude() > fan.radius) return;
      inside = true;
      reacts = Vector3::Angle(forward, d) >= 45.0f;
    });
    if (!reacts)
      problem(fan.entry + " (" + fan.name + ")", "at",
              inside ? "every line of the star meets it only in its front quadrant, which it ignores"
                     : "no line of the star comes within its watch circle of " + Num(fan.radius));
  }
  // Compared with the smallest formation, so that the friends fit into every one.
  if (friends > star.slots)
    problem("fans", "friend", std::to_string(friends) + " friendly fans but her formations hold " +
                                  std::to_string(star.slots));

  for (const LevelPickUp& p : level.pickups) {
    inRunway(p.entry, p.at.along);
    // Measured from the walked path with its rounded corners, although the pick-up is placed along
    // the authored legs.
    float off = DistanceToPath(path, level.At(p.at));
    if (off > kCarpetHalf)
      problem(p.entry + " (" + p.name + ")", "at", "lies " + Num(off) + " from the centre line, off the carpet (" +
                                                       Num(kCarpetHalf) + " either side)");
  }
  // For slabs, rolls and reporters only the distance along is checked; a reporter's offset across
  // is not.
  for (const auto& [entry, along] : level.slabs) inRunway(entry, along);
  for (const auto& [entry, along] : level.rolls) inRunway(entry, along);
  for (const LevelReporter& rep : level.reporters) inRunway(rep.entry, rep.at.along);
  return problems;
}
