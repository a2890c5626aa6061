/*
 * Plays sounds by id and manages the objects that carry them. PlayAudio looks the id up and
 * branches to looping music or a one-shot; allSources maps each id to its current player.
 * One-shots take a carrier from UnUseGos, move it to UseGos, and come back through Remove, which
 * sets a timer, and Release, which ends the player. Switches and pause events act on allSources,
 * and TrimIdle keeps the idle list short.
 */
#include "services/AudioManager.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/MusicDataMgr.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "services/AssetManager.h"
#include "shell/Events.h"
#include "shell/Logger.h"
#include "shell/TimeManager.h"

using namespace rw;

RW_COMPONENT(AudioManager, BaseEvent, f) {}

namespace {
// A payload that is not a bool counts as false, which the handlers below read as "not paused" or
// "not low".
bool BoolOf(const std::any& data) {
  if (auto* b = std::any_cast<bool>(&data)) return *b;
  return false;
}
}  // namespace

void AudioManager::Awake() {
  Instance = this;
  // These carriers start without an AudioSource; PlayOnlyOnceAudio adds one when it takes them.
  for (int i = 0; i < kIdleKept; ++i) {
    GameObject* go = MakeChild(std::to_string(i));
    go->SetActive(false);
    UnUseGos.push_back(go);
  }
  // The callback is not taken off the list in OnDestroy, so it holds a Ref and tests it before
  // use.
  Ref<AudioManager> self = this;
  GameData::UpdateSound.push_back([self](int type) {
    if (self) self->UpdateSound(type);
  });
  StartCoroutine(TrimIdle());
  AddEventListener(Events::Event_AdsShow_Result, [this](const std::any& d) { OnPauseEvt(d); });
  AddEventListener(Events::Event_Game_Pause, [this](const std::any& d) { OnPauseEvt(d); });
  AddEventListener(Events::Event_Bgm_Sound, [this](const std::any& d) { OnBgmSoundEvt(d); });
}

void AudioManager::OnDestroy() {
  // Cleared only if it still points here, so a manager that has since taken over stays registered.
  if (Instance.get() == this) Instance = nullptr;
  BaseEvent::OnDestroy();
}

GameObject* AudioManager::MakeChild(const std::string& name) {
  GameObject* go = World::Current().CreateGameObject(name);
  go->transform()->SetParent(transform(), false);
  go->transform()->SetLocalPosition(Vector3::zero());
  go->transform()->SetLocalRotation(Quaternion::identity());
  go->transform()->SetLocalScale(Vector3::one());
  return go;
}

void AudioManager::PlayAudio(const std::string& audioId) {
  // The id "0" stands for no sound, just like an empty one.
  if (audioId.empty() || audioId == "0") return;
  auto item = MusicDataMgr::GetDataItemById(audioId);
  if (!item) return Logger::LogError("MusicDataItem is null, audioId = " + audioId);
  if (item->Type == 2) {
    // The music player is made even when music may not sound, then switched off, so UpdateSound
    // can find and start it once the switches allow.
    PlayAlwaysAudio(audioId, item->Size);
    if (!MusicMayPlay())
      if (auto it = allSources.find(audioId); it != allSources.end() && it->second)
        it->second->gameObject()->SetActive(false);
  } else if (item->Type == 1) {
    if (GameData::IsSound() && canPlay) PlayOnlyOnceAudio(audioId, item->Size);
  }
}

void AudioManager::PlayAlwaysAudio(const std::string& audioId, int volume) {
  // One player per id: asking again restarts the existing track from the top instead of layering a
  // second one.
  if (auto it = allSources.find(audioId); it != allSources.end() && it->second) {
    AudioSource* s = it->second.get();
    s->Stop();
    s->gameObject()->SetActive(true);
    s->Play();
    // The table's volume is a percentage: 80 becomes 0.8.
    s->volume = volume / 100.0f;
    return;
  }
  auto clip = GetAudioClip(audioId);
  if (!clip) return;
  GameObject* go = MakeChild("AudioAlways_" + audioId);
  auto* s = go->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip = clip;
  s->volume = volume / 100.0f;
  s->pitch = 1;
  s->loop = true;
  s->Play();
  allSources[audioId] = s;
}

void AudioManager::PlayOnlyOnceAudio(const std::string& audioId, int volume) {
  if (auto it = allSources.find(audioId); it != allSources.end()) {
    if (AudioSource* s = it->second.get()) {
      s->gameObject()->SetActive(true);
      s->Play();
      s->volume = volume / 100.0f;
      Remove(audioId, s);
      return;
    }
    // The entry's source has been destroyed. It has to go, because try_emplace in Remove would
    // keep the dead entry.
    allSources.erase(it);
  }
  auto clip = GetAudioClip(audioId);
  if (!clip) return;
  GameObject* go = nullptr;
  if (!UnUseGos.empty()) {
    // Taken from the front, while TrimIdle destroys from the back. The Ref may be empty, in which
    // case a new carrier is made below.
    go = UnUseGos.front().get();
    UnUseGos.erase(UnUseGos.begin());
    if (go) {
      go->SetName("AudioOnce_" + audioId);
      go->SetActive(true);
    }
  }
  if (!go) go = MakeChild("AudioOnce_" + audioId);
  UseGos.push_back(go);
  auto* s = go->GetComponent<AudioSource>();
  // Release destroys the source but keeps its object, so a recycled carrier normally needs a new
  // one.
  if (!s) {
    s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
  }
  s->clip = clip;
  s->volume = volume / 100.0f;
  s->pitch = 1;
  s->Play();
  Remove(audioId, s);
}

