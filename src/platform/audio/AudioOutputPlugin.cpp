/*
 * Chooses the output from the run mode, which has to happen before the first clip opens the mixer,
 * and closes the mixer at the end.
 */
#include "platform/audio/AudioOutputPlugin.h"

#include "platform/audio/AudioDevice.h"

namespace rw {

bool AudioOutputPlugin::OnStart(const AppOptions& options) {
  AudioDevice::SetOutput(options.mode == AppOptions::Mode::Window ? AudioDevice::Output::Speakers
                                                                  : AudioDevice::Output::Silent);
  return true;
}

void AudioOutputPlugin::OnEnd() { AudioDevice::Close(); }

}  // namespace rw
