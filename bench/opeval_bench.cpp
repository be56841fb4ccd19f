// What one evaluation of the optimizer adds to the engine's own time: the
// working deck written with the new SY value (ModiSY), the deck read and the
// engine started through exe/Zemio.sh and the engine adapter (Op.RunNec),
// the listing read (ReadOut), the score, a grid row, a log line and the
// redraw of the other windows (Op.UpdateForms, offscreen), against a bare
// nec2c run of the same working deck. The two run in turn in every
// iteration, so that a busy machine slows both alike. Two decks: a small
// dipole and the 1012-segment grid of the adapter's timing tests.
// docs/BENCHMARKS.md records the figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "model/ReadInp.h"
#include "platform/core/FileNumbers.h"
#include "run/ChkGen.h"
#include "run/ReadOut.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Units.h"
#include "tools/optimizer/Op.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const char* kDipole =
    "CM free-space dipole\r\nCE\r\nSY len=10.5\r\nGW 1 21 0 0 -len/2 0 0 len/2 .001\r\nGE 0\r\n"
    "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";

class EvalRoot : public benchsupport::BenchRoot {
public:
    explicit EvalRoot(const std::string& deck) : BenchRoot({"exe", "out", "models", "bare"}) {
        fs::copy(fs::path(ZEMIO_SOURCE_DIR) / "apps/exe", path() / "exe", fs::copy_options::recursive);
        fs::copy_file(fs::path(ZEMIO_ADAPTER_DIR) / "ZemioNec", path() / "exe/ZemioNec");
        benchsupport::WriteFile(path() / "models/model.nec", deck);
    }
};

// The grid deck with a symbol to vary (no card uses it).
std::string GridDeck() {
    std::string deck =
        benchsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/adapter/time-grid-1012.nec");
    const auto ce = deck.find("CE");
    return deck.insert(deck.find('\n', ce) + 1, "SY len=10.5\r\n");
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Measure(benchmark::State& state, const std::string& deck) {
    const fs::path oldDir = fs::current_path();
    EvalRoot root(deck);
    static platform::ScriptedDialogs dialogs;
    RootDir = root.path().string() + "/";
    fs::current_path(root.path());
    ResetSettings();
    BuildEngTab();
    ResetModelTables();
    ResetResults();
    ResetGenRequest();
    EngineNo = 1;
    ModelDir = RootDir + "models/";
    ModelName = "model";
    ModelExt = ".nec";
    if (!ReadInp(0)) {
        state.SkipWithError("the deck could not be read");
        return;
    }
    Op& op = Op::Load();
    op.LstClick("len", "", "");
    OptMode = 0;
    GridXYZ[3] = 14.2;
    op.OptDir = ModelDir + "opt/";
    fs::create_directories(op.OptDir);
    const std::string ref = op.OptDir + "model.ref", work = op.OptDir + "model.opt";
    OpenF(9, ModelDir + "Optimizer.log", 2);
    if (!ModiRP(ModelDir + "model.nec", ref, {})) state.SkipWithError("no reference deck");
    std::array<double, 8> weights{}, reference{}, values{}, shown{};
    weights[1] = 1;
    OptRows rows;
    auto evaluate = [&](int n) {
        op.VarVal[1] = 10.5 + 0.001 * n;
        if (!ModiSY(ref, work, op.VarName, op.VarVal, 1, -1) || !op.RunNec(op.OptDir, "model", ".opt") ||
            ReadOut(0) != -1)
            return false;
        ScoreFom(weights, reference, values, shown, true);
        op.GridAdd(op.GrdR, rows, 0, n, std::vector<double>(shown.begin(), shown.end()), 7, "");
        for (const std::string& line : LogRow(0, 1, 0, n, op.VarVal, 1, shown, "1\t2"))
            platform::PrintLine(9, line);
        op.UpdateForms();
        return true;
    };
    if (!evaluate(0)) {
        state.SkipWithError("the first evaluation failed");
        return;
    }
    benchsupport::WriteFile(root.path() / "bare/deck.nec",
                            adapter::DeckWithEnd(benchsupport::ReadFile(root.path() / "out/model.inp")));
    double bare = 0, eval = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const adapter::ProgramRun run = benchsupport::RunNec2c(root.path() / "bare");
        const auto t1 = Clock::now();
        const bool evaluated = evaluate(++n);
        const auto t2 = Clock::now();
        if (!run.started || run.exitStatus != 0 || !evaluated) {
            state.SkipWithError("a run failed");
            break;
        }
        bare += Seconds(t1 - t0);
        eval += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    platform::CloseFile(9);
    const double count = static_cast<double>(state.iterations());
    state.counters["bare_nec2c_ms"] = 1e3 * bare / count;
    state.counters["added_ms"] = 1e3 * (eval - bare) / count;
    state.counters["added_pct"] = 100 * (eval - bare) / bare;
    Op::Unload();
    fs::current_path(oldDir);
}

void SmallDipole(benchmark::State& state) { Measure(state, kDipole); }
void Grid1012(benchmark::State& state) { Measure(state, GridDeck()); }

}  // namespace

BENCHMARK(SmallDipole)->UseManualTime()->Iterations(50)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Grid1012)->UseManualTime()->Iterations(3)->Repetitions(2)->Unit(benchmark::kMillisecond);
