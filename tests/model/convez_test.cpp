// The EZ converter: the golden .ez file becomes the golden deck, which the
// deck loader reads and the nec2c engine runs; wire gauges, split sources,
// lines, loads, units and the description file against the tables they
// fill; and every file that does not fit the tables is refused unchanged.
// Variants are the golden fixture (tests/data/convert/make_ez.py) with a
// few fields patched.
#include "model/ConvEz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "ConvertSupport.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

namespace {

using convtest::ReadFile;
using convtest::ToCrLf;

constexpr double kFoot = 0.3048;
constexpr int kRecord = 170;

// The golden file's bytes, patched field by field.
class EzBytes {
public:
    EzBytes() : m_bytes(ReadFile(testsupport::DataPath("convert/golden.ez"))) {}
    EzBytes& I16(int record, int offset, int value) {
        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        At(record, offset, 2)[0] = static_cast<char>(v & 0xff);
        At(record, offset, 2)[1] = static_cast<char>(v >> 8);
        return *this;
    }
    EzBytes& F32(int record, int offset, float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i) At(record, offset, 4)[i] = static_cast<char>(bits >> (8 * i));
        return *this;
    }
    EzBytes& Char(int record, int offset, char c) {
        At(record, offset, 1)[0] = c;
        return *this;
    }
    // Records first..last become copies of record from.
    EzBytes& Copies(int from, int first, int last) {
        const std::string rec = m_bytes.substr(from * kRecord, kRecord);
        m_bytes.resize(std::max<std::size_t>(m_bytes.size(), (last + 1) * kRecord));
        for (int k = first; k <= last; ++k) m_bytes.replace(k * kRecord, kRecord, rec);
        return *this;
    }
    EzBytes& Cut(std::size_t size) {
        m_bytes.resize(size);
        return *this;
    }
    const std::string& Text() const { return m_bytes; }

private:
    char* At(int record, int offset, int width) {
        const std::size_t pos = record * kRecord + offset;
        if (m_bytes.size() < pos + width) m_bytes.resize(record * kRecord + kRecord);
        return &m_bytes[pos];
    }
    std::string m_bytes;
};

// The date of the comment line, which changes with every conversion.
std::string WithoutDate(const std::string& deck) {
    static const std::regex date(R"(converted with Zemio on \d{1,2}-[A-Z][a-z]{2}-\d{2} \d{1,2}:\d{2})");
    return std::regex_replace(deck, date, "converted with Zemio on d-mmm-yy H:MM");
}

class ConvEzTest : public convtest::ConvertTest {
protected:
    void SetUp() override {
        ConvertTest::SetUp();
        FieldSep = "\t";
        LengthUnit = 0;
        WriteSymbols = 0;
    }
    void TearDown() override {
        LengthUnit = 0;
        ConvertTest::TearDown();
    }
    // Converts the bytes as models/<name>.ez (an earlier deck removed); the
    // deck written, "" when none.
    std::string Convert(const EzBytes& bytes, int ask = -1, const std::string& name = "m") {
        decktest::fs::remove(root / ("models/" + name + ".nec"));
        Model(bytes.Text(), name, ".ez");
        result = ConvEz(ask);
        return ModelFileExists(name + ".nec") ? ModelFile(name + ".nec") : "";
    }
    static bool HasLine(const std::string& deck, const std::string& line) {
        return ("\n" + deck).find("\n" + line + "\r\n") != std::string::npos;
    }

    bool result = false;
};

