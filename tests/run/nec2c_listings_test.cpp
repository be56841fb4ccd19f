// Listings that nec2c wrote, opened as the model as a user opens them:
// with their LF line ends, and after Yes to the conversion to CR LF. Every
// run reads as nec2c printed it: its feed values, power budget and scale,
// frequency, pattern and near field (with the frequency it was computed
// at). Decks of common layouts: PT cards that print every segment, some or
// none; a last card group that computes nothing; a swept run before a run
// with a pattern and a near field; a near field after FR and XQ; GM, GR and
// GX structures; two structures (NX); FR cards replaced before anything was
// computed at them. Each run reads the same whatever run of the listing was
// read before, as when it is read fresh.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RunRootSupport.h"
#include "model/CvtUnix.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/MainFields.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "support/Nec2c.h"
#include "support/ReadSnapshot.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

// nec2c's power budget: input and radiated power (watts), efficiency (%).
struct Budget {
    double input = 0, radiated = 0, efficiency = 0;
};

std::vector<Budget> Nec2cBudgets(const std::string& listing) {
    std::istringstream in(listing);
    std::vector<Budget> budgets;
    const auto value = [](const std::string& line) { return std::stod(line.substr(line.find('=') + 1)); };
    for (std::string line; std::getline(in, line);) {
        if (line.find("POWER BUDGET") == std::string::npos) continue;
        Budget& b = budgets.emplace_back();
        while (std::getline(in, line) && line.find("EFFICIENCY") == std::string::npos) {
            if (line.find("INPUT POWER") != std::string::npos) b.input = value(line);
            if (line.find("RADIATED POWER") != std::string::npos) b.radiated = value(line);
        }
        b.efficiency = value(line);
    }
    return budgets;
}

// What run k of a listing holds, by the index of nec2c's blocks (-1 none):
// the input parameters of each of its computations (one: step 0 alone),
// its first power budget, its pattern and near-field tables; the frequency
// the run shows; the frequency and the budget of its near field's
// computation.
struct RunHolds {
    std::vector<int> inputs;
    int budget;
    int far, near;
    double freq, nearFreq = 0;
    int nearBudget = 0;
};

struct Case {
    const char* deck;  // below tests/data
    std::vector<RunHolds> runs;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"listings/pt-all-1.nec", {{{0}, 0, 0, -1, 145}}},
        {"listings/pt-all-2.nec", {{{0}, 0, 0, -1, 145}, {{1}, 1, 1, -1, 145}}},
        {"listings/pt-some-1.nec", {{{0}, 0, 0, -1, 145}}},
        {"listings/pt-some-2.nec", {{{0}, 0, 0, -1, 145}, {{1}, 1, 1, -1, 145}}},
        {"listings/pt-some-xq.nec", {{{0}, 0, -1, -1, 145}, {{1}, 1, -1, -1, 145}}},
        {"listings/pt-none-1.nec", {{{0}, 0, 0, -1, 145}}},
        {"listings/pt-none-2.nec", {{{0}, 0, 0, -1, 145}, {{1}, 1, 1, -1, 145}}},
        // The GN or LD card before EN computes nothing: no run of its own.
        {"listings/gn-last.nec", {{{0}, 0, 0, -1, 145}}},
        {"listings/ld-last.nec", {{{0}, 0, 0, -1, 145}}},
        // Run 3 computes once, at the last frequency of run 2's sweep.
        {"listings/sweep-then-near.nec",
         {{{0}, 0, 0, -1, 28.5}, {{1, 2, 3}, 1, -1, -1, 27}, {{4}, 4, 1, 2, 29, 29, 4}}},
        {"listings/near-after-xq.nec", {{{0, 1}, 0, -1, 0, 144, 150, 1}}},
        {"listings/gm-gx.nec", {{{0}, 0, 0, -1, 145}}},
        {"listings/loops-gm.nec", {{{0}, 0, 0, -1, 290}}},
        {"adapter/geom-gm-gr.nec", {{{0}, 0, 0, -1, 14.2}}},
        {"listings/nx.nec", {{{0}, 0, 0, -1, 145}, {{1}, 1, 1, -1, 100}}},
        // An FR card, or a sweep, replaced before a computation: the engine
        // computes the one that replaced it.
        {"listings/fr-replaced.nec", {{{0}, 0, 0, -1, 140}, {{1, 2}, 1, -1, -1, 130}}},
    };
    return cases;
}

