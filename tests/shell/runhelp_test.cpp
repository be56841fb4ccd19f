// The Run and Help menus with stand-in programs in a temporary root: each
// stand-in logs its name, working folder and arguments, so the tests see
// what was started where. The desktop's opener (xdg-open) is a stand-in
// placed first on PATH, so no real document is opened. Tools that are not
// installed, missing ItsHF folders and help documents give their messages
// instead; the help window and the picture viewer are the program's own.
// The open builder's window is brought to the front on an X display of the
// test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Process.h"
#include "platform/gl/GlDevice.h"
#include "platform/x11/Windows.h"
#include "shell/About.h"
#include "shell/HelpWin.h"
#include "shell/MenuHandlers.h"
#include "shell/PicView.h"
#include "shell/RunHelpMenus.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"
#include "support/StandInWindow.h"
#include "support/TestRoot.h"
#include "support/WhenReady.h"
#include "support/XSession.h"

namespace fs = std::filesystem;

namespace {

// The note of the boxes for the tools of exe/, which do not ship.
const std::string kNotShipped =
    "It is an outside program that does not ship with Zemio; put one there to use this entry.";

class RunHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDir = fs::current_path();
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ResetCells();
        ResetSettings();
        ResetMailbox();
        RootDir = m_root.path().string() + "/";
        ModelDir = RootDir + "models/";
        fs::create_directories(ModelDir);
        fs::current_path(m_root.path());
        StandIn("stand-ins/xdg-open");
        StandIn("stand-ins/editor");
        NotepadExe = RootDir + "stand-ins/editor";
        setenv("PATH", (RootDir + "stand-ins:" + m_oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", m_oldPath.c_str(), 1);
        fs::current_path(m_oldDir);
        ResetMailbox();
    }

    // An executable script below the root that logs "name|folder|arg|arg..."
    // and then runs body.
    void StandIn(const std::string& rel, const std::string& body = "") {
        m_root.write(rel,
                     "#!/bin/sh\n{ printf '%s|%s' \"$(basename \"$0\")\" \"$(pwd)\"; for a in \"$@\"; do "
                     "printf '|%s' \"$a\"; done; echo; } >> '" +
                         RootDir + "started.log'\n" + body);
        fs::permissions(m_root / rel, fs::perms::owner_all);
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> lines;
        std::istringstream in(m_root.read("started.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void Clear() {
        fs::remove(m_root / "started.log");
        m_dialogs.calls.clear();
    }
    std::vector<std::string> Messages() const { return m_dialogs.messages(); }

    testsupport::TempRoot m_root;
    platform::ScriptedDialogs m_dialogs;
    fs::path m_oldDir;
    std::string m_oldPath;
};

TEST_F(RunHelpTest, GeometryBuilderGetsAFreshDeckThatOpensInTheEditor) {
    m_root.write("models/Build.nec", "CM stale\n");
    StandIn("exe/build.exe",
            "[ -e \"$1\" ] && echo stale >> '" + RootDir + "started.log'\necho 'GW 1 1' > \"$1\"\n");
    m_dialogs.msgAnswers = {platform::AnsOk};  // the old deck may go
    RunMenuClick(RunBuild);
    const std::string deck = ModelDir + "Build.nec";
    EXPECT_EQ(Started(), (std::vector<std::string>{"build.exe|" + m_root.path().string() + "|" + deck,
                                                   "editor|" + m_root.path().string() + "|" + deck}))
        << "the old deck is gone before the builder starts";
    EXPECT_EQ(Messages(), std::vector<std::string>{"File '" + deck + "' already exists, overwrite ?"});

    // Without the builder the user's deck stays as it was, and nothing opens.
    Clear();
    fs::remove(m_root / "exe/build.exe");
    RunMenuClick(RunBuild);
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(m_root.read("models/Build.nec"), "GW 1 1\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Geometry builder not available: program '" + RootDir +
                                                   "exe/build.exe' not found.\n" + kNotShipped});
}

// A builder still open comes to the front when the menu is chosen again; no
// second one starts and the deck it has written stays. On an X display of
// the test's own, with a stand-in window titled as the builder's.
TEST_F(RunHelpTest, AnOpenGeometryBuilderIsBroughtToTheFront) {
    testsupport::XSession x;
    if (!x.Ready()) return;
    constexpr int kAppearTries = 600;  // 100 ms apart
    StandIn("exe/build.exe", "echo $$ > '" + RootDir + "build.pid'\nexec '" ZEMIO_KEY_RECORDER "' Build '" +
                                 RootDir + "build.keys'\n");
    // The user comes back to this program once the builder shows.
    QTimer back;
    testsupport::WhenReady(
        back, [] { return FindWinTitle("Build") != 0; }, [] { KeyQueue[0] = 114; });
    RunMenuClick(RunBuild);
    const int other = IShell(testsupport::StandIn("Zemio stand-in", m_root / "other.keys"), WinNormal);
    ASSERT_EQ(WaitWin(0, "Zemio stand-in", kAppearTries), -1);
    ASSERT_TRUE(testsupport::FocusSettledOn("Zemio stand-in"));
    m_root.write("models/Build.nec", "GW 1 1\n");  // the builder saved its deck

    RunMenuClick(RunBuild);
    EXPECT_EQ(platform::x11::ActiveWindow(), static_cast<std::uint32_t>(FindWinTitle("Build")));
    EXPECT_EQ(Started().size(), 1u) << "no second builder";
    EXPECT_EQ(m_root.read("models/Build.nec"), "GW 1 1\n");
    EXPECT_TRUE(Messages().empty());
    for (int pid : {other, std::stoi(m_root.read("build.pid"))}) platform::EndProcessGroup(pid, 100);
}

TEST_F(RunHelpTest, TheColourUtilityIsAnOutsideToolStartedOnce) {
    RunMenuClick(RunUtil);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ItsHF colors and scaling not available: program '" +
                                                   RootDir + "exe/Skyhue.exe' not found.\n" + kNotShipped});
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbExclamation);
    EXPECT_TRUE(Started().empty());

    Clear();
    StandIn("exe/Skyhue.exe", "while [ ! -e '" + RootDir + "stop' ]; do sleep 0.02; done\n");
    // The user comes back to this program once the utility has started: the
    // wait ends, the utility runs on.
    QTimer when;
    testsupport::WhenReady(
        when, [&] { return Started().size() == 1; }, [] { KeyQueue[0] = 114; });
    RunMenuClick(RunUtil);
    EXPECT_EQ(KeyQueue[0], 0) << "the code that ended the wait is dropped";
    RunMenuClick(RunUtil);
    EXPECT_EQ(Started().size(), 1u);

    m_root.write("stop", "");
    for (int i = 0; i < 6000 && Started().size() < 2; ++i) {
        RunMenuClick(RunUtil);  // starts again once the first copy has ended
        platform::SleepPumping(10);
    }
    EXPECT_EQ(Started().size(), 2u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RunHelpTest, PictureViewerShowsThePicturesOfPlotPovAndOut) {
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    fs::create_directories(m_root / "pov");
    ASSERT_TRUE(red.save(QString::fromStdString((m_root / "plot/b.png").string())));
    ASSERT_TRUE(red.save(QString::fromStdString((m_root / "plot/A.bmp").string())));
    ASSERT_TRUE(red.save(QString::fromStdString((m_root / "out/cap.bmp").string())));
    m_root.write("out/dipole.out", "a listing\n");
    m_root.write("pov/broken.png", "no picture");

    RunMenuClick(RunView);
    PicView* view = PicView::IfLoaded();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(PicView::Pictures(RootDir),
              (std::vector<std::string>{"plot/A.bmp", "plot/b.png", "pov/broken.png", "out/cap.bmp"}));
    ASSERT_EQ(view->LstPic->count(), 4);
    EXPECT_EQ(view->LstPic->currentRow(), 0);
    EXPECT_FALSE(view->ImgPic->pixmap().isNull()) << "the first picture is shown";

    view->LstPic->setCurrentRow(2);
    EXPECT_EQ(view->ImgPic->text().toStdString(), "Cannot read pov/broken.png.");

    // A second click lists afresh in the same window and keeps the choice.
    ASSERT_TRUE(red.save(QString::fromStdString((m_root / "pov/scene.png").string())));
    RunMenuClick(RunView);
    EXPECT_EQ(PicView::IfLoaded(), view);
    EXPECT_EQ(view->LstPic->count(), 5);
    EXPECT_EQ(view->LstPic->currentItem()->text().toStdString(), "pov/broken.png");
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(Messages().empty());

    for (const char* folder : {"plot", "pov", "out"}) fs::remove_all(m_root / folder);
    RunMenuClick(RunView);
    EXPECT_EQ(view->LstPic->count(), 0);
    EXPECT_EQ(view->ImgPic->text().toStdString(), "No pictures in plot/, pov/ or out/.");
    PicView::Unload();
}

