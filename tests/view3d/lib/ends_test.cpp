/*
 * Checks the class WireEnds gives each wire for its two ends, and the quality level it leaves in
 * Ctl3D.ScrQA. The rows must be set and the buffers sized first, since the level depends on the
 * vertex budget.
 */
#include "ModelFixture.h"

namespace {

using WireEndsTest = ModelTest;

TEST_F(WireEndsTest, EndsAreCappedOrBalledByHowTheyMeet) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<int> classes;
        int level;
    };
    // Bits 1 and 2 belong to a wire's first end, 4 and 8 to its second. A lone wire gives 5 = 1 +
    // 4; where two wires meet at an angle, the first gets 8 and the second 2.
    const std::vector<Case> cases = {
        {"free ends", {{0, 0, 0, 0, 0, 1}}, {5}, 2},
        {"angle",
         {{0, 0, 0, 1, 0, 0, 0.01, 1, 1, 0, 2}, {1, 0, 0, 1, 1, 0, 0.01, 2, 1, 1, 0}},
         {1 + 8, 2 + 4},
         2},
        {"in line, first thicker",
         {{0, 0, 0, 1, 0, 0, 0.02, 1, 1, 0, 2}, {1, 0, 0, 2, 0, 0, 0.01, 2, 1, 1, 0}},
         {1 + 4, 4},
         2},
        {"same wire at an angle",
         {{0, 0, 0, 1, 0, 0, 0.01, 1, 1, 0, 2, 7}, {1, 0, 0, 1, 1, 0, 0.01, 1, 1, 1, 0, 7}},
         {1, 4},
         2},
        {"junction", {{0, 0, 0, 0, 0, 1, 0.01, 1, 1, -3, 0}}, {2 + 4}, 2},
        {"reserved tag", {{0, 0, 0, 0, 0, 1, 0.01, 9800}}, {0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WirCnt = 0;
        SetRows(c.rows);
        InitSceneBuffers(10000, true);
        WireEnds(EndClass);
        ASSERT_EQ(EndClass.size(), c.rows.size() + 1);
        for (size_t k = 0; k < c.classes.size(); ++k)
            EXPECT_EQ(EndClass[k + 1], c.classes[k]) << "row " << k + 1;
        EXPECT_EQ(Ctl3D.ScrQA.Value, c.level);
    }
}

// At 16 vertices a tube, 312 tubes take 4992 and stay within half of 10000, while 313 drop to
// level 0; 11000 take 176000 of 200000.
TEST_F(WireEndsTest, TheQualityLevelKeepsTheStructureInHalfTheBudget) {
    struct Case {
        int rows;
        long budget;
        int level;
    };
    // 313 plain tubes need 5008 vertices: more than half of 10000.
    for (const Case c :
         {Case{312, 10000, 1}, Case{313, 10000, 0}, Case{100, 10000, 2}, Case{11000, 400000, 1}}) {
        SCOPED_TRACE(c.rows);
        std::vector<Row> rows;
        for (int i = 1; i <= c.rows; ++i) rows.push_back({double(i), 0, 0, double(i), 0, 1, 0.01, i});
        SetRows(rows);
        InitSceneBuffers(c.budget, true);
        WireEnds(EndClass);
        EXPECT_EQ(Ctl3D.ScrQA.Value, c.level);
    }
}

}  // namespace
