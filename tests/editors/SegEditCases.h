// One table of wire edits for both deck editors (the grid editor's
// geometry rows, the geometry editor's wires): each case a deck, one edit of
// a wire (a new segment count, a new tag, the wire deleted, an end moved),
// the same edit made by hand, and the cards the question before the save
// names by their lines. The saved deck and the hand edit are run through
// the run preparation (symbols and percent positions resolved) and nec2c,
// and must give the same input impedances; a named card is left out of the
// hand edit, since the save leaves it out.
#pragma once
#include <algorithm>
#include <complex>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/PrepDeck.h"
#include "model/SyConv.h"
#include "shell/lib/Settings.h"
#include "support/Nec2c.h"

namespace segedit {

enum class Op { Segs, Tag, Delete, MoveEnd };

struct Case {
    const char* what;
    std::vector<std::string> deck;
    Op op;
    int row;            // the wire's row (grid editor: the geometry grid's; geometry editor: the table's)
    const char* value;  // the new count or tag, or end 2's new z (metres)
    std::vector<std::string> byHand;
    std::vector<std::string> named;  // the card lines the question names
    std::vector<std::string> holds;  // lines the saved deck holds (as CardShown has them)
    bool geometry = true;            // the geometry editor offers the edit (it writes no GM copies)
};

// The deck with lines replaced (an empty replacement: the line goes).
inline std::vector<std::string> Edited(std::vector<std::string> deck,
                                       const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes) {
        const auto it = std::find(deck.begin(), deck.end(), from);
        if (it == deck.end()) continue;
        if (to.empty())
            deck.erase(it);
        else
            *it = to;
    }
    return deck;
}

inline std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The lines of a listing's isolation tables (nec2c prints one after the
// runs that excite each segment the CP cards name), with what follows
// them.
inline std::vector<std::string> IsolationRows(const std::string& listing) {
    std::vector<std::string> rows;
    std::istringstream in(listing);
    int left = 0;
    for (std::string line; std::getline(in, line); --left) {
        if (line.find("ISOLATION DATA") != std::string::npos) left = 10;
        if (left > 0) rows.push_back(line);
    }
    return rows;
}

// What nec2c computes for a deck in the root folder, after the SY
// pre-processor and the run preparation, as a run has it: the input
// impedances of every run (none when it computed nothing) and the
// isolation tables. A deck nec2c stops on computes nothing.
struct Results {
    std::vector<std::complex<double>> z;
    std::vector<std::string> isolation;
};
inline Results Computed(const std::filesystem::path& deck) {
    const std::string name = deck.stem().string();
    Results r;
    if (!SyConv(deck.parent_path().string() + "/", deck.filename().string(), name + ".inp") ||
        !PrepDeck(name, ".inp", ".inp"))
        return r;
    const std::filesystem::path out = deck.parent_path() / "out";
    const std::string listing = testsupport::Nec2cListing(out / (name + ".inp"), out / (name + ".out"), true);
    for (const auto& block : testsupport::Nec2cInputBlocks(listing))
        for (const auto& row : block) r.z.push_back(row.z);
    r.isolation = IsolationRows(listing);
    return r;
}
inline std::vector<std::complex<double>> Impedances(const std::filesystem::path& deck) {
    return Computed(deck).z;
}
// Whether two decks compute the same: every impedance within a millionth,
// the isolation tables alike.
inline bool SameResults(const Results& a, const Results& b) {
    if (a.z.size() != b.z.size() || a.isolation != b.isolation) return false;
    for (std::size_t i = 0; i < a.z.size(); ++i)
        if (std::abs(a.z[i] - b.z[i]) > 1e-6 * std::abs(b.z[i])) return false;
    return true;
}

// The decks the random operations draw from, beside the others here.
// Two structures, the second's source by structure number.
const std::vector<std::string> kTwoStructures{"CM two structures",
                                              "CE",
                                              "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                                              "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
                                              "GE 0",
                                              "LD 4 2 5 5 500 0",
                                              "EX 0 1 5 0 1 0",
                                              "FR 0 1 0 0 250",
                                              "XQ",
                                              "NX",
                                              "CM second",
                                              "CE",
                                              "GW 1 11 0 0 -0.3 0 0 0.3 0.001",
                                              "GW 2 11 0.4 0 -0.3 0.4 0 0.3 0.001",
                                              "GE 0",
                                              "EX 0 0 17 0 1 0",
                                              "LD 4 1 3 3 40 0",
                                              "FR 0 1 0 0 250",
                                              "XQ",
                                              "EN"};
