// What the tests of whole engine runs share: the program's state for runs
// in a temporary root folder laid out like the program's (with the built
// engine adapter), and nec2c's own answer for a deck, read from its listing.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "run/ChkGen.h"
#include "run/MainFields.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/StartNec.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "support/Nec2c.h"
#include "support/TestRoot.h"

namespace runtest {

namespace fs = std::filesystem;

// Fresh cells, settings, tables and results with the root as RootDir and
// working folder, the engine adapter in its exe/ and the engine table built;
// engine 1, no frequency from the Generate dialog.
inline void PrepareRunRoot(const testsupport::TempRoot& root) {
    fs::copy_file(fs::path(ZEMIO_ROOT_DIR) / "exe/ZemioNec", root / "exe/ZemioNec");
    ResetCells();
    RootDir = root.path().string() + "/";
    fs::current_path(RootDir);
    ResetSettings();
    ResetModelTables();
    ResetResults();
    ResetDeckView();
    ResetMainFields();
    ResetGenRequest();
    BuildEngTab();
    EngineNo = 1;
    GenFreq = 0;
}

// The program's engine run of the deck: out/<name>.inp written and run
// through the engine adapter into out/<name>.out. False when it did not run.
inline bool RunDeck(const testsupport::TempRoot& root, const std::string& name, const std::string& deck) {
    root.write("out/" + name + ".inp", deck);
    WirCnt = 1;
    WireTab.Segs[1] = 11;
    WirCap = 0;
    return StartNec(name + ".inp", name + ".out") == -1;
}

// Run run of the listing out/<name>.out in root, after a reset of the model
// tables and the main window's texts (the reader keeps what it learnt of a
// listing it read before, as for the main window's R); the reader's result.
inline double ReadRunOf(const testsupport::TempRoot& root, const std::string& name, int run,
                        FieldKind field = FieldKind::Far) {
    ResetModelTables();
    ResetDeckView();
    ModelDir = root.path().string() + "/";
    ModelName = name;
    ModelExt = ".nec";
    return ReadOut(0, run, field);
}

// One row of nec2c's input parameters: the source's current and impedance.
struct InputRow {
    double iRe, iIm, zRe, zIm;
};

// nec2c run in dir on the deck text: the first input-parameter row of each
// frequency, in the listing's order.
inline std::vector<InputRow> Nec2cInputs(const fs::path& dir, const std::string& deck) {
    fs::create_directories(dir);
    std::ofstream(dir / "deck.nec", std::ios::binary) << deck;
    std::vector<InputRow> rows;
    for (const auto& block :
         testsupport::Nec2cInputBlocks(testsupport::Nec2cListing(dir / "deck.nec", dir / "own.out")))
        if (!block.empty()) {
            const testsupport::Nec2cInput& r = block.front();
            rows.push_back({r.i.real(), r.i.imag(), r.z.real(), r.z.imag()});
        }
    return rows;
}

// The tables hold nec2c's pattern table: every point's angles, the gains
// of the value columns given (1 vertical, 2 horizontal, 3 total) and the
// largest total gain.
inline void ExpectPatternPoints(const testsupport::Nec2cTable& own, std::initializer_list<int> columns) {
    ASSERT_EQ(PntCnt, static_cast<int>(own.rows.size()));
    double largest = -999;
    for (int p = 1; p <= PntCnt; ++p) {
        const auto row = static_cast<std::size_t>(p - 1);
        SCOPED_TRACE("point " + std::to_string(p));
        EXPECT_DOUBLE_EQ(FarPat.Ang(p, 1), Norm180(own.Number(row, 0)));
        EXPECT_DOUBLE_EQ(FarPat.Ang(p, 2), Norm360(own.Number(row, 1)));
        for (int c : columns) EXPECT_NEAR(FarPat.Val(p, c), own.Number(row, 1 + c), 0.005);
        largest = std::max(largest, own.Number(row, 4));
    }
    EXPECT_NEAR(FarPat.Ext(3, 3), largest, 0.005);
}

// The tables hold nec2c's near-field table on its grid, scaled to the
// input power (by the scale of the budget of its own computation, where
// that is not the run's first).
inline void ExpectNearFieldPoints(const testsupport::Nec2cTable& own, double scale = PowScale) {
    ASSERT_EQ(PntCnt, static_cast<int>(own.rows.size()));
    EXPECT_EQ(static_cast<std::size_t>(GridCnt[0] * GridCnt[1] * GridCnt[2]), own.rows.size());
    for (int p = 1; p <= PntCnt; ++p) {
        const auto row = static_cast<std::size_t>(p - 1);
        SCOPED_TRACE("point " + std::to_string(p));
        for (int e = 1; e <= 3; ++e) {
            EXPECT_FLOAT_EQ(NearFld.Pos(p, e), static_cast<float>(own.Number(row, e - 1)));
            const double magnitude = scale * own.Number(row, 1 + 2 * e);
            EXPECT_NEAR(NearFld.Val(p, e), magnitude, 1e-4 * magnitude + 1e-9);
        }
    }
}

}  // namespace runtest
