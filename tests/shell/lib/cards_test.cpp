// Card lines from numbers: which reals are written, and the one retry with
// narrower reals at the line-length limits.
#include "shell/lib/Cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

struct CardCase {
    std::string line;
    std::string expected;
};

TEST(Card2I, WritesFiveRealsThenTheNonZeroTail) {
    const double a = 1.23456789012;  // 10 characters at width 10, 9 at width 9
    const std::vector<CardCase> cases = {
        {Card2I("GW", 1, 11, 0, 0, 0, 0, 0, 10, 0.001, " "), "GW 1 11 0 0 0 0 0 10 1.e-3"},
        {Card2I("GW", 1, 11, 0, 0, 0, 0, 0, 0, 0, " "), "GW 1 11 0 0 0 0 0"},
        {Card2I("GW", 1, 11, 0, 0, 0, 0, 0, 10, 0, " "), "GW 1 11 0 0 0 0 0 10"},
        {Card2I("GW", 1, 11, 0, 0, 0, 0, 0, 0, 5, " "), "GW 1 11 0 0 0 0 0 0 5"},
        {Card2I("GM", -1, 0, 0.5, -2, 0, 0, 0, 0, 0, "\t"), "GM\t-1\t0\t0.5\t-2\t0\t0\t0"},
        // 75 characters stay as built.
        {Card2I("GW", 1, 1, a, a, a, a, a, a, 25, " "), "GW 1 1" + Repeat(" 1.23456789", 6) + " 25"},
        // 76 characters are built again with width 9.
        {Card2I("GW", 1, 1, a, a, a, a, a, a, 2.5, " "), "GW 1 1" + Repeat(" 1.2345679", 6) + " 2.5"},
        // The second line is returned whatever its length (76 here).
        {Card2I("GW", 1, 1, -a, -a, -a, -a, -a, -a, -a, " "), "GW 1 1" + Repeat(" -1.234568", 7)},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.line, c.expected);
    }
    EXPECT_EQ(cases[5].line.size(), 75u);
    EXPECT_EQ(cases[7].line.size(), 76u);
}

TEST(Card4I, WritesTwoRealsThenUpToTheLastNonZero) {
    const double a = 1.23456789012;
    const std::string head = "EX, 0, 1, 1, 0";
    const std::vector<CardCase> cases = {
        {Card4I("EX", 0, 1, 6, 0, 1, 0, 0, 0, 0, 0, " "), "EX 0 1 6 0 1 0"},
        {Card4I("LD", 5, 1, 0, 0, 1, 2, 0, 0, 5, 0, " "), "LD 5 1 0 0 1 2 0 0 5"},
        {Card4I("RP", 0, 37, 73, 1000, 0, 0, 5, 5, 0, 0, " "), "RP 0 37 73 1000 0 0 5 5"},
        {Card4I("EX", 0, 3, -5001, 0, 1, 0, 0, 0, 0, 0, " "), "EX 0 3 -5001 0 1 0"},
        {Card4I("FR", 0, 1, 0, 0, 14.2, 0, 0, 0, 0, 0, ", "), "FR, 0, 1, 0, 0, 14.2, 0"},
        // Exactly 80 characters stay as built.
        {Card4I("EX", 0, 1, 1, 0, a, a, a, a, a, 1.25, ", "), head + Repeat(", 1.23456789", 5) + ", 1.25"},
        // 81 characters are built again with width 9.
        {Card4I("EX", 0, 1, 1, 0, a, a, a, a, a, 1.255, ", "), head + Repeat(", 1.2345679", 5) + ", 1.255"},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.line, c.expected);
    }
    EXPECT_EQ(cases[5].line.size(), 80u);
}

}  // namespace
