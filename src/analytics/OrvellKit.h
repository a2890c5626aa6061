#pragma once
#include <functional>
#include <string>

// The publisher's analytics kit.
class OrvellKit {
 public:
  virtual ~OrvellKit() = default;
  // Called once the kit has initialised (at once when it already has).
  virtual void AddInitialisedListener(std::function<void()> listener) = 0;
  virtual void LevelStarted(const std::string& levelId, const std::string& score) = 0;
  virtual void LevelComplete(const std::string& levelId, const std::string& score) = 0;
  virtual void LevelFailed(const std::string& levelId, const std::string& score) = 0;
  virtual void LevelRestart(const std::string& levelId, const std::string& score) = 0;
};
