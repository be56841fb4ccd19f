// The engine adapter's overhead (the EN check, the start of ZemioNec as the
// program starts it, the listing rewrite alongside nec2c) against a bare
// nec2c run on the same deck, side by side: a small dipole, the same dipole
// with a full-sphere pattern (a 330 KB listing), a 1012-segment wire grid
// and a 30-step frequency sweep. nec2c's own run time varies by more than
// the adapter costs on a busy machine, so the overhead is also measured in
// its parts: the adapter run with a do-nothing engine (less the start of
// that engine alone) and the rewrite of the deck's listing. Beside the
// times, the adapter's peak memory on a listing of several hundred MB.
// docs/ENGINE_ADAPTER.md and docs/BENCHMARKS.md record the figures.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "BenchSupport.h"
#include "run/adapter/EngineAdapter.h"
#include "run/adapter/ListingRewriter.h"
#include "run/adapter/Process.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

using benchsupport::ReadFile;
using benchsupport::WriteFile;

// A root folder laid out as the program lays it out: exe/ with the script
// and the adapter, out/ with the deck, exe/nec2d.tmp naming deck and listing;
// bare/deck.nec the deck as the adapter hands it to nec2c.
class AdapterRoot : public benchsupport::BenchRoot {
public:
    explicit AdapterRoot(const std::string& deck) : BenchRoot({"exe", "out", "bare"}) {
        fs::copy_file(fs::path(ZEMIO_ADAPTER_DIR) / "ZemioNec", path() / "exe/ZemioNec");
        std::string text = ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/adapter" / (deck + ".nec"));
        WriteFile(path() / "out/BENCH.inp", text);
        WriteFile(path() / "bare/deck.nec", adapter::DeckWithEnd(text));
        WriteFile(path() / "exe/nec2d.tmp", "../out/BENCH.inp\r\n../out/BENCH.out\r\n");
    }
};

void Check(benchmark::State& state, const adapter::ProgramRun& run, int expected = 0) {
    if (!run.started || run.exitStatus != expected)
        state.SkipWithError(("run failed: " + run.errorText).c_str());
}

void Bare(benchmark::State& state, const std::string& deck) {
    AdapterRoot root(deck);
    for (auto _ : state) Check(state, benchsupport::RunNec2c(root.path() / "bare"));
}

// The adapter as the program starts it.
adapter::ProgramRun RunAdapter(const AdapterRoot& root) {
    const std::string program = (root.path() / "exe/ZemioNec").string();
    return adapter::RunProgram(program, {program, "gen", "Nec2d", "NOW"}, root.path());
}

void AdapterRuns(benchmark::State& state, const std::string& deck, int expected) {
    AdapterRoot root(deck);
    for (auto _ : state) Check(state, RunAdapter(root), expected);
}

void Adapter(benchmark::State& state, const std::string& deck) { AdapterRuns(state, deck, 0); }

// The adapter with "true" as its engine: everything but nec2c's run and the
// rewrite of a real listing (an engine that prints nothing leaves none).
void AdapterStart(benchmark::State& state, const std::string& deck) {
    setenv("ZEMIO_NEC2C", "true", 1);
    AdapterRuns(state, deck, adapter::kNoListing);
    unsetenv("ZEMIO_NEC2C");
}

void EngineStart(benchmark::State& state, const std::string& deck) {
    AdapterRoot root(deck);
    for (auto _ : state) Check(state, adapter::RunProgram("true", {"true"}, root.path() / "bare"));
}

// The rewrite of the listing nec2c prints for the deck.
void Rewrite(benchmark::State& state, const std::string& deck) {
    AdapterRoot root(deck);
    benchsupport::RunNec2c(root.path() / "bare");
    std::string raw = ReadFile(root.path() / "bare/raw.out");
    for (auto _ : state) benchmark::DoNotOptimize(adapter::RewriteListing(raw));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}

