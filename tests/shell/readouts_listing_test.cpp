// The numbers of the main window's feed values, the source grid and the
// wire information read as the listing's numbers: decks run on nec2c, their
// own listings opened as the model, every complex text read back (in the
// unit it names) and held against the listing's columns, each part within
// a twentieth of itself. Voltages and currents show as the reader scales
// them (PowScale: without a power setting, the listing's peak values as
// effective values).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../model/DeckTestSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/DisMain.h"
#include "shell/M.h"
#include "shell/SrcGrid.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/WinPos.h"
#include "support/Nec2c.h"
#include "support/TestRoot.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/FrmStb.h"
#include "views/charts/ImChart.h"
#include "views/charts/Sm.h"

namespace {

namespace fs = std::filesystem;

struct Parts {
    double re = 0, im = 0;
};

// The two numbers of a complex text ("-7.6 - j 3.4 mA", "-1431 // - j 158",
// "50 + j 0 V"), in amperes for a current's unit.
Parts Read(const std::string& text) {
    const std::size_t j = text.find(" j ");
    EXPECT_NE(j, std::string::npos) << text;
    if (j == std::string::npos) return {};
    const std::string left = text.substr(0, j);
    const bool minus = left.size() >= 2 && left.compare(left.size() - 2, 2, " -") == 0;
    std::istringstream right(text.substr(j + 3));
    std::string number, unit;
    right >> number >> unit;
    const double scale = unit == "nA" ? 1e-9 : unit == "uA" ? 1e-6 : unit == "mA" ? 1e-3 : 1;
    return {std::stod(left) * scale, (minus ? -1 : 1) * std::stod(number) * scale};
}

// A shown number against the listing's: within a twentieth of itself, less
// what the listing's own digits leave open (slack).
void Near(double shown, double listed, double slack, const std::string& text) {
    EXPECT_LE(std::abs(shown - listed), std::abs(listed) / 20 + slack) << text << " for " << listed;
}

void NearBoth(const std::string& text, double re, double im, double slack = 0) {
    const Parts p = Read(text);
    Near(p.re, re, slack, text);
    Near(p.im, im, slack, text);
}

class ReadoutsOfListings : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetSettings();
        ResetModelTables();
        ResetResults();
        ResetDeckView();
        ResetFillExLd();
        ResetWinPos();
        RootDir = root.path().string() + "/";
        InputPowerW = 0;  // no power setting: the listing's own powers
        PadChr = '\t';
        PolarNotation = 0;
        OptMode = 0;
    }
    void TearDown() override {
        M::Free();
        FrmWir::Unload();
        Sm::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The deck's nec2c listing, opened as the model; empty when nec2c is
    // missing (reported).
    std::string Open(const std::string& name, const std::string& deck) {
        root.write(name + ".nec", deck);
        const std::string listing = testsupport::Nec2cListing(root / (name + ".nec"), root / (name + ".out"));
        if (listing.empty()) return listing;
        ResetModelTables();
        ResetResults();
        ResetFillExLd();
        ModelDir = RootDir;
        ModelName = name;
        ModelExt = ".out";
        WirCap = 11001;
        DimArrays(WirCap, 0);
        EXPECT_EQ(ReadOut(0), -1);
        return listing;
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

// A 144 MHz dipole of 11 segments fed at its middle, and what is added.
std::string Dipole(const std::string& feed, const std::string& more = "", double freq = 144) {
    std::ostringstream deck;
    deck << "CM readouts\r\nCE\r\nGW 1 11 0 0 -.5 0 0 .5 .001\r\n"
         << more << "GE 0\r\nFR 0 1 0 0 " << freq << " 0\r\n"
         << feed << "XQ\r\nEN\r\n";
    return deck.str();
}

// Regression: the main window showed "-0 + j 3e-3 A" for -7.6 - j 3.4 mA,
// a parallel form "-1e3 // -j 158" for -1431 ohm and the source grid's Pwr
// "-0" for -5.2 mW; the wire information "2e-3 - j 2.e-3 uA" for
// -3.02e-9 - j 3.03e-9 A and "e-13 - j 2e-11 u" for a current of 1e-17 A,
// cut without a mark. Currents from 1e-19 to 10 A, parallel forms of large
// and negative parts and negative powers read as the listing's numbers, in
// the unit of their size; a text too wide for its box is marked as cut.
TEST_F(ReadoutsOfListings, EveryBoxReadsTheListingsNumbers) {
    const std::string phasedPair = "GW 2 11 .1 0 -.5 .1 0 .5 .001\r\n";
    const struct {
        const char* name;
        std::string deck;
    } cases[] = {
        {"dipole_1V", Dipole("EX 0 1 6 0 1 0\r\n")},
        {"dipole_1kV", Dipole("EX 0 1 6 0 1000 0\r\n")},
        {"dipole_1nV", Dipole("EX 0 1 6 0 1E-9 0\r\n")},
        // Source 1 takes power from source 2: a negative resistance.
        {"phased_pair", Dipole("EX 0 1 6 0 -.2 .9\r\nEX 0 2 6 0 1 0\r\n", phasedPair)},
        // A 1 m dipole at 14 MHz: milliohms in series, a parallel form of 1e8.
        {"short_dipole", Dipole("EX 0 1 6 0 1 0\r\n", "", 14)},
        // A feeble source and a wire 100 m away: currents down to 1e-19 A.
        {"far_wire", Dipole("EX 0 1 6 0 1E-15 0\r\n", "GW 3 11 100 0 -.5 100 0 .5 .001\r\n")},
    };
    platform::Form caller;
    platform::Grid grid;
    double least = 1, most = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string listing = Open(c.name, c.deck);
        if (listing.empty()) return;
        const auto inputs = decktest::TableRows(listing, "ANTENNA INPUT PARAMETERS");
        ASSERT_EQ(static_cast<int>(inputs.size()), SrcCnt);

        // The main window: source 1's voltage, current, impedance and its
        // parallel form.
        FeedTexts t;
        ASSERT_TRUE(FeedValues(t));
        const std::vector<double>& s1 = inputs[0];
        const double k = PowScale;
        NearBoth(t.TxtVol, k * s1[2], k * s1[3]);
        NearBoth(t.TxtCur, k * s1[4], k * s1[5]);
        NearBoth(t.TxtImp, s1[6], s1[7]);
        const double z2 = s1[6] * s1[6] + s1[7] * s1[7];
        NearBoth(t.TxtPar, z2 / s1[6], z2 / s1[7]);

        // The source grid: each source's impedance, voltage and power.
        FillExLd(grid, -1, -1);
        ASSERT_EQ(grid.Rows(), 1 + SrcCnt);
        for (int r = 1; r <= SrcCnt; ++r) {
            const std::vector<double>& s = inputs[static_cast<std::size_t>(r - 1)];
            NearBoth(grid.TextMatrix(r, 3).toStdString(), s[6], s[7]);
            NearBoth(grid.TextMatrix(r, 4).toStdString(), k * s[2], k * s[3]);
            Near(std::stod(grid.TextMatrix(r, 5).toStdString()), 2 * k * k * s[10], 0,
                 grid.TextMatrix(r, 5).toStdString());
        }

        // The wire information of every segment: its current, whose
        // phase the listing gives to a hundredth of a degree.
        const auto currents = decktest::TableRows(listing, "CURRENTS AND LOCATION");
        ASSERT_EQ(static_cast<int>(currents.size()), WirCnt);
        for (int s = 1; s <= WirCnt; ++s) {
            const std::vector<double>& row = currents[static_cast<std::size_t>(s - 1)];
            ShowWire(caller, s);
            auto* box = qobject_cast<platform::Label*>(FrmWir::IfLoaded()->TxtCur);
            ASSERT_NE(box, nullptr);
            const std::string text = box->text().toStdString();
            NearBoth(text, k * row[6], k * row[7], 2e-4 * k * row[8]);
            const QString shown = box->Shown();
            EXPECT_TRUE(shown == box->text() || shown.endsWith(QChar(0x2026))) << text;
            if (row[8] > 0) least = std::min(least, k * row[8]), most = std::max(most, k * row[8]);
        }
        FrmWir::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_LT(least, 1e-18) << "the currents reach down to 1e-19 A";
    EXPECT_GT(most, 5) << "and up to amperes";
}

// Regression: nec2c lists the impedance of a source that draws no current
// as "INF" (and its reactance "-NAN"); that row was lost, and the main
// window read "0 + j 0 V" and "0 + j 0" (the Smith chart "-99 + j 0
// ohm"). The row is read: the voltage as listed, the impedance infinite.
TEST_F(ReadoutsOfListings, ASourceThatDrawsNoCurrentReadsInfinite) {
    // A load of 1e305 ohm: 1e-20 V drives a current below the smallest double.
    const std::string listing = Open("no_current", Dipole("LD 4 1 6 6 1E305 0\r\nEX 0 1 6 0 1E-20 0\r\n"));
    if (listing.empty()) return;
    ASSERT_NE(listing.find(" INF "), std::string::npos) << "nec2c's own listing";
    EXPECT_TRUE(std::isinf(SrcTab.ZRe[1]) && SrcTab.ZRe[1] > 0);
    EXPECT_TRUE(std::isinf(FreqTab.ZRe(0, 1)));
    FeedTexts t;
    ASSERT_TRUE(FeedValues(t));
    NearBoth(t.TxtVol, PowScale * 1e-20, 0);
    EXPECT_EQ(t.TxtCur, "0 + j 0 A");
    EXPECT_EQ(t.TxtImp, "inf + j 0");
    EXPECT_EQ(t.TxtPar, "inf // j inf");
    EXPECT_EQ(t.TxtSWR, "999");
    EXPECT_EQ(t.TxtPcom, "0") << "no reactance to cancel";
    // Regression: the matching windows' "Z-load (antenna)" read "***" + j 0.
    // Both read the feed as the main window does.
    const auto load = [](CodeWindow& window) {
        return window.Control<QLineEdit>("TxtZant(1)")->text().toStdString() + " + j " +
               window.Control<QLineEdit>("TxtZant(2)")->text().toStdString();
    };
    EXPECT_EQ(load(FrmNet::Load()), t.TxtImp);
    FrmNet::Unload();
    EXPECT_EQ(load(FrmStb::Load()), t.TxtImp);
    FrmStb::Unload();
}

// Regression: nec2c lists a budget of no input power as "-NAN" watts and
// "EFFICIENCY = -nan Percent" (a load of 1E999 ohm, which it reads as
// infinite, before the source): the efficiency box read "0 %" and the
// impedance "0 + j 0". Numbers without a value read "undefined"; a finite
// 1E300 ohm load reads as that number, in the main window, the power boxes
// and the segment readout, not "inf".
TEST_F(ReadoutsOfListings, UndefinedAndHugeValuesReadAsTheListingGivesThem) {
    const std::string undefined = kUndefinedText;
    // The load goes after the geometry, before the frequency.
    const auto loaded = [](const std::string& load) {
        std::string deck = Dipole("EX 0 1 6 0 1 0\r\n");
        return deck.insert(deck.find("FR "), load);
    };
    std::string listing = Open("no_power", loaded("LD 4 1 6 6 1E999 0\r\n"));
    if (listing.empty()) return;
    ASSERT_NE(listing.find("-nan Percent"), std::string::npos) << "nec2c's own listing";
    M& m = MainWin();
    m.DisMain(-1);
    for (QLabel* box : {m.TxtPoinp, m.TxtPorad, m.TxtPostlo, m.TxtPoeffi})
        EXPECT_EQ(box->text().toStdString(), undefined) << box->objectName().toStdString();
    EXPECT_EQ(m.TxtPonelo->text().toStdString(), "0") << "nec2c lists a network loss of 0";
    FeedTexts t;
    ASSERT_TRUE(FeedValues(t));
    EXPECT_EQ(t.TxtImp, undefined + " + j " + undefined);
    EXPECT_EQ(t.TxtSWR, undefined);

    listing = Open("huge_load", loaded("LD 4 1 6 6 1E300 0\r\n"));
    ASSERT_NE(listing.find("1.0000E+300"), std::string::npos) << "nec2c's own listing";
    ASSERT_TRUE(FeedValues(t));
    NearBoth(t.TxtImp, 1e300, 0);
    FillExLd(*MainWin().GrdDat, -1, -1);
    const platform::Grid& grid = *MainWin().GrdDat;
    bool shown = false;
    for (int r = 0; r < grid.Rows(); ++r) {
        if (!grid.TextMatrix(r, 0).startsWith(QStringLiteral("LD 4"))) continue;
        shown = true;
        for (int c = 1; c < grid.Cols(); ++c)
            EXPECT_FALSE(grid.TextMatrix(r, c).contains(QStringLiteral("inf")))
                << grid.TextMatrix(r, c).toStdString();
        NearBoth(grid.TextMatrix(r, 3).toStdString(), 1e300, 0);
    }
    EXPECT_TRUE(shown) << "the load's row";
}

// The number after "=" on the listing's line holding key (the power
// budget's "STRUCTURE LOSS= 3.7201E-03 Watts").
double BudgetValue(const std::string& listing, const std::string& key) {
    const std::size_t at = listing.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos) return 0;
    return std::stod(listing.substr(listing.find('=', at) + 1));
}

// A number read against nec2c's: both without a value, both the same
// infinity, or equal to the five digits the listing gives.
void Same(double read, double listed, const std::string& what) {
    if (std::isnan(listed) || std::isinf(listed))
        EXPECT_EQ(std::isnan(read) ? "nan" : std::to_string(read),
                  std::isnan(listed) ? "nan" : std::to_string(listed))
            << what;
    else
        EXPECT_NEAR(read, listed, 1e-4 * std::abs(listed)) << what;
}

// Regression: a negative first-step resistance was taken for "no impedance
// read yet", so every later step wrote over the first: the main window
// showed step 5's impedance "-40.7 + j 33.1" and SWR "-2.1" beside step 1's
// frequency (nec2c's step 1: -53.266 - j 24.837), the matching windows step
// 5's Z-load. And the efficiency box read "-2.e268" for nec2c's
// -2.3637e268 %. Whatever the first step's resistance (negative, zero, NaN,
// 1e300), with one source, two, or a feed split over two segments, swept or
// not, the tables hold each step as nec2c lists it, and the main window,
// the Smith chart, both matching windows and the line charts' readouts
// show the first step's values.
TEST_F(ReadoutsOfListings, EveryWindowShowsTheFirstStepWhateverItsResistance) {
    const struct {
        const char* name;
        const char* card;
    } loads[] = {
        {"negative", "LD 4 1 11 11 -120 0\r\n"},
        {"zero", "LD 4 1 11 11 0 1E300\r\n"},   // nec2c: -0 + j 1e300
        {"nan", "LD 0 1 11 11 0 1E300 0\r\n"},  // nec2c: -NAN - j NAN
        {"huge", "LD 4 1 11 11 1E300 0\r\n"},
        // Beside the feed: nec2c's structure loss overflows, efficiencies of
        // -1.3e270 % in some steps.
        {"huge_beside", "LD 4 1 10 10 1E300 0\r\n"},
    };
    const struct {
        const char* name;
        const char* cards;
        bool split;  // adjacent segments in the same direction: one feed
    } feeds[] = {
        {"one", "EX 0 1 11 0 1 0\r\n", false},
        {"two", "EX 0 1 11 0 1 0\r\nEX 0 1 5 0 .5 0\r\n", false},
        {"split", "EX 0 1 11 0 1 0\r\nEX 0 1 12 0 1 0\r\n", true},
    };
    for (const auto& load : loads)
        for (const auto& feed : feeds)
            for (const bool swept : {false, true}) {
                const std::string name = std::string(load.name) + "_" + feed.name + (swept ? "_swept" : "");
                SCOPED_TRACE(name);
                const std::string listing = Open(
                    name, std::string("CM first step\r\nCE\r\nGW 1 21 0 0 -.5 0 0 .5 .001\r\nGE 0\r\n") +
                              load.card + feed.cards +
                              (swept ? "FR 0 5 0 0 140 2\r\n" : "FR 0 1 0 0 140 0\r\n") + "XQ\r\nEN\r\n");
                if (listing.empty()) return;
                const auto blocks = testsupport::Nec2cInputBlocks(listing);
                ASSERT_EQ(blocks.size(), swept ? 5u : 1u);
                ASSERT_EQ(NrSteps, swept ? 5 : 0);
                ASSERT_EQ(static_cast<std::size_t>(SrcCnt), blocks[0].size());
                // What a step shows of source i: a split feed its total; a
                // source that draws no current ("INF", "-NAN") an open.
                const auto own = [&](std::size_t block, int i) {
                    const std::complex<double> z = blocks[block][static_cast<std::size_t>(i - 1)].z;
                    return std::isinf(z.real()) && std::isnan(z.imag()) ? std::complex<double>(z.real(), 0)
                                                                        : z;
                };
                const auto shown = [&](std::size_t block, int i) {
                    return feed.split ? own(block, 1) + own(block, 2) : own(block, i);
                };
                for (int i = 1; i <= SrcCnt; ++i) {
                    Same(SrcTab.ZRe[i], own(0, i).real(), "source R");
                    Same(SrcTab.ZIm[i], own(0, i).imag(), "source X");
                    Same(SrcTab.VRe[i], blocks[0][static_cast<std::size_t>(i - 1)].v.real(), "source V");
                    for (int step = 0; step <= NrSteps; ++step) {
                        const std::complex<double> z =
                            shown(static_cast<std::size_t>(std::max(step - 1, 0)), i);
                        Same(FreqTab.ZRe(step, i), z.real(), "R of step " + std::to_string(step));
                        Same(FreqTab.ZIm(step, i), z.imag(), "X of step " + std::to_string(step));
                    }
                }
                const std::complex<double> z = shown(0, 1);
                const double r = z.real() == 0 ? 0 : z.real(), x = z.imag() == 0 ? 0 : z.imag();

                // The main window: frequency, feed, SWR and power budget.
                M& m = MainWin();
                m.DisMain(-1);
                const auto text = [](const QLabel* label) { return label->text().toStdString(); };
                EXPECT_EQ(text(m.TxtFreq), "140");
                EXPECT_EQ(text(m.TxtImp), CplxStr(r, x, "", 4, PolarNotation));
                EXPECT_EQ(text(m.TxtSWR), FmtNumNear(CalcSwr(RefImpedance, r, x), 4));
                // The series element that cancels the reactance, also of 1e300 ohm.
                const double w = 2 * std::numbers::pi * 140;
                EXPECT_EQ(text(m.TxtScom), FmtNumNear(x > 0 ? 1e6 / (w * x) : -x / w, 5));
                for (const auto& [box, key] : {std::pair{m.TxtPoinp, "INPUT POWER"},
                                               {m.TxtPorad, "RADIATED POWER"},
                                               {m.TxtPoeffi, "EFFICIENCY"}}) {
                    const double listed = BudgetValue(listing, key);
                    EXPECT_EQ(text(box), FmtNumNear(listed, 5)) << key;
                    if (std::isfinite(listed)) Near(std::stod(text(box)), listed, 0, text(box));
                }

                // The Smith chart's first point.
                Sm::Load();
                SmithGridOk = 0;
                int once = -1;
                DisSmith(once);
                const Sm* smith = Sm::IfLoaded();
                ASSERT_NE(smith, nullptr);
                EXPECT_EQ(text(smith->TxtFr), "Freq : 140 Mhz");
                EXPECT_EQ(text(smith->TxtZ1a), "Imp. : " + CplxStr(r, x, "ohm", 4, PolarNotation));
                Sm::Unload();

                // The matching windows' Z-load.
                const auto zLoad = [](CodeWindow& window) {
                    return window.Control<QLineEdit>("TxtZant(1)")->text().toStdString() + " + j " +
                           window.Control<QLineEdit>("TxtZant(2)")->text().toStdString();
                };
                const std::string expected = FmtNumNear(r, 4) + " + j " + FmtNumNear(x, 4);
                EXPECT_EQ(zLoad(FrmNet::Load()), expected);
                FrmNet::Unload();
                EXPECT_EQ(zLoad(FrmStb::Load()), expected);
                FrmStb::Unload();

                // The line charts' readouts at the first step: R and X, the SWR.
                if (swept) {
                    ChartGeometry(8000, 3000);
                    ImDisplay chart;
                    ImReset(chart);
                    chart.CursorStep = 1;
                    for (const auto& [kind, label, value] : {std::tuple{kImpedanceChart, 1, r},
                                                             {kImpedanceChart, 2, x},
                                                             {kSwrChart, 1, CalcSwr(RefImpedance, r, x)}}) {
                        chart.ChartKind = kind;
                        const ImLabel readout = DrawImp(chart).Lab[static_cast<std::size_t>(label)];
                        EXPECT_EQ(readout.text, FmtNumNear(value, 7) + " ")
                            << "chart " << kind << ", readout " << label;
                    }
                }
                M::Free();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
}

// Regression: the power boxes kept five characters: a structure loss of
// 3.72e-3 W read "4.e-3", 2.561e-7 W "3.e-7", 1.8953e-5 W "2.e-5", a
// network loss of -1.2469e-2 W "-0.01". Each box reads within a twentieth
// of nec2c's budget, whole in its box.
TEST_F(ReadoutsOfListings, PowerBoxesReadTheBudget) {
    const std::string pair = "GW 2 1 1 0 -.01 1 0 .01 .001\r\n";
    const struct {
        const char* name;
        std::string deck;
    } cases[] = {
        {"resistor_2ohm", Dipole("EX 0 1 6 0 4.55 0\r\n", "", 144)},
        {"copper", Dipole("EX 0 1 6 0 .1022 0\r\n", "", 144)},
        {"resistor_01ohm", Dipole("EX 0 1 6 0 1.4154 0\r\n", "", 144)},
        // A network of negative conductance gives power: a negative loss.
        {"active_network", Dipole("NT 1 6 2 1 -.002 0 0 0 .001 0\r\nEX 0 1 6 0 3.5311 0\r\n", pair)},
    };
    const char* const loads[] = {"LD 0 1 6 6 2 0 0\r\n", "LD 5 1 1 11 5.8E7 0 0\r\n", "LD 0 1 6 6 .1 0 0\r\n",
                                 ""};
    double losses[4] = {};
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.name);
        // The load goes after the geometry, before the frequency.
        std::string deck = c.deck;
        deck.insert(deck.find("FR "), loads[n]);
        const std::string listing = Open(c.name, deck);
        if (listing.empty()) return;
        M& m = MainWin();
        m.DisMain(-1);
        const struct {
            QLabel* box;
            const char* key;
        } boxes[] = {
            {m.TxtPoinp, "INPUT POWER"},   {m.TxtPorad, "RADIATED POWER"}, {m.TxtPostlo, "STRUCTURE LOSS"},
            {m.TxtPonelo, "NETWORK LOSS"}, {m.TxtPoeffi, "EFFICIENCY"},
        };
        for (const auto& b : boxes) {
            const std::string text = b.box->text().toStdString();
            Near(std::stod(text), BudgetValue(listing, b.key), 0, text);
            auto* label = qobject_cast<platform::Label*>(b.box);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Shown(), label->text()) << "cut in its box";
        }
        losses[n] = BudgetValue(listing, n < 3 ? "STRUCTURE LOSS" : "NETWORK LOSS");
    }
    // The cases are the powers that five characters made read as others.
    const double issue[] = {3.72e-3, 2.561e-7, 1.8953e-5, -1.2469e-2};
    for (std::size_t n = 0; n < std::size(issue); ++n) {
        EXPECT_NEAR(losses[n], issue[n], std::abs(issue[n]) / 200) << n;
        EXPECT_GT(std::abs(std::stod(FmtNum(issue[n], 5)) - issue[n]), std::abs(issue[n]) / 20) << n;
    }
}