TEST_F(RunHelpTest, ItsHfWindowsRunFromTheBinFolderAndComeBack) {
    ItsDir = RootDir + "its/";
    ItsPrg = 2;
    StandIn("its/bin_win/areawin");
    StandIn("its/bin_win/hfantwin");
    const std::string bin = m_root.path().string() + "/its/bin_win";
    RunMenuClick(RunIts + 1);
    RunMenuClick(RunIts + 3);
    EXPECT_EQ(Started(), (std::vector<std::string>{"areawin|" + bin + "|icepac", "hfantwin|" + bin}));
    EXPECT_EQ(fs::current_path(), m_root.path());

    RunMenuClick(RunIts + 2);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ItsHF program pointwin not available: program '" +
                                                   RootDir + "its/bin_win/pointwin' not found."});
    EXPECT_EQ(Started().size(), 2u);

    // A folder missing or not set: the box says which, and where to set it.
    const std::string where = "Settings > Folders > ItsHF folder.";
    for (const auto& [dir, said] :
         {std::pair{RootDir + "no-such/", "ItsHF main folder '" + RootDir +
                                              "no-such/' not found: install the ItsHF package there, or "
                                              "choose its folder under " +
                                              where},
          std::pair{std::string(), "ItsHF main folder not set: choose it under " + where}}) {
        Clear();
        ItsDir = dir;
        RunMenuClick(RunIts + 1);
        EXPECT_EQ(Messages(), std::vector<std::string>{said});
        EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbExclamation);
        EXPECT_EQ(fs::current_path(), m_root.path()) << "the working folder stays";
        EXPECT_TRUE(Started().empty());
    }
}

