// The rewriter's rules on small pieces of nec2c listings: number fields,
// shifted lines, times, line ends, table ends and patch links.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ReaderView.h"
#include "run/adapter/ListingFields.h"
#include "run/adapter/ListingRewriter.h"
#include "support/TestRoot.h"

namespace {

using adapter::RewriteListing;

// nec2c's banner line makes a text a nec2c listing.
std::string Nec2c(const std::string& body) {
    // The banner takes one line, so the body's first line is element 1 of Lines().
    return "                              |  NUMERICAL ELECTROMAGNETICS CODE (nec2c) |\n" + body;
}

// getline drops the LF but keeps a CR, so the tests can see whether a line ended in CR LF. An
// empty line of the output therefore appears as "\r", and a final LF adds no further element.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The fixed form may fill its field completely, as -180.00000 does in ten columns. The E form
// gives up decimals until a blank fits in front: 1.2346E+05 would fill ten columns, so 1.235E+05
// is written. A small negative value keeps its sign even when all its printed digits are zero.
TEST(ListingFields, FixedWidthFieldsFallBackToTheEFormOfTheSameWidth) {
    struct Case {
        double value;
        int width, decimals;
        const char* fixed;
    } cases[] = {
        {0.4952, 10, 5, "   0.49520"}, {-180, 10, 5, "-180.00000"},    {-0.0, 10, 5, "  -0.00000"},
        {123456, 10, 5, " 1.235E+05"}, {300000, 11, 5, " 3.0000E+05"}, {-1.5e-7, 9, 4, "  -0.0000"},
        {-123456789, 7, 2, "-1E+08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixed);
        std::string field = adapter::FixedField(c.value, c.width, c.decimals);
        EXPECT_EQ(field.size(), static_cast<size_t>(c.width));
        EXPECT_EQ(adapter::Trim(field), adapter::Trim(c.fixed));
    }
    EXPECT_EQ(adapter::ExpField(1.2214e-2, 12, 5), " 1.22140E-02");
    // The exponent's third digit costs decimals: -1.0000E-100 has twelve characters, and two
    // decimals leave a blank in the eleven columns.
    EXPECT_EQ(adapter::ExpField(-1e-100, 11, 4), " -1.00E-100");
    // Six digits do not fit five columns, so an integer also falls back to the E form, here
    // without a blank in front.
    EXPECT_EQ(adapter::IntField(123456, 5), "1E+05");
    EXPECT_EQ(adapter::IntField(-21, 5), "  -21");
}

// The deck's values in a segmentation field: the standard five decimals
// where they hold the value, else what reads back closest, always in the
// field's ten columns with a blank before.
TEST(ListingFields, ExactFieldsKeepTheValueWithinTheirWidth) {
    // Five decimals would turn 0.0000025 into zero, so seven are used. For 0.0000123456 seven
    // decimals give 0.0000123, and 1.235E-05 is closer. -180 drops to four decimals because five
    // would leave no blank. Rounding noise such as -3e-17 becomes a plain zero without a sign,
    // while 4.5e-9 is kept in the E form.
    struct Case {
        double value;
        const char* field;
    } cases[] = {
        {-0.21875, "  -0.21875"},  {1e-5, "   0.00001"},
        {0.0000025, " 0.0000025"}, {0.0000123456, " 1.235E-05"},
        {0.1 + 0.2, "   0.30000"}, {1.0440306508910551, " 1.0440307"},
        {-180, " -180.0000"},      {-3e-17, "   0.00000"},
        {123456.7, " 123456.70"},  {-26.565051177077990, "-26.56505"},
        {4.5e-9, " 4.500E-09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string field = adapter::ExactField(c.value, 10);
        EXPECT_EQ(field.size(), 10u);
        EXPECT_EQ(adapter::Trim(field), adapter::Trim(c.field));
        EXPECT_EQ(field[0], ' ');
    }
    // nec2c's printed digits against the deck's value: half a unit of the last digit.
    EXPECT_TRUE(adapter::Agrees("-0.2188", -0.21875));
    // The last digit is worth 0.0001, so half a unit is 0.00005. 0.00001 lies within that of zero,
    // while 0.00002 is 0.00008 away from 0.0001 and fails.
    EXPECT_TRUE(adapter::Agrees("0.0000", 0.00001));
    EXPECT_FALSE(adapter::Agrees("0.0001", 0.00002));
    // Here the exponent counts too: the last digit is worth 1e-6, so 0.0123456 is 4e-7 away and
    // agrees, and 0.0123466 is 6e-7 away and does not.
    EXPECT_TRUE(adapter::Agrees("1.2346E-02", 0.0123456));
    EXPECT_FALSE(adapter::Agrees("1.2346E-02", 0.0123466));
    EXPECT_FALSE(adapter::Agrees("x", 0));
}

TEST(ListingFields, NumbersAreReadWithoutLocale) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1.4200E+01", true, 14.2},
                 {"+4.0000", true, 4},
                 {"2.5D-3", true, 0.0025},
                 {"-0.0000", true, 0},
                 {"1,5", false, 0},
                 {"LINEAR", false, 0},
                 {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double v = 0;
        EXPECT_EQ(adapter::ToNumber(c.text, v), c.ok);
        // After a failed conversion the value is not checked, so callers must go by the returned
        // flag.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

// The quick check says what the conversion says, also at its edges.
TEST(ListingFields, TheQuickNumberCheckAgreesWithTheConversion) {
    // Only agreement is tested, so the list does not settle which of these forms count as numbers.
    // It has doubled signs, missing digits and exponents beyond a double's range, such as 9E308
    // and 1E-400, where a check of the characters alone could easily part from the conversion.
    for (const char* text : {"1.4200E+01", "+4.0000", "2.5D-3", "-0.0000", "5.", ".5", "-.5", "+-5", "-+5", "1E",
                             "1E+", "1E999", "1E99", "1E-400", "1.2.3", "-", "+", ".", "E5", "1e5x", "inf", "nan",
                             "1,5", "", "0x10", "123456789012345678901234567890123456789", "1E+308", "9E308"}) {
        SCOPED_TRACE(text);
        double v = 0;
        EXPECT_EQ(adapter::IsNumber(text), adapter::ToNumber(text, v));
    }
}

// A listing that arrives in pieces of any size is rewritten as the whole
// text is: nec2c listings of the corpus, a standard listing, and short texts.
TEST(ListingRewriter, PiecesGiveWhatTheWholeTextGives) {
    // The text with 5000 blanks has a card echo but no banner, and the echo comes only after the
    // first 4 KiB. The long lines lie at and just above 65536 bytes with different line ends,
    // where an error of one byte in the splitting would show.
    const std::vector<std::string> texts = {
        testsupport::ReadFile(testsupport::DataPath("adapter/dipole-fs.out")),
        testsupport::ReadFile(testsupport::DataPath("adapter/yagi-ld-tl.out")),
        testsupport::ReadFile(testsupport::DataPath("adapter/reference/geom-gm-gr.out")),
        Nec2c("  DATA CARD No:   1 EN   0\n no line end at the end"),
        std::string(5000, ' ') + "\n  DATA CARD No:   1 EN   0     0     0     0\n",
        Nec2c(std::string(70000, 'x') + "\r\n  DATA CARD No:   1 EN   0\n" + std::string(65537, 'y') +
              "\r\n" + std::string(65538, 'z') + "\r\r\n" + std::string(65536, 'w') + "\r"),
        "",
        "\r\n"};
    for (const std::string& text : texts) {
        const std::string whole = RewriteListing(text);
        // Pieces of one byte separate every CR from its LF. 4095 falls just short of the 4 KiB
        // that decide whose text it is, and 65536 is the length at which a line is split.
        for (size_t size : {size_t{1}, size_t{7}, size_t{4095}, size_t{16384}, size_t{65536}}) {
            SCOPED_TRACE(text.substr(0, 40) + " in pieces of " + std::to_string(size));
            adapter::ListingStream stream;
            for (size_t pos = 0; pos < text.size(); pos += size) stream.Add(std::string_view(text).substr(pos, size));
            // TakeOutput is not called here, so Finish must return the complete text. For the
            // empty text Add is not called either.
            EXPECT_EQ(stream.Finish(), whole);
        }
    }
}

// Text that is not nec2c's is passed on unchanged once its first 4 KiB
// have shown that, and a line of nec2c's text longer than 64 KiB is split
// after that many bytes, its rest passed on as it came: either way the
// stream hands out what it gets as it gets it.
TEST(ListingRewriter, ForeignTextAndHugeLinesAreHandedOnAsTheyCome) {
    const auto streamed = [](const std::string& text, bool rewritten, size_t longLines) {
        adapter::ListingStream stream;
        std::string out;
        size_t held = 0;
        for (size_t pos = 0; pos < text.size(); pos += 16384) {
            stream.Add(std::string_view(text).substr(pos, 16384));
            stream.TakeOutput([&](std::string_view part) { out += part; });
            const size_t in = std::min(pos + 16384, text.size());
            // The bytes held are the input given so far less the output taken so far. The inner
            // min keeps the unsigned difference from wrapping when rewriting has made the output
            // longer than the input.
            held = std::max(held, in - std::min(in, out.size()));
        }
        out += stream.Finish();
        EXPECT_EQ(stream.Rewritten(), rewritten);
        EXPECT_EQ(stream.LongLines(), longLines);
        // The stream may hold one unfinished line up to the limit, the latest piece and the first
        // 4 KiB. The inputs are far longer than that, so a stream that kept everything until
        // Finish would fail.
        EXPECT_LT(held, adapter::ListingStream::kLongLine + 16384 + 4096) << "bytes the stream held";
        return out;
    };
    std::string binary(1 << 20, '\0');
    // The pattern runs through all values from 0 to 250, so zero bytes, CR and LF are among them
    // and must come out untouched.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7919 % 251);
    EXPECT_EQ(streamed(binary, false, 0), binary);
    const std::string line(300000, 'x');
    // The expected text is put together from a line of 65536 bytes, rewritten by itself, and the
    // remaining 234464 bytes with their own CR LF. The line counts as long once, however many
    // pieces it spans.
    EXPECT_EQ(streamed(Nec2c(line + "\r\n"), true, 1),
              RewriteListing(Nec2c(line.substr(0, 65536))) + line.substr(65536) + "\r\n");
}

TEST(ListingRewriter, ShiftsPassedLinesOffTheReadersKeywordColumns) {
    // The reader finds its keywords by column, so a line that was never meant as one can hit, such
    // as " RUN ON" or a lone P in the right place.
    struct Case {
        const char* line;
        bool hits;
    } cases[] = {
        {"   DEGREES   DEGREES        DB     DEGREES", true},  // normalised-gain header
        {"    DEGREES   DEGREES        DB", false},
        {" RUN ON", true},
        {"      P", true},
        {"                            FREE SPACE", false},
        {"                        APPROXIMATE INTEGRATION EMPLOYED FOR SEGMENTS ", false},
        {" ** end", true},
        {" STEP 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(adapter::HitsKeyword(c.line), c.hits);
    }
    std::string out =
        RewriteListing(Nec2c("   DEGREES   DEGREES        DB     DEGREES\n"
                             "  RUN ERROR IN GROUND PARAMETERS\n"));
    std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 3u);
    // One more blank in front, four instead of three, is enough to move the line off the keyword's
    // columns without changing its words.
    EXPECT_EQ(lines[1], "    DEGREES   DEGREES        DB     DEGREES\r");
    EXPECT_EQ(lines[2], "  RUN ERROR IN GROUND PARAMETERS\r") << "lines with ERROR stay where they are";
}

TEST(ListingRewriter, WritesSecondsAndCrLfOnEveryLine) {
    std::string out =
        RewriteListing(Nec2c("                               FILL: 1234 msec  FACTOR: 56 msec\n"
                             "  TOTAL RUN TIME: 2500 msec"));
    // Milliseconds become seconds with three decimals, 1234 giving 1.234. The comparison runs to
    // the end of the output, so it also checks the empty line put before the run time and the CR
    // LF given to a last line that had none.
    EXPECT_EQ(out.substr(out.find("FILL") - 24), std::string(24, ' ') +
                                                     "FILL=    1.234 SEC.,  FACTOR=    0.056 SEC.\r\n"
                                                     "\r\n"
                                                     " RUN TIME =     2.500\r\n");
    std::vector<std::string> lines = Lines(out);
    for (const std::string& line : lines) EXPECT_EQ(line.back(), '\r');
    readerview::Reader reader(out);
    std::vector<readerview::Record> records = reader.Read();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].kind, "RUN");
    // The reader's nine columns start at offset 12 and must end exactly on the last digit. One
    // column of shift would cut the number.
    EXPECT_EQ(adapter::Trim(lines.back().substr(12, 9)), "2.500");
}

TEST(ListingRewriter, EndsEveryTableWithAnEmptyLine) {
    const std::string patternHead =
        "                             ---------- RADIATION PATTERNS -----------\n"
        "\n"
        " DEGREES   DEGREES        DB       DB       DB       RATIO   DEGREES            VOLTS/M   DEGREES   "
        "  VOLTS/M "
        "  DEGREES\n"
        "   90.00      0.00     -0.90  -999.99    -0.90      0.0000      0.00 LINEAR  7.6115E-01     65.37  "
        "5.1964E-11      4.81\n";
    // The table can end in two ways, with a card echo directly below the last row or with the end
    // of the text. Neither brings an empty line of its own, so the rewriter must add it.
    for (const std::string& after :
         {std::string("  DATA CARD No:   4 EN   0     0     0     0  0.00000E+00  "
                      "0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00\n"),
          std::string()}) {
        SCOPED_TRACE(after.empty() ? "end of file" : "card echo");
        std::vector<std::string> lines = Lines(RewriteListing(Nec2c(patternHead + after)));
        auto row =
            std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find("LINEAR") != l.npos; });
        ASSERT_NE(row, lines.end());
        // The row must not be the last line, or row[1] below would read past the end.
        ASSERT_NE(row + 1, lines.end());
        EXPECT_EQ(row[1], "\r");
        std::vector<readerview::Record> records =
            readerview::Read(RewriteListing(Nec2c(patternHead + after)));
        // One record means that the row is read once and that the card echo is not taken for
        // another row.
        EXPECT_EQ(std::count_if(records.begin(), records.end(), [](auto& r) { return r.kind == "PAT"; }), 1);
    }
}

