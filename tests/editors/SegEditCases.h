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
#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/PrepDeck.h"
#include "model/SyConv.h"
#include "shell/lib/Fields.h"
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

// The frequency of every solution a listing holds (each prints its power
// budget), in its order: a run with no source prints no impedance, but
// solves.
inline std::vector<std::string> Solutions(const std::string& listing) {
    std::vector<std::string> solutions;
    std::istringstream in(listing);
    std::string frequency;
    for (std::string line; std::getline(in, line);) {
        if (line.find("FREQUENCY :") != std::string::npos) frequency = line;
        if (line.find("POWER BUDGET") != std::string::npos) solutions.push_back(frequency);
    }
    return solutions;
}

// What nec2c computes for a deck in the root folder, after the SY
// pre-processor and the run preparation, as a run has it: the input
// impedances of every run (none when it computed nothing), the isolation
// tables and the frequency of every solution. A deck nec2c stops on
// computes nothing.
struct Results {
    std::vector<std::complex<double>> z;
    std::vector<std::string> isolation;
    std::vector<std::string> solutions;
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
    r.solutions = Solutions(listing);
    return r;
}
inline std::vector<std::complex<double>> Impedances(const std::filesystem::path& deck) {
    return Computed(deck).z;
}
// Whether two decks compute the same: every impedance within a millionth,
// the isolation tables and the solutions alike.
inline bool SameResults(const Results& a, const Results& b) {
    if (a.z.size() != b.z.size() || a.isolation != b.isolation || a.solutions != b.solutions) return false;
    for (std::size_t i = 0; i < a.z.size(); ++i)
        if (std::abs(a.z[i] - b.z[i]) > 1e-6 * std::abs(b.z[i])) return false;
    return true;
}

