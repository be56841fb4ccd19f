// Every window that has a key or a menu entry, closed by the window
// manager's close button (openbox on a display of the test's own), comes
// back on its key typed on the display and on its menu entry, three times
// in a row: shown where it was, its own loop running where it has one, with
// the current model's data. The real main loop runs the ZemioX build on a
// deck whose sweep listing is in out/.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <filesystem>
#include <functional>
#include <map>

#include "LoopScript.h"
#include "WmSteps.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/x11/Windows.h"
#include "shell/HelpWin.h"
#include "shell/MainLoop.h"
#include "shell/lib/KeyNotation.h"
#include "support/TestRoot.h"
#include "support/XSession.h"
#include "view3d/Frm3D.h"
#include "view3d/lib/Scene.h"

namespace fs = std::filesystem;
using namespace looptest;
using namespace wmtest;

namespace {

constexpr int kRounds = 3;
// The window manager's close button, from the frame's top right corner
// (openbox's theme: a 20-pixel title bar, the button at its right end).
constexpr int kCloseButtonPx = 9;

// A window of the table: how it is opened and what it shows.
struct Reopened {
    std::string name;
    int code;                             // its window code (WinPos slot); 0: it keeps no place
    bool runs;                            // its own loop runs while it is shown (ActWin is the code)
    std::function<QWidget*()> window;     // the window while it is loaded
    std::string keys;                     // its key, typed into the main window; "": its button
    std::function<QAction*()> menu;       // its menu entry
    std::function<bool(QWidget&)> shows;  // it shows the current model's data
    int needs;                            // what the model must have (Needs)
    int editor = 0;                       // the editor choice it needs
    bool batch = false;                   // opened by the Generate dialog's Batch button
};

constexpr bool kOwnLoop = true;
// What a window needs of the model: results (a listing loaded), a deck (the
// model is no listing), both; any model will do for the others.
enum Needs { kAny = 0, kResults = 1, kDeck = 2 };

template <class T>
std::function<QWidget*()> Loaded() {
    return [] { return static_cast<QWidget*>(T::IfLoaded()); };
}

std::function<QAction*()> Entry(QAction* M::*entry) {
    return [entry] { return M::IfLoaded()->*entry; };
}

bool Named(const QString& text) { return text.contains(QStringLiteral("sweep")); }

// What each window shows of the sweep model and its listing.
bool GeometryShows(QWidget& w) {
    const G& geometry = static_cast<G&>(w);
    // Its wire menu names segments while results are loaded.
    const bool results = geometry.MnuWir->title() == QStringLiteral("S&egm.");
    return Named(geometry.TxtFile->text()) && !geometry.Drawn().empty() && results == (OutLoaded != 0);
}
bool PatternShows(QWidget& w) { return !static_cast<P&>(w).Curves().items.empty(); }
bool ChartShows(QWidget& w) {
    return Named(static_cast<Im&>(w).TxtFile[1]->text()) && !static_cast<Im&>(w).Drawn().Box[0].empty();
}
bool SmithShows(QWidget& w) {
    return !static_cast<Sm&>(w).TxtFr->text().isEmpty() && !static_cast<Sm&>(w).Overlay().empty();
}
bool ViewShows(QWidget& w) { return Named(w.windowTitle()) && SceneTriangles() > 0; }
bool MatchingShows(QWidget& w) {
    return !w.findChild<QLineEdit*>(QStringLiteral("TxtZant(1)"))->text().isEmpty();
}
bool OptimizerShows(QWidget& w) {
    const QListWidget& symbols = *static_cast<Op&>(w).LstVar;
    return symbols.count() > 0 && symbols.item(0)->text().startsWith(QStringLiteral("len"));
}
bool ItShows(QWidget&) { return true; }  // a window that shows nothing of the model
bool HelpShows(QWidget& w) { return static_cast<HelpWin&>(w).Document().ends_with("Zemio.html"); }
bool CardsShow(QWidget& w) {
    return !static_cast<Ed&>(w).Lst->findItems(QStringLiteral("GW"), Qt::MatchStartsWith).isEmpty();
}
bool WiresShow(QWidget& w) { return WirCnt > 0 && !static_cast<Cad&>(w).Drawn().empty(); }
bool GridsShow(QWidget& w) { return static_cast<FrmGrd&>(w).GridCtl(0)->Rows() > 1; }

// The result windows first, while the listing is loaded (the optimizer
// reads the deck, closing an editor reads it again).
std::vector<Reopened> Table() {
    const auto help = [] { return static_cast<QWidget*>(HelpWin::IfLoaded()); };
    return {
        {"geometry", 114, kOwnLoop, Loaded<G>(), "{F3}", Entry(&M::geo), GeometryShows, kAny},
        {"pattern", 115, kOwnLoop, Loaded<P>(), "{F4}", Entry(&M::pat), PatternShows, kResults},
        {"line chart", 116, kOwnLoop, Loaded<Im>(), "{F5}", Entry(&M::imp), ChartShows, kResults},
        {"Smith chart", 122, kOwnLoop, Loaded<Sm>(), "{F11}", Entry(&M::smi), SmithShows, kResults},
        {"3D viewer", 120, kOwnLoop, Loaded<Frm3D>(), "{F9}", Entry(&M::D3D), ViewShows, kAny},
        {"matching", 121, !kOwnLoop, Loaded<FrmNet>(), "{F10}", Entry(&M::match), MatchingShows, kResults},
        {"optimizer", 123, !kOwnLoop, Loaded<Op>(), "{F12}", Entry(&M::optim), OptimizerShows, kDeck},
        {"batch", 119, !kOwnLoop, Loaded<FrmBat>(), "{F7}", Entry(&M::necgen), ItShows, kDeck, 0, true},
        {"capture", 112, !kOwnLoop, Loaded<FrmCap>(), "^p", Entry(&M::prt), ItShows, kAny},
        {"help", 0, !kOwnLoop, help, "", [] { return M::IfLoaded()->help[0]; }, HelpShows, kAny},
        {"card editor", 117, !kOwnLoop, Loaded<Ed>(), "{F6}", Entry(&M::input), CardsShow, kDeck, CardEditor},
        {"geometry editor", 117, kOwnLoop, Loaded<Cad>(), "{F6}", Entry(&M::input), WiresShow, kDeck,
         GeometryEditor},
        {"grid editor", 117, !kOwnLoop, Loaded<FrmGrd>(), "{F6}", Entry(&M::input), GridsShow, kDeck,
         GridEditor},
    };
}

// The model the program opens: the sweep deck alone, the deck with its
// listing in out/ (whose results the load shows), or the listing itself.
struct Model {
    const char* name;
    const char* file;
    int has;  // Needs it meets
};

class WindowsReopenTest : public ::testing::TestWithParam<Model> {
protected:
    void SetUp() override {
        FreshStart(root.path().string() + "/");
        const int has = GetParam().has;
        LaySweepModel(root, has == kDeck ? kDeckOnly : has == kResults ? kListingOnly : kDeckAndListing);
        fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "help/Zemio.html", root / "Zemio.html");
    }
    void TearDown() override { UnloadAllWindows(); }