TEST_F(ConvEzTest, GoldenDeckReadsAndRuns) {
    Fixture("golden.ez", "golden", ".ez");
    ASSERT_TRUE(ConvEz(-1));
    EXPECT_EQ(ModelExt, ".nec");
    EXPECT_EQ(ModelName, "golden");
    EXPECT_EQ(LengthUnit, 0);  // the deck is in feet, the user's unit is back
    EXPECT_EQ(WithoutDate(ModelFile("golden.nec")),
              ToCrLf(ReadFile(testsupport::DataPath("convert/golden-ez.nec"))));
    EXPECT_TRUE(dialogs.calls.empty());

    ASSERT_TRUE(ReadInp(0));
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(WirCnt, 4);
    // (Small radii keep four digits in the deck.)
    EXPECT_NEAR(WireTab.Rad[1], AwgTab[13], 2e-4 * AwgTab[13]);
    EXPECT_NEAR(WireTab.Rad[3], 0.00635 / 2, 2e-4 * 0.00635 / 2);
    EXPECT_NEAR(WireTab.Y1[1], -16.5 * kFoot, 1e-9);
    ASSERT_EQ(SrcCnt, 2);
    EXPECT_EQ(SrcTab.Tag[1], 1);
    EXPECT_EQ(SrcTab.Seg[1], 11);
    EXPECT_EQ(SrcTab.Tag[2], 2);
    EXPECT_EQ(SrcTab.Seg[2], 1);
    EXPECT_EQ(GndType, 0);

    const std::string listing = RunEngine("golden");
    if (listing.empty()) return;  // reported by Nec2cListing
    const auto counts = decktest::CountListing(listing);
    EXPECT_FALSE(counts.error);
    EXPECT_EQ(counts.segments, 11 + 11 + 21 + 1);
    EXPECT_EQ(counts.loads, 4);
    EXPECT_EQ(convtest::FeedImpedances(listing).size(), 2u);
}

