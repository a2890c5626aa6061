/*
 * Builds the surroundings an AudioManager needs and puts the shared state back afterwards. SetUp
 * prepares resources, preferences and the scheduler, but makes neither a table nor a manager. A
 * test supplies the table through UseTable, or its own loading, before it plays anything, then
 * calls MakeManager and looks inside through Child and Player.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/MusicDataMgr.h"
#include "data/TableFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "services/AudioManager.h"
#include "shell/IEnumeratorTool.h"
#include "shell/TimeManager.h"
#include "support/TestWorld.h"

// A world with the scheduler running and the build's synthesised sounds as resources,
// a MusicData table of the test's own, and a fresh store (every switch on).
class AudioFixture : public rw::test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    rw::DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
    rw::Resources::UnloadAll();
    rw::Prefs::Close();
    // This list is static. A handler left by an earlier test would still be called when a switch
    // changes, and would spoil the count of registered handlers.
    GameData::UpdateSound.clear();
    world().CreateGameObject("GameMain")->AddComponent<IEnumeratorTool>();
    scheduler = std::make_unique<TimeManager>();
    IEnumeratorTool::StartRoutine(TimeManager::ProcessTasks());
  }
  void TearDown() override {
    scheduler.reset();
    MusicDataMgr::data.reset();
    TestWorld::TearDown();
    GameData::UpdateSound.clear();
    rw::Resources::UnloadAll();
    rw::Prefs::Close();
    rw::DataPaths::SetPackagedDir({});
  }

  void UseTable(const std::vector<TableFixture::MusicRow>& rows) {
    // The bytes stay in a named string so that the span handed to InitData points at live memory
    // during the call.
    std::string bytes = TableFixture::Music(rows);
    MusicDataMgr::InitData(TableFixture::Span(bytes));
  }
  AudioManager* MakeManager() {
    rw::GameObject* go = world().CreateGameObject("AudioManager");
    return go->AddComponent<AudioManager>();
  }
  // The manager's child of that name, or null.
  rw::GameObject* Child(AudioManager* m, const std::string& name) {
    rw::Transform* t = m->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  // The player now entered under that sound id, or null when there is no entry. The pointer is not
  // owning and goes stale once the sound is released.
  rw::AudioSource* Player(AudioManager* m, const std::string& id) {
    auto it = m->allSources.find(id);
    return it == m->allSources.end() ? nullptr : it->second.get();
  }

  std::unique_ptr<TimeManager> scheduler;
};
