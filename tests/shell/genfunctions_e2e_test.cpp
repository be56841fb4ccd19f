// Every Generate function end to end, as a user runs it: the example model
// opened by the real main loop, F7, the function and its options chosen in
// the dialog, Enter in one of its boxes, nec2c through the engine script
// and adapter, and the main window's step, point and range rows read back.
// What the rows show must equal the request card of the working deck
// out/<short name>.inp and the tables of nec2c's own listing of that deck.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "EngineLoop.h"
#include "shell/lib/Cards.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"
#include "shell/lib/FileHelpers.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

// The first request card of the working deck (the one whose grid the main
// window shows) and the frequency steps of its last FR card.
struct Request {
    std::string card;            // "RP", "NE" or "NH"
    std::vector<double> fields;  // the card's fields after its name
    int steps = 1;               // NFRQ of the last FR card
};

Request LastRequest(const std::string& deck) {
    Request r;
    std::istringstream in(deck);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string name = line.substr(0, 2);
        if (name == "FR") r.steps = static_cast<int>(Val(GetFld(line, -3, " ")));
        if ((name != "RP" && name != "NE" && name != "NH") || !r.card.empty()) continue;
        r.card = name;
        r.fields.clear();
        for (int n = 2; n <= 11; ++n) r.fields.push_back(Val(GetFld(line, -n, " ")));
    }
    return r;
}

// Rows of the pattern and near-field tables of a listing: lines that begin
// with a number and hold at least eight, after a table's heading.
int TableRows(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    int rows = 0;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.find("RADIATION PATTERNS") != std::string::npos ||
            line.find("NEAR ELECTRIC FIELDS") != std::string::npos ||
            line.find("NEAR MAGNETIC FIELDS") != std::string::npos ||
            line.find("RADIATED FIELDS NEAR GROUND") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        std::istringstream row(line);
        int numbers = 0;
        bool first = true, numericStart = false;
        std::string word;
        while (row >> word) {
            char* end = nullptr;
            std::strtod(word.c_str(), &end);
            if (*end == '\0') ++numbers;
            if (first) numericStart = *end == '\0';
            first = false;
        }
        // Rows begin with a number (the polarisation sense is a word);
        // the table ends at the next card echo.
        if (numericStart && numbers >= 8)
            ++rows;
        else if (!first && !numericStart && numbers > 0)
            inTable = false;
    }
    return rows;
}

struct RowsView {
    std::vector<std::string> captions, start, stop, count, step;
    std::string points, steps;
};

RowsView ReadRows() {
    const M& m = *M::IfLoaded();
    RowsView s;
    s.points = Text(m.TxtNrlins);
    s.steps = Text(m.TxtNrFreq);
    for (int i = 0; i < 3; ++i) {
        if (m.txtStart[i]->isHidden()) continue;
        s.captions.push_back(Text(m.lab[i]));
        s.start.push_back(Text(m.txtStart[i]));
        s.stop.push_back(Text(m.txtStop[i]));
        s.count.push_back(Text(m.txtCount[i]));
        s.step.push_back(Text(m.txtStep[i]));
    }
    return s;
}

