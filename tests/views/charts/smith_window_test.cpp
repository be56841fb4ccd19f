// The Smith chart window driven as the main loop drives it: keys and menus
// through the mailbox, the dialogs answered by the scripted layer, the grid
// files of a root folder laid out like the program's.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/PicBox.h"
#include "run/Results.h"
#include "shell/FrameSizes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "support/TestRoot.h"
#include "support/TextOverlaps.h"
#include "views/charts/Sm.h"
#include "views/charts/lib/SmithGrid.h"
#include "views/charts/lib/Touchstone.h"

namespace {

constexpr int kCode = 122;

class SmithWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMailbox();
        ResetWinPos();
        GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
        RootDir = root.path().string() + "/";
        ModelName = "dipole";
        RefImpedance = 50;
        PolarNotation = 0;
        SmithCoarse = 0;
        SmithGridOk = 0;
        MaxFreqSteps = 100;
        SrcCnt = 1;
        SrcSel = 1;
        Freq = 14.2;
        ResetResults();
        OutLoaded = -1;  // the steps are a listing's results
        NrSteps = 10;
        for (int i = 1; i <= NrSteps; ++i) {
            FreqTab.StepFreq[i] = 13.95 + 0.05 * i;
            FreqTab.ZRe(i, 1) = 60 + i;
            FreqTab.ZIm(i, 1) = -40 + 8 * i;
            FreqTab.ZRe(i, 2) = 20;
            FreqTab.Eff[i] = 100;
        }
    }
    void TearDown() override {
        Sm::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetMailbox();
        ResetWinPos();
        RootDir.clear();
        NrSteps = SmithCnt = SrcCnt = OutLoaded = 0;
        PolarNotation = 0;
        SmithCoarse = 0;
        ResetResults();
    }

    static Sm& Shown() {
        Sm& window = Sm::Load();
        window.show();
        platform::PumpEvents();
        KeyQueue = {0, 0};
        return window;
    }

    // Runs the window's loop as the main loop does; each action runs once
    // the loop waits with an empty mailbox; after the last one 114 hands
    // control away. Returns the code the loop left with.
    static int Drive(std::vector<std::function<void()>> actions) {
        std::size_t next = 0;
        QElapsedTimer idle;
        idle.start();
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Not while the background is drawn: the loop's wait that
            // follows clears what was posted before it.
            const Sm* w = Sm::IfLoaded();
            const bool drawing = w && w->windowTitle().contains(QStringLiteral("Loading"));
            if (ActWin == kCode && KeyQueue[0] == 0 && KeyQueue[1] == 0 && !drawing) {
                idle.restart();
                KeyQueue[0] = next < actions.size() ? 0 : 114;
                if (next < actions.size()) actions[next++]();
            } else if (idle.elapsed() > 60000) {
                ADD_FAILURE() << "the loop made no progress";
                ActWin = -1;
            }
        });
        timer.start();
        int code = 0;
        do {
            KeyQueue = {0, 0};
            int mode = 0;
            DisSmith(mode);
            code = KeyQueue[0];
        } while (code == kCode);
        EXPECT_EQ(next, actions.size()) << "actions left undone";
        return code;
    }
    static std::function<void()> Post(int code) {
        return [code] { KeyQueue[0] = code; };
    }
    static std::function<void()> Check(std::function<void()> check) { return check; }

    static int Selected() {
        // The selected point is the filled circle of the overlay.
        const std::vector<SmithPoint> rows = SmithRows();
        for (const ChartItem& item : Sm::IfLoaded()->Overlay())
            if (item.kind == ChartItem::Circle && item.filled)
                for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
                    double m, a, x, y;
                    ZtoRho(rows[i].r / RefImpedance, rows[i].x / RefImpedance, m, a);
                    x = m * std::cos((a - 90) * M_PI / 180);
                    y = m * std::sin((a - 90) * M_PI / 180);
                    if (std::hypot(item.x1 - x, item.y1 - y) < 1e-9 && i > 0) return i;
                }
        return 0;
    }
    static std::string Label(QLabel* label) { return label->text().toStdString(); }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

