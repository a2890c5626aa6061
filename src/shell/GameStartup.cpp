#include "shell/GameStartup.h"

#include "ads/BorvaneSDK.h"
#include "analytics/OrvellStudiosSDK.h"
#include "platform/app/AppPlugin.h"
#include "platform/audio/AudioOutputPlugin.h"
#include "platform/canvas/EventSystemPlugin.h"
#include "platform/input/InputScriptPlugin.h"
#include "shell/HttpClientPreloadPlugin.h"

void GameStartup::Register() {
  using rw::AppPlugin;
  // The HTTP client's library opens before the mixer's, which the audio output asks for.
  AppPlugin::Register<HttpClientPreloadPlugin>();
  AppPlugin::Register<rw::InputScriptPlugin>();
  AppPlugin::Register<rw::AudioOutputPlugin>();
  AppPlugin::Register<rw::EventSystemPlugin>();
  AppPlugin::BeforeSceneLoad(&OrvellStudiosSDK::OnGameStart);
  AppPlugin::BeforeSceneLoad(&BorvaneSDK::OnInit);
}
