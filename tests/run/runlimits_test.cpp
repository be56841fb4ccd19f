// Decks the engine cannot compute, judged on the working deck's text.
#include "run/RunLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs each deck through EngineCannotCompute and checks the returned text: empty lets the deck go
// to the engine, anything else is the refusal shown to the user.
TEST(RunLimits, RefusesOnlyWhatTheEngineCannotCompute) {
    struct Case {
        const char* name;
        std::vector<std::string> deck;
        std::string refusedCard;  // "" when the engine is to judge the deck, "-" no structure
    };
    // Worked values: three linear steps from 1 by -0.5 give 1, 0.5 and 0, so the last is refused,
    // while 40 steps multiplied by 0.5 end near 1.8e-12, still positive. Scaling 1e300 by 1e10, or
    // 1e308 by 2, passes the largest double, about 1.8e308; the refusal then quotes the geometry
    // card, not the GS card.
    const Case cases[] = {
        {"a plain run", {"GW 1 5 0 0 0 0 0 1 .001", "GE 0", "FR 0 3 0 0 14 0.5", "XQ", "EN"}, ""},
        {"linear steps that reach 0", {"GW 1 5 0 0 0 0 0 1 .001", "FR 0 3 0 0 1 -0.5"}, "FR 0 3 0 0 1 -0.5"},
        {"multiplicative steps stay above 0", {"GW 1 5 0 0 0 0 0 1 .001", "FR 1 40 0 0 1 0.5"}, ""},
        {"a missing step count is one step",
         {"GW 1 5 0 0 0 0 0 1 .001", "FR 0 0 0 0 -1 0"},
         "FR 0 0 0 0 -1 0"},
        {"a large wire within range", {"GW 1 5 0 0 0 0 0 1e150 .001", "FR 0 1 0 0 14 0"}, ""},
        {"GS makes a coordinate infinite",
         {"GW 1 5 0 0 0 0 0 1e300 .001", "GS 0 0 1e10", "FR 0 1 0 0 14 0"},
         "GW 1 5 0 0 0 0 0 1e300 .001"},
        {"GS below 1 never refuses", {"GW 1 5 0 0 0 0 0 1 1e300", "GS 0 0 .001", "FR 0 1 0 0 14 0"}, ""},
        {"patch corner", {"SP 0 0 1e308 0 0 0 0 0", "GS 0 0 2", "FR 0 1 0 0 14 0"}, "SP 0 0 1e308 0 0 0 0 0"},
        {"no wire and no patch", {"CM words", "CE", "GM 0 0 0 0 0 0 0 5", "FR 0 1 0 0 14 0", "XQ"}, "-"},
        {"cards after EN are not read", {"GW 1 5 0 0 0 0 0 1 .001", "EN", "FR 0 1 0 0 -5 0"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = EngineCannotCompute(c.deck);
        if (c.refusedCard.empty()) {
            EXPECT_EQ(why, "");
        } else if (c.refusedCard == "-") {
            // No single card is at fault here, so the whole message is compared.
            EXPECT_EQ(why,
                      "The deck holds no wire and no patch: there is nothing to compute; no engine ran.");
        } else {
            // rfind from position 0 matches only at the very start, so the message must open with
            // the quoted card.
            EXPECT_EQ(why.rfind("'" + c.refusedCard + "': ", 0), 0u) << why;
            EXPECT_NE(why.find("no engine ran."), std::string::npos) << why;
        }
    }
}

}  // namespace
