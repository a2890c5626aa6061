// The runway executable of a developer build: the game's start-up wired in order, then
// the developer tools on top.
#include "devtools/DevTools.h"
#include "platform/app/Application.h"
#include "shell/GameStartup.h"

int main(int argc, char** argv) {
  GameStartup::Register();
  DevTools::Register();
  return rw::Application::Main(argc, argv);
}