TEST_F(SmithWindowTest, KeysActOnThePointsAndTheDisplay) {
    Shown();
    std::vector<int> selected;
    const auto note = [&] { selected.push_back(Selected()); };
    bool z2Shown = false, z2Hidden = false, circle = false;
    std::string normalisedLabel, polarReadout;
    const int left = Drive({
        [] {
            MousePt = {20, 10};
        },
        Post(245),
        [] {
            MousePt = {20, -10};
        },
        Post(245),
        note,  // 12 selected
        Post(39),
        note,
        Post(37),
        note,  // Right wraps to 1, Left back to 12
        Post(46),
        note,
        Post(46),
        Post(46),
        note,  // Del to the sweep's end only
        [&] { dialogs.inputAnswers.push_back("2"); },
        Post(83),
        [&] {
            for (const ChartItem& item : Sm::IfLoaded()->Overlay())
                circle |=
                    item.kind == ChartItem::Circle && item.colour == 0 && std::abs(item.x2 - 1.0 / 3) < 1e-9;
        },
        Post(237),
        Post(237),
        [&] { z2Shown = Sm::IfLoaded()->txtZ2->isVisible(); },
        Post(239),
        Post(239),
        [&] { z2Hidden = !Sm::IfLoaded()->txtZ2->isVisible(); },
        Post(88),
        [&] { polarReadout = Label(Sm::IfLoaded()->TxtZ1a); },
        Post(490),
        Post(36),
        [&] {
            for (const ChartItem& item : Sm::IfLoaded()->Background())
                if (item.kind == ChartItem::Text && item.text == "1") normalisedLabel = item.text;
        },
        note,
    });
    EXPECT_EQ(left, 114);
    EXPECT_EQ(SmithCnt, 10);
    EXPECT_EQ(selected, (std::vector<int>{12, 1, 12, 11, 10, 1}));
    EXPECT_TRUE(circle) << "SWR 2 draws the circle of |Γ| 1/3";
    EXPECT_TRUE(z2Shown);
    EXPECT_TRUE(z2Hidden);
    EXPECT_EQ(PolarNotation, -1);
    EXPECT_NE(polarReadout.find("\u00B0"), std::string::npos) << polarReadout;
    EXPECT_EQ(normalisedLabel, "1") << "Home labels the grid normalised";
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Value for SWR circle\n(zero to clear)");
}

// The window is activated again when an input box over it closes: the
// running display goes on with its line move and label scale. A new call
// (here after a hand-over to itself) labels the grid in ohm again, both the
// tick and the background.
TEST_F(SmithWindowTest, ADialogOverTheWindowDoesNotRestartIt) {
    Sm& w = Shown();
    const auto gridLabel = [](const std::string& text) {
        for (const ChartItem& item : Sm::IfLoaded()->Background())
            if (item.kind == ChartItem::Text && item.text == text) return true;
        return false;
    };
    bool moved = false, normalised = false, ohmAgain = false;
    Drive({Post(36), Post(239), Post(239), Post(239),
           [&] {
               dialogs.inputAnswers.push_back("2");
               KeyQueue[0] = 83;
           },
           [&] {
               // What the window system does as the input box closes.
               w.activateWindow();
               platform::PumpEvents();
               QEvent activated(QEvent::ActivationChange);
               QCoreApplication::sendEvent(&w, &activated);
           },
           [&] {
               moved = w.txtZ2->isVisible();
               normalised = w.norm->isChecked() && gridLabel("1") && !gridLabel("25");
               KeyQueue[0] = kCode;
           },
           [&] { ohmAgain = !w.norm->isChecked() && gridLabel("25"); }});
    EXPECT_TRUE(moved) << "the line move stays";
    EXPECT_TRUE(normalised) << "the grid stays normalised, ticked as such";
    EXPECT_TRUE(ohmAgain) << "a new call draws the grid in ohm and unticks Normalized";
}

TEST_F(SmithWindowTest, InsertAsksForTheImpedanceAndEmptyInsertsNothing) {
    Shown();
    dialogs.inputAnswers = {"30", "-40", "", std::nullopt};
    Drive({[] { MousePt = {12.5, 3}; }, Post(45), Post(45)});
    EXPECT_EQ(SmithCnt, 11);
    EXPECT_EQ(FreqTab.ZRe(11, 1), 30);
    EXPECT_EQ(FreqTab.ZIm(11, 1), -40);
    EXPECT_EQ(FreqTab.Eff[11], -1);
    EXPECT_EQ(FreqTab.StepFreq[11], 0);
    ASSERT_GE(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[0].text, "Real part");
    EXPECT_EQ(dialogs.calls[1].text, "Imag. part");
}

