// Loading a deck of 11,000 wires: the SY pre-processor, the run
// preparation and the deck loader (ReadInp) against the nec2c engine's
// reading of the same geometry. The engine's deck holds no frequency,
// source or pattern card, so nec2c stops after the geometry (its structure
// echo and segment connections). The grid editor reads the same deck into
// its model and fills its five grids as the window shows them. And decks
// opened in bounded memory and time: 1 GB of comment lines, up to a million
// lines with each kind of line end, one line of 100 MB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "editors/deck/grd/GrdDeck.h"
#include "model/CvtUnix.h"
#include "model/DeckView.h"
#include "model/Parser.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/ui/Grid.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWires = 11000;

// A root folder of its own for the whole run, with both decks in it: a grid
// of short vertical wires, 100 to a row 1 m apart. The program's deck names
// the radius by an SY symbol with a unit and writes one coordinate as an
// expression, as users' decks do; the engine's deck has plain numbers.
class GridRoot : public benchsupport::BenchRoot {
public:
    GridRoot() : BenchRoot({"out", "models"}) {
        std::ostringstream deck;
        std::ofstream engine(path() / "out/engine.nec", std::ios::binary);
        deck << "CM " << kWires << " wires\nCE\nSY r=1mm, h=0.5\n";
        engine << "CM " << kWires << " wires\nCE\n";
        for (int i = 0; i < kWires; ++i) {
            const std::string tag = std::to_string(i + 1);
            const std::string x = std::to_string(i % 100), y = std::to_string(i / 100);
            deck << "GW " << tag << " 1 " << x << ' ' << y << " 0 " << x << ' ' << y << " h*2 r\n";
            engine << "GW " << tag << " 1 " << x << ' ' << y << " 0 " << x << ' ' << y << " 1 0.001\n";
        }
        deck << "GE 0\n";
        engine << "GE 0\nEN\n";
        std::ofstream(path() / "models/grid.nec", std::ios::binary) << deck.str() << "EN\n";
        // The same grid for a run with auto-segmentation: a frequency and a
        // source written as a percent position.
        std::ofstream(path() / "models/gridpct.nec", std::ios::binary)
            << deck.str() << "EX 0 1 50% 0 1 0\nFR 0 1 0 0 14.2 0\nEN\n";
    }
};

const GridRoot& Root() {
    static const GridRoot root;
    return root;
}

void LoadGrid(benchmark::State& state, const std::string& name) {
    const std::string root = Root().path().string() + "/";
    fs::current_path(root);
    ResetModelTables();
    PARSER::Init();
    RootDir = root;
    TempDir = root;
    ModelDir = root + "models/";
    ModelName = name;
    ModelExt = ".nec";
    for (auto _ : state) {
        if (!ReadInp(0) || WirCnt != kWires) state.SkipWithError("the deck did not load");
    }
}

