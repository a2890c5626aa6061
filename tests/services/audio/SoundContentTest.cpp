/*
 * Checks the built MusicData table against the built sounds. SetUp loads the real table in place
 * of a hand-written one, then each row's clip is loaded and measured, and the music is played once
 * through a manager. A row added to the table therefore needs a matching clip before these tests
 * pass.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AudioFixture.h"
#include "platform/audio/AudioClip.h"

using namespace rw;

namespace {

// The shipped table against the shipped sounds: every row plays a clip the build made.
class SoundContentTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    std::ifstream f(std::filesystem::path(RW_BUILD_DIR) / "assets/Config/MusicData.bytes",
                    std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // A fatal failure in SetUp keeps the test body from running, so a missing or empty file is
    // reported here and not as a null table later.
    ASSERT_FALSE(bytes.empty());
    MusicDataMgr::InitData(TableFixture::Span(bytes));
    ASSERT_NE(MusicDataMgr::data, nullptr);
  }
};

TEST_F(SoundContentTest, EveryRowNamesAClipOfTheRightKind) {
  auto ids = MusicDataMgr::data->GetKeyList();
  ASSERT_GE(ids.size(), 10u);
  for (const auto& id : ids) {
    auto row = MusicDataMgr::GetDataItemById(id);
    ASSERT_NE(row, nullptr) << id;
    auto clip = Resources::Load<AudioClip>("Sounds/" + row->Name);
    ASSERT_NE(clip, nullptr) << row->Name;
    // Size is the volume in percent: 0 would be inaudible, and 100 is full volume.
    EXPECT_GT(row->Size, 0) << id;
    EXPECT_LE(row->Size, 100) << id;
    if (row->Type == 2) {
      // Kind and length have to agree: looping music lasts 8 to 16.5 s, while a one-shot stays
      // under 3 s, since it holds its carrier for the length of the clip.
      EXPECT_GE(clip->length(), 8.0f) << row->Name;
      EXPECT_LE(clip->length(), 16.5f) << row->Name;
    } else {
      EXPECT_EQ(row->Type, 1) << id;
      EXPECT_LT(clip->length(), 3.0f) << row->Name;
    }
  }
  auto music = MusicDataMgr::GetDataItemById("1");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->Type, 2);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(SoundContentTest, TheShippedMusicPlaysThroughTheManager) {
  AudioManager* audio = MakeManager();
  audio->PlayAudio("1");
  AudioSource* s = Player(audio, "1");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->loop);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
