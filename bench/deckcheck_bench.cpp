// The check where every deck ends (model/DeckCheck.h) and the SY
// pre-processor on decks of many SY symbols: one symbol a line, each a
// plain number that the wire after them uses, and a chain in which each
// symbol is worked out from the one before it. Both are to grow linearly
// with the number of lines: each symbol is worked out once, as its line
// comes, and looked up by name. Google Benchmark fits the growth
// (Complexity) over 10,000 and 100,000 lines and the sizes between.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "model/DeckCheck.h"
#include "model/Parser.h"
#include "model/SyConv.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"

namespace {

enum Shape { kApart = 0, kChain = 1 };

// n SY lines of the shape, then a dipole whose length is the last symbol.
std::vector<std::string> SymbolDeck(int n, Shape shape) {
    std::vector<std::string> deck{"CM " + std::to_string(n) + " symbols", "CE", "SY c0=0.001"};
    for (int i = 1; i < n; ++i) {
        const std::string name = "c" + std::to_string(i);
        deck.push_back("SY " + name + "=" + (shape == kChain ? "c" + std::to_string(i - 1) + "+0.001" : "0.5"));
    }
    const std::string last = "c" + std::to_string(n - 1);
    for (const char* card : {"GW 1 11 0 0 -", "GE 0", "EX 0 1 6 0 1 0", "FR 0 1 0 0 14", "EN"}) {
        const std::string line = card;
        deck.push_back(line.rfind("GW", 0) == 0 ? line + last + " 0 0 " + last + " 0.001" : line);
    }
    return deck;
}

// The lines of the decks measured: 10,000 to 100,000 symbols.
void Sizes(benchmark::internal::Benchmark* b) {
    for (const int n : {10000, 20000, 40000, 100000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);
}

void BM_DeckCheck(benchmark::State& state, Shape shape) {
    static platform::ScriptedDialogs dialogs;
    MaxSymbols = 64;
    PARSER::Init();
    const std::vector<std::string> deck = SymbolDeck(static_cast<int>(state.range(0)), shape);
    for (auto _ : state)
        if (FirstDeckFault(deck).line != 0) state.SkipWithError("the deck was refused");
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_DeckCheck, apart, kApart)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_DeckCheck, chain, kChain)->Apply(Sizes);

// The SY pre-processor converting the same decks for a run (GenMode 1),
// its own check included, with a symbol table large enough for all of
// them (the program's setting takes at most 999; the lookup by name is
// what is measured here).
void BM_SyConv(benchmark::State& state, Shape shape) {
    static platform::ScriptedDialogs dialogs;
    const benchsupport::BenchRoot root({"out", "models"});
    const int n = static_cast<int>(state.range(0));
    {
        std::ofstream file(root.path() / "models/symbols.nec", std::ios::binary);
        for (const std::string& line : SymbolDeck(n, shape)) file << line << "\r\n";
    }
    ResetModelTables();
    RootDir = root.path().string() + "/";
    MaxSymbols = n + 8;
    PARSER::Init();
    GenMode = 1;
    for (auto _ : state)
        if (!SyConv(RootDir + "models/", "symbols.nec", "symbols.inp") || WirCnt != 1)
            state.SkipWithError("the deck was not converted");
    GenMode = 0;
    state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(BM_SyConv, apart, kApart)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_SyConv, chain, kChain)->Apply(Sizes);

}  // namespace