// A symbol defined again: the source reads the first value, the load the
// second.
const std::vector<std::string> kSymbolAgain{"CM symbol defined twice",
                                            "CE",
                                            "SY f=5",
                                            "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                                            "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                            "GE 0",
                                            "EX 0 1 f 0 1 0",
                                            "SY f=8",
                                            "LD 4 2 f f 50 0",
                                            "FR 0 1 0 0 300",
                                            "XQ",
                                            "EN"};
// Two CP cards over three segments, each excited in a run of its own.
const std::vector<std::string> kTwoCouplings{"CM coupling",
                                             "CE",
                                             "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                                             "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                             "GW 3 11 1 0 -0.25 1 0 0.25 0.001",
                                             "GE 0",
                                             "FR 0 1 0 0 300",
                                             "LD 4 1 2 2 40 0",
                                             "CP 1 6 2 6",
                                             "CP 3 6 0 0",
                                             "EX 0 1 6 0 1 0",
                                             "XQ",
                                             "EX 0 2 6 0 1 0",
                                             "XQ",
                                             "EX 0 3 6 0 1 0",
                                             "XQ",
                                             "EN"};
// Rotated copies, a helix and a moved copy of both, loaded on copies.
const std::vector<std::string> kCopyKinds{"CM copies",
                                          "CE",
                                          "GW 1 7 0.3 0 -0.25 0.3 0 0.25 0.001",
                                          "GR 1 3",
                                          "GH 10 12 0.05 0.3 0.04 0.04 0.04 0.04 0.001",
                                          "GM 100 1 0 0 0 0 0 0.8 0",
                                          "GE 0",
                                          "LD 4 2 2 2 10 0",
                                          "LD 4 110 6 6 20 0",
                                          "EX 0 1 4 0 1 0",
                                          "FR 0 1 0 0 250",
                                          "XQ",
                                          "EN"};
// A dipole beside a short, thick wire.
const std::vector<std::string> kThickShort{"CM thick short wire",
                                           "CE",
                                           "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                                           "GW 2 1 0.05 0 -0.0075 0.05 0 0.0075 0.004",
                                           "GE 0",
                                           "LD 4 2 1 1 5 0",
                                           "EX 0 1 6 0 1 0",
                                           "FR 0 1 0 0 300",
                                           "XQ",
                                           "EN"};

// Two wires of one tag, a load and a coupling end on the first, the source
// and the other coupling end on the second.
const std::vector<std::string> kShared{"CM shared tag",
                                       "CE",
                                       "GW 1 13 0 0 -0.5 0 0 0 0.001",
                                       "GW 1 13 0 0 0 0 0 0.5 0.001",
                                       "GE 0",
                                       "LD 4 1 3 3 10 5",
                                       "EX 0 1 20 0 1 0",
                                       "CP 1 4 1 20",
                                       "FR 0 1 0 0 150",
                                       "XQ",
                                       "EN"};
// Four wires, a load by structure number on the first, a source by
// structure number at the centre of the second.
const std::vector<std::string> kFour{"CM four wires",
                                     "CE",
                                     "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                     "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                     "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                     "GW 4 7 0.9 0 -0.2 0.9 0 0.2 0.001",
                                     "GE 0",
                                     "LD 0 0 3 3 20 1e-8",
                                     "EX 0 0 11 0 1 0",
                                     "FR 0 1 0 0 300",
                                     "XQ",
                                     "EN"};
// The same with a source near the end of tag 2, a line and a coupling
// from there, and print cards over the whole of tag 2.
const std::vector<std::string> kTagTwo{"CM tag two",
                                       "CE",
                                       "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                       "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                       "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                       "GW 4 7 0.9 0 -0.2 0.9 0 0.2 0.001",
                                       "GE 0",
                                       "EX 5 2 10 0 1 0",
                                       "TL 2 8 4 4 50 0",
                                       "CP 2 10 4 4",
                                       "FR 0 1 0 0 300",
                                       "PT 0 2 1 11",
                                       "PQ 0 2 1 11",
                                       "XQ",
                                       "EN"};
