// Cost of the idle-game texts: a million amounts spread over every suffix group a game reaches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "utilities/StringFormatter.h"

using namespace vorsk;

namespace {

// The exponent is drawn uniformly, not the amount, so every power of ten from 0.1 to 1e30 is
// equally likely; drawing amounts directly would put about nine tenths of them in the top decade.
// The fixed seed repeats the same list.
std::vector<double> Amounts(size_t n) {
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> exponent(-1.0, 30.0);
    std::vector<double> out(n);
    for (auto& v : out) v = std::pow(10.0, exponent(gen));
    return out;
}

void BM_ToIdleFormat_MillionAmounts(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles on an
    // iteration count.
    static const std::vector<double> amounts = Amounts(1'000'000);
    for (auto _ : state) {
        size_t total = 0;
        for (double v : amounts) total += StringFormatter::ToIdleFormat(v).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(amounts.size()));
}
BENCHMARK(BM_ToIdleFormat_MillionAmounts)->Unit(benchmark::kMillisecond);

// Uses the same amounts as the benchmark above, so a difference in time comes from the extra
// argument.
void BM_ToIdleFormat_ToNearest(benchmark::State& state) {
    static const std::vector<double> amounts = Amounts(1'000'000);
    for (auto _ : state) {
        size_t total = 0;
        for (double v : amounts) total += StringFormatter::ToIdleFormat(v, true).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(amounts.size()));
}
BENCHMARK(BM_ToIdleFormat_ToNearest)->Unit(benchmark::kMillisecond);

// The input grows with each iteration, reaching an hour after 96, so the mean covers texts for
// short and long durations.
void BM_ToHumanTimeFormat(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StringFormatter::ToHumanTimeFormat(seconds));
        seconds += 37.5;
    }
}
BENCHMARK(BM_ToHumanTimeFormat);

}  // namespace
