/*
 * Plays sounds through an AudioManager by table id and follows the game objects that carry them. A
 * one-shot moves an object from UnUseGos to UseGos and a timed release moves it back, while music
 * gets an object of its own. Both are entered in allSources under their id until the release. The
 * sound switches, adverts and pause events silence players without dropping their entries, which
 * is how music can come back. Releases and trims are driven by time, so the tests choose frame
 * counts and frame lengths to land before or after them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioFixture.h"
#include "platform/time/Time.h"
#include "shell/Events.h"

using namespace rw;

namespace {

class AudioManagerTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    // The third value picks the kind: 2 is music, 1 a one-shot, and 3 is played as neither. The
    // last is the volume in percent, so 60 becomes 0.6 on the player. Rows 20 and 21 name clips
    // that do not exist, one for each playable kind.
    UseTable({{"1", "bgm_runway", 2, 1, 60},
              {"2", "tap", 1, 0, 80},
              {"3", "coin", 1, 0, 70},
              {"4", "pickup_good", 1, 0, 90},
              {"5", "pickup_bad", 1, 0, 90},
              {"6", "fan_win", 1, 0, 100},
              {"7", "fan_lose", 1, 0, 100},
              {"8", "flash", 1, 0, 60},
              {"20", "nosuch", 1, 0, 100},
              {"21", "nosuch_music", 2, 0, 100},
              {"30", "tap", 3, 0, 100}});
    audio = MakeManager();
  }
  // Runs frames until every one-shot carrier is back on the idle list.
  bool AllReleased() {
    // At most 400 frames of 0.02 s, or 8 s of game time. The trim test relies on this bound to
    // stay short of its 600 s mark.
    return StepUntil([&] { return audio->UseGos.empty(); }, 400, 0.02f);
  }
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, StartsWithFiveIdleCarriers) {
  EXPECT_EQ(AudioManager::Instance.get(), audio);
  ASSERT_EQ(audio->UnUseGos.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    GameObject* go = audio->UnUseGos[i].get();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), std::to_string(i));
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), audio->transform());
  }
  EXPECT_TRUE(audio->canPlay);
  // The fixture emptied the list beforehand, so the single entry is the one this manager
  // registered.
  EXPECT_EQ(GameData::UpdateSound.size(), 1u);
}

TEST_F(AudioManagerTest, NoSoundIdsAndUnplayableTypesDoNothing) {
  // Two ids that mean no sound, then a row that exists but has an unplayable type. None of them
  // may leave an object, an entry or even a log line.
  for (const char* id : {"0", "", "30"}) {
    audio->PlayAudio(id);
    audio->StopAudio(id);
  }
  Step(2);
  EXPECT_EQ(audio->transform()->childCount(), 5);
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
  EXPECT_TRUE(audio->allSources.empty());
  EXPECT_TRUE(log().entries().empty());
}

TEST_F(AudioManagerTest, MusicLoopsAtItsVolumeOnItsOwnPlayer) {
  audio->PlayAudio("1");
  GameObject* go = Child(audio, "AudioAlways_1");
  ASSERT_NE(go, nullptr);
  AudioSource* s = Player(audio, "1");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject(), go);
  EXPECT_TRUE(s->loop);
  EXPECT_FLOAT_EQ(s->volume, 0.6f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio->UnUseGos.size(), 5u);  // music never takes a one-shot carrier
  // Past the end of the track it still plays.
  const float length = s->clip->length();
  // Eight extra frames of 0.25 s carry it about 2 s past the end. A track of 10 s gets 40 + 8
  // frames, or 12 s.
  Step(static_cast<int>(length / 0.25f) + 8, 0.25f);
  EXPECT_TRUE(s->isPlaying());
  // Asking again restarts the same player.
  audio->PlayAudio("1");
  EXPECT_EQ(Player(audio, "1"), s);
  EXPECT_LT(s->time(), 0.1f);
  // Five carriers and the one music object: the second request made no new one.
  EXPECT_EQ(audio->transform()->childCount(), 6);
}

TEST_F(AudioManagerTest, MusicSwitchKeepsMusicSilentAndBringsItBack) {
  GameData::SetIsMusic(false);
  audio->PlayAudio("1");
  AudioSource* s = Player(audio, "1");
  // With music off the player is still created, only on an inactive object. That gives the switch
  // something to start when it is turned on.
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_FALSE(s->isPlaying());

  GameData::SetIsMusic(true);
  EXPECT_TRUE(s->gameObject()->activeSelf());
  EXPECT_TRUE(s->isPlaying());

  // Switching music off while it plays silences it.
  Step(5);
  GameData::SetIsMusic(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->gameObject()->activeSelf());
  // The entry stays, so the track can come back.
  EXPECT_EQ(Player(audio, "1"), s);
}

TEST_F(AudioManagerTest, SoundSwitchSilencesEffectsAndMusic) {
  audio->PlayAudio("1");
  audio->PlayAudio("3");
  AudioSource* music = Player(audio, "1");
  AudioSource* coin = Player(audio, "3");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(coin, nullptr);

  GameData::SetIsSound(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(coin->isPlaying());
  audio->PlayAudio("2");  // effects are not even started
  EXPECT_EQ(Player(audio, "2"), nullptr);
  EXPECT_EQ(Child(audio, "AudioOnce_2"), nullptr);

  // Only music is started again when the switch returns. A one-shot would come back long after the
  // event it belonged to.
  GameData::SetIsSound(true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_LT(music->time(), 0.05f);  // from the top
  EXPECT_FALSE(coin->isPlaying());  // a one-shot is not resumed
  audio->PlayAudio("2");
  ASSERT_NE(Player(audio, "2"), nullptr);
  EXPECT_TRUE(Player(audio, "2")->isPlaying());
}

// Whichever way the music starts (start-up, the end of an advert), it obeys the switches
// as they were saved.
TEST_F(AudioManagerTest, MusicStartsOnlyWithBothSavedSwitchesOn) {
  struct Case {
    bool sound, music;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("sound ") + (c.sound ? "on" : "off") + ", music " + (c.music ? "on" : "off"));
    // The cases share one manager, and setting a switch can itself start or silence the music left
    // from the case before. Hence the StopAll at the end of each round, so that a case does not
    // inherit a playing track.
    GameData::SetIsSound(c.sound);
    GameData::SetIsMusic(c.music);
    audio->PlayAudio("1");
    AudioSource* music = Player(audio, "1");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->isPlaying(), c.sound && c.music);
    EXPECT_EQ(music->gameObject()->activeSelf(), c.sound && c.music);
    // Silences the track first, so that if it plays after the advert, the end of the advert
    // started it and not the call above.
    audio->StopAll();
    BaseEvent::TriggerEvent(Events::Event_AdsShow_Result, true);
    BaseEvent::TriggerEvent(Events::Event_AdsShow_Result, false);
    EXPECT_EQ(music->isPlaying(), c.sound && c.music) << "after an advert";
    audio->StopAll();
  }
}

TEST_F(AudioManagerTest, OneShotTakesAnIdleCarrierAndReturnsItAfterTheClip) {
  GameObject* first = audio->UnUseGos.front().get();
  audio->PlayAudio("2");
  AudioSource* s = Player(audio, "2");
  ASSERT_NE(s, nullptr);
  // Carriers are taken from the front of the idle list and come back at its end, so they are used
  // in turn.
  EXPECT_EQ(s->gameObject(), first);
  EXPECT_EQ(first->name(), "AudioOnce_2");
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(s->loop);
  EXPECT_FLOAT_EQ(s->volume, 0.8f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio->UnUseGos.size(), 4u);
  ASSERT_EQ(audio->UseGos.size(), 1u);
  EXPECT_EQ(audio->UseGos[0].get(), first);

  ASSERT_TRUE(AllReleased());
  Step(1);  // the player's destruction is done at the end of the frame
  EXPECT_FALSE(first->activeSelf());
  // The player component is destroyed on release and the next sound gets a new one. A pointer to
  // it must not be kept past this point.
  EXPECT_EQ(first->GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(Player(audio, "2"), nullptr);
  ASSERT_EQ(audio->UnUseGos.size(), 5u);
  EXPECT_EQ(audio->UnUseGos.back().get(), first);  // the released carrier joins at the end
  // The carrier keeps its name while idle and carries the next sound.
  EXPECT_EQ(first->name(), "AudioOnce_2");
}

TEST_F(AudioManagerTest, ReplayingAOneShotRestartsItOnTheSamePlayer) {
  // Taken before the first play, so the elapsed time below is measured from it and not from the
  // replay.
  const float t0 = Time::realtimeSinceStartup();
  audio->PlayAudio("6");
  AudioSource* s = Player(audio, "6");
  ASSERT_NE(s, nullptr);
  const float length = s->clip->length();
  Step(10);
  audio->PlayAudio("6");
  EXPECT_EQ(Player(audio, "6"), s);
  EXPECT_LT(s->time(), 0.05f);
  EXPECT_EQ(audio->UseGos.size(), 1u);
  EXPECT_EQ(audio->UnUseGos.size(), 4u);
  // The first play's release still ends it at its time.
  StepUntil([&] { return audio->UseGos.empty(); });
  // The replay came 10 frames later but did not put off the release: the carrier is free about one
  // clip length after the first play.
  EXPECT_LT(Time::realtimeSinceStartup() - t0, length + 0.1f);
  // Time for the replay's own release to fall due as well. It finds the carrier already idle and
  // must not list it a second time, so the count stays at 5.
  Step(30);
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
}

TEST_F(AudioManagerTest, ReleasesDueInOneFrameFreeTheCarrierOnce) {
  // Three plays in one frame make three releases due at the same moment for a single carrier.
  for (int i = 0; i < 3; ++i) audio->PlayAudio("2");
  audio->PlayAudio("3");
  ASSERT_TRUE(AllReleased());
  Step(1);
  ASSERT_EQ(audio->UnUseGos.size(), 5u);
  std::vector<GameObject*> idle;
  for (auto& g : audio->UnUseGos) idle.push_back(g.get());
  // Sorting brings equal pointers side by side, which is what adjacent_find needs to detect a
  // carrier listed twice.
  std::sort(idle.begin(), idle.end());
  EXPECT_EQ(std::adjacent_find(idle.begin(), idle.end()), idle.end());
  // Every carrier is still good for a sound.
  for (const char* id : {"2", "3", "4", "5", "6"}) audio->PlayAudio(id);
  // Five sounds at once on five children: each found a carrier of its own and none had to be
  // created.
  EXPECT_EQ(audio->transform()->childCount(), 5);
  for (const char* id : {"2", "3", "4", "5", "6"})
    EXPECT_TRUE(Player(audio, id)->isPlaying()) << id;
}

TEST_F(AudioManagerTest, SevenOneShotsGrowTheIdleListAndTheTrimCutsItBackToFive) {
  std::vector<GameObject*> original;
  for (auto& g : audio->UnUseGos) original.push_back(g.get());
  for (const char* id : {"2", "3", "4", "5", "6", "7", "8"}) audio->PlayAudio(id);
  // Five of the seven sounds used up the idle list, and the last two had new objects made for
  // them. There is no upper limit here; the surplus is dealt with later by the trim.
  EXPECT_TRUE(audio->UnUseGos.empty());
  EXPECT_EQ(audio->UseGos.size(), 7u);
  EXPECT_EQ(audio->transform()->childCount(), 7);
  for (const char* name : {"AudioOnce_7", "AudioOnce_8"}) {  // the two beyond the five are new
    GameObject* go = Child(audio, name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_EQ(std::count(original.begin(), original.end(), go), 0) << name;
  }

  ASSERT_TRUE(AllReleased());
  ASSERT_EQ(audio->UnUseGos.size(), 7u);
  std::vector<GameObject*> kept;
  // The trim is expected to keep the front of the list and cut from the end, so the first five are
  // remembered.
  for (int i = 0; i < 5; ++i) kept.push_back(audio->UnUseGos[i].get());

  // The first trim is due 600 s after creation.
  Step(1, 590);
  EXPECT_EQ(audio->UnUseGos.size(), 7u);
  Step(1, 15);
  // One more frame lets the destruction of the two cut objects finish before the children are
  // counted.
  Step(1);
  ASSERT_EQ(audio->UnUseGos.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(audio->UnUseGos[i].get(), kept[i]);
  EXPECT_EQ(audio->transform()->childCount(), 5);

  // It keeps trimming every 600 s: a later surplus goes at the next one.
  for (const char* id : {"2", "3", "4", "5", "6", "7"}) audio->PlayAudio(id);
  ASSERT_TRUE(AllReleased());
  EXPECT_EQ(audio->UnUseGos.size(), 6u);
  Step(1, 600);
  Step(1);
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
  EXPECT_EQ(audio->transform()->childCount(), 5);
}

TEST_F(AudioManagerTest, AnAdvertSilencesEverythingAndRestartsTheMusicAfterwards) {
  audio->PlayAudio("2");
  BaseEvent::TriggerEvent(Events::Event_AdsShow_Result, true);
  EXPECT_FALSE(audio->canPlay);
  EXPECT_FALSE(Player(audio, "2")->isPlaying());
  audio->PlayAudio("3");
  // While canPlay is false an effect is dropped, not queued: it gets no entry and will not sound
  // after the advert.
  EXPECT_EQ(Player(audio, "3"), nullptr);
  audio->PlayAudio("1");  // music is made but kept switched off
  ASSERT_NE(Player(audio, "1"), nullptr);
  EXPECT_FALSE(Player(audio, "1")->isPlaying());

  BaseEvent::TriggerEvent(Events::Event_AdsShow_Result, false);
  EXPECT_TRUE(audio->canPlay);
  // The music was asked for during the advert and is heard only now, from its beginning.
  AudioSource* music = Player(audio, "1");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_LT(music->time(), 0.05f);

  // The game's pause event does the same.
  BaseEvent::TriggerEvent(Events::Event_Game_Pause, true);
  EXPECT_FALSE(music->isPlaying());
  BaseEvent::TriggerEvent(Events::Event_Game_Pause, false);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioManagerTest, TheEndOfAnAdvertStartsTheMusicEvenIfItNeverPlayed) {
  BaseEvent::TriggerEvent(Events::Event_AdsShow_Result, true);
  BaseEvent::TriggerEvent(Events::Event_AdsShow_Result, false);
  // Nothing asked for music here, so the end of the advert itself must have played id "1". The id
  // is fixed in the manager, and a table without that row would leave this moment silent.
  AudioSource* music = Player(audio, "1");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.6f);
}

TEST_F(AudioManagerTest, BgmEventLowersAndRaisesTheMusicOnly) {
  audio->PlayAudio("2");
  audio->PlayAudio("1");
  BaseEvent::TriggerEvent(Events::Event_Bgm_Sound, true);
  // The two levels are set outright and do not derive from the row: 0.25 while lowered and 0.5
  // afterwards, although the row's 60 gave 0.6 at the start.
  EXPECT_FLOAT_EQ(Player(audio, "1")->volume, 0.25f);
  EXPECT_FLOAT_EQ(Player(audio, "2")->volume, 0.8f);
  BaseEvent::TriggerEvent(Events::Event_Bgm_Sound, false);
  EXPECT_FLOAT_EQ(Player(audio, "1")->volume, 0.5f);
}

TEST_F(AudioManagerTest, StopAudioSilencesAndLaterFreesTheObject) {
  audio->PlayAudio("1");
  AudioSource* music = Player(audio, "1");
  GameObject* go = music->gameObject();
  audio->StopAudio("1");
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(go->activeSelf());
  // Stopping only silences. The entry stays until the release, so a lookup still finds the player
  // in between.
  EXPECT_EQ(Player(audio, "1"), music);
  // After the track's length it joins the idle list without its player.
  Step(1, music->clip->length() + 0.1f);
  Step(1);
  EXPECT_EQ(Player(audio, "1"), nullptr);
  EXPECT_EQ(go->GetComponent<AudioSource>(), nullptr);
  // Six, because the music object was never one of the five carriers and now joins them as an
  // extra one.
  ASSERT_EQ(audio->UnUseGos.size(), 6u);
  EXPECT_EQ(audio->UnUseGos.back().get(), go);
  // A stop with isComplete leaves the sound to end by itself.
  audio->PlayAudio("8");
  audio->StopAudio("8", true);
  EXPECT_TRUE(Player(audio, "8")->isPlaying());
}

TEST_F(AudioManagerTest, StopAllSilencesEveryPlayerButKeepsTheEntries) {
  audio->PlayAudio("1");
  audio->PlayAudio("2");
  audio->StopAll();
  // Both kinds remain listed, the music and the one-shot, each silent on an inactive object.
  ASSERT_EQ(audio->allSources.size(), 2u);
  for (auto& [id, src] : audio->allSources) {
    EXPECT_FALSE(src->isPlaying()) << id;
    EXPECT_FALSE(src->gameObject()->activeSelf()) << id;
  }
}

TEST_F(AudioManagerTest, MissingRowsAndClipsAreLoggedAndStaySilent) {
  audio->PlayAudio("99");
  EXPECT_EQ(log().Count(LogLevel::Error, "MusicDataItem is null, audioId = 99"), 1);
  audio->PlayAudio("20");
  EXPECT_EQ(log().Count(LogLevel::Error, "AudioClip of path = nosuch is null !"), 1);
  audio->PlayAudio("21");
  EXPECT_EQ(log().Count(LogLevel::Error, "AudioClip of path = nosuch_music is null !"), 1);
  // A missing clip has to be noticed before a carrier is taken or an entry is made. Otherwise each
  // bad row would use up a carrier with nothing to play on it.
  EXPECT_TRUE(audio->allSources.empty());
  EXPECT_EQ(audio->UnUseGos.size(), 5u);  // no carrier was taken for nothing
  EXPECT_EQ(audio->transform()->childCount(), 5);
  Step(3);
  // The game goes on: the next good sound plays.
  audio->PlayAudio("2");
  EXPECT_TRUE(Player(audio, "2")->isPlaying());
}

TEST_F(AudioManagerTest, WithoutATableNothingPlaysAndTheMissIsLogged) {
  // With no table every lookup misses, and it is reported in the same words as an unknown id.
  MusicDataMgr::data.reset();
  audio->PlayAudio("1");
  EXPECT_TRUE(log().Contains("MusicDataItem is null, audioId = 1"));
  EXPECT_TRUE(audio->allSources.empty());
}

}  // namespace