TEST(ListingRewriter, WritesPatchLinksAsTheStandardLayoutDoes) {
    std::string out =
        RewriteListing(Nec2c("                               ---------- SEGMENTATION DATA ----------\n"
                             "   No:       X         Y         Z      LENGTH     ALPHA      BETA    RADIUS   "
                             " I-     I    I+   No:\n"
                             "     1    0.0000    0.0000    0.3125    0.6250   90.0000    0.0000    0.0020 "
                             "100005     1     2     1\n"
                             "     2    0.0000    0.0000    0.9375    0.6250   90.0000    0.0000    0.0020   "
                             "  1     2 100012     1\n"));
    std::vector<readerview::Record> records = readerview::Read(out);
    ASSERT_EQ(records.size(), 2u);
    // nec2c marks a patch link by adding 100000, the standard layout by adding 10000: 100005
    // becomes 10005, which fits a five-column field. Fields 7 and 8 are I- and I+, as the record
    // leaves out the segment's own number between them.
    EXPECT_EQ(readerview::Number(records[0].fields[7]), 10005);
    EXPECT_EQ(readerview::Number(records[1].fields[8]), 10012);
    // The radius in the same row shows that the six-digit link has not shifted its neighbours.
    EXPECT_EQ(readerview::Number(records[1].fields[6]), 0.002);
}

TEST(ListingRewriter, PassesAStandardListingUnchanged) {
    const std::string listing =
        testsupport::ReadFile(testsupport::DataPath("adapter/reference/geom-gm-gr.out"));
    ASSERT_FALSE(listing.empty());
    EXPECT_FALSE(adapter::IsNec2cListing(listing));
    // The comparison is byte for byte, so the line ends must stay as they were too.
    EXPECT_EQ(RewriteListing(listing), listing);
    EXPECT_EQ(RewriteListing(""), "");
    // A rewritten listing keeps nec2c's banner, but is in the standard layout.
    const std::string own = testsupport::ReadFile(testsupport::DataPath("adapter/geom-gm-gr.out"));
    EXPECT_TRUE(adapter::IsNec2cListing(own));
    // A listing that has been rewritten once must not be taken for nec2c's layout again.
    EXPECT_FALSE(adapter::IsNec2cListing(RewriteListing(own)));
}

}  // namespace
