#include "devtools/LevelSelect.h"

#include <string>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "shell/LevelManager.h"

using namespace rw;

bool LevelSelect::OnStart(const AppOptions& options) {
  level_ = options.level;
  if (level_ <= 0) return true;
  // The game plays the level after the saved win; level 1 is where a first run starts.
  if (level_ == 1) Prefs::DeleteKey(LevelManager::LEVEL_COMPLETE);
  else Prefs::SetString(LevelManager::LEVEL_COMPLETE, std::to_string(level_ - 1));
  listener_ = SceneManager::AddSceneLoaded([this](Scene& s, LoadSceneMode) {
    if (s.buildIndex < 1) return;  // the boot scene is no level
    if (++loads_ == 1 && s.buildIndex != level_)
      Log::Error("runway: --level " + std::to_string(level_) + ": the build has no such level; playing " + s.name);
    if (loads_ == 2) Application::Quit();
  });
  return true;
}

LevelSelect::~LevelSelect() {
  if (listener_) SceneManager::RemoveListener(listener_);
}
