// One million numbers through the mask formatter, the fitted deck form and
// the lenient parse: the deck loader, the deck writers and the listing
// reader spend their time here.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"

namespace {

constexpr int kCount = 1'000'000;

// Values spread over the magnitudes decks and listings hold (1e-6 .. 1e6),
// both signs, from a fixed seed so every run measures the same work.
const std::vector<double>& Values() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        v.reserve(kCount);
        std::uint64_t state = 12345;
        for (int i = 0; i < kCount; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
            const double magnitude = std::pow(10.0, unit * 12 - 6);
            v.push_back(i % 2 ? -magnitude : magnitude);
        }
        return v;
    }();
    return values;
}

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.reserve(kCount);
        for (double x : Values()) t.push_back(" " + FmtNum(x, 10) + "\t");
        return t;
    }();
    return texts;
}

void FormatAll(benchmark::State& state, const char* mask) {
    const auto& values = Values();
    for (auto _ : state)
        for (double x : values) benchmark::DoNotOptimize(FmtDbl(x, mask));
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FmtDblFixedMask(benchmark::State& state) { FormatAll(state, "##0.000"); }
void BM_FmtDblExponentMask(benchmark::State& state) { FormatAll(state, " 0.0###e+0"); }
void BM_FmtDblGeneral(benchmark::State& state) { FormatAll(state, ""); }

void BM_FmtNumDeckWidth(benchmark::State& state) {
    const auto& values = Values();
    for (auto _ : state)
        for (double x : values) benchmark::DoNotOptimize(FmtNum(x, 10));
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Val(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(Val(t));
    state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

BENCHMARK(BM_FmtDblFixedMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FmtDblExponentMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FmtDblGeneral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FmtNumDeckWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Val)->Unit(benchmark::kMillisecond);
