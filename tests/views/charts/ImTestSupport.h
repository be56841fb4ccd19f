// What the tests of the line chart share: real nec2c sweeps, run once per
// test program through the program's own Generate pipeline (the built
// engine adapter and nec2c) and loaded into the result tables by the
// output reader for each test; nec2c's own impedances of the same deck as
// the independent judge; distinct curve colours; and a driver that runs
// the chart's loop as the main loop does, acting whenever it waits.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "export/FrmCap.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Process.h"
#include "run/ChkGen.h"
#include "run/GenRun.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/FrameSizes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"
#include "support/DisplayDriver.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"
#include "support/Tools.h"
#include "views/charts/Im.h"

namespace imtest {

namespace fs = std::filesystem;

// Curve colours 1..4 as the tests set them (WinCol entries 19..22).
constexpr long kCurve1 = 0x0000FF, kCurve2 = 0xFF0000, kCurve3 = 0x00A000, kCurve4 = 0xFF00FF;
constexpr long kCursor = 65535;

// The sweeps the tests use. Steps of 0.25 MHz: frequencies, the cursor's
// tolerance and halfway points are exact binary numbers.
enum class Sweep {
    Yagi,          // examples/yagi.nec from 14 to 15 MHz, gain data per step
    TwoSources,    // two dipoles, each with its own source, 14 to 15 MHz
    NoGain,        // the dipole's own deck with a frequency sweep and no pattern
    OnePoint,      // a sweep whose pattern request asks a single direction
    NarrowBand,    // a 300 MHz dipole swept from 300.00000001 to 300.3 MHz
    FineSteps,     // the same dipole in 7 steps of 0.05 MHz from 300.00000001 MHz
    Mismatch,      // the same dipole in 11 steps of 1 kHz from 3 MHz: all but total reflection
    OneFrequency,  // the same dipole in 7 steps of 10 Hz at 300 MHz, which nec2c lists as one
    WideBand,      // the same dipole from 3 MHz up to its resonance: SWR from 6e9 down to 2
};

// A two-source deck: two parallel half-wave dipoles 5 m apart.
inline const char* const kTwoSources =
    "CM two fed dipoles\r\nCE\r\nGW 1 21 0 -5.1 10 0 5.1 10 .001\r\nGW 2 21 5 -5.1 10 5 5.1 10 .001\r\n"
    "GE 0\r\nEX 0 1 11 0 1 0\r\nEX 0 2 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nRP 0 37 73 1000 0 0 5 5\r\nEN\r\n";
// The dipole, swept by its own FR card, without any pattern request.
inline const char* const kNoGain =
    "CM dipole without pattern\r\nCE\r\nGW 1 21 0 -5.025 10 0 5.025 10 .001\r\nGE 0\r\n"
    "EX 0 1 11 0 1 0\r\nFR 0 5 0 0 14 0.25\r\nEN\r\n";

// The dipole swept 26.5 .. 27.5 MHz by its own FR card, with the gain in
// one direction per step.
inline const char* const kOnePoint =
    "CM dipole, one pattern point\r\nCE\r\nGW 1 21 0 -2.7 10 0 2.7 10 .001\r\nGE 0\r\n"
    "EX 0 1 11 0 1 0\r\nFR 0 3 0 0 26.5 0.5\r\nRP 0 1 1 1000 90 0 0 0\r\nEN\r\n";

// A 300 MHz dipole swept by its own FR card over a narrow band.
inline const char* const kNarrowBand =
    "CM dipole, narrow band\r\nCE\r\nGW 1 11 0 -.24 10 0 .24 10 .001\r\nGE 0\r\n"
    "EX 0 1 6 0 1 0\r\nFR 0 31 0 0 300.00000001 .01\r\nEN\r\n";
inline const char* const kFineSteps =
    "CM dipole, fine steps\r\nCE\r\nGW 1 11 0 -.24 10 0 .24 10 .001\r\nGE 0\r\n"
    "EX 0 1 6 0 1 0\r\nFR 0 7 0 0 300.00000001 .05\r\nEN\r\n";

// Far below its resonance the dipole reflects all but -2.9e-9 dB, its
// reactance near -37.6 kohm: scales whose ticks differ only in their
// second digit.
inline const char* const kMismatch =
    "CM dipole far below resonance\r\nCE\r\nGW 1 11 0 -.24 10 0 .24 10 .001\r\nGE 0\r\n"
    "EX 0 1 6 0 1 0\r\nFR 0 11 0 0 3 .001\r\nEN\r\n";
// nec2c lists every step's frequency as "3.0000E+02".
inline const char* const kOneFrequency =
    "CM dipole, steps of 10 Hz\r\nCE\r\nGW 1 11 0 -.24 10 0 .24 10 .001\r\nGE 0\r\n"
    "EX 0 1 6 0 1 0\r\nFR 0 7 0 0 299.99997 1e-5\r\nEN\r\n";

// The dipole from far below its resonance (SWR 6e9, reflection -3e-9 dB)
// up to it, in 12 steps of 27 MHz.
inline const char* const kWideBand =
    "CM dipole up to its resonance\r\nCE\r\nGW 1 11 0 -.24 10 0 .24 10 .001\r\nGE 0\r\n"
    "EX 0 1 6 0 1 0\r\nFR 0 12 0 0 3 27\r\nEN\r\n";

struct SweepRun {
    std::string listing;                               // the program's listing of the run
    std::vector<std::vector<std::complex<double>>> z;  // nec2c's own: per frequency, per source
};

// nec2c's own impedances of a deck: per frequency block, per source row.
inline std::vector<std::vector<std::complex<double>>> OwnImpedances(const fs::path& dir,
                                                                    const std::string& deck) {
    {
        std::ofstream out(dir / "own.nec", std::ios::binary);
        out << deck;
        if (deck.find("\nEN") == std::string::npos) out << "EN\r\n";
    }
    std::string error;
    const int pid =
        platform::StartProcess({{"nec2c", "-i", "own.nec", "-o", "own.out"}, dir.string(), ""}, error);
    EXPECT_NE(pid, 0) << error;
    EXPECT_TRUE(platform::WaitProcessFor(pid, 120000));
    std::ifstream in(dir / "own.out");
    std::vector<std::vector<std::complex<double>>> z;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("ANTENNA INPUT PARAMETERS") == std::string::npos) continue;
        for (int i = 0; i < 3; ++i) std::getline(in, line);
        z.emplace_back();
        for (;;) {
            std::istringstream fields(line);
            double v[8];
            bool ok = true;
            for (double& x : v) ok = ok && static_cast<bool>(fields >> x);
            if (!ok) break;
            z.back().emplace_back(v[6], v[7]);
            if (!std::getline(in, line)) break;
        }
    }
    return z;
}

