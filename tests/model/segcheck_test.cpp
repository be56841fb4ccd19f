// The segment check on hand-built tables: the wavelength and radius rules
// in deck mode, the source, load and junction rules in segment mode, the
// check menu as the geometry window's keys drive it, the batch and one-row
// modes, and the report Model.log against its golden file.
#include "model/SegCheck.h"

#include <functional>
#include <string>
#include <vector>

#include "CheckTables.h"

namespace {

using checks::CheckTest;
using Marks = std::vector<int>;

bool NoError(const Marks& flags) {
    for (const int f : flags)
        if (f & 1) return false;
    return true;
}

class SegCheckTest : public CheckTest {};

// One deck wire of one segment of the length, with the radius.
struct RuleCase {
    const char* name;
    double len;
    double rad;
    int ek;
    int engine;
    int flags;
};

TEST_F(SegCheckTest, WavelengthAndRadiusRulesInDeckMode) {
    const RuleCase cases[] = {
        {"clean", 0.05, 0.001, 0, 1, 0},
        {"exactly wlen/5 is a warning", 0.2, 0.001, 0, 1, 2},
        {"above wlen/5", 0.21, 0.001, 0, 1, 1},
        {"exactly wlen/10 passes", 0.1, 0.001, 0, 1, 0},
        {"below wlen/1000", 0.0009, 0.00001, 0, 1, 1},
        {"wlen/10000 for the NEC-4 engine", 0.0009, 0.00001, 0, -3, 0},
        {"radius above wlen/100", 0.095, 0.011, 0, 1, 2},
        {"radius exactly wlen/100 passes", 0.095, 0.01, 0, 1, 0},
        {"radius above wlen/30 (rules 1 and 3 warn)", 0.19, 0.04, 0, 1, 3},
        {"radius below 1e-6 m", 0.05, 5e-7, 0, 1, 1},
        {"1.5 radii without the extended kernel", 0.0015, 0.001, 0, 1, 1},
        {"1.5 radii with the extended kernel", 0.0015, 0.001, -1, 1, 2},
        {"5 radii", 0.005, 0.001, 0, 1, 2},
        {"5 radii with the extended kernel", 0.005, 0.001, -1, 1, 0},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelTables();
        ResetGeoFields();  // the same key twice would switch the display off
        Freq = 299.8;
        EkFlag = c.ek;
        EngineNo = c.engine;
        DeckWire(1, 1, {0, 0, 1}, {c.len, 0, 1}, c.rad);
        EXPECT_EQ(SegCheck(0), (c.flags & 1) == 0);
        EXPECT_EQ(WireTab.Flags[1], c.flags);
    }
}

// Three deck wires, each failing one rule: segment length (error), radius
// (warning), length against radius (error). The geometry window's keys
// call the check with their digit.
TEST_F(SegCheckTest, KeysRunTheirRuleAndMarkItsRows) {
    DeckWire(1, 1, {0, 0, 0}, {0.3, 0, 0}, 0.001);
    DeckWire(2, 1, {0, 1, 0}, {0.095, 1, 0}, 0.011);
    DeckWire(3, 1, {0, 2, 0}, {0.0015, 2, 0}, 0.001);
    WireTab.Flags[2] = 4 | 8 | 128;  // marks of the geometry check and the reader stay
    struct Case {
        int key;
        Marks flags;
        bool result;
        const char* caption;
    };
    const Case cases[] = {
        {0, {1, 2 | 12 | 128, 1}, false, "Check all"},     {1, {1, 12 | 128, 0}, false, "Segment-length"},
        {2, {0, 2 | 12 | 128, 0}, true, "Segment-radius"}, {3, {0, 12 | 128, 1}, false, "Segment-len/rad"},
        {4, {0, 12 | 128, 0}, true, "Segment-len/rad"},  // junction rules: segment mode only
        {6, {0, 12 | 128, 0}, true, "Segment-len/rad"},    {7, {0, 12 | 128, 0}, true, "Surface-patch area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        EXPECT_EQ(SegCheck(c.key), c.result);
        EXPECT_EQ(Flags(), c.flags);
        EXPECT_EQ(GeoFields.TxtFile, c.caption);
        for (int item = 0; item < 8; ++item) EXPECT_EQ(GeoFields.Ch[item], item == c.key) << item;
    }
    // The same key again switches the display off, marks and all.
    EXPECT_FALSE(SegCheck(7));
    EXPECT_EQ(Flags(), (Marks{0, 12 | 128, 0}));
    EXPECT_EQ(GeoFields.TxtFile, "") << "the main window's file name";
    EXPECT_EQ(GeoFields.Ch, (std::array<bool, 8>{}));
    // Key 9: the report, which does not toggle.
    EXPECT_FALSE(SegCheck(kSegCheckReport));
    EXPECT_FALSE(SegCheck(kSegCheckReport));
    EXPECT_TRUE(GeoFields.Ch[0]);
    EXPECT_EQ(Flags(), (Marks{1, 2 | 12 | 128, 1}));
    EXPECT_FALSE(SegCheck(kSegCheckReset));
    EXPECT_EQ(Flags(), (Marks{0, 12 | 128, 0}));
    EXPECT_EQ(GeoFields.Ch, (std::array<bool, 8>{}));
}

TEST_F(SegCheckTest, OneWireOfTenSegmentsGivesOneReportLine) {
    DeckWire(7, 10, {0, 0, 0}, {1.5, 0, 0}, 0.001);
    EXPECT_TRUE(SegCheck(kSegCheckReport)) << "warnings alone";
    EXPECT_EQ(
        Read("Model.log"),
        "model.nec wavelength=1 mtr.\r\n\r\nWarn.: Wire 1 (tag 7), seg-len (0.15) above wlen/10 (0.1)\r\n");
    EXPECT_EQ(Shown(), (std::vector<std::string>{ModelDir + "Model.log"}));
    EXPECT_TRUE(m_dialogs.calls.empty());
}

TEST_F(SegCheckTest, CleanReportSaysSo) {
    DeckWire(1, 10, {0, 0, 0}, {0.5, 0, 0}, 0.001);
    EXPECT_TRUE(SegCheck(kSegCheckReport));
    EXPECT_EQ(Read("Model.log"), "model.nec wavelength=1 mtr.\r\n\r\n");
    EXPECT_EQ(m_dialogs.messages(), (std::vector<std::string>{"No errors or warnings found."}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SegCheckTest, ReportThatCannotBeOpened) {
    DeckWire(1, 1, {0, 0, 0}, {0.3, 0, 0}, 0.001);
    WireTab.Flags[1] = 3;
    ModelDir = (m_root / "missing").string() + "/";
    EXPECT_FALSE(SegCheck(kSegCheckReport));
    EXPECT_EQ(WireTab.Flags[1], 0);
    EXPECT_TRUE(GeoFields.Ch[0]);
    EXPECT_EQ(GeoFields.TxtFile, "Check all");
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "ERROR");
}

// Without a frequency there is no wavelength: only the rules that need
// none can find anything.
TEST_F(SegCheckTest, NoFrequency) {
    Freq = 0;
    DeckWire(1, 1, {0, 0, 0}, {5, 0, 0}, 0.5);
    DeckWire(2, 1, {0, 1, 0}, {0.0015, 1, 0}, 0.001);
    MaxArea = 1e9;
    EXPECT_FALSE(SegCheck(0));
    EXPECT_EQ(Flags(), (Marks{0, 1}));
}

// A five-segment wire of tag 1 (rows 1..5, 0.05 m each) as the listing
// gives it, with one source or load.
struct FeedCase {
    const char* name;
    std::function<void()> setup;
    Marks flags;
    int row;  // row whose one-row findings are checked
    std::string findings;
};

TEST_F(SegCheckTest, SourcesAndLoadsNextToOpenEnds) {
    const std::string exOpen = "EX-src: Not allowed near open wire-end.";
    const std::string ldOpen = "LD-load 0: Not allowed near open wire-end.";
    const FeedCase cases[] = {
        {"EX 0 next to an open end", [] { Source(0, 1, 1); }, {1, 0, 0, 0, 0}, 1, exOpen},
        {"EX 0 between equal segments", [] { Source(0, 1, 3); }, {0, 0, 0, 0, 0}, 3, ""},
        {"EX 5 next to an open end", [] { Source(5, 1, 1); }, {0, 0, 0, 0, 0}, 1, ""},
        {"EX 0 beside a thicker segment",
         [] {
             Source(0, 1, 3);
             WireTab.Rad[4] = 0.0012;
         },
         {0, 0, 2, 0, 0},
         3,
         "EX-src: Nearby segm-length or radius differs too much."},
        {"EX 0 between a shorter and a longer segment",
         [] {
             Source(0, 1, 3);
             WireTab.X2[2] = WireTab.X1[3] = 0.08;
             WireTab.X2[3] = WireTab.X1[4] = 0.13;
             WireTab.X2[4] = WireTab.X1[5] = 0.2;
         },
         {0, 0, 2, 0, 0},
         3,
         "EX-src: Nearby segm-length or radius differs too much.\r\n"
         "EX-src: Nearby segm-length or radius differs too much."},
        {"LD 0 on the open end: first and last segment",
         [] { Load(0, 1, 5, 5); },
         {0, 0, 0, 0, 2},
         5,
         ldOpen + "\r\n" + ldOpen},
        {"LD 5 on the open end", [] { Load(5, 1, 5, 5); }, {0, 0, 0, 0, 0}, 5, ""},
        {"LD 7 on the open end", [] { Load(7, 1, 5, 5); }, {0, 0, 0, 0, 0}, 5, ""},
        {"LD 0 over two segments", [] { Load(0, 1, 4, 5); }, {0, 0, 0, 0, 0}, 5, ""},
        {"EX 0 on a segment beyond the wire", [] { Source(0, 1, 9); }, {0, 0, 0, 0, 0}, 5, ""},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelTables();
        ResetGeoFields();
        Freq = 299.8;
        OutLoaded = -1;
        SegWire(1, 1, 5, {0, 0, 0}, {0.25, 0, 0}, 0.001);
        c.setup();
        EXPECT_EQ(SegCheck(0), NoError(c.flags));
        EXPECT_EQ(Flags(), c.flags);
        WireTab.Flags[2] = 64;  // another row's marks: the one-row check leaves them
        SegCheck(-c.row);
        EXPECT_EQ(SegRowFindings, c.findings);
        EXPECT_EQ(WireTab.Flags[c.row], c.flags[c.row - 1]);
        EXPECT_EQ(WireTab.Flags[2], 64);
    }
}

// Rows that are never examined: a free one-segment wire fed on segment 1 or
// ending a transmission line, and the wires of a matching element; the
// same short wire otherwise gives the segment-length error.
TEST_F(SegCheckTest, RowsNotExamined) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"free source wire", [] { Source(0, 2, 1); }},
        {"free line wire",
         [] {
             TlCnt = 1;
             TlTab.Tag1[1] = 5;
             TlTab.Tag2[1] = 2;
         }},
        {"matching wire", [] { WireTab.Tag[1] = 9800; }},
    };
    for (const auto& [name, setup] : cases) {
        SCOPED_TRACE(name);
        ResetModelTables();
        ResetGeoFields();
        Freq = 299.8;
        OutLoaded = -1;
        SegWire(1, 2, 1, {0, 0, 0}, {0.3, 0, 0}, 0.001);
        EXPECT_FALSE(SegCheck(1)) << "not yet excused";
        setup();
        EXPECT_TRUE(SegCheck(0));
        EXPECT_EQ(Flags(), (Marks{0}));
    }
}