void Enter(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// How the points shown relate to the listing's rows.
enum class Points {
    Listed,     // every row
    Mirrored,   // an averaged hemisphere shown as the whole sphere
    FirstStep,  // a full pattern per step: the first one shown
    Thinned,    // more than the point capacity: whole phi cuts left out
};

struct Case {
    const char* what;
    const char* model;
    int function;                        // the function button
    std::function<QWidget*(Gen&)> fill;  // sets the options; returns the box Enter is pressed in
    Points points = Points::Listed;
};

// A number shown equals the card's to the digits shown.
void ExpectNumber(const std::string& shown, double card) {
    EXPECT_NEAR(Val(shown), card, 0.01 + 1e-3 * std::abs(card)) << shown;
}

class GenFunctionsTest : public EngineLoopTest, public ::testing::WithParamInterface<Case> {};

TEST_P(GenFunctionsTest, RowsShowTheCardAndTheListing) {
    REQUIRE_TOOL("nec2c");
    const Case& c = GetParam();
    const std::string model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples" / c.model);
    const std::string name = fs::path(c.model).stem().string();
    RowsView shown;
    std::string deck;
    std::vector<Step> steps{{"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
                            {"the function", [] { return Shown(Gen::IfLoaded()); },
                             [&c] {
                                 Gen& dialog = *Gen::IfLoaded();
                                 dialog.OptFnc[c.function]->click();
                                 QWidget* box = c.fill(dialog);
                                 ActWin = kLoopWaits;
                                 Enter(box);
                             }},
                            {"the results", [] { return WaitsIn(114) && OutLoaded == -1; },
                             [&] {
                                 shown = ReadRows();
                                 deck = root.read("out/" + ShortName(name) + ".inp");
                                 Send(114);
                             }},
                            ExitWithYes([] { return WaitsIn(114); })};
    Run(model, std::move(steps));
    const Request request = LastRequest(deck);
    SCOPED_TRACE(deck);
    const int ownRows = TableRows(OwnListing(deck));
    ASSERT_GT(ownRows, 0);
    EXPECT_EQ(shown.steps, std::to_string(request.steps));
    const std::vector<double>& f = request.fields;  // I1..I4, then the reals
    if (request.card == "RP") {
        int nth = static_cast<int>(f[1]);
        const int nph = static_cast<int>(f[2]);
        ASSERT_EQ(shown.captions.size(), 2u);
        EXPECT_EQ(shown.captions[0], f[0] == 1 ? "Hgh" : "Theta");
        if (c.points == Points::Mirrored) nth = 2 * nth - 1;
        // Over ground the engine lists no theta below the horizon: the count
        // is that of the thetas listed per cut.
        const bool ground =
            deck.find("\nGN ") != std::string::npos && deck.find("\nGN -1") == std::string::npos;
        if (c.points == Points::Listed && ground && f[6] > 0 && f[4] + (nth - 1) * f[6] > 90)
            nth = static_cast<int>((90 - f[4]) / f[6]) + 1;
        EXPECT_EQ(shown.count[0], std::to_string(nth));
        ExpectNumber(shown.start[0], f[4]);
        if (nth > 1) ExpectNumber(shown.step[0], f[6]);
        if (c.points == Points::Thinned) {
            EXPECT_LT(Val(shown.count[1]), nph);
        } else {
            EXPECT_EQ(shown.count[1], std::to_string(nph));
            ExpectNumber(shown.start[1], f[5]);
            if (nph > 1) ExpectNumber(shown.step[1], f[7]);
        }
    } else {
        ASSERT_EQ(shown.captions.size(), 3u);
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(shown.captions[axis]);
            EXPECT_EQ(shown.count[axis], std::to_string(static_cast<int>(f[1 + axis])));
            ExpectNumber(shown.start[axis], f[4 + axis]);
            ExpectNumber(shown.step[axis], f[7 + axis]);
        }
    }
    const int points = static_cast<int>(Val(shown.points));
    switch (c.points) {
        case Points::Listed:
            EXPECT_EQ(points, ownRows);
            break;
        case Points::Mirrored:
            EXPECT_EQ(points, 2 * ownRows - static_cast<int>(f[2]));
            break;
        case Points::FirstStep:
            EXPECT_EQ(points * request.steps, ownRows);
            break;
        case Points::Thinned:
            EXPECT_LE(points, PntCap);
            EXPECT_EQ(points % static_cast<int>(f[1]), 0);
            break;
    }
    // The propagation functions find no package folder here: the dialog
    // says so when one is chosen, and the propagation link again when the
    // run goes on into it.
    const std::vector<std::string>& said = dialogs.messages();
    const bool its = c.function >= 4;
    EXPECT_EQ(std::count(said.begin(), said.end(), ItsDirMissing()), its ? 2 : 0);
}

QWidget* FarFull(Gen& g) {
    g.TxtRes->setText("5");
    return g.TxtRes;
}

const Case kCases[] = {
    {"original", "dipole.nec", 0, [](Gen& g) -> QWidget* { return g.CmdGen; }},
    {"far_full", "yagi.nec", 1, FarFull, Points::Mirrored},
    {"far_vertical", "yagi.nec", 1,
     [](Gen& g) -> QWidget* {
         g.Opt[1]->click();
         g.TxtRes->setText("2");
         g.TxtAng->setText("0");
         return g.TxtAng;
     }},
    {"far_horizontal", "yagi.nec", 1,
     [](Gen& g) -> QWidget* {
         g.Opt[2]->click();
         g.TxtRes->setText("2");
         g.TxtAng->setText("80");
         return g.TxtAng;
     }},
    {"surface_wave", "vertical-radials.nec", 1,
     [](Gen& g) -> QWidget* {
         g.TxtRes->setText("5");
         g.ChkSWav->setChecked(true);
         return g.TxtRes;
     }},
    {"sweep_gain", "yagi.nec", 2,
     [](Gen& g) -> QWidget* {
         g.Opt[0]->click();
         g.TxtFr[0]->setText("14");
         g.TxtFr[1]->setText("14.35");
         g.TxtFr[2]->setText("0.05");
         return g.TxtFr[2];
     }},
    {"sweep_full", "yagi.nec", 2,
     [](Gen& g) -> QWidget* {
         g.Opt[3]->click();
         g.TxtRes->setText("10");
         g.TxtFr[0]->setText("14");
         g.TxtFr[1]->setText("14.3");
         g.TxtFr[2]->setText("0.1");
         return g.TxtFr[1];
     },
     Points::FirstStep},
    {"near_e", "dipole.nec", 3,
     [](Gen& g) -> QWidget* {
         g.Cmdtry->click();
         return g.Txt[5];
     }},
    {"near_h", "dipole.nec", 3,
     [](Gen& g) -> QWidget* {
         g.Opt[2]->click();
         g.Cmdtry->click();
         return g.Txt[8];
     }},
    {"its_13", "dipole.nec", 4, [](Gen& g) -> QWidget* { return g.TxtPhi; }, Points::Thinned},
    {"its_14", "dipole.nec", 5, [](Gen& g) -> QWidget* { return g.TxtBeam; }},
};

INSTANTIATE_TEST_SUITE_P(Functions, GenFunctionsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