TEST_F(RunHelpTest, HelpDocumentsOpenWhenInstalledOtherwiseSaySo) {
    const std::string here = m_root.path().string();
    const struct {
        const char* what;
        int item;
        int engine;
        const char* document;  // created first when not empty
        std::string started;   // what opened it ("" the help window or nothing)
        std::string message;   // or what was said
    } cases[] = {
        {"general help missing", HelpGeneral, 1, "", "",
         "No help installed: '" + RootDir + "Zemio.html' not found."},
        {"general help", HelpGeneral, 1, "Zemio.html", "", ""},
        {"getting started missing", HelpStarted, 1, "", "",
         "No help installed: '" + RootDir + "_GetStarted.txt' not found."},
        {"getting started", HelpStarted, 1, "_GetStarted.txt",
         "editor|" + here + "|" + RootDir + "_GetStarted.txt", ""},
        {"NEC-2 manual", HelpManual, 1, "Nec2.doc", "xdg-open|" + here + "|" + RootDir + "Nec2.doc", ""},
        {"NEC-4 manual (waiting variant)", HelpManual, -3, "", "",
         "NEC4UsersMan.pdf not found, consult _ReadMeFirst.txt"},
        {"card reference missing", HelpReference, 1, "", "",
         "No help installed: '" + RootDir + "Cards.txt' not found."},
        {"card reference", HelpReference, 1, "Cards.txt", "", ""},
        {"updates", HelpUpdates, 1, "Versions.txt", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        HelpWin::Unload();
        EngineNo = c.engine;
        if (*c.document) m_root.write(c.document, "help\n");
        HelpMenuClick(c.item);
        EXPECT_EQ(Started(),
                  c.started.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.started});
        EXPECT_EQ(Messages(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        const bool inWindow = *c.document && c.started.empty();
        ASSERT_EQ(HelpWin::IfLoaded() && HelpWin::IfLoaded()->isVisible(), inWindow);
        if (inWindow) EXPECT_EQ(HelpWin::IfLoaded()->Document(), RootDir + c.document);
    }
    HelpWin::Unload();
}

// Children of this process that have ended but were never collected.
int FinishedChildren() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its ")".
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (state == 'Z' && parent == getpid()) ++count;
    }
    return count;
}

// Help > NEC user manual with no program for the document: the failure box
// comes every time, also when the key that chose the entry left its code
// in slot 0, and the opener that failed is collected, not left finished.
TEST_F(RunHelpTest, TheManualWithoutAViewerSaysSoEveryTime) {
    m_root.write("Nec2.doc", "manual\n");
    // xdg-open's answer when its fallback finds no program either.
    StandIn("stand-ins/xdg-open", "sleep 0.2\nexit 4\n");
    EngineNo = 1;
    const std::string box = "StartDoc: Incomplete or invalid file association\rFile=" + RootDir +
                            "Nec2.doc\rCurDir=" + m_root.path().string();
    for (const int code : {114, 0, 114, 0}) {  // keyboard, mouse, keyboard, mouse
        SCOPED_TRACE(code);
        Clear();
        KeyQueue[0] = code;
        HelpMenuClick(HelpManual);
        EXPECT_EQ(Started().size(), 1u);
        EXPECT_EQ(Messages(), std::vector<std::string>{box});
        EXPECT_EQ(KeyQueue[0], 0);
        EXPECT_EQ(FinishedChildren(), 0);
    }
}

