// The check under every editor's save, on its own: a card moved to
// another wire or place, or into another group, by a follow step that went
// wrong is named by its line as read; the right follow step, the user's own
// edit and a save with no change are let through.
#include "model/SaveCheck.h"

#include <gmock/gmock.h>

#include <complex>
#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "editors/SegEditCases.h"
#include "platform/core/Dialogs.h"
#include "support/Nec2c.h"
#include "support/TestRoot.h"

namespace {

using Lines = std::vector<std::string>;

struct Case {
    const char* what;
    Lines read, written;
    std::vector<int> from;    // empty: line i stands for line i; -1 added by the user
    std::vector<int> edited;  // the written lines whose changed fields the user typed
    Lines named;
    std::vector<int> deleted = {};  // lines read the user deleted
    std::vector<int> editor = {};   // written lines (from -1) the editor added itself
};

SaveEdits Edits(const Case& c) {
    SaveEdits edits{{}, c.deleted, {}};
    for (std::size_t i = 0; i < c.written.size(); ++i) {
        const int at = c.from.empty() ? static_cast<int>(i) : c.from[i];
        const auto has = [i](const std::vector<int>& list) {
            return std::find(list.begin(), list.end(), static_cast<int>(i)) != list.end();
        };
        const std::vector<int> typed = at >= 0 && has(c.edited)
                                           ? ChangedFields(c.read[static_cast<std::size_t>(at)], c.written[i])
                                           : std::vector<int>{};
        edits.lines.push_back({c.written[i], at, typed, at < 0 && !has(c.editor)});
    }
    return edits;
}

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MovedCards(c.read, Edits(c)), c.named);
    }
}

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
    const Lines reversed = plus(two, {"LD 4 2 3 3 10 0", "EX 0 2 5 0 1 0"});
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
        // A wire's ends swapped (Reverse wire) lies where it lay; its
        // numbers count from the other end, so a number kept off its middle
        // is another point.
        {"a wire's ends swapped, the load's number kept",
         reversed,
         with(reversed, 1, "GW 2 9 0.25 0 0.3 0.25 0 -0.3 0.001"),
         {},
         {1},
         {"LD 4 2 3 3 10 0"}},
        {"a wire's ends swapped, the load on its point",
         reversed,
         with(with(reversed, 1, "GW 2 9 0.25 0 0.3 0.25 0 -0.3 0.001"), 3, "LD 4 2 7 7 10 0"),
         {},
         {1},
         {}},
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
         {"LD 4 2 5 5 500 0"}},
        {"the user deleted the wire card, its source left",
         byNumber,
         {byNumber[1], byNumber[2], byNumber[3], byNumber[4]},
         {1, 2, 3, 4},
         {},
         {"EX 0 0 12 0 1 0", "CP 0 5 0 14"},
         {0}},
        {"the editor dropped a wire card",
         byNumber,
         {byNumber[1], byNumber[2], byNumber[3], byNumber[4]},
         {1, 2, 3, 4},
         {},
         {two[0], "EX 0 0 12 0 1 0", "CP 0 5 0 14"}},
        {"the wires written anew by the editor",
         plus({"SY t=2"}, plus(two, {"EX 0 0 12 0 1 0"})),
         {"SY t=2", "GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GW 2 9 .25 0 -.3 .25 0 .3 1e-3", "GE 0",
          "EX 0 0 12 0 1 0"},
         {0, -1, -1, 3, 4},
         {},
         {},
         {},
         {1, 2}},
        {"the second wire deleted, the first written anew",
         plus(two, {"EX 0 0 3 0 1 0", "LD 4 2 2 2 10 0"}),
         {"GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GE 0", "EX 0 0 3 0 1 0", "LD 4 2 2 2 10 0"},
         {-1, 2, 3, 4},
         {},
         {"LD 4 2 2 2 10 0"},
         {1},
         {0}},
        // The copies of a GM card written out as the wires they are: the
        // same antenna, nothing named; a copy lost names the card.
        {"copies written out as wire cards",
         copies,
         {copies[0], "GW 1 9 0.3 0 -0.25 0.3 0 0.25 0.001", "GW 1 9 0.6 0 -0.25 0.6 0 0.25 0.001",
          "GW 1 9 0.9 0 -0.25 0.9 0 0.25 0.001", "GW 1 9 1.2 0 -0.25 1.2 0 0.25 0.001",
          "GW 1 9 1.5 0 -0.25 1.5 0 0.25 0.001", copies[2], copies[3]},
         {0, -1, -1, -1, -1, -1, 2, 3},
         {},
         {},
         {},
         {1, 2, 3, 4, 5}},
        {"copies written out, one of them lost",
         copies,
         {copies[0], "GW 1 9 0.3 0 -0.25 0.3 0 0.25 0.001", copies[2], "EX 0 1 12 0 1 0"},
         {0, -1, 2, 3},
         {},
         {copies[1], copies[3]},
         {},
         {1}},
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
    Check(cases);
}

