// Level01 loaded again and again through the level flow's own set-up, headless, as a long
// autoplay run does: the resident memory the process gains per load once warm (target:
// flat), and the animator bindings still recorded (target: those of one level).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataPaths.h"
#include "services/EventHandler.h"
#include "shell/LevelManager.h"

namespace {

using namespace rw;

std::filesystem::path AssetsDir() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "assets";
}

// Resident set of the whole process, in KB.
double ResidentKb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BM_LevelReload(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  DataPaths::SetPackagedDir(AssetsDir());
  {
    World world;
    GameObject* flow = world.CreateGameObject("LevelManager");
    DontDestroyOnLoad(flow);
    auto* manager = flow->AddComponent<LevelManager>();
    auto load = [&] {
      auto op = SceneManager::LoadScene("Level01");
      while (!op->isDone()) world.Frame(0.02f);
      manager->InitPlayer();
      for (int i = 0; i < 30; ++i) world.Frame(0.02f);  // the fans bind their clips as they start
    };
    for (int i = 0; i < 20; ++i) load();  // caches and pools grown
    const double before = ResidentKb();
    for (auto _ : state) load();
    const double grown = ResidentKb() - before;
    state.counters["rss_kb_per_load"] = benchmark::Counter(grown, benchmark::Counter::kAvgIterations);
    state.counters["rss_kb_grown"] = grown;
    state.counters["binding_records"] = static_cast<double>(EventHandler::Instance()->eventContainer.size());
  }
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LevelReload)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
