// What the batch runner adds per row: a batch of 50 copies of
// examples/dipole.nec run through the batch window (offscreen: each row's
// deck read, geometry redraw, Generate run through exe/Zemio.sh, the engine
// adapter and nec2c, listing read and segment check, status cell; the last
// row's model loaded into the windows at the end) against the same 50
// Generate runs with their listing reads, called directly. The two run in
// turn in every iteration, so that a busy machine slows both alike; the
// counters give both times per row and the difference. docs/BENCHMARKS.md
// records the figures.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "platform/core/EventPump.h"
#include "run/ChkGen.h"
#include "run/GenRun.h"
#include "run/ReadOut.h"
#include "shell/FrmBat.h"
#include "shell/ProgramWindows.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 50;

// A root folder laid out as the program's, with models/ holding the copies
// of the example dipole (d01.nec .. d50.nec).
class BatchRoot : public benchsupport::BenchRoot {
public:
    BatchRoot() : BenchRoot({"exe", "out", "models"}) {
        fs::copy(fs::path(ZEMIO_SOURCE_DIR) / "apps/exe", path() / "exe", fs::copy_options::recursive);
        fs::copy_file(fs::path(ZEMIO_ADAPTER_DIR) / "ZemioNec", path() / "exe/ZemioNec");
        const std::string dipole = benchsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
        for (int i = 1; i <= kRows; ++i) benchsupport::WriteFile(path() / "models" / Name(i), dipole);
    }
    static std::string Name(int i) { return (i < 10 ? "d0" : "d") + std::to_string(i) + ".nec"; }
};

// The program's state after start-up, with the window links installed and
// every dialog answered at once.
void StartUp(const BatchRoot& root) {
    static platform::ScriptedDialogs dialogs;
    static bool linked = false;
    if (!linked) InstallWindowLinks();
    linked = true;
    RootDir = root.path().string() + "/";
    fs::current_path(root.path());
    ResetCells();
    RootDir = root.path().string() + "/";
    ResetSettings();
    BuildEngTab();
    ResetModelTables();
    ResetResults();
    ResetGenRequest();
    ResetWinPos();
    WinMetrics = {60, 330, 300};
    EngineNo = 1;
    AngStyle = 0;
    ModelExt = ".nec";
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

// The rows' decks one after the other, as single Generate runs with their
// listing reads; false when one failed.
bool GenerateEach(const BatchRoot& root) {
    const GenRequest settings = GenRequest::Take();
    for (int i = 1; i <= kRows; ++i) {
        ModelDir = root.path().string() + "/models/";
        ModelName = BatchRoot::Name(i).substr(0, 3);
        ModelExt = ".nec";
        if (!ReadInp(0)) return false;
        settings.Restore();
        if (GenRun() != -1 || ReadOut(0) != -1) return false;
    }
    return true;
}

// The batch window's run of every row; false unless every row ended "Done.".
bool RunBatch(FrmBat& window) {
    window.RunBatch(-1);
    for (const BatchRow& row : window.List().rows)
        if (row[kBatStatus] != kBatchDone) return false;
    return window.List().Count() == kRows;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BatchRun(benchmark::State& state) {
    const fs::path oldDir = fs::current_path();
    {
        BatchRoot root;
        StartUp(root);
        FarFieldRequest();
        FrmBat& window = FrmBat::Load();
        window.show();
        for (int i = 1; i <= kRows; ++i)
            window.AddFile(root.path().string() + "/models/", BatchRoot::Name(i));
        const GenRequest settings = GenRequest::Take();
        double single = 0, batch = 0;
        for (auto _ : state) {
            settings.Restore();
            const auto t0 = Clock::now();
            const bool generated = GenerateEach(root);
            const auto t1 = Clock::now();
            settings.Restore();
            const bool ran = RunBatch(window);
            const auto t2 = Clock::now();
            if (!generated || !ran) {
                state.SkipWithError("a run failed");
                break;
            }
            single += Seconds(t1 - t0);
            batch += Seconds(t2 - t1);
            state.SetIterationTime(Seconds(t2 - t1));
        }
        const double rows = static_cast<double>(state.iterations()) * kRows;
        state.counters["generate_ms_per_row"] = 1e3 * single / rows;
        state.counters["batch_ms_per_row"] = 1e3 * batch / rows;
        state.counters["added_ms_per_row"] = 1e3 * (batch - single) / rows;
        FrmBat::Unload();
        platform::PumpEvents();
    }
    fs::current_path(oldDir);
}

}  // namespace

BENCHMARK(BatchRun)->UseManualTime()->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond);
