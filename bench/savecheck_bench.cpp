// The check before a save with no edit, on decks of 2,500, 10,000 and
// 40,000 GW lines and a tenth as many loads and sources that name their
// segments by number over the structure: the check alone on the lines as
// read (as the card editor hands them over), and the grid editor's whole
// check (writing the deck into memory, then the check). Both should grow
// as n log n: the reported complexity and the times per line show it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editors/deck/grd/GrdDeck.h"
#include "model/SaveCheck.h"
#include "shell/lib/Settings.h"

namespace {

namespace fs = std::filesystem;

// Short wires of three segments in rows of 100, 1 m apart, each of its own
// tag; every tenth wire's middle segment loaded or fed by its number over
// the structure.
std::vector<std::string> Deck(long long wires) {
    std::vector<std::string> lines{"CM check before a save", "CE"};
    for (long long i = 0; i < wires; ++i) {
        const std::string x = std::to_string(i % 100), y = std::to_string(i / 100);
        lines.push_back("GW " + std::to_string(i + 1) + " 3 " + x + " " + y + " 0 " + x + " " + y +
                        " 0.5 0.001");
    }
    lines.push_back("GE 0");
    for (long long i = 0; i < wires; i += 10) {
        const std::string seg = std::to_string(3 * i + 2);
        lines.push_back((i % 20 == 0 ? "LD 4 0 " + seg + " " + seg + " 50 0" : "EX 0 0 " + seg + " 0 1 0"));
    }
    lines.push_back("FR 0 1 0 0 14.2");
    lines.push_back("XQ");
    lines.push_back("EN");
    return lines;
}

void BM_CheckNoEdit(benchmark::State& state) {
    const std::vector<std::string> read = Deck(state.range(0));
    std::vector<int> from;
    for (std::size_t i = 0; i < read.size(); ++i) from.push_back(static_cast<int>(i));
    const SaveEdits edits = LinesFrom(read, read, from);
    for (auto _ : state) {
        const std::vector<std::string> moved = MovedCards(read, edits);
        if (!moved.empty()) state.SkipWithError("a save with no edit named a card");
        benchmark::DoNotOptimize(moved);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckNoEdit)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_GridEditorCheckNoEdit(benchmark::State& state) {
    benchsupport::BenchRoot root({"models"});
    RootDir = root.path().string() + "/";
    const fs::path file = root.path() / "models/deck.nec";
    {
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : Deck(state.range(0))) out << line << "\r\n";
    }
    GrdDeck deck;
    deck.LoadLists();
    deck.DataReadFile(file.string());
    for (auto _ : state) {
        const std::vector<std::string> moved = deck.Moved();
        if (!moved.empty()) state.SkipWithError("a save with no edit named a card");
        benchmark::DoNotOptimize(moved);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridEditorCheckNoEdit)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