class Nec2cListingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("nec2c");
        runtest::PrepareRunRoot(m_root);
        OptMode = 0;
        fs::create_directories(m_root / "mine");
    }

    // nec2c's listing of the deck in the user's folder, its tables read
    // independently of the program.
    void Compute(const Case& c) {
        m_name = fs::path(c.deck).stem().string();
        const fs::path deck = m_root / "mine" / (m_name + ".nec");
        m_root.write("mine/" + m_name + ".nec", testsupport::ReadFile(testsupport::DataPath(c.deck)));
        m_listing = testsupport::Nec2cListing(deck, m_root / "mine" / (m_name + ".out"));
        fs::remove(deck);  // the listing alone, as a user may keep it
        m_inputs = testsupport::Nec2cInputBlocks(m_listing);
        m_budgets = Nec2cBudgets(m_listing);
        m_tables = testsupport::Nec2cFieldTables(m_listing);
    }

    // The listing opened as the model: the question about its LF line
    // ends answered with Yes (converted to CR LF) or No.
    void Open(bool convert) {
        ModelDir = (m_root / "mine").string() + "/";
        ModelName = m_name;
        ModelExt = ".out";
        m_dialogs.msgAnswers = {convert ? platform::AnsYes : platform::AnsNo};
        EXPECT_EQ(CvtUnix(-1), -1);
        const std::string now = testsupport::ReadFile(m_root / "mine" / (m_name + ".out"));
        EXPECT_EQ(now.find("\r\n") != std::string::npos, convert);
        m_dialogs.calls.clear();
    }

    // Run k (one field kind) of the listing after the reset of the load step.
    void Read(int run, FieldKind field) {
        ResetModelTables();
        ResetDeckView();
        ResetMainFields();
        ASSERT_EQ(ReadOut(0, run, field), -1);
    }

    void ExpectRun(const Case& c, int k) {
        const RunHolds& h = c.runs[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(RunCount, static_cast<int>(c.runs.size()));
        EXPECT_EQ(RunShown, k);
        EXPECT_NEAR(Freq, h.freq, 1e-9);
        EXPECT_EQ(DeckView.TxtFreq, FmtNum(h.freq, 5));
        ExpectFeeds(h);
        ExpectBudget(m_budgets.at(static_cast<std::size_t>(h.budget)));
        EXPECT_EQ(RunHasFar, h.far >= 0);
        EXPECT_EQ(RunHasNear, h.near >= 0);
        if (h.far >= 0) {
            EXPECT_GE(PatKind, 0);
            runtest::ExpectPatternPoints(m_tables.at(static_cast<std::size_t>(h.far)), {1, 3});
        } else if (h.near < 0) {
            EXPECT_EQ(PntCnt, 0);
        }
    }

    // The sources' impedances at every computation of the run, the voltage
    // of the first.
    void ExpectFeeds(const RunHolds& h) {
        const bool steps = h.inputs.size() > 1;
        EXPECT_EQ(NrSteps, steps ? static_cast<int>(h.inputs.size()) : 0);
        for (std::size_t j = 0; j < h.inputs.size(); ++j) {
            const auto& rows = m_inputs.at(static_cast<std::size_t>(h.inputs[j]));
            ASSERT_EQ(SrcCnt, static_cast<int>(rows.size()));
            const int step = steps ? static_cast<int>(j) + 1 : 0;
            for (int i = 1; i <= SrcCnt; ++i) {
                SCOPED_TRACE("step " + std::to_string(step) + ", source " + std::to_string(i));
                const testsupport::Nec2cInput& r = rows[static_cast<std::size_t>(i - 1)];
                EXPECT_EQ(TagToSeg(SrcTab.Tag[i], SrcTab.Seg[i]), r.seg);
                EXPECT_NEAR(FreqTab.ZRe(step, i), r.z.real(), 1e-4 * std::abs(r.z));
                EXPECT_NEAR(FreqTab.ZIm(step, i), r.z.imag(), 1e-4 * std::abs(r.z));
                if (j == 0) EXPECT_NEAR(SrcTab.VRe[i], r.v.real(), 1e-6);
            }
        }
    }

    // The budget shown for the input-power setting, and the scale of the
    // currents and fields.
    static void ExpectBudget(const Budget& b) {
        const double scale = InputPowerW / b.input;
        EXPECT_NEAR(PowScale, std::sqrt(scale / 2), 1e-4 * PowScale);
        EXPECT_EQ(MainFields.TxtPoinp.Text, FmtNum(scale * b.input, 5));
        EXPECT_EQ(MainFields.TxtPorad.Text, FmtNum(scale * b.radiated, 5));
        EXPECT_EQ(MainFields.TxtPoeffi.Text, FmtNum(b.efficiency, 5));
    }

    void ExpectNearField(const RunHolds& h) {
        EXPECT_LT(PatKind, 0);
        const Budget& own = m_budgets.at(static_cast<std::size_t>(h.nearBudget));
        runtest::ExpectNearFieldPoints(m_tables.at(static_cast<std::size_t>(h.near)),
                                       std::sqrt(InputPowerW / own.input / 2));
        EXPECT_EQ(StepFreqText(std::clamp(PatStep, 0, NrSteps)), FmtNum(h.nearFreq, 5) + " MHz");
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    std::string m_name, m_listing;
    std::vector<std::vector<testsupport::Nec2cInput>> m_inputs;
    std::vector<Budget> m_budgets;
    std::vector<testsupport::Nec2cTable> m_tables;
};

TEST_F(Nec2cListingsTest, EveryRunReadsAsNec2cPrintedItWithEitherLineEnds) {
    for (const Case& c : Cases()) {
        for (const bool convert : {false, true}) {
            SCOPED_TRACE(std::string(c.deck) + (convert ? ", CR LF" : ", LF"));
            ASSERT_NO_FATAL_FAILURE(Compute(c));
            Open(convert);
            for (int k = 1; k <= static_cast<int>(c.runs.size()); ++k) {
                SCOPED_TRACE("run " + std::to_string(k));
                ASSERT_NO_FATAL_FAILURE(Read(k, FieldKind::Far));
                ExpectRun(c, k);
                const RunHolds& h = c.runs[static_cast<std::size_t>(k - 1)];
                if (h.near < 0) continue;
                ASSERT_NO_FATAL_FAILURE(Read(k, FieldKind::Near));
                ExpectNearField(h);
            }
            // R from the last run comes back to the first; a run past the
            // last (one that computed nothing) reads as the first.
            ASSERT_NO_FATAL_FAILURE(Read(static_cast<int>(c.runs.size()) + 1, FieldKind::Far));
            EXPECT_EQ(RunShown, 1);
            EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
        }
    }
}

// Where two lists of numbers differ first: "", or the place and both values.
std::string Difference(const std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "at " + std::to_string(i) + ": " + std::to_string(a[i]) + " / " + std::to_string(b[i]);
    return a.size() == b.size() ? "" : "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size());
}

// Each run and field read after any other run of the same listing (the
// reader then passes over the tables it noted) gives the same tables as
// the run read fresh.
TEST_F(Nec2cListingsTest, ARunReadsTheSameWhateverWasReadBefore) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.deck);
        ASSERT_NO_FATAL_FAILURE(Compute(c));
        Open(false);
        const int runs = static_cast<int>(c.runs.size());
        for (int k = 1; k <= runs; ++k)
            for (const FieldKind field : {FieldKind::Far, FieldKind::Near}) {
                SCOPED_TRACE("run " + std::to_string(k) + (field == FieldKind::Far ? ", far" : ", near"));
                ForgetListing();
                ASSERT_NO_FATAL_FAILURE(Read(k, field));
                const testsupport::ReadSnapshot fresh = testsupport::TakeReadSnapshot();
                for (int before = 1; before <= runs; ++before)
                    for (const FieldKind other : {FieldKind::Far, FieldKind::Near}) {
                        SCOPED_TRACE("after run " + std::to_string(before));
                        ForgetListing();
                        ASSERT_NO_FATAL_FAILURE(Read(before, other));
                        ASSERT_NO_FATAL_FAILURE(Read(k, field));
                        const testsupport::ReadSnapshot now = testsupport::TakeReadSnapshot();
                        EXPECT_EQ(Difference(now.numbers, fresh.numbers), "");
                        EXPECT_EQ(now.geometry, fresh.geometry);
                        EXPECT_EQ(now.texts, fresh.texts);
                    }
            }
    }
}

// A message of the engine is given once for a listing, not again at each
// R; a run followed by a second structure (NX) is no error (above).
TEST_F(Nec2cListingsTest, AnEngineMessageIsGivenOnceForAListing) {
    m_name = "dipole-rundeck";
    m_root.write("mine/dipole-rundeck.out", testsupport::ReadFile(testsupport::DataPath("adapter/dipole-rundeck.out")));
    Open(false);
    ASSERT_NO_FATAL_FAILURE(Read(1, FieldKind::Far));
    const std::vector<std::string> first = m_dialogs.messages();
    ASSERT_EQ(first.size(), 2u) << first.front();
    EXPECT_NE(first[0].find("NEC: "), std::string::npos);
    EXPECT_EQ(first[1], "NEC error  ?\nCheck output (F8)");
    for (int k = 2; k <= 3; ++k) ASSERT_NO_FATAL_FAILURE(Read(k, FieldKind::Far));
    EXPECT_EQ(m_dialogs.messages(), first);
}

}  // namespace
