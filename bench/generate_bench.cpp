// What a Generate run adds to the engine's own time: one far-field run of a
// small dipole from F7's pipeline (GenRun: the deck read with its working
// deck written, the control cards rewritten, the engine started through
// exe/Zemio.sh and the engine adapter, the listing moved) to the loaded
// tables (ReadOut, as the load step after the run), against a bare nec2c
// run of the same working deck. The two run in turn in every iteration, so
// that a busy machine slows both alike; the counters give the bare run's
// time and the difference per iteration. docs/BENCHMARKS.md records the
// figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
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

// The program's state after start-up with the dipole opened, every dialog
// answered at once; false when the deck could not be read.
bool OpenDipole(const GenerateRoot& root) {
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
    ModelName = "dipole";
    ModelExt = ".nec";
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
    if (!OpenDipole(root) || !GenerateOnce()) {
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

}  // namespace

BENCHMARK(GenerateRun)->UseManualTime()->Iterations(100)->Repetitions(5)->Unit(benchmark::kMillisecond);
