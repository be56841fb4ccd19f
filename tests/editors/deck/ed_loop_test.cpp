// The card editor in the real main loop, as a new user meets it: Ctrl+F2
// shows examples/dipole.nec, a click on the GW line marks the wire, a
// longer wire in the SY line reaches the geometry, Run and Generate let
// nec2c compute the deck as shown (unsaved), and Esc asks before anything
// is lost. The expected impedance is read from nec2c's own listing of the
// working deck the run left behind.
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "editors/deck/Ed.h"
#include "shell/EngineLoop.h"
#include "shell/lib/Settings.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

// The first input impedance of an engine listing: resistance, reactance.
std::pair<double, double> ListedImpedance(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line))
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            for (int header = 0; header < 3; ++header) std::getline(in, line);
            std::istringstream row(line);
            double tag, seg, vr, vi, ir, ii, zr, zi;
            if (row >> tag >> seg >> vr >> vi >> ir >> ii >> zr >> zi) return {zr, zi};
        }
    return {0, 0};
}

// "R + j X" or "R - j X" of the main window's impedance label.
std::pair<double, double> ShownImpedance() {
    const std::string text = Text(M::IfLoaded()->TxtImp);
    const std::size_t j = text.find('j');
    if (j == std::string::npos) return {0, 0};
    const double x = std::atof(text.c_str() + j + 1);
    return {std::atof(text.c_str()), text.find('-') < j ? -x : x};
}

bool EditorWaits() { return (WaitsIn(kLoopWaits) || WaitsIn(117)) && Shown(Ed::IfLoaded()); }

class EdLoopTest : public EngineLoopTest {};

TEST_F(EdLoopTest, EditRunAndLeaveTheCardEditor) {
    REQUIRE_TOOL("nec2c");
    const std::string model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    const std::string unedited = testsupport::ReadFile(model);
    FieldSep = "\t";
    double shortZ = 0;
    std::string deck;                       // the working deck of the run
    std::pair<double, double> shown{0, 0};  // the impedance the main window showed

    Run(model, {
                   {"Ctrl+F2", [] { return WaitsIn(114); }, Post(513)},
                   {"the GW line", [] { return EditorWaits() && Ed::IfLoaded()->Lst->count() == 11; },
                    [] {
                        Ed& ed = *Ed::IfLoaded();
                        ed.Lst->setCurrentRow(3);
                        ed.SelLine();
                        EXPECT_EQ(ed.Cur.CardName, "GW");
                        EXPECT_EQ(EdWireNr, 1);
                        EXPECT_EQ(G::State().SelWire, 1);
                        ActWin = kLoopWaits;
                    }},
                   {"len=10.4 in the SY line", [] { return EditorWaits(); },
                    [&] {
                        Ed& ed = *Ed::IfLoaded();
                        shortZ = WireTab.Y2[1] - WireTab.Y1[1];
                        ed.Lst->setCurrentRow(2);
                        ed.SelLine();
                        ed.Txt[2]->setText(QStringLiteral("len=10.4, h=10"));
                        ed.DoKey(13, 0);
                        EXPECT_NEAR(WireTab.Y2[1] - WireTab.Y1[1], 10.4, 1e-9);
                        EXPECT_NEAR(shortZ, 10.05, 1e-9);
                        EXPECT_EQ(DeckDirty, -1);
                        // A frequency typed but not stored goes with the run too.
                        ed.Lst->setCurrentRow(8);
                        ed.SelLine();
                        ed.Txt[21]->setText(QStringLiteral("14.1"));
                        ActWin = kLoopWaits;
                        ed.CmdCalc->click();
                    }},
                   {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
                   {"the run's result", [] { return WaitsIn(114) && OutLoaded; },
                    [&] {
                        deck = root.read("out/dipole.inp");
                        shown = ShownImpedance();
                        Send(117);
                    }},
                   // The editor's deck is read again in place of the listing.
                   {"Esc, Cancel",
                    [] {
                        return Shown(Ed::IfLoaded()) && !OutLoaded && KeyQueue == std::array<int, 2>{0, 0};
                    },
                    [&] {
                        dialogs.msgAnswers.push_back(platform::AnsCancel);
                        Ed::IfLoaded()->DoKey(27, 0);
                        ActWin = kLoopWaits;
                    }},
                   {"Esc, No",
                    [] {
                        return Shown(Ed::IfLoaded()) && KeyQueue == std::array<int, 2>{0, 0};
                    },
                    [&] {
                        dialogs.msgAnswers.push_back(platform::AnsNo);
                        Ed::IfLoaded()->DoKey(27, 0);
                    }},
                   ExitWithYes([] { return WaitsIn(114) && !Ed::IfLoaded(); }),
               });
    // The run computed the deck as shown: nec2c's own run of its working
    // deck gives the impedance the main window showed, and the unedited
    // wire another one.
    ASSERT_NE(deck.find(" -5.2 "), std::string::npos) << deck;
    EXPECT_NE(deck.find(" 14.1 "), std::string::npos) << deck;
    if (deck.ends_with("EN\r\n")) deck.erase(deck.size() - 4);
    const auto own = ListedImpedance(OwnListing(deck));
    ASSERT_NE(own.first, 0);
    EXPECT_NEAR(shown.first, own.first, 0.05 + 1e-3 * std::abs(own.first));
    EXPECT_NEAR(shown.second, own.second, 0.05 + 1e-3 * std::abs(own.second));
    std::string unedited_deck = deck;
    for (const char* half : {"-5.2 ", "5.2 "}) {
        const std::size_t at = unedited_deck.find(std::string(" ") + half);
        unedited_deck.replace(at + 1, std::string(half).size(), half[0] == '-' ? "-5.025 " : "5.025 ");
    }
    const auto before = ListedImpedance(OwnListing(unedited_deck));
    EXPECT_GT(std::abs(before.first - own.first) + std::abs(before.second - own.second), 1);
    EXPECT_EQ(testsupport::ReadFile(model), unedited);  // nothing was saved
    const auto said = dialogs.messages();
    EXPECT_EQ(std::count(said.begin(), said.end(), "Nec input file has changed, save changes ? "), 2);
}

// Opening another model while the editor holds unsaved changes: Cancel to
// the save question goes back to the editor, which keeps its lines, and no
// file dialog opens over them.
TEST_F(EdLoopTest, ACancelledUnloadReturnsToTheEditor) {
    const std::string model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    Run(model, {
                   {"Ctrl+F2", [] { return WaitsIn(114); }, Post(513)},
                   {"an edit, then Ctrl+O", [] { return EditorWaits(); },
                    [&] {
                        Ed& ed = *Ed::IfLoaded();
                        ed.Lst->setCurrentRow(2);
                        ed.SelLine();
                        ed.Txt[2]->setText(QStringLiteral("len=9, h=10"));
                        ed.DoKey(13, 0);
                        dialogs.msgAnswers.push_back(platform::AnsCancel);
                        Send(479);
                    }},
                   {"back in the editor", [&] { return EditorWaits() && dialogs.messages().size() == 1; },
                    [&] {
                        EXPECT_TRUE(dialogs.fileRequests.empty());
                        EXPECT_EQ(EditorOpen, 1);
                        EXPECT_EQ(Ed::IfLoaded()->Lines()[2], "SY len=9, h=10");
                        dialogs.msgAnswers.push_back(platform::AnsNo);
                        Ed::IfLoaded()->DoKey(27, 0);
                    }},
                   ExitWithYes([] { return WaitsIn(114) && !Ed::IfLoaded(); }),
               });
}

}  // namespace