TEST_F(ConvEzTest, OtherFilesAreLeftAlone) {
    for (const std::string ext : {".nec", ".ant"}) {
        SCOPED_TRACE(ext);
        Model("CE\n", "x", ext);
        EXPECT_TRUE(ConvEz(-1));
        EXPECT_EQ(ModelExt, ext);
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(ConvEzTest, OtherVersionIsNotValid) {
    WirCnt = 2;
    Fixture("version1303.ez", "old", ".ez");
    EXPECT_FALSE(ConvEz(-1));
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Not a valid EZnec file:\n" + ModelDir + "old.ez"});
    EXPECT_EQ(dialogs.calls[0].buttons, platform::MbCritical);
    EXPECT_EQ(WirCnt, 2);
    EXPECT_EQ(ModelExt, ".ez");
    EXPECT_FALSE(platform::IsOpen(1));
    EXPECT_FALSE(ModelFileExists("old.nec"));
}

TEST_F(ConvEzTest, WireGauges) {
    struct Case {
        int gauge;
        double radius;
    };
    const std::vector<Case> cases = {
        {12, AwgTab[13]}, {0, AwgTab[1]}, {25, AwgTab[21]}, {-4, AwgTab[1]}, {-1, 0.004 / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gauge);
        Convert(EzBytes().I16(1, 44, c.gauge).F32(1, 40, 0.004f));
        ASSERT_TRUE(result);
        EXPECT_DOUBLE_EQ(WireTab.Rad[1], c.radius);
    }
}

TEST_F(ConvEzTest, SplitSources) {
    struct Case {
        std::string name;
        std::function<void(EzBytes&)> patch;
        std::vector<std::pair<int, int>> rows;  // tag and segment of each source row
    };
    const std::vector<Case> cases = {
        {"end 2 of wire 1 meets wire 2", [](EzBytes&) {}, {{1, 11}, {2, 1}}},
        {"50 % of a wire of 10 segments",
         [](EzBytes& b) { b.I16(1, 46, 10).F32(1, 50, 50); },
         {{1, 5}, {1, 6}}},
        {"0 % of wire 2, end 2 of wire 1",
         [](EzBytes& b) { b.I16(1, 46, 10).I16(1, 48, 2).F32(1, 50, 0); },
         {{2, 1}, {1, 10}}},
        {"an open end", [](EzBytes& b) { b.I16(1, 48, 3).F32(1, 50, 0); }, {{3, 1}, {3, 2}}},
        {"a plain source", [](EzBytes& b) { b.Char(1, 62, 'V').F32(1, 50, 50); }, {{1, 6}}},
        {"two split sources",
         [](EzBytes& b) { b.I16(0, 50, 2).I16(2, 48, 3).F32(2, 50, 50).F32(2, 54, 2).Char(2, 62, 'j'); },
         {{1, 11}, {2, 1}, {3, 11}, {3, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EzBytes bytes;
        c.patch(bytes);
        Convert(bytes);
        ASSERT_TRUE(result);
        ASSERT_EQ(SrcCnt, static_cast<int>(c.rows.size()));
        for (int s = 1; s <= SrcCnt; ++s) {
            EXPECT_EQ(SrcTab.Tag[s], c.rows[s - 1].first) << "row " << s;
            EXPECT_EQ(SrcTab.Seg[s], c.rows[s - 1].second) << "row " << s;
        }
        // Both rows of a split source carry the full voltage (or current).
        if (SrcCnt > 1) {
            EXPECT_DOUBLE_EQ(SrcTab.VRe[2], SrcTab.VRe[1]);
        }
    }
    // The last case: the second source is a split current source.
    EXPECT_EQ(SrcTab.Type[3], 6);
    EXPECT_EQ(SrcTab.Type[4], 6);
    EXPECT_DOUBLE_EQ(SrcTab.VRe[4], 2);
}

TEST_F(ConvEzTest, LinesAndTheirEnds) {
    const double len = 1.5 / 0.66;
    // Shorted end 2: a one-segment wire beside segment 11 of wire 3, the
    // line length below it.
    Convert(EzBytes());
    ASSERT_TRUE(result);
    ASSERT_EQ(TlCnt, 1);
    EXPECT_EQ(TlTab.Tag1[1], 3);
    EXPECT_EQ(TlTab.Seg1[1], 11);
    EXPECT_EQ(TlTab.Tag2[1], 9001);
    EXPECT_EQ(TlTab.Seg2[1], 1);
    EXPECT_EQ(TlTab.Z0[1], 450);
    EXPECT_NEAR(TlTab.Len[1], len, 1e-12);
    EXPECT_EQ(TlTab.Shunt[1][1], 0);
    EXPECT_EQ(TlTab.Shunt[1][2], 1e12);
    ASSERT_EQ(WirCnt, 4);
    EXPECT_EQ(WireTab.Tag[4], 9001);
    EXPECT_EQ(WireTab.Segs[4], 1);
    EXPECT_DOUBLE_EQ(WireTab.Rad[4], WireTab.Rad[3]);
    EXPECT_NEAR(WireTab.X1[4], -8 * kFoot, 1e-9);
    EXPECT_NEAR(WireTab.Y1[4], (-17.5 + 10 * 35.0 / 21) * kFoot, 1e-9);
    EXPECT_NEAR(WireTab.Y2[4], (-17.5 + 11 * 35.0 / 21) * kFoot, 1e-9);
    EXPECT_NEAR(WireTab.Z1[4], 30 * kFoot - len, 1e-9);

    // Open end 1: no shunt; -90 degrees at 14.2 MHz.
    Convert(EzBytes().I16(1, 125, -2).I16(1, 131, 3).F32(1, 133, 50).F32(1, 141, -90));
    ASSERT_TRUE(result);
    EXPECT_EQ(TlTab.Tag1[1], 9001);
    EXPECT_EQ(TlTab.Shunt[1][1], 0);
    EXPECT_NEAR(TlTab.Len[1], 0.25 * 299.792458 / 14.2 / 0.66, 1e-9);

    // Both ends on wires, length 0: the distance of the end segments' starts
    // over the velocity factor; a velocity factor of 1 keeps the 0.
    Convert(EzBytes().I16(1, 131, 1).F32(1, 133, 50).F32(1, 141, 0));
    ASSERT_TRUE(result);
    EXPECT_EQ(WirCnt, 3);
    const double dy = (-17.5 + 10 * 35.0 / 21) - (-16.5 + 5 * 1.5);
    EXPECT_NEAR(TlTab.Len[1], std::hypot(8, dy) * kFoot / 0.66, 1e-9);
    Convert(EzBytes().I16(1, 131, 1).F32(1, 133, 50).F32(1, 141, 0).F32(1, 145, 1));
    EXPECT_EQ(TlTab.Len[1], 0);

    // More lines than the setting allows: the first ones, and a message.
    MaxTrLines = 1;
    Convert(EzBytes().I16(0, 120, 2).I16(2, 125, 1).I16(2, 131, 2));
    EXPECT_TRUE(result);
    EXPECT_EQ(TlCnt, 1);
    EXPECT_EQ(dialogs.messages().back(), "Max-nr of TL-cards exceeded, increase setting.");
    MaxTrLines = 30;
}

TEST_F(ConvEzTest, Loads) {
    struct Case {
        char kind, circuit;
        float q;
        int type;
        double v1;
    };
    const double f = 14.2;
    const std::vector<Case> cases = {
        {'R', 's', 0, 0, 5},
        {'R', 'x', 0, 1, 5},
        {'R', 'p', 7, 1, 5 * 7 / f},
        {'R', 's', 7, 0, 5 * std::sqrt(f / 7)},
        {'R', 's', -3, 0, 5},  // a frequency below 0: R as given
        {'R', 't', 0, 6, 5 / (6.28318530717958 * f * 1e6 * 2e-6)},
        {'Z', 's', 0, 4, 12},
        {' ', 's', 0, 4, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + c.circuit + " q=" + std::to_string(c.q));
        Convert(EzBytes()
                    .Char(0, 117, c.kind)
                    .Char(1, 150, c.circuit)
                    .F32(1, 163, c.q)
                    .F32(1, 69, 12)
                    .F32(1, 73, -7));
        ASSERT_TRUE(result);
        ASSERT_EQ(LdCnt, 4);  // three wire-loss loads first
        EXPECT_EQ(LoadTab.Type[1], 5);
        EXPECT_DOUBLE_EQ(LoadTab.V1[1], 1 / 1.7241e-8);
        EXPECT_EQ(LoadTab.Tag[4], 3);
        EXPECT_EQ(LoadTab.Seg1[4], 11);
        EXPECT_EQ(LoadTab.Type[4], c.type);
        EXPECT_NEAR(LoadTab.V1[4], c.v1, 1e-9 * c.v1);
        EXPECT_DOUBLE_EQ(LoadTab.V2[4], c.type == 4 ? -7 : 2e-6);
    }
    Convert(EzBytes().Char(0, 117, 'L'));
    EXPECT_TRUE(result);
    EXPECT_EQ(LdCnt, 3);
    EXPECT_EQ(dialogs.messages().back(),
              "Automatic conversion for Laplace loads not supported; Add manually");
}

// 1000 wires: tags only where a source, load or line needs one, in the
// order of first use; the wire loss becomes one structure load.
TEST_F(ConvEzTest, ThousandWiresGetTagsOnDemand) {
    Convert(EzBytes().I16(0, 48, 1000).Copies(3, 4, 1000));
    ASSERT_TRUE(result);
    ASSERT_EQ(WirCnt, 1001);
    EXPECT_EQ(WireTab.Tag[1], 1);
    EXPECT_EQ(WireTab.Tag[2], 2);
    EXPECT_EQ(WireTab.Tag[3], 3);
    int untagged = 0;
    for (int row = 4; row <= 1000; ++row) untagged += WireTab.Tag[row] == 0;
    EXPECT_EQ(untagged, 997);
    ASSERT_EQ(LdCnt, 2);
    EXPECT_EQ(LoadTab.Type[1], 5);
    EXPECT_EQ(LoadTab.Tag[1], 0);
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages()[0],
              "Max of 30 configured loads exceded,\nstructure loading (LD 5 0) is used.\n"
              "(or increase setting: Max-nr LD cards)");
}

TEST_F(ConvEzTest, LengthUnitOfTheFile) {
    struct Case {
        char unit;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {'F', {"GS\t0\t0\t0.3048\t\t' All in ft."}},
        {'i', {"GS\t0\t0\t0.0254\t\t' All in in."}},
        {'W', {"SY freq=14.2\t' Design frequency.", "GS\t0\t0\t299.8/freq\t\t' All in WL."}},
        {'\0', {"GS\t0\t0\t299.8/freq\t\t' All in WL."}},
        {'M', {"GW\t1\t11\t0\t-5.0292\t9.144\t0\t0\t9.144\t"}},
        {'L', {"GE\t0"}},
    };
    LengthUnit = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.unit));
        const std::string deck = Convert(EzBytes().Char(0, 65, c.unit));
        for (const auto& line : c.lines)
            EXPECT_NE(deck.find(line), std::string::npos) << line << "\n" << deck;
        EXPECT_EQ(deck.find("GS") == std::string::npos, c.unit == 'M' || c.unit == 'L');
        EXPECT_EQ(LengthUnit, 3);
        // Whatever the unit of the deck, it reads back in metres.
        ASSERT_TRUE(ReadInp(0));
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_NEAR(WireTab.Y1[1], -16.5 * kFoot, 1e-6);
        EXPECT_NEAR(WireTab.Z1[3], 30 * kFoot, 1e-6);
    }
}

// The pattern request, radials and GE/EK flags of the model loaded before
// used to reach the converted deck.
TEST_F(ConvEzTest, NothingOfThePreviousModelLeaks) {
    PatLine = "RP 0 1 1 1000 90 0 0 0";
    PatKind = 4;
    NRadl = 8;
    RadLen = 5;
    RadRad = 0.001;
    GeFlag = -1;
    EkFlag = -1;
    Tol = 100;  // a tolerance of the model before would put every wire on the ground
    const std::string deck = Convert(EzBytes());
    ASSERT_TRUE(result);
    EXPECT_EQ(deck.find("RP"), std::string::npos);
    EXPECT_EQ(deck.find("EK"), std::string::npos);
    EXPECT_TRUE(HasLine(deck, "GE\t0"));
    EXPECT_TRUE(HasLine(deck, "GN\t0\t0\t0\t0\t13\t5.e-3"));
}

// A cancelled save dialog used to leave the length unit of the file.
TEST_F(ConvEzTest, ExistingDeckQuestionAndCancelledSave) {
    LengthUnit = 0;
    root.write("models/m.nec", "old deck");
    Model(EzBytes().Text(), "m", ".ez");
    dialogs.msgAnswers = {platform::AnsNo};
    dialogs.fileAnswers = {std::nullopt};
    EXPECT_FALSE(ConvEz(-1));
    EXPECT_EQ(ModelFile("m.nec"), "old deck");
    EXPECT_EQ(LengthUnit, 0);
    EXPECT_EQ(ModelExt, ".ez");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].text, "EZnec file already converted, use existing ?");
    EXPECT_EQ(dialogs.calls[1].kind, 'F');
    // Yes: the existing deck is the model.
    dialogs.msgAnswers = {platform::AnsYes};
    EXPECT_TRUE(ConvEz(-1));
    EXPECT_EQ(ModelExt, ".nec");
    EXPECT_EQ(ModelFile("m.nec"), "old deck");
}