// What the engine builds is judged whole: every structure, the symbols in
// the order the deck defines them, the cards in force in each run, the
// cards the editor adds or drops; and only what changes it is named.
TEST(SaveCheckTest, JudgesTheCardsInForceInEveryRun) {
    const Lines two{"GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001", "GE 0"};
    const auto plus = [](Lines deck, const Lines& more) {
        deck.insert(deck.end(), more.begin(), more.end());
        return deck;
    };
    const auto with = [](Lines deck, std::size_t at, const std::string& line) {
        deck[at] = line;
        return deck;
    };
    const auto without = [](Lines deck, std::size_t at) {
        deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(at));
        return deck;
    };
    const auto counting = [](std::size_t n, std::size_t gap) {
        std::vector<int> from;
        for (std::size_t i = 0; i < n; ++i) from.push_back(static_cast<int>(i < gap ? i : i + 1));
        return from;
    };
    // Two runs, a load group each.
    const Lines runs = plus(
        two, {"EX 0 1 5 0 1 0", "LD 4 2 5 5 500 0", "FR 0 1 0 0 250", "XQ", "LD 4 1 2 2 40 0", "XQ", "EN"});
    // A second structure.
    const Lines nx = plus(two, {"EX 0 1 5 0 1 0", "FR 0 1 0 0 250", "XQ", "NX",
                                "GW 1 11 0 0 -0.3 0 0 0.3 0.001", "GW 2 11 0.25 0 -0.3 0.25 0 0.3 0.001",
                                "GE 0", "EX 0 1 6 0 1 0", "EX 0 0 17 0 1 0", "FR 0 1 0 0 250", "XQ", "EN"});
    const Lines sy = plus({"SY f=5"}, plus(two, {"EX 0 1 f 0 1 0", "SY f=8", "LD 4 2 f f 50 0", "XQ"}));
    const Lines cp = {two[0],
                      two[1],
                      "GW 3 9 0.5 0 -0.3 0.5 0 0.3 0.001",
                      "GE 0",
                      "FR 0 1 0 0 250",
                      "CP 1 5 2 5",
                      "CP 3 5 0 0",
                      "EX 0 1 5 0 1 0",
                      "XQ",
                      "EX 0 2 5 0 1 0",
                      "XQ",
                      "EX 0 3 5 0 1 0",
                      "XQ"};
    const Lines metal = plus(two, {"LD 5 0 0 0 5.8e7", "EX 0 1 5 0 1 0", "XQ"});
    const Lines gm = {"GW 1 9 0 0 -0.25 0 0 0.25 0.001",
                      "GM 1 1 0 0 0 0.3 0 0",
                      "GE 0",
                      "LD 5 0 0 0 5.8e7",
                      "TL 1 5 2 5 50 0",
                      "EX 0 1 5 0 1 0",
                      "XQ"};
    const std::vector<Case> cases{
        {"a load group of the second run written into the first",
         runs,
         {two[0], two[1], two[2], runs[3], runs[4], runs[7], runs[5], runs[6], runs[8], runs[9]},
         {0, 1, 2, 3, 4, 7, 5, 6, 8, 9},
         {},
         {"LD 4 1 2 2 40 0", "XQ"}},
        // A run card cut and pasted (or deleted) so that the first run's
        // load is replaced before any run: the 500 ohm run is gone, and
        // the second XQ solves nothing anew (or the first is gone).
        {"the first run's XQ cut and pasted after the second run's load",
         runs,
         {two[0], two[1], two[2], runs[3], runs[4], runs[5], runs[7], runs[6], runs[8], runs[9]},
         {0, 1, 2, 3, 4, 5, 7, -1, 8, 9},
         {},
         {"LD 4 2 5 5 500 0", "LD 4 1 2 2 40 0", "XQ"},
         {6}},
        {"the first run's XQ deleted",
         runs,
         without(runs, 6),
         counting(runs.size() - 1, 6),
         {},
         {"LD 4 2 5 5 500 0", "XQ"},
         {6}},
        // The run that solved the same loads a second time is gone: one
        // table less.
        {"the first run's XQ deleted, the later group the very same load",
         with(runs, 7, runs[4]),
         without(with(runs, 7, runs[4]), 6),
         counting(runs.size() - 1, 6),
         {},
         {"XQ"},
         {6}},
        {"an XQ added by the user between the load groups",
         runs,
         {two[0], two[1], two[2], runs[3], runs[4], runs[5], runs[6], "XQ", runs[7], runs[8], runs[9]},
         {0, 1, 2, 3, 4, 5, 6, -1, 7, 8, 9},
         {},
         {}},
        {"the second structure's source moved to another tag",
         nx,
         with(nx, 10, "EX 0 5 6 0 1 0"),
         {},
         {},
         {"EX 0 1 6 0 1 0"}},
        {"a wire of the second structure deleted, its tag-0 source moved",
         nx,
         without(nx, 8),
         counting(nx.size() - 1, 8),
         {},
         {"EX 0 0 17 0 1 0"},
         {8}},
        {"the second structure's counts raised, its sources followed",
         nx,
         with(with(with(nx, 7, "GW 1 13 0 0 -0.3 0 0 0.3 0.001"), 10, "EX 0 1 7 0 1 0"), 11,
              "EX 0 0 19 0 1 0"),
         {},
         {7},
         {}},
        {"symbols moved before the cards that read them",
         sy,
         {sy[0], sy[5], sy[1], sy[2], sy[3], sy[4], sy[6], sy[7]},
         {0, 5, 1, 2, 3, 4, 6, 7},
         {},
         {"EX 0 1 f 0 1 0"}},
        {"a symbol given a new value by the user", sy, with(sy, 5, "SY f=7"), {}, {5}, {}},
        // A moved SY line changes which definition a card reads; only the
        // definition typed anew is the user's, and only where it is read.
        {"a symbol cut and pasted below the card that read it",
         sy,
         {sy[0], sy[1], sy[2], sy[3], sy[4], sy[6], sy[5], sy[7]},
         {0, 1, 2, 3, 4, 6, -1, 7},
         {},
         {"LD 4 2 f f 50 0"},
         {5}},
        {"the first symbol typed anew, the second moved below its reader",
         sy,
         {"SY f=6", sy[1], sy[2], sy[3], sy[4], sy[6], sy[5], sy[7]},
         {0, 1, 2, 3, 4, 6, 5, 7},
         {0},
         {"LD 4 2 f f 50 0"}},
        {"a symbol added by the user above the card",
         sy,
         {sy[0], sy[1], sy[2], sy[3], sy[4], sy[5], "SY f=7", sy[6], sy[7]},
         {0, 1, 2, 3, 4, 5, -1, 6, 7},
         {},
         {}},
        {"the first of two coupling cards dropped",
         cp,
         without(cp, 5),
         counting(cp.size() - 1, 5),
         {},
         {"CP 1 5 2 5"}},
        {"the first of two coupling cards deleted by the user",
         cp,
         without(cp, 5),
         counting(cp.size() - 1, 5),
         {},
         {},
         {5}},
        {"coupling cards kept, a wire added by the user",
         cp,
         plus({two[0], two[1], cp[2], "GW 4 9 0.75 0 -0.3 0.75 0 0.3 0.001"},
              Lines(cp.begin() + 3, cp.end())),
         {0, 1, 2, -1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {},
         {}},
        // A wire stretched and re-segmented: the source on the segment that
        // holds the point where it was fed, or its place along the wire.
        {"a wire stretched, its source kept on its point",
         metal,
         {"GW 1 22 0 0 -0.3 0 0 0.4 0.001", two[1], two[2], metal[3], "EX 0 1 10 0 1 0", metal[5]},
         {},
         {0},
         {}},
        {"a wire stretched, its source kept along it",
         metal,
         {"GW 1 22 0 0 -0.3 0 0 0.4 0.001", two[1], two[2], metal[3], "EX 0 1 12 0 1 0", metal[5]},
         {},
         {0},
         {}},
        {"a wire stretched, its source moved",
         metal,
         {"GW 1 22 0 0 -0.3 0 0 0.4 0.001", two[1], two[2], metal[3], "EX 0 1 5 0 1 0", metal[5]},
         {},
         {0},
         {"EX 0 1 5 0 1 0"}},
        {"a wire added to a deck with a load on every wire",
         metal,
         plus({two[0], two[1], "GW 3 9 0.5 0 -0.3 0.5 0 0.3 0.001"},
              {metal[2], metal[3], metal[4], metal[5]}),
         {0, 1, -1, 2, 3, 4, 5},
         {},
         {}},
        {"copies written out: loads, lines and sources as they were",
         gm,
         {gm[0], "GW 2 9 0.3 0 -0.25 0.3 0 0.25 0.001", gm[2], gm[3], gm[4], gm[5], gm[6]},
         {0, -1, 2, 3, 4, 5, 6},
         {},
         {},
         {},
         {1}},
        {"an extended kernel the editor added",
         metal,
         plus({two[0], two[1], two[2], "EK"}, {metal[3], metal[4], metal[5]}),
         {0, 1, 2, -1, 3, 4, 5},
         {},
         {"EK"},
         {},
         {3}},
        {"free space written out by the editor",
         metal,
         plus({two[0], two[1], two[2], "GN -1"}, {metal[3], metal[4], metal[5]}),
         {0, 1, 2, -1, 3, 4, 5},
         {},
         {},
         {},
         {3}},
    };
    Check(cases);
}

