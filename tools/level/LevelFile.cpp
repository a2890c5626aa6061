/*
 * Turns a level's JSON text into a Level and answers questions about the runway's geometry.
 * LoadLevel reads the file and hands its text to ParseLevel, which works through the sections with
 * a single Reader. The Reader adds each fault to the caller's list and reading goes on, so one run
 * can report several faults, and a Level may come back together with errors. The Level methods
 * work from the corner points alone: LegAt picks a leg, and At places a spot on it.
 */
#include "level/LevelFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <set>

#include "runway/PathPoints.h"
#include "toolkit/FileHelper.h"

using nlohmann::json;
using rw::Vector3;

namespace {

// Reads one object of the file, naming every fault by object and field.
class Reader {
 public:
  // Keeps a reference to the caller's list, which must outlive the Reader; the file name is
  // copied.
  Reader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

  void Error(const std::string& object, const std::string& field, const std::string& what) {
    errors_.push_back(file_ + ": " + object + ": " + field + ": " + what);
  }

  // Unknown keys are faults: a misspelt field would otherwise be silently ignored.
  void Keys(const json& o, const std::string& object, std::initializer_list<const char*> known) {
    // Whoever reads a new field must add it to the list passed here too, or files that use it are
    // reported as faulty.
    std::set<std::string> ok(known.begin(), known.end());
    for (auto it = o.begin(); it != o.end(); ++it)
      if (!ok.contains(it.key())) Error(object, it.key(), "unknown field");
  }

  // Reads an optional field: when it is absent or of the wrong type, `out` keeps the value it came
  // with, so callers set the default first. A whole number is accepted for a float, but 5.0 is
  // refused for an int, because the parser stores it as floating point.
  template <class T>
  void Number(const json& o, const std::string& object, const char* field, T& out) {
    if (!o.contains(field)) return;
    const json& v = o[field];
    if (!v.is_number() || (std::is_integral_v<T> && !v.is_number_integer())) {
      Error(object, field, std::is_integral_v<T> ? "expected a whole number" : "expected a number");
      return;
    }
    out = v.get<T>();
  }

  // [along, across]
  bool Spot(const json& o, const std::string& object, const char* field, LevelSpot& out) {
    // Unlike in Number, absence is a fault here. `out` is written only on success.
    if (!o.contains(field)) {
      Error(object, field, "missing");
      return false;
    }
    const json& v = o[field];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Error(object, field, "expected [along, across] in world units");
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }

  // Takes the value itself, not the object that holds it, so the caller must check beforehand that
  // the field exists.
  bool Vec3(const json& v, const std::string& object, const std::string& field, Vector3& out) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
      Error(object, field, "expected [x, y, z]");
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  }

  // A row: "count" copies, each "step" [along, across] from the one before.
  int Row(const json& o, const std::string& object, LevelSpot& step) {
    int count = 1;
    Number(o, object, "count", count);
    // A count below 1 is reported, then treated as 1, so the entry still yields one object.
    if (count < 1) {
      Error(object, "count", "must be 1 or more");
      count = 1;
    }
    // A single object needs no step. If the step is malformed, `step` keeps the caller's value,
    // (0, 0), and the copies share one place; the fault is already in the list.
    if (o.contains("step")) Spot(o, object, "step", step);
    else if (count > 1) Error(object, "step", "missing (a row of several needs the step between them)");
    return count;
  }

  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::vector<std::string>& errors_;
};

// Pads to at least two digits: index 3 gives "Fan03", index 100 gives "Fan100".
std::string Name(const char* prefix, size_t index) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02zu", prefix, index);
  return buf;
}

// Copy 0 keeps the plain entry and later ones count from 2: copy 1 of "fans[3]" is "fans[3] #2".
std::string Entry(const std::string& base, int copy) {
  return copy == 0 ? base : base + " #" + std::to_string(copy + 1);
}