// The children's CPU time so far, user and system, in seconds.
double ChildrenCpu() {
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

// Whole processes as the program meets them, alternating in every
// iteration so that the machine's load falls on both alike: nec2c on the
// deck, then the same deck through the program placed between (the adapter
// with nec2c behind it, or a program that only starts nec2c and waits). The
// counters give each one's wall and CPU time per run (CPU time from the
// children's resource use, which the machine's load hardly changes) and the
// differences.
void Alternating(benchmark::State& state, const AdapterRoot& root,
                 const std::function<adapter::ProgramRun()>& between) {
    using Clock = std::chrono::steady_clock;
    double wall[2] = {0, 0}, cpu[2] = {0, 0};
    const auto timed = [&](int which, const auto& run) {
        const double cpu0 = ChildrenCpu();
        const auto t0 = Clock::now();
        Check(state, run());
        wall[which] += std::chrono::duration<double>(Clock::now() - t0).count();
        cpu[which] += ChildrenCpu() - cpu0;
    };
    for (auto _ : state) {
        timed(0, [&] { return benchsupport::RunNec2c(root.path() / "bare"); });
        timed(1, between);
    }
    const double n = static_cast<double>(state.iterations()) / 1e3;  // per run, in ms
    state.counters["bare_ms"] = wall[0] / n;
    state.counters["through_ms"] = wall[1] / n;
    state.counters["added_ms"] = (wall[1] - wall[0]) / n;
    state.counters["bare_cpu_ms"] = cpu[0] / n;
    state.counters["added_cpu_ms"] = (cpu[1] - cpu[0]) / n;
}

void AlternatingAdapter(benchmark::State& state, const std::string& deck) {
    AdapterRoot root(deck);
    Alternating(state, root, [&] { return RunAdapter(root); });
}

// The same with the adapter replaced by a program that does nothing but
// start nec2c and wait: what one more process between the starter and
// nec2c costs on the machine, whatever it does.
void AlternatingSpawnOnly(benchmark::State& state, const std::string& deck) {
    AdapterRoot root(deck);
    Alternating(state, root, [&] {
        return adapter::RunProgram(ZEMIO_SPAWN_ONLY, {ZEMIO_SPAWN_ONLY, "nec2c", "-i", "deck.nec", "-o", "raw.out"},
                                   root.path() / "bare");
    });
}

// The adapter's peak memory on a pattern listing of several hundred MB
// (2,500,000 directions of the small dipole): the listing is written as it
// is rewritten, so the peak stays far below the listing's size. The peak is
// that of the adapter and nec2c, whichever is larger, from the adapter's
// resource use at its end.
void PeakMemory(benchmark::State& state) {
    AdapterRoot root("dipole-rundeck-en");
    std::string deck = ReadFile(root.path() / "out/BENCH.inp");
    const size_t rp = deck.find("RP ");
    deck.replace(rp, deck.find('\r', rp) - rp, "RP 0 2500 1000 1000 0 0 0.072 0.36");
    WriteFile(root.path() / "out/BENCH.inp", deck);
    std::string program = (root.path() / "exe/ZemioNec").string();
    char* argv[] = {program.data(), const_cast<char*>("gen"), nullptr};
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        rusage use{};
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0 ||
            wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the adapter failed");
        peakKiB = std::max(peakKiB, use.ru_maxrss);
    }
    state.counters["listing_MB"] = static_cast<double>(fs::file_size(root.path() / "out/BENCH.out")) / 1e6;
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
}

struct Deck {
    const char* name;
    const char* label;
    int iterations;
};

const Deck kDecks[] = {
    {"dipole-rundeck-en", "small_dipole", 200},
    {"dipole-fs", "full_sphere_dipole", 200},
    {"time-grid-1012", "grid_1012_segments", 5},
    {"time-sweep30", "sweep_30_steps", 20},
};

int Register() {
    for (const Deck& d : kDecks) {
        std::string deck = d.name;
        for (auto [kind, fn] : {std::pair{"bare_nec2c", &Bare}, std::pair{"adapter", &Adapter},
                                std::pair{"alternating_whole_processes", &AlternatingAdapter},
                                std::pair{"alternating_spawn_only", &AlternatingSpawnOnly},
                                std::pair{"adapter_with_true_engine", &AdapterStart},
                                std::pair{"true_engine_alone", &EngineStart}, std::pair{"rewrite", &Rewrite}})
            benchmark::RegisterBenchmark((std::string(d.label) + "/" + kind).c_str(),
                                         [fn, deck](benchmark::State& s) { fn(s, deck); })
                ->Iterations(fn == &Bare || fn == &Adapter || fn == &AlternatingAdapter || fn == &AlternatingSpawnOnly ? d.iterations : 200)
                ->Repetitions(3)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("huge_pattern/peak_memory", PeakMemory)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    return 0;
}

const int kRegistered = Register();

}  // namespace