// Wire A (rows 1..5, 0.05 m, radius 1 mm) joined at its end 2 to wire B
// (rows 6..10): the junction rules, each run by its key, mark the rows on
// both sides of the junction only.
TEST_F(SegCheckTest, JunctionRules) {
    struct Case {
        int key;
        double lenB;
        double radB;
        Marks flags;  // rows 5, 6, 7
    };
    const Case cases[] = {
        {4, 0.05, 0.001, {0, 0, 0}}, {4, 0.0098, 0.001, {1, 1, 0}}, {4, 0.011, 0.001, {0, 0, 0}},
        {5, 0.05, 0.005, {0, 0, 0}}, {5, 0.05, 0.006, {2, 2, 0}},   {5, 0.05, 0.011, {1, 1, 0}},
        {6, 0.05, 0.008, {0, 0, 0}}, {6, 0.05, 0.01, {0, 2, 0}},    {6, 0.05, 0.03, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " length " + std::to_string(c.lenB) + " radius " +
                     std::to_string(c.radB));
        ResetModelTables();
        ResetGeoFields();
        Freq = 299.8;
        OutLoaded = -1;
        SegWire(1, 1, 5, {0, 0, 0}, {0.25, 0, 0}, 0.001);
        SegWire(2, 2, 5, {0.25, 0, 0}, {0.25 + 5 * c.lenB, 0, 0}, c.radB);
        Join(5, 6);
        SegCheck(c.key);
        EXPECT_EQ((Marks{WireTab.Flags[5], WireTab.Flags[6], WireTab.Flags[7]}), c.flags);
        EXPECT_EQ(GeoFields.TxtFile, c.key == 4   ? "Length at junction"
                                     : c.key == 5 ? "Radius at junction"
                                                  : "Len/rad at junction");
    }
}