// Appends `count` fans for each entry. An entry that is not an object or has no valid "at" adds
// none; other faults are reported and the fan is kept with its defaults.
void ReadFans(Reader& r, const json& list, Level& level) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string object = "fans[" + std::to_string(i) + "]";
    const json& o = list[i];
    if (!o.is_object()) {
      r.Error(object, "-", "expected an object");
      continue;
    }
    r.Keys(o, object, {"at", "friend", "charm", "gain", "loss", "radius", "face", "count", "step"});
    LevelFan fan;
    if (!r.Spot(o, object, "at", fan.at)) continue;
    if (o.contains("friend")) {
      if (o["friend"].is_boolean()) fan.friendly = o["friend"].get<bool>();
      else r.Error(object, "friend", "expected true or false");
    }
    // A friendly fan starts from zeros instead of the struct's 5s. This has to come before the
    // three reads below, so that values written in the file still win.
    if (fan.friendly) fan.charm = fan.gain = fan.loss = 0;
    r.Number(o, object, "charm", fan.charm);
    r.Number(o, object, "gain", fan.gain);
    r.Number(o, object, "loss", fan.loss);
    r.Number(o, object, "radius", fan.radius);
    if (fan.radius <= 0) r.Error(object, "radius", "must be above 0");
    // "in": towards the centre line; "back": towards the oncoming star; "ahead": towards
    // the stage; a number: degrees from the leg's heading.
    std::string face = "in";
    float yaw = 0;
    if (o.contains("face")) {
      const json& f = o["face"];
      // An empty `face` marks a heading given in degrees; it matches none of the words in the loop
      // below and so falls through to `yaw`. A faulty value leaves "in" standing.
      if (f.is_number()) face = "", yaw = f.get<float>();
      else if (f.is_string() && (f == "in" || f == "back" || f == "ahead")) face = f.get<std::string>();
      else r.Error(object, "face", "expected \"in\", \"back\", \"ahead\" or degrees from the leg's heading");
    }
    LevelSpot step;
    int count = r.Row(o, object, step);
    for (int c = 0; c < count; ++c) {
      LevelFan copy = fan;
      copy.entry = Entry(object, c);
      // Each place is worked out from the first, not from the previous copy: at 10 with a step of
      // 3 along, three copies stand at 10, 13 and 16.
      copy.at = {fan.at.along + step.along * c, fan.at.across + step.across * c};
      // Decided for each copy, since a row may cross the centre line. On a leg heading +z, a fan
      // at across 2 stands on the +x side, and -90 turns it to face -x, towards the centre. One
      // exactly on the line faces back at the star.
      if (face == "in") copy.yaw = copy.at.across > 0 ? -90.0f : copy.at.across < 0 ? 90.0f : 180.0f;
      else if (face == "back") copy.yaw = 180;
      else if (face == "ahead") copy.yaw = 0;
      else copy.yaw = yaw;
      // Friendly and other fans share one numbering, their index in the level's list: a friendly
      // fan followed by an ordinary one gives "Friend00" and "Fan01".
      copy.name = Name(copy.friendly ? "Friend" : "Fan", level.fans.size());
      level.fans.push_back(copy);
    }
  }
}

void ReadPickUps(Reader& r, const json& list, Level& level) {
  // The list's size is read before the push, so the number in the name is the pick-up's own index.
  auto add = [&](const std::string& entry, LevelSpot at, int value) {
    level.pickups.push_back({Name("PickUp", level.pickups.size()), entry, at, value});
  };
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string object = "pickups[" + std::to_string(i) + "]";
    const json& o = list[i];
    if (!o.is_object()) {
      r.Error(object, "-", "expected an object");
      continue;
    }
    // The presence of "gate" alone selects this form; "at", "value", "count" and "step" then count
    // as unknown fields.
    if (o.contains("gate")) {
      // A gate: one pick-up either side of the centre line at the same distance.
      r.Keys(o, object, {"gate", "left", "right", "gap"});
      // `gap` is measured from the centre line to each pick-up, so the default 1.2 sets the pair
      // 2.4 apart.
      float along = 0, gap = 1.2f;
      int left = 5, right = -5;
      r.Number(o, object, "gate", along);
      r.Number(o, object, "left", left);
      r.Number(o, object, "right", right);
      r.Number(o, object, "gap", gap);
      add(object + " left", {along, -gap}, left);
      add(object + " right", {along, gap}, right);
      continue;
    }
    r.Keys(o, object, {"at", "value", "count", "step"});
    LevelSpot at, step;
    if (!r.Spot(o, object, "at", at)) continue;
    int value = 5;
    r.Number(o, object, "value", value);
    int count = r.Row(o, object, step);
    for (int c = 0; c < count; ++c)
      add(Entry(object, c), {at.along + step.along * c, at.across + step.across * c}, value);
  }
}

