// R on a large listing of several runs: the output reader reading run k of
// a listing of 28 runs (a dipole fed at another segment in each run, the
// currents of three segments printed (PT), a pattern of 181 x 361 points
// per run, about 200 MB), as the main window's
// R asks for it: the first R after the listing was opened, and every later
// one, against reading the listing for the first time and against reading a
// listing of that one run alone. Both layouts: nec2c's own (a
// user's own run opened as a model, deck beside it), which the reader
// rewrites, and the standard layout of the program's own runs. Each
// listing is made once at start. docs/BENCHMARKS.md records the figures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BenchSupport.h"
#include "model/Tables.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/adapter/ListingRewriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 28;

std::string Deck(int runs) {
    std::string deck =
        "CM Dipole fed at another segment in each run\r\nCE\r\nGW 1 41 0 0 -0.5 0 0 0.5 .002\r\n"
        "GE 0\r\nFR 0 1 0 0 144 0\r\nPT 0 1 10 12\r\n";
    for (int k = 1; k <= runs; ++k)
        deck += "EX 0 1 " + std::to_string(k + 3) + " 0 1 0\r\nRP 0 181 361 1000 0 0 1 1\r\n";
    return deck + "EN\r\n";
}

// models/<name>.out in nec2c's own layout with its deck beside it, and
// out/<name>.out in the standard layout, for the deck of runs runs.
class RunsRoot : public benchsupport::BenchRoot {
public:
    RunsRoot() : BenchRoot({"exe", "out", "run", "models"}) {
        for (const char* exe : {"exe/Nec2d.exe", "exe/Nec2d11k.exe"})
            benchsupport::WriteFile(path() / exe, "");
        for (const auto& [name, runs] : {std::pair{"runs28", kRuns}, std::pair{"run1", 1}}) {
            const std::string deck = Deck(runs);
            benchsupport::WriteFile(path() / "run/deck.nec", deck);
            if (benchsupport::RunNec2c(path() / "run").exitStatus != 0)
                throw std::runtime_error("nec2c failed");
            const std::string own = benchsupport::ReadFile(path() / "run/raw.out");
            benchsupport::WriteFile(path() / "models" / (std::string(name) + ".out"), own);
            benchsupport::WriteFile(path() / "models" / (std::string(name) + ".nec"), deck);
            benchsupport::WriteFile(path() / "out" / (std::string(name) + ".out"),
                                    adapter::RewriteListing(own));
        }
    }

    // The model of that name, from its listing in nec2c's layout (own) or
    // from the program's run (the standard layout).
    void Open(const std::string& name, bool own) const {
        benchsupport::StartState(path());
        ModelDir = own ? (path() / "models").string() + "/" : RootDir;
        ModelName = name;
        ModelExt = own ? ".out" : ".nec";
    }
    double Megabytes(const std::string& name, bool own) const {
        return static_cast<double>(fs::file_size(own ? path() / "models" / (name + ".out")
                                                     : path() / "out" / (name + ".out"))) /
               1e6;
    }
};

const RunsRoot& Root() {
    static const RunsRoot root;
    return root;
}

// The first read of run 2, nothing kept of the listing before it.
void FirstRead(benchmark::State& state, bool own) {
    Root().Open("runs28", own);
    for (auto _ : state) {
        ForgetListing();
        if (ReadOut(0, 2) != -1) state.SkipWithError("the listing was not read");
    }
    state.counters["MB"] = Root().Megabytes("runs28", own);
}

// The first R: run 2 read after the listing was opened (run 1 read, nothing
// kept of the listing before that).
void FirstR(benchmark::State& state, bool own) {
    Root().Open("runs28", own);
    for (auto _ : state) {
        state.PauseTiming();
        ForgetListing();
        const bool opened = ReadOut(0, 1) == -1;
        state.ResumeTiming();
        if (!opened || ReadOut(0, 2) != -1 || RunShown != 2) state.SkipWithError("the run was not read");
    }
    state.counters["MB"] = Root().Megabytes("runs28", own);
}

// Every later R: run after run, each read on its own.
void NextRun(benchmark::State& state, bool own) {
    Root().Open("runs28", own);
    ReadOut(0, 1);
    ReadOut(0, 2);
    int run = 2;
    for (auto _ : state) {
        run = run % kRuns + 1;
        if (ReadOut(0, run) != -1 || RunShown != run) state.SkipWithError("the run was not read");
    }
    state.counters["MB"] = Root().Megabytes("runs28", own);
}

// The yardstick: a listing of one such run, read again as R reads it.
void OneRun(benchmark::State& state, bool own) {
    Root().Open("run1", own);
    ReadOut(0, 1);
    for (auto _ : state) {
        if (ReadOut(0, 1) != -1) state.SkipWithError("the listing was not read");
    }
    state.counters["MB"] = Root().Megabytes("run1", own);
}

}  // namespace

BENCHMARK_CAPTURE(FirstRead, nec2c_layout, true)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(FirstR, nec2c_layout, true)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(NextRun, nec2c_layout, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneRun, nec2c_layout, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstRead, standard_layout, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstR, standard_layout, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(NextRun, standard_layout, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneRun, standard_layout, false)->Unit(benchmark::kMillisecond);