// Hand edits of the wires of a deck's first structure, given as GW cards of
// plain numbers before its GE card, with cards that name single segments
// by tag or over the structure (tag 0): the wires replaced by others, each
// card put on the segment of the new wires where the centre of its segment
// lay, named as before (by its wire's tag, or over the structure).
struct PlainWire {
    int tag = 0, segs = 0;
    std::array<double, 7> v{};  // the ends and the radius
    std::string text;           // the card
};
inline std::string GwText(int tag, int segs, const std::array<double, 7>& v) {
    std::ostringstream out;
    out.precision(12);
    out << "GW " << tag << " " << segs;
    for (const double x : v) out << " " << x;
    return out.str();
}
inline std::vector<PlainWire> PlainWires(const std::vector<std::string>& deck) {
    std::vector<PlainWire> wires;
    for (const std::string& line : deck) {
        if (line.rfind("GE", 0) == 0) break;
        if (line.rfind("GW", 0) != 0) continue;
        const std::vector<std::string> f = EngineFields(line, 9);
        PlainWire w{std::stoi(f[0]), std::stoi(f[1]), {}, line};
        for (std::size_t i = 0; i < 7; ++i) w.v[i] = std::stod(f[i + 2]);
        wires.push_back(w);
    }
    return wires;
}
// Where the centre of a segment lies: a wire and its place along it (0..1).
struct Spot {
    int wire = -1;
    double at = 0;
};
inline Spot SpotOf(const std::vector<PlainWire>& wires, int tag, int seg) {
    int before = 0;
    for (std::size_t i = 0; i < wires.size(); ++i) {
        if (tag != 0 && wires[i].tag != tag) continue;
        if (seg <= before + wires[i].segs) return {static_cast<int>(i), (seg - before - 0.5) / wires[i].segs};
        before += wires[i].segs;
    }
    return {};
}
// The tag and segment of a spot, by its wire's tag or over the structure.
inline std::pair<int, int> RefOf(const std::vector<PlainWire>& wires, const Spot& at, bool overall) {
    const PlainWire& w = wires[static_cast<std::size_t>(at.wire)];
    int before = 0;
    for (int i = 0; i < at.wire; ++i)
        if (overall || wires[static_cast<std::size_t>(i)].tag == w.tag) before += wires[static_cast<std::size_t>(i)].segs;
    return {overall ? 0 : w.tag, before + std::min(w.segs, static_cast<int>(std::floor(at.at * w.segs)) + 1)};
}
// The fields (from 1 after the card's name) of a card's tags, each with
// the segment fields on it.
inline std::vector<std::pair<std::size_t, std::vector<std::size_t>>> RefFieldsOf(const std::string& line) {
    const std::string name = line.substr(0, 2);
    if (name == "EX") return {{2, {3}}};
    if (name == "LD" || name == "PT" || name == "PQ") return {{2, {3, 4}}};
    if (name == "TL" || name == "NT" || name == "CP") return {{1, {2}}, {3, {4}}};
    return {};
}
// Each segment reference of the first structure's cards through place
// (old tag, old segment, its spot among the old wires, overall) -> new
// tag and segment; a segment field of 0 is left.
inline std::vector<std::string> Replaced(
    const std::vector<std::string>& deck,
    const std::function<std::pair<int, int>(int, int, const Spot&, bool)>& place,
    const std::vector<std::string>* wires = nullptr) {
    const std::vector<PlainWire> was = PlainWires(deck);
    std::vector<std::string> out;
    bool first = true, geometry = true, written = false;
    for (const std::string& line : deck) {
        if (line.rfind("NX", 0) == 0) first = false;
        if (line.rfind("GE", 0) == 0) geometry = false;
        if (wires && first && geometry && line.rfind("GW", 0) == 0) {
            if (!written) out.insert(out.end(), wires->begin(), wires->end());
            written = true;
            continue;
        }
        const auto refs = RefFieldsOf(line);
        if (!first || refs.empty()) {
            out.push_back(line);
            continue;
        }
        std::vector<std::string> f = EngineFields(line, 16);
        for (const auto& [tagAt, segsAt] : refs) {
            const int tag = std::stoi(f[tagAt - 1]);
            int newTag = tag;
            for (const std::size_t at : segsAt) {
                const int seg = std::stoi(f[at - 1]);
                if (seg < 1) continue;
                const std::pair<int, int> now = place(tag, seg, SpotOf(was, tag, seg), tag == 0);
                newTag = now.first;
                f[at - 1] = std::to_string(now.second);
            }
            f[tagAt - 1] = std::to_string(newTag);
        }
        std::string text = line.substr(0, 2);
        for (const std::string& field : f) text += " " + field;
        out.push_back(text);
    }
    return out;
}
// The wires replaced by now; moved gives a spot among the old wires its
// spot among the new.
inline std::vector<std::string> Rewired(const std::vector<std::string>& deck, const std::vector<PlainWire>& now,
                                        const std::function<Spot(const Spot&)>& moved) {
    std::vector<std::string> lines;
    for (const PlainWire& w : now) lines.push_back(w.text);
    return Replaced(
        deck, [&](int, int, const Spot& at, bool overall) { return RefOf(now, moved(at), overall); }, &lines);
}
// The spots of every segment reference of the first structure's cards.
inline std::vector<Spot> CardSpots(const std::vector<std::string>& deck) {
    std::vector<Spot> spots;
    Replaced(deck, [&spots](int tag, int seg, const Spot& at, bool) {
        spots.push_back(at);
        return std::pair<int, int>{tag, seg};
    });
    return spots;
}
// Wire w split in two as the geometry editor's Split does (the second
// piece tagged tag, each piece of Segs / 2 + 1 segments rounded, halves to
// the even count).
inline std::vector<std::string> SplitByHand(const std::vector<std::string>& deck, int w, int tag) {
    const std::vector<PlainWire> was = PlainWires(deck);
    std::vector<PlainWire> now;
    for (int i = 0; i < static_cast<int>(was.size()); ++i) {
        const PlainWire& x = was[static_cast<std::size_t>(i)];
        if (i != w) {
            now.push_back(x);
            continue;
        }
        const int segs = static_cast<int>(std::nearbyint(x.segs / 2.0 + 1));
        std::array<double, 7> a = x.v, b = x.v;
        for (std::size_t k = 0; k < 3; ++k) a[k + 3] = b[k] = (x.v[k] + x.v[k + 3]) / 2;
        now.push_back({x.tag, segs, a, GwText(x.tag, segs, a)});
        now.push_back({tag, segs, b, GwText(tag, segs, b)});
    }
    return Rewired(deck, now, [w](const Spot& s) {
        if (s.wire < w) return s;
        if (s.wire > w) return Spot{s.wire + 1, s.at};
        return s.at < 0.5 ? Spot{w, s.at * 2} : Spot{w + 1, s.at * 2 - 1};
    });
}
// Row from moved before row to (0-based; to = the count: to the end).
inline std::vector<std::string> MovedByHand(const std::vector<std::string>& deck, int from, int to) {
    const std::vector<PlainWire> was = PlainWires(deck);
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(was.size()); ++i)
        if (i != from) order.push_back(i);
    const int before = to > from ? to - 1 : to;
    order.insert(order.begin() + before, from);
    std::vector<PlainWire> now;
    for (const int i : order) now.push_back(was[static_cast<std::size_t>(i)]);
    return Rewired(deck, now, [order](const Spot& s) {
        const auto at = std::find(order.begin(), order.end(), s.wire) - order.begin();
        return Spot{static_cast<int>(at), s.at};
    });
}
// The first source card of the first structure put on segment seg of tag
// (as the Sources frame's boxes put it), named as before.
inline std::vector<std::string> SourcePlacedByHand(const std::vector<std::string>& deck, int tag, int seg) {
    const std::vector<PlainWire> wires = PlainWires(deck);
    std::vector<std::string> out = deck;
    const auto it = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("EX", 0) == 0; });
    std::vector<std::string> f = EngineFields(*it, 16);
    const std::pair<int, int> now = RefOf(wires, SpotOf(wires, tag, seg), f[1] == "0");
    f[1] = std::to_string(now.first);
    f[2] = std::to_string(now.second);
    std::string text = "EX";
    for (const std::string& field : f) text += " " + field;
    *it = text;
    return out;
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
