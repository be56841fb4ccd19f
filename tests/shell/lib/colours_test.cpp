/*
 * Exercises ReadColors, which loads a numbered scheme from data/ into the globals ColRgb, ColTab
 * and ColMax, and ReadPick, which turns a data text file into names and values joined by '|'.
 * SetUp points RootDir at a temporary folder and marks the globals. A test then puts a file there
 * or takes one away, calls the reader and compares the globals or the returned list. Scripted
 * dialogs collect the error boxes, so tests can also check how many were shown.
 */
#include "shell/lib/Colours.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "support/TestRoot.h"

namespace {

// Added to a scheme's digit to form the argument: 848 + 5 = 853 reads data/xcol5.ini.
constexpr int kAlt0 = 848;

class ColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        // Set after ResetCells, so the reset cannot undo it. The slash is needed because file
        // names are appended directly.
        RootDir = m_root.path().string() + "/";
        // Loaded components lie in 0..255, so -1 can only mean a slot ReadColors did not write; 77
        // marks ColMax in the same way.
        ColRgb.fill(-1);
        ColTab.fill({-1, -1, -1});
        ColMax = 77;
    }
    void Scheme(int d, const std::string& text) {
        m_root.write("data/xcol" + std::to_string(d) + ".ini", text);
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
};

TEST_F(ColoursTest, SchemeReplacesOnlyTheColoursItHas) {
    // The comment and the blank line take no slot, so the colours land in 0, 1 and 2, and ColMax
    // is the last index, not the count.
    Scheme(5, "! comment\r\n255,0,0\r\n\r\n0 0 255 ' blue\r\n300,-4\t12\r\n");
    ReadColors(kAlt0 + 5);
    EXPECT_EQ(ColMax, 2);
    EXPECT_EQ(ColRgb[0], 255);
    EXPECT_EQ(ColRgb[1], 255 * 65536);
    EXPECT_EQ(ColTab[1], (std::array<int, 3>{0, 0, 255}));
    // Components are held to 0..255.
    EXPECT_EQ(ColTab[2], (std::array<int, 3>{255, 0, 12}));
    // Red is the low byte and blue counts 65536: 300 is cut to 255, -4 to 0, giving 255 + 786432 =
    // 786687.
    EXPECT_EQ(ColRgb[2], 255 + 12 * 65536);
    EXPECT_EQ(ColRgb[3], -1);  // the previous scheme's colour stays
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(ColoursTest, EmptySchemeLeavesIndexZero) {
    Scheme(1, "! nothing but a comment\r\n");
    ReadColors(kAlt0 + 1);
    EXPECT_EQ(ColMax, 0);
    // A one-colour scheme would give ColMax 0 too; only the untouched -1 shows that nothing was
    // loaded.
    EXPECT_EQ(ColRgb[0], -1);
}

TEST_F(ColoursTest, MissingEntriesAreReportedAndReadAsZero) {
    Scheme(2, "10,20,30\r\n255,0\r\n");
    ReadColors(kAlt0 + 2);
    EXPECT_EQ(ColMax, 1);
    EXPECT_EQ(ColTab[1], (std::array<int, 3>{255, 0, 0}));
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages()[0], "Field  3 not found in '255,0' (Sep=',').");
}

TEST_F(ColoursTest, ColoursAfterTheLastSlotAreIgnored) {
    std::string text;
    for (int i = 0; i < 130; ++i) text += std::to_string(i) + ",0,0\r\n";
    Scheme(3, text);
    ReadColors(kAlt0 + 3);
    EXPECT_EQ(ColMax, 127);
    EXPECT_EQ(ColTab[127][0], 127);
}

TEST_F(ColoursTest, UnreadableSchemeIsReportedAndChangesNothing) {
    std::filesystem::remove(m_root / "data/xcol4.ini");
    ReadColors(kAlt0 + 4);
    std::filesystem::create_directory(m_root / "data/xcol4.ini");  // exists, but cannot be read
    ReadColors(kAlt0 + 4);
    EXPECT_EQ(ColMax, 77);
    EXPECT_EQ(ColRgb[0], -1);
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    for (const auto& call : m_dialogs.calls) {
        EXPECT_EQ(call.title, "ERROR");
        // The reason after the prefix differs between a missing file and a folder, so only the
        // common parts are compared.
        EXPECT_TRUE(call.text.starts_with("OpenF -")) << call.text;
        EXPECT_NE(call.text.find("\nFile  =" + RootDir + "data/xcol4.ini\nCurDir="), std::string::npos)
            << call.text;
    }
}

