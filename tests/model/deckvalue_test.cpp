// What the deck editors' boxes and cells take for a deck value: one number
// in range, or an expression whose names the deck or the predefined symbols
// define; the message names the box, what was typed and a name no symbol
// defines.
#include "model/DeckValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Parser.h"
#include "model/Symbols.h"
#include "platform/core/Dialogs.h"
#include "support/Nonsense.h"

namespace {

class DeckValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        MaxSymbols = 64;
        PARSER::Init();
        ASSERT_TRUE(AddSym("c0", "299.8"));  // a predefined symbol
        SymPre = SymCnt;
        ASSERT_TRUE(AddSym("stale", "1"));  // one of a deck read before: not this deck's
    }
    platform::ScriptedDialogs dialogs;
};

TEST_F(DeckValueTest, NumbersInRangeAndExpressionsOfKnownNames) {
    const std::vector<SyAssignment> symbols{{"len", "10"}, {" H ", "len / 4"}, {"n", "h * 2 + 1"}};
    const TypedRange segs = IntFieldTyped("Segs", 1), freq = FreqTyped("Start MHz");
    struct Case {
        std::string text;
        const TypedRange& range;
        bool taken;
        const char* unknown;
    };
    const Case cases[] = {
        {"21", segs, true, ""},
        {"+21", segs, true, ""},
        {"0", segs, false, ""},    // below the range
        {"1e1", segs, false, ""},  // the engine's integer field reads digits alone
        {"1.5", segs, false, ""},
        {"21.0", segs, false, ""},
        {"1e30", freq, true, ""},
        {"1e", freq, false, ""},  // an exponent without digits
        {"1e+", freq, false, ""},
        {"2*1e", freq, false, ""},
        {"len/2", segs, true, ""},
        {"h * 2 + LEN", freq, true, ""},
        {"n mod 3 + 5", segs, true, ""},
        {"len / 4", segs, true, ""},    // 2.5, written 3
        {"len / 40", segs, false, ""},  // 0.25, written 0
        {"len - 11", freq, false, ""},  // its value is outside the range
        {"-14+0", freq, false, ""},
        {"1 / (len - 10)", freq, false, ""},  // cannot be worked out
        {"5mm", freq, true, ""},
        {"3'", freq, true, ""},
        {"c0 / 14", freq, true, ""},
        {"sin(30)*len", freq, true, ""},
        {"abc", freq, false, "abc"},
        {"0x10", freq, false, "x10"},
        {"len + stale", freq, false, "stale"},
        {"5 mmm", freq, false, "mmm"},
        {"1,5", freq, false, ""},
        {"len 2", freq, false, ""},
        {"rnd(1) + 1", freq, true, ""},
    };
    // A symbol that cannot be worked out makes every value built on it one
    // that cannot be worked out, not 0.
    for (const char* text : {"nan", "1e999", "1e-400", "zz*2", "1e200*1e200", "1/0"}) {
        SCOPED_TRACE(text);
        const std::vector<SyAssignment> broken{{"len", "10"}, {"q", text}, {"p", "q+1"}};
        std::string unknown;
        EXPECT_FALSE(DeckValueTaken("q*2", freq, broken, unknown));
        EXPECT_FALSE(DeckValueTaken("p", freq, broken, unknown));
        EXPECT_TRUE(DeckValueTaken("len*2", freq, broken, unknown));
    }
    const double lastRandom = PARSER::Calc("rnd(0)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string unknown = "?";
        EXPECT_EQ(DeckValueTaken(c.text, c.range, symbols, unknown), c.taken);
        EXPECT_EQ(unknown, c.unknown);
    }
    // Nothing that no number box may take, whatever the symbols.
    for (const std::string& text : testsupport::NonsenseTyped()) {
        SCOPED_TRACE(text.substr(0, 12));
        std::string unknown;
        EXPECT_FALSE(DeckValueTaken(text, AnyTyped("X1"), symbols, unknown));
    }
    // Judging and working out show nothing, define nothing and leave the
    // parser's state and random sequence as they were.
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(SymFind("abc"), 0);
    EXPECT_EQ(SymFind("len"), 0);
    EXPECT_EQ(PARSER::ParseMsgCnt, 0);
    EXPECT_EQ(PARSER::Calc("rnd(0)"), lastRandom);
    EXPECT_EQ(
        DeckValueRefusal("0x10", "0x10", segs, symbols),
        "Not taken for Segs: 0x10\nIt takes a whole number from 1 to 32767 in digits, or an expression of "
        "numbers and symbols.\n'x10' is no symbol of the deck.");
    EXPECT_EQ(DeckValueRefusal("-14+0", "-14+0", freq, symbols),
              "Not taken for Start MHz: -14+0\nIt takes a number above 0, up to 1E+30, or an expression of "
              "numbers and symbols.\nThe expression gives -14.");
    EXPECT_EQ(DeckValueRefusal("50%", "len", segs, symbols), "");
}

TEST_F(DeckValueTest, TheAssignmentsOfTheDecksSyCards) {
    const std::vector<SyAssignment> symbols =
        DeckSymbols({"CM sy len=3", "SY len=10.05, h=10", "GW 1 3 0 0 0 0 0 h .001", "sy Ba = 2*len"});
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0].name, "len");
    EXPECT_EQ(symbols[0].text, "10.05");
    EXPECT_EQ(symbols[2].name, "Ba");
    EXPECT_EQ(symbols[2].text, "2*len");
}

}  // namespace
