// The check under every editor's save, on its own: a card moved to
// another wire or place, or into another group, by a follow step that went
// wrong is named by its line as read; the right follow step, the user's own
// edit and a save with no change are let through.
#include "model/SaveCheck.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/core/Dialogs.h"

namespace {

using Lines = std::vector<std::string>;

// A written deck: each line stands for the line read at its index in from
// (-1 added); the lines of edited are the user's edits.
std::vector<WrittenLine> Written(const Lines& lines, const std::vector<int>& from,
                                 const std::vector<int>& edited) {
    std::vector<WrittenLine> out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.push_back({lines[i], from[i],
                       std::find(edited.begin(), edited.end(), static_cast<int>(i)) != edited.end()});
    return out;
}

std::vector<int> Same(std::size_t n) {
    std::vector<int> from;
    for (std::size_t i = 0; i < n; ++i) from.push_back(static_cast<int>(i));
    return from;
}

struct Case {
    const char* what;
    Lines read, written;
    std::vector<int> from, edited;  // from empty: line i stands for line i
    Lines named;
};

TEST(SaveCheckTest, NamesTheCardsAWrongFollowStepMoved) {
    const Lines two{"GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001", "GE 0"};
    const Lines oneTag{"GW 1 13 0 0 -0.5 0 0 0 0.001", "GW 1 13 0 0 0 0 0 0.5 0.001", "GE 0",
                       "EX 0 1 20 0 1 0"};
    const Lines copies{"GW 1 9 0 0 -0.25 0 0 0.25 0.001", "GM 0 5 0 0 0 0.3 0 0", "GE 0", "EX 0 1 50 0 1 0"};
    const Lines pct{"GW 2 9 0 0 -0.3 0 0 0.3 0.001", "GW 2 5 0.25 0 -0.3 0.25 0 0.3 0.001", "GE 0",
                    "LD 4 2 50% 50% 10 0", "EX 0 2 3 0 1 0"};
    const auto with = [](Lines deck, std::size_t at, const std::string& line) {
        deck[at] = line;
        return deck;
    };
    const auto plus = [](Lines deck, const Lines& more) {
        deck.insert(deck.end(), more.begin(), more.end());
        return deck;
    };
    const Lines byNumber = plus(two, {"EX 0 0 12 0 1 0", "CP 0 5 0 14"});
    const Lines groups =
        plus(two, {"LD 4 2 5 5 500 0", "EX 0 1 5 0 1 0", "LD 4 1 2 2 40 0", "FR 0 1 0 0 250"});
    const Lines symbols = plus({"SY s=12"}, plus(two, {"EX 0 0 s 0 1 0"}));
    const std::vector<Case> cases{
        {"no edit", groups, groups, {}, {}, {}},
        {"a count raised, structure numbers followed",
         byNumber,
         with(with(with(byNumber, 0, "GW 1 11 0 0 -0.3 0 0 0.3 0.001"), 3, "EX 0 0 14 0 1 0"), 4,
              "CP 0 5 0 16"),
         {},
         {0},
         {}},
        {"a count raised, structure numbers left",
         byNumber,
         with(byNumber, 0, "GW 1 11 0 0 -0.3 0 0 0.3 0.001"),
         {},
         {0},
         {"EX 0 0 12 0 1 0", "CP 0 5 0 14"}},
        {"a count raised, a symbol left",
         symbols,
         with(symbols, 1, "GW 1 11 0 0 -0.3 0 0 0.3 0.001"),
         {},
         {1},
         {"EX 0 0 s 0 1 0"}},
        {"the user moved the source himself", byNumber, with(byNumber, 3, "EX 0 0 3 0 1 0"), {}, {3}, {}},
        {"a count lowered, the place kept along the wire",
         plus(two, {"LD 4 1 5 5 10 0"}),
         with(with(plus(two, {"LD 4 1 5 5 10 0"}), 0, "GW 1 19 0 0 -0.3 0 0 0.3 0.001"), 3,
              "LD 4 1 10 10 10 0"),
         {},
         {0},
         {}},
        {"a wire cut in two, its source's number kept on the first piece",
         plus(two, {"EX 0 1 5 0 1 0"}),
         {"GW 1 5 0 0 -0.3 0 0 0 0.001", "GW 3 5 0 0 0 0 0 0.3 0.001", two[1], two[2], "EX 0 1 5 0 1 0"},
         {0, -1, 1, 2, 3},
         {},
         {"EX 0 1 5 0 1 0"}},
        {"a wire's count edited with its numbers written anew, the source's number kept",
         plus(two, {"EX 0 1 5 0 1 0"}),
         {"GW 1 7 0 0 -.3 0 0 .3 1e-3", two[1], two[2], "EX 0 1 5 0 1 0"},
         {},
         {0},
         {}},
        {"a shared tag's second wire retagged, the source followed",
         oneTag,
         with(with(oneTag, 1, "GW 5 13 0 0 0 0 0 0.5 0.001"), 3, "EX 0 5 7 0 1 0"),
         {},
         {1},
         {}},
        {"a shared tag's second wire retagged, the source's number kept",
         oneTag,
         with(with(oneTag, 1, "GW 5 13 0 0 0 0 0 0.5 0.001"), 3, "EX 0 5 20 0 1 0"),
         {},
         {1},
         {"EX 0 1 20 0 1 0"}},
        {"a copied wire's count raised, the source on the same copy",
         copies,
         with(with(copies, 0, "GW 1 11 0 0 -0.25 0 0 0.25 0.001"), 3, "EX 0 1 60 0 1 0"),
         {},
         {0},
         {}},
        {"a copied wire's count raised, the source left",
         copies,
         with(copies, 0, "GW 1 11 0 0 -0.25 0 0 0.25 0.001"),
         {},
         {0},
         {"EX 0 1 50 0 1 0"}},
        {"a percent on a shared tag, its wire moved after the other",
         pct,
         {pct[1], pct[0], pct[2], pct[3], pct[4]},
         {1, 0, 2, 3, 4},
         {},
         {"LD 4 2 50% 50% 10 0", "EX 0 2 3 0 1 0"}},
        {"two groups of loads written as one",
         groups,
         {groups[0], groups[1], groups[2], groups[3], groups[5], groups[4], groups[6]},
         {0, 1, 2, 3, 5, 4, 6},
         {},
         {"LD 4 2 5 5 500 0", "LD 4 1 2 2 40 0"}},
        {"the user deleted the wire card, its source left",
         byNumber,
         {byNumber[1], byNumber[2], byNumber[3], byNumber[4]},
         {1, 2, 3, 4},
         {},
         {"EX 0 0 12 0 1 0", "CP 0 5 0 14"}},
        {"the wires written anew, a symbol tag as its number",
         plus({"SY t=2"}, two),
         {"SY t=2", "GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001", "GE 0",
          "EX 0 0 12 0 1 0"},
         {0, -1, -1, 3, -1},
         {},
         {}},
        {"the second wire deleted, the first written anew",
         plus(two, {"EX 0 0 3 0 1 0", "LD 4 2 2 2 10 0"}),
         {"GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GE 0", "EX 0 0 3 0 1 0", "LD 4 2 2 2 10 0"},
         {-1, 2, 3, 4},
         {},
         {"LD 4 2 2 2 10 0"}},
        {"copies written out as wire cards",
         copies,
         {copies[0], "GW 1 9 0.3 0 -0.25 0.3 0 0.25 0.001", copies[2], "EX 0 1 12 0 1 0"},
         {0, -1, 2, 3},
         {},
         {}},
        // A number past the structure's end names no segment: a wire added
        // after the last one leaves it naming none, or brings it to life.
        {"a wire added, a number past the end still past it",
         plus(two, {"CP 0 30 0 1"}),
         {two[0], two[1], "GW 7 3 0 0 16 1 0 0 0.001", two[2], "CP 0 30 0 1"},
         {0, 1, -1, 2, 3},
         {},
         {}},
        {"a wire added, a number past the end now on it",
         plus(two, {"CP 0 20 0 1", "EX 0 0 19 0 1 0"}),
         {two[0], two[1], "GW 7 3 0 0 16 1 0 0 0.001", two[2], "CP 0 20 0 1", "EX 0 0 19 0 1 0"},
         {0, 1, -1, 2, 3, 4},
         {},
         {"CP 0 20 0 1", "EX 0 0 19 0 1 0"}},
        {"a wire that cannot be worked out stops the check",
         plus({"GW 1 n 0 0 -0.3 0 0 0.3 0.001", "GE 0"}, {"EX 0 0 3 0 1 0"}),
         {"GW 1 m 0 0 -0.3 0 0 0.3 0.001", "GE 0", "EX 0 0 3 0 1 0"},
         {},
         {0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> from = c.from.empty() ? Same(c.written.size()) : c.from;
        EXPECT_EQ(MovedCards(c.read, Written(c.written, from, c.edited)), c.named);
    }
}

// An editor that keeps lines as read counts a line whose text changed as
// edited; the question's default keeps the file.
TEST(SaveCheckTest, LinesKeptAsReadAndTheQuestion) {
    const Lines read{"GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                     "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
                     "GE 0",
                     "LD 4 2 5 5 500 0",
                     "EX 0 1 5 0 1 0",
                     "LD 4 1 2 2 40 0"};
    // The source between the groups deleted: both loads now stand in one.
    const Lines lines{read[0], read[1], read[2], read[3], read[5]};
    const std::vector<WrittenLine> written = LinesFrom(read, lines, {0, 1, 2, 3, 5});
    EXPECT_THAT(MovedCards(read, written), ::testing::ElementsAre("LD 4 2 5 5 500 0", "LD 4 1 2 2 40 0"));
    // A load retyped is the user's: only the other is named.
    const std::vector<WrittenLine> retyped =
        LinesFrom(read, {read[0], read[1], read[2], "LD 4 2 6 6 500 0", read[5]}, {0, 1, 2, 3, 5});
    EXPECT_THAT(MovedCards(read, retyped), ::testing::ElementsAre("LD 4 1 2 2 40 0"));

    platform::ScriptedDialogs dialogs;
    EXPECT_TRUE(MovedCardsAccepted({}, "t"));
    EXPECT_TRUE(dialogs.calls.empty());
    // Unanswered, the question takes its default.
    EXPECT_FALSE(MovedCardsAccepted({"LD 4 1 2 2 40 0"}, "t"));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_THAT(dialogs.calls[0].text, ::testing::HasSubstr("\nLD 4 1 2 2 40 0\n"));
    dialogs.msgAnswers.push_back(platform::AnsYes);
    EXPECT_TRUE(MovedCardsAccepted({"LD 4 1 2 2 40 0"}, "t"));
}

}  // namespace
