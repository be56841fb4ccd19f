// The output reader on large listings in the standard layout, in MB/s of
// listing: a 100-step sweep of a dipole with a full-sphere pattern (37 x 73
// points) per step, and the 30-step sweep of the 1,000-segment timing deck.
// Each listing is made once at start: nec2c runs the deck and the engine
// adapter's rewrite (the code exe/ZemioNec runs) turns its listing into the
// standard layout. For comparison, the platform's byte-wise line reader
// alone on the same listing (the reader reads through its own buffer).
// docs/BENCHMARKS.md records the figures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BenchSupport.h"
#include "model/Tables.h"
#include "platform/core/FileNumbers.h"
#include "run/ReadOut.h"
#include "shell/lib/FileHelpers.h"

namespace fs = std::filesystem;

namespace {

// A dipole swept over 100 frequencies with a full-sphere pattern per step.
const char* kSweepDeck =
    "CM Dipole, 100-step sweep with a full-sphere pattern per step\r\n"
    "CE\r\n"
    "GW 1 21 0 -5.2 0 0 5.2 0 .001\r\n"
    "GE 0\r\n"
    "FR 0 100 0 0 10 .1\r\n"
    "EX 0 1 11 0 1 0\r\n"
    "RP 0 37 73 1000 0 0 5 5\r\n"
    "EN\r\n";

const benchsupport::ListingRoot& Root() {
    static const benchsupport::ListingRoot root(
        {{"sweep100", kSweepDeck},
         {"grid1012sweep30",
          benchsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/adapter/time-sweep30.nec")}});
    return root;
}

void ReadListing(benchmark::State& state, const std::string& name) {
    Root().Open(name);
    for (auto _ : state) {
        ForgetListing();  // a first read, as after a run
        if (ReadOut(0) != -1) state.SkipWithError("the listing was not read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Root().Size(name)));
    state.counters["steps"] = NrSteps;
    state.counters["MB"] = static_cast<double>(Root().Size(name)) / 1e6;
}

// The platform's line reader alone over the listing.
void PlatformLines(benchmark::State& state, const std::string& name) {
    Root().Open(name);
    const std::string path = OutPath();
    std::string line;
    for (auto _ : state) {
        OpenF(kOutFile, path, 1);
        std::size_t n = 0;
        while (LineIn(kOutFile, line)) n += line.size();
        benchmark::DoNotOptimize(n);
        platform::CloseFile(kOutFile);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Root().Size(name)));
}

}  // namespace

BENCHMARK_CAPTURE(ReadListing, sweep100_fullsphere, std::string("sweep100"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadListing, grid1012_sweep30, std::string("grid1012sweep30"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlatformLines, sweep100_fullsphere, std::string("sweep100"))->Unit(benchmark::kMillisecond);
