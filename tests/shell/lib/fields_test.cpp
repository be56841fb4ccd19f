// Field splitting, card classes, the number check and the lenient parse.
#include "shell/lib/Fields.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Dialogs.h"

namespace {

struct FldCase {
    const char* line;
    int n;
    const char* sep;
    const char* field;
    const char* message;  // "" when none is expected
};

TEST(GetFld, SplitsCutsTrimsAndReportsMissingFields) {
    const char* gw = "GW 1 5 0 0 0 0 0 10 .001 ' wire";
    const std::vector<FldCase> cases = {
        {gw, 10, "", ".001", ""},
        {gw, 11, "", "*", "Field  11 not found in 'GW 1 5 0 0 0 0 0 10 .001 ' wire' (Sep=',')."},
        {gw, 112, "", "wire", ""},
        {gw, -103, "", "5", ""},
        // A line that begins with the comment: empty for any cut field number.
        {"' note", 1, "", "", ""},
        {"' note", 100, "", "", ""},
        {"' note", 0, "", "", ""},
        {"' note", -7, "", "", ""},
        {"' note", 101, "", "'", ""},
        {"' note", 102, "", "note", ""},
        // No empty fields; only the separator's first character counts.
        {"A,,B", 2, ",", "B", ""},
        {"A,,B", 2, "", "B", ""},
        {"KEY=VAL", 2, "=;", "VAL", ""},
        {"A;B=C", 1, "=;", "A;B", ""},
        // With a separator, blanks belong to the field and long fields are trimmed.
        {"NAME= long value ", 2, "=", "long value", ""},
        {"X= ", 2, "=", " ", ""},
        {"A=  =B", 2, "=", "", ""},
        {"KEY = VALUE", 1, "=", "KEY", ""},
        {"\tKEY=V", 1, "=", "KEY", ""},
        {"A\tB=C", 1, "=", "A\tB", ""},
        {"A= \tB", 2, "=", "\tB", ""},  // TABs are not trimmed
        {"A \t, B", 2, "", "B", ""},
        // The comment cut: "'" first, "!" only without one.
        {"EX 0 1 1 0 1 ! drive 'x", 7, "", "!", ""},
        {"EX 0 1 1 0 1 ! drive 'x", 8, "", "drive", ""},
        {"FR 0 1 0 0 14.2 ! note", 6, "", "14.2", ""},
        {"FR 0 1 0 0 14.2 ! note", -7, "", "*", ""},
        {"x\t\t 'c", -2, "", "*", ""},
        // Missing fields.
        {"1 2", -3, "", "*", ""},
        {"1 2", 3, "", "*", "Field  3 not found in '1 2' (Sep=',')."},
        {"A B", 0, "", "*", "Field  0 not found in 'A B' (Sep=',')."},
        {"K=V", 3, "=", "*", "Field  3 not found in 'K=V' (Sep='=')."},
        {"", 1, "", "*", "Field  1 not found in '' (Sep=',')."},
        {"", -1, "", "*", ""},
    };
    for (const FldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.line << "' field " << c.n << " sep '" << c.sep << "'");
        platform::ScriptedDialogs dialogs;
        EXPECT_EQ(GetFld(c.line, c.n, c.sep), c.field);
        const std::vector<std::string> expected =
            *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(dialogs.messages(), expected);
        if (*c.message) {
            EXPECT_EQ(dialogs.calls[0].buttons, platform::MbOkOnly);
        }
    }
}

std::vector<std::string> g_routed;
int RecordMessage(const std::string& text, int style) {
    g_routed.push_back(text + "|" + std::to_string(style));
    return 0;
}