// Keeps each distance with its entry name, so that later checks can point at the place in the
// file.
void ReadAlongs(Reader& r, const json& list, const char* key, std::vector<std::pair<std::string, float>>& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string object = std::string(key) + "[" + std::to_string(i) + "]";
    if (!list[i].is_number()) r.Error(object, "-", "expected a distance along the runway");
    else out.emplace_back(object, list[i].get<float>());
  }
}

void ReadReporters(Reader& r, const json& list, Level& level) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string object = "reporters[" + std::to_string(i) + "]";
    const json& v = list[i];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      r.Error(object, "-", "expected [along, across] in world units");
      continue;
    }
    // Numbered by position in the file, so a skipped entry leaves a gap in the names, unlike with
    // fans. The photo runs 1, 2, 3 and round again: reporters[4] gets 2.
    level.reporters.push_back({Name("Reporter", i), object, {v[0].get<float>(), v[1].get<float>()},
                               static_cast<int>(i % 3) + 1});
  }
}

// Returns a reference into `root`, which must stay alive while the list is used. The empty list is
// static so that a reference to it stays valid too. A missing key is no fault.
const json& ListOf(Reader& r, const json& root, const char* key) {
  static const json empty = json::array();
  if (!root.contains(key)) return empty;
  if (!root[key].is_array()) {
    r.Error("level", key, "expected a list");
    return empty;
  }
  return root[key];
}

}  // namespace

float Level::Length() const {
  float length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
  return length;
}

// The last leg is left out of the loop and serves as the fallback, so distances past the end
// belong to it, and negative ones to the first. With legs of 20 and 15, along 20 is not below 20
// and gives leg 1.
size_t Level::LegAt(float along) const {
  float start = 0;
  for (size_t leg = 0; leg + 2 < points.size(); ++leg) {
    float length = Vector3::Distance(points[leg], points[leg + 1]);
    if (along < start + length) return leg;
    start += length;
  }
  return points.size() >= 2 ? points.size() - 2 : 0;
}

float Level::LegYaw(size_t leg) const {
  if (leg + 1 >= points.size()) return 0;
  Vector3 d = points[leg + 1] - points[leg];
  return std::atan2(d.x, d.z) * 57.29578f;
}

// Distances outside the runway run on in a straight line from the first or last leg. With corners
// (0, 0), (0, 20) and (15, 20), along 25 and across 1 fall on leg 1, which starts at 20 and heads
// +x. Right is then -z, and the result is x 5, z 19.
Vector3 Level::At(LevelSpot spot) const {
  if (points.size() < 2) return {};
  size_t leg = LegAt(spot.along);
  float start = 0;
  for (size_t i = 0; i < leg; ++i) start += Vector3::Distance(points[i], points[i + 1]);
  Vector3 forward = Vector3::Normalize(points[leg + 1] - points[leg]);
  Vector3 right{forward.z, 0, -forward.x};
  return points[leg] + forward * (spot.along - start) + right * spot.across;
}

// Gives an empty list when the builder returns no path, so loops over its segments do nothing.
std::vector<Vector3> Level::WalkedPath() const {
  PathPoints builder;
  builder.points = points;
  builder.radius = cornerRadius;
  PathList path = builder.GetPath();
  return path ? *path : std::vector<Vector3>{};
}

