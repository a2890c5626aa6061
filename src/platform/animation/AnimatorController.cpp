/*
 * Turns a JSON document into a controller whose transitions already hold state and parameter
 * indices, and answers look-ups by name hash. LoadFile reads the file and passes it to FromJson,
 * which runs Read and turns JSON exceptions into one log line and null. Read goes through the
 * parameters first, then the state names, then the details of each state, because a transition
 * resolves both kinds of name the moment it is read. Reader logs a bad entry and reports it, so
 * that the entry is skipped and reading goes on.
 */
#include "platform/animation/AnimatorController.h"


#include "platform/animation/AnimatorStateInfo.h"
#include "platform/log/Log.h"
#include "platform/resources/AssetFile.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

using nlohmann::json;

// The result is a 32-bit pattern seen as an int, so a hash with its top bit set is negative. A
// negative hash is therefore an ordinary value and must not be used as a mark for "none".
int AnimatorController::StringToHash(std::string_view s) {
  uint32_t h = 2166136261u;  // FNV-1a
  // Unsigned bytes matter: a signed char above 127 would be sign-extended and flip the upper 24
  // bits of the hash.
  for (unsigned char c : s) {
    h ^= c;
    // The product wraps modulo 2^32, which unsigned arithmetic defines; the same step on an int
    // would overflow.
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Compares hashes, not text, so shortNameHash has to come from the same StringToHash, and letter
// case counts.
bool AnimatorStateInfo::IsName(std::string_view name) const {
  return AnimatorController::StringToHash(name) == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  return AnimatorController::StringToHash(tag) == tagHash;
}

// States without a clip are left out, so a position here is not a state index: if the second of
// three states has no clip, entry 1 belongs to state 2. The pointers are borrowed from the states.
std::vector<AnimationClip*> AnimatorController::animationClips() const {
  std::vector<AnimationClip*> r;
  for (const AnimatorState& s : states)
    if (s.motion) r.push_back(s.motion.get());
  return r;
}

int AnimatorController::FindState(std::string_view stateName) const {
  return FindStateByHash(StringToHash(stateName));
}

// The first match wins, so of two states with the same name only the earlier can be found; -1
// means none.
int AnimatorController::FindStateByHash(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

// Same rule as for states: first match, or -1.
int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

namespace {

// Keeps references only, so it must not outlive the controller and source string it was given.
// Transition looks names up in that controller, so its parameters and state names must be in place
// first.
struct Reader {
  AnimatorController& c;
  const std::string& source;

  void Bad(const std::string& entry, const std::string& what) const {
    Log::Error(source + ": " + entry + ": " + what);
  }

  // Leaves the mode untouched when the text matches no entry.
  bool ParseMode(const std::string& s, AnimatorConditionMode& m) const {
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"if", AnimatorConditionMode::If},         {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals}, {"notEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, v] : kModes)
      if (s == n) {
        m = v;
        return true;
      }
    return false;
  }

  // Reads one transition; false (logged) when it cannot work.
  bool Transition(const json& t, const std::string& entry, AnimatorStateTransition& out) const {
    if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
      Bad(entry, "expected an object with \"to\"");
      return false;
    }
    out.destination = t["to"].get<std::string>();
    // Resolved once here, so the state list must not be reordered afterwards.
    out.destinationIndex = c.FindState(out.destination);
    if (out.destinationIndex < 0) {
      Bad(entry, "transition to the missing state \"" + out.destination + "\" is dropped");
      return false;
    }
    // Giving an exit time is enough to switch it on: {"to": "Run", "exitTime": 0.9} has one, while
    // an explicit "hasExitTime": false wins over the number.
    out.hasExitTime = t.value("hasExitTime", t.contains("exitTime"));
    out.exitTime = t.value("exitTime", 1.0f);
    // A negative duration becomes 0, which leaves no time to cross-fade.
    out.duration = std::max(0.0f, t.value("duration", 0.1f));
    out.canTransitionToSelf = t.value("canTransitionToSelf", false);
    // The choice yields a temporary whose life the const reference extends to the end of the
    // function.
    const json& conds = t.contains("conditions") ? t["conditions"] : json::array();
    for (size_t i = 0; i < conds.size(); ++i) {
      const json& k = conds[i];
      std::string ce = entry + " condition " + std::to_string(i);
      AnimatorCondition cond;
      // The object test has to come first, because contains and value are meant for objects and
      // value throws on other types. One bad condition drops the whole transition; keeping the
      // others would let it fire with a requirement missing.
      if (!k.is_object() || !k.contains("param") || !ParseMode(k.value("mode", std::string("if")), cond.mode)) {
        Bad(ce, "expected {\"param\", \"mode\": if|ifNot|greater|less|equals|notEqual, \"value\"}");
        return false;
      }
      cond.parameter = k["param"].get<std::string>();
      cond.parameterIndex = c.FindParameter(AnimatorController::StringToHash(cond.parameter));
      if (cond.parameterIndex < 0) {
        Bad(ce, "unknown parameter \"" + cond.parameter + "\"; the transition is dropped");
        return false;
      }
      // Without a value the comparison is against 0, so "greater" alone means above zero.
      cond.threshold = k.value("value", 0.0f);
      out.conditions.push_back(cond);
    }
    // An empty condition list counts as fulfilled, so without an exit time such a transition would
    // have nothing to wait for.
    if (out.conditions.empty() && !out.hasExitTime) {
      Bad(entry, "has neither conditions nor an exit time; it is dropped");
      return false;
    }
    return true;
  }

  // Null stands for a missing key and is no error. Each log entry carries the list position, such
  // as anyState[2].
  void Transitions(const json& list, const std::string& entry, std::vector<AnimatorStateTransition>& out) const {
    if (list.is_null()) return;
    if (!list.is_array()) return Bad(entry, "expected a list of transitions");
    for (size_t i = 0; i < list.size(); ++i) {
      // A fresh object for each entry, so conditions read before a failure do not leak into the
      // next transition.
      AnimatorStateTransition t;
      if (Transition(list[i], entry + "[" + std::to_string(i) + "]", t)) out.push_back(std::move(t));
    }
  }
};

// Lets JSON type errors escape to FromJson, and returns null itself only when there is no state to
// start in.
std::shared_ptr<AnimatorController> Read(const json& doc, const std::string& source,
                                         const AnimatorController::ClipResolver& clips) {
  // The non-empty list is a precondition for the uses of states[0] at the end.
  if (!doc.is_object() || !doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
    Log::Error(source + ": an animator controller needs a non-empty \"states\" list");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->source = source;
  c->name = doc.value("name", std::string());
  Reader r{*c, source};

  const json& params = doc.contains("parameters") ? doc["parameters"] : json::array();
  // Skipped entries leave no gap, so an index in the controller can be lower than the position in
  // the document.
  for (size_t i = 0; i < params.size(); ++i) {
    const json& p = params[i];
    std::string entry = "parameters[" + std::to_string(i) + "]";
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
      r.Bad(entry, "expected an object with \"name\" and \"type\"");
      continue;
    }
    AnimatorControllerParameter ap;
    ap.name = p["name"].get<std::string>();
    ap.nameHash = AnimatorController::StringToHash(ap.name);
    std::string type = p.value("type", std::string("float"));
    if (type == "int") ap.type = AnimatorControllerParameterType::Int;
    else if (type == "bool") ap.type = AnimatorControllerParameterType::Bool;
    else if (type == "trigger") ap.type = AnimatorControllerParameterType::Trigger;
    else if (type != "float") {
      r.Bad(entry + " (" + ap.name + ")", "unknown type \"" + type + "\" (int, float, bool, trigger)");
      continue;
    }
    // A number fills both the float and the int whatever the declared type, and a boolean fills
    // only defaultBool. A number too large for an int leaves the int at 0; one too large for a
    // float is logged and the parameter keeps its zero defaults.
    if (p.contains("default")) {
      const json& d = p["default"];
      if (d.is_boolean()) ap.defaultBool = d.get<bool>();
      else if (d.is_number() && detail::NumberFits<float>(d)) {
        ap.defaultFloat = d.get<float>();
        ap.defaultInt = detail::NumberFits<int>(d) ? d.get<int>() : 0;
      } else if (d.is_number()) {
        r.Bad(entry + " (" + ap.name + ")", "the default " + d.dump() + " is out of range");
      }
    }
    c->parameters.push_back(ap);
  }

  // States first, so transitions can name any of them.
  const json& states = doc["states"];
  // Even an entry that is not an object gets a state, so that document positions and state indices
  // stay equal for the second loop.
  for (size_t i = 0; i < states.size(); ++i) {
    const json& s = states[i];
    AnimatorState st;
    st.name = s.is_object() ? s.value("name", std::string()) : std::string();
    // The third entry, if unnamed, becomes "state 2", and transitions can name it so.
    if (st.name.empty()) st.name = "state " + std::to_string(i);
    st.nameHash = AnimatorController::StringToHash(st.name);
    if (!s.is_object()) r.Bad("states[" + std::to_string(i) + "]", "expected an object");
    c->states.push_back(std::move(st));
  }
  for (size_t i = 0; i < states.size(); ++i) {
    const json& s = states[i];
    if (!s.is_object()) continue;
    // The reference stays valid because the state list no longer grows in this loop.
    AnimatorState& st = c->states[i];
    std::string entry = "state \"" + st.name + "\"";
    st.tag = s.value("tag", std::string());
    st.speed = s.value("speed", 1.0f);
    std::string clip = s.value("clip", std::string());
    if (clip.empty()) {
      r.Bad(entry, "has no clip; it holds the default pose");
    } else {
      // Calling an empty std::function would throw, so a missing resolver is treated like a clip
      // that failed to load.
      st.motion = clips ? clips(clip) : nullptr;
      if (!st.motion) r.Bad(entry, "clip \"" + clip + "\" could not be loaded; the state holds the default pose");
    }
    r.Transitions(s.value("transitions", json()), entry + " transitions", st.transitions);
  }
  // Read after the states for the same reason as their own transitions: the targets must exist.
  r.Transitions(doc.value("anyState", json()), "anyState", c->anyStateTransitions);

  std::string def = doc.value("defaultState", c->states[0].name);
  c->defaultState = c->FindState(def);
  // Falling back to 0 keeps defaultState a valid index in whatever Read returns.
  if (c->defaultState < 0) {
    r.Bad("defaultState", "no state named \"" + def + "\"; starting in \"" + c->states[0].name + "\"");
    c->defaultState = 0;
  }
  return c;
}

}  // namespace

// A value of the wrong type, such as text for "speed", throws and loses the whole controller,
// unlike the bad entries that Read skips. Exceptions of other kinds, for instance from the
// resolver, pass through.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& doc, const std::string& source,
                                                                 const ClipResolver& clips) {
  try {
    return Read(doc, source, clips);
  } catch (const json::exception& e) {
    Log::Error(source + ": " + e.what() + "; the controller is not loaded");
    return nullptr;
  }
}

// A failed read gives null without a log line here; the label becomes the source named in later
// messages.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path, const ClipResolver& clips) {
  bool ok = false;
  json doc = AssetFile::ReadJson(path, ok);
  if (!ok) return nullptr;
  return FromJson(doc, AssetFile::Label(path), clips);
}

}  // namespace rw