// A silent conversion used to overwrite a deck of the same name; the batch
// runner now keeps it and says so in its grid.
TEST_F(ConvEzTest, SilentConversionKeepsExistingDeck) {
    std::vector<std::string> grid;
    SetBatchMessageSink([&](const std::string& text) { grid.push_back(text); });
    BatchMode = -1;
    root.write("models/m.nec", "hand-edited deck");
    Model(EzBytes().Text(), "m", ".ez");
    EXPECT_TRUE(ConvEz(0));
    EXPECT_EQ(ModelFile("m.nec"), "hand-edited deck");
    EXPECT_EQ(ModelExt, ".nec");
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_NE(grid[0].find("m.nec"), std::string::npos);
    SetBatchMessageSink({});
    BatchMode = 0;
    EXPECT_NE(Convert(EzBytes(), 0), "");
    EXPECT_TRUE(dialogs.calls.empty());
}

// Counts, wire numbers and split-source rows are checked before anything is
// used; a file that does not fit is refused and changes nothing.
TEST_F(ConvEzTest, FilesThatDoNotFitAreRefused) {
    struct Case {
        std::string name;
        std::function<void(EzBytes&)> patch;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"source on wire 7", [](EzBytes& b) { b.I16(1, 48, 7); }, "source 1 names wire 7, which the file"},
        {"source on wire 0", [](EzBytes& b) { b.I16(1, 48, 0); }, "source 1 names wire 0"},
        {"load on wire -3", [](EzBytes& b) { b.I16(1, 63, -3); }, "load 1 names wire -3"},
        {"line end on wire 9", [](EzBytes& b) { b.I16(1, 125, 9); }, "transmission line 1 names wire 9"},
        {"line with both ends open", [](EzBytes& b) { b.I16(1, 125, -2); }, "no wire at either end"},
        {"split sources beyond MXEX", [](EzBytes& b) { b.I16(0, 50, 2).I16(2, 48, 3).Char(2, 62, 'W'); },
         "split sources need 4"},
        {"shorter than its counts", [](EzBytes& b) { b.Cut(3 * kRecord + 20); }, "shorter"},
        {"negative wire count", [](EzBytes& b) { b.I16(0, 48, -5); }, "negative counts"},
        {"wire without segments", [](EzBytes& b) { b.I16(2, 46, 0); }, "wire 2 has no segments"},
        {"no frequency", [](EzBytes& b) { b.F32(0, 5, 0); }, "no design frequency"},
        {"wires beyond WirCap", [](EzBytes& b) { b.I16(0, 48, 3); }, "4 wires, more than the 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaxSources = c.name == "split sources beyond MXEX" ? 3 : 30;
        WirCap = c.name == "wires beyond WirCap" ? 3 : 11001;
        WirCnt = 2;
        SrcCnt = 1;
        LengthUnit = 0;
        dialogs.calls.clear();
        EzBytes bytes;
        c.patch(bytes);
        EXPECT_EQ(Convert(bytes), "");
        EXPECT_FALSE(result);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_NE(dialogs.messages()[0].find("m.ez is not converted"), std::string::npos)
            << dialogs.messages()[0];
        EXPECT_NE(dialogs.messages()[0].find(c.reason), std::string::npos) << dialogs.messages()[0];
        EXPECT_EQ(WirCnt, 2);
        EXPECT_EQ(SrcCnt, 1);
        EXPECT_EQ(ModelExt, ".ez");
        EXPECT_EQ(LengthUnit, 0);
    }
    MaxSources = 30;
    WirCap = 11001;
}