// Returns nothing only when the text does not parse or its root is not an object. After any other
// fault a Level is still returned, so callers must look at `errors` as well.
std::optional<Level> ParseLevel(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
  json root;
  try {
    // The last two arguments make the parser throw on bad syntax and skip comments.
    root = json::parse(text, nullptr, true, true);
  } catch (const json::parse_error& e) {
    errors.push_back(file + ": " + e.what());
    return std::nullopt;
  }
  Reader r(file, errors);
  if (!root.is_object()) {
    r.Error("level", "-", "expected an object");
    return std::nullopt;
  }
  r.Keys(root, "level", {"runway", "cornerRadius", "star", "fans", "pickups", "slabs", "rolls", "reporters",
                         "stage", "endCamera"});
  Level level;
  level.file = file;
  // A missing runway leaves `points` empty without a fault here; CheckLevel reports fewer than two
  // points.
  const json& runway = ListOf(r, root, "runway");
  for (size_t i = 0; i < runway.size(); ++i) {
    const json& p = runway[i];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      r.Error("runway[" + std::to_string(i) + "]", "-", "expected [x, z] in world units");
    else level.points.push_back({p[0].get<float>(), 0, p[1].get<float>()});
  }
  r.Number(root, "level", "cornerRadius", level.cornerRadius);
  if (root.contains("star")) {
    const json& s = root["star"];
    if (!s.is_object()) {
      r.Error("star", "-", "expected an object");
    } else {
      r.Keys(s, "star", {"charm", "showCharm", "speed"});
      r.Number(s, "star", "charm", level.charm);
      r.Number(s, "star", "showCharm", level.showCharm);
      r.Number(s, "star", "speed", level.speed);
    }
  }
  ReadFans(r, ListOf(r, root, "fans"), level);
  ReadPickUps(r, ListOf(r, root, "pickups"), level);
  ReadAlongs(r, ListOf(r, root, "slabs"), "slabs", level.slabs);
  ReadAlongs(r, ListOf(r, root, "rolls"), "rolls", level.rolls);
  ReadReporters(r, ListOf(r, root, "reporters"), level);
  if (root.contains("stage")) {
    const json& s = root["stage"];
    if (!s.is_object() || !s.contains("steps") || !s["steps"].is_array()) {
      r.Error("stage", "steps", "expected {\"steps\": [five multipliers, lowest first]}");
    } else {
      r.Keys(s, "stage", {"steps"});
      // The struct starts with 1 to 5, so without this the file's steps would be added behind
      // them. Their number is checked in CheckLevel, not here.
      level.steps.clear();
      for (const json& v : s["steps"]) {
        if (v.is_number_integer()) level.steps.push_back(v.get<int>());
        else r.Error("stage", "steps", "expected whole numbers");
      }
    }
  }
  if (root.contains("endCamera")) {
    const json& c = root["endCamera"];
    LevelCamera cam;
    if (!c.is_object() || !c.contains("position") || !c.contains("rotation")) {
      r.Error("endCamera", "-", "expected {\"position\": [x, y, z], \"rotation\": [x, y, z]}");
    } else {
      r.Keys(c, "endCamera", {"position", "rotation"});
      // The camera is set only when both vectors are good; a bad position means the rotation is
      // not examined.
      if (r.Vec3(c["position"], "endCamera", "position", cam.position) &&
          r.Vec3(c["rotation"], "endCamera", "rotation", cam.rotation))
        level.endCamera = cam;
    }
  }
  return level;
}

std::optional<Level> LoadLevel(const std::filesystem::path& file, std::vector<std::string>& errors) {
  auto text = FileHelper::ReadAll(file.string());
  if (!text) {
    errors.push_back(file.string() + ": cannot be read");
    return std::nullopt;
  }
  return ParseLevel(*text, file.string(), errors);
}
