// Every window that keeps a place opens wholly on the screen, its frame
// included, as openbox places it: at its first place (none stored), at the
// place it stored on closing (the three editors share one: the card
// editor's at the foot of the screen, then the geometry and grid editors,
// which are higher), and at stored places that the settings may bring from
// a larger screen (a caption still on the screen, the rest beyond its
// right and bottom edges). The test runs at the screen size the
// environment names (ZEMIO_TEST_SCREEN, see XSession.h); ctest runs it at
// 1024x768 and 1600x1000.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <string>
#include <vector>

#include "LoopScript.h"
#include "WmSteps.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Twips.h"
#include "shell/MainLoop.h"
#include "shell/lib/WinPos.h"
#include "support/TestRoot.h"
#include "view3d/Frm3D.h"

using namespace looptest;
using namespace wmtest;

namespace {

// A window of the table: its code (its WinPos slot), the window whose
// loop must run first (0: any), how it is opened, and the window while it
// is loaded.
struct Placed {
    std::string name;
    int code;
    int via;
    std::function<void()> open;
    std::function<QWidget*()> window;
};

template <class T>
std::function<QWidget*()> Loaded() {
    return [] { return static_cast<QWidget*>(T::IfLoaded()); };
}

std::function<void()> Editor(int choice) {
    return [choice] {
        EditorChoice = choice;
        Send(117);
    };
}

// The result windows while the results are loaded; then the editors, the
// card editor first: the geometry and grid editors open at the place it
// stored (and their deck read leaves no results).
std::vector<Placed> Table() {
    return {
        {"geometry", 114, 0, [] { Send(114); }, Loaded<G>()},
        {"capture", 112, 114, [] { M::IfLoaded()->prt->trigger(); }, Loaded<FrmCap>()},
        {"pattern", 115, 0, [] { Send(115); }, Loaded<P>()},
        {"line chart", 116, 0, [] { Send(116); }, Loaded<Im>()},
        {"3D view", 120, 0, [] { Send(120); }, Loaded<Frm3D>()},
        {"matching", 121, 0, [] { Send(121); }, Loaded<FrmNet>()},
        {"Smith chart", 122, 0, [] { Send(122); }, Loaded<Sm>()},
        {"Generate", 118, 0, [] { Send(118); }, Loaded<Gen>()},
        {"batch", 119, 118, [] { Gen::IfLoaded()->CmdBatch->click(); }, Loaded<FrmBat>()},
        {"optimizer", 123, 0, [] { Send(123); }, Loaded<Op>()},
        {"card editor", 117, 0, Editor(CardEditor), Loaded<Ed>()},
        {"geometry editor", 117, 0, Editor(GeometryEditor), Loaded<Cad>()},
        {"grid editor", 117, 0, Editor(GridEditor), Loaded<FrmGrd>()},
    };
}

class PlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshStart(root.path().string() + "/");
        LaySweepModel(root, kDeckAndListing);
    }
    void TearDown() override { UnloadAllWindows(); }

    // The window's frame lies within the screen's free area; else a line
    // that says where it lies.
    static std::string Off(const std::string& name, QWidget* window) {
        const QRect frame = window->frameGeometry();
        const QRect area = window->screen()->availableGeometry();
        if (area.contains(frame)) return {};
        const auto text = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        };
        return name + ": " + text(frame) + " outside " + text(area) + "\n";
    }

    // The steps that load the results again, then open each window of the
    // table, look where it lies, and close it by the window manager's close
    // button.
    void OpenEach(const std::string& round, std::vector<Step>& steps) {
        steps.push_back({"the results" + round, Idle, [] {
                             Reload = -1;
                             Send(114);
                         }});
        steps.push_back({"the results loaded" + round, [] { return WaitsIn(114) && OutLoaded; }, [] {}});
        for (const Placed& w : m_table) {
            const std::string what = w.name + round;
            std::function<bool()> ready = Idle;
            if (w.via != 0) {
                steps.push_back({what + ": first " + std::to_string(w.via), Idle, Post(w.via)});
                ready = w.via == 118 ? std::function<bool()>([] { return Shown(Gen::IfLoaded()); })
                                     : [via = w.via] { return WaitsIn(via); };
            }
            steps.push_back({what, ready, w.open});
            // In front, where it rests (the capture window takes its picture
            // as it comes to the front). The Generate dialog is modal: the
            // loop does not wait while it shows.
            const std::function<bool()> fronted = Fronted(w.window);
            steps.push_back({what + ": where it lies",
                             [&w, fronted] { return Framed(w.window()) && (w.code == 118 || fronted()); },
                             [this, &w, what] {
                                 m_off += Off(what, w.window());
                                 testsupport::CloseByWindowManager(Id(w.window()));
                             }});
            steps.push_back({what + ": closed", [&w] { return !w.window() && Idle(); }, [] {}});
        }
    }

    void Run(std::vector<Step> steps) {
        steps.push_back({"Esc, Yes", Idle, [this] {
                             dialogs.msgAnswers.push_back(platform::AnsYes);
                             Send(27);
                         }});
        Script script(std::move(steps));
        MainLoop((root / "models/sweep.nec").string());
        EXPECT_EQ(script.Pending(), "");
        EXPECT_FALSE(script.Stuck()) << "the loop did not end by itself";
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    const std::vector<Placed> m_table = Table();
    std::string m_off;
};

TEST_F(PlacesTest, EveryWindowOpensWhollyOnTheScreen) {
    // The first places, then the places stored on closing.
    std::vector<Step> steps{{"the main window", [] { return Framed(M::IfLoaded()) && WaitsIn(114); },
                             [this] { m_off += Off("main window", M::IfLoaded()); }}};
    OpenEach("", steps);
    OpenEach(" (stored)", steps);
    Run(std::move(steps));

    // Places stored on a larger screen, as the settings file brings them:
    // the most of each window beyond the right and bottom edges that a
    // stored place may have (its caption on the screen).
    UnloadAllWindows();
    FreshStart(RootDir);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * platform::kTwipsPerPixel;
    std::string settings = root.read("exe/Zemio.ini");
    for (int n = 1; n <= kWinSlots; ++n) {
        const std::string key = (n < 10 ? "FK0" : "FK") + std::to_string(n) + "=";
        const std::string line = key + std::to_string(screen.height() - 600) + "," +
                                 std::to_string(screen.width() - 600) + "," + std::to_string(screen.height() * 3 / 4) +
                                 "," + std::to_string(screen.width() * 3 / 4) + "\r\n";
        const std::size_t at = settings.find("\n" + key);
        if (at == std::string::npos)
            settings += line;
        else
            settings.replace(at + 1, settings.find('\n', at + 1) - at, line);
    }
    root.write("exe/Zemio.ini", settings);
    steps = {{"the main window (from a larger screen)", [] { return Framed(M::IfLoaded()) && WaitsIn(114); },
              [this] { m_off += Off("main window (from a larger screen)", M::IfLoaded()); }}};
    OpenEach(" (from a larger screen)", steps);
    Run(std::move(steps));
    EXPECT_EQ(m_off, "");
}

}  // namespace
