// The property frames' field rules: what a typed or chosen value writes
// into the model tables, and which input changes nothing.
#include "editors/geometry/CadFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"
#include "support/Nonsense.h"

namespace {

class CadFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelTables();
        LengthUnit = 0;
        RadiusUnit = 0;
        Freq = 299.8;
        SegsPerHalfWave = 10;
        Tol = 1e-4;
        DeckDirty = 0;
        Wire({0, 0, 0}, {0, 0, 1}, 5, 11);
        Wire({0, 0, 1}, {0, 0, 2}, 6, 9);
        c.ViewPlane = 1;
        c.SetupView();
        c.ResizeSel();
    }
    static void Wire(VecXYZ a, VecXYZ b, int tag, int segs) {
        const int i = ++WirCnt;
        CadCore::SetEnd(a, i, 1);
        CadCore::SetEnd(b, i, 2);
        WireTab.Tag[i] = tag;
        WireTab.Segs[i] = segs;
        WireTab.Rad[i] = 0.001;
    }
    platform::ScriptedDialogs dialogs;
    CadCore c;
};

TEST_F(CadFieldsTest, RetagCarriesWhatSitsOnTheWire) {
    SrcCnt = 1;
    SrcTab.Tag[1] = 5;
    LdCnt = 2;
    LoadTab.Tag[1] = 5;
    LoadTab.Tag[2] = -5;  // whole structure: keeps its encoding
    TlCnt = 1;
    TlTab.Tag1[1] = 6;
    TlTab.Tag2[1] = 5;
    // Refused: another wire's tag, not a number, outside 16 bits.
    std::vector<std::string> messages{"Duplicate Tag-nr"};
    for (const char* bad : {"6", "abc", "12x", "", "40000", "-40000"}) {
        EXPECT_FALSE(RetagWire(1, bad)) << bad;
        EXPECT_EQ(WireTab.Tag[1], 5);
        if (bad != std::string("6"))
            messages.push_back("Not taken for Tag: " + std::string(*bad ? bad : "(empty)") +
                               "\nIt takes a whole number from -32768 to 32767 in digits.");
    }
    EXPECT_EQ(dialogs.messages(), messages);
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_TRUE(RetagWire(1, " 9 "));
    EXPECT_EQ(WireTab.Tag[1], 9);
    EXPECT_EQ(SrcTab.Tag[1], 9);
    EXPECT_EQ(LoadTab.Tag[1], 9);
    EXPECT_EQ(LoadTab.Tag[2], -5);
    EXPECT_EQ(TlTab.Tag1[1], 6);
    EXPECT_EQ(TlTab.Tag2[1], 9);
    EXPECT_EQ(DeckDirty, -1);
}

// The tag and segment boxes and grid columns hold integer fields of the
// deck: what the card and grid editors refuse there ("1.5", "1e1", "2.0",
// nan, 0x10, "1,5" ...) is refused with their message (a whole number in
// digits), and the wire keeps its values. A gauge in the radius box is a
// gauge number in digits: "#1.5" is none, not the gauge it rounds to.
TEST_F(CadFieldsTest, IntegerFieldsAndGaugesRefuseWhatTheDeckEditorsRefuse) {
    SrcCnt = 1;
    SrcTab.Tag[1] = 5;
    SrcTab.Seg[1] = 6;
    std::vector<std::string> texts = testsupport::NonsenseTyped();
    texts.insert(texts.end(), {"1.5", "12.5", "1e1", "2.0", "1e", "1e+", "0", "99999"});
    for (const std::string& text : texts) {
        SCOPED_TRACE("typed '" + text.substr(0, 8) + "'");
        struct Box {
            std::function<bool()> set;
            TypedRange range;
        };
        const Box boxes[] = {
            {[&] { return SetWireSegs(1, text); }, IntFieldTyped("Seg", 1)},
            {[&] { return GridCellTakes(2, "Segs", text); }, IntFieldTyped("Segs", 1)},
            {[&] { return SetSrcSeg(1, text); }, IntFieldTyped("Seg")},
            {[&] { return RetagWire(1, text); }, IntFieldTyped("Tag")},
            {[&] { return GridCellTakes(1, "Tag", text); }, IntFieldTyped("Tag")},
        };
        for (const Box& box : boxes) {
            double v = 0;
            // 0 and the large count are numbers of the range's form that
            // only the segment count refuses.
            if (TypedTakes(text, box.range, v)) continue;
            dialogs.calls.clear();
            EXPECT_FALSE(box.set());
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{NotTakenText(text, box.range)});
        }
        EXPECT_EQ(WireTab.Segs[1], 11);
        EXPECT_EQ(WireTab.Tag[1], 5);
        EXPECT_EQ(SrcTab.Seg[1], 6);
    }
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_TRUE(SetWireSegs(1, "+13"));
    EXPECT_EQ(WireTab.Segs[1], 13);

    RadiusUnit = 1;
    for (const char* gauge : {"#1.5", "#2.5", "#1e1", "#21", "#-1", "#", "#nan"}) {
        SCOPED_TRACE(gauge);
        dialogs.calls.clear();
        EXPECT_FALSE(SetWireRadius(1, gauge));
        EXPECT_FALSE(GridCellTakes(9, "Rad", gauge));
        ASSERT_EQ(dialogs.messages().size(), 2u);
        EXPECT_TRUE(dialogs.messages()[0].starts_with(std::string("Not taken for Rad: ") + gauge + "\n"))
            << dialogs.messages()[0];
        EXPECT_DOUBLE_EQ(WireTab.Rad[1], 0.001);
    }
    EXPECT_TRUE(SetWireRadius(1, "#12"));
    EXPECT_DOUBLE_EQ(WireTab.Rad[1], AwgTab[13]);
}

