// The installed desktop of the window scripts on an X display of the test's
// own with openbox: the package's windows found and activated by title, and
// key lists typed into the window in front (stand-in windows record them).
#include <gtest/gtest.h>

#include "hfprop/lib/ItsDrive.h"
#include "hfprop/lib/ItsLinks.h"
#include "platform/core/Process.h"
#include "shell/lib/Mailbox.h"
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
    ASSERT_TRUE(desk.WaitWin(0, "voacap", 600));
    ASSERT_TRUE(testsupport::FocusSettledOn("voacap"));
    const int dialog = IShell(StandIn("Select FREQUENCY/PARAMETER to plot", root / "dialog.keys"), WinNormal);
    ASSERT_TRUE(desk.WaitWin(0, "select frequency", 600));
    ASSERT_TRUE(testsupport::FocusSettledOn("select frequency"));
    EXPECT_FALSE(desk.FindWin("icepac"));

    ASSERT_TRUE(desk.Activate("VOACAP", 10));
    SendKeyList("%(V),T,{Tab},N,{up}");
    ASSERT_TRUE(desk.Activate("Select FREQUENCY/PARAMETER to plot", 10));
    SendKeyList("%,F,x");
    EXPECT_EQ(RecordedLines(root / "program.keys", 5),
              (std::vector<std::string>{"Alt+V", "T", "Tab", "N", "Up"}));
    EXPECT_EQ(RecordedLines(root / "dialog.keys", 3), (std::vector<std::string>{"Alt_L", "F", "x"}));
    EXPECT_FALSE(desk.Activate("rec533", 2));
    platform::EndProcessGroup(program, 100);
    platform::EndProcessGroup(dialog, 100);
}

}  // namespace