// A NaN or an infinite float in a field the conversion reads used to reach
// the deck as 0 without a word (a wire end at 0, nec2c then refusing the
// geometry); it is named with its record and field and nothing is
// converted. One in a field the conversion does not read changes nothing.
TEST_F(ConvEzTest, ValuesThatAreNotFiniteAreNamed) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int record, offset;
        float value;
        std::string named;
        char loadKind = 'R';
    };
    const Case cases[] = {
        {1, 16, nan, "the end 1 X of wire 1 is not a finite number (nan)"},
        {2, 36, -inf, "the end 2 Z of wire 2 is not a finite number (-inf)"},
        {3, 40, inf, "the diameter of wire 3 is not a finite number (inf)"},
        // The engine divides by the radius: a diameter of 0 stops it.
        {3, 40, 0.0F, "the diameter of wire 3 is 0; a wire needs one above 0"},
        {3, 40, -1.0F, "the diameter of wire 3 is -1; a wire needs one above 0"},
        {1, 50, nan, "the position of source 1"},
        {1, 54, inf, "the magnitude of source 1"},
        {1, 58, nan, "the phase of source 1"},
        {1, 155, nan, "the L of load 1"},
        {1, 163, inf, "the frequency of R of load 1"},
        {1, 69, nan, "the R of load 1", 'Z'},
        {1, 127, nan, "the end 1 position of transmission line 1"},
        {1, 137, inf, "the Z0 of transmission line 1"},
        {1, 141, nan, "the length of transmission line 1"},
        {1, 145, nan, "the velocity factor of transmission line 1"},
        {1, 0, nan, "the conductivity of the ground"},
        {1, 4, inf, "the dielectric constant of the ground"},
        {0, 98, nan, "the wire loss of the model"},
        {0, 5, nan, "the file has no design frequency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        dialogs.calls.clear();
        EzBytes bytes;
        bytes.F32(c.record, c.offset, c.value).Char(0, 117, c.loadKind);
        EXPECT_EQ(Convert(bytes), "");
        EXPECT_FALSE(result);
        EXPECT_EQ(ModelExt, ".ez");
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_NE(dialogs.messages()[0].find("m.ez is not converted: " + c.named), std::string::npos)
            << dialogs.messages()[0];
    }
    // The diameter of a wire given by its gauge, and the position of the
    // shorted line end, are not read.
    dialogs.calls.clear();
    EzBytes unread;
    unread.F32(1, 40, nan).F32(1, 133, inf);
    EXPECT_EQ(WithoutDate(Convert(unread)), WithoutDate(Convert(EzBytes(), -1, "golden")));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

TEST_F(ConvEzTest, DescriptionFileJoinsTheComment) {
    const std::string words =
        "A long description line of the model that the converter must split at blanks into pieces of "
        "fifty-nine characters at most, the last piece included.";
    root.write("models/m.txt", words + "\r\nShort line\r\n");
    const std::string deck = Convert(EzBytes());
    std::vector<std::string> cm;
    std::string joined;
    for (std::size_t start = 0, end; (end = deck.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = deck.substr(start, end - start);
        if (line.rfind("CM ", 0) != 0) continue;
        cm.push_back(line.substr(3));
    }
    ASSERT_GE(cm.size(), 4u);
    EXPECT_EQ(WithoutDate("CM " + cm[0]), "CM Split-fed dipole, converted with Zemio on d-mmm-yy H:MM");
    for (std::size_t i = 1; i + 1 < cm.size(); ++i) {
        EXPECT_LE(cm[i].size(), 59u) << cm[i];
        joined += cm[i] + " ";
    }
    EXPECT_EQ(joined, " " + words + " ");
    EXPECT_EQ(cm.back(), " Short line");
}

}  // namespace
