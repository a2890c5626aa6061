// A window run plays through the speakers; offscreen and headless runs stay silent.
#include "platform/app/AppPlugin.h"
#include "platform/audio/AudioDevice.h"

namespace rw {

namespace {

class AudioOutputPlugin : public AppPlugin {
 public:
  bool OnStart(const AppOptions& options) override {
    AudioDevice::SetOutput(options.mode == AppOptions::Mode::Window ? AudioDevice::Output::Speakers
                                                                    : AudioDevice::Output::Silent);
    return true;
  }
  void OnEnd() override { AudioDevice::Close(); }
};

[[maybe_unused]] const bool kRegistered =
    AppPlugin::Register([] { return std::make_unique<AudioOutputPlugin>(); });

}  // namespace

}  // namespace rw
