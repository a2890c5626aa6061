// The runway executable of a player's build: the start-up wired in order, no developer
// tools. (With the tools, the executable is built from devtools/main.cpp instead.)
#include "platform/app/AppPlugin.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "shell/GameStartup.h"

namespace {
// A player's build has no developer players, recorder or level pick: asking for them
// says so and stops.
class NoDevTools : public rw::AppPlugin {
 public:
  bool OnStart(const rw::AppOptions& options) override {
    const char* wanted = options.autoplay               ? "--autoplay"
                         : !options.recordFile.empty() ? "--record"
                         : options.level > 0           ? "--level"
                                                       : nullptr;
    if (!wanted) return true;
    rw::Log::Error(std::string("runway: ") + wanted + " needs the developer tools, which this build leaves out");
    return false;
  }
};
}  // namespace

int main(int argc, char** argv) {
  GameStartup::Register();
  rw::AppPlugin::Register<NoDevTools>();
  return rw::Application::Main(argc, argv);
}