TEST_F(ColoursTest, ShippedSchemesAreTenDistinctUsableScales) {
    std::set<std::array<double, 128>> seen;
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        // ReadColors leaves slots beyond its scheme alone. Without this, leftovers of a longer
        // scheme could make two equal ones look distinct in the set.
        ColRgb.fill(0);
        ReadColors(kAlt0 + d);
        EXPECT_GE(ColMax, 15);
        seen.insert(ColRgb);
        // Neighbouring colours differ, so the scale shows a gradient.
        for (int i = 1; i <= ColMax; ++i) EXPECT_NE(ColRgb[i], ColRgb[i - 1]) << i;
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(ColoursTest, PickListsJoinNamesAndValues) {
    struct Case {
        std::string text;
        std::string names, values;
        int messages;
    };
    // A line without '=' is dropped silently, while an empty value becomes "*" with one message,
    // which keeps names and values paired.
    const Case cases[] = {
        {"Average=0.005,13\r\n! poor\r\n", "Average", "0.005,13", 0},
        {"A = 1\r\nno equals sign\r\nB=2 ' note\r\n", "A|B", "1|2", 0},
        {"Copper=\r\nSilver=6.3e7\r\n", "Copper|Silver", "*|6.3e7", 1},
        {"! only comments\r\n", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_dialogs.calls.clear();
        m_root.write("data/test.txt", c.text);
        const PickList list = ReadPick("test.txt");
        EXPECT_EQ(list.Names, c.names);
        EXPECT_EQ(list.Values, c.values);
        EXPECT_EQ(static_cast<int>(m_dialogs.messages().size()), c.messages);
    }
}

TEST_F(ColoursTest, MissingPickListIsSilentUnreadableOneIsReported) {
    std::filesystem::remove(m_root / "data/conduc.txt");
    PickList list = ReadPick("conduc.txt");
    EXPECT_TRUE(list.Names.empty() && list.Values.empty());
    EXPECT_TRUE(m_dialogs.messages().empty());
    std::filesystem::create_directory(m_root / "data/conduc.txt");
    list = ReadPick("conduc.txt");
    EXPECT_TRUE(list.Names.empty() && list.Values.empty());
    EXPECT_EQ(m_dialogs.messages().size(), 1u);
}

TEST_F(ColoursTest, ShippedPickListsHoldNumbers) {
    struct Case {
        const char* file;
        int numbers;  // per entry
        double lo, hi;
    };
    const Case cases[] = {
        {"ground.txt", 2, 1e-5, 100}, {"conduc.txt", 1, 1e5, 1e8}, {"dielec.txt", 1, 1, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PickList list = ReadPick(c.file);
        ASSERT_FALSE(list.Names.empty());
        // Separators plus one counts entries only for a non-empty list, hence the assertion before
        // it.
        const int entries = static_cast<int>(std::count(list.Names.begin(), list.Names.end(), '|')) + 1;
        EXPECT_GE(entries, 10);
        EXPECT_EQ(std::count(list.Values.begin(), list.Values.end(), '|'), entries - 1);
        for (int e = 1; e <= entries; ++e) {
            // A negative field number keeps GetFld silent about a missing field; splitting at '|'
            // leaves the commas inside the value.
            const std::string value = GetFld(list.Values, -e, "|");
            // The ground list ends with the entry for values the user types.
            if (value == "*,*" && e == entries && std::string(c.file) == "ground.txt") continue;
            for (int n = 1; n <= c.numbers; ++n) {
                // A positive number makes a missing field show a message, which the final check
                // would catch.
                const std::string number = GetFld(value, n, ",");
                EXPECT_TRUE(IsNum(number)) << value;
                // IsNum accepts an empty text or a lone ".", but Val reads these as 0, which is
                // below each lower limit.
                EXPECT_GE(Val(number), c.lo) << value;
                EXPECT_LE(Val(number), c.hi) << value;
            }
        }
    }
    EXPECT_TRUE(m_dialogs.messages().empty());
}

}  // namespace
