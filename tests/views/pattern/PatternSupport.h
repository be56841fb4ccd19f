// What the tests of the pattern window share: decks run once per test
// program on nec2c through the engine launch and adapter, their listings
// read by the output reader as after a run; a small pattern made by hand
// for exact scale cases; distinct colours for what the window draws; and a
// driver that runs the window's loop as the main loop does, acting
// whenever the loop waits for a code.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Process.h"
#include "platform/ui/PicBox.h"
#include "run/ChkGen.h"
#include "run/MainFields.h"
#include "run/PatternListing.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/StartNec.h"
#include "shell/FrameSizes.h"
#include "shell/FrmCol.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/WinPos.h"
#include "support/DisplayDriver.h"
#include "support/TestRoot.h"
#include "support/Tools.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/TextOverlaps.h"
#include "views/geometry/G.h"
#include "views/pattern/P.h"

namespace pattest {

namespace fs = std::filesystem;

// Distinct colours: the window colour entries n (1-based) 17..27.
constexpr long kMajor = 0x101010, kMinor = 0x202020, kTrace1 = 0x0000F0, kMark = 0x00F000,
               kMaxLine = 0xF00000, kHalfLine = 0x00F0F0, kStructure = 0xF000F0;

// A half-wave dipole along y 10 m above perfect ground, and in free space.
inline const char* const kDipoleSphere =
    "CM dipole over ground, upper half sphere\r\nCE\r\nGW 1 21 0 -5.2 10 0 5.2 10 .001\r\nGE 1\r\nGN 1\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nRP 0 19 73 1000 0 0 5 5\r\nEN\r\n";
// Its horizontal cut at theta 90, phi 0..360 in 5-degree steps.
inline const char* const kDipoleCut =
    "CM dipole, horizontal cut\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nRP 0 1 73 1000 90 0 5 5\r\nEN\r\n";

inline const testsupport::TempRoot& RunRoot() {
    static const testsupport::TempRoot root(true);
    return root;
}

// The deck's listing out/<name>.out in RunRoot(), made once per program by
// the engine launch; false when nec2c or the adapter is missing.
inline bool RunDeck(const std::string& name, const std::string& deck) {
    static std::set<std::string> done;
    if (done.count(name)) return true;
    const fs::path adapter = fs::path(ZEMIO_ROOT_DIR) / "exe/ZemioNec";
    if (platform::FindProgram("nec2c").empty() || !fs::exists(adapter)) return false;
    const testsupport::TempRoot& root = RunRoot();
    if (!fs::exists(root / "exe/ZemioNec")) fs::copy_file(adapter, root / "exe/ZemioNec");
    patterntest::FreshProgram(root);
    const fs::path oldDir = fs::current_path();
    fs::current_path(root.path());
    root.write("out/" + name + ".inp", deck);
    ModelDir = root.path().string() + "/";
    ModelName = name;
    ModelExt = ".nec";
    WirCap = 0;
    const int ran = StartNec(name + ".inp", name + ".out");
    fs::current_path(oldDir);
    if (ran != -1) return false;
    done.insert(name);
    return true;
}

class PatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        ResetMailbox();
        ResetWinPos();
        GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
        patterntest::FreshTables();
        ResetGenRequest();
        RootDir = RunRoot().path().string() + "/";
        ResetSettings();
        Colours();
        // The start-up tables, as the settings reader builds them.
        const int rings[6][2] = {{3, 25}, {3, 25}, {4, 20}, {5, 10}, {5, 10}, {10, 5}};
        for (int k = 1; k <= 6; ++k) RingTab[1][k] = rings[k - 1][0], RingTab[2][k] = rings[k - 1][1];
        PatColText[0] = {"", "Ver-gain", "Hor-gain", "Tot-gain", "E (theta)", "E (phi)"};
        PatColText[1] = {"", "(no data)", "(no data)", "E (radial)", "E (theta)", "E (phi)"};
        P::State() = FarDisplay{};
        CurSlice = {-999, -999, -1};
    }
    static void Colours() {
        WinCol = {};
        const long colours[] = {kMajor,   kMinor, kTrace1,  0x0000F1,  0x0000F2,  0x0000F3,
                                0x0000F4, kMark,  kMaxLine, kHalfLine, kStructure};
        for (int n = 17; n <= 27; ++n) WinCol[n - 1] = colours[n - 17];
    }
    // The program's own colours, for pictures a person looks at.
    static void ProgramColours() {
        WinCol = {};
        const long colours[] = {0xC0C0C0, 0xE0E0E0, 0x0000FF, 0xFF0000, 0x008000, 0x800080,
                                0x808000, 0x008080, 0x800000, 0xC08000, 0x404040};
        for (int n = 17; n <= 27; ++n) WinCol[n - 1] = colours[n - 17];
    }
    void TearDown() override {
        P::Unload();
        G::Unload();
        FrmCol::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::CloseAllFiles();
        ResetMailbox();
        ResetWinPos();
        WinCol = {};
        PatViewReset = 0;
    }

    // Runs the deck (once per program) and reads its listing as the load
    // step after a run does; powerW (0 and above) the input power setting
    // the results are scaled to.
    void Load(const std::string& name, const std::string& deck, int powerW = -1) {
        REQUIRE_TOOL("nec2c");
        ASSERT_TRUE(RunDeck(name, deck)) << (dialogs.messages().empty() ? "" : dialogs.messages().back());
        patterntest::FreshProgram(RunRoot());
        if (powerW >= 0) InputPowerW = powerW;
        ModelDir = RootDir + "out/";
        ModelName = name;
        ModelExt = ".out";
        WirCap = 11001;
        DimArrays(WirCap, 0);
        ASSERT_EQ(ReadOut(0), -1);
        ModelDir = RootDir;
        ModelExt = ".nec";
        CurPat = 3;
        Colours();
        ASSERT_EQ(PatViewReset, -1);
    }

    // A pattern made by hand: theta 0..180 and phi 0..355 in steps, every
    // column value(theta, phi, column); the main window's grid rows as the
    // reader writes them.
    template <class F>
    static void Synthetic(int nth, double dth, int nph, double dph, F value) {
        patterntest::FreshTables();
        RootDir = RunRoot().path().string() + "/";
        GridCnt = {nth, nph, 0};
        PatAng = {dth, dph, 0};
        PatKind = 0;
        PntCnt = nth * nph;
        FarPat.assign(PntCap);
        FarPat.ExtRead.fill(false);
        for (int j = 1; j <= nph; ++j)
            for (int i = 1; i <= nth; ++i) {
                const int p = PatIndex(i, j);
                FarPat.Ang(p, 1) = (i - 1) * dth;
                FarPat.Ang(p, 2) = (j - 1) * dph;
                for (int c = 1; c <= 5; ++c) {
                    FarPat.Val(p, c) = value(FarPat.Ang(p, 1), FarPat.Ang(p, 2), c);
                    if (!FarPat.ExtRead[c] || FarPat.Val(p, c) > FarPat.Ext(c, 3))
                        FarPat.Ext(c, 1) = FarPat.Ang(p, 1), FarPat.Ext(c, 2) = FarPat.Ang(p, 2),
                                      FarPat.Ext(c, 3) = FarPat.Val(p, c), FarPat.ExtRead[c] = true;
                }
            }
        DeckView.txtCount = {std::to_string(nth), std::to_string(nph), ""};
        DeckView.txtStep = {FmtDbl(dth), FmtDbl(dph), ""};
        ModelName = "hand";
        CurPat = 3;
        PatViewReset = -1;
    }

    // The window shown, with the events of showing it handled and the
    // mailbox empty again.
    static P& Shown() {
        P& p = P::Load();
        p.show();
        platform::PumpEvents();
        KeyQueue = {0, 0};
        return p;
    }
    static void DrawOnce(int code = -1) { DisFar(code); }
    // The window asked for a size far below its least: it springs back to
    // its least size.
    static void ToLeast() {
        Win().resize(1, 1);
        for (int i = 0; i < 5; ++i) platform::PumpEvents();
    }
    // Captions lying over each other (the pictures they lie on by design
    // left out), and a picture of the window in <build>/test-output/.
    static std::vector<std::string> CaptionOverlaps() {
        const std::set<const QWidget*> pictures{Win().Pic, Win().nf};
        return testsupport::Overlaps(&Win(), pictures);
    }
    // What each caption paints over the picture: its text's box (with the
    // blank after it), or, without a text, the background it still fills.
    static std::vector<TextBox> PaintedCaptions() {
        std::vector<TextBox> boxes = Win().CaptionBoxes();
        for (const QLabel* label : Win().findChildren<QLabel*>()) {
            if (!label->isVisible() || !label->text().isEmpty() || label->size().isEmpty()) continue;
            const QPoint at = Win().Pic->mapFromGlobal(label->mapToGlobal(QPoint(0, 0)));
            boxes.push_back({static_cast<double>(at.x()), static_cast<double>(at.y()),
                             static_cast<double>(at.x() + label->width()),
                             static_cast<double>(at.y() + label->height())});
        }
        return boxes;
    }
    // Chart texts the last redraw let through lying over a caption or over
    // each other (each box with its trailing blank, so that neighbours do
    // not read as one number).
    static std::vector<std::string> TextOverlaps() {
        const auto named = [](const std::vector<TextBox>& boxes, const char* what) {
            std::vector<testsupport::ShownText> texts;
            for (const TextBox& b : boxes)
                texts.push_back({b, std::string(what) + " at (" + std::to_string(static_cast<int>(b.left)) +
                                        "," + std::to_string(static_cast<int>(b.top)) + ")"});
            return texts;
        };
        return testsupport::TextOverlaps(named(Win().ChartTexts(), "text"),
                                         named(PaintedCaptions(), "caption"));
    }
    static void SavePicture(const QString& name) {
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(folder);
        EXPECT_TRUE(Win().grab().save(folder + "/" + name));
    }
    static P& Win() { return *P::IfLoaded(); }
    static std::string Text(const QLabel* label) { return label->text().toStdString(); }

    // Runs the window's loop as the main loop does; each action runs once
    // the loop waits with an empty mailbox, and after the last one Esc ends
    // it. A loop that makes no progress for 10 s fails.
    // display is the routine the main loop calls for the window (DisFar,
    // or DisNear for a near field).
    static int Drive(std::vector<std::function<void()>> actions, void (*display)(int&) = DisFar) {
        return testsupport::DriveDisplay(
            115,
            [display] {
                int mode = 0;
                display(mode);
            },
            std::move(actions));
    }
    static std::function<void()> Post(int code) {
        return [code] { KeyQueue[0] = code; };
    }

    // Items of a drawing list.
    static int Count(const PolarChart& chart, ChartItem::Kind kind, long colour) {
        int n = 0;
        for (const ChartItem& item : chart.items) n += item.kind == kind && item.colour == colour;
        return n;
    }
    static std::vector<std::string> Texts(const PolarChart& chart, long colour = -1) {
        std::vector<std::string> texts;
        for (const ChartItem& item : chart.items)
            if (item.kind == ChartItem::Text && (colour < 0 || item.colour == colour))
                texts.push_back(item.text);
        return texts;
    }
    static bool HasText(const PolarChart& chart, const std::string& prefix) {
        for (const ChartItem& item : chart.items)
            if (item.kind == ChartItem::Text && item.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // The ring values of the grid, read from the ring labels in order.
    static std::vector<std::string> RingLabels() {
        std::vector<std::string> labels;
        for (const ChartItem& item : Win().Grid().items)
            if (item.kind == ChartItem::Text && item.x1 == -20) labels.push_back(item.text);
        return labels;
    }

    // A text in gnuplot's single quotes.
    static std::string Quoted(const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
    // Real gnuplot, started in the root folder, plots the request (dumb
    // terminal) and runs the further commands; fails on an exit status
    // other than 0 or any error output.
    static void Gnuplot(const std::string& extra) {
        const std::string commands = "set terminal dumb\nset title " + Quoted(GplTitle) + "\nset xlabel " +
                                     Quoted(GplXLabel) + "\nset ylabel " + Quoted(GplYLabel) + "\n" +
                                     (GplMode == 0 ? "plot " : "splot ") + GplItems + "\n" + extra;
        QProcess gnuplot;
        gnuplot.setWorkingDirectory(QString::fromStdString(RunRoot().path().string()));
        gnuplot.start(QStringLiteral("gnuplot"), {});
        ASSERT_TRUE(gnuplot.waitForStarted());
        gnuplot.write(commands.c_str());
        gnuplot.closeWriteChannel();
        EXPECT_TRUE(gnuplot.waitForFinished(60000));
        EXPECT_EQ(gnuplot.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(gnuplot.exitCode(), 0);
        EXPECT_EQ(gnuplot.readAllStandardError().toStdString(), "");
    }

    platform::ScriptedDialogs dialogs;
};

}  // namespace pattest