TEST_F(CadFieldsTest, WireFrameMovesAnEnd) {
    c.CurWire = 1;
    // Coordinate of end 2; the connected wire follows with Keep connected.
    ASSERT_TRUE(MoveWireEnd(c, 5, "1.5", "", false));
    EXPECT_DOUBLE_EQ(WireTab.Z2[1], 1.5);
    EXPECT_DOUBLE_EQ(WireTab.Z1[2], 1.5);
    EXPECT_EQ(WireTab.Segs[1], 33);  // re-segmented: the next multiple of 11 above 31
    // Length with end 1 fixed: end 2 moves along the wire.
    ASSERT_TRUE(MoveWireEnd(c, 6, "0.5", "", false));
    EXPECT_NEAR(WireTab.Z2[1], 0.5, 1e-12);
    // Angles: theta 90 phi 0 about the fixed end 1 lays the wire along X.
    ASSERT_TRUE(MoveWireEnd(c, 7, "90", "0", false));
    EXPECT_NEAR(WireTab.X2[1], 0.5, 1e-9);
    EXPECT_NEAR(WireTab.Z2[1], 0, 1e-9);
    // A wire whose ends coincide keeps them.
    WireTab.X2[1] = WireTab.Z2[1] = 0;
    EXPECT_FALSE(MoveWireEnd(c, 6, "2", "", false));
    EXPECT_FALSE(MoveWireEnd(c, 7, "45", "45", false));
    EXPECT_DOUBLE_EQ(WireTab.X2[1], 0);
}

// A typed value that is no finite number in range is refused with a
// message naming it; the model stays as it was.
TEST_F(CadFieldsTest, ValuesOutOfRangeAreRefused) {
    c.CurWire = 1;
    SrcCnt = LdCnt = TlCnt = 1;
    SrcTab.VRe[1] = LoadTab.V1[1] = TlTab.Len[1] = 1;
    for (const char* text : {"1e999", "-1e999", "1e31"}) {
        SCOPED_TRACE(text);
        dialogs.calls.clear();
        EXPECT_FALSE(MoveWireEnd(c, 5, text, "", false));
        EXPECT_FALSE(MoveWireEnd(c, 7, "45", text, false));
        EXPECT_DOUBLE_EQ(WireTab.Z2[1], 1);
        EXPECT_EQ(SetFrequency(text), "");
        EXPECT_EQ(SetWavelength(text), "");
        EXPECT_DOUBLE_EQ(Freq, 299.8);
        std::string boxes[4]{text, "0", "1", "0"};
        EXPECT_FALSE(SetSrcValue(1, 0, boxes));
        EXPECT_FALSE(SetLineLength(1, text));
        SetLoadValue(1, 1, text);  // typed into, taken without a message
        EXPECT_DOUBLE_EQ(SrcTab.VRe[1], 1);
        EXPECT_DOUBLE_EQ(TlTab.Len[1], 1);
        EXPECT_DOUBLE_EQ(LoadTab.V1[1], 1);
        ASSERT_EQ(dialogs.messages().size(), 6u);
        EXPECT_NE(dialogs.messages()[0].find(text), std::string::npos) << dialogs.messages()[0];
    }
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_EQ(SetFrequency("1e30"), FmtNum(299.8 / 1e30, 6));
}