// A later group that holds the very cards of the group it replaces (same
// card, same place, same values) changes nothing the engine builds: no
// question. One that differs in any card still names the cards it puts
// out of force. nec2c judges each deck written against the deck read.
TEST(SaveCheckTest, AGroupReplacedByTheSameCardsIsNoChange) {
    const Lines wires{"CM t", "CE", "GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
                      "GE 0"};
    const auto deck = [&wires](const Lines& cards) {
        Lines all = wires;
        all.insert(all.end(), cards.begin(), cards.end());
        return all;
    };
    const Lines groups =
        deck({"LD 4 2 5 5 500 0", "EX 0 1 5 0 1 0", "LD 4 1 2 2 40 0", "FR 0 1 0 0 250", "XQ", "EN"});
    const Lines twice = deck({"LD 4 2 5 5 500 0", "EX 0 1 5 0 1 0", "LD 4 1 2 2 40 0", "EX 0 1 5 0 1 0",
                              "FR 0 1 0 0 250", "XQ", "EN"});
    const Lines again =
        deck({"EX 0 1 5 0 1 0", "LD 4 1 2 2 40 0", "EX 0 1 5 0 1 0", "FR 0 1 0 0 250", "XQ", "EN"});
    const Lines pair =
        deck({"EX 0 1 5 0 1 0", "EX 0 2 5 0 1 0", "LD 4 1 2 2 40 0", "FR 0 1 0 0 250", "XQ", "EN"});
    const Lines runs = deck({"EX 0 1 5 0 1 0", "FR 0 1 0 0 250", "XQ", "LD 4 1 2 2 40 0", "XQ", "EN"});
    // The deck as the card editor writes it: lines pasted before line at
    // (added by the user), or line at deleted.
    struct Written {
        Lines lines;
        std::vector<int> from;
    };
    const auto pasted = [](const Lines& read, std::size_t at, const Lines& lines) {
        Written w{read, {}};
        for (std::size_t i = 0; i < read.size(); ++i) w.from.push_back(static_cast<int>(i));
        w.lines.insert(w.lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
        w.from.insert(w.from.begin() + static_cast<std::ptrdiff_t>(at), lines.size(), -1);
        return w;
    };
    const auto erased = [](Written w, std::size_t at) {
        w.lines.erase(w.lines.begin() + static_cast<std::ptrdiff_t>(at));
        w.from.erase(w.from.begin() + static_cast<std::ptrdiff_t>(at));
        return w;
    };
    const auto deleted = [&](const Lines& read, std::size_t at) { return erased(pasted(read, 0, {}), at); };
    struct GroupCase {
        const char* what;
        Lines read;
        Written written;
        Lines named;
    };
    const std::vector<GroupCase> cases{
        {"a source copied into a group of its own after the load",
         groups,
         pasted(groups, 8, {"EX 0 1 5 0 1 0"}),
         {}},
        {"the copy on another segment", groups, pasted(groups, 8, {"EX 0 1 4 0 1 0"}), {"EX 0 1 5 0 1 0"}},
        {"the copy of another voltage", groups, pasted(groups, 8, {"EX 0 1 5 0 2 0"}), {"EX 0 1 5 0 1 0"}},
        {"the later of two groups of the same source deleted", twice, deleted(twice, 8), {}},
        {"the earlier of two such groups deleted", again, deleted(again, 5), {}},
        {"one of a group of two sources copied after the load",
         pair,
         pasted(pair, 8, {"EX 0 1 5 0 1 0"}),
         {"EX 0 1 5 0 1 0", "EX 0 2 5 0 1 0"}},
        {"both copied, in their order", pair, pasted(pair, 8, {"EX 0 1 5 0 1 0", "EX 0 2 5 0 1 0"}), {}},
        // The run prints the sources in the order of their cards.
        {"the two sources of a group cut and pasted the other way round",
         pair,
         erased(pasted(pair, 7, {"EX 0 1 5 0 1 0"}), 5),
         {"EX 0 1 5 0 1 0", "EX 0 2 5 0 1 0"}},
        {"the source copied into the second run", runs, pasted(runs, 9, {"EX 0 1 5 0 1 0"}), {}},
        {"another source in the second run", runs, pasted(runs, 9, {"EX 0 2 5 0 1 0"}), {"EX 0 1 5 0 1 0"}},
    };
    const testsupport::TempRoot root;
    const auto engine = [&root](const Lines& lines, const std::string& name) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        root.write(name + ".nec", text);
        return testsupport::Nec2cInputBlocks(
            testsupport::Nec2cListing(root / (name + ".nec"), root / (name + ".out")));
    };
    const auto same = [](const std::vector<std::vector<testsupport::Nec2cInput>>& a,
                         const std::vector<std::vector<testsupport::Nec2cInput>>& b) {
        const auto near = [](std::complex<double> x, std::complex<double> y) {
            return std::abs(x - y) <= 1e-6 * (1 + std::abs(x));
        };
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& p, const auto& q) {
            return std::equal(p.begin(), p.end(), q.begin(), q.end(), [&](const auto& x, const auto& y) {
                return x.tag == y.tag && x.seg == y.seg && near(x.v, y.v) && near(x.i, y.i) && near(x.z, y.z);
            });
        });
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MovedCards(c.read, LinesFrom(c.read, c.written.lines, c.written.from)), c.named);
        const auto read = engine(c.read, "read"), written = engine(c.written.lines, "written");
        if (read.empty()) continue;  // nec2c missing: reported by the listing
        EXPECT_EQ(same(read, written), c.named.empty());
    }
}

