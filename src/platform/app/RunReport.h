#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace rw {

// What happened in a run, written by --report as one JSON object: frames, scenes
// loaded, log counts with the error and warning texts (each warning text once, with how
// many times it was said in "warningCounts"), the levels the game records, and any
// section the game adds.
class RunReport {
 public:
  static RunReport& Get();

  // Starts a fresh report and begins counting log entries.
  void Begin();
  // Stops counting log entries.
  void End();

  void SetFrames(int frames) { frames_ = frames; }
  /// `frame` is Time::frameCount() when the scene was loaded.
  void AddScene(int buildIndex, const std::string& name, int frame);
  // Returns the record's index for Level() (records are updated as a level goes on).
  size_t AddLevel(nlohmann::json record);
  /// Throws std::out_of_range for an index AddLevel did not return.
  nlohmann::json& Level(size_t index) { return levels_.at(index); }
  size_t levelCount() const { return levels_.size(); }
  // Any other top-level section ("events", "ads", ...), null until first written.
  nlohmann::json& Section(const std::string& name);
  void SetEnd(const std::string& endedBy, int exitCode);

  nlohmann::json ToJson() const;
  // Through a temporary file and a rename, so a reader never sees half a report.
  bool Write(const std::filesystem::path& file) const;

 private:
  RunReport() = default;
  static constexpr size_t kMaxTexts = 500;

  int frames_ = 0;
  nlohmann::json scenes_ = nlohmann::json::array();
  nlohmann::json levels_ = nlohmann::json::array();
  nlohmann::json sections_ = nlohmann::json::object();
  int counts_[5] = {0, 0, 0, 0, 0};
  nlohmann::json errors_ = nlohmann::json::array();
  nlohmann::json warnings_ = nlohmann::json::array();
  nlohmann::json warningCounts_ = nlohmann::json::object();
  std::string endedBy_;
  int exitCode_ = 0;
  int listener_ = 0;
};

}  // namespace rw