TEST_F(CadFieldsTest, SourceFields) {
    SrcCnt = 1;
    SrcTab.Tag[1] = 5;
    SrcTab.Seg[1] = 6;
    EXPECT_FALSE(SetSrcSeg(1, "12"));
    EXPECT_TRUE(SetSrcSeg(1, "0"));
    EXPECT_FALSE(SetSrcTag(1, "7"));
    EXPECT_EQ(SrcTab.Tag[1], 5);
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{"Segment-nr not in range.", "Tag-number not found."}));
    // A typed part is stored as typed; the other keeps its own digits, not
    // its box's rounding.
    SrcTab.VRe[1] = 1;
    SrcTab.VIm[1] = 0.123456789;
    std::string real[4] = {"2.5", "0.1235", "", ""};
    SetSrcValue(1, 0, real);
    EXPECT_EQ(SrcTab.VRe[1], 2.5);
    EXPECT_EQ(SrcTab.VIm[1], 0.123456789);
    SrcTab.VRe[1] = 1;
    std::string boxes[4] = {"1", "1", "", ""};
    SetSrcValue(1, 1, boxes);
    EXPECT_EQ(boxes[2], "1.414");
    EXPECT_EQ(boxes[3], "45");
    EXPECT_DOUBLE_EQ(SrcTab.VIm[1], 1);
    // A typed magnitude or phase keeps the other as the source has it (not
    // its box's rounding), and the parts hold what was typed to 15 digits.
    std::string polar[4] = {"", "", "2", "99"};
    SetSrcValue(1, 2, polar);  // 1.414 @ 45 becomes 2 @ 45
    EXPECT_NEAR(SrcTab.VRe[1], std::sqrt(2.0), 1e-14);
    polar[3] = "30";
    SetSrcValue(1, 3, polar);
    EXPECT_EQ(polar[0], "1.732");
    EXPECT_EQ(SrcTab.VRe[1], 1.73205080756888);
    EXPECT_EQ(SrcTab.VIm[1], 1);
    for (const char* bad : {"nan", "", "1,5", "1e31"}) {
        polar[2] = bad;
        EXPECT_FALSE(SetSrcValue(1, 2, polar)) << bad;
        EXPECT_EQ(dialogs.messages().back().rfind("Not taken for Magnitude: ", 0), 0u)
            << dialogs.messages().back();
    }
    EXPECT_EQ(SrcTab.VRe[1], 1.73205080756888);
    SetSrcType(1, 1);
    EXPECT_EQ(SrcTab.Type[1], 6);
    InputPowerW = -100;
    SetFixedPower(true);
    EXPECT_EQ(InputPowerW, 100);
    EXPECT_EQ(dialogs.messages().back(), "Input-power= 100 W");
    SetFixedPower(false);
    EXPECT_EQ(InputPowerW, -100);
}

TEST_F(CadFieldsTest, LoadValuesAndExtent) {
    LdCnt = 1;
    LoadTab.Type[1] = 0;
    LoadTab.Tag[1] = 5;
    LoadTab.Seg1[1] = LoadTab.Seg2[1] = 3;
    SetLoadValue(1, 2, "2");
    EXPECT_DOUBLE_EQ(LoadTab.V2[1], 2e-6);
    SetLoadType(1, 7);
    SetLoadValue(1, 2, "2");
    EXPECT_DOUBLE_EQ(LoadTab.V2[1], 0.002);
    struct Case {
        int extent, tag, seg;
    } cases[] = {{2, -5, -3}, {0, 5, 3}, {1, 5, -3}, {0, 5, 3}};
    for (const Case& k : cases) {
        SetLoadExtent(1, k.extent);
        EXPECT_EQ(LoadTab.Tag[1], k.tag) << k.extent;
        EXPECT_EQ(LoadTab.Seg1[1], k.seg);
        EXPECT_EQ(LoadTab.Seg2[1], k.seg);
    }
    LoadTab.Tag[1] = LoadTab.Seg1[1] = 0;
    SetLoadExtent(1, 0);
    EXPECT_EQ(LoadTab.Tag[1], 1);
    EXPECT_EQ(LoadTab.Seg1[1], 1);
    // A trap on a single wire becomes a spot load.
    SetLoadExtent(1, 1);
    SetLoadType(1, 6);
    EXPECT_EQ(LoadTab.Seg1[1], 1);
    EXPECT_STREQ(LoadTypeUnits(6).label[0], "Q(L)");
    // Material lists: within 1 %, from the end.
    const std::vector<double> list = {0, 2.0, 3.02, 3.02};
    EXPECT_EQ(MaterialIndex(list, 3.0), 3);
    EXPECT_EQ(MaterialIndex(list, 3.06), 0);
}

