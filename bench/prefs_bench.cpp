// Cost of the key-value store's write-through: every SetInt is one durable SQLite
// commit (WAL, full sync) to a file in a temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/storage/Prefs.h"

namespace fs = std::filesystem;
using rw::Prefs;

namespace {

// Opens a fresh store in its own temporary folder and removes it afterwards.
struct TempStore {
  fs::path dir;
  TempStore() {
    dir = fs::temp_directory_path() / ("runway-prefs-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    Prefs::Open(dir / "prefs.sqlite");
    // A store the size the game keeps: a few dozen keys.
    for (int i = 0; i < 40; ++i) Prefs::SetString("key" + std::to_string(i), "2024-3-7-" + std::to_string(i));
  }
  ~TempStore() {
    Prefs::Close();
    fs::remove_all(dir);
  }
};

void BM_SetInt(benchmark::State& state) {
  TempStore store;
  int i = 0;
  for (auto _ : state) Prefs::SetInt("level", ++i);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->UseRealTime();

void BM_SetString(benchmark::State& state) {
  TempStore store;
  int i = 0;
  for (auto _ : state) Prefs::SetString("coinCount", std::to_string(1000000000000LL + ++i));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetString)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  TempStore store;
  Prefs::SetInt("level", 7);
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("level", 1));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