// A run card cut and pasted elsewhere, deleted or added, as the card
// editor writes it: a run that solves other cards, at another frequency,
// or is gone names the cards that act otherwise, or the run card of a run
// gone; a run that solves the same cards where it stands now names
// nothing. nec2c (through the run preparation, which adds an XQ after a
// deck whose last card is no run card) judges each deck written against
// the deck read; a run the user added himself keeps every run read.
class RunCardsTest : public decktest::DeckTest {};

TEST_F(RunCardsTest, ARunCardMovedIsJudgedByTheRunAtItsPlace) {
    REQUIRE_TOOL("nec2c");
    // A symbol defined again: the source reads 5, the load 8; in one run,
    // and with a run of the source alone before the load.
    const Lines& one = segedit::kSymbolAgain;
    Lines two(one.begin(), one.begin() + 7);
    two.insert(two.end(), {"FR 0 1 0 0 300", "XQ", "SY f=8", "LD 4 2 f f 50 0", "XQ", "EN"});
    // The deck read with line at cut and pasted before line to (to = the
    // size: not pasted), or an XQ typed before line to (at -1).
    const auto edited = [](const Lines& read, int at, std::size_t to) {
        Lines lines;
        std::vector<int> from;
        for (std::size_t i = 0; i <= read.size(); ++i) {
            if (i == to) {
                lines.push_back("XQ");
                from.push_back(-1);
            }
            if (i < read.size() && static_cast<int>(i) != at) {
                lines.push_back(read[i]);
                from.push_back(static_cast<int>(i));
            }
        }
        return LinesFrom(read, lines, from);
    };
    struct RunCase {
        const char* what;
        Lines read;
        SaveEdits written;
        Lines named;
        bool added = false;  // the user's own run: the runs read are kept
    };
    const std::vector<RunCase> cases{
        {"the XQ above the load's SY", one, edited(one, 10, 7), {"LD 4 2 f f 50 0", "FR 0 1 0 0 300"}},
        {"the XQ above the source",
         one,
         edited(one, 10, 6),
         {"EX 0 1 f 0 1 0", "LD 4 2 f f 50 0", "FR 0 1 0 0 300"}},
        {"the XQ above the frequency", one, edited(one, 10, 9), {"FR 0 1 0 0 300"}},
        {"the only XQ deleted: the run preparation runs the deck at its end",
         one,
         edited(one, 10, one.size() + 1),
         {}},
        {"the first XQ below the load's SY", two, edited(two, 8, 10), {}},
        {"the first XQ below the load", two, edited(two, 8, 11), {"LD 4 2 f f 50 0", "XQ"}},
        {"the first XQ deleted", two, edited(two, 8, two.size() + 1), {"XQ"}},
        {"the second XQ deleted: the run preparation runs the deck at its end",
         two,
         edited(two, 11, two.size() + 1),
         {}},
        {"the second XQ above the load: the deck's end solves it", two, edited(two, 11, 10), {}},
        {"the second XQ above the load's SY", two, edited(two, 11, 9), {}},
        {"an XQ typed after the last", two, edited(two, -1, 12), {}},
        {"an XQ typed above the source", two, edited(two, -1, 6), {}, true},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MovedCards(c.read, c.written), c.named);
        Lines written;
        for (const WrittenLine& w : c.written.lines) written.push_back(w.text);
        root.write("read.nec", decktest::CrLf(c.read));
        root.write("written.nec", decktest::CrLf(written));
        const segedit::Results read = segedit::Computed(root / "read.nec"),
                               now = segedit::Computed(root / "written.nec");
        ASSERT_FALSE(read.z.empty());
        if (!c.added) {
            EXPECT_EQ(segedit::SameResults(read, now), c.named.empty());
            continue;
        }
        // Every solution read is still computed, in its order.
        auto at = now.z.begin();
        for (const auto& z : read.z) at = std::find(at, now.z.end(), z);
        EXPECT_NE(at, now.z.end());
        EXPECT_GT(now.solutions.size(), read.solutions.size());
    }
}

