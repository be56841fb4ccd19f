// The hand-over of a stub, section or network to the next Generate run: the
// wire block and line rows it leaves in the model tables, the checks that
// refuse it (leaving tables, MatchPend and the mailbox as they were), and
// the placement of the wires over a ground.
#include "tools/matching/lib/HandOver.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"
#include "tools/matching/lib/NetMath.h"

namespace {

using namespace Vector;

// A dipole along y of 21 one-segment rows (segment mode) at height z, fed
// at segment 11 of tag 1.
void Dipole(double z, int ground) {
    ResetModelTables();
    ResetCells();
    ResetMailbox();
    LengthUnit = 0;
    Freq = 14.2;
    GndType = ground;
    WirCnt = 21;
    for (int r = 1; r <= 21; ++r) {
        const double y0 = -5.25 + (r - 1) * 0.5;
        WireTab.X1[r] = WireTab.X2[r] = 0;
        WireTab.Y1[r] = y0;
        WireTab.Y2[r] = y0 + 0.5;
        WireTab.Z1[r] = WireTab.Z2[r] = z;
        WireTab.Tag[r] = 1;
        WireTab.Segs[r] = 1;
        WireTab.Rad[r] = 0.001;
    }
    SrcCnt = 1;
    SrcTab.Type[1] = 0;
    SrcTab.Tag[1] = 1;
    SrcTab.Seg[1] = 11;
}

StubChoice Choice(int kind, int ab) {
    StubChoice c;
    c.kind = kind;
    c.ab = ab;
    c.texts = {"3", "4", "2", "5", "1", "6"};  // L1 A, B; L2 open A, B; short A, B
    c.zsrc = 50, c.z0Line = 50, c.vfLine = 0.66, c.z0Match = 75, c.vfMatch = 0.8;
    return c;
}

// Everything a hand-over may change.
struct Snapshot {
    std::vector<double> wires;
    std::vector<double> lines;
    std::array<int, 2> mailbox;
    int matchPend, wirCnt, srcTag, srcSeg;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take() {
    Snapshot s{{}, {}, KeyQueue, MatchPend, WirCnt, SrcTab.Tag[1], SrcTab.Seg[1]};
    for (int r = 1; r <= WirCnt + 6; ++r)
        s.wires.insert(s.wires.end(), {double(WireTab.Tag[r]), WireTab.X1[r], WireTab.Y1[r], WireTab.Z1[r],
                                       WireTab.X2[r], WireTab.Y2[r], WireTab.Z2[r]});
    for (int r = 1; r <= MaxTrLines; ++r)
        s.lines.insert(s.lines.end(), {double(TlTab.Tag1[r]), double(TlTab.Z0[r]), TlTab.Len[r]});
    return s;
}

VecXYZ Mid(int row) { return VecScl(0.5, VecAdd(WirEnd(row, 1), WirEnd(row, 2))); }

struct Line {
    int tag1, seg1, tag2, z0;
    double len, shunt1, shunt2;
};

}  // namespace

TEST(HandOver, BlocksAndLineRows) {
    const double l1e = 3 / 0.66, l2e = 2 / 0.8;
    struct Row {
        int kind, ab;
        std::vector<int> tags;
        std::vector<Line> lines;
    } rows[] = {
        {kSection,
         1,
         {989, 998, 999},
         {{1, 11, 999, 50, l1e, 0, 1e-99},
          {999, 1, 998, 75, l2e, 1e-99, 1e-99},
          {998, 1, 989, 50, -1, 1e-99, 0}}},
        {kParallelStub,
         1,
         {989, 998, 999},
         {{1, 11, 999, 50, l1e, 0, 0}, {999, 1, 998, 75, l2e, 0, 0}, {999, 1, 989, 50, -1, 0, 0}}},
        {kParallelStub,
         4,
         {989, 998, 999},
         {{1, 11, 999, 50, 4 / 0.66, 0, 0},
          {999, 1, 998, 75, 6 / 0.8, 0, 1e99},
          {999, 1, 989, 50, -1, 0, 0}}},
        {kSeriesStub,
         3,
         {989, 995, 996, 997, 998, 999},
         {{1, 11, 999, 50, l1e, 0, 0}, {996, 1, 995, 75, 1 / 0.8, 0, 1e99}, {998, 1, 989, 50, -1, 0, 0}}},
    };
    for (const Row& row : rows) {
        Dipole(0, -1);
        platform::ScriptedDialogs dialogs;
        dialogs.msgAnswers.push_back(platform::AnsOk);  // the series-stub warning
        ASSERT_TRUE(UseStub(Choice(row.kind, row.ab)));
        const std::string what = "kind " + std::to_string(row.kind) + " solution " + std::to_string(row.ab);
        EXPECT_EQ(MatchPend, 1) << what;
        EXPECT_EQ(KeyQueue[0], 118) << what;
        EXPECT_EQ(TlCnt, 0) << what;
        ASSERT_EQ(WirCnt, 21 + int(row.tags.size())) << what;
        for (size_t i = 0; i < row.tags.size(); ++i) {
            EXPECT_EQ(WireTab.Tag[22 + i], row.tags[i]) << what;
            EXPECT_EQ(WireTab.Segs[22 + i], 1) << what;
        }
        for (size_t i = 0; i < row.lines.size(); ++i) {
            const int r = MaxTrLines - int(i);
            const Line& l = row.lines[i];
            EXPECT_EQ(TlTab.Tag1[r], l.tag1) << what << " line " << i;
            EXPECT_EQ(TlTab.Seg1[r], l.seg1) << what << " line " << i;
            EXPECT_EQ(TlTab.Tag2[r], l.tag2) << what << " line " << i;
            EXPECT_EQ(TlTab.Seg2[r], 1) << what << " line " << i;
            EXPECT_EQ(TlTab.Z0[r], l.z0) << what << " line " << i;
            if (l.len >= 0) EXPECT_DOUBLE_EQ(TlTab.Len[r], l.len) << what << " line " << i;
            EXPECT_EQ(TlTab.Shunt[r][1], l.shunt1) << what << " line " << i;
            EXPECT_EQ(TlTab.Shunt[r][2], l.shunt2) << what << " line " << i;
        }
        // The source line is as long as its wire hangs from its base wire.
        const int src = 22, base = TlTab.Tag1[MaxTrLines - 2] == 999 ? WirCnt : WirCnt - 1;
        EXPECT_NEAR(VecLen(VecSub(Mid(src), Mid(base))), TlTab.Len[MaxTrLines - 2], 1e-9) << what;
    }
}

TEST(HandOver, WireOffsets) {
    // Free space, dipole at z 0: line 1 hangs L1 below the feed segment, the
    // parallel stub goes L2 sideways from it, the source wire hangs below.
    Dipole(0, -1);
    platform::ScriptedDialogs dialogs;
    ASSERT_TRUE(UseStub(Choice(kParallelStub, 1)));
    const VecXYZ feed = Mid(11);
    EXPECT_NEAR(Mid(24).z, feed.z - 3, 1e-12);
    EXPECT_NEAR(Mid(24).y, feed.y, 1e-12);
    EXPECT_NEAR(VecLen(VecSub(Mid(23), Mid(24))), 2, 1e-12);
    EXPECT_NEAR(Mid(23).z, Mid(24).z, 1e-12);
    EXPECT_NEAR(VecLen(WirDir(24)), 0.5, 1e-12);
    // 4 m over ground: line 1 keeps 2.5 m above z 0 when L1 is longer.
    Dipole(4, 1);
    auto c = Choice(kSection, 1);
    c.texts.l1a = "10";
    ASSERT_TRUE(UseStub(c));
    EXPECT_NEAR(Mid(24).z, 2.5, 1e-12);
    EXPECT_NEAR(Mid(23).z, 1.5, 1e-12);  // the section hangs min(h - 1.5, L2)
    EXPECT_NEAR(Mid(22).z, 0.5, 1e-12);  // the source wire 0.5 m above ground
}

TEST(HandOver, OverAGroundNoWireEndsBelowZero) {
    for (int kind : {kSection, kParallelStub, kSeriesStub}) {
        Dipole(2, 1);
        platform::ScriptedDialogs dialogs;
        dialogs.msgAnswers.push_back(platform::AnsOk);
        auto c = Choice(kind, 1);
        c.texts.l1a = "4", c.texts.l2ao = "3";
        ASSERT_TRUE(UseStub(c));
        for (int r = 22; r <= WirCnt; ++r) {
            EXPECT_GE(WireTab.Z1[r], 0) << "kind " << kind << " row " << r;
            EXPECT_GE(WireTab.Z2[r], 0) << "kind " << kind << " row " << r;
        }
        // Line 1 went sideways by L1 instead.
        EXPECT_NEAR(VecLen(VecSub(Mid(WirCnt), Mid(11))), 4, 1e-12) << kind;
    }
}

TEST(HandOver, SecondUseStubReplacesTheBlock) {
    Dipole(0, -1);
    platform::ScriptedDialogs dialogs;
    ASSERT_TRUE(UseStub(Choice(kParallelStub, 1)));
    // As after the run: the source on the block's feed wire.
    SrcTab.Tag[1] = 989, SrcTab.Seg[1] = 1;
    ResetMailbox();
    dialogs.msgAnswers.push_back(platform::AnsOk);
    ASSERT_TRUE(UseStub(Choice(kSeriesStub, 2)));
    EXPECT_EQ(WirCnt, 27);
    EXPECT_EQ(WireTab.Tag[22], 989);
    EXPECT_EQ(TlTab.Tag1[MaxTrLines], 1);
    EXPECT_EQ(TlTab.Seg1[MaxTrLines], 11);
    EXPECT_EQ(TlTab.Tag1[MaxTrLines - 1], 996);
    EXPECT_DOUBLE_EQ(TlTab.Len[MaxTrLines], 4 / 0.66);
}

TEST(HandOver, RefusalsChangeNothing) {
    const char* kNoLength =
        "Line and stub lengths must be above 0: a line of length 0 joins its two wires in one place, "
        "which the engine cannot compute.";
    struct Row {
        const char* what;
        std::function<void(StubChoice&)> setUp;
        const char* message;
    } rows[] = {
        {"no solution", [](StubChoice& c) { c.texts.l1a = "None"; }, "No solution possible"},
        {"current source", [](StubChoice&) { SrcTab.Type[1] = 6; }, "First source must be V-src (EX-type 0)"},
        {"no source", [](StubChoice&) { SrcCnt = 0; }, "First source must be V-src (EX-type 0)"},
        {"two sources", [](StubChoice&) { SrcCnt = 2; }, "Only one V-source allowed when matching"},
        {"reserved tag", [](StubChoice&) { WireTab.Tag[5] = 998; }, "Tag 998 is reserved"},
        {"velocity factor 0", [](StubChoice& c) { c.vfMatch = 0; }, "Velocity factors must be above 0"},
        {"line impedance 0.4", [](StubChoice& c) { c.z0Line = 0.4; }, "Line impedances must be above 0 ohm"},
        {"lines full", [](StubChoice&) { TlCnt = MaxTrLines - 2; }, "Max-number of 30 Trans-lines exceeded,"},
        {"wires full", [](StubChoice&) { WirCap = 23; }, "Max-number of 23 segments exceeded,"},
        {"feed line", [](StubChoice& c) { c.kind = kSection, c.z0Line = 75; },
         "Z0 feedline does not match specified Z0 (rig/feed)"},
        {"series stub cancelled", [](StubChoice& c) { c.kind = kSeriesStub; },
         "Althoug dimensions are correct,"},
        // A line of no length joins two wires in one place: nec2c computes
        // no number for it, and the message says so.
        {"line 1 of no length", [](StubChoice& c) { c.texts.l1a = "0"; }, kNoLength},
        {"stub of no length", [](StubChoice& c) { c.texts.l2ao = "0"; }, kNoLength},
        {"short stub B of no length", [](StubChoice& c) { c.ab = 4, c.texts.l2bs = "0"; }, kNoLength},
        {"stub of no number", [](StubChoice& c) { c.texts.l2ao = "nan"; },
         "Line and stub lengths must be above 0"},
    };
    for (const Row& row : rows) {
        Dipole(0, -1);
        platform::ScriptedDialogs dialogs;
        KeyQueue = {13, 0};
        MatchPend = 2;
        StubChoice c = Choice(kParallelStub, 1);
        row.setUp(c);
        const Snapshot before = Take();
        EXPECT_FALSE(UseStub(c)) << row.what;
        EXPECT_TRUE(Take() == before) << row.what;
        ASSERT_EQ(dialogs.messages().size(), 1u) << row.what;
        EXPECT_EQ(dialogs.messages()[0].rfind(row.message, 0), 0u)
            << row.what << ": " << dialogs.messages()[0];
    }
    // The network's own refusals.
    Dipole(0, -1);
    platform::ScriptedDialogs dialogs;
    SrcCnt = 2;
    const Snapshot before = Take();
    EXPECT_FALSE(UseNetwork(kLLow));
    EXPECT_TRUE(Take() == before);
    // "(none)" only opens the Generate dialog.
    EXPECT_TRUE(UseNetwork(kNetNone));
    EXPECT_EQ(MatchPend, 0);
    EXPECT_EQ(KeyQueue[0], 118);
    ResetMailbox();
    EXPECT_TRUE(UseStub(Choice(kParallelStub, 0)));
    EXPECT_EQ(WirCnt, 21);
    EXPECT_EQ(KeyQueue[0], 118);
}

TEST(HandOver, ReservedTagsOfEarlierElementsAreNotTheModels) {
    Dipole(0, -1);
    platform::ScriptedDialogs dialogs;
    EXPECT_EQ(ReservedTagInUse(), 0);
    ASSERT_TRUE(UseStub(Choice(kParallelStub, 1)));
    EXPECT_EQ(ReservedTagInUse(), 0);  // the block just handed over
    WireTab.Tag[++WirCnt] = 9999;      // a network's source wire from a run
    EXPECT_EQ(ReservedTagInUse(), 0);
    WireTab.Tag[3] = 989;  // the model's own
    EXPECT_EQ(ReservedTagInUse(), 989);
}
