// The output reader on a listing dominated by its pattern tables, in MB/s
// of listing: a dipole swept over 20 frequencies with a full-sphere pattern
// at 1-degree resolution (181 x 361 = 65,341 points) per step, read with
// the point capacity raised to hold one step's table. The listing is made
// once at start: nec2c runs the deck and the engine adapter's rewrite turns
// its listing into the standard layout. docs/BENCHMARKS.md records the
// figures.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/adapter/EngineAdapter.h"
#include "run/adapter/ListingRewriter.h"
#include "run/adapter/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"

namespace fs = std::filesystem;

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

// A root folder holding out/sweep20.out and two engine size classes.
class BenchRoot {
public:
    BenchRoot() {
        std::string pattern = (fs::temp_directory_path() / "zemio-pattern-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        for (const char* sub : {"exe", "out", "run"}) fs::create_directories(m_path / sub);
        for (const char* exe : {"exe/Nec2d.exe", "exe/Nec2d11k.exe"}) std::ofstream(m_path / exe);
        std::ofstream(m_path / "run/deck.nec", std::ios::binary) << adapter::DeckWithEnd(kDeck);
        const auto run =
            adapter::RunProgram("nec2c", {"nec2c", "-i", "deck.nec", "-o", "raw.out"}, m_path / "run");
        if (!run.started || run.exitStatus != 0) throw std::runtime_error("nec2c failed: " + run.errorText);
        std::ifstream raw(m_path / "run/raw.out", std::ios::binary);
        std::stringstream text;
        text << raw.rdbuf();
        std::ofstream(m_path / "out/sweep20.out", std::ios::binary) << adapter::RewriteListing(text.str());
    }
    ~BenchRoot() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    std::uintmax_t Size() const { return fs::file_size(m_path / "out/sweep20.out"); }

private:
    fs::path m_path;
};

BenchRoot& Root() {
    static BenchRoot root;
    return root;
}

void ReadPatternSweep(benchmark::State& state) {
    static platform::ScriptedDialogs dialogs;
    RootDir = Root().path().string() + "/";
    ResetSettings();
    BuildEngTab();
    ResetModelTables();
    ResetResults();
    PntCap = kPoints;  // MXPNTS: one step's table without thinning
    ModelDir = RootDir;
    ModelName = "sweep20";
    ModelExt = ".nec";
    for (auto _ : state) {
        if (ReadOut(0) != -1) state.SkipWithError("the listing was not read");
    }
    if (PntCnt != kPoints || NrSteps != 20) state.SkipWithError("the patterns were not loaded in full");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Root().Size()));
    state.counters["MB"] = static_cast<double>(Root().Size()) / 1e6;
    state.counters["points"] = static_cast<double>(PntCnt) * NrSteps;
}

}  // namespace

BENCHMARK(ReadPatternSweep)->Unit(benchmark::kMillisecond);
