// The installed desktop of the window scripts on an X display of the test's
// own with openbox: the package's windows found and activated by title, and
// key lists typed into the window in front (stand-in windows record them).
#include <gtest/gtest.h>

#include "hfprop/lib/ItsDrive.h"
#include "hfprop/lib/ItsLinks.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinSys.h"
#include "support/StandInWindow.h"
#include "support/TestRoot.h"
#include "support/XSession.h"

namespace {

using testsupport::RecordedLines;
using testsupport::StandIn;

TEST(ItsDesktopX11, KeyListsArriveInTheActivatedWindowInOrder) {
    testsupport::XSession x;
    if (!x.Ready()) return;
    testsupport::TempRoot root;
    ResetMailbox();
    // One window after the other, each once it has the focus, so that no
    // late focus of a new window undoes an activation below.
    ItsDesktop& desk = Desktop();
    const int program = IShell(StandIn("voacap point-to-point", root / "program.keys"), WinNormal);
    ASSERT_TRUE(desk.WaitWin(0, 0, "voacap", 600));
    ASSERT_TRUE(testsupport::FocusSettledOn("voacap"));
    const int dialog = IShell(StandIn("Select FREQUENCY/PARAMETER to plot", root / "dialog.keys"), WinNormal);
    ASSERT_TRUE(desk.WaitWin(0, 0, "select frequency", 600));
    ASSERT_TRUE(testsupport::FocusSettledOn("select frequency"));
    EXPECT_FALSE(desk.FindWin(0, "icepac"));

    ASSERT_TRUE(desk.Activate(0, "VOACAP", 10));
    SendKeyList("%(V),T,{Tab},N,{up}");
    ASSERT_TRUE(desk.Activate(0, "Select FREQUENCY/PARAMETER to plot", 10));
    SendKeyList("%,F,x");
    EXPECT_EQ(RecordedLines(root / "program.keys", 5),
              (std::vector<std::string>{"Alt+V", "T", "Tab", "N", "Up"}));
    EXPECT_EQ(RecordedLines(root / "dialog.keys", 3), (std::vector<std::string>{"Alt_L", "F", "x"}));
    EXPECT_FALSE(desk.Activate(0, "rec533", 2));
    platform::EndProcessGroup(program, 100);
    platform::EndProcessGroup(dialog, 100);
}

// Windows whose titles begin like the plot program's, opened first and then
// brought on top: another program's (a text editor on notes named like it)
// and one that names no process at all. The graph script's keys and its
// closing loop reach the plot program's window only, which closes on Alt,
// F, x. A plot window that does not close is tried 20 times; then a message
// leaves it to the user.
TEST(ItsDesktopX11, ScriptKeysReachOnlyThePlotProgramsWindow) {
    testsupport::XSession x;
    if (!x.Ready()) return;
    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    ResetMailbox();
    ItsPrg = 1;
    OptNVar = 0;
    const int notes = IShell(StandIn("voacap notes.txt - editor", root / "notes.keys"), WinNormal);
    ASSERT_TRUE(testsupport::FocusSettledOn("voacap notes"));
    const int nameless =
        IShell(StandIn("voacap plot notes", root / "nameless.keys", {"--pid", "no"}), WinNormal);
    ASSERT_TRUE(testsupport::FocusSettledOn("voacap plot notes"));
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "the plot window closes" : "the plot window stays");
        const std::filesystem::path record = root / (closes ? "closes.keys" : "stays.keys");
        const int plot =
            IShell(StandIn("voacap point-to-point", record,
                           closes ? std::vector<std::string>{"--quit-on", "x"} : std::vector<std::string>{}),
                   WinNormal);
        ASSERT_TRUE(testsupport::FocusSettledOn("voacap point-to-point"));
        ASSERT_EQ(ActivateApp(notes, "", 10), -1) << "the notes on top";
        ASSERT_EQ(ActivateApp(0, "voacap plot notes", 10), -1) << "the nameless window on top";
        DrivePointWin(plot, -1, " ", "voacap", "G");
        std::vector<std::string> keys{"Alt+V", "G"};
        for (int i = 0; i < (closes ? 1 : 20); ++i) keys.insert(keys.end(), {"Alt_L", "F", "x"});
        EXPECT_EQ(RecordedLines(record, keys.size()), keys);
        EXPECT_EQ(
            dialogs.messages(),
            closes ? std::vector<std::string>{}
                   : std::vector<std::string>{"The voacap window did not close; please close it yourself."});
        platform::EndProcessGroup(plot, 100);
    }
    EXPECT_TRUE(RecordedLines(root / "notes.keys", 0).empty()) << "keys reached the other program's window";
    EXPECT_TRUE(RecordedLines(root / "nameless.keys", 0).empty())
        << "keys reached the window without a process";
    platform::EndProcessGroup(notes, 100);
    platform::EndProcessGroup(nameless, 100);
    ResetCells();
}

}  // namespace
