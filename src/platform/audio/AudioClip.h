#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace rw {

// A decoded sound (WAV or OGG under Resources, ".wav" then ".ogg"), held as 16-bit
// stereo PCM in the mixer's format. Other pitches are made by resampling on demand.
class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const;  // seconds at pitch 1
  int samples() const { return static_cast<int>(pcm_.size() / 2); }
  int frequency() const;
  int channels() const;

  // Null after one error line naming the clip when the file cannot be decoded.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& resourcePath);
  // A clip from PCM samples (interleaved stereo at the mixer's rate).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> stereo);

  // The chunk to play at this pitch (linear resampling; pitch in [0.05, 3]).
  Mix_Chunk* ChunkFor(float pitch);
  static float ClampPitch(float pitch);

 private:
  AudioClip() = default;
  struct Variant {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  std::string name_;
  std::vector<int16_t> pcm_;
  std::map<int, Variant> variants_;  // by pitch in thousandths
};

}  // namespace rw