// Puts the cursor inside the link to target, as a click on it does.
void CursorOnLink(QTextBrowser& text, const std::string& target) {
    for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref().toStdString() != target) continue;
            QTextCursor cursor(text.document());
            cursor.setPosition(it.fragment().position() + 1);
            text.setTextCursor(cursor);
            return;
        }
    }
    ADD_FAILURE() << "no link to " << target;
}

// The documents the build lays out in its root folder: every Help entry
// shows one, and every link of the help page leads to a shipped file.
TEST_F(RunHelpTest, TheShippedDocumentsOpenAndTheirLinksLead) {
    RootDir = std::string(ZEMIO_ROOT_DIR) + "/";
    for (int item : {HelpGeneral, HelpStarted, HelpReference, HelpUpdates}) {
        SCOPED_TRACE(item);
        HelpMenuClick(item);
        EXPECT_TRUE(Messages().empty()) << Messages().front();
    }
    EXPECT_EQ(Started(), std::vector<std::string>{"editor|" + m_root.path().string() + "|" + RootDir +
                                                  "_GetStarted.txt"});
    for (const char* name : {"_ReadMeFirst.txt", "Zemio.html", "Cards.txt", "Versions.txt"})
        EXPECT_TRUE(fs::is_regular_file(RootDir + name)) << name;
    // The example decks the getting-started text names lie beside it.
    const std::string started = testsupport::ReadFile(RootDir + kGetStarted);
    EXPECT_NE(started.find("examples/"), std::string::npos);
    for (const char* name : {"dipole.nec", "yagi.nec", "vertical-radials.nec"}) {
        EXPECT_NE(started.find(name), std::string::npos) << name;
        EXPECT_TRUE(fs::is_regular_file(RootDir + "examples/" + name)) << name;
    }

    HelpMenuClick(HelpGeneral);
    HelpWin& help = *HelpWin::IfLoaded();
    const std::string page = testsupport::ReadFile(RootDir + kHelpDocument);
    int links = 0;
    for (std::size_t at = page.find("href=\""); at != std::string::npos; at = page.find("href=\"", at + 1)) {
        const std::size_t start = at + 6;
        const std::string target = page.substr(start, page.find('"', start) - start);
        if (target.front() == '#') continue;
        SCOPED_TRACE(target);
        ++links;
        help.ShowDocument(RootDir + kHelpDocument);
        CursorOnLink(*help.Text, target);
        emit help.Text->anchorClicked(QUrl(QString::fromStdString(target)));
        EXPECT_EQ(help.Document(), RootDir + target);
        const QTextCharFormat shown = help.Text->document()->begin().begin().fragment().charFormat();
        if (target.ends_with(".txt")) EXPECT_FALSE(shown.isAnchor()) << "a text file shows no link";
    }
    EXPECT_GE(links, 3) << "the help page leads to the read-me, the card reference and the version notes";
    EXPECT_TRUE(Messages().empty());
    HelpWin::Unload();
}

// Offscreen no OpenGL context can be made: the test says so.
TEST_F(RunHelpTest, TheOpenGlTestWithoutADisplaySaysTheViewIsNotAvailable) {
    HelpMenuClick(Help3DX);
    EXPECT_EQ(Messages(), std::vector<std::string>{GlReport({false, "none", ""})});
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbExclamation);
    EXPECT_TRUE(Started().empty());
}

TEST(GlReport, SaysTheVersionTheRendererAndWhetherTheyServe) {
    EXPECT_EQ(GlReport({true, "4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe"}),
              "OpenGL version: 4.5 (Compatibility Profile) Mesa 22.3.6\nRenderer: llvmpipe\n\n"
              "The 3D view needs OpenGL 2.1 (compatibility profile): this is enough.");
    EXPECT_EQ(GlReport({false, "2.0 Mesa", "softpipe"}),
              "OpenGL version: 2.0 Mesa\nRenderer: softpipe\n\n"
              "The 3D view needs OpenGL 2.1 (compatibility profile): this is not enough, the 3D view is not "
              "available.");
    EXPECT_EQ(GlReport({false, "none", ""}),
              "OpenGL version: none\n\nNo OpenGL context can be made on this display: the 3D view is not "
              "available.");
}

TEST_F(RunHelpTest, AboutStaysUntilTheUserTouchesIt) {
    bool shown = false;
    QTimer::singleShot(20, [&] {
        About* about = About::IfLoaded();
        ASSERT_NE(about, nullptr);
        shown = about->isVisible();
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(about, &click);
    });
    HelpMenuClick(HelpAbout);
    EXPECT_TRUE(shown);
    EXPECT_EQ(About::IfLoaded(), nullptr) << "unloaded after the wait";
    EXPECT_EQ(KeyQueue[0], 1) << "the click's code stays for the running loop";
}

}  // namespace
