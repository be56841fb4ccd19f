// The small shared services: the capacity warning, the yes/no question, the
// editor caption, and the hand-over of a plot to gnuplot or, without it, to
// the text editor.
#include "shell/lib/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

using platform::ScriptedDialogs;

TEST(Services, MaxExceededText) {
    // Declared before the calls under test, so that their messages land in its calls list instead
    // of on screen.
    ScriptedDialogs dialogs;
    MaxExceeded(30, "LD cards", "loading cards");
    MaxExceeded(100, "segments", "segments");
    // An ASSERT, because the lines below index calls and must not run on a shorter list.
    ASSERT_EQ(dialogs.calls.size(), 2u);
    // The second argument names what ran over, the third the setting to raise: 'LD cards' against
    // 'Max-nr loading cards'.
    EXPECT_EQ(dialogs.calls[0].text,
              "Max-number of 30 LD cards exceeded,\n\nIncrease setting: 'Max-nr loading cards'.");
    EXPECT_EQ(dialogs.calls[1].text,
              "Max-number of 100 segments exceeded,\n\nIncrease setting: 'Max-nr segments'.");
    EXPECT_EQ(dialogs.calls[0].buttons, platform::MbExclamation);
    EXPECT_EQ(dialogs.calls[0].title, "");
}

TEST(Services, AskYesNoIsTrueOnlyForYes) {
    ScriptedDialogs dialogs;
    // Answers are used in order: Yes for the first question, No for the second.
    dialogs.msgAnswers = {platform::AnsYes, platform::AnsNo};
    EXPECT_TRUE(AskYesNo("Zemio", "Do you want to exit Zemio ?", platform::MbQuestion));
    EXPECT_FALSE(AskYesNo("", "Overwrite ?", platform::MbExclamation));
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].title, "Zemio");
    // The caller passes only the icon; AskYesNo adds the Yes and No buttons itself.
    EXPECT_EQ(dialogs.calls[0].buttons, platform::MbYesNo + platform::MbQuestion) << "Cancel is not offered";
    EXPECT_EQ(dialogs.calls[1].title, "");
}

TEST(Services, EdCaption) {
    struct Case {
        int choice;
        int dirty;
        const char* caption;
    };
    // A dirty value of -1 adds the '(file changed)' tail. Choices 0 and 7 have no editor name,
    // which leaves two blanks before 'Edit'.
    const Case cases[] = {
        {1, 0, "dipole.nec - Nec Edit"},
        {2, -1, "dipole.nec - Geometry Edit (file changed)"},
        {3, 0, "dipole.nec - Zemio Edit"},
        {0, 0, "dipole.nec -  Edit"},
        {7, -1, "dipole.nec -  Edit (file changed)"},
    };
    ModelName = "dipole";
    ModelExt = ".nec";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EditorChoice = c.choice;
        DeckDirty = c.dirty;
        EXPECT_EQ(EdCaption(), c.caption);
    }
    // The cells are globals, so values set here would otherwise leak into later tests.
    ResetCells();
}

class GnuPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The closing slash matters: ModelDir and the expected paths are made by plain joining.
        RootDir = m_root.path().string() + "/";
        ModelDir = RootDir + "models/";
        ResetGplReq();
    }
    void TearDown() override {
        // The window callbacks of a test may capture its locals by reference, so they are dropped
        // before anything can call them again.
        SetPlotWindow({});
        ResetCells();
        ResetGplReq();
        GplDir.clear();
        NotepadExe.clear();
    }
    // Declared first and so destroyed last: the folder outlives the working folder and PATH guards
    // below.
    testsupport::TempRoot m_root;
    ScriptedDialogs m_dialogs;
    testsupport::WorkingFolder m_workingFolder;               // a test moves into the root
    testsupport::EnvVar m_path{"PATH", std::getenv("PATH")};  // tests change PATH
};

TEST_F(GnuPlotTest, WithoutGnuplotTheDataGoToTheEditor) {
    // Nothing is put in this folder, so a gnuplot installed on the machine is not found through
    // PATH.
    setenv("PATH", (m_root.path() / "empty").c_str(), 1);
    m_root.write("exe/editor", "#!/bin/sh\necho \"$1\" > shown.txt\n");
    fs::permissions(m_root / "exe/editor", fs::perms::owner_all);
    NotepadExe = (m_root / "exe/editor").string();
    fs::current_path(m_root.path());
    // The quoted file name uses a backslash; the message and the editor get it as RootDir plus
    // 'plot/Plot.txt'.
    GnuPlot(0, "T", "'plot\\Plot.txt' ti 'SWR'", "Freq [MHz]", "", "");
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    // It names the program to install and the setting that finds it.
    EXPECT_EQ(
        m_dialogs.calls[0].text,
        "gnuplot not found: install gnuplot (the Debian package gnuplot-qt), or name the folder whose bin/ "
        "holds it under Settings > Folders > GnuPlot folder.\nData exported to '" +
            RootDir + "plot/Plot.txt'");
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbInformation);
    EXPECT_EQ(m_root.read("shown.txt"), RootDir + "plot/Plot.txt\n");
    EXPECT_EQ(GplNew, 0) << "no request is left for a plotting window";
}

TEST_F(GnuPlotTest, WithGnuplotTheRequestGoesToThePlottingWindow) {
    // The script does nothing; it only has to exist and be executable to be found.
    m_root.write("gnuplot/bin/gnuplot", "#!/bin/sh\n");
    fs::permissions(m_root / "gnuplot/bin/gnuplot", fs::perms::owner_all);
    GplDir = (m_root / "gnuplot").string() + "/";
    EXPECT_EQ(GnuplotProgram(), GplDir + "bin/gnuplot");
    std::vector<std::string> steps;
    // Each callback notes the request as it stands when called, so the test sees that GplNew and
    // GplItems are filled in by then, and in which order the two run.
    SetPlotWindow({[&] { steps.push_back("show " + std::to_string(GplNew)); },
                   [&] { steps.push_back("plot " + GplItems); }});
    GnuPlot(-1, "Search-space", "'plot\\Plot.txt' u 1:2:3 ti 'x'", "X", "Y", "Z");
    // The window is shown before it plots, and the items arrive with their backslash unchanged.
    EXPECT_EQ(steps, (std::vector<std::string>{"show -1", "plot 'plot\\Plot.txt' u 1:2:3 ti 'x'"}));
    EXPECT_EQ(GplMode, -1);
    EXPECT_EQ(GplTitle, "Search-space");
    // Joined in this order, 'XYZ' also shows that no two labels are swapped.
    EXPECT_EQ(GplXLabel + GplYLabel + GplY2Label, "XYZ");
    EXPECT_TRUE(m_dialogs.calls.empty());
}

}  // namespace
