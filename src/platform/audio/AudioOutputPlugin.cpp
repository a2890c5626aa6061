#include "platform/audio/AudioOutputPlugin.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerLibrary.h"

namespace rw {

bool AudioOutputPlugin::OnStart(const AppOptions& options) {
  MixerLibrary::Preload();  // ready by the time the first clip loads
  AudioDevice::SetOutput(options.mode == AppOptions::Mode::Window ? AudioDevice::Output::Speakers
                                                                  : AudioDevice::Output::Silent);
  return true;
}

void AudioOutputPlugin::OnEnd() { AudioDevice::Close(); }

}  // namespace rw
