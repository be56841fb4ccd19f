// The deck's expression language, unit suffixes and the symbol table.
#include "model/Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Symbols.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "support/TestRoot.h"

namespace {

class ParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set before Init, which lays out the table by it. The message count starts at
        // 0 because messages stop after seven counted failures, and x = 2 is the one name known to
        // the expressions below.
        MaxSymbols = 64;
        EditorChoice = 0;
        PARSER::Init();
        PARSER::ParseMsgCnt = 0;
        ASSERT_TRUE(AddSym("x", "2"));
        dialogs.calls.clear();
    }
    platform::ScriptedDialogs dialogs;
};

TEST_F(ParserTest, ExpressionValues) {
    struct Case {
        const char* text;
        double value;
    };
    // Some results depend on unusual precedence. A value beside a name binds tighter than a power,
    // so 2 x^2 is (2*2)^2 = 16. A unit scales the whole quotient, so 1/2mm is 0.0005, but in 2+3mm
    // only the 3. Powers group from the left: (2^3)^2 = 64. Integer division rounds its operands
    // half to even, 2.5 to 2 and 3.5 to 4. True is -1, and angles are in degrees. Without spaces,
    // 2e3-1 reads as one number, 2000.
    const Case cases[] = {
        {"3mm", 0.003},   {"5 x", 10},      {"2 x^2", 16},   {"1/2mm", 0.0005},  {"-2^2", -4},
        {"2^3^2", 64},    {"7\\2", 3},      {"-7\\2", -3},   {"-7 mod 3", -1},   {"2.5\\1", 2},
        {"3.5\\1", 4},    {"5>3", -1},      {"not 5>3", 0},  {"1 or 2", 3},      {"not 0", -1},
        {"sin(30)", 0.5}, {"atn(1)", 45},   {"log(0)", 0},   {"int(-2.5)", -3},  {"fix(-2.5)", -2},
        {"1e-3", 0.001},  {"1.2.3", 1.2},   {"2e3-1", 2000}, {"2e3 - 1", 1999},  {"3MM", 0.003},
        {"SIN(30)", 0.5}, {"2+3mm", 2.003}, {"5'", 1.524},   {"2\"", 0.0508},    {"1.5uf", 1.5e-6},
        {"10 pf", 1e-11}, {"6 xor 3", 5},   {"5 eqv 3", -7}, {"0 imp 0", -1},    {"2<>3", -1},
        {"3<=3", -1},     {"3>=4", 0},      {"3=3", -1},     {"12 and 10", 8},   {"sgn(-3)", -1},
        {"abs(-4)", 4},   {"sqr(16)", 4},   {"exp(0)", 1},   {"log10(1000)", 3}, {"cos(60)", 0.5},
        {"tan(45)", 1},   {"(1+2)*3", 9},   {"+4", 4},       {"2*-3", -6},       {"1 + 2 * 3 ^ 2", 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The allowance is about 1e-12 for small values and grows in proportion for large ones.
        EXPECT_NEAR(PARSER::Calc(c.text), c.value, 1e-12 * (1 + std::abs(c.value)));
        EXPECT_EQ(PARSER::ParseErr, 0);
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ParserTest, ErrorsGiveZeroAndTheirMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Two numbers side by side are an error, although a number beside a name is a product. A
    // negative base with a fractional exponent is refused rather than giving -2 for the cube root
    // of -8. The value 3e9 is above 2147483647, the largest signed 32-bit number, and is refused
    // as an operand of and.
    const Case cases[] = {
        {"3 4", "Parser: Syntax error, token= '4'"},
        {"(1+2", "Parser: Error, expected ')', got ''"},
        {"1+", "Parser: Syntax error, token= ''"},
        {"5/0", "Parser: overflow, divide by zero."},
        {"5\\0", "Parser: overflow, divide by zero."},
        {"5 mod 0", "Parser: overflow, divide by zero."},
        {"sin 30", "Parser: Error, expected '(', got '30'"},
        {"1 ? 2", "Parser: Syntax error, token= '?'"},
        // A byte of no character, or a control byte, is shown in sight.
        {"300\xB0", "Parser: Syntax error, token= '\\xB0'"},
        {"sin\x01", "Parser: Error, expected '(', got '\\x01'"},
        {"10^400", "Parser: overflow, value out of range."},
        {"(-8)^(1/3)", "Parser: overflow, value out of range."},
        {"sqr(-1)", "Parser: overflow, value out of range."},
        {"log(-1)", "Parser: overflow, value out of range."},
        {"3e9 and 1", "Parser: overflow, value out of range."},
        {"not 1e12", "Parser: overflow, value out of range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // There are more than seven cases, so without a fresh count the later ones would fail
        // without a message.
        dialogs.calls.clear();
        PARSER::ParseMsgCnt = 0;
        EXPECT_EQ(PARSER::Calc(c.text), 0);
        EXPECT_EQ(PARSER::ParseErr, -1);
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(PARSER::ParseMsgCnt, 1);
    }
}

TEST_F(ParserTest, EvalKeepsTheLeftValueOfADivisionByZero) {
    double value = 0;
    // Eval reports the failure by its result but still stores the left operand, 5; Calc returns 0
    // for the same text. A caller of Eval must therefore test the result before using the value.
    EXPECT_FALSE(PARSER::Eval("5/0", value));
    EXPECT_EQ(value, 5);
}

// Deep nesting used to be able to exhaust the stack; it is now refused as a
// syntax error at the cap.
TEST_F(ParserTest, NestingPastTheCapIsASyntaxError) {
    // Each prefix makes the parser nest by another route: parentheses, a sign, not, a signed
    // exponent and a function call. The cap has to hold on every one of them.
    for (const char* prefix : {"(", "-", "not ", "2^-", "sin("}) {
        SCOPED_TRACE(prefix);
        std::string text;
        for (int i = 0; i < 100000; ++i) text += prefix;
        text += "1";
        dialogs.calls.clear();
        PARSER::ParseMsgCnt = 0;
        EXPECT_EQ(PARSER::Calc(text), 0);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        // Only the start of the message is compared, since the token at which the cap is reached
        // differs with the prefix.
        EXPECT_EQ(dialogs.messages()[0].rfind("Parser: Syntax error, token= '", 0), 0u);
    }
    // A depth of 150 must still evaluate, which keeps the cap from being set too low.
    std::string nested(150, '(');
    EXPECT_EQ(PARSER::Calc(nested + "7" + std::string(150, ')')), 7);
}

TEST_F(ParserTest, UndefinedNameIsAddedAndReported) {
    const int before = SymCnt;
    // The unknown name counts as 0, so q+1 gives 1. It is reported but is no parse error, and
    // ParseErr stays 0.
    EXPECT_EQ(PARSER::Calc("q+1"), 1);
    EXPECT_EQ(PARSER::ParseErr, 0);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Parser: Constant 'q' not found."});
    // The next lines use SymCnt as the row of the new symbol, so the test stops here if nothing
    // was added.
    ASSERT_EQ(SymCnt, before + 1);
    EXPECT_EQ(SymTab.Name[SymCnt], "q");
    EXPECT_EQ(SymTab.IsLit[SymCnt], 0);
    // Known now: no second message.
    EXPECT_EQ(PARSER::Calc("Q*3"), 0);
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

TEST_F(ParserTest, MessagesStopAfterSevenCountedFailures) {
    // Each new name uses up one of the seven messages, even though its evaluation succeeds with 0.
    for (int i = 1; i <= 7; ++i) PARSER::Calc("u" + std::to_string(i));
    EXPECT_EQ(dialogs.messages().size(), 7u);
    PARSER::Calc("u8");
    EXPECT_EQ(dialogs.messages().size(), 7u);
    // Only the message is suppressed: u8 is still added, in the last row.
    EXPECT_EQ(SymFind("u8"), SymCnt);
    // Failed evaluations count too; the capped syntax error stays silent, the
    // trailing-token error is always shown.
    PARSER::Calc("*");
    EXPECT_EQ(dialogs.messages().size(), 7u);
    PARSER::Calc("1 2");
    EXPECT_EQ(dialogs.messages().size(), 8u);
    EXPECT_EQ(dialogs.messages().back(), "Parser: Syntax error, token= '2'");
}

// The form of a value alone: numbers, names whether defined or not, unit
// words, operators and functions read; a number of two points, a lone point,
// an exponent without digits, two values side by side and an empty text do
// not. Nothing is shown, added
// to the table or changed for the next evaluation.
TEST_F(ParserTest, ReadableJudgesTheFormAlone) {
    // The seeded number is kept so that the last line can show that reading rnd(-7) did not reseed
    // the generator.
    const double before = PARSER::Calc("rnd(-3)");
    // Calc leaves 0 here after a success, so -1 is set by hand to reveal any write by Readable.
    PARSER::ParseErr = -1;
    const int symbols = SymCnt;
    // 1/0, y/(y-y) and 2.5e400 have a readable form although they have no usable value; nothing is
    // computed.
    for (const char* text : {"0.45", "-.5", "1.5E-3", "5mm", "0.5in", "2 x", "-h / 4", "Len*2+sqr(q)", "1/0",
                             "y/(y-y)", "rnd(-7)", "(a+b)^2", "2.5e400"})
        EXPECT_TRUE(PARSER::Readable(text)) << text;
    // This is stricter than Calc, which takes 1.2.3 as 1.2.
    for (const char* text :
         {"0.450.5", "1..2", ".", "2 3", "", " ", "(1", "1+", "1,5", "x 2", "*", "1e", "2*1e-", "1.5e+"})
        EXPECT_FALSE(PARSER::Readable(text)) << text;
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(SymCnt, symbols);
    EXPECT_EQ(PARSER::ParseErr, -1);
    EXPECT_EQ(PARSER::Calc("rnd(0)"), before);
}

TEST_F(ParserTest, RandomNumbers) {
    // A negative argument seeds the generator, so the same one gives the same number again. Zero
    // repeats the last number and a positive argument draws the next.
    const double a = PARSER::Calc("rnd(-3)");
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 1);
    EXPECT_EQ(PARSER::Calc("rnd(0)"), a);
    const double b = PARSER::Calc("rnd(1)");
    EXPECT_NE(b, a);
    EXPECT_EQ(PARSER::Calc("rnd(-3)"), a);
    EXPECT_NE(PARSER::Calc("rnd(-4)"), a);
}

TEST_F(ParserTest, UnitVal) {
    struct Case {
        const char* text;
        int code;
        double value;
    };
    // Code 1 is a number with a unit, converted; -1 is a plain number, with the output left alone;
    // 0 is anything else, with the output set to 0. Ten digits are accepted and eleven are
    // refused, with or without a unit.
    const Case cases[] = {
        {"10mm", 1, 0.01},
        {"1.5uF", 1, 1.5e-6},
        {"10", -1, -99},
        {"10 mm", 1, 0.01},
        {"12345678901", 0, 0},
        {"mm", 0, 0},
        {"10mx", 0, 0},
        {"2IN", 1, 0.0508},
        {"3ft", 1, 0.9144},
        {"4nh", 1, 4e-9},
        {"-1.5e-3", -1, -99},
        {"x/2", 0, 0},
        {"1234567890mm", 1, 1234567.89},
        {"12345678901mm", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The start value shows which codes write the output: it survives only where -99 is
        // expected.
        double value = -99;
        EXPECT_EQ(UnitVal(c.text, value), c.code);
        EXPECT_NEAR(value, c.value, 1e-9);
    }
}

TEST_F(ParserTest, AddSymStoresLiteralsAndReplacesInPlace) {
    // Blanks around the name are dropped and its spelling is kept, while lookups ignore case. Val
    // holds the converted 0.0052 and Lit the number as written, 5.2.
    ASSERT_TRUE(AddSym(" Len ", "5.2mm"));
    const int slot = SymFind("LEN");
    ASSERT_EQ(slot, SymCnt);
    EXPECT_EQ(SymTab.Name[slot], "Len");
    EXPECT_NEAR(SymTab.Val[slot], 0.0052, 1e-15);
    EXPECT_EQ(SymTab.IsLit[slot], -1);
    EXPECT_EQ(SymTab.Lit[slot], 5.2);

    ASSERT_TRUE(AddSym("h", "len/2"));
    EXPECT_NEAR(SymTab.Val[SymFind("h")], 0.0026, 1e-15);
    // A value computed from an expression is not marked as a literal.
    EXPECT_EQ(SymTab.IsLit[SymFind("h")], 0);

    const int count = SymCnt;
    // A second definition overwrites the value in the same row and keeps the first spelling, so
    // row numbers held elsewhere stay valid.
    ASSERT_TRUE(AddSym("LEN", "7"));
    EXPECT_EQ(SymCnt, count);
    EXPECT_EQ(SymFind("len"), slot);
    EXPECT_EQ(SymTab.Name[slot], "Len");
    EXPECT_EQ(SymTab.Val[slot], 7);
    EXPECT_EQ(SymTab.Lit[slot], 7);
    EXPECT_TRUE(dialogs.messages().empty());

    // With the grid editor chosen a second definition is reported.
    EditorChoice = 3;
    // The definition is reported but still carried out, so the result stays true.
    ASSERT_TRUE(AddSym("len", "8"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(
        dialogs.messages()[0],
        "SYmbol 'LEN' defined twice or more, this is\nincompatible with currently selected Nec-editor.\n\n"
        "(See Zemio help <F1-key> for more info.)");
}

// The warning used to come when the last slot was filled; it now comes when
// an addition is refused, once until the table has room again.
TEST_F(ParserTest, CapacityWarningOnlyWhenTheTableWouldOverflow) {
    MaxSymbols = 3;
    // Init drops the x of SetUp as well, so all three rows are free.
    PARSER::Init();
    ASSERT_TRUE(AddSym("a", "1"));
    ASSERT_TRUE(AddSym("b", "2"));
    ASSERT_TRUE(AddSym("c", "3"));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(AddSym("d", "4"));
    EXPECT_EQ(
        dialogs.messages(),
        std::vector<std::string>{"Max-number of 3 SYmbols exceeded,\n\nIncrease setting: 'Max-nr symbols'."});
    // The warning was already given for this full table, so the second refusal is silent.
    EXPECT_FALSE(AddSym("e", "5"));
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(SymCnt, 3);
    // Replacing still works in a full table.
    EXPECT_TRUE(AddSym("B", "9"));
    EXPECT_EQ(SymTab.Val[2], 9);
    // An undefined name in a full table is still reported, though not added.
    EXPECT_EQ(PARSER::Calc("zz+1"), 1);
    EXPECT_EQ(dialogs.messages().back(), "Parser: Constant 'zz' not found.");
    EXPECT_EQ(SymCnt, 3);
    // Room again (a pre-processing run starts from the predefined symbols).
    SymCnt = 2;
    EXPECT_TRUE(AddSym("f", "6"));
    EXPECT_FALSE(AddSym("g", "7"));
    EXPECT_EQ(dialogs.messages().size(), 3u);
}

TEST_F(ParserTest, InitEmptiesTheTableAndTheOptimizerCount) {
    OptNVar = 4;
    PARSER::Init();
    EXPECT_EQ(SymCnt, 0);
    EXPECT_EQ(OptNVar, 0);
    // The table has 64 rows and an unused row 0, which lets SymFind return 0 for a name it does
    // not find.
    EXPECT_EQ(SymTab.Name.size(), 65u);
    EXPECT_EQ(SymFind("x"), 0);
}

TEST_F(ParserTest, PredefinedSymbolsFile) {
    PARSER::Init();
    ReadSymbols(testsupport::DataPath("model/symbols.txt").string());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(SymPre, 4);
    EXPECT_EQ(SymCnt, 4);
    EXPECT_NEAR(SymTab.Val[SymFind("c0")], 299.792458, 1e-12);
    // The value is a quotient, about 21.11, so it is compared with the same division and not with
    // a rounded number.
    EXPECT_NEAR(SymTab.Val[SymFind("wl")], 299.792458 / 14.2, 1e-12);
    EXPECT_NEAR(SymTab.Val[SymFind("awg12")], 0.0010265, 1e-12);
    EXPECT_EQ(SymTab.Name[SymFind("f0")], "f0");
    for (int i = 1; i <= SymCnt; ++i) EXPECT_EQ(SymTab.IsLit[i], 0) << SymTab.Name[i];
    EXPECT_EQ(SymFind("skipped"), 0);
    EXPECT_EQ(SymFind("empty"), 0);
}

TEST_F(ParserTest, MissingSymbolsFileIsReported) {
    PARSER::Init();
    testsupport::TempRoot root;
    ReadSymbols((root / "data/symbols.txt").string());
    EXPECT_EQ(SymPre, 0);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "ERROR");
}

}  // namespace
