// Parsing a 10 MB MusicData table file (target: over 200 MB/s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "data/MusicData.h"
#include "data/TableWriter.h"
#include "platform/log/Log.h"

namespace {

// Rows shaped like the shipped ones: a numeric id, a clip name, three ints.
const std::string& TenMegabytes() {
  static const std::string bytes = [] {
    TableWriter rows;
    int32_t n = 0;
    while (rows.bytes().size() < 10u * 1024 * 1024) {
      char name[32];
      std::snprintf(name, sizeof name, "Sounds_effect_%06d", n);
      rows.WriteString(std::to_string(n + 1));
      rows.WriteString(name);
      rows.WriteInt32(1 + n % 2);
      rows.WriteInt32(0);
      rows.WriteInt32(n % 101);
      ++n;
    }
    TableWriter file;
    file.WriteHeader("MusicData", n, {"ID", "Name", "Type", "Default", "Size"},
                     {"string", "string", "int", "int", "int"}, {"key", "", "", "", ""});
    return file.bytes() + rows.bytes();
  }();
  return bytes;
}

void BM_ParseMusicData(benchmark::State& state) {
  const std::string& file = TenMegabytes();
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  size_t rows = 0;
  for (auto _ : state) {
    auto table = MusicData::Create(bytes, true);
    rows = table->GetKeyList().size();
    benchmark::DoNotOptimize(table);
    // Freeing the table is not part of parsing it.
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ParseMusicData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
