// The one check of a typed value: only a whole text that is one plain
// number in range is taken; the message names the box and what it takes.
#include "shell/lib/Typed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Dialogs.h"
#include "shell/lib/TypedAsk.h"

namespace {

TEST(Typed, OnlyAWholeNumberInRangeIsTaken) {
    const std::string digits(400, '9');
    const struct {
        std::string text;
        bool number;  // TypedNumber: one plain number in the double range
        bool like;    // NumberLike: the engine reads it as a number
        bool taken;   // any value of at most 1E+30 in size
        double value;
    } cases[] = {
        {"2", true, true, true, 2},         {"  -0.5\t", true, true, true, -0.5},
        {"+.5", true, true, true, 0.5},     {"5.", true, true, true, 5},
        {"1E-3", true, true, true, 1e-3},   {"1e+30", true, true, true, 1e30},
        {"-1e30", true, true, true, -1e30}, {"1e31", true, true, false, 0},
        {"1e999", false, true, false, 0},   {"-1e999", false, true, false, 0},
        {"1e-999", false, true, false, 0},  // below the double range: no number it can hold
        {digits, false, true, false, 0},    {"nan", false, true, false, 0},
        {"-Inf", false, true, false, 0},    {"infinity", false, true, false, 0},
        {"", false, false, false, 0},       {"1,5", false, false, false, 0},
        {"1 5", false, false, false, 0},    {"1e", false, false, false, 0},
        {"--5", false, false, false, 0},    {"0.450.5", false, false, false, 0},
        {".", false, false, false, 0},      {"0x10", false, false, false, 0},
        {"h/2", false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text.substr(0, 12) + "'");
        double v = -7;
        EXPECT_EQ(TypedNumber(c.text, v), c.number);
        EXPECT_EQ(NumberLike(c.text), c.like);
        v = -7;
        EXPECT_EQ(TypedTakes(c.text, AnyTyped("Box"), v), c.taken);
        EXPECT_EQ(v, c.taken ? c.value : -7);  // left alone when refused
    }
}

TEST(Typed, RangesAndTheirMessages) {
    const TypedRange segs = WholeTyped("Segs", 1), radius{"Rad", 0, kLargestTyped, true}, depth{"Depth", 0};
    double v = 0;
    EXPECT_TRUE(TypedTakes("2.6", segs, v));
    EXPECT_EQ(v, 3);  // rounded to a whole number
    EXPECT_FALSE(TypedTakes("0.4", segs, v));
    EXPECT_FALSE(TypedTakes("32768", segs, v));
    EXPECT_FALSE(TypedTakes("0", radius, v));
    EXPECT_TRUE(TypedTakes("0", depth, v));
    EXPECT_FALSE(TypedTakes("-0.1", depth, v));
    EXPECT_EQ(NotTakenText("0", segs), "Not taken for Segs: 0\nIt takes a whole number from 1 to 32767.");
    // A deck's integer field takes digits alone: the engine refuses "1e1"
    // there and reads no whole number in "2.0".
    const TypedRange field = IntFieldTyped("Segs", 1);
    for (const char* text : {"1e1", "2.6", "2.0", "2.", "1e", "0"})
        EXPECT_FALSE(TypedTakes(text, field, v)) << text;
    for (const char* text : {"21", " +21 ", "021"})
        EXPECT_TRUE(TypedTakes(text, field, v) && v == 21) << text;
    EXPECT_EQ(NotTakenText("1e1", field),
              "Not taken for Segs: 1e1\nIt takes a whole number from 1 to 32767 in digits.");
    EXPECT_FALSE(InTypedRange(std::nan(""), AnyTyped("X")));
    EXPECT_FALSE(InTypedRange(2e30, AnyTyped("X")));
    EXPECT_TRUE(InTypedRange(1, segs));
    EXPECT_EQ(NotTakenText(" nan ", radius),
              "Not taken for Rad: nan\nIt takes a number above 0, up to 1E+30.");
    EXPECT_EQ(NotTakenText("", depth, ", or more"),
              "Not taken for Depth: (empty)\nIt takes a number from 0 to 1E+30, or more.");
    // A strict upper end: the final step stays below the first.
    const TypedRange below{"Final", 0, 20, true, false, true};
    EXPECT_TRUE(TypedTakes("19.99", below, v));
    EXPECT_FALSE(TypedTakes("20", below, v));
    EXPECT_EQ(NotTakenText("20", below), "Not taken for Final: 20\nIt takes a number above 0, below 20.");
    EXPECT_EQ(
        NotTakenText(std::string(400, '9'), AnyTyped("X1")),
        "Not taken for X1: " + std::string(40, '9') + "...\nIt takes a number of at most 1E+30 in size.");
}

// A refusal shows every byte of what was typed or read: a NUL (which ends
// a box's text), control characters and bytes of no character as escapes,
// characters of several bytes as they are, a long text cut before a
// character or an escape.
TEST(Typed, RefusalsShowEveryByte) {
    const std::string nul("0.0\0" "01", 6);
    EXPECT_EQ(VisibleText(nul), "0.0\\x0001");
    EXPECT_EQ(VisibleText("a\tb\nc\rd\x7F"), "a\\tb\\nc\\rd\\x7F");
    EXPECT_EQ(VisibleText("20\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x93\xA1"), "20\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x93\xA1");
    // Lone and cut bytes, an overlong form, a surrogate, a C1 control.
    EXPECT_EQ(VisibleText("1\xB0\xB0"), "1\\xB0\\xB0");
    EXPECT_EQ(VisibleText("\xC2"), "\\xC2");
    EXPECT_EQ(VisibleText("\xC0\xAF"), "\\xC0\\xAF");
    EXPECT_EQ(VisibleText("\xED\xA0\x80"), "\\xED\\xA0\\x80");
    EXPECT_EQ(VisibleText("\xC2\x85"), "\\xC2\\x85");
    EXPECT_EQ(VisibleText(std::string(8, '\0'), 10), "\\x00\\x00...");
    EXPECT_EQ(VisibleText("ab\xC2\xB0", 3), "ab...");
    EXPECT_EQ(NotTakenText(nul, AnyTyped("Rad")),
              "Not taken for Rad: 0.0\\x0001\nIt takes a number of at most 1E+30 in size.");
}

// An input box asked for a number: each refused answer is named in a
// message and the question asked again, with the same initial text; an
// empty or blank answer, or Cancel, gives nothing.
TEST(Typed, AskedAgainUntilANumberInRange) {
    platform::ScriptedDialogs dialogs;
    const TypedRange rows{PromptName("wire-number to identify"), 0, 7, false, true};
    dialogs.inputAnswers = {"nan", "8", "2.6"};
    EXPECT_EQ(AskTyped("wire-number to identify", "", "1", rows), 3);
    ASSERT_EQ(dialogs.calls.size(), 5u);
    EXPECT_EQ(dialogs.calls[1].text,
              "Not taken for wire-number to identify: nan\nIt takes a whole number from 0 to 7.");
    EXPECT_EQ(dialogs.calls[4].text, "wire-number to identify");
    for (std::optional<std::string> nothing :
         {std::optional<std::string>(""), std::optional<std::string>(" \t"), std::optional<std::string>()}) {
        dialogs.inputAnswers = {nothing};
        EXPECT_FALSE(AskTyped("wire-number to identify", "", "1", rows).has_value());
    }
    EXPECT_EQ(PromptName("Max-nr LD cards:"), "Max-nr LD cards");
    EXPECT_EQ(PromptName("Segments per half-wave (10 < segs < 500) :"),
              "Segments per half-wave (10 < segs < 500)");
    EXPECT_EQ(PromptName("Value for SWR circle\n(zero to clear)"), "Value for SWR circle (zero to clear)");
}

}  // namespace
