/*
 * Decoded sound is kept as one stereo PCM buffer, and ChunkFor turns it into mixer chunks on
 * request, one per pitch, cached in variants_. Load goes through the mixer library, so the device
 * must open before a file can be decoded. Chunks only point at PCM held by the clip, so that
 * memory must outlive every channel playing it.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace rw {

namespace {

[[maybe_unused]] const bool kRegistered = Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, &AudioClip::Load);

// Each output frame reads the input at i * pitch and blends the two nearest frames: at pitch 1.5,
// frame 1 reads position 1.5, halfway between frames 1 and 2.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, float pitch) {
  size_t frames = in.size() / 2;
  auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames) / pitch));
  std::vector<int16_t> out(outFrames * 2);
  for (size_t i = 0; i < outFrames; ++i) {
    double src = static_cast<double>(i) * pitch;
    auto a = static_cast<size_t>(src);
    // Past the last frame the blend repeats it: 3 frames at pitch 0.5 give 6, and the last reads
    // position 2.5, where b stays 2.
    size_t b = std::min(a + 1, frames - 1);
    auto t = static_cast<float>(src - static_cast<double>(a));
    for (size_t c = 0; c < 2; ++c)
      out[i * 2 + c] = static_cast<int16_t>(std::lround(in[a * 2 + c] * (1 - t) + in[b * 2 + c] * t));
  }
  return out;
}

}  // namespace

// Entries exist only after the device opened, so Get() is not null in this loop. Channels are
// halted before the PCM goes.
AudioClip::~AudioClip() {
  for (auto& [pitch, v] : variants_) {
    AudioDevice::StopChunk(v.chunk);
    MixerLibrary::Get()->FreeChunk(v.chunk);  // does not own the samples (quick-loaded)
  }
}

float AudioClip::length() const { return static_cast<float>(samples()) / AudioDevice::kFrequency; }
int AudioClip::frequency() const { return AudioDevice::kFrequency; }
int AudioClip::channels() const { return AudioDevice::kChannels; }

// NaN would pass through clamp unchanged, so non-finite pitches become 1 first.
float AudioClip::ClampPitch(float pitch) { return std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.05f, 3.0f); }

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> stereo) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  // Drops an unpaired last sample, so that 7 samples become 6, or 3 whole frames.
  stereo.resize(stereo.size() / 2 * 2);
  clip->pcm_ = std::move(stereo);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, const std::string& resourcePath) {
  const std::string label = "audio clip \"" + resourcePath + "\" (" + file.filename().string() + ")";
  if (!AudioDevice::Open()) {
    Log::Error(label + ": no mixer to decode it");
    return nullptr;
  }
  const MixerLibrary& mix = *MixerLibrary::Get();  // there since the device opened
  // The final 1 hands the file stream to the mixer, which closes it even when decoding fails.
  Mix_Chunk* chunk = mix.LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1);
  if (!chunk) {
    Log::Error(label + ": cannot be decoded: " + SDL_GetError());
    return nullptr;
  }
  std::vector<int16_t> pcm(chunk->alen / sizeof(int16_t));
  std::memcpy(pcm.data(), chunk->abuf, pcm.size() * sizeof(int16_t));
  mix.FreeChunk(chunk);
  std::string name = std::filesystem::path(resourcePath).filename().string();
  return FromSamples(std::move(name), std::move(pcm));
}

Mix_Chunk* AudioClip::ChunkFor(float pitch) {
  if (pcm_.empty() || !AudioDevice::Open()) return nullptr;
  // Rounding to thousandths lets near-equal pitches share a variant: 1.2504 gives 1250, and 5 is
  // clamped to 3000.
  int key = static_cast<int>(std::lround(ClampPitch(pitch) * 1000));
  auto it = variants_.find(key);
  if (it == variants_.end()) {
    Variant v;
    if (key != 1000) v.pcm = Resample(pcm_, static_cast<float>(key) / 1000.0f);
    const std::vector<int16_t>& data = key == 1000 ? pcm_ : v.pcm;
    // A very short clip can vanish at high pitch: one frame at pitch 2 rounds down to none.
    if (data.empty()) return nullptr;
    v.chunk = MixerLibrary::Get()->QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(data.data())),
                                static_cast<Uint32>(data.size() * sizeof(int16_t)));
    // Moving the vector keeps its heap buffer, so the chunk's pointer into it stays valid inside
    // the map.
    it = variants_.emplace(key, std::move(v)).first;
  }
  return it->second.chunk;
}

}  // namespace rw
