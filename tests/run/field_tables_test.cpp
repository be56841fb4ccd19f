// Runs that print a far field and a near field: the near-field cards
// before the pattern card (as many programs write decks), after it, both
// near fields with it, and a near field too large for the tables. Each
// table is read on its own grid, whatever the order of the cards: the far
// field unless the near field is asked for, every value as nec2c printed
// it. Before, the pattern was read on the grid of the NE card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunRootSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/StartNec.h"
#include "shell/lib/Units.h"
#include "support/Nec2c.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

// Two elements in free space, fed at the first one's centre.
constexpr const char* kHead =
    "CM field tables\r\nCE\r\nGW 1 11 0 -0.5 0 0 0.5 0 0.003\r\nGW 2 11 0.3 -0.48 0 0.3 0.48 0 0.003\r\n"
    "GE 0\r\nFR 0 1 0 0 145 0\r\nEX 0 1 6 0 1 0\r\n";
constexpr const char* kPattern = "RP 0 37 73 1000 0 0 5 5\r\n";
constexpr const char* kNearE = "NE 0 20 15 1 -1.4 -1.4 0.05 0.2 0.2 0\r\n";
constexpr const char* kNearH = "NH 0 4 3 2 -0.3 -0.2 0.1 0.2 0.2 0.1\r\n";

struct Layout {
    const char* name;
    std::string cards;
    bool nearLoads;  // the near field fits the tables
};

class FieldTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("nec2c");
        runtest::PrepareRunRoot(m_root);
        OptMode = 0;
    }

    // The program's run of the deck and nec2c's own listing of it.
    void Compute(const Layout& layout) {
        m_name = layout.name;
        const std::string deck = kHead + layout.cards + "EN\r\n";
        ASSERT_TRUE(runtest::RunDeck(m_root, m_name, deck));
        m_root.write("own/" + m_name + ".nec", deck);
        m_own = testsupport::Nec2cFieldTables(testsupport::Nec2cListing(m_root / "own" / (m_name + ".nec"),
                                                                        m_root / "own" / (m_name + ".out")));
    }

    void Read(FieldKind field) { ASSERT_EQ(runtest::ReadRunOf(m_root, m_name, 1, field), -1); }

    // nec2c's first table of the kind with rows.
    const testsupport::Nec2cTable& Own(bool far) const {
        const auto it = std::find_if(m_own.begin(), m_own.end(), [far](const testsupport::Nec2cTable& t) {
            return (t.kind == testsupport::Nec2cTable::Far) == far && !t.rows.empty();
        });
        EXPECT_NE(it, m_own.end());
        return *it;
    }

    void ExpectFarField() {
        const testsupport::Nec2cTable& own = Own(true);
        EXPECT_EQ(PatKind, 0);
        EXPECT_EQ(GridCnt[0], 37);
        EXPECT_EQ(GridCnt[1], 73);
        EXPECT_EQ(DeckView.Lab, (std::array<std::string, 3>{"Theta", "Phi", ""}));
        EXPECT_EQ(DeckView.txtStop[0], "180");
        EXPECT_EQ(DeckView.txtCount[0], "37");
        EXPECT_EQ(DeckView.txtStop[1], "360");
        EXPECT_EQ(DeckView.txtCount[1], "73");
        runtest::ExpectPatternPoints(own, {1, 3});
    }

    void ExpectNearField() {
        const testsupport::Nec2cTable& own = Own(false);
        EXPECT_EQ(PatKind, own.kind == testsupport::Nec2cTable::NearE ? -1 : -2);
        EXPECT_EQ(DeckView.Lab, (std::array<std::string, 3>{"   X", "   Y", "   Z"}));
        runtest::ExpectNearFieldPoints(own);
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    std::string m_name;
    std::vector<testsupport::Nec2cTable> m_own;
};

TEST_F(FieldTablesTest, EachTableIsReadOnItsOwnGridWhateverTheOrderOfTheCards) {
    const std::string tooLarge = "NE 0 20 15 21 -1.4 -1.4 0.05 0.2 0.2 0.1\r\n";  // 6300 points
    const std::vector<Layout> layouts{
        {"nh-ne-rp", std::string("NH 0 0 0 0 0 0 0 0 0 0\r\n") + kNearE + kPattern, true},
        {"rp-ne", std::string(kPattern) + kNearE, true},
        {"ne-nh-rp", std::string(kNearE) + kNearH + kPattern, true},
        {"nh-rp-ne", std::string(kNearH) + kPattern + kNearE, true},
        {"large-ne-rp", tooLarge + kPattern, false},
    };
    const std::string refused = "Total of  6300 exceeds max. of\n 6000 points, pattern not loaded.";
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ASSERT_NO_FATAL_FAILURE(Compute(layout));
        m_dialogs.calls.clear();

        Read(FieldKind::Far);
        EXPECT_TRUE(RunHasFar);
        EXPECT_TRUE(RunHasNear);
        ExpectFarField();

        Read(FieldKind::Near);
        EXPECT_TRUE(RunHasFar);
        EXPECT_TRUE(RunHasNear);
        if (layout.nearLoads) {
            ExpectNearField();
            EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
        } else {
            ExpectFarField();  // what can be shown
            // Given at the first read, not again for the same listing.
            EXPECT_EQ(m_dialogs.messages(), std::vector<std::string>{refused});
        }
    }
}

}  // namespace
