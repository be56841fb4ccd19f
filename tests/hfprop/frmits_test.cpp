// The propagation settings window on its three faces, answering a
// recording Generate dialog; and an area run whose maps reach the capture
// window through the clipboard.
#include "hfprop/FrmIts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "export/FrmCap.h"
#include "hfprop/ItsWindows.h"
#include "hfprop/lib/ItsFixture.h"
#include "hfprop/lib/ItsLinks.h"
#include "hfprop/lib/RunIts.h"
#include "platform/ui/Grid.h"
#include "shell/lib/Mailbox.h"
#include "support/TypedBoxWalk.h"

namespace {

namespace fs = std::filesystem;

// The Generate dialog's side, recorded.
struct RecordingTarget : ItsSettingsTarget {
    // One text per call, in call order, so a test compares the sequence and the arguments at once.
    // The location stands in quotes because its leading and trailing blanks belong to the value.
    std::vector<std::string> calls;
    // Kept apart from the call texts, so that the frequencies are compared as numbers and not by
    // how they are printed.
    std::array<float, 8> freqs{};
    void SetCircuit(int snr, int noise, const std::array<float, 8>& f) override {
        calls.push_back("circuit " + std::to_string(snr) + " " + std::to_string(noise));
        freqs = f;
    }
    void setLatLon(int site, const std::string& loc) override {
        calls.push_back("loc " + std::to_string(site) + " '" + loc + "'");
    }
    void setAntDir(int site, const std::string& dir) override {
        calls.push_back("antdir " + std::to_string(site) + " " + dir);
    }
    void SetLocCaption(int site, const std::string& c) override {
        calls.push_back("loccap " + std::to_string(site) + " " + c);
    }
    void SetAntCaption(int site, const std::string& c) override {
        calls.push_back("antcap " + std::to_string(site) + " " + c);
    }
};

// Puts the recording target behind the window. Open works the window through a callback, and the
// test reads m_target afterwards.
class FrmItsTest : public itstest::ItsTest {
protected:
    // Opens the window for the face and works it once it shows.
    void Open(const ItsFace& face, std::function<void(FrmIts&)> work) {
        // Queued before the window opens, because the callback has to run while FrmIts::Open is
        // still busy with it. It holds face and work by reference, so it must have fired before
        // this method returns.
        QTimer::singleShot(0, [&] {
            FrmIts* form = FrmIts::Current();
            // A failed ASSERT leaves only this callback, not the test around it.
            ASSERT_NE(form, nullptr);
            work(*form);
            // The work may have closed the window itself, by OK or by choosing a row, so the
            // current window is asked for again instead of using form.
            if (FrmIts::Current()) FrmIts::Current()->close();
        });
        FrmIts::Open(m_target, face);
    }
    // Row 0 holds the headers, so the places or files start at row 1, which is also how ChooseRow
    // counts them.
    static std::vector<std::string> Column(FrmIts& f, int col) {
        std::vector<std::string> cells;
        for (int r = 1; r < f.GrdList->Rows(); ++r)
            cells.push_back(f.GrdList->TextMatrix(r, col).toStdString());
        return cells;
    }
    RecordingTarget m_target;
};

TEST_F(FrmItsTest, LocationFaceListsThePlacesAndHandsOnTheLocation) {
    // The name fills columns 1-20 and the country 21-42, padding included; the latitude stands at
    // 43-50 and the longitude at 53-60.
    const std::string amsterdam = std::string("L'AMSTERDAM, NL!    NETHERLANDS") + std::string(11, ' ') +
                                  " 52 22 N" + "  " + "  4 54 E";
    // A UTF-8 name: its columns count characters, not bytes.
    const std::string zurich = std::string("Z\u00FCRICH") + std::string(14, ' ') + "SWITZERLAND" +
                               std::string(11, ' ') + " 47 22 N" + "  " + "  8 33 E";
    // The first two lines are headings and do not reach the list. The short line ends at column
    // 24, before the coordinates, so its last two cells must come out empty.
    m_root.write("ItsHF/geoCity/europe.geo", itstest::Crlf({"Cities of Europe", "|name  |nation", amsterdam,
                                                            "SHORT PLACE    SOMEWHERE", zurich}));
    fs::create_directories(m_root / "ItsHF/geoNatio");
    fs::create_directories(m_root / "ItsHF/geoState");
    // The first number of the face picks the list (1 locations, 2 antennas), the second is the
    // site, which comes back in each recorded call.
    Open({1, 1}, [&](FrmIts& f) {
        EXPECT_EQ(f.windowTitle(), "Select location");
        EXPECT_EQ(f.CmbSel->currentText(), "geoCity/europe.geo");
        EXPECT_EQ(Column(f, 0), (std::vector<std::string>{"L'AMSTERDAM, NL!", "SHORT PLACE", "Z\u00FCRICH"}));
        EXPECT_EQ(Column(f, 1), (std::vector<std::string>{"NETHERLANDS         ", "SOMEWHERE",
                                                          "SWITZERLAND         "}));  // up to column 40
        EXPECT_EQ(Column(f, 2), (std::vector<std::string>{" 52 22 N", "", " 47 22 N"}));
        EXPECT_EQ(Column(f, 3), (std::vector<std::string>{"  4 54 E", "", "  8 33 E"}));
        f.ChooseRow(1);
    });
    // The name arrives in lower case and with a blank for the apostrophe, which would start a
    // comment in a settings string. Degrees and minutes become decimal degrees: 52 22 N is 52 +
    // 22/60 = 52.37, and 4 54 E is 4.90.
    EXPECT_EQ(m_target.calls,
              (std::vector<std::string>{"loccap 1 l amsterdam ", "loc 1 ' 52.37N     4.90E'"}));
}

TEST_F(FrmItsTest, AntennaFaceListsVisibleFilesSortedAndSortsByHeader) {
    // The list is filled from two lines of the file: the first is split at the colon into type and
    // description, the fourth gives the number in the second column.
    m_root.write("ItsHF/antennas/dipoles/b.ant",
                 itstest::Crlf({"Dipole : half wave", "x", "x", "    13  type"}));
    // Without a colon the type cell stays empty and the whole first line is the description.
    m_root.write("ItsHF/antennas/dipoles/a.ant",
                 itstest::Crlf({"Plain description", "x", "x", "     2  type"}));
    // Neither the file with a leading underscore nor the plain file beside the folders may show
    // up: the combo box has just "<Current>" and the one folder.
    m_root.write("ItsHF/antennas/dipoles/_hidden.ant", "hidden\r\n");
    m_root.write("ItsHF/antennas/notes.txt", "not a folder\r\n");
    Open({2, 0}, [&](FrmIts& f) {
        ASSERT_EQ(f.CmbSel->count(), 2);
        EXPECT_EQ(f.CmbSel->itemText(0), "<Current>");
        f.CmbSel->setCurrentIndex(1);
        EXPECT_EQ(Column(f, 0), (std::vector<std::string>{"a.ant", "b.ant"}));
        EXPECT_EQ(Column(f, 1), (std::vector<std::string>{" 2", " 13"}));
        EXPECT_EQ(Column(f, 2), (std::vector<std::string>{"", "Dipole"}));
        EXPECT_EQ(Column(f, 3), (std::vector<std::string>{"Plain description", "half wave"}));
        f.HeaderClick(3);  // case-sensitive: "Plain" before "half"
        EXPECT_EQ(Column(f, 0), (std::vector<std::string>{"a.ant", "b.ant"}));
        // A second click on the same header turns the order round; a click on another header, as
        // below, starts ascending again.
        f.HeaderClick(3);
        EXPECT_EQ(Column(f, 0), (std::vector<std::string>{"b.ant", "a.ant"}));
        f.HeaderClick(0);
        EXPECT_EQ(Column(f, 0), (std::vector<std::string>{"a.ant", "b.ant"}));
        f.ChooseRow(2);
    });
    // The caption is the bare file name, while the folder goes separately and keeps its trailing
    // slash.
    EXPECT_EQ(m_target.calls, (std::vector<std::string>{"antcap 0 b.ant", "antdir 0 dipoles/"}));
}

TEST_F(FrmItsTest, SettingsFaceShowsTheLevelsAndHandsOnTheBoxes) {
    ItsFace face;
    face.snr = 1;
    face.noise = 0;
    Open(face, [&](FrmIts& f) {
        EXPECT_TRUE(f.FraIts->isVisible());
        EXPECT_EQ(f.LabSNR->text(), "67");
        EXPECT_EQ(f.LabNois->text(), "-0");
        // Each of the two buttons writes its own set of frequencies over the boxes, so the texts
        // typed after them are what counts.
        f.CmdHam->click();
        EXPECT_EQ(f.TxtFr[0]->text(), "1.84");
        f.CmdBC->click();
        EXPECT_EQ(f.TxtFr[6]->text(), "17.725");
        f.TxtFr[0]->setText("1.0");
        f.TxtFr[1]->setText("3.6");
        f.TxtFr[2]->setText("0");
        f.CmbNois->setCurrentIndex(3);
        f.CmdOK->click();
    });
    // The first number is still the 1 the face came with; the second is the index chosen in
    // CmbNois.
    EXPECT_EQ(m_target.calls, std::vector<std::string>{"circuit 1 3"});
    // Only the three boxes the test filled itself are compared.
    EXPECT_FLOAT_EQ(m_target.freqs[0], 1.0f);
    EXPECT_FLOAT_EQ(m_target.freqs[1], 3.6f);
    EXPECT_FLOAT_EQ(m_target.freqs[2], 0.0f);
}

// Every frequency box takes a number of 0 MHz or more through the one check
// of typed values, and names itself when it refuses a text; OK hands on
// only what the boxes take, also of a text the window was given.
TEST_F(FrmItsTest, FrequencyBoxesTakeOnlyFrequencies) {
    ItsFace face;
    face.freqs = {"1.84", "3.6", "7.04", "10.1", "14.1", "21.15", "24.95", "0"};
    Open(face, [&](FrmIts& f) {
        testsupport::ShowActive(f);
        // Negative numbers, broken numbers, a blank inside and a decimal comma: each box has to
        // refuse them all.
        const std::vector<std::string> outside = {"-1", "-0.001", "1.5.5", "1e", "+", ".", "1 5", "7,1"};
        for (int i = 0; i < 8; ++i)
            testsupport::WalkBox(m_dialogs, f.TxtFr[i], "Extra frequency " + std::to_string(i + 1), outside,
                                 i == 0   ? "0.001"
                                 : i == 7 ? "1e30"
                                          : "29999");
        // A text the window put in itself is checked at OK: nothing is handed on.
        f.TxtFr[2]->setText("nan");
        // The walk has already left messages, so the one from OK is counted from here.
        const std::size_t said = m_dialogs.messages().size();
        f.CmdOK->click();
        // Stops the callback before back() would be read without a new message.
        ASSERT_EQ(m_dialogs.messages().size(), said + 1);
        EXPECT_TRUE(m_dialogs.messages().back().starts_with("Not taken for Extra frequency 3: nan\n"));
        // One refused box holds back the whole set, the seven good ones included.
        EXPECT_TRUE(m_target.calls.empty());
        f.TxtFr[2]->setText("0");
        f.CmdOK->click();
    });
    EXPECT_EQ(m_target.calls, std::vector<std::string>{"circuit 0 0"});
    // The walk leaves its last accepted text in each box, here 0.001, 29999 or 1e30; only the
    // third box was set to 0 afterwards. 1e30 still fits a float, so the comparison can be exact.
    const std::array<float, 8> want{0.001f, 29999, 0, 29999, 29999, 29999, 29999, 1e30f};
    EXPECT_EQ(m_target.freqs, want);
}

// The plot program's windows: a map window is always there, and Alt+T puts
// a picture of it on the clipboard, each map a size of its own.
struct MapDesktop : ItsDesktop {
    int maps = 0;
    // Both window calls succeed at once, so the run never waits for a real plot program.
    bool Activate(int, const std::string&, int) override { return true; }
    bool WaitWin(int, int, const std::string&, int) override { return true; }
    void SendKeys(const std::string& item) override {
        // "%t" is Alt+T in SendKeys notation; other keys are dropped and make no picture.
        if (item != "%t") return;
        ++maps;
        // The width tells the maps apart: 110 for the first, 120 and 130 for the next two.
        QImage picture(100 + 10 * maps, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QApplication::clipboard()->setImage(picture);
    }
};

TEST_F(FrmItsTest, AreaRunOfThreeMapsCollectsThemAndSaysReady) {
    for (const char* sub : {"areadata", "run", "database", "bin_win"})
        fs::create_directories(m_root / "ItsHF" / sub);
    // ItsPrg is 1 from the fixture, so voacapW is the one engine program this run needs.
    fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "tests/hfprop/standin.sh", m_root / "ItsHF/bin_win/voacapW");
    // RunIts is called directly here, without the Generate run that would have written this
    // antenna file.
    m_root.write("ItsHF/antennas/Zemio/dipole.n13", "antenna\r\n");
    m_root.write("ItsHF/database/colors.con", "theirs\r\n");
    m_root.write("ItsHF/database/colors.gph", "theirs\r\n");
    GenMode = 13;
    ItsArea = 3;
    PatOpt = 0;
    ItsSet = "S,4,8,3,13,2,120,100,500,2008,M,3,2,0";  // 3 hours: 3 maps
    ItsXmt = " 52.37N     4.90E,AMSTERDAM,*,<Current>,45";
    ItsRcv = " 40.71N    74.01W,NEW YORK,receive/,swwhip.voa,290";
    MapDesktop desk;
    SetDesktop(&desk);
    InstallItsLinks();
    // After "Ready" the run waits for the user's next command.
    QTimer next;
    // The command is posted only once "Ready" is the last message; sent earlier, it would reach
    // the run before the maps are collected.
    QObject::connect(&next, &QTimer::timeout, [&] {
        const auto said = m_dialogs.messages();
        if (!said.empty() && said.back() == "Ready") PostCmd(114);
    });
    next.start(50);
    EXPECT_EQ(RunIts(-1, "Map"), -1);
    // desk is a local of this test, so the global pointer to it and the links are taken back
    // before it goes.
    SetDesktop(nullptr);
    SetItsLinks({});
    EXPECT_EQ(m_dialogs.messages(),
              (std::vector<std::string>{"Please, wait till 'Ready' message shows up.", "Ready"}));
    ASSERT_TRUE(FrmCap::Loaded());
    EXPECT_EQ(FrmCap::Load().ImgCount(), 3);
    // Width 110 is the first map, so the pictures are kept in the order they were drawn, while the
    // title names the last one.
    EXPECT_EQ(FrmCap::Load().Image(0).width(), 110);
    EXPECT_EQ(FrmCap::Load().windowTitle(), "Image 3 (Map)");
    // The window was fitted to the first map and centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(FrmCap::Load().geometry().center().x(), screen.center().x(), 16);
    EXPECT_NEAR(FrmCap::Load().geometry().center().y(), screen.center().y(), 40);
    EXPECT_EQ(KeyQueue[0], 114);  // left for the main loop
    // The capture window is reached through static calls and would carry its three images into
    // later tests.
    FrmCap::Unload();
}

}  // namespace
