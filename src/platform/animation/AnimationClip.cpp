/*
 * Turns a JSON document into an animation clip and keeps the clip's events in time order. LoadFile
 * reads the file and hands the document to FromJson, which wraps ReadClip so that a JSON exception
 * becomes a log line and a null result. ReadClip is lenient by entry: a malformed curve or event
 * is logged and skipped while the rest still loads. Tangents are computed last among the curve
 * work, once looping and length are known.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/resources/AssetFile.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

using nlohmann::json;

// Relies on events_ being sorted already. upper_bound places the new event after those with the
// same time: adding 0.5 to events at 0.5 and 1.0 inserts it at index 1, so equal times keep the
// order they were added in.
void AnimationClip::AddEvent(const AnimationEvent& e) {
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, e);
}

// Removes every event that matches both name and time, and returns how many went. The time is
// compared exactly, so pass the stored value rather than a recomputed one.
size_t AnimationClip::RemoveEvents(std::string_view functionName, float time) {
  return std::erase_if(events_, [&](const AnimationEvent& e) { return e.time == time && e.functionName == functionName; });
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
  // The stable sort keeps events with equal times in the order given, matching AddEvent.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  events_ = std::move(events);
}

namespace {

// On failure `out` may already hold the first components, so callers must drop it when this
// returns false.
bool ReadVector(const json& v, Vector3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!v[i].is_number() || !detail::NumberFits<float>(v[i])) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

// Both rotation names select Euler angles, so a "localRotation" key is read as three angles, not a
// quaternion. `p` is untouched when the name is unknown.
bool ParseProperty(const std::string& s, CurveProperty& p) {
  if (s == "localPosition") p = CurveProperty::LocalPosition;
  else if (s == "localEulerAngles" || s == "localRotation") p = CurveProperty::LocalEulerAngles;
  else if (s == "localScale") p = CurveProperty::LocalScale;
  else return false;
  return true;
}

}  // namespace

namespace {
std::shared_ptr<AnimationClip> ReadClip(const json& doc, const std::string& source,
                                        const std::string& defaultName);
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& doc, const std::string& source,
                                                       const std::string& defaultName) {
  // value() throws when a key is present with the wrong type, such as a numeric "name". That ends
  // the whole clip, unlike the entry checks in ReadClip, which skip one item.
  try {
    return ReadClip(doc, source, defaultName);
  } catch (const json::exception& e) {
    Log::Error(source + ": " + e.what() + "; the clip is not loaded");
    return nullptr;
  }
}

namespace {
std::shared_ptr<AnimationClip> ReadClip(const json& doc, const std::string& source,
                                        const std::string& defaultName) {
  if (!doc.is_object()) {
    Log::Error(source + ": an animation clip must be a JSON object");
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->source = source;
  clip->name = doc.value("name", defaultName);
  auto bad = [&](const std::string& entry, const std::string& what) {
    Log::Error(source + ": " + entry + ": " + what);
  };
  // A bad optional setting is logged and the clip keeps the default it was constructed with.
  if (doc.contains("frameRate")) {
    if (doc["frameRate"].is_number() && detail::NumberFits<float>(doc["frameRate"]) && doc["frameRate"].get<float>() > 0)
      clip->frameRate = doc["frameRate"].get<float>();
    else
      bad("frameRate", "expected a positive number; using 30");
  }
  if (doc.contains("loop")) {
    if (doc["loop"].is_boolean()) clip->isLooping = doc["loop"].get<bool>();
    else bad("loop", "expected true or false");
  }
  float lastKey = 0;
  const json& curves = doc.contains("curves") ? doc["curves"] : json::array();
  if (!curves.is_array()) bad("curves", "expected a list");
  // The is_array test is repeated in the loop condition because bad() only logs, and a non-list
  // must yield no curves.
  for (size_t i = 0; curves.is_array() && i < curves.size(); ++i) {
    const json& c = curves[i];
    std::string entry = "curves[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("path") || !c["path"].is_string()) {
      bad(entry, "expected an object with a \"path\"");
      continue;
    }
    ClipCurve curve;
    curve.path = c["path"].get<std::string>();
    entry += " (" + curve.path + ")";
    if (!ParseProperty(c.value("property", std::string("?")), curve.property)) {
      bad(entry, "unknown property \"" + c.value("property", std::string()) +
                     "\" (localPosition, localEulerAngles or localScale)");
      continue;
    }
    std::string interp = c.value("interpolation", std::string("smooth"));
    // Any other interpolation name passes without a message and leaves the curve's default.
    if (interp == "linear") curve.interpolation = CurveInterpolation::Linear;
    else if (interp == "constant") curve.interpolation = CurveInterpolation::Constant;
    const json& keys = c.contains("keys") ? c["keys"] : json();
    bool ok = keys.is_array() && !keys.empty();
    for (size_t k = 0; ok && k < keys.size(); ++k) {
      Vector3 v;
      ok = keys[k].is_array() && keys[k].size() == 2 && keys[k][0].is_number() &&
           detail::NumberFits<float>(keys[k][0]) && ReadVector(keys[k][1], v);
      if (!ok) break;
      float t = keys[k][0].get<float>();
      // Equal times are allowed, going back is not: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 rejects
      // the whole curve, including the keys already read.
      if (!curve.times.empty() && t < curve.times.back()) ok = false;
      curve.times.push_back(t);
      curve.values.push_back(v);
    }
    if (!ok) {
      bad(entry, "keys must be a non-empty list of [time, [x, y, z]] in time order");
      continue;
    }
    // Only accepted curves reach this line, so a skipped one cannot lengthen the clip. At least
    // one key exists here, which back() needs.
    lastKey = std::max(lastKey, curve.times.back());
    clip->curves.push_back(std::move(curve));
  }
  // The latest key sets the length unless the document gives a valid one, which wins even when
  // shorter: keys up to 2 with "length" 1.5 give 1.5.
  clip->length = lastKey;
  if (doc.contains("length")) {
    if (doc["length"].is_number() && detail::NumberFits<float>(doc["length"]) && doc["length"].get<float>() >= 0) clip->length = doc["length"].get<float>();
    else bad("length", "expected a number of seconds");
  }
  // Has to follow the loop and length settings, since both are passed in.
  for (ClipCurve& c : clip->curves) c.ComputeTangents(clip->isLooping, clip->length);

  const json& events = doc.contains("events") ? doc["events"] : json::array();
  if (!events.is_array()) bad("events", "expected a list");
  std::vector<AnimationEvent> list;
  for (size_t i = 0; events.is_array() && i < events.size(); ++i) {
    const json& e = events[i];
    std::string entry = "events[" + std::to_string(i) + "]";
    // value() turns a missing "time" into null, which fails the number test before e["time"] is
    // read; indexing a const object needs the key to exist.
    if (!e.is_object() || !e.contains("function") || !e["function"].is_string() ||
        !e.value("time", json()).is_number() || !detail::NumberFits<float>(e["time"])) {
      bad(entry, "expected an object with \"function\" and \"time\"");
      continue;
    }
    AnimationEvent ev;
    ev.functionName = e["function"].get<std::string>();
    ev.time = e["time"].get<float>();
    ev.intParameter = e.value("int", 0);
    ev.floatParameter = e.value("float", 0.0f);
    ev.stringParameter = e.value("string", std::string());
    if (!e.value("requireReceiver", true)) ev.messageOptions = SendMessageOptions::DontRequireReceiver;
    list.push_back(std::move(ev));
  }
  // Events may be listed in any order, unlike keys, because SetEvents sorts them.
  clip->SetEvents(std::move(list));
  return clip;
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& path, const std::string& defaultName) {
  bool ok = false;
  json doc = AssetFile::ReadJson(path, ok);
  if (!ok) return nullptr;
  return FromJson(doc, AssetFile::Label(path), defaultName);
}

}  // namespace rw
