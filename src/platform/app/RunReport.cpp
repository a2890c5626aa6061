/*
 * Gathers what happens in a run into one shared object and writes it out as JSON. Begin clears the
 * data and hooks a log listener that counts entries and keeps their texts; scenes, levels and
 * named sections are added as the run goes on. Write builds the JSON through ToJson, so the frame
 * count and the end state must be set before it.
 */
#include "platform/app/RunReport.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

namespace rw {

RunReport& RunReport::Get() {
  static RunReport r;
  return r;
}

void RunReport::Begin() {
  // Drops a listener left from an earlier Begin, so no entry is counted twice.
  End();
  frames_ = 0;
  scenes_ = nlohmann::json::array();
  levels_ = nlohmann::json::array();
  sections_ = nlohmann::json::object();
  for (int& c : counts_) c = 0;
  errors_ = nlohmann::json::array();
  warnings_ = nlohmann::json::array();
  warningCounts_ = nlohmann::json::object();
  endedBy_.clear();
  exitCode_ = 0;
  listener_ = Log::AddListener([this](const LogEntry& e) {
    // The level's numeric value is the index, so LogLevel must keep the order that ToJson reads:
    // debug, info, warning, error, exception.
    ++counts_[static_cast<int>(e.level)];
    // Texts are kept up to a bound, so an endless error loop cannot fill the disk. A
    // warning said again only counts up.
    if (e.level == LogLevel::Warning) {
      // A repeat raises its count even when the list is full; a new text past kMaxTexts is left
      // out of both, but still counts in counts_.
      if (auto it = warningCounts_.find(e.text); it != warningCounts_.end())
        *it = it->get<int>() + 1;
      else if (warnings_.size() < kMaxTexts) {
        warnings_.push_back(e.text);
        warningCounts_[e.text] = 1;
      }
    }
    // Unlike warnings, a repeated error text takes a new slot each time.
    if ((e.level == LogLevel::Error || e.level == LogLevel::Exception) && errors_.size() < kMaxTexts)
      errors_.push_back(e.text);
  });
}

void RunReport::End() {
  if (listener_) Log::RemoveListener(listener_);
  // 0 means no listener, so a second End does nothing.
  listener_ = 0;
}

void RunReport::AddScene(int buildIndex, const std::string& name, int frame) {
  scenes_.push_back({{"buildIndex", buildIndex}, {"name", name}, {"frame", frame}});
}

size_t RunReport::AddLevel(nlohmann::json record) {
  levels_.push_back(std::move(record));
  return levels_.size() - 1;
}

nlohmann::json& RunReport::Section(const std::string& name) { return sections_[name]; }

void RunReport::SetEnd(const std::string& endedBy, int exitCode) {
  endedBy_ = endedBy;
  exitCode_ = exitCode;
}

nlohmann::json RunReport::ToJson() const {
  // The added sections go in first, so a fixed key written below replaces a section of the same
  // name.
  nlohmann::json j = sections_;
  j["frames"] = frames_;
  j["scenes"] = scenes_;
  j["levels"] = levels_;
  j["log"] = {{"debug", counts_[0]},     {"info", counts_[1]},   {"warning", counts_[2]},
              {"error", counts_[3]},     {"exception", counts_[4]}, {"errors", errors_},
              {"warnings", warnings_}, {"warningCounts", warningCounts_}};
  j["endedBy"] = endedBy_;
  j["exitCode"] = exitCode_;
  return j;
}

bool RunReport::Write(const std::filesystem::path& file) const {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Log texts may hold broken UTF-8 from outside data: replace rather than throw.
  const std::string text = ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  if (!AtomicFile::Write(file, text, error)) {
    Log::Error("--report: cannot write " + file.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace rw