// An editor that keeps lines as read (the card editor): a line whose text
// changed has its changed fields typed, a line read and not kept was
// deleted, a line of no line read was added by the user; the question's
// default keeps the file.
// The decks as the loader takes them: a file of no card line is no deck
// (an empty model), though beside a card line lines glued to a letter are
// cards (named as read: the letter their first field); CW is a straight
// wire as GW is.
TEST(SaveCheckTest, JudgesTheDeckAsTheLoaderReadsIt) {
    const Lines glued{"SYa=0", "GW 1 5 1 0 -1 1 0 1 0.001", "GWa 5 0 0 -1 0 0 1 0.001", "GE 0",
                      "EXa 0 8 0 1 0"};
    const Lines notes{"GRASS is green", "EXPERIMENT 2 5"};
    const Lines catenary{"CW 1 5 0 0 -1 0 0 1 0.001", "GE 0", "EX 0 1 3 0 1 0"};
    Check({
        {"the card lines deleted, glued lines left", glued, {glued[0], glued[2], glued[4]}, {0, 2, 4}, {},
         {"GW a 5 0 0 -1 0 0 1 0.001", "EX a 0 8 0 1 0"}, {1, 3}},
        {"a glued line beside a card line", glued, {glued[0], glued[2], glued[3], glued[4]}, {0, 2, 3, 4}, {},
         {"EX a 0 8 0 1 0"}, {1}},
        {"a file of no card saved as read", notes, notes, {}, {}, {}},
        {"a catenary wire's tag typed", catenary, {"CW 2 5 0 0 -1 0 0 1 0.001", catenary[1], catenary[2]},
         {}, {0}, {"EX 0 1 3 0 1 0"}},
    });
}

