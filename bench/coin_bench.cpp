// Reading a stored coin balance: decimal text of n digits into the big integer, as
// GameData.CoinCount does on every read. A huge stored balance must not slow start-up.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/BigInteger.h"

namespace {

void BM_ParseCoinBalance(benchmark::State& state) {
  std::string text(static_cast<size_t>(state.range(0)), '7');
  text[0] = '-';
  for (auto _ : state) benchmark::DoNotOptimize(ParseBigInteger(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseCoinBalance)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_PrintCoinBalance(benchmark::State& state) {
  const BigInteger v = *ParseBigInteger(std::string(static_cast<size_t>(state.range(0)), '7'));
  for (auto _ : state) benchmark::DoNotOptimize(ToDecimalString(v));
}
BENCHMARK(BM_PrintCoinBalance)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
