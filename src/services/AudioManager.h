#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shell/BaseEvent.h"

// Plays every sound by its MusicData id: looping music on one player per id, one-shot
// effects on carriers recycled through a small idle list, all under the player's
// switches and silent while an advert shows.
class AudioManager : public BaseEvent {
 public:
  static inline rw::Ref<AudioManager> Instance;
  static constexpr float kTrimInterval = 600;
  static constexpr int kIdleKept = 5;

  std::vector<rw::Ref<rw::GameObject>> UnUseGos;
  std::vector<rw::Ref<rw::GameObject>> UseGos;
  std::map<std::string, rw::Ref<rw::AudioSource>> allSources;
  bool canPlay = true;

  void Awake() override;
  void OnDestroy() override;

  void PlayAudio(const std::string& audioId);
  // PlayAudio on the running manager; nothing before start-up has made one.
  static void Play(const std::string& audioId) {
    if (AudioManager* a = Instance.get()) a->PlayAudio(audioId);
  }
  void StopAudio(const std::string& audioId, bool isComplete = false);
  void StopAll();
  void UpdateSound(int type);
  void OnPauseEvt(const std::any& data);
  void OnBgmSoundEvt(const std::any& data);

 private:
  // Music sounds only with both switches on and no advert showing (the settings offer
  // only the sound switch, so it silences music too).
  bool MusicMayPlay() const;
  void PlayAlwaysAudio(const std::string& audioId, int volume);
  void PlayOnlyOnceAudio(const std::string& audioId, int volume);
  void Remove(const std::string& audioId, rw::AudioSource* source);
  void Release(const std::string& audioId, rw::Ref<rw::AudioSource> source);
  std::shared_ptr<rw::AudioClip> GetAudioClip(const std::string& audioId);
  rw::GameObject* MakeChild(const std::string& name);
  rw::Routine TrimIdle();
};