void BM_LoadDeck(benchmark::State& state) { LoadGrid(state, "grid"); }
BENCHMARK(BM_LoadDeck)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The run preparation's card pass on every wire: auto-segmentation on, and
// the source's percent position resolved on the re-segmented wire.
void BM_LoadDeckAutoSeg(benchmark::State& state) {
    AutoSeg = -1;
    SegsPerHalfWave = 10;
    LoadGrid(state, "gridpct");
    AutoSeg = 0;
}
BENCHMARK(BM_LoadDeckAutoSeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_EngineGeometry(benchmark::State& state) {
    const std::string engine = platform::FindProgram("nec2c");
    if (engine.empty()) {
        state.SkipWithError("the nec2c engine is not on PATH");
        return;
    }
    const std::string out = Root().path().string() + "/out/";
    for (auto _ : state) {
        std::string error;
        const int pid = platform::StartProcess(
            {{engine, "-i", out + "engine.nec", "-o", out + "engine.out"}, "", ""}, error);
        if (pid == 0 || !platform::WaitProcessFor(pid, 600000) || platform::ExitCode(pid) != 0)
            state.SkipWithError("nec2c failed");
    }
}
BENCHMARK(BM_EngineGeometry)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The grid editor opening the deck: DataRead into the model, then every
// grid filled through the grid's one bulk path, as the window does.
void BM_GridEditorRead(benchmark::State& state) {
    const std::string root = Root().path().string() + "/";
    RootDir = root;
    GrdDeck deck;
    deck.LoadLists();
    std::array<platform::Grid, 5> grids;
    for (auto _ : state) {
        deck.ClearData();
        deck.DataReadFile(root + "models/grid.nec");
        for (int g = 0; g < 5; ++g) {
            const GrdGrid& cells = deck.Grd[g];
            grids[g].SetCols(cells.Cols);
            std::vector<QString> texts;
            texts.reserve(cells.Text.size());
            for (const std::string& text : cells.Text) texts.push_back(QString::fromStdString(text));
            grids[g].SetTexts(cells.Rows(), texts);
        }
        if (grids[1].Rows() != kWires + 2) state.SkipWithError("the grid does not hold the deck");
    }
}
BENCHMARK(BM_GridEditorRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The program's state for opening models/<name>.nec in root, every
// question answered at once (by its default, unless the dialogs returned
// are given answers); the peak memory measured from here on.
platform::ScriptedDialogs& OpenState(const benchsupport::BenchRoot& root, const std::string& name) {
    static platform::ScriptedDialogs dialogs;
    const std::string folder = root.path().string() + "/";
    fs::current_path(folder);
    ResetModelTables();
    PARSER::Init();
    RootDir = TempDir = folder;
    ModelDir = folder + "models/";
    ModelName = name;
    ModelExt = ".nec";
    std::ofstream("/proc/self/clear_refs") << "5";  // the high water mark starts from here
    return dialogs;
}

constexpr const char* kDipole[] = {
    "CE", "GW 1 11 0 0 -5 0 0 5 .001", "GE 0", "EX 0 1 6 0 1 0", "FR 0 1 0 0 14", "EN"};

// The dipole's cards after the comment lines, each ended by end.
void AddDipole(std::ofstream& deck, const std::string& end) {
    for (const char* card : kDipole) deck << card << end;
}

// The load's counters: its peak resident memory and the comment list.
void CountLoad(benchmark::State& state) {
    state.counters["peak_MB"] = static_cast<double>(benchsupport::PeakKiB()) / 1024;
    state.counters["list_lines"] = static_cast<double>(DeckView.LstComm.size());
}

// A deck of 1 GB of comments: 11.6 million CM lines of 86 bytes, then a
// dipole. The loader keeps the first 10000 for the comment list and says
// so; the counters give the peak memory of the load (the process's high
// water mark, reset before it) and the lines the list kept.
void BM_LoadCommentDeck(benchmark::State& state) {
    constexpr long kLines = 11600000;
    const benchsupport::BenchRoot root({"out", "models"});
    {
        std::ofstream deck(root.path() / "models/comments.nec", std::ios::binary);
        const std::string line = "CM " + std::string(81, 'c') + "\r\n";
        for (long i = 0; i < kLines; ++i) deck << line;
        AddDipole(deck, "\r\n");
    }
    OpenState(root, "comments");
    for (auto _ : state)
        if (!ReadInp(0) || WirCnt != 1) state.SkipWithError("the deck did not load");
    CountLoad(state);
}
BENCHMARK(BM_LoadCommentDeck)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Opening a deck of range(1) comment lines (40 bytes), then a dipole, whose
// lines end in CR LF (range(0) 0), LF (1) or a lone CR (2): the check for
// LF line ends and the full load, as the program opens a model (the
// question about LF line ends answered No).
void BM_OpenLineEnds(benchmark::State& state) {
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    const std::string end = kEnds[state.range(0)];
    const long lines = state.range(1);
    const benchsupport::BenchRoot root({"out", "models"});
    {
        std::ofstream deck(root.path() / "models/ends.nec", std::ios::binary);
        const std::string line = "CM " + std::string(35, 'c') + end;
        for (long i = 0; i < lines; ++i) deck << line;
        AddDipole(deck, end);
    }
    platform::ScriptedDialogs& dialogs = OpenState(root, "ends");
    for (auto _ : state) {
        dialogs.msgAnswers = {platform::AnsNo};
        CvtUnix(-1);
        if (!ReadInp(0) || WirCnt != 1) state.SkipWithError("the deck did not load");
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_OpenLineEnds)
    ->ArgsProduct({{0, 1, 2}, {10000, 100000, 1000000}})
    ->ArgNames({"end", "lines"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One comment line of 100 MB, then a dipole: the line is held to its first
// MiB and the list shows its first 1000 bytes and "…".
void BM_LoadLongLine(benchmark::State& state) {
    const benchsupport::BenchRoot root({"out", "models"});
    {
        std::ofstream deck(root.path() / "models/long.nec", std::ios::binary);
        deck << "CM ";
        const std::string piece(1 << 20, 'c');
        for (int i = 0; i < 100; ++i) deck << piece;
        deck << "\r\n";
        AddDipole(deck, "\r\n");
    }
    OpenState(root, "long");
    for (auto _ : state)
        if (!ReadInp(0) || WirCnt != 1) state.SkipWithError("the deck did not load");
    CountLoad(state);
    state.counters["list_bytes"] =
        DeckView.LstComm.empty() ? 0 : static_cast<double>(DeckView.LstComm[0].size());
}
BENCHMARK(BM_LoadLongLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