TEST(GetFld, MessageGoesToTheInstalledOutput) {
    platform::ScriptedDialogs dialogs;
    g_routed.clear();
    SetFieldMessageOutput(RecordMessage);
    EXPECT_EQ(GetFld("A", 2, ""), "*");
    SetFieldMessageOutput(nullptr);
    EXPECT_EQ(g_routed, std::vector<std::string>{"Field  2 not found in 'A' (Sep=',').|0"});
    EXPECT_TRUE(dialogs.calls.empty());
    GetFld("A", 2, "");  // back to the plain message box
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

// The fields of a card line as the engine reads them, and where they stand:
// a TAB after the name splits at TABs only (blanks stay inside an
// expression, plain numbers apart are several fields), a glued name is
// followed by field 2, the comment is cut.
TEST(EngineFields, TabLinesGluedNamesAndWhereFieldsStand) {
    using Fields = std::vector<std::string>;
    const std::vector<std::tuple<const char*, std::size_t, Fields>> cases = {
        {"GW\t1\t5\t0\t0\t-h / 4\t0 0\th / 4\t.001", 12, {"1", "5", "0", "0", "-h / 4", "0", "0", "h / 4", ".001"}},
        {"GW\t3 21  2.0000000000000001 -4.8 0 2 4.8 0 1e-03", 12,
         {"3", "21", "2.0000000000000001", "-4.8", "0", "2", "4.8", "0", "1e-03"}},
        {"EX\t0\t1\t3\t0\th / 2, 0.5", 12, {"0", "1", "3", "0", "h / 2, 0.5"}},
        {"GW\t1\t\t5 \t ' c", 12, {"1", "5"}},
        {"EX 0 1\t\t3, 4 ! c", 12, {"0", "1", "3", "4"}},
        {"GW1,5,0", 12, {"1", "5", "0"}},
        {"GN-1", 12, {"-1"}},
        {"GE. 1", 12, {"1"}},
        {"GW 1 2 3", 2, {"1", "2"}},
        {"' GW 1 2", 12, {}},
        {"", 12, {}},
    };
    for (const auto& [line, count, fields] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(EngineFields(line, count), fields);
    }
    using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
    const std::vector<std::pair<const char*, Spans>> places = {
        {"GW\t1\t5\t0 0\t h / 4 \t' c", {{0, 2}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {12, 5}}},
        {"GW1,5 ,-2", {{0, 2}, {2, 1}, {4, 1}, {7, 2}}},
        {"GE. 1", {{0, 3}, {4, 1}}},
    };
    for (const auto& [line, want] : places) {
        Spans got;
        for (const FieldSpan& s : EngineFieldSpans(line, 12)) got.emplace_back(s.at, s.size);
        EXPECT_EQ(got, want) << line;
    }
}

TEST(CardClass, LeadingIntegerFieldsByCardName) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"CM", 1},  {"CE", 1},  {"SY", 1}, {"GW", -1}, {"GM", -1}, {"GA", -1}, {"GE", -1}, {"SP", -1},
        {"SM", -1}, {"CW", -1}, {"GN", 0}, {"GD", 0},  {"EX", 0},  {"FR", 0},  {"RP", 0},  {"EN", 0},
    };
    for (const auto& [name, cls] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CardClass(name), cls);
    }
}

TEST(IsNum, ExactlyTheCounterRules) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {" -1.5E-3 ", true}, {"", true},      {"   ", true},   {".", true},      {"+", true},
        {"1e", true},        {"1e5.3", true}, {"--1", true},   {"1e-5", true},   {"+.5e+2", true},
        {"e5", false},       {"1.5-", false}, {"1..2", false}, {"1e2e3", false}, {"1 2", false},
        {"\t1", false},      {"1x", false},   {"1,5", false},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(testing::Message() << "'" << text << "'");
        EXPECT_EQ(IsNum(text), number);
    }
}

struct ValCase {
    const char* text;
    double value;
    std::size_t used;
};

// Listing columns as the engine writes them read to the very double that a
// correctly rounding parse gives, also where the quick exact path is taken.
TEST(Val, PlainNumbersReadExactly) {
    std::mt19937_64 random(17);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int k = 0; k < 200000; ++k) {
        std::string text = pick(3) == 0 ? "-" : "";
        const int whole = pick(8), fraction = pick(12);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + pick(10));
        if (fraction > 0 || whole == 0) text += '.';
        for (int d = 0; d < std::max(fraction, whole == 0 ? 1 : 0); ++d)
            text += static_cast<char>('0' + pick(10));
        if (pick(2) == 0) text += "E" + std::string(pick(2) ? "-" : "+") + std::to_string(pick(40));
        double want = 0;
        std::from_chars(text.data(), text.data() + text.size(), want);
        const double got = Val(text + "  ");
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << " read " << got << " not " << want;
    }
}

TEST(Val, LeadingNumberWithBlanksIgnored) {
    const std::vector<ValCase> cases = {
        {"14.2MHZ", 14.2, 4},
        {"  -1.5E-3 ", -0.0015, 9},
        {"1 2", 12, 3},
        {"\t3\t.\t25", 3.25, 7},
        {"2.5D-3", 0.0025, 6},
        {"2.5d+3", 2500, 6},
        {"1 e 2", 100, 5},
        {"- 7", -7, 3},
        {"+7", 7, 2},
        {".5", 0.5, 2},
        {"5.", 5, 2},
        {"12mm", 12, 2},
        {"3 mm", 3, 1},
        {"1.5e3ft", 1500, 5},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"5 each", 5, 1},
        {"1e5.3", 1e5, 3},
        // A plain column number ends where the lenient parse ends it too.
        {"1.5-3", 1.5, 3},
        {"-0.25 8", -0.258, 7},
        {"12 34e1", 12340, 7},
        {"1,5", 1, 1},
        {"0e999", 0, 5},
        {"abc", 0, 0},
        {"", 0, 0},
        {".", 0, 0},
        {"-", 0, 0},
        {"--5", 0, 0},
        {"*", 0, 0},
        // Beyond the double range: the largest double, or 0 below it.
        {"1e999", DBL_MAX, 5},
        {"-1e999", -DBL_MAX, 6},
        {"1e-999", 0, 6},
        {"0.0000000001e-330", 0, 17},
        {"1e99999999999999999999", DBL_MAX, 22},
    };
    for (const ValCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        std::size_t used = 99;
        EXPECT_DOUBLE_EQ(Val(c.text, &used), c.value);
        EXPECT_EQ(used, c.used);
    }
    EXPECT_EQ(Val("1" + std::string(400, '0')), DBL_MAX);
}

}  // namespace