TEST_F(SmithWindowTest, SourcesGridAndMouseCodes) {
    SrcCnt = 2;
    Shown();
    std::vector<int> sources;
    bool coarse = false;
    Drive({
        Post(439),
        [&] { sources.push_back(SrcSel); },
        Post(439),
        [&] { sources.push_back(SrcSel); },
        Post(437),
        [&] { sources.push_back(SrcSel); },
        Post(71),
        [&] { coarse = Sm::IfLoaded()->grid->isChecked(); },
        [] {
            MousePt = {-1, 0};
        },
        Post(1100),
    });
    EXPECT_EQ(sources, (std::vector<int>{2, 1, 2}));
    EXPECT_TRUE(coarse);
    EXPECT_EQ(SmithCoarse, -1);
    EXPECT_TRUE(Sm::IfLoaded()->MnuV->menuAction()->isEnabled());
}

TEST_F(SmithWindowTest, EscClosesTheWindowWithoutPostingAndTheLoopWaits) {
    Shown();
    bool closed = false;
    int slot = -1;
    const int left = Drive({
        [] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(Sm::IfLoaded()->Pic, &esc);
        },
        [&] {
            closed = !Sm::Loaded();
            slot = KeyQueue[0];
        },
        Post(39),  // a code for the closed window draws nothing
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(left, 114);
    EXPECT_EQ(SmithGridOk, 0);
}

// Each entry gives its key's code to the chart's loop; chosen while another
// window's loop runs, the chart's own code comes first.
TEST_F(SmithWindowTest, MenusPostTheirCodes) {
    Sm& w = Shown();
    ActWin = 122;  // the chart's loop waits
    const struct {
        QAction* item;
        const char* caption;
        int code;
    } items[] = {
        {w.norm, "Normalized        'Home'", 36},
        {w.grid, "Coarse grid       'G'", 71},
        {w.cart, "Cartesian not.   'X'", 88},
        {w.MnuSWR, "SWR circle        'S'", 83},
        {w.dele, "Delete Z/Y        'Del'", 46},
        {w.pri, "Print                 'Ctrl+P'", 480},
        {w.nfr, "Next frequency  'Right'", 39},
        {w.pfr, "Prev.frequency  'Left'", 37},
        {w.mgen, "Move to gen.     'shift+Left'", 237},
        {w.mld, "Move to load     'shift+Right'", 239},
        {w.MnuEx[0], "Previous   'Ctrl+Right'", 437},
        {w.MnuEx[1], "Next          'Ctrl+Left'", 439},
        {w.MnuAdd, "Add new Point", 245},
        {w.MnuDel, "Remove last Point", 246},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.caption);
        EXPECT_EQ(item.item->text().toStdString(), item.caption);
        KeyQueue = {0, 0};
        item.item->trigger();
        EXPECT_EQ(KeyQueue[0], item.code);
    }
    KeyQueue = {0, 0};
    w.MouseZ[0] = 100;
    w.MouseZ[1] = 0;
    w.MnuSWRm->trigger();
    EXPECT_EQ(KeyQueue[0], 283);
    EXPECT_DOUBLE_EQ(MousePt.x, 2) << "the SWR under the mouse";
    w.inse->trigger();
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Set mousepointer and use <Insert> or right button."});
    KeyQueue = {0, 0};
    ActWin = 113;
    w.grid->trigger();
    EXPECT_EQ(KeyQueue, (std::array<int, 2>{122, 71}));
}

