// The main window on real widgets (offscreen): the recent-file list and its
// settings round trip, the toolbar and menu codes, the layout, the window
// state passed to the other windows, closing, a second program's placement,
// the key preview and what a deck read shows.
#include "shell/M.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <filesystem>
#include <set>

#include "MainWindowFixture.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "run/MainFields.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using platform::RectTwips;

namespace {

// Splits at LF and strips one CR from the end of a line, so CRLF and LF text give the same lines.
// Blank lines are kept, but a line end at the very end adds no empty last line: "a\r\n\r\nb\r\n"
// gives "a", "" and "b", and an empty text gives no lines.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        // The empty check comes first because back() on an empty string is undefined, and blank LF
        // lines do reach this point.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // For a last line without LF this sets from to size + 1, which ends the loop just as well.
        from = end + 1;
    }
    return lines;
}

// Reads the recent-file list back through the window's own menu. The menu numbers its entries from
// 1, so element 0 of both vectors is entry 1, the most recent file.
class MainWindowTest : public MainWindowFixture {
protected:
    static std::vector<std::string> Entries() {
        std::vector<std::string> e;
        for (int n = 1; n <= 4; ++n) e.push_back(MainWin().MnuFileCaption(n).toStdString());
        return e;
    }
    // Kept apart from the captions because an empty entry can still be shown: with no files at
    // all, entry 1 is visible and blank.
    static std::vector<bool> Shown() {
        std::vector<bool> v;
        for (int n = 1; n <= 4; ++n) v.push_back(MainWin().MnuFile[n]->isVisible());
        return v;
    }
};

// --- recent files ---

