// Writing the propagation antenna file of function 13 (360 azimuths x 91
// elevations, 32,760 gains) from the listing of a 21-segment dipole, against
// the bare nec2c run that made that listing: the writer should take at most
// half of the engine's time. docs/BENCHMARKS.md records the figures.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchSupport.h"
#include "hfprop/lib/ItsAnt.h"
#include "model/Tables.h"

namespace {

const char* kDeck =
    "CM Dipole with the pattern request of function 13\r\n"
    "CE\r\n"
    "GW 1 21 0 -5.2 0 0 5.2 0 .001\r\n"
    "GE 0\r\n"
    "FR 0 1 0 0 14.2 0\r\n"
    "EX 0 1 11 0 1 0\r\n"
    "RP 0 91 360 1000 90 360 -1 -1\r\n"
    "EN\r\n";

const benchsupport::ListingRoot& Root() {
    static const benchsupport::ListingRoot root({{"dipole", kDeck}});
    return root;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void WriteType13(benchmark::State& state) {
    Root().Open("dipole");
    GenMode = 13;
    Freq = 14.2;
    const std::string folder = RootDir + "run/";
    double bare = 0;
    for (auto _ : state) {
        if (WritItsAnt(folder, "dipole", ".n13") != -1)
            state.SkipWithError("the antenna file was not written");
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        benchsupport::RunNec2c(Root().path() / "run");
        bare += Seconds(std::chrono::steady_clock::now() - t0);
        state.ResumeTiming();
    }
    state.counters["bare_nec2c_ms"] = 1e3 * bare / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(WriteType13)->Unit(benchmark::kMillisecond);