// Schedules the release rather than doing it now: the player is filed under its id, unless that id
// is already present, and released after one clip length, or after a delay of 0 without a clip.
void AudioManager::Remove(const std::string& audioId, AudioSource* source) {
  if (!source) return;
  allSources.try_emplace(audioId, source);
  float length = source->clip ? source->clip->length() : 0;
  Ref<AudioManager> self = this;
  Ref<AudioSource> src = source;
  TimeManager::RunAfterTime(length, [self, audioId, src](const std::any&) {
    if (self) self->Release(audioId, src);
  });
}

void AudioManager::Release(const std::string& audioId, Ref<AudioSource> source) {
  // Two releases of one player can come due in the same frame, before the first one's
  // destruction has happened; the second must not put the carrier on the idle list twice.
  AudioSource* s = source.get();
  if (!s || s->destroyPending()) return;
  GameObject* go = s->gameObject();
  go->SetActive(false);
  std::erase_if(UseGos, [go](const Ref<GameObject>& g) { return g.get() == go; });
  // The id may belong to a newer player by now, so the entry goes only if it still names this
  // source.
  if (auto it = allSources.find(audioId); it != allSources.end() && it->second.get() == s)
    allSources.erase(it);
  Destroy(s);
  UnUseGos.push_back(go);
}

std::shared_ptr<AudioClip> AudioManager::GetAudioClip(const std::string& audioId) {
  auto item = MusicDataMgr::GetDataItemById(audioId);
  if (!item) {
    Logger::LogError("audioId = " + audioId + " is not set in soundData table!!!");
    return nullptr;
  }
  auto clip = AssetManager::LoadAsset<AudioClip>("Sounds/" + item->Name);
  if (!clip) Logger::LogError("AudioClip of path = " + item->Name + " is null !");
  return clip;
}

void AudioManager::StopAudio(const std::string& audioId, bool isComplete) {
  if (audioId.empty() || audioId == "0") return;
  auto it = allSources.find(audioId);
  if (it == allSources.end() || !it->second) return;
  AudioSource* s = it->second.get();
  // With isComplete the sound is left playing and only its release is scheduled.
  if (!isComplete) {
    s->Stop();
    s->gameObject()->SetActive(false);
  }
  Remove(audioId, s);
}

// Entries stay in allSources, which lets UpdateSound bring the music back later.
void AudioManager::StopAll() {
  for (auto& [id, src] : allSources)
    if (AudioSource* s = src.get()) {
      s->Stop();
      s->gameObject()->SetActive(false);
    }
}

bool AudioManager::MusicMayPlay() const { return GameData::IsSound() && GameData::IsMusic() && canPlay; }

// The sound switch (the one the settings offer) silences everything; music also obeys the
// music switch. A track that may sound and is silent starts again from the top.
void AudioManager::UpdateSound(int) {
  const bool music = MusicMayPlay();
  const bool sound = GameData::IsSound() && canPlay;
  for (auto& [id, src] : allSources) {
    AudioSource* s = src.get();
    if (!s) continue;
    // Loops are judged by the music rule, one-shots by the sound rule: with sound on and music
    // off, a loop stops and an effect plays on.
    if (s->loop ? !music : !sound) {
      s->Stop();
      s->gameObject()->SetActive(false);
    } else if (s->loop && !s->isPlaying()) {
      s->gameObject()->SetActive(true);
      s->Play();
    }
  }
}

void AudioManager::OnPauseEvt(const std::any& data) {
  bool pause = BoolOf(data);
  // Set before PlayAudio, which checks canPlay and would otherwise keep the sound silent on
  // resume.
  canPlay = !pause;
  if (pause)
    StopAll();
  else
    PlayAudio("1");
}

void AudioManager::OnBgmSoundEvt(const std::any& data) {
  bool low = BoolOf(data);
  for (auto& [id, src] : allSources)
    if (AudioSource* s = src.get(); s && s->loop) {
      s->volume = low ? 0.25f : 0.5f;
      // Stops after the first live looping player in id order; other loops keep their volume.
      return;
    }
}

Routine AudioManager::TrimIdle() {
  for (;;) {
    co_await WaitForSecondsRealtime(kTrimInterval);
    // With 8 idle carriers, three are destroyed and five remain. Carriers in use are not touched.
    while (static_cast<int>(UnUseGos.size()) > kIdleKept) {
      if (GameObject* go = UnUseGos.back().get()) Destroy(go);
      UnUseGos.pop_back();
    }
  }
}
