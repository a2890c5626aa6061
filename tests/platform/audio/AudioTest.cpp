#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/app/BackgroundPause.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataPaths.h"
#include "platform/time/Time.h"
#include "OggFile.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

// A mono 16-bit PCM WAV file of a sine tone.
void WriteWav(const std::filesystem::path& file, int rate, float seconds) {
  auto frames = static_cast<uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class AudioTest : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    AudioDevice::SetOutput(AudioDevice::Output::Silent);
    DataPaths::SetPackagedDir(dataDir());
    std::filesystem::create_directories(dataDir() / "Resources/Sounds");
    WriteWav(dataDir() / "Resources/Sounds/beep.wav", 22050, 0.5f);
  }
  void TearDown() override {
    Resources::UnloadAll();
    TestWorld::TearDown();
  }
  AudioSource* Source(std::shared_ptr<AudioClip> clip) {
    auto* s = world().CreateGameObject("speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  // Frames of `dt` until the source stops; -1 if it still plays after `limit`.
  int FramesUntilSilent(AudioSource* s, float dt, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Step(1, dt);
      if (!s->isPlaying()) return i;
    }
    return -1;
  }
};

TEST_F(AudioTest, WavAndOggClipsLoadThroughResourcesAtTheMixersRate) {
  ASSERT_TRUE(test::WriteOggTone(dataDir() / "Resources/Sounds/chime.ogg", 22050, 0.75f));
  struct Case {
    const char* path;
    const char* name;
    float seconds;
  } cases[] = {{"Sounds/beep", "beep", 0.5f}, {"Sounds/chime", "chime", 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto clip = Resources::Load<AudioClip>(c.path);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_NEAR(clip->length(), c.seconds, 2e-3f);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
  }
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(AudioTest, MissingOrCorruptClipIsNamedInTheLogAndStaysSilent) {
  std::ofstream(dataDir() / "Resources/Sounds/broken.wav") << "RIFF not really a wave file";
  EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/broken"));
  EXPECT_EQ(log().Count(LogLevel::Error, "audio clip \"Sounds/broken\" (broken.wav): cannot be decoded"), 1);
  log().Clear();
  EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/none"));
  EXPECT_EQ(log().Count(LogLevel::Error, "Sounds/none"), 1);
  auto* s = Source(nullptr);
  s->Play();  // no clip: nothing to hear, nothing breaks
  EXPECT_FALSE(s->isPlaying());
}

// The resource cache outlives the mixer's own state at exit; the last clips must
// still be freed cleanly then (the sanitizer build catches a stale access).
TEST_F(AudioTest, AClipStillCachedAndPlayingAtExitIsFreedCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        AudioDevice::Play(Resources::Load<AudioClip>("Sounds/beep")->ChunkFor(1), true, 1);
        std::filesystem::remove_all(dataDir());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioTest, PlayingEndsAfterTheClipLengthOverPitchInUnscaledTime) {
  auto clip = Resources::Load<AudioClip>("Sounds/beep");
  ASSERT_TRUE(clip);
  struct Case {
    float pitch, timeScale;
    int frames;  // at 0.05 s per frame
  };
  for (const Case& c : {Case{1, 1, 10}, Case{2, 1, 5}, Case{0.5f, 1, 20}, Case{1, 0, 10}}) {
    Time::SetTimeScale(c.timeScale);
    auto* s = Source(clip);
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilSilent(s, 0.05f), c.frames) << "pitch " << c.pitch << " time scale " << c.timeScale;
    EXPECT_EQ(AudioSystem::Current().playingCount(), 0);
  }
  Time::SetTimeScale(1);
}

class PauseProbe : public Behaviour {
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

// A window out of focus is a phone app in the background: game time stops, sound holds
// where it is, and both go on from there when the player comes back.
TEST_F(AudioTest, AWindowOutOfFocusPausesTimeAndSoundUntilItReturns) {
  auto* probe = world().CreateGameObject("probe")->AddComponent<PauseProbe>();
  auto* s = Source(Resources::Load<AudioClip>("Sounds/beep"));
  s->Play();
  Time::SetTimeScale(0.5f);  // the game's own choice, kept across the pause
  BackgroundPause pause;
  pause.SetFocused(true);
  Step(2, 0.05f);
  EXPECT_TRUE(probe->calls.empty()) << "focus that does not change does nothing";
  const float heard = s->time();
  EXPECT_GT(heard, 0);

  pause.SetFocused(false);
  pause.SetFocused(false);
  Step(30, 0.05f);  // longer than the clip
  EXPECT_TRUE(pause.paused());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Time::deltaTime(), 0);
  EXPECT_EQ(probe->calls, std::vector<bool>{true});
  EXPECT_TRUE(s->isPlaying()) << "the clip waits instead of running out";
  EXPECT_FLOAT_EQ(s->time(), heard);

  pause.SetFocused(true);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  Step(1, 0.05f);
  EXPECT_GT(s->time(), heard);
  EXPECT_EQ(FramesUntilSilent(s, 0.05f), 7) << "the rest of the clip: 10 frames in all";
  Time::SetTimeScale(1);
}

TEST_F(AudioTest, LoopingPlaysOnUntilStoppedDisabledOrDestroyed) {
  auto clip = Resources::Load<AudioClip>("Sounds/beep");
  auto* s = Source(clip);
  s->loop = true;
  s->Play();
  Step(32, 0.05f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.1f, 1e-3f);  // 1.6 s into a 0.5 s loop
  s->Stop();
  EXPECT_FALSE(s->isPlaying());

  s->Play();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();  // an inactive source does not play
  EXPECT_FALSE(s->isPlaying());
  // Enabled again with playOnAwake: it starts over, as a reused sound carrier does.
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  Destroy(s->gameObject());
  Step(1);
  EXPECT_EQ(AudioSystem::Current().playingCount(), 0);
}

TEST_F(AudioTest, PitchResamplesTheSamples) {
  auto clip = Resources::Load<AudioClip>("Sounds/beep");
  ASSERT_TRUE(clip);
  const double base = clip->ChunkFor(1)->alen;
  EXPECT_NEAR(clip->ChunkFor(2)->alen / base, 0.5, 1e-3);
  EXPECT_NEAR(clip->ChunkFor(0.5f)->alen / base, 2.0, 1e-3);
  EXPECT_EQ(clip->ChunkFor(2), clip->ChunkFor(2.0001f));  // one resampled copy per pitch
  EXPECT_EQ(clip->ChunkFor(100), clip->ChunkFor(3));      // pitch is clamped
}

}  // namespace
}  // namespace rw