// Regression: a frequency, a sweep's range and its forward gains were
// marked "none yet" by values a listing holds. A sweep from 0 MHz showed
// step 2's 100 MHz beside step 1's impedance and budget (a wavelength of 0
// m, and for step 1 the reflection of a perfect match); a sweep above
// 99999 MHz ranged from 99999 MHz; a forward gain in a null at every step
// (-999.99 dB at a vertical dipole's zenith) read "No forward/backward-gain
// data available." The main window shows the first step, the sweep's
// range is its steps', and the gain chart draws the nulls.
TEST_F(ReadoutsOfListings, SweepsFromZeroAboveTheOldRangeAndOfNullGains) {
    const char* const dipole = "GW 1 21 0 0 -.5 0 0 .5 .001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n";
    const struct {
        const char* name;
        std::string cards;
        double first, last;
    } cases[] = {
        {"from_zero", dipole + std::string("FR 0 3 0 0 0 100\r\nXQ\r\n"), 0, 200},
        {"above_1e5",
         "GW 1 11 0 0 -.0007 0 0 .0007 1E-6\r\nGE 0\r\nEX 0 1 6 0 1 0\r\nFR 0 3 0 0 1E5 1000\r\nXQ\r\n", 1e5,
         1.02e5},
        {"null_gain", dipole + std::string("FR 0 3 0 0 140 2\r\nRP 0 1 1 1000 0 0 0 0\r\n"), 140, 144},
    };
    BuildEngTab();  // the engine size classes, which size the pattern table
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string listing = Open(c.name, "CM sweep\r\nCE\r\n" + c.cards + "EN\r\n");
        if (listing.empty()) return;
        ASSERT_EQ(NrSteps, 3);
        const auto blocks = testsupport::Nec2cInputBlocks(listing);
        ASSERT_EQ(blocks.size(), 3u);
        EXPECT_EQ(FreqTab.StepFreq[0], c.first);
        Same(FreqTab.ZRe(0, 1), blocks[0][0].z.real(), "R of step 0");
        EXPECT_TRUE(FreqTab.FTaken);
        EXPECT_EQ(FreqTab.FMin, c.first);
        EXPECT_EQ(FreqTab.FMax, c.last);
        M& m = MainWin();
        m.DisMain(-1);
        EXPECT_EQ(m.TxtFreq->text().toStdString(), FmtNumNear(c.first, 5));
        EXPECT_EQ(m.TxtWavl->text().toStdString(), c.first == 0 ? "inf" : FmtNumNear(299.8 / c.first, 5));
        // A step of no impedance (nec2c's "-NAN" at 0 MHz) has no reflection
        // either, not that of a perfect match.
        EXPECT_EQ(std::isnan(ReflectionDb(FreqTab.ZRe(1, 1), FreqTab.ZIm(1, 1))), c.first == 0);
        ChartGeometry(8000, 3000);
        ImDisplay chart;
        ImReset(chart);
        chart.ChartKind = kSwrChart;
        DrawImp(chart);
        EXPECT_GT(chart.CurveLo[7], -60)
            << "no step is a perfect match: the reflection scale keeps to its steps";
        EXPECT_EQ(m.TxtPoinp->text().toStdString(), FmtNumNear(BudgetValue(listing, "INPUT POWER"), 5));
        if (std::string(c.name) != "null_gain") continue;
        EXPECT_TRUE(FreqTab.FwdTaken);
        EXPECT_EQ(FreqTab.FwdMin, -999.99);
        EXPECT_EQ(FreqTab.FwdMax, -999.99);
        chart.ChartKind = kGainChart;
        const ImPicture picture = DrawImp(chart);
        for (const auto& box : picture.Box)
            for (const ChartItem& item : box) EXPECT_EQ(item.text.find("No forward"), std::string::npos);
        EXPECT_FALSE(picture.Curves[0].empty()) << "the forward gain is drawn";
    }
}

}  // namespace