// Runs the sweep through the Generate pipeline in a root of its own.
inline SweepRun RunSweep(Sweep sweep) {
    testsupport::TempRoot root(true);
    testsupport::WorkingFolder here(root.path());
    fs::copy_file(fs::path(ZEMIO_ROOT_DIR) / "exe/ZemioNec", root / "exe/ZemioNec");
    platform::ScriptedDialogs dialogs;
    ResetCells();
    RootDir = root.path().string() + "/";
    ResetSettings();
    ResetModelTables();
    ResetResults();
    ResetDeckView();
    ResetGenRequest();
    BuildEngTab();
    OptMode = 0;
    EngineNo = 1;
    AngStyle = 0;
    SurfWave = 0;
    GenFreq = 0;
    fs::create_directories(root / "models");
    std::string deck;
    if (sweep == Sweep::Yagi) {
        fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "examples/yagi.nec", root / "models/sweep.nec");
    } else {
        const std::map<Sweep, const char*> decks = {
            {Sweep::TwoSources, kTwoSources},     {Sweep::NoGain, kNoGain},
            {Sweep::OnePoint, kOnePoint},         {Sweep::NarrowBand, kNarrowBand},
            {Sweep::FineSteps, kFineSteps},       {Sweep::Mismatch, kMismatch},
            {Sweep::OneFrequency, kOneFrequency}, {Sweep::WideBand, kWideBand}};
        deck = decks.at(sweep);
        root.write("models/sweep.nec", deck);
    }
    ModelDir = RootDir + "models/";
    ModelName = "sweep";
    ModelExt = ".nec";
    EXPECT_TRUE(ReadInp(0));
    if (sweep != Sweep::Yagi && sweep != Sweep::TwoSources) {
        GenMode = 1;  // the deck as it stands
    } else {
        GenMode = 3;
        PatOpt = 3;  // gain in the forward and backward directions only
        Xnda = 1000;
        AngRes = 0;
        FwdThe = 80;
        FwdPhi = 0;
        BackThe = 80;
        BackPhi = 180;
        GridXYZ = {14, 15, 0.25};
    }
    EXPECT_EQ(GenRun(), -1) << (dialogs.messages().empty() ? "" : dialogs.messages().back());
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
    SweepRun run;
    run.listing = testsupport::ReadFile(root / "out/sweep.out");
    const std::string work = testsupport::ReadFile(root / "out/sweep.inp");
    fs::create_directories(root / "own");
    run.z = OwnImpedances(root / "own", work);
    return run;
}

