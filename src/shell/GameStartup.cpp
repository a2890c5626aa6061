#include "shell/GameStartup.h"

#include "ads/BorvaneSDK.h"
#include "analytics/OrvellStudiosSDK.h"
#include "platform/app/AppPlugin.h"
#include "platform/audio/AudioOutputPlugin.h"
#include "platform/canvas/EventSystemPlugin.h"
#include "platform/input/InputScriptPlugin.h"
#include "platform/net/CurlLibrary.h"

void GameStartup::Register() {
  using rw::AppPlugin;
  // The config tables come through the HTTP client in the first frames: its library
  // opens from the very start, before the mixer's (asked for as the app starts).
  rw::CurlLibrary::Preload();
  AppPlugin::Register<rw::InputScriptPlugin>();
  AppPlugin::Register<rw::AudioOutputPlugin>();
  AppPlugin::Register<rw::EventSystemPlugin>();
  AppPlugin::BeforeSceneLoad(&OrvellStudiosSDK::OnGameStart);
  AppPlugin::BeforeSceneLoad(&BorvaneSDK::OnInit);
}