// Two wires of tag 1, a load on the fourth segment of the first, the
// source on the second.
const std::vector<std::string> kOneTag{"CM one tag",
                                       "CE",
                                       "GW 1 13 0 0 -0.5 0 0 0 0.001",
                                       "GW 1 13 0 0 0 0 0 0.5 0.001",
                                       "GE 0",
                                       "LD 0 1 4 4 20 1e-8",
                                       "EX 0 1 20 0 1 0",
                                       "FR 0 1 0 0 150",
                                       "XQ",
                                       "EN"};
// Two LD groups with an EX between them: nec2c loads only the second.
const std::vector<std::string> kSplitGroups{"CM",
                                            "CE",
                                            "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                                            "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
                                            "GE 0",
                                            "LD 4 2 5 5 500 0",
                                            "EX 0 0 5 0 1 0",
                                            "LD 4 1 2 2 40 0",
                                            "FR 0 1 0 0 250",
                                            "XQ",
                                            "EN"};
// The third wire's tag a symbol; a network by structure numbers.
const std::vector<std::string> kSymbolTag{"CM symbol tag",
                                          "CE",
                                          "SY t=3",
                                          "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                          "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                          "GW t 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                          "GE 0",
                                          "NT 0 11 0 22 0 0 0 0.02 0 0",
                                          "EX 0 2 6 0 1 0",
                                          "FR 0 1 0 0 300",
                                          "XQ",
                                          "EN"};
// The first wire's count a symbol; the source by structure number.
const std::vector<std::string> kSymbolSegs{"CM symbol count",
                                           "CE",
                                           "SY n=5",
                                           "GW 1 n -1 0 -0.2 -1 0 0.2 0.001",
                                           "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                           "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                           "GE 0",
                                           "EX 0 0 11 0 1 0",
                                           "FR 0 1 0 0 300",
                                           "XQ",
                                           "EN"};
// A source and a load at percent positions.
const std::vector<std::string> kPercent{"CM percent positions",
                                        "CE",
                                        "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                        "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                        "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                        "GE 0",
                                        "LD 4 3 50% 50% 10 5",
                                        "EX 0 2 50% 0 1 0",
                                        "FR 0 1 0 0 300",
                                        "XQ",
                                        "EN"};
// A conductivity over the whole structure by structure numbers.
const std::vector<std::string> kConductive{"CM conductivity",
                                           "CE",
                                           "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                           "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                           "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                           "GE 0",
                                           "LD 5 0 1 27 1e6",
                                           "LD 4 0 1 5 10 5",
                                           "EX 0 2 6 0 1 0",
                                           "FR 0 1 0 0 300",
                                           "XQ",
                                           "EN"};
// A GM copy of the wires from tag 2 on; a load on the copy.
const std::vector<std::string> kCopyTag{"CM a copy of tag 2",
                                        "CE",
                                        "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                                        "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                        "GM 10 1 0 0 0 0 1 0 2",
                                        "GE 0",
                                        "LD 4 12 6 6 10 5",
                                        "EX 0 1 6 0 1 0",
                                        "FR 0 1 0 0 300",
                                        "XQ",
                                        "EN"};
// A GM copy whose tag selection is written with an exponent, as decks of
// other programs write it: tag 10 (and the wires after it).
const std::vector<std::string> kCopyExponent{"CM a copy of tag 10",
                                             "CE",
                                             "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                             "GW 10 11 0 0 -0.25 0 0 0.25 0.001",
                                             "GM 100 1 0 0 0 0.5 0 0 1.00000E+01",
                                             "GE 0",
                                             "LD 4 110 6 6 10 5",
                                             "NT 0 11 0 22 0 0 0 0.02 0 0",
                                             "EX 0 10 6 0 1 0",
                                             "FR 0 1 0 0 300",
                                             "XQ",
                                             "EN"};
// A GM copy of the tags 10 to 20 (a range), and one of every wire (0).
const std::vector<std::string> kCopyRange{"CM copies of a range",
                                          "CE",
                                          "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                          "GW 10 11 0 0 -0.25 0 0 0.25 0.001",
                                          "GM 100 1 0 0 0 0.5 0 0 10.20",
                                          "GM 1000 1 0 0 0 0 0.7 0 0",
                                          "GE 0",
                                          "NT 0 11 0 22 0 0 0 0.02 0 0",
                                          "EX 0 10 6 0 1 0",
                                          "FR 0 1 0 0 300",
                                          "XQ",
                                          "EN"};

