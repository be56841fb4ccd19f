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
    const std::vector<std::string> symbols{"len", " H "};
    const TypedRange segs{"Segs", 1};
    struct Case {
        std::string text;
        bool taken;
        const char* unknown;
    };
    const Case cases[] = {
        {"21", true, ""},        {"1e30", true, ""},        {"0", false, ""},  // below the range
        {"len/2", true, ""},     {"h * 2 + LEN", true, ""}, {"5mm", true, ""},
        {"3'", true, ""},        {"c0 / 14", true, ""},     {"sin(30)*len", true, ""},
        {"abc", false, "abc"},   {"0x10", false, "x10"},    {"len + stale", false, "stale"},
        {"5 mmm", false, "mmm"}, {"1,5", false, ""},        {"len 2", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string unknown = "?";
        EXPECT_EQ(DeckValueTaken(c.text, segs, symbols, unknown), c.taken);
        EXPECT_EQ(unknown, c.unknown);
    }
    // Nothing that no number box may take, whatever the symbols.
    for (const std::string& text : testsupport::NonsenseTyped()) {
        SCOPED_TRACE(text.substr(0, 12));
        std::string unknown;
        EXPECT_FALSE(DeckValueTaken(text, AnyTyped("X1"), symbols, unknown));
    }
    // Judging the form shows nothing and defines nothing.
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(SymFind("abc"), 0);
    EXPECT_EQ(DeckValueRefusal("0x10", segs, "x10"),
              "Not taken for Segs: 0x10\nIt takes a number from 1 to 1E+30, or an expression of numbers and "
              "symbols.\n'x10' is no symbol of the deck.");
}

TEST_F(DeckValueTest, TheNamesOfTheDecksSyCards) {
    EXPECT_EQ(DeckSymbols({"CM sy len=3", "SY len=10.05, h=10", "GW 1 3 0 0 0 0 0 h .001", "sy Ba = 2*len"}),
              (std::vector<std::string>{"len", "h", "Ba"}));
}

}  // namespace