TEST_F(SmithWindowTest, ExportAndImportThroughTheMenus) {
    Sm& w = Shown();
    ActWin = 122;  // the chart's loop waits
    SmithCnt = NrSteps;
    KeyQueue = {0, 0};
    // The export's name a link to a file elsewhere: the name gets a file of
    // its own, the file elsewhere keeps its text, the box names the file.
    root.write("elsewhere/theirs.txt", "their text");
    std::filesystem::create_symlink(root / "elsewhere/theirs.txt", root / "plot/dipole_S11ma.txt");
    w.MnuExp[2]->trigger();
    EXPECT_EQ(root.read("plot/dipole_S11ma.txt").rfind("# MHz S MA R 50\r\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::is_symlink(root / "plot/dipole_S11ma.txt"));
    EXPECT_EQ(root.read("elsewhere/theirs.txt"), "their text");
    EXPECT_EQ(dialogs.messages().back(), "Data exported to :\n" + RootDir + "plot/dipole_S11ma.txt");
    EXPECT_EQ(KeyQueue[0], 13);

    KeyQueue = {0, 0};
    dialogs.fileAnswers.push_back(RootDir + "plot/dipole_S11ma.txt");
    dialogs.msgAnswers.push_back(platform::AnsNo);
    w.MnuImp[0]->trigger();
    EXPECT_EQ(dialogs.messages().back(), "Clear existing values ?");
    EXPECT_EQ(SmithCnt, 20);
    EXPECT_EQ(KeyQueue[0], 36);

    // Cancelled: nothing happens.
    KeyQueue = {0, 0};
    w.MnuImp[1]->trigger();
    EXPECT_EQ(SmithCnt, 20);
    EXPECT_EQ(KeyQueue[0], 0);

    // A file that does not read: one box naming it and its line, and no
    // question whether to clear.
    root.write("plot/junk.txt", "# MHz S MA R 50\r\ngarbage here\r\n1 2\r\n");
    dialogs.fileAnswers.push_back(RootDir + "plot/junk.txt");
    dialogs.calls.clear();
    w.MnuImp[0]->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find(RootDir + "plot/junk.txt"), std::string::npos);
    EXPECT_NE(dialogs.messages()[0].find("line 2: garbage here"), std::string::npos);
    EXPECT_EQ(SmithCnt, 20);
    EXPECT_EQ(KeyQueue[0], 0);
}

// Regression: after Import > Touchstone the window kept the last model's
// "Freq : 144 Mhz" and its impedance until a key was pressed. The import
// draws at once, whichever window's loop runs, the imported points'
// readouts too.
TEST_F(SmithWindowTest, AnImportShowsItsPointsAtOnce) {
    Sm& w = Shown();
    int once = -1;
    DisSmith(once);
    ASSERT_EQ(Label(w.TxtFr), "Freq : 14 Mhz");
    root.write("plot/imported.txt", "# MHz S MA R 50\r\n144 0.5 30\r\n145 0.4 20\r\n");
    dialogs.fileAnswers.push_back(RootDir + "plot/imported.txt");
    dialogs.msgAnswers.push_back(platform::AnsYes);
    ActWin = 113;  // the main window's loop runs
    KeyQueue = {0, 0};
    w.MnuImp[0]->trigger();
    ASSERT_EQ(SmithCnt, 2);
    EXPECT_EQ(Label(w.TxtFr), "Freq : 144 Mhz");
    double r = 0, x = 0;
    GamToZ(0.5, 30, r, x);
    EXPECT_EQ(Label(w.TxtZ1a), "Imp. : " + CplxStr(50 * r, 50 * x, "ohm", 4, 0));
    EXPECT_EQ(KeyQueue, (std::array<int, 2>{122, 36})) << "the chart's loop switches the label scale";
}

// Regression: after an import that replaced the sweep, a small black ring
// stayed at the last model's point through every redraw, and the import's
// steps 0.05 MHz apart read 300.05 and 300.1 both "Freq : 300.1 Mhz". The
// arrow keys step through the imported points, each read as itself and
// apart from its neighbours; no ring stands at the last model's point.
TEST_F(SmithWindowTest, AnImportSteppedWithTheArrowKeys) {
    FreqTab.ZRe(0, 1) = 73;  // the last model's own point
    FreqTab.ZIm(0, 1) = 42;
    std::string file = "# MHz S MA R 50\r\n";
    for (int i = 0; i < 7; ++i) file += FmtDbl(300.00000001 + 0.05 * i) + " 0.5 " + FmtDbl(10 * i) + "\r\n";
    root.write("plot/fine.txt", file);
    dialogs.fileAnswers.push_back(RootDir + "plot/fine.txt");
    dialogs.msgAnswers.push_back(platform::AnsYes);
    Sm& w = Shown();
    const auto ringAtRowZero = [] {
        double m, a;
        ZtoRho(73.0 / 50, 42.0 / 50, m, a);
        const double x = m * std::cos((a - 90) * M_PI / 180), y = m * std::sin((a - 90) * M_PI / 180);
        for (const ChartItem& item : Sm::IfLoaded()->Overlay())
            if (item.kind == ChartItem::Circle && std::hypot(item.x1 - x, item.y1 - y) < 1e-9) return true;
        return false;
    };
    std::vector<std::string> read;
    bool ring = false;
    std::vector<std::function<void()>> actions = {[&] { w.MnuImp[0]->trigger(); }};
    for (int i = 0; i < 7; ++i) {
        actions.push_back(Post(39));
        actions.push_back([&] {
            read.push_back(Label(Sm::IfLoaded()->TxtFr));
            ring = ring || ringAtRowZero();
        });
    }
    Drive(actions);
    ASSERT_EQ(NrSteps, 7);
    ASSERT_EQ(read.size(), 7u);
    EXPECT_FALSE(ring);
    // Right from the last step wraps to the first: read[6] is step 1.
    for (int i = 0; i < 7; ++i) {
        const std::string& text = read[static_cast<std::size_t>((i + 6) % 7)];
        SCOPED_TRACE(text);
        ASSERT_EQ(text.rfind("Freq : ", 0), 0u);
        EXPECT_NEAR(Val(text.substr(7)), 300.00000001 + 0.05 * i, 0.0025);
    }
    for (std::size_t i = 1; i < read.size(); ++i) EXPECT_NE(read[i], read[i - 1]);
    EXPECT_EQ(read[0], "Freq : 300.05 Mhz");
}

TEST_F(SmithWindowTest, TheFirstResizeIsIgnoredThenTheAspectHolds) {
    Sm& w = Sm::Load();
    const int height = w.Height();
    SmithGridOk = -1;
    w.show();
    platform::PumpEvents();
    EXPECT_EQ(w.Height(), height);
    EXPECT_EQ(SmithGridOk, -1) << "the resize of showing changes nothing";

    KeyQueue = {0, 0};
    w.Move(w.Left(), w.Top(), w.Width(), 6000);
    platform::PumpEvents();
    EXPECT_EQ(KeyQueue[0], kCode);
    EXPECT_EQ(SmithGridOk, 0);
    EXPECT_NEAR(w.ScaleWidth(), 1.25 * w.ScaleHeight(), 2 * platform::kTwipsPerPixel);

    // A key given before the resize (F9 while the chart is mapped) is kept;
    // the background is drawn anew all the same.
    SmithGridOk = -1;
    KeyQueue = {120, 0};
    w.Move(w.Left(), w.Top(), w.Width(), w.Height() + 1500);
    platform::PumpEvents();
    EXPECT_EQ(KeyQueue[0], 120);
    EXPECT_EQ(SmithGridOk, 0);
}

// A resize while one of the chart's own keys waits: the key is acted on,
// and its pass draws the background anew at the new size.
TEST_F(SmithWindowTest, AKeyGivenBeforeAResizeIsKeptAndTheBackgroundRedrawn) {
    Sm& w = Shown();
    Drive({[&] {
               KeyQueue[0] = 88;  // X: the other notation
               w.Move(w.Left(), w.Top(), w.Width(), w.Height() + 1500);
               platform::PumpEvents();
           },
           Check([&] {
               EXPECT_EQ(PolarNotation, -1) << "X acted on";
               EXPECT_EQ(SmithGridOk, -1) << "the background drawn anew";
           })});
}

// The texts of the chart (background and overlay) where they print,
// measured in the chart's font and scale. A chart text prints without a
// background: its blanks at either end print nothing.
std::vector<testsupport::ShownText> ChartTexts() {
    const Sm& w = *Sm::IfLoaded();
    std::vector<testsupport::ShownText> texts;
    for (const std::vector<ChartItem>* list : {&w.Background(), &w.Overlay()})
        for (const ChartItem& item : *list) {
            const std::size_t first = item.text.find_first_not_of(' ');
            if (item.kind != ChartItem::Text || first == std::string::npos) continue;
            const std::size_t end = item.text.find_last_not_of(' ') + 1;
            texts.push_back(
                {testsupport::Upright(item.x1 + w.Pic->TextWidth(item.text.substr(0, first)), item.y1,
                                      item.x1 + w.Pic->TextWidth(item.text.substr(0, end)),
                                      item.y1 - w.Pic->TextHeight(item.text)),
                 "\"" + item.text + "\""});
        }
    return texts;
}

// Texts of the chart and the readouts that print over each other.
std::vector<std::string> Overprinted() {
    const Sm& w = *Sm::IfLoaded();
    std::vector<testsupport::ShownText> texts = ChartTexts();
    for (QLabel* label : {w.TxtFr, w.TxtR, w.TxtZ1a, w.TxtZ1b, w.txtZ2})
        if (label->isVisible() && !label->text().isEmpty()) {
            const QPointF top = w.Pic->FromPixels(label->pos());
            const QPointF bottom = w.Pic->FromPixels(label->geometry().bottomRight());
            texts.push_back({testsupport::Upright(top.x(), top.y(), bottom.x(), bottom.y()),
                             "\"" + label->text().toStdString() + "\""});
        }
    return testsupport::TextOverlaps(texts);
}

// Lines on the rulers that run through a text of the chart: their ticks and
// axes and the SWR marks across them.
std::vector<std::string> LinesThroughTexts() {
    const Sm& w = *Sm::IfLoaded();
    const std::vector<testsupport::ShownText> texts = ChartTexts();
    std::vector<ChartItem> lines;
    for (const std::vector<ChartItem>* list : {&w.Background(), &w.Overlay()})
        for (const ChartItem& item : *list)
            if (item.kind == ChartItem::Line && std::max(item.x1, item.x2) < -1) lines.push_back(item);
    std::vector<std::string> faults;
    for (const ChartItem& line : lines)
        for (const testsupport::ShownText& text : texts) {
            const TextBox b = text.box;
            const bool across = line.y1 == line.y2 && line.y1 > b.top && line.y1 < b.bottom &&
                                std::min(line.x1, line.x2) < b.right && std::max(line.x1, line.x2) > b.left;
            const bool along = line.x1 == line.x2 && line.x1 > b.left && line.x1 < b.right &&
                               std::min(line.y1, line.y2) < b.bottom && std::max(line.y1, line.y2) > b.top;
            if (across || along)
                faults.push_back("line at (" + std::to_string(line.x1) + ", " + std::to_string(line.y1) +
                                 ") through " + text.name);
        }
    return faults;
}

// Where the readouts and the captions of the rulers and directions stand:
// faults where one is hidden, cut by the picture's edge or left out.
std::vector<std::string> NotWhole() {
    const Sm& w = *Sm::IfLoaded();
    std::vector<std::string> faults;
    for (QLabel* label : {w.TxtFr, w.TxtR, w.TxtZ1a, w.TxtZ1b})
        if (!label->isVisible() || label->geometry().right() >= w.Pic->width())
            faults.push_back("readout \"" + label->text().toStdString() + "\" hidden or cut");
    for (const char* caption :
         {"ATT.", "[dB]", " SWR", "SWR", "volt-ratio  ", " U", "     P", "    Refl-coeff.", " Loss in [dB]",
          "Refl.", "Retu.", "<---- Towards Load <----", "--> Towards Generator -->"}) {
        bool kept = false;
        for (const ChartItem& item : w.Background()) {
            if (item.kind != ChartItem::Text || item.text != caption) continue;
            kept = true;
            if (item.x1 < kSmithLeft || item.x1 + w.Pic->TextWidth(item.text) > kSmithRight)
                faults.push_back(std::string("caption \"") + caption + "\" cut");
        }
        if (!kept) faults.push_back(std::string("caption \"") + caption + "\" left out");
    }
    return faults;
}

// No text of the chart prints over another, at the default size and at the
// least size: not the large values crowding near the open end, not the
// wavelength ring of a point selected there. No ruler tick runs through a
// number of the rulers, nor an SWR mark (at |reflection| 0.7 it crossed the
// "15" of the SWR [dB] ruler; the ticks ran through "0.01" and "0.05"). Regression: the window could be
// made 144 x 133 pixels, with the rulers' captions over one another and
// "Freq" cut; "Refl-coeff." never showed, its leading blanks taken for
// text over the lone blank captioning the ruler beside. At its least size,
// which the window system is told, the readouts and captions stand whole.
// The pictures are saved in the build folder for a look.
TEST_F(SmithWindowTest, NoTextPrintsOverAnother) {
    FreqTab.ZRe(3, 1) = 2400;  // near the open end
    FreqTab.ZIm(3, 1) = 150;
    FreqTab.ZRe(4, 1) = 1234;  // the widest parallel form
    FreqTab.ZIm(4, 1) = -1234;
    FreqTab.ZRe(2, 1) = 50 * 1.7 / 0.3;  // |reflection| 0.7
    FreqTab.ZIm(2, 1) = 0;
    Sm& w = Shown();
    int kept = 0;
    const auto check = [&](const char* size) {
        return Check([&, size] {
            SCOPED_TRACE(size);
            const std::vector<std::string> faults = Overprinted();
            EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
            EXPECT_EQ(NotWhole(), std::vector<std::string>{});
            EXPECT_EQ(LinesThroughTexts(), std::vector<std::string>{});
            kept = 0;
            for (const ChartItem& item : w.Background()) kept += item.kind == ChartItem::Text;
            w.grab().save(
                QString::fromStdString(std::string(ZEMIO_BUILD_DIR) + "/test-output/smith-" + size + ".png"));
        });
    };
    QDir().mkpath(QStringLiteral(ZEMIO_BUILD_DIR "/test-output"));
    Drive({check("default"), Post(39), check("default-swr"), Post(39), Post(39), check("default-selected")});
    const int shownAtDefault = kept;
    const QSize least = w.minimumSize();
    EXPECT_GT(least.height(), 133);
    for (int time = 0; time < 2; ++time) {  // asked a second time, the window keeps it too
        w.resize(144, 133);
        platform::PumpEvents();
        EXPECT_EQ(w.size(), least) << time;
    }
    Drive({check("least"), Post(39), check("least-swr"), Post(39), Post(39),
           Check([&] { EXPECT_EQ(Label(w.TxtZ1b), " ( 2468 // - j 2468 ohm )"); }), check("least-widest")});
    EXPECT_GT(shownAtDefault, 60) << "the labels that have room stay";
    EXPECT_GT(kept, 0);
}

TEST_F(SmithWindowTest, MouseReadoutClicksAndThePopUp) {
    Sm& w = Shown();
    int mode = -1;
    DisSmith(mode);
    const auto mouse = [&w](platform::MouseKind kind, int button, double x, double y) {
        platform::MouseInfo info;
        info.kind = kind;
        info.button = button;
        info.x = x;
        info.y = y;
        w.Pic->onMouse(info);
    };
    mouse(platform::MouseMove, 0, 0, -0.5);
    EXPECT_EQ(w.MouseZ[0], 30);
    EXPECT_EQ(w.MouseZ[1], -40);
    EXPECT_EQ(Label(w.TxtZ1a), "Mouse 30 - j 40 ohm");
    EXPECT_EQ(Label(w.TxtZ1b), " ( 83.3 // - j 62.5 ohm )");
    mouse(platform::MouseMove, 0, 1, 0);
    EXPECT_EQ(Label(w.TxtZ1a), "Mouse 30 - j 40 ohm") << "the open-circuit point keeps the last text";

    KeyQueue = {116, 0};
    mouse(platform::MouseDown, platform::LeftButton, 0, 0);
    EXPECT_EQ(KeyQueue[0], kCode) << "a click writes 122 whatever waits";

    // Brought forward, the chart asks to run only when no key waits.
    w.activateWindow();
    platform::PumpEvents();
    for (const int waiting : {0, 120}) {
        KeyQueue = {waiting, 0};
        ActWin = 113;
        QEvent activated(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&w, &activated);
        EXPECT_EQ(KeyQueue[0], waiting == 0 ? kCode : waiting) << waiting;
    }

    MousePt = {0, 0};
    mouse(platform::MouseDown, platform::RightButton, 0, 0);
    EXPECT_EQ(MousePt.x, 30);
    EXPECT_EQ(MousePt.y, -40);
    EXPECT_TRUE(w.MnuPup->isVisible());
    w.MnuPup->close();
}

TEST_F(SmithWindowTest, ThePlaceIsKeptInSlot122) {
    Sm& w = Shown();
    w.Move(600, 450, 7500, 6300);
    platform::PumpEvents();
    const int left = w.Left(), top = w.Top(), width = w.Width(), height = w.Height();
    Sm::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const WinPlace stored = StoredPlace(kCode - kFirstWinCode);
    EXPECT_EQ(stored.width, width);
    EXPECT_EQ(stored.height, height);
    Sm& again = Sm::Load();
    EXPECT_EQ(again.Left(), left);
    EXPECT_EQ(again.Top(), top);
    EXPECT_EQ(again.Width(), width);
    EXPECT_EQ(again.Height(), height);
}

}  // namespace