    // The steps that open the window by its key (or button) or by its menu
    // entry, and close it by its title bar's close button once it shows.
    void OpenAndClose(const Reopened& w, bool byKey, const std::string& round, std::vector<Step>& steps) {
        const std::string how = w.name + (byKey ? " by key" : " by menu") + round;
        if (!byKey)
            steps.push_back({how, Idle, [&w] { w.menu()->trigger(); }});
        else if (w.keys.empty())  // the help window's toolbar button
            steps.push_back({how, Idle, [] { M::IfLoaded()->Cmd[1]->click(); }});
        else
            steps.push_back({how + ": key in the main window", Fronted([] { return M::IfLoaded(); }),
                             [keys = w.keys] { platform::x11::Type(StrokesOfKeys(keys)); }});
        if (w.batch)
            steps.push_back({how + ": Batch", [] { return Gen::IfLoaded() && Gen::IfLoaded()->isVisible(); },
                             [] { Gen::IfLoaded()->CmdBatch->click(); }});
        steps.push_back({how + ": shown", [&w] { return Shows(w); }, [this, &w] { ++m_shown[w.name]; }});
        // Where it rests in front (a window may settle as it takes the
        // focus): where it was closed the time before.
        steps.push_back({how + ": its close button", Fronted(w.window), [this, &w, how] {
                             const QRect frame = w.window()->frameGeometry();
                             if (w.code != 0 && m_places.count(w.name)) {
                                 EXPECT_EQ(frame, m_places[w.name]) << how << ": not where it was";
                             }
                             m_places[w.name] = frame;
                             EXPECT_TRUE(w.window()->screen()->availableGeometry().contains(frame))
                                 << how << ": not wholly on the screen";
                             testsupport::ClickAt(frame.right() - kCloseButtonPx,
                                                  frame.top() + kCloseButtonPx);
                         }});
        steps.push_back({how + ": closed", [&w] { return !w.window() && Idle(); }, [] {}});
    }

    static bool Shows(const Reopened& w) {
        QWidget* window = w.window();
        // Placed: the window manager's frame around it is known.
        return Framed(window) && (!w.runs || ActWin == w.code) && Idle() && w.shows(*window);
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    std::map<std::string, QRect> m_places;
    std::map<std::string, int> m_shown;
};

TEST_P(WindowsReopenTest, EveryWindowComesBackAfterTheWindowManagerClosedIt) {
    const Model& model = GetParam();
    std::vector<Reopened> table = Table();
    std::erase_if(table, [&](const Reopened& w) { return (w.needs & model.has) != w.needs; });
    const int results = model.has & kResults ? -1 : 0;
    std::vector<Step> steps{
        {"the model shown", [results] { return WaitsIn(114) && OutLoaded == results; }, [] {}}};
    for (const Reopened& w : table) {
        steps.push_back({w.name + ": prepared", Idle, [&w] {
                             if (w.editor != 0) EditorChoice = w.editor;
                         }});
        OpenAndClose(w, true, "", steps);
        for (int round = 1; round <= kRounds; ++round)
            for (const bool byKey : {true, false})
                OpenAndClose(w, byKey, " (round " + std::to_string(round) + ")", steps);
    }
    steps.push_back({"Esc, Yes", Idle, [this] {
                         dialogs.msgAnswers.push_back(platform::AnsYes);
                         Send(27);
                     }});
    {
        Script script(std::move(steps));
        MainLoop((root / "models" / model.file).string());
        EXPECT_EQ(script.Pending(), "");
        EXPECT_FALSE(script.Stuck()) << "the loop did not end by itself";
    }
    for (const Reopened& w : table) EXPECT_EQ(m_shown[w.name], 1 + 2 * kRounds) << w.name;
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});
}

INSTANTIATE_TEST_SUITE_P(Models, WindowsReopenTest,
                         ::testing::Values(Model{"Deck", "sweep.nec", kDeck},
                                           Model{"DeckAndListing", "sweep.nec", kDeck | kResults},
                                           Model{"Listing", "sweep.out", kResults}),
                         [](const ::testing::TestParamInfo<Model>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