inline const SweepRun& CachedSweep(Sweep sweep) {
    static std::map<Sweep, SweepRun> runs;
    auto found = runs.find(sweep);
    if (found == runs.end()) found = runs.emplace(sweep, RunSweep(sweep)).first;
    return found->second;
}

class ImTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        RootDir = root.path().string() + "/";
        ResetSettings();
        ResetModelTables();
        ResetResults();
        ResetDeckView();
        ResetMailbox();
        ResetWinPos();
        GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
        Settle();
        ImState() = ImDisplay{};
        ChartReset = 0;
    }
    void TearDown() override {
        Im::Unload();
        FrmCap::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetMailbox();
        ResetWinPos();
        WinCol = {};
        ChartReset = 0;
        ImState() = ImDisplay{};
        ResetCells();
    }

    // Loads the sweep's listing as the main loop's load step does (the
    // output reader sets ChartReset). False when nec2c is missing, which
    // is reported (support/Tools.h).
    bool Load(Sweep sweep) {
        if (!testsupport::HaveTool("nec2c")) return false;
        const SweepRun& run = CachedSweep(sweep);
        m_run = &run;
        RootDir = root.path().string() + "/";  // the sweep ran in a root of its own
        Settle();
        root.write("out/sweep.out", run.listing);
        ModelDir = RootDir + "models/";
        ModelName = "sweep";
        ModelExt = ".nec";
        WirCap = 11001;
        EXPECT_TRUE(DimArrays(WirCap, 0));
        EXPECT_EQ(ReadOut(0), -1);
        DeckView.TxtFile = " sweep.nec";
        return true;
    }
    // The settings the tests rely on, whatever a sweep run left.
    static void Settle() {
        OptMode = 0;
        AngStyle = 0;
        CircPol = 0;
        RefImpedance = 50;
        MaxFreqSteps = 100;
        WinCol = {};
        WinCol[18] = kCurve1;
        WinCol[19] = kCurve2;
        WinCol[20] = kCurve3;
        WinCol[21] = kCurve4;
    }
    // nec2c's own impedance of step 1..NrSteps (frequency block step, the
    // deck's own first frequency being block 0) and source.
    std::complex<double> OwnZ(int step, int source = 1) const {
        const auto& blocks = m_run->z;
        const std::size_t first = blocks.size() - static_cast<std::size_t>(NrSteps);
        return blocks.at(first + static_cast<std::size_t>(step - 1)).at(static_cast<std::size_t>(source - 1));
    }

    // The window shown at a known size, with the events of showing it
    // handled and the mailbox empty again.
    static Im& Shown() {
        Im& im = Im::Load();
        im.Move(0, 0, 9000, 7500);
        im.show();
        platform::PumpEvents();
        KeyQueue = {0, 0};
        return im;
    }
    static void DrawOnce() {
        int mode = -1;
        DisImp(mode);
    }

    // Runs the chart's loop as the main loop does (support/DisplayDriver.h).
    static int Drive(std::vector<std::function<void()>> actions) {
        return testsupport::DriveDisplay(
            116,
            [] {
                int mode = 0;
                DisImp(mode);
            },
            std::move(actions));
    }
    static std::function<void()> Post(int code) {
        return [code] { KeyQueue[0] = code; };
    }

    static const ImPicture& Drawn() { return Im::IfLoaded()->Drawn(); }
    static const std::vector<ChartItem>& Box(int b) { return Drawn().Box[static_cast<std::size_t>(b - 1)]; }
    // The centres of the filled markers of a colour in a box, left to right.
    static std::vector<ChartItem> Marks(int b, long colour) {
        std::vector<ChartItem> marks;
        for (const ChartItem& item : Box(b))
            if (item.kind == ChartItem::Circle && item.filled && item.colour == colour) marks.push_back(item);
        return marks;
    }
    static bool HasText(int b, const std::string& text) {
        for (const ChartItem& item : Box(b))
            if (item.kind == ChartItem::Text && item.text == text) return true;
        return false;
    }

    testsupport::TempRoot root{true};
    testsupport::WorkingFolder m_here{root.path()};
    platform::ScriptedDialogs dialogs;
    const SweepRun* m_run = nullptr;
};

}  // namespace imtest
