#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/ClipCurve.h"

namespace rw {

// Key-frame animation of a rig's bones plus its events. One clip asset is shared by every
// animator that plays it, events included.
class AnimationClip {
 public:
  std::string name;
  float frameRate = 30;
  float length = 0;
  bool isLooping = false;
  std::vector<ClipCurve> curves;
  // Where the clip came from, for log lines.
  std::string source;

  const std::vector<AnimationEvent>& events() const { return events_; }
  // Keeps the list ordered by time (events at one time stay in the order added).
  void AddEvent(const AnimationEvent& e);
  void SetEvents(std::vector<AnimationEvent> events);
  void ClearEvents() { events_.clear(); }
  // Removes the events of that handler at exactly `time` (seconds); returns how many went.
  size_t RemoveEvents(std::string_view functionName, float time);

  // Reads the .anim.json form; bad entries are logged (naming `source`) and skipped.
  // Null, with one log line, when the document is not a clip at all.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc, const std::string& source,
                                                 const std::string& defaultName);
  static std::shared_ptr<AnimationClip> LoadFile(const std::string& path, const std::string& defaultName);

 private:
  std::vector<AnimationEvent> events_;
};

}  // namespace rw