TEST_F(CadFieldsTest, LineFields) {
    TlCnt = 1;
    TlTab.Tag1[1] = 5;
    TlTab.Seg1[1] = 1;
    TlTab.Tag2[1] = 6;
    TlTab.Seg2[1] = 1;
    TlTab.Shunt[1] = {0, 0, 1e12};
    SetLineShort(1, 1, true);
    EXPECT_EQ(TlTab.Shunt[1][1], 1e12);
    EXPECT_EQ(TlTab.Shunt[1][2], 0);
    TlTab.Z0[1] = 75;
    SetLineCrossed(1, true);
    EXPECT_EQ(TlTab.Z0[1], -75);
    EXPECT_TRUE(SetLineZ0(1, "50", true));
    EXPECT_EQ(TlTab.Z0[1], -50);
    EXPECT_FALSE(SetLineSeg(1, 2, "6", "10"));
    EXPECT_TRUE(SetLineSeg(1, 2, "5", "10"));
    EXPECT_EQ(TlTab.Seg2[1], 10);
    EXPECT_FALSE(SetLineTag(1, 1, "8"));
    // Unset length: the distance between the segment centres is shown, not stored.
    TlTab.Tag2[1] = 6;
    TlTab.Seg2[1] = 9;
    TlTab.Len[1] = 0;
    const std::string text = LineLengthText(1);
    const double d = 2 - 1.0 / 9 / 2 - 1.0 / 11 / 2;
    EXPECT_EQ(text, "(" + FmtNum(d, 5) + ")");
    EXPECT_EQ(TlTab.Len[1], 0);
    SetLineLength(1, text);
    EXPECT_EQ(TlTab.Len[1], 0);
    SetLineLength(1, "5");
    EXPECT_EQ(LineLengthText(1), "5");
}

TEST_F(CadFieldsTest, FrequencyAndGround) {
    EXPECT_EQ(SetFrequency("100"), "2.998");
    EXPECT_EQ(SetFrequency("0"), "1");
    EXPECT_DOUBLE_EQ(Freq, 299.8);
    EXPECT_EQ(SetWavelength("0"), "299.8");
    // A model without wires takes a quarter wavelength as its size.
    WirCnt = 0;
    CadViewReset = 0;
    SetFrequency("14.99");
    EXPECT_NEAR(ModSize, 5, 1e-9);
    EXPECT_EQ(CadViewReset, -1);
    // Ground screen on a fast ground; second ground on a real ground.
    GndType = 0;
    NRadl = 0;
    SetSecondGround(true);
    EXPECT_EQ(NRadl, 16);
    EXPECT_NEAR(RadLen, 5, 1e-9);
    EXPECT_DOUBLE_EQ(RadRad, 0.001);
    EXPECT_EQ(PatKind, 4);
    SetSecondGround(false);
    EXPECT_EQ(NRadl, 0);
    GndType = 2;
    PatKind = 0;
    SetSecondGround(true);
    EXPECT_EQ(PatKind, 3);
    SetSecondGround(false);
    EXPECT_EQ(PatKind, 0);
    const std::vector<double> cond = {0.005, 0.01, 0}, diel = {13, 5, 0};
    EXPECT_EQ(GroundPreset(cond, diel, 0.0051, 13.5), 0);
    EXPECT_EQ(GroundPreset(cond, diel, 0.0105, 5), 1);
    EXPECT_EQ(GroundPreset(cond, diel, 0.02, 5), 2);
}

}  // namespace