TEST_F(SegCheckTest, BatchStopsAtTheFirstErrorWithoutMarks) {
    DeckWire(1, 1, {0, 0, 0}, {0.15, 0, 0}, 0.001);  // warning
    DeckWire(2, 1, {0, 1, 0}, {0.3, 1, 0}, 0.001);   // error
    DeckWire(3, 1, {0, 2, 0}, {0.3, 2, 0}, 0.001);   // error
    EXPECT_FALSE(SegCheck(kSegCheckBatch));
    EXPECT_EQ(Flags(), (Marks{0, 0, 0}));
    EXPECT_FALSE(Exists("Model.log"));
    EXPECT_TRUE(GeoFields.Ch[0]);
    EXPECT_EQ(GeoFields.TxtFile, "Check all");
    EXPECT_TRUE(m_dialogs.calls.empty());

    ResetModelTables();
    Freq = 299.8;
    DeckWire(1, 1, {0, 0, 0}, {0.15, 0, 0}, 0.001);
    EXPECT_TRUE(SegCheck(kSegCheckBatch)) << "warnings alone";
}

// The report of a listing with every kind of line: the patch area, a
// source and a load at open ends, one line per wire for a rule that marks
// all its segments, a rule-3 line with its kernel advice, junction lines
// from both sides, and a wire of tag 0.
TEST_F(SegCheckTest, ReportMatchesGolden) {
    OutLoaded = -1;
    SegWire(1, 1, 10, {0, 0, 0}, {1.5, 0, 0}, 0.001);    // rows 1..10
    SegWire(2, 2, 2, {1.5, 0, 0}, {1.5, 0.1, 0}, 0.02);  // rows 11, 12
    Join(10, 11);
    SegWire(3, 0, 1, {3, 0, 0}, {3, 0, 0.3}, 0.001);  // row 13
    Source(0, 2, 2);
    Load(0, 1, 1, 1);
    MaxArea = 0.05;
    EXPECT_FALSE(SegCheck(kSegCheckReport));
    EXPECT_EQ(Read("Model.log"), Golden("Model.log"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{ModelDir + "Model.log"}));
    EXPECT_EQ(DeckView.txtPat, "Area above 0.04");
    EXPECT_EQ(Flags(), (Marks{2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 1}));
}

}  // namespace