TEST_F(MainWindowTest, RecentListMovesReopenedEntriesUpAndDropsTheFifth) {
    struct Case {
        const char* what;
        std::vector<std::string> adds;
        std::vector<std::string> entries;
        std::vector<bool> shown;
    };
    // The adds run from oldest to newest, so adding 4, 3, 2, 1 leaves the list as 1, 2, 3, 4.
    // Adding 3 again then gives 3, 1, 2, 4, while adding 5 instead gives 5, 1, 2, 3 and pushes 4
    // out. The "*" row shows that an empty name takes a place too: it pushes the real file down to
    // entry 2.
    const Case cases[] = {
        {"nothing yet: entry 1 shown empty", {}, {"", "", "", ""}, {true, false, false, false}},
        {"one file", {"/a/one.nec"}, {"/a/one.nec", "", "", ""}, {true, false, false, false}},
        {"blanks around are dropped, \"*\" is empty",
         {"  /a/one.nec ", "*"},
         {"", "/a/one.nec", "", ""},
         {true, true, false, false}},
        {"the top entry again changes nothing",
         {"/a/one.nec", "/a/one.nec"},
         {"/a/one.nec", "", "", ""},
         {true, false, false, false}},
        {"position 3 moves to the top, entry 4 stays",
         {"/a/4.nec", "/a/3.nec", "/a/2.nec", "/a/1.nec", "/a/3.nec"},
         {"/a/3.nec", "/a/1.nec", "/a/2.nec", "/a/4.nec"},
         {true, true, true, true}},
        {"a fifth distinct file drops the old entry 4",
         {"/a/4.nec", "/a/3.nec", "/a/2.nec", "/a/1.nec", "/a/5.nec"},
         {"/a/5.nec", "/a/1.nec", "/a/2.nec", "/a/3.nec"},
         {true, true, true, true}},
        {"case counts: another file",
         {"/a/One.nec", "/a/one.nec"},
         {"/a/one.nec", "/a/One.nec", "", ""},
         {true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one list, so what the last case added has to go before the captions are
        // compared.
        ResetRecentFiles();
        for (const std::string& path : c.adds) MainWin().AddMenu(path);
        EXPECT_EQ(Entries(), c.entries);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// A click has three outcomes here. An existing file with an extension sets folder, name and
// extension and asks for a reload; one without a dot sets folder and name but keeps the old
// extension and asks for nothing; an entry without a folder, or whose file is gone, leaves all
// three as they were.
TEST_F(MainWindowTest, RecentEntryClickTakesFolderNameAndExtension) {
    struct Case {
        const char* entry;
        int n;
        const char* dir;
        const char* name;
        const char* ext;
        bool reloads;
    };
    const std::string data = m_root.path().string() + "/Data/Ant/";
    m_root.write("Data/Ant/My.Yagi.NEC", "GW 1 1 0 0 0 0 0 1 .001\r\n");
    m_root.write("Data/Ant/dipole", "GW 1 1 0 0 0 0 0 1 .001\r\n");
    const Case cases[] = {
        {"My.Yagi.NEC", 2, "Data/Ant/", "My.Yagi", ".NEC", true},  // the extension follows the last dot
        {"dipole", 2, "Data/Ant/", "dipole", ".keep", false},
        {"no-folder.nec", 2, "/keep/", "keep", ".keep", false},
        {"gone.nec", 2, "/keep/", "keep", ".keep", false},  // moved away: named, nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The entry without a folder goes in bare; the others get the absolute path of the
        // temporary root, because the click checks real files.
        const std::string entry = std::string(c.entry) == "no-folder.nec" ? c.entry : data + c.entry;
        // "/keep/" marks a folder that must stay unchanged, so it is compared as it stands and not
        // placed under the root.
        const std::string dir = std::string(c.dir) == "/keep/" ? c.dir : m_root.path().string() + "/" + c.dir;
        ResetRecentFiles();
        m_dialogs.calls.clear();
        MainWin().AddMenu(entry);
        // Added second, so it takes the top and the entry under test drops to position 2. That
        // makes the move to the top after a reload visible.
        MainWin().AddMenu("/first.nec");
        // These values match no file written above, so a field the click leaves alone can be told
        // from one it sets again.
        ModelDir = "/keep/";
        ModelName = "keep";
        ModelExt = ".keep";
        Reload = 0;
        KeyQueue = {0, 0};
        MainWin().MnuFile_Click(c.n);
        EXPECT_EQ(ModelDir, dir);
        EXPECT_EQ(ModelName, c.name);
        EXPECT_EQ(ModelExt, c.ext);
        // The flag is -1 when set, not 1; the code 113 in the mailbox goes with it.
        EXPECT_EQ(Reload, c.reloads ? -1 : 0);
        EXPECT_EQ(KeyQueue[0], c.reloads ? 113 : 0);
        // A reloaded entry comes to the top.
        EXPECT_EQ(MainWin().MnuFileCaption(1).toStdString(), c.reloads ? entry : "/first.nec");
        const bool gone = std::string(c.entry) == "gone.nec";
        // Just the vanished file gets a box. The entries without a folder or an extension are
        // passed over silently.
        EXPECT_EQ(m_dialogs.messages(),
                  gone
                      ? std::vector<std::string>{entry +
                                                 "\n\nis gone (moved, renamed or deleted); it is not opened."}
                      : std::vector<std::string>{});
    }
}

TEST_F(MainWindowTest, RecentFilesSurviveARestartWithTheirCase) {
    // The recent-file lines in the order the program appends them: each
    // line read goes on top, so MNU1 comes last.
    std::string ini;
    // TextLines has removed the line ends, so CRLF is put back on each line kept. Old MNU lines
    // are dropped, otherwise they would mix with the four written below.
    for (const std::string& line : TextLines(m_root.read("exe/Zemio.ini")))
        if (!line.starts_with("MNU")) ini += line + "\r\n";
    ini += "MNU4=\r\nMNU3=\r\nMNU2=\r\nMNU1=/Models/Big Yagi.NEC\r\n";
    m_root.write("exe/Zemio.ini", ini);
    // The settings are read before the window loads, as at start.
    InstallRecentFileLink();
    // IniFile(-1) reads the settings and IniFile(0) writes them. The link is installed before the
    // read because the MNU lines have to find their way into the recent-file list.
    ASSERT_TRUE(IniFile(-1));
    EXPECT_EQ(MainWin().MnuFileCaption(1).toStdString(), "/Models/Big Yagi.NEC");
    MainWin().AddMenu("/Models/Dipole.nec");
    ASSERT_TRUE(IniFile(0));

    // Window and list are both cleared, so the entries checked below can have come from nothing
    // but the rewritten file.
    M::Free();
    ResetRecentFiles();
    ASSERT_TRUE(IniFile(-1));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"/Models/Dipole.nec", "/Models/Big Yagi.NEC", "", ""}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(m_dialogs.messages().empty());
}

// --- codes ---

// Each menu of the bar opens by its own Alt key: two titles marking one
// letter would leave one of them without (Show beside Settings).
TEST_F(MainWindowTest, MenuTitlesHaveDistinctAltKeys) {
    // Letters are stored in lower case, because "&S" and "&s" would answer to the same Alt key. A
    // repeated letter shows as a failed insert.
    std::set<QChar> keys;
    for (QAction* menu : MainWin().MenuBar()->actions()) {
        const QString title = menu->text();
        const qsizetype amp = title.indexOf('&');
        ASSERT_GE(amp, 0) << title.toStdString() << " has no Alt key";
        EXPECT_TRUE(keys.insert(title.at(amp + 1).toLower()).second) << title.toStdString();
    }
    EXPECT_EQ(keys.size(), 8u);  // File, Edit, Calculate, Window, Show, Settings, Run, Help
}

TEST_F(MainWindowTest, ToolbarButtonsWriteTheirCodes) {
    // Pairs of button number and the code its click leaves in the mailbox. Buttons 15 and 1 are
    // listed with 0: their click writes no code.
    const std::pair<int, int> buttons[] = {{13, 479}, {14, 483}, {2, 113},  {3, 114},  {9, 120},
                                           {6, 117},  {4, 115},  {5, 116},  {11, 122}, {8, 119},
                                           {7, 118},  {12, 123}, {10, 121}, {15, 0},   {1, 0}};
    for (const auto& [n, code] : buttons) {
        SCOPED_TRACE(n);
        // Emptied for each button; a code left from the previous one would hold the first slot,
        // and the new code would line up behind it.
        KeyQueue = {0, 0};
        QPushButton* b = MainWin().Cmd[n];
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->toolTip().isEmpty());
        // click() does nothing on a disabled button, so the button is enabled whatever state the
        // window gave it.
        b->setEnabled(true);
        b->click();
        EXPECT_EQ(KeyQueue[0], code);
    }
}

TEST_F(MainWindowTest, MenuEntriesWriteTheirCodes) {
    M& m = MainWin();
    const std::pair<QAction*, int> entries[] = {
        {m.open, 479},   {m.save, 483},  {m.exit, 27},   {m.input, 117}, {m.output, 119},
        {m.necgen, 118}, {m.match, 121}, {m.optim, 123}, {m.main, 113},  {m.geo, 114},
        {m.pat, 115},    {m.imp, 116},   {m.D3D, 120},   {m.smi, 122}};
    for (const auto& [action, code] : entries) {
        SCOPED_TRACE(action->objectName().toStdString());
        KeyQueue = {55, 0};  // a waiting code is kept: the entry lines up behind it
        action->trigger();
        EXPECT_EQ(KeyQueue, (std::array<int, 2>{55, code}));
    }
    // The Show entries line up likewise, for the main window's loop: behind
    // a waiting code (which may hand control away) the main window's code
    // comes first.
    ActWin = 113;
    KeyQueue = {55, 0};
    m.dat->trigger();
    EXPECT_EQ(KeyQueue, (std::array<int, 2>{55, 113}));
    TakeNext();
    TakeNext();
    // KeyQueue has two slots, yet three codes were waiting: 55, 113 and 73. After two are taken
    // the third moves up, so a code that finds both slots full is held back, not dropped.
    EXPECT_EQ(KeyQueue[0], 73);
    KeyQueue = {0, 0};
    m.cart->trigger();
    // With an empty mailbox the entry's own code goes straight into the first slot, without the
    // 113 that came first above.
    EXPECT_EQ(KeyQueue[0], 88);
    // Their ticks are the display loop's business, not the click's.
    EXPECT_FALSE(m.dat->isChecked());
    EXPECT_TRUE(m.cart->isChecked());

    EXPECT_EQ(m.exit->text(), QStringLiteral("E&xit                            Esc or "));
    // Qt draws the shortcut behind the text, which is why the text ends in "or ": the user reads
    // "Esc or Ctrl+Z".
    EXPECT_EQ(m.exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(m.smi->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(m.edi[2]->text(), QStringLiteral("&Geometry edit      Ctrl+f3"));
}

TEST_F(MainWindowTest, KeysAndFocusReachTheMailbox) {
    M& m = MainWin();
    KeyQueue = {0, 0};
    QKeyEvent press(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
    // sendEvent delivers before it returns, so the mailbox can be checked on the next line. The
    // two keys go to different child widgets, and both have to reach the window's mailbox.
    QCoreApplication::sendEvent(m.LstEnvi, &press);
    EXPECT_EQ(KeyQueue[0], 73);
    // A second key before a loop took the first waits behind it.
    QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::sendEvent(m.TxtFile, &ctrlQ);
    // Ctrl adds 400 to the key's code: Q is 81, so Ctrl+Q arrives as 481, behind the 73 of the
    // plain I.
    EXPECT_EQ(KeyQueue, (std::array<int, 2>{73, 481}));

    // Focus writes the window's code only into an empty slot.
    m.M_gotfocus();
    EXPECT_EQ(KeyQueue[0], 73);
    KeyQueue = {0, 0};
    m.M_gotfocus();
    EXPECT_EQ(KeyQueue[0], 113);
}

// --- settings marks at load ---

TEST_F(MainWindowTest, LoadTicksTheSettingsMenu) {
    // The settings are given before MainWin() is first called, because the ticks are set from them
    // while the window loads.
    AutoSeg = -1;
    EngineNo = -3;
    MinSegs = -200;
    EditorChoice = 2;
    LengthUnit = 1;
    RadiusUnit = 1;
    ItsArea = 2;
    ItsPtop = 0;
    ItsPrg = 3;
    PolarNotation = -1;
    Nec32Dir = "  ";
    M& m = MainWin();
    EXPECT_TRUE(m.aseg->isChecked());
    EXPECT_FALSE(m.srad->isChecked());
    // The engine number is stored with a sign; -3 still ticks entry 3.
    EXPECT_TRUE(m.engi[3]->isChecked());
    EXPECT_FALSE(m.engi[1]->isChecked());
    EXPECT_TRUE(m.wait->isChecked());
    EXPECT_TRUE(m.man->isChecked());
    EXPECT_FALSE(m.engi[4]->isEnabled());
    EXPECT_TRUE(m.edi[2]->isChecked());
    EXPECT_FALSE(m.edi[0]->isChecked());
    EXPECT_TRUE(m.mtr[1]->isChecked());
    EXPECT_TRUE(m.mm[1]->isChecked());
    EXPECT_FALSE(m.mm[0]->isChecked());
    EXPECT_FALSE(m.cart->isChecked());
    // The area setting ticks cumulatively: 2 ticks entries 1 and 2 and leaves 3 clear.
    EXPECT_TRUE(m.area[1]->isChecked() && m.area[2]->isChecked() && !m.area[3]->isChecked());
    EXPECT_FALSE(m.ptp[1]->isChecked());
    EXPECT_TRUE(m.its[3]->isChecked());
}

// --- layout ---

TEST_F(MainWindowTest, LayoutMovesTheRightColumnAndGrowsTheLists) {
    M& m = MainWin();
    m.show();
    // The height the window frame adds in twips, needed below because Height() is compared with a
    // minimum that includes the frame.
    const int caption = WinMetrics.CaptionHeight + 2 * WinMetrics.BorderWidth;
    // Smaller than the minimum snaps back to it: the inner width that holds
    // every control, the right-hand column's "Current" field included.
    m.resize(100, 100);
    const platform::TwipsRect current = RectTwips(m.TxtCur);
    EXPECT_EQ(current.left + current.width, 3840 + 1335);
    EXPECT_GE(m.Width(), current.left + current.width);
    const platform::TwipsRect toolbar = RectTwips(m.FraBut);  // reaches furthest right
    // The upper bound keeps the minimum from growing beyond need: the toolbar's right edge, a
    // margin of 60 twips and one pixel (15 twips) for rounding.
    EXPECT_LT(m.Width(), toolbar.left + toolbar.width + 60 + 15);
    EXPECT_GE(m.Height() + caption, 6720);

    const auto before = [&](QWidget* w) { return RectTwips(w); };
    // Copies taken at the minimum size; the checks after the resize compare against them.
    const platform::TwipsRect freq = before(m.TxtFreq), file = before(m.TxtFile), list = before(m.LstEnvi);
    const platform::TwipsRect unit = before(m.LabSUni), left = before(m.LabSWR), step = before(m.txtStep[0]);
    // At 15 twips to the pixel this is 80 pixels, and its half is 40 whole pixels, so the moves
    // can be compared exactly. A width of an odd number of pixels would bring rounding into the
    // halves.
    const int dW = 1200;
    // resize() works in pixels: the 60 added to the height is 900 twips, whereas the width is
    // converted from twips first.
    m.resize(m.width() + platform::TwipsToPixels(dW), m.height() + 60);
    // The right column moves by half the growth and widens by the other half, so its right edge
    // follows the window by the full 1200 twips. The left column's fields keep their left edge and
    // widen by 600, which keeps the gap between the columns.
    EXPECT_EQ(RectTwips(m.TxtFreq).left, freq.left + dW / 2);
    EXPECT_EQ(RectTwips(m.TxtFreq).width, freq.width + dW / 2);
    EXPECT_EQ(RectTwips(m.TxtFile).left, file.left);
    EXPECT_EQ(RectTwips(m.TxtFile).width, file.width + dW / 2);
    EXPECT_EQ(RectTwips(m.LabSUni).left, unit.left + dW);
    EXPECT_EQ(RectTwips(m.LabSWR).left, left.left);
    EXPECT_EQ(RectTwips(m.LstEnvi).width, list.width + dW);
    EXPECT_EQ(RectTwips(m.txtStep[0]).left, step.left + dW / 2);

    // The bottom frame sits at the bottom; the lists share the height above
    // it and the grid covers both.
    const platform::TwipsRect bot = RectTwips(m.FraBot), envi = RectTwips(m.LstEnvi),
                              comm = RectTwips(m.LstComm);
    // The frame keeps a margin of 60 twips below it; the tolerance is one pixel.
    EXPECT_NEAR(bot.top + bot.height + 60, m.ScaleHeight(), 15);
    EXPECT_EQ(envi.height, comm.height);
    EXPECT_GT(envi.height, 0);
    EXPECT_LE(comm.top + comm.height, bot.top);
    const platform::TwipsRect grid = RectTwips(m.GrdDat);
    EXPECT_EQ(grid.top, envi.top);
    EXPECT_EQ(grid.top + grid.height, comm.top + comm.height);
    EXPECT_EQ(grid.width, envi.width);
}

TEST_F(MainWindowTest, MinimisingCarriesTheOtherWindowsAlong) {
    platform::Form other;
    MainWinHooks hooks;
    hooks.companions = [&] { return std::vector<platform::Form*>{&other}; };
    SetMainWinHooks(hooks);
    M& m = MainWin();
    m.SetWindowState(platform::Form::Minimized);
    EXPECT_EQ(other.WindowState(), platform::Form::Minimized);
    m.SetWindowState(platform::Form::Normal);
    EXPECT_EQ(other.WindowState(), platform::Form::Normal);
    // A maximised main window is not laid out and passes nothing on.
    other.SetWindowState(platform::Form::Minimized);
    // The other window was minimised by itself just before, so a normal or maximised state passed
    // on to it would show.
    m.SetWindowState(platform::Form::Maximized);
    EXPECT_EQ(other.WindowState(), platform::Form::Minimized);
}

// --- life cycle ---

TEST_F(MainWindowTest, ClosingSavesTheSettingsAndEndsEveryWait) {
    ASSERT_TRUE(IniFile(-1));
    // The screen size is in pixels; times 15 makes it twips, the unit of Width().
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * 15;
    M& m = MainWin();
    m.show();
    m.Move(300, 450, 6000, 7200);
    ASSERT_LT(m.Width(), screen.width());
    fs::remove(m_root / "exe/Zemio.ini.bak");
    ActWin = 113;
    KeyQueue = {0, 0};
    m.close();
    // The window is unloaded by its own close, so m must not be used from here on.
    EXPECT_EQ(M::IfLoaded(), nullptr);
    EXPECT_EQ(KeyQueue[0], 27);
    // With no window active and 27 in the mailbox, a loop still waiting for its window finds that
    // it has lost control and that the program is to end.
    EXPECT_EQ(ActWin, -1);
    // The place of the main window (slot F2) is in the rewritten file.
    const std::string text = m_root.read("exe/Zemio.ini");
    // The file stores top, left, height, width, whereas Move takes left, top, width, height:
    // Move(300, 450, 6000, 7200) becomes 450,300,7200,6000.
    EXPECT_NE(text.find("FK02=450,300,7200,6000"), std::string::npos) << text.substr(text.find("FK02"), 40);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(MainWindowTest, ASecondProgramOpensOneCaptionLowerAndRight) {
    StorePlace(113 - kFirstWinCode, {7000, 5400, 600, 900});
    // The test plays the first program by holding its lock file. The lock has to be held before
    // MainWin() loads the window, since the placement is decided there.
    QLockFile first(QString::fromStdString(InstanceLockFile()));
    ASSERT_TRUE(first.tryLock(0));
    M& m = MainWin();
    const int cap = WinMetrics.CaptionHeight;
    // With a caption height of 0 the shifted and the stored place would be equal, and the checks
    // below would prove nothing.
    ASSERT_GT(cap, 0);
    EXPECT_EQ(m.Top(), 600 + cap);
    EXPECT_EQ(m.Left(), 900 + cap);
    first.unlock();
}

TEST_F(MainWindowTest, TheFirstProgramTakesItsStoredPlace) {
    // In the stored place the third number is the top and the fourth the left edge.
    StorePlace(113 - kFirstWinCode, {7000, 5400, 600, 900});
    M& m = MainWin();
    EXPECT_EQ(m.Top(), 600);
    EXPECT_EQ(m.Left(), 900);
    // Seven characters, so the comparison stops right after the "V" and does not depend on the
    // version that follows.
    EXPECT_EQ(m.windowTitle().left(7), QStringLiteral("Main [V"));
    EXPECT_TRUE(m.windowTitle().endsWith(QStringLiteral("]  (F2)")));
}

// --- deck reads ---

TEST_F(MainWindowTest, ADeckReadBlanksTheResultsAndShowsTheDeck) {
    std::vector<DeckEvent> forwarded;
    MainWinHooks hooks;
    hooks.deckEvent = [&](DeckEvent e) { forwarded.push_back(e); };
    SetMainWinHooks(hooks);
    M& m = MainWin();
    // Filled first, so that the emptiness checked after the reset is the reset's work.
    for (QLabel* l : {m.TxtVol, m.TxtImp, m.TxtPoinp, m.LabSUni, m.TxtAver})
        l->setText(QStringLiteral("old"));
    NotifyDeckView(DeckEvent::Reset);
    for (QLabel* l : {m.TxtVol, m.TxtImp, m.TxtPoinp, m.LabSUni, m.TxtAver}) EXPECT_TRUE(l->text().isEmpty());
    EXPECT_EQ(m.LabAver->text(), QStringLiteral("Radiat-eff."));
    // isHidden() tells the widget's own state even while the main window is not shown; isVisible()
    // would be false for all its children then.
    EXPECT_TRUE(m.LabRDF->isHidden());
    EXPECT_TRUE(m.TxtRDF->isHidden());
    // The reset puts up an override cursor and the Shown event takes it down again. A reset with
    // no Shown after it would leave that cursor over the whole application.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);

    // Filling DeckView changes nothing on screen by itself; the window copies the values when
    // Shown is notified.
    DeckView.TxtFile = " dipole.nec";
    DeckView.TxtFreq = "14.2";
    DeckView.TxtWavl = "21.11";
    DeckView.TxtNrsegs = "11200";
    DeckView.NrsegsRed = true;
    DeckView.LstComm = {"Half-wave dipole", "in free space"};
    DeckView.LstEnvi = {"Free space is used."};
    DeckView.Lab = {"   X", "   Y", "   Z"};
    DeckView.txtStart = {"-1", "-2", "0"};
    DeckView.RangeRows = 3;
    NotifyDeckView(DeckEvent::Shown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m.TxtFile->text(), QStringLiteral(" dipole.nec"));
    EXPECT_EQ(m.TxtFreq->text(), QStringLiteral("14.2"));
    EXPECT_EQ(m.TxtNrsegs->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(m.LstComm->count(), 2);
    EXPECT_EQ(m.LstEnvi->item(0)->text(), QStringLiteral("Free space is used."));
    EXPECT_EQ(m.lab[2]->text(), QStringLiteral("   Z"));
    EXPECT_FALSE(m.txtStart[2]->isHidden());
    // With no range rows even the first start field goes, though its text is still in DeckView:
    // the row count decides, not the content.
    DeckView.RangeRows = 0;
    NotifyDeckView(DeckEvent::Shown);
    EXPECT_TRUE(m.txtStart[0]->isHidden());
    EXPECT_EQ(forwarded, (std::vector<DeckEvent>{DeckEvent::Reset, DeckEvent::Shown, DeckEvent::Shown}));
}

}  // namespace
