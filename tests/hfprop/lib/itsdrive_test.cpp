// The window scripts on a scripted desktop: the key lists typed into the
// point-to-point plot program, and the maps an area run collects.
#include "hfprop/lib/ItsDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "hfprop/lib/ItsFixture.h"
#include "hfprop/lib/ItsLinks.h"

namespace {

// The process of the plot program the scripts drive (the scripted desktop
// takes any); no child of the test, so waiting for it ends at once.
constexpr int kPlotProgram = 99999;

// Windows are there when their title begins with one of the texts in
// `open` (those in `stuck` never close); activations and typed items are
// recorded in order.
struct ScriptedDesktop : ItsDesktop {
    std::set<std::string> open, stuck;
    std::vector<std::string> log;  // "activate <title>", "keys <item>"
    std::string front;             // the title activated last
    bool Has(const std::string& title) const {
        for (const std::string& w : open)
            if (w.compare(0, title.size(), title) == 0) return true;
        return false;
    }
    bool Activate(int, const std::string& title, int) override {
        log.push_back("activate " + title);
        front = title;
        return Has(title);
    }
    bool WaitWin(int, int mode, const std::string& title, int) override {
        return mode == 0 ? Has(title) : !Has(title);
    }
    bool FindWin(int, const std::string& title) override { return Has(title); }
    void SendKeys(const std::string& item) override {
        log.push_back("keys " + item);
        // "x" of the File menu closes the window in front.
        if (item == "x")
            std::erase_if(open, [&](const std::string& w) {
                return w.compare(0, front.size(), front) == 0 && !stuck.contains(w);
            });
    }
};

class ItsDriveTest : public itstest::ItsTest {
protected:
    void SetUp() override {
        ItsTest::SetUp();
        SetDesktop(&m_desk);
    }
    void TearDown() override {
        SetDesktop(nullptr);
        SetItsLinks({});
    }
    ScriptedDesktop m_desk;
};

TEST_F(ItsDriveTest, SendKeyListTypesEachItemInOrder) {
    SendKeyList("");
    EXPECT_TRUE(m_desk.log.empty());
    SendKeyList("%,F,x");
    EXPECT_EQ(m_desk.log, (std::vector<std::string>{"keys %", "keys F", "keys x"}));
}

TEST_F(ItsDriveTest, PointPlotScriptsTypeTheKeysOfPlotAndParameter) {
    struct Case {
        const char* name;
        int program, patOpt;
        const char* letter;
        const char* its;
        std::vector<std::string> log;
    };
    const std::string time = "Select FREQUENCY/PARAMETER to plot",
                      dist = "Select FREQUENCY/TIME/PARAMETER to plot";
    const Case cases[] = {
        {"VOACAP distance S/N",
         1,
         2,
         "D",
         "/",
         {"activate voacap", "keys %(V)", "keys D", "activate " + dist, "keys {Tab}", "keys {Tab}", "keys N",
          "keys {down}", "keys %(A)", "activate voacap", "keys %", "keys F", "keys x"}},
        {"REC533 time signal",
         3,
         1,
         "T",
         "S",
         {"activate rec533", "keys %(V)", "keys T", "activate " + time, "keys {Tab}", "keys %(A)",
          "activate rec533", "keys %", "keys F", "keys x"}},
        {"graph chosen in time",
         1,
         3,
         "G",
         "S",
         {"activate voacap", "keys %(V)", "keys G", "activate voacap", "keys %", "keys F", "keys x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItsPrg = c.program;
        PatOpt = c.patOpt;
        ItsSet = c.its;
        m_desk.log.clear();
        const std::string program = c.program == 1 ? "voacap" : "rec533";
        m_desk.open = {program + " main", time, dist};
        DrivePointWin(kPlotProgram, -1, " ", program, c.letter);
        EXPECT_EQ(m_desk.log, c.log);
    }
}

// A plot window that takes no notice of Alt, F, x is tried 20 times; then
// a message leaves it to the user and the script ends.
TEST_F(ItsDriveTest, AWindowThatDoesNotCloseEndsTheClosingLoopWithAMessage) {
    ItsPrg = 1;
    m_desk.open = m_desk.stuck = {"voacap main"};
    DrivePointWin(kPlotProgram, -1, " ", "voacap", "G");
    EXPECT_EQ(std::count(m_desk.log.begin(), m_desk.log.end(), "keys x"), 20);
    EXPECT_EQ(m_dialogs.messages(),
              std::vector<std::string>{"The voacap window did not close; please close it yourself."});
}

// A plot program whose start failed (no process) has no windows: the
// scripts take no window by its title and type nothing.
TEST_F(ItsDriveTest, WithoutThePlotProgramsProcessNoKeysAreSent) {
    m_desk.open = {"voacap main", "Time plot for file: x"};
    DrivePointWin(0, -1, " ", "voacap", "G");
    EXPECT_FALSE(CaptureItsMap(0, -1, " ", 1));
    EXPECT_TRUE(m_desk.log.empty());
    EXPECT_EQ(m_dialogs.messages(),
              (std::vector<std::string>{"No keys were sent to the voacap window: its program did not start.",
                                        "No keys were sent to the plot window: its program did not start."}));
}

TEST_F(ItsDriveTest, OptimizerCapturesThePointPlotInsteadOfWaiting) {
    std::vector<std::string> added;
    ItsLinks links;
    links.addClipboardMap = [&](bool clear, const std::string& caption) {
        added.push_back((clear ? "new " : "add ") + caption);
    };
    SetItsLinks(links);
    OptNVar = 1;
    PatOpt = 1;
    m_desk.open = {"voacap main", "Select FREQUENCY/PARAMETER to plot", "Time plot for file: x"};
    DrivePointWin(kPlotProgram, 3, "len=5", "voacap", "T");
    EXPECT_EQ(added, std::vector<std::string>{"add len=5"});
    EXPECT_EQ(m_desk.log.back(), "keys %x");
}

TEST_F(ItsDriveTest, AreaMapsAreTakenAfterTheirMarkerAndStopWhenNoPlotWindowComes) {
    std::vector<std::string> added;
    ItsLinks links;
    links.addClipboardMap = [&](bool clear, const std::string& caption) {
        added.push_back((clear ? "new " : "add ") + caption);
    };
    SetItsLinks(links);
    PatOpt = 0;
    m_desk.open = {"World Map plot for file: a"};
    for (int map = 1; map <= 2; ++map) {
        m_root.write("ItsHF/run/mapdone", "");
        EXPECT_TRUE(CaptureItsMap(kPlotProgram, -1, " ", map));
        EXPECT_FALSE(std::filesystem::exists(m_root / "ItsHF/run/mapdone"));
    }
    EXPECT_EQ(added, (std::vector<std::string>{"new  ", "add  "}));
    EXPECT_TRUE(m_dialogs.calls.empty());
    m_desk.open.clear();
    EXPECT_FALSE(CaptureItsMap(kPlotProgram, -1, " ", 3));
    EXPECT_EQ(added.size(), 2u);
}

}  // namespace
