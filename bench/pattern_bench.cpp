// The output reader on a listing dominated by its pattern tables, in MB/s
// of listing: a dipole swept over 20 frequencies with a full-sphere pattern
// at 1-degree resolution (181 x 361 = 65,341 points) per step, read with
// the point capacity raised to hold one step's table. The listing is made
// once at start: nec2c runs the deck and the engine adapter's rewrite turns
// its listing into the standard layout. docs/BENCHMARKS.md records the
// figures.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchSupport.h"
#include "model/Tables.h"
#include "run/ReadOut.h"

namespace {

const char* kDeck =
    "CM Dipole, 20-step sweep with a 1-degree full-sphere pattern per step\r\n"
    "CE\r\n"
    "GW 1 21 0 -5.2 0 0 5.2 0 .001\r\n"
    "GE 0\r\n"
    "FR 0 20 0 0 13.2 .1\r\n"
    "EX 0 1 11 0 1 0\r\n"
    "RP 0 181 361 1000 0 0 1 1\r\n"
    "EN\r\n";

constexpr int kPoints = 181 * 361;

const benchsupport::ListingRoot& Root() {
    static const benchsupport::ListingRoot root({{"sweep20", kDeck}});
    return root;
}

void ReadPatternSweep(benchmark::State& state) {
    Root().Open("sweep20");
    PntCap = kPoints;  // MXPNTS: one step's table without thinning
    for (auto _ : state) {
        ForgetListing();  // a first read, as after a run
        if (ReadOut(0) != -1) state.SkipWithError("the listing was not read");
    }
    if (PntCnt != kPoints || NrSteps != 20) state.SkipWithError("the patterns were not loaded in full");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Root().Size("sweep20")));
    state.counters["MB"] = static_cast<double>(Root().Size("sweep20")) / 1e6;
    state.counters["points"] = static_cast<double>(PntCnt) * NrSteps;
}

}  // namespace

BENCHMARK(ReadPatternSweep)->Unit(benchmark::kMillisecond);
