// The output reader on large listings in the standard layout, in MB/s of
// listing: a 100-step sweep of a dipole with a full-sphere pattern (37 x 73
// points) per step, and the 30-step sweep of the 1,000-segment timing deck.
// Each listing is made once at start: nec2c runs the deck and the engine
// adapter's rewrite (the code exe/ZemioNec runs) turns its listing into the
// standard layout. For comparison, the platform's byte-wise line reader
// alone on the same listing (the reader reads through its own buffer).
// docs/BENCHMARKS.md records the figures.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/adapter/EngineAdapter.h"
#include "run/adapter/ListingRewriter.h"
#include "run/adapter/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

// A root folder with the standard-layout listings out/<name>.out and the
// smallest engine size class in exe/.
class BenchRoot {
public:
    BenchRoot() {
        std::string pattern = (fs::temp_directory_path() / "zemio-reader-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        fs::create_directories(m_path / "exe");
        fs::create_directories(m_path / "out");
        fs::create_directories(m_path / "run");
        std::ofstream(m_path / "exe/Nec2d.exe");
        std::ofstream(m_path / "exe/Nec2d11k.exe");
        Make("sweep100", kSweepDeck);
        Make("grid1012sweep30", ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/adapter/time-sweep30.nec"));
    }
    ~BenchRoot() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    std::uintmax_t Size(const std::string& name) const {
        return fs::file_size(m_path / "out" / (name + ".out"));
    }

private:
    void Make(const std::string& name, const std::string& deck) {
        std::ofstream(m_path / "run/deck.nec", std::ios::binary) << adapter::DeckWithEnd(deck);
        const auto run =
            adapter::RunProgram("nec2c", {"nec2c", "-i", "deck.nec", "-o", "raw.out"}, m_path / "run");
        if (!run.started || run.exitStatus != 0) throw std::runtime_error("nec2c failed: " + run.errorText);
        std::ofstream(m_path / "out" / (name + ".out"), std::ios::binary)
            << adapter::RewriteListing(ReadFile(m_path / "run/raw.out"));
    }

    fs::path m_path;
};

BenchRoot& Root() {
    static BenchRoot root;
    return root;
}

// The program's state as after start-up, with the model named name.
void Prepare(const std::string& name) {
    static platform::ScriptedDialogs dialogs;
    RootDir = Root().path().string() + "/";
    ResetSettings();
    BuildEngTab();
    ResetModelTables();
    ResetResults();
    ModelDir = RootDir;
    ModelName = name;
    ModelExt = ".nec";
}

void ReadListing(benchmark::State& state, const std::string& name) {
    Prepare(name);
    for (auto _ : state) {
        if (ReadOut(0) != -1) state.SkipWithError("the listing was not read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Root().Size(name)));
    state.counters["steps"] = NrSteps;
    state.counters["MB"] = static_cast<double>(Root().Size(name)) / 1e6;
}

// The platform's line reader alone over the listing.
void PlatformLines(benchmark::State& state, const std::string& name) {
    Prepare(name);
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
