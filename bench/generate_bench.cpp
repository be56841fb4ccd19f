// What a Generate run adds to the engine's own time: one far-field run of a
// small dipole from F7's pipeline (GenRun: the deck read with its working
// deck written, the control cards rewritten, the engine started through
// exe/Zemio.sh and the engine adapter, the listing moved) to the loaded
// tables (ReadOut, as the load step after the run), against a bare nec2c
// run of the same working deck. The two run in turn in every iteration, so
// that a busy machine slows both alike; the counters give the bare run's
// time and the difference per iteration. And a deck of 1 GB of comment
// lines opened and run, in bounded memory. docs/BENCHMARKS.md records the
// figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "model/CvtUnix.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "run/ChkGen.h"
#include "run/GenRun.h"
#include "run/ReadOut.h"
#include "shell/lib/Units.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A half-wave dipole in free space, 21 segments.
const char* kDipole =
    "CM Half-wave dipole for 14.2 MHz in free space\r\n"
    "CE\r\n"
    "GW 1 21 0 -5.2 0 0 5.2 0 .001\r\n"
    "GE 0\r\n"
    "EX 0 1 11 0 1 0\r\n"
    "FR 0 1 0 0 14.2 0\r\n"
    "RP 0 37 73 1000 0 0 5 5\r\n"
    "EN\r\n";

// A root folder laid out as the program's: exe/ with the engine script, the
// size classes and the built adapter, models/dipole.nec the model; bare/
// for nec2c on its own.
class GenerateRoot : public benchsupport::BenchRoot {
public:
    GenerateRoot() : BenchRoot({"exe", "out", "models", "bare"}) {
        fs::copy(fs::path(ZEMIO_SOURCE_DIR) / "apps/exe", path() / "exe", fs::copy_options::recursive);
        fs::copy_file(fs::path(ZEMIO_ADAPTER_DIR) / "ZemioNec", path() / "exe/ZemioNec");
        benchsupport::WriteFile(path() / "models/dipole.nec", kDipole);
    }
};

// The program's state after start-up with the model opened, every dialog
// answered at once; false when the deck could not be read.
bool OpenModel(const GenerateRoot& root, const std::string& name) {
    static platform::ScriptedDialogs dialogs;
    RootDir = root.path().string() + "/";
    fs::current_path(root.path());
    ResetSettings();
    BuildEngTab();
    ResetModelTables();
    ResetResults();
    ResetGenRequest();
    EngineNo = 1;
    AngStyle = 0;
    ModelDir = RootDir + "models/";
    ModelName = name;
    ModelExt = ".nec";
    CvtUnix(-1);
    return ReadInp(0);
}

// What the Generate dialog stores for a far-field run at 10 degrees.
void FarFieldRequest() {
    GenMode = 2;
    GenFreq = 0;
    PatOpt = 3;
    Xnda = 1000;
    AngRes = 10;
    FwdThe = 90;
    FwdPhi = 0;
    BackThe = 90;
    BackPhi = 180;
}

// F7's run and the load step after it; false when either failed.
bool GenerateOnce() {
    FarFieldRequest();
    if (GenRun() != -1) return false;
    WirCap = 11001;
    DimArrays(WirCap, 0);
    return ReadOut(0) == -1;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Measure(benchmark::State& state, const GenerateRoot& root) {
    if (!OpenModel(root, "dipole") || !GenerateOnce()) {
        state.SkipWithError("the Generate run failed");
        return;
    }
    // The bare run takes the working deck the run handed to the engine.
    benchsupport::WriteFile(root.path() / "bare/deck.nec",
                            adapter::DeckWithEnd(benchsupport::ReadFile(root.path() / "out/dipole.inp")));
    double bare = 0, generate = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const adapter::ProgramRun run = benchsupport::RunNec2c(root.path() / "bare");
        const auto t1 = Clock::now();
        const bool generated = GenerateOnce();
        const auto t2 = Clock::now();
        if (!run.started || run.exitStatus != 0 || !generated) {
            state.SkipWithError("a run failed");
            break;
        }
        bare += Seconds(t1 - t0);
        generate += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_nec2c_ms"] = 1e3 * bare / n;
    state.counters["added_ms"] = 1e3 * (generate - bare) / n;
    state.counters["points"] = PntCnt;
}

// The run folder is the working folder while the program runs in it.
void GenerateRun(benchmark::State& state) {
    const fs::path oldDir = fs::current_path();
    GenerateRoot root;
    Measure(state, root);
    fs::current_path(oldDir);
}

// A deck of 1 GB: 11.6 million comment lines of 86 bytes, then the dipole,
// generated into the temporary folder. It is opened as the program opens a
// model (the LF check, then the deck read: SY pre-processor, run
// preparation, loader) and run as F7 runs it (GenRun through the adapter and
// nec2c, which echoes every comment into its listing, then the load step's
// ReadOut). The counters give each step's time and the program's peak
// memory in it (the high water mark, reset before the step).
void LongDeckOpenAndRun(benchmark::State& state) {
    constexpr long kLines = 11600000;
    const fs::path oldDir = fs::current_path();
    GenerateRoot root;
    {
        std::ofstream deck(root.path() / "models/long.nec", std::ios::binary);
        const std::string line = "CM " + std::string(81, 'c') + "\r\n";
        for (long i = 0; i < kLines; ++i) deck << line;
        const std::string dipole = kDipole;
        deck << dipole.substr(dipole.find("CE"));
    }
    const auto seconds = [](auto since) { return Seconds(Clock::now() - since); };
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const auto open = Clock::now();
        if (!OpenModel(root, "long") || WirCnt != 1) {
            state.SkipWithError("the deck did not open");
            break;
        }
        state.counters["open_s"] = seconds(open);
        state.counters["open_peak_MB"] = static_cast<double>(benchsupport::PeakKiB()) / 1024;
        std::ofstream("/proc/self/clear_refs") << "5";
        const auto run = Clock::now();
        if (!GenerateOnce()) {
            state.SkipWithError("the run failed");
            break;
        }
        state.counters["run_s"] = seconds(run);
        state.counters["run_peak_MB"] = static_cast<double>(benchsupport::PeakKiB()) / 1024;
        state.SetIterationTime(seconds(open));
    }
    state.counters["listing_MB"] = static_cast<double>(fs::file_size(root.path() / "out/long.out")) / 1e6;
    fs::current_path(oldDir);
}

}  // namespace

BENCHMARK(GenerateRun)->UseManualTime()->Iterations(100)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(LongDeckOpenAndRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
