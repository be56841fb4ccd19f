// The output reader on large listings in the standard layout, in MB/s of
// listing: a 100-step sweep of a dipole with a full-sphere pattern (37 x 73
// points) per step, and the 30-step sweep of the 1,000-segment timing deck,
// whole and cut a third of the way as the engine's death cuts it.
// Each listing is made once at start: nec2c runs the deck and the engine
// adapter's rewrite (the code exe/ZemioNec runs) turns its listing into the
// standard layout. For comparison, the platform's byte-wise line reader
// alone on the same listing (the reader reads through its own buffer).
// docs/BENCHMARKS.md records the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "run/ReadOut.h"
#include "shell/lib/Fields.h"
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

// The 30-step grid listing cut a third of the way, at a line end, with the
// line the engine adapter adds when nec2c is killed there: out/cut30.out.
const std::string& CutListing() {
    static const std::string name = [] {
        const std::string full = benchsupport::ReadFile(Root().path() / "out/grid1012sweep30.out");
        const std::size_t cut = full.find("\r\n", full.size() / 3) + 2;
        benchsupport::WriteFile(Root().path() / "out/cut30.out",
                                full.substr(0, cut) + " ERROR: nec2c was ended by signal 9\r\n");
        return std::string("cut30");
    }();
    return name;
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
    // The loading time the main window's comment list shows, in seconds.
    state.counters["shown_s"] = Val(DeckView.LstComm.back().substr(19));
}

// The cut listing shows two boxes (the engine's error and the missing run
// time); each waits half a second for the user, as one reads it. The CPU
// time and the loading time shown are the reader's alone.
void ReadCutListing(benchmark::State& state) {
    const std::string& name = CutListing();
    struct Reader : platform::ScriptedDialogs {
        int MsgBox(const std::string& text, int buttons, const std::string& title) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return ScriptedDialogs::MsgBox(text, buttons, title);
        }
    } user;
    ReadListing(state, name);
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
BENCHMARK(ReadCutListing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlatformLines, sweep100_fullsphere, std::string("sweep100"))->Unit(benchmark::kMillisecond);
