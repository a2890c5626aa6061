#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixture.h"
#include "services/AssetManager.h"
#include "shell/GameMain.h"

using namespace rw;

namespace {

// The real start-up: the game's root object makes the asset and audio managers.
class AudioStartupTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    DataPaths::SetWritableDir(dataDir());
    MusicDataMgr::data.reset();
  }
  void TearDown() override {
    AudioFixture::TearDown();
    DataPaths::SetWritableDir({});
  }
};

TEST_F(AudioStartupTest, TheBootMakesBothManagersEarlyAndTheShippedMusicPlays) {
  world().CreateGameObject("UIRoot");
  GameObject* root = world().CreateGameObject("GameMain");
  root->AddComponent<GameMain>();
  std::vector<std::string> children;
  for (Transform* c : root->transform()->children()) children.push_back(c->gameObject()->name());
  ASSERT_GE(children.size(), 3u);
  EXPECT_EQ(children[0], "AssetManager");
  EXPECT_EQ(children[1], "AudioManager");

  AssetManager* assets =
      root->transform()->Find("AssetManager")->gameObject()->GetComponent<AssetManager>();
  ASSERT_NE(assets, nullptr);
  EXPECT_EQ(AssetManager::instance.get(), assets);
  AudioManager* audio = AudioManager::Instance.get();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->gameObject()->name(), "AudioManager");
  EXPECT_EQ(audio->UnUseGos.size(), 5u);

  // Once the tables have loaded, the music id "1" plays from the shipped sounds.
  ASSERT_TRUE(StepUntil([] { return MusicDataMgr::data != nullptr; }, 200));
  audio->PlayAudio("1");
  AudioSource* music = Player(audio, "1");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  for (const auto& e : log().entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

// Start-up plays the music once the tables have loaded; a sound switch saved off keeps
// it silent, as the settings icon says.
TEST_F(AudioStartupTest, MusicAtStartUpObeysTheSavedSoundSwitch) {
  GameData::SetIsSound(false);
  world().CreateGameObject("UIRoot");
  world().CreateGameObject("GameMain")->AddComponent<GameMain>();
  AudioManager* audio = AudioManager::Instance.get();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Player(audio, "1") != nullptr; }, 200));
  Step(2);
  EXPECT_FALSE(Player(audio, "1")->isPlaying());
  EXPECT_FALSE(GameData::IsSound());
  GameData::SetIsSound(true);
  EXPECT_TRUE(Player(audio, "1")->isPlaying());
}

}  // namespace