TEST(SaveCheckTest, LinesKeptAsReadAndTheQuestion) {
    const Lines read{"GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                     "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
                     "GE 0",
                     "LD 4 2 5 5 500 0",
                     "EX 0 1 5 0 1 0",
                     "LD 4 1 2 2 40 0",
                     "FR 0 1 0 0 250"};
    const auto named = [&](const Lines& lines, const std::vector<int>& from) {
        return MovedCards(read, LinesFrom(read, lines, from));
    };
    // The source between the groups deleted: the overridden load is in
    // force again; the other stays in force as it was.
    EXPECT_THAT(named({read[0], read[1], read[2], read[3], read[5], read[6]}, {0, 1, 2, 3, 5, 6}),
                ::testing::ElementsAre("LD 4 2 5 5 500 0"));
    // A load whose segment was typed is still judged on its group.
    EXPECT_THAT(named({read[0], read[1], read[2], "LD 4 2 6 6 500 0", read[5], read[6]}, {0, 1, 2, 3, 5, 6}),
                ::testing::ElementsAre("LD 4 2 5 5 500 0"));
    // The later load cut and pasted above the source: both loads in one group.
    EXPECT_THAT(
        named({read[0], read[1], read[2], read[3], read[5], read[4], read[6]}, {0, 1, 2, 3, -1, 4, 6}),
        ::testing::ElementsAre("LD 4 2 5 5 500 0"));
    // A load inserted after the source, of a new group: the later group
    // read is replaced by it.
    EXPECT_THAT(named({read[0], read[1], read[2], read[3], read[4], "LD 4 2 3 3 10 0", read[5], read[6]},
                      {0, 1, 2, 3, 4, -1, 5, 6}),
                ::testing::ElementsAre());
    EXPECT_THAT(named({read[0], read[1], read[2], read[3], read[4], "LD 4 2 3 3 10 0", "FR 0 1 0 0 250",
                       read[5], read[6]},
                      {0, 1, 2, 3, 4, -1, -1, 5, 6}),
                ::testing::ElementsAre());
    EXPECT_THAT(named({read[0], read[1], read[2], read[3], read[4], read[5], read[6], "LD 4 2 3 3 10 0"},
                      {0, 1, 2, 3, 4, 5, 6, -1}),
                ::testing::ElementsAre("LD 4 1 2 2 40 0"));
    // A value typed anew, the rest as read: nothing to ask.
    EXPECT_THAT(named({read[0], read[1], read[2], read[3], read[4], "LD 4 1 2 2 47 0", read[6]},
                      {0, 1, 2, 3, 4, 5, 6}),
                ::testing::ElementsAre());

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