inline const std::vector<Case>& Cases() {
    const std::string wire1 = "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", wire2 = "GW 2 11 0 0 -0.25 0 0 0.25 0.001";
    static const std::vector<Case> cases{
        {"a count lowered below a load's and a source's structure numbers",
         kFour,
         Op::Segs,
         1,
         "2",
         Edited(kFour, {{wire1, "GW 1 2 -1 0 -0.2 -1 0 0.2 0.001"},
                        {"LD 0 0 3 3 20 1e-8", "LD 0 0 2 2 20 1e-8"},
                        {"EX 0 0 11 0 1 0", "EX 0 0 8 0 1 0"}}),
         {}},
        {"a count lowered below the segments of a source, a line and print cards",
         kTagTwo,
         Op::Segs,
         2,
         "7",
         Edited(kTagTwo, {{wire2, "GW 2 7 0 0 -0.25 0 0 0.25 0.001"},
                          {"EX 5 2 10 0 1 0", "EX 5 2 7 0 1 0"},
                          {"TL 2 8 4 4 50 0", "TL 2 5 4 4 50 0"},
                          {"CP 2 10 4 4", "CP 2 7 4 4"}}),
         {},
         {"CP 2 7 4 4", "PT 0 2 1 7", "PQ 0 2 1 7"}},
        {"a count raised: print cards keep the whole wire",
         kTagTwo,
         Op::Segs,
         2,
         "22",
         Edited(kTagTwo, {{wire2, "GW 2 22 0 0 -0.25 0 0 0.25 0.001"}}),
         {},
         {"CP 2 10 4 4", "PT 0 2 1 22", "PQ 0 2 1 22"}},
        {"a moved end re-segments the wire, its source, line and print cards keeping their places",
         kTagTwo,
         Op::MoveEnd,
         2,
         "0.3",
         Edited(kTagTwo, {{wire2, "GW 2 22 0 0 -0.25 0 0 0.3 0.001"},
                          {"EX 5 2 10 0 1 0", "EX 5 2 19 0 1 0"},
                          {"TL 2 8 4 4 50 0", "TL 2 15 4 4 50 0"},
                          {"CP 2 10 4 4", "CP 2 19 4 4"}}),
         {},
         {"CP 2 19 4 4", "PT 0 2 1 22", "PQ 0 2 1 22"}},
        {"the first of one tag's wires given fewer segments than its load's number",
         kOneTag,
         Op::Segs,
         1,
         "3",
         Edited(kOneTag, {{"GW 1 13 0 0 -0.5 0 0 0 0.001", "GW 1 3 0 0 -0.5 0 0 0 0.001"},
                          {"LD 0 1 4 4 20 1e-8", "LD 0 1 1 1 20 1e-8"},
                          {"EX 0 1 20 0 1 0", "EX 0 1 10 0 1 0"}}),
         {}},
        {"a wire before a wire tagged by a symbol deleted",
         kSymbolTag,
         Op::Delete,
         1,
         "",
         Edited(kSymbolTag, {{wire1, ""}, {"NT 0 11 0 22 0 0 0 0.02 0 0", "NT 0 6 0 17 0 0 0 0.02 0 0"}}),
         {}},
        {"a wire whose count is a symbol deleted",
         kSymbolSegs,
         Op::Delete,
         1,
         "",
         Edited(kSymbolSegs,
                {{"GW 1 n -1 0 -0.2 -1 0 0.2 0.001", ""}, {"EX 0 0 11 0 1 0", "EX 0 0 6 0 1 0"}}),
         {}},
        {"a wire under a percent position retagged",
         kPercent,
         Op::Tag,
         2,
         "7",
         Edited(kPercent,
                {{wire2, "GW 7 11 0 0 -0.25 0 0 0.25 0.001"}, {"EX 0 2 50% 0 1 0", "EX 0 7 50% 0 1 0"}}),
         {}},
        {"a wire under a percent position deleted",
         kPercent,
         Op::Delete,
         3,
         "",
         Edited(kPercent, {{"GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001", ""}, {"LD 4 3 50% 50% 10 5", ""}}),
         {"LD 4 3 50% 50% 10 5"}},
        {"the first wire of a conductivity over the structure deleted",
         kConductive,
         Op::Delete,
         1,
         "",
         Edited(kConductive, {{wire1, ""}, {"LD 5 0 1 27 1e6", "LD 5 0 1 22 1e6"}, {"LD 4 0 1 5 10 5", ""}}),
         {"LD 4 0 1 5 10 5"}},
        {"the last wire of a conductivity over the structure deleted",
         kConductive,
         Op::Delete,
         3,
         "",
         Edited(kConductive,
                {{"GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001", ""}, {"LD 5 0 1 27 1e6", "LD 5 0 1 16 1e6"}}),
         {}},
        {"a wire a GM card copies by its tag retagged",
         kCopyTag,
         Op::Tag,
         2,
         "3",
         Edited(kCopyTag, {{"GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001"},
                           {"GM 10 1 0 0 0 0 1 0 2", "GM 10 1 0 0 0 0 1 0 3"},
                           {"LD 4 12 6 6 10 5", "LD 4 13 6 6 10 5"}}),
         {},
         {"GM 10 1 0 0 0 0 1 0 3"},
         false},
        {"the count of a wire a GM card copies lowered below a load on the copy",
         kCopyTag,
         Op::Segs,
         2,
         "3",
         Edited(kCopyTag, {{"GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GW 2 3 0.5 0 -0.25 0.5 0 0.25 0.001"},
                           {"LD 4 12 6 6 10 5", "LD 4 12 2 2 10 5"}}),
         {},
         {},
         false},
        {"a count changed before a GM card whose tag has an exponent",
         kCopyExponent,
         Op::Segs,
         1,
         "7",
         Edited(kCopyExponent, {{wire1, "GW 1 7 -1 0 -0.2 -1 0 0.2 0.001"},
                                {"NT 0 11 0 22 0 0 0 0.02 0 0", "NT 0 13 0 24 0 0 0 0.02 0 0"}}),
         {},
         {},
         false},
        {"a wire deleted before a GM card whose tag has an exponent",
         kCopyExponent,
         Op::Delete,
         1,
         "",
         Edited(kCopyExponent, {{wire1, ""}, {"NT 0 11 0 22 0 0 0 0.02 0 0", "NT 0 6 0 17 0 0 0 0.02 0 0"}}),
         {},
         {},
         false},
        {"a wire a GM card whose tag has an exponent copies retagged",
         kCopyExponent,
         Op::Tag,
         2,
         "20",
         Edited(kCopyExponent, {{"GW 10 11 0 0 -0.25 0 0 0.25 0.001", "GW 20 11 0 0 -0.25 0 0 0.25 0.001"},
                                {"GM 100 1 0 0 0 0.5 0 0 1.00000E+01", "GM 100 1 0 0 0 0.5 0 0 20"},
                                {"LD 4 110 6 6 10 5", "LD 4 120 6 6 10 5"},
                                {"EX 0 10 6 0 1 0", "EX 0 20 6 0 1 0"}}),
         {},
         {"GM 100 1 0 0 0 0.5 0 0 20"},
         false},
        {"a wire deleted before GM cards of a range and of every wire",
         kCopyRange,
         Op::Delete,
         1,
         "",
         Edited(kCopyRange, {{wire1, ""}, {"NT 0 11 0 22 0 0 0 0.02 0 0", "NT 0 6 0 17 0 0 0 0.02 0 0"}}),
         {},
         {},
         false},
        {"a count changed before GM cards of a range and of every wire",
         kCopyRange,
         Op::Segs,
         1,
         "3",
         Edited(kCopyRange, {{wire1, "GW 1 3 -1 0 -0.2 -1 0 0.2 0.001"},
                             {"NT 0 11 0 22 0 0 0 0.02 0 0", "NT 0 9 0 20 0 0 0 0.02 0 0"}}),
         {},
         {},
         false},

        // Neighbouring roads: symbols in segment and tag fields, a range
        // over a middle wire, print cards by structure number, a line to a
        // deleted wire, one tag's wires, tag 0 and exponent GM selections.
        {"a count lowered below a source whose segment is a symbol",
         {"CM r1", "CE", "SY s=10", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
          "GE 0", "EX 0 2 s 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"},
         Op::Segs,
         2,
         "7",
         {"CM r1", "CE", "SY s=10", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 7 0 0 -0.25 0 0 0.25 0.001",
          "GE 0", "EX 0 2 7 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"},
         {}},
        {"a wire deleted before a source by structure number given by a symbol",
         {"CM r2", "CE", "SY s=11", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
          "GE 0", "EX 0 0 s 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"},
         Op::Delete,
         1,
         "",
         {"CM r2", "CE", "SY s=11", "GW 2 11 0 0 -0.25 0 0 0.25 0.001", "GE 0", "EX 0 0 6 0 1 0",
          "FR 0 1 0 0 300", "XQ", "EN"},
         {}},
        {"a wire a load's symbol tag names retagged",
         {"CM r3", "CE", "SY t=2", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
          "GE 0", "LD 4 t 3 3 10 5", "EX 0 1 3 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"},
         Op::Tag,
         2,
         "7",
         {"CM r3", "CE", "SY t=2", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 7 11 0 0 -0.25 0 0 0.25 0.001",
          "GE 0", "LD 4 7 3 3 10 5", "EX 0 1 3 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"},
         {}},
        {"the middle wire of a conductivity over the structure deleted",
         Edited(kConductive, {{"EX 0 2 6 0 1 0", "EX 0 1 3 0 1 0"}}),
         Op::Delete,
         2,
         "",
         Edited(kConductive, {{"GW 2 11 0 0 -0.25 0 0 0.25 0.001", ""},
                              {"LD 5 0 1 27 1e6", "LD 5 0 1 16 1e6"},
                              {"EX 0 2 6 0 1 0", "EX 0 1 3 0 1 0"}}),
         {}},
        {"a print card by structure numbers after a deleted wire",
         {"CM r5", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001", "GE 0",
          "EX 0 2 6 0 1 0", "FR 0 1 0 0 300", "PT 0 0 6 16", "XQ", "EN"},
         Op::Delete,
         1,
         "",
         {"CM r5", "CE", "GW 2 11 0 0 -0.25 0 0 0.25 0.001", "GE 0", "EX 0 2 6 0 1 0", "FR 0 1 0 0 300",
          "PT 0 0 1 11", "XQ", "EN"},
         {},
         {"PT 0 0 1 11"}},
        {"a line whose second end's wire went",
         {"CM r6", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
          "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GE 0", "EX 0 2 6 0 1 0", "TL 2 6 3 6 50 0",
          "FR 0 1 0 0 300", "XQ", "EN"},
         Op::Delete,
         3,
         "",
         {"CM r6", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001", "GE 0",
          "EX 0 2 6 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"},
         {"TL 2 6 3 6 50 0"}},
        {"a network on the second of one tag's wires, the first given fewer segments",
         {"CM r7", "CE", "GW 1 13 0 0 -0.5 0 0 0 0.001", "GW 1 13 0 0 0 0 0 0.5 0.001",
          "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GE 0", "NT 1 20 2 6 0 0 0 0.02 0 0", "EX 0 2 6 0 1 0",
          "FR 0 1 0 0 150", "XQ", "EN"},
         Op::Segs,
         1,
         "3",
         {"CM r7", "CE", "GW 1 3 0 0 -0.5 0 0 0 0.001", "GW 1 13 0 0 0 0 0 0.5 0.001",
          "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GE 0", "NT 1 10 2 6 0 0 0 0.02 0 0", "EX 0 2 6 0 1 0",
          "FR 0 1 0 0 150", "XQ", "EN"},
         {}},
        {"a percent position on the first of one tag's two wires, that wire deleted",
         {"CM r8", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
          "GW 2 7 0.5 0 -0.25 0.5 0 0.25 0.001", "GE 0", "LD 4 2 50% 50% 10 5", "EX 0 1 3 0 1 0",
          "FR 0 1 0 0 300", "XQ", "EN"},
         Op::Delete,
         2,
         "",
         {"CM r8", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 7 0.5 0 -0.25 0.5 0 0.25 0.001", "GE 0",
          "EX 0 1 3 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"},
         {"LD 4 2 50% 50% 10 5"}},
        {"a GM copy of every wire (tag 0), a count lowered below a load on a copy",
         {"CM r9", "CE", "GW 1 11 0 0 -0.25 0 0 0.25 0.001", "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001",
          "GM 10 1 0 0 0 0 1 0 0", "GE 0", "LD 4 12 9 9 10 5", "EX 0 1 6 0 1 0", "FR 0 1 0 0 300", "XQ",
          "EN"},
         Op::Segs,
         2,
         "5",
         {"CM r9", "CE", "GW 1 11 0 0 -0.25 0 0 0.25 0.001", "GW 2 5 0.5 0 -0.25 0.5 0 0.25 0.001",
          "GM 10 1 0 0 0 0 1 0 0", "GE 0", "LD 4 12 4 4 10 5", "EX 0 1 6 0 1 0", "FR 0 1 0 0 300", "XQ",
          "EN"},
         {},
         {},
         false},
        {"a GM tag selection of 2.00000E+00 with a wire deleted before it",
         {"CM r11", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
          "GM 10 1 0 0 0 0.5 0 0 2.00000E+00", "GE 0", "NT 0 11 0 22 0 0 0 0.02 0 0", "EX 0 2 6 0 1 0",
          "FR 0 1 0 0 300", "XQ", "EN"},
         Op::Delete,
         1,
         "",
         {"CM r11", "CE", "GW 2 11 0 0 -0.25 0 0 0.25 0.001", "GM 10 1 0 0 0 0.5 0 0 2.00000E+00", "GE 0",
          "NT 0 6 0 17 0 0 0 0.02 0 0", "EX 0 2 6 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"},
         {},
         {},
         false},
        {"a coupling by tag, its wire given fewer segments",
         {"CM r12", "CE", "GW 1 11 -1 0 -0.25 -1 0 0.25 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001", "GE 0",
          "EX 0 2 6 0 1 0", "FR 0 1 0 0 300", "CP 1 9 2 6", "XQ", "EN"},
         Op::Segs,
         1,
         "5",
         {"CM r12", "CE", "GW 1 5 -1 0 -0.25 -1 0 0.25 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001", "GE 0",
          "EX 0 2 6 0 1 0", "FR 0 1 0 0 300", "CP 1 4 2 6", "XQ", "EN"},
         {},
         {"CP 1 4 2 6"}},
        // A GM card whose selection takes no wire after the edit is named
        // and left out with its copies' references; a range whose wires all
        // moved by one shift moves with them.
        {"a wire a GM card copies by its tag deleted",
         kCopyTag,
         Op::Delete,
         2,
         "",
         Edited(kCopyTag, {{"GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001", ""},
                           {"GM 10 1 0 0 0 0 1 0 2", ""},
                           {"LD 4 12 6 6 10 5", ""}}),
         {"GM 10 1 0 0 0 0 1 0 2", "LD 4 12 6 6 10 5"},
         {},
         false},
        {"a wire in a GM range retagged out of the range",
         {"CM r10", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 10 11 0 0 -0.25 0 0 0.25 0.001",
          "GM 100 1 0 0 0 0.5 0 0 10.20", "GE 0", "LD 4 110 6 6 10 5", "EX 0 10 6 0 1 0", "FR 0 1 0 0 300",
          "XQ", "EN"},
         Op::Tag,
         2,
         "30",
         {"CM r10", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 30 11 0 0 -0.25 0 0 0.25 0.001",
          "GM 100 1 0 0 0 0.5 0 0 30.40", "GE 0", "LD 4 130 6 6 10 5", "EX 0 30 6 0 1 0", "FR 0 1 0 0 300",
          "XQ", "EN"},
         {},
         {"GM 100 1 0 0 0 0.5 0 0 30.40"},
         false},
        {"the second of a tag's two wires retagged",
         kShared,
         Op::Tag,
         2,
         "5",
         Edited(kShared, {{"GW 1 13 0 0 0 0 0 0.5 0.001", "GW 5 13 0 0 0 0 0 0.5 0.001"},
                          {"EX 0 1 20 0 1 0", "EX 0 5 7 0 1 0"},
                          {"CP 1 4 1 20", "CP 1 4 5 7"}}),
         {},
         {"EX 0 5 7 0 1 0", "LD 4 1 3 3 10 5"}},
        {"the first of a tag's two wires retagged",
         kShared,
         Op::Tag,
         1,
         "5",
         Edited(kShared, {{"GW 1 13 0 0 -0.5 0 0 0 0.001", "GW 5 13 0 0 -0.5 0 0 0 0.001"},
                          {"LD 4 1 3 3 10 5", "LD 4 5 3 3 10 5"},
                          {"EX 0 1 20 0 1 0", "EX 0 1 7 0 1 0"},
                          {"CP 1 4 1 20", "CP 5 4 1 7"}}),
         {},
         {"EX 0 1 7 0 1 0", "LD 4 5 3 3 10 5"}},
    };
    return cases;
}

}  // namespace segedit
