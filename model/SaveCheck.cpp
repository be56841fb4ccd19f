#include "model/SaveCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "model/Parser.h"
#include "model/ReadInp.h"
#include "model/SegFollow.h"
#include "model/SegRef.h"
#include "model/Symbols.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Typed.h"

namespace {

constexpr std::size_t kCopyRoom = 100000;  // copies any deck may make
constexpr std::size_t kFields = 16;        // more than any card has
constexpr double kPi = 3.14159265358979323846;

using Key = std::vector<long long>;

// A line of either deck, with the key of the wires it makes.
struct Line {
    std::string text;
    Key key;
    int read = -1;
    std::vector<int> typed;
    bool byUser = false;
    int written = -1;    // its index among the lines written (deck now)
    bool moved = false;  // deleted and typed again (or cut and pasted) elsewhere
};

std::string NameOf(const std::string& line) {
    const std::vector<FieldSpan> spans = EngineFieldSpans(line, 1);
    if (spans.empty()) return {};
    std::string name = line.substr(spans[0].at, std::min<std::size_t>(2, spans[0].size));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// A line the SY pre-processor passes over as a comment.
bool CommentLine(const std::string& line) {
    const auto quote = line.find('\'');
    return quote == 0 || quote == 1 || line.rfind('!', 0) == 0;
}

std::string Lower(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether field i (from 0) is the user's.
bool TypedField(const Line& l, std::size_t i) {
    return std::find(l.typed.begin(), l.typed.end(), static_cast<int>(i) + 1) != l.typed.end();
}

std::string FieldAt(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : ""; }

// A symbol's definition: the key of the SY line that gives it, and the name.
using Def = std::pair<long long, std::string>;

// The definitions a field reads (through the symbols built on them too),
// and of them those the user set: an assignment typed, or any of an SY
// line the user added.
struct Reads {
    std::set<Def> defs, mine;
    void Add(const Reads& other) {
        defs.insert(other.defs.begin(), other.defs.end());
        mine.insert(other.mine.begin(), other.mine.end());
    }
};

// A new value of a field the user's typing explains: the field typed, or
// it reads a value the user set, through the definitions it read before
// (a line moved changes which one a field reads at its place) or those of
// SY lines the user added.
bool Explained(bool typed, const Reads& was, const Reads& now) {
    if (typed) return true;
    if (now.mine.empty()) return false;
    for (const Def& d : now.defs)
        if (!was.defs.count(d) && !(d.first < 0 && now.mine.count(d))) return false;
    return true;
}

// A field worked out: its value where it can be, whether the user typed
// it, and the definitions it reads.
struct Value {
    bool known = true;
    double v = 0;
    std::string text;
    bool free = false;
    Reads reads;
};

// The deck's symbols as the pre-processor works them out: in line order,
// a later definition of a name holding from its line on.
class SymbolRun {
public:
    // The assignments of an SY line, each the definition of its name from
    // here on.
    void Define(const Line& l) {
        const std::vector<SyAssignment> all = SyAssignments(l.text.substr(2));
        for (std::size_t k = 0; k < all.size(); ++k) {
            Value v = Of(all[k].text);
            const std::string name = Lower(all[k].name);
            const Def def{l.key.empty() ? l.read : l.key.front(), name};
            v.reads.defs.insert(def);
            if (TypedField(l, k) || (l.read < 0 && l.byUser)) v.reads.mine.insert(def);
            m_values[name] = {v.known ? std::optional<double>(v.v) : std::nullopt, v.reads};
        }
    }

    Value Of(const std::string& text) const {
        Value out{true, 0, text, false, {}};
        if (text.empty()) return out;
        if (NumberLike(text)) {
            out.known = TypedNumber(text, out.v);
            return out;
        }
        bool failed = false;
        const auto names = [&](const std::string& name) {
            const std::string key = Lower(name);
            if (const auto it = m_values.find(key); it != m_values.end()) {
                failed = failed || !it->second.first;
                out.reads.Add(it->second.second);
                return it->second.first.value_or(0.0);
            }
            const int slot = SymFind(name);
            if (slot > 0 && slot <= SymPre) return SymTab.Val[slot];
            failed = true;
            return 0.0;
        };
        out.known = PARSER::EvalApart(text, names, out.v) && !failed && std::isfinite(out.v);
        return out;
    }

    // A whole field (a tag, a count, a segment): rounded halves away from
    // zero, as the pre-processor writes it.
    bool Whole(const std::string& text, long long& value, Reads& reads) const {
        const Value v = Of(text);
        reads.Add(v.reads);
        if (!v.known || std::abs(v.v) > 1e9) return false;
        value = std::llround(v.v);
        return true;
    }

private:
    std::map<std::string, std::pair<std::optional<double>, Reads>> m_values;
};

// Where a wire lies: its ends and radius in metres (copies moved, scales
// applied); not known for arcs and helices.
struct Geo {
    bool known = false;
    std::array<double, 7> v{};
};

// Where a reference lies: a wire (its index and key) and the segment on it
// of the wire's count; no wire: the tag and number as written. Not known:
// the fields' text, which names no number. Past the last segment of its
// tag (of the structure, tag 0) a number lies on the tag's last wire, as
// the loader puts it, with the tag and number worked out as its text. A
// load on every segment of a tag holds the keys of the wires that bear it.
struct Place {
    bool known = true;
    Key key;
    int wire = -1;
    long long seg = 0;
    int segs = 0;
    std::string text;
    bool free = false;  // a field of it typed
    Reads reads;
    bool whole = false;
    std::vector<Key> keys;
};

// A card that acts in the runs (LD, EX, NT, TL, CP, EK, GN, FR, PT, PQ).
struct Card {
    int read = -1;
    int written = -1;  // the index of its line among the lines written (deck now)
    bool byUser = false;
    std::string name, text;
    std::vector<Place> places;
    std::vector<Value> values;   // the fields no place holds
    int first = -1, last = -1;   // a range's wires, from the wire of its first end to that of its last
    int from = 0, to = INT_MAX;  // the runs it is in force in (ordinals of the structure's runs)
    int group = -1;              // its group among the structure's
};

// A point where the engine solves the structure: a run card (XQ, RP, NE,
// NH) that follows a card changing what it solves (or is the structure's
// first), and the deck's end, where the run preparation adds an XQ after
// anything but a run card. A run card that solves nothing anew (an XQ
// after an XQ) is none. The end stands in the last structure whether it
// solves or not: what is in force there is judged like a run.
struct RunPoint {
    int read = -1;  // the run card's line read; -1 a line added, or the end
    int written = -1;
    bool byUser = false;
    bool moved = false;
    bool end = false;
    bool solves = true;
    std::vector<int> changes;  // the cards since the run card before it that make it solve
};

struct Structure {
    WireRun wires;
    std::vector<Geo> geo;
    std::map<Key, int> at;  // wire by key
    // The fields of a wire card that say where the wire lies, by its key.
    std::map<Key, std::vector<std::string>> lies;
    std::map<long long, std::vector<int>> byTag;       // wires by tag (0: all)
    std::map<long long, std::vector<long long>> sums;  // segments before each of them
    bool known = true;
    std::vector<Card> cards;
    // The cards of each group in deck order (a card of a family that is not
    // grouped is a group of its own); the groups of a family replace each
    // other in this order.
    std::vector<std::vector<int>> groups;
    std::vector<RunPoint> runs;
    // The cards among the wires that nec2c stops on (a run or program card
    // before GE, or between NX and the wires).
    std::vector<Line> strays;
};

struct Deck {
    std::vector<Structure> parts;
};

// The family of cards that act in runs: a card of a grouped family after a
// card of another family begins a new group, which replaces the last one;
// a card of the others replaces the last of its name. PT and PQ break no
// group.
char FamilyOf(const std::string& name) {
    static const std::map<std::string, char> families{{"LD", 'L'}, {"EX", 'E'}, {"NT", 'N'}, {"TL", 'N'},
                                                      {"CP", 'C'}, {"EK", 'k'}, {"GN", 'g'}, {"FR", 'f'},
                                                      {"PT", 'p'}, {"PQ", 'q'}};
    const auto it = families.find(name);
    return it == families.end() ? 0 : it->second;
}
bool Grouped(char family) { return family == 'L' || family == 'E' || family == 'N' || family == 'C'; }
// A straight wire: the loader reads CW as it reads GW.
bool StraightWire(const std::string& name) { return name == "GW" || name == "CW"; }
// A card after which the next run card solves the structure anew (nec2c
// takes a coupling or print card without solving again).
bool Changes(char family) { return family != 0 && family != 'C' && family != 'p' && family != 'q'; }
bool Structural(const std::string& name) {
    return StraightWire(name) || name == "GA" || name == "GH" || name == "GM" || name == "GR" || name == "GX";
}
bool RunCard(const std::string& name) { return name == "XQ" || name == "RP" || name == "NE" || name == "NH"; }

void Index(Structure& s) {
    s.byTag.clear();
    s.sums.clear();
    std::map<long long, long long> total;
    const auto add = [&](long long tag, std::size_t r) {
        s.sums[tag].push_back(total[tag]);
        s.byTag[tag].push_back(static_cast<int>(r));
        total[tag] += s.wires[r].segs;
    };
    for (std::size_t r = 0; r < s.wires.size(); ++r) {
        add(0, r);
        if (s.wires[r].tag != 0) add(s.wires[r].tag, r);
    }
}

// Segment seg of the tag (tag 0: of the structure): the wire and the
// segment on it, past the tag's last on its last wire; wire -1 when no wire
// bears the tag or seg is below 1.
SegPlace Find(const Structure& s, long long tag, long long seg) {
    const auto it = s.byTag.find(tag);
    if (seg < 1 || it == s.byTag.end()) return {-1, 0};
    const std::vector<long long>& sums = s.sums.at(tag);
    std::size_t k = static_cast<std::size_t>(std::lower_bound(sums.begin(), sums.end(), seg) - sums.begin());
    k = k == 0 ? 0 : k - 1;
    return {it->second[k], static_cast<int>(std::min<long long>(seg - sums[k], INT_MAX))};
}

Place PlaceOf(const Structure& s, const SymbolRun& sy, const Line& l, const std::vector<std::string>& f,
              std::size_t tagAt, std::size_t segAt) {
    const std::string tagText = FieldAt(f, tagAt), segText = FieldAt(f, segAt);
    long long tag = 0, seg = 0;
    Place p;
    const bool percent = !segText.empty() && segText.back() == '%';
    const bool tagKnown = sy.Whole(tagText, tag, p.reads);
    const bool segKnown = percent || sy.Whole(segText, seg, p.reads);
    p.free = TypedField(l, tagAt) || TypedField(l, segAt);
    if (!tagKnown || !segKnown || !s.known) {
        p.known = false;
        p.text = tagText + " " + segText;
        return p;
    }
    if (percent) {
        const auto bearers = s.byTag.find(tag);
        if (tag == 0 || bearers == s.byTag.end()) {
            p.seg = tag;
            p.text = segText;
            return p;
        }
        const double pct = std::clamp(Val(segText.substr(0, segText.size() - 1)), 0.0, 100.0);
        p.wire = bearers->second.front();
        const FollowWire& w = s.wires[static_cast<std::size_t>(p.wire)];
        p.key = w.key;
        p.segs = w.segs;
        p.seg = CodeSeg(-static_cast<int>(std::nearbyint(pct * 100)) - 1, w.segs);
        return p;
    }
    const SegPlace at = Find(s, tag, seg);
    if (at.row < 0) {
        p.seg = seg;
        p.text = std::to_string(tag);
        return p;
    }
    const FollowWire& w = s.wires[static_cast<std::size_t>(at.row)];
    p.wire = at.row;
    p.key = w.key;
    p.seg = at.seg;
    p.segs = w.segs;
    if (at.seg > w.segs) p.text = std::to_string(tag) + " " + std::to_string(seg);
    return p;
}

// A load on every segment of a tag: the wires that bear it (tag 0: every
// wire, the structure's whole).
Place WholeTag(const Structure& s, const Line& l, long long tag, const Reads& reads) {
    Place p;
    p.whole = true;
    p.seg = tag;
    p.free = TypedField(l, 1) || TypedField(l, 2) || TypedField(l, 3);
    p.reads = reads;
    if (tag == 0) return p;
    if (const auto it = s.byTag.find(tag); it != s.byTag.end())
        for (const int r : it->second) p.keys.push_back(s.wires[static_cast<std::size_t>(r)].key);
    return p;
}

// The places of a card and the fields they hold (from 0).
std::vector<Place> PlacesOf(const Structure& s, const SymbolRun& sy, const Line& l, const std::string& name,
                            const std::vector<std::string>& f, std::set<std::size_t>& held) {
    long long kind = 0, first = 0, last = 0, tag = 0;
    Reads reads;
    const auto pair = [&](std::size_t tagAt, std::size_t a, std::size_t b) {
        held.insert({tagAt, a, b});
        return std::vector<Place>{PlaceOf(s, sy, l, f, tagAt, a), PlaceOf(s, sy, l, f, tagAt, b)};
    };
    if (name == "EX") {
        if (sy.Whole(FieldAt(f, 0), kind, reads) && kind != 0 && kind != 5 && kind != 6) return {};
        held.insert({1, 2});
        return {PlaceOf(s, sy, l, f, 1, 2)};
    }
    if (name == "LD") {
        if (sy.Whole(FieldAt(f, 2), first, reads) && sy.Whole(FieldAt(f, 3), last, reads) && first == 0 &&
            last == 0 && sy.Whole(FieldAt(f, 1), tag, reads)) {
            held.insert({1, 2, 3});
            return {WholeTag(s, l, tag, reads)};
        }
        return pair(1, 2, 3);
    }
    if (name == "NT" || name == "TL" || name == "CP") {
        held.insert({0, 1, 2, 3});
        return {PlaceOf(s, sy, l, f, 0, 1), PlaceOf(s, sy, l, f, 2, 3)};
    }
    if (name == "PT" || name == "PQ") return pair(1, 2, 3);
    return {};
}

// The transformation a GM card gives a point: turned about X, then Y,
// then Z (degrees), then moved.
struct Move {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 3> shift{};

    Move(double ax, double ay, double az, double dx, double dy, double dz) : shift{dx, dy, dz} {
        const double c1 = std::cos(ax * kPi / 180), s1 = std::sin(ax * kPi / 180);
        const double c2 = std::cos(ay * kPi / 180), s2 = std::sin(ay * kPi / 180);
        const double c3 = std::cos(az * kPi / 180), s3 = std::sin(az * kPi / 180);
        m = {c2 * c3,
             s1 * s2 * c3 - c1 * s3,
             c1 * s2 * c3 + s1 * s3,
             c2 * s3,
             s1 * s2 * s3 + c1 * c3,
             c1 * s2 * s3 - s1 * c3,
             -s2,
             s1 * c2,
             c1 * c2};
    }
    Geo operator()(Geo g) const {
        for (std::size_t e = 0; e < 6; e += 3) {
            const std::array<double, 3> p{g.v[e], g.v[e + 1], g.v[e + 2]};
            for (std::size_t i = 0; i < 3; ++i)
                g.v[e + i] = m[3 * i] * p[0] + m[3 * i + 1] * p[1] + m[3 * i + 2] * p[2] + shift[i];
        }
        return g;
    }
};

Geo Reflected(Geo g, std::size_t axis) {
    g.v[axis] = -g.v[axis];
    g.v[axis + 3] = -g.v[axis + 3];
    return g;
}

// Builds the decks' structures line by line.
class Builder {
public:
    explicit Builder(bool wiresOnly) : m_wiresOnly(wiresOnly) {}

    Deck Build(const std::vector<Line>& lines) {
        m_deck.parts.assign(1, {});
        for (const Line& l : lines) {
            if (CommentLine(l.text)) continue;
            const std::string name = NameOf(l.text);
            if (name.empty() || name == "CM" || name == "CE") continue;
            if (name == "SY") {
                m_sy.Define(l);
            } else if (name == "EN") {
                break;
            } else if (name == "NX") {
                EndPart(false);
                m_deck.parts.emplace_back();
                m_geometry = true;
                m_indexed = false;
            } else if (m_geometry || Structural(name)) {
                // A wire card after GE, which nec2c refuses, adds a wire as the
                // program's reader has it.
                Geometry(l, name);
                m_indexed = name == "GE" || (m_indexed && !Structural(name));
            } else if (!m_wiresOnly) {
                if (!m_indexed) Index(Part());
                m_indexed = true;
                Program(l, name);
            }
        }
        EndPart(true);
        return std::move(m_deck);
    }

private:
    Structure& Part() { return m_deck.parts.back(); }

    // The structure ends (last: at the deck's end): the cards after its last
    // run card are in force in no run but the deck's end.
    void EndPart(bool last) {
        Structure& s = Part();
        if (m_geometry || !m_indexed) Index(s);
        if (last) Run(s, {}, true);
        for (Card& c : s.cards) c.to = std::min(c.to, static_cast<int>(s.runs.size()) - 1);
        m_open.clear();
        m_flow = 0;
        m_ran = false;
    }

    void Run(Structure& s, const Line& l, bool end) {
        const bool solves = !m_ran || !m_changes.empty();
        if (solves || end) s.runs.push_back({l.read, l.written, l.byUser, l.moved, end, solves, m_changes});
        m_ran = true;
        m_changes.clear();
    }

    void AddWire(Structure& s, const FollowWire& w, const Geo& g) {
        s.at[w.key] = static_cast<int>(s.wires.size());
        s.wires.push_back(w);
        s.geo.push_back(g);
    }

    void Geometry(const Line& l, const std::string& name) {
        Structure& s = Part();
        const std::vector<std::string> f = EngineFields(l.text, kFields);
        long long tag = 0, segs = 0;
        Reads reads;
        if (name == "GE") {
            m_geometry = false;
            Index(s);
        } else if (StraightWire(name) || name == "GA" || name == "GH") {
            if (!m_sy.Whole(FieldAt(f, 0), tag, reads) || !m_sy.Whole(FieldAt(f, 1), segs, reads))
                s.known = false;
            Geo g;
            g.known = StraightWire(name);
            for (std::size_t i = 0; i < 7 && g.known; ++i) {
                const Value v = m_sy.Of(FieldAt(f, i + 2));
                g.known = v.known;
                g.v[i] = v.v;
            }
            AddWire(s, {static_cast<int>(tag), static_cast<int>(std::clamp(segs, 0LL, 1000000LL)), l.key}, g);
            const std::size_t end = std::min(f.size(), name == "GA" ? std::size_t{5} : std::size_t{8});
            if (end > 2) s.lies[l.key].assign(f.begin() + 2, f.begin() + static_cast<std::ptrdiff_t>(end));
        } else if (name == "GM" || name == "GR" || name == "GX") {
            Copies(s, l, name, f);
        } else if (RunCard(name) || FamilyOf(name) != 0) {
            s.strays.push_back(l);
        } else if (name == "GS") {
            const Value v = m_sy.Of(FieldAt(f, 2));
            for (Geo& g : s.geo) {
                g.known = g.known && v.known;
                for (double& x : g.v) x *= v.v;
            }
        }
    }

    // The copies of a GM, GR or GX card (their selection and planes as
    // written, counts worked out), and where they lie.
    void Copies(Structure& s, const Line& l, const std::string& name, const std::vector<std::string>& f) {
        long long first = 0, second = 0;
        Reads reads;
        if (!m_sy.Whole(FieldAt(f, 0), first, reads) ||
            (name != "GX" && !m_sy.Whole(FieldAt(f, 1), second, reads))) {
            s.known = false;
            return;
        }
        std::string line = name + "\t" + std::to_string(first) + "\t";
        line += name == "GX" ? FieldAt(f, 1) : std::to_string(second) + "\t0\t0\t0\t0\t0\t0";
        if (name == "GM" && f.size() > 8) line += "\t" + f[8];
        WireRun wires = s.wires;
        std::vector<std::size_t> taken;
        if (!AddCopies(name, line, l.key.front(), wires, kCopyRoom, &taken)) {
            s.known = false;
            return;
        }
        std::array<double, 6> move{};
        bool moveKnown = true;
        for (std::size_t i = 0; i < 6 && name == "GM"; ++i) {
            const Value v = m_sy.Of(FieldAt(f, i + 2));
            moveKnown = moveKnown && v.known;
            move[i] = v.v;
        }
        const Move gm(move[0], move[1], move[2], move[3], move[4], move[5]);
        const auto moved = [&](const Geo& g) {
            Geo out = gm(g);
            out.known = g.known && moveKnown;
            return out;
        };
        if (name == "GM" && second == 0)
            for (const std::size_t r : taken) {
                s.wires[r].tag = wires[r].tag;
                s.geo[r] = moved(s.geo[r]);
            }
        for (std::size_t r = s.wires.size(); r < wires.size(); ++r) {
            const Key& key = wires[r].key;
            const long long number = key[1];
            Key source(key.begin() + 2, key.end());
            Geo g;
            if (name == "GM" && number > 1) {
                source = {key[0], number - 1};
                source.insert(source.end(), key.begin() + 2, key.end());
            }
            if (const auto it = s.at.find(source); it != s.at.end())
                g = s.geo[static_cast<std::size_t>(it->second)];
            if (name == "GM") g = moved(g);
            if (name == "GR")
                g = Move(0, 0, 360.0 * static_cast<double>(number - 1) / static_cast<double>(second), 0, 0,
                         0)(g);
            if (name == "GX") g = Reflected(g, static_cast<std::size_t>(number));
            AddWire(s, wires[r], g);
        }
    }

    void Program(const Line& l, const std::string& name) {
        Structure& s = Part();
        if (RunCard(name)) {
            Run(s, l, false);
            m_flow = 0;
            return;
        }
        const char family = FamilyOf(name);
        const bool starts = family != 0 && (!Grouped(family) || family != m_flow);
        if (name != "PT" && name != "PQ") m_flow = Grouped(family) ? family : 0;
        if (family == 0) return;
        const int run = static_cast<int>(s.runs.size());
        if (starts) {
            if (const auto open = m_open.find(family); open != m_open.end())
                for (const int c : s.groups[static_cast<std::size_t>(open->second)])
                    s.cards[static_cast<std::size_t>(c)].to = run - 1;
            m_open[family] = static_cast<int>(s.groups.size());
            s.groups.emplace_back();
        }
        const std::vector<std::string> f = EngineFields(l.text, kFields);
        Card c;
        c.read = l.read;
        c.written = l.written;
        c.byUser = l.byUser;
        c.name = name;
        c.text = l.text;
        c.from = run;
        c.group = m_open[family];
        s.groups[static_cast<std::size_t>(c.group)].push_back(static_cast<int>(s.cards.size()));
        std::set<std::size_t> held;
        c.places = PlacesOf(s, m_sy, l, name, f, held);
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (held.count(i)) continue;
            Value v = m_sy.Of(f[i]);
            v.free = v.free || TypedField(l, i);
            c.values.push_back(v);
        }
        if (c.places.size() == 2 && c.places[0].wire >= 0 && c.places[1].wire >= c.places[0].wire &&
            (name == "LD" || name == "PT" || name == "PQ")) {
            c.first = c.places[0].wire;
            c.last = c.places[1].wire;
        }
        if (Changes(family)) m_changes.push_back(static_cast<int>(s.cards.size()));
        s.cards.push_back(std::move(c));
    }

    SymbolRun m_sy;
    bool m_wiresOnly;
    Deck m_deck;
    bool m_geometry = true;
    bool m_indexed = false;  // the wires indexed since the last was added
    char m_flow = 0;
    std::map<char, int> m_open;  // the group of each family in force
    bool m_ran = false;          // a run card read in the structure
    std::vector<int> m_changes;  // the cards since that make the next run card solve
};

// A wire's place for matching: its ends in an order of their own.
std::array<double, 7> Canonical(const Geo& g) {
    std::array<double, 7> v = g.v;
    if (std::lexicographical_compare(v.begin() + 3, v.begin() + 6, v.begin(), v.begin() + 3))
        std::swap_ranges(v.begin(), v.begin() + 3, v.begin() + 3);
    return v;
}

bool Near(double a, double b) { return std::abs(a - b) <= 1e-5 * (1 + std::max(std::abs(a), std::abs(b))); }

// The wire lines the editor wrote anew (a line of its own, not the user's)
// take the key of the wire read that lies where they lie, of those no
// written line stands for.
void KeyNewWires(const Deck& was, const Deck& now, std::vector<Line>& lines) {
    using Bucket = std::tuple<int, int, long long, long long, long long>;
    std::map<std::size_t, std::map<Bucket, std::vector<int>>> free;  // by structure
    const auto bucket = [](const FollowWire& w, const Geo& g) {
        const std::array<double, 7> v = Canonical(g);
        return Bucket{w.tag, w.segs, std::llround(v[0] * 1e3), std::llround(v[1] * 1e3),
                      std::llround(v[2] * 1e3)};
    };
    for (std::size_t p = 0; p < was.parts.size() && p < now.parts.size(); ++p) {
        const Structure &a = was.parts[p], &b = now.parts[p];
        for (std::size_t r = 0; r < a.wires.size(); ++r)
            if (a.geo[r].known && !b.at.count(a.wires[r].key))
                free[p][bucket(a.wires[r], a.geo[r])].push_back(static_cast<int>(r));
    }
    std::map<long long, Key> rekey;
    for (std::size_t p = 0; p < now.parts.size(); ++p) {
        const Structure& b = now.parts[p];
        for (std::size_t r = 0; r < b.wires.size(); ++r) {
            const Key& key = b.wires[r].key;
            if (key.size() != 1 || key[0] >= 0 || !b.geo[r].known) continue;
            const auto it = free[p].find(bucket(b.wires[r], b.geo[r]));
            if (it == free[p].end()) continue;
            const std::array<double, 7> v = Canonical(b.geo[r]);
            for (auto c = it->second.begin(); c != it->second.end(); ++c) {
                const std::array<double, 7> u = Canonical(was.parts[p].geo[static_cast<std::size_t>(*c)]);
                // A radius of 0 is one a GC card tapers.
                if (!std::equal(u.begin(), u.begin() + 6, v.begin(), Near) ||
                    !(u[6] == 0 || v[6] == 0 || Near(u[6], v[6])))
                    continue;
                rekey[key[0]] = was.parts[p].wires[static_cast<std::size_t>(*c)].key;
                it->second.erase(c);
                break;
            }
        }
    }
    for (Line& l : lines)
        if (l.key.size() == 1 && rekey.count(l.key[0])) l.key = rekey[l.key[0]];
}

// Whether the wire of key lies in deck now where it lay in deck was (a
// copy follows the wire it copies: taken as lying where it did).
bool LiesAsItDid(const Structure& was, const Structure& now, const Key& key) {
    const auto a = was.lies.find(key), b = now.lies.find(key);
    if (a == was.lies.end() || b == now.lies.end()) return true;
    const auto same = [](const std::string& x, const std::string& y) {
        if (x == y) return true;
        char *endX = nullptr, *endY = nullptr;
        const double u = std::strtod(x.c_str(), &endX), v = std::strtod(y.c_str(), &endY);
        return !x.empty() && !y.empty() && *endX == 0 && *endY == 0 &&
               std::abs(u - v) <= 1e-9 * std::max({1.0, std::abs(u), std::abs(v)});
    };
    return a->second.size() == b->second.size() &&
           std::equal(a->second.begin(), a->second.end(), b->second.begin(), same);
}

bool PastTheEnd(const Place& p) { return p.known && !p.key.empty() && p.seg > p.segs; }

// lies: the wire lies where it did. A wire whose count changed keeps the
// same number on it only where it lies as it did (a count edited); one
// that lies elsewhere too (stretched, or cut in pieces) keeps the place
// along it. A number past the end names no segment: it stays so as the
// same number past the end, whatever wires stand before it or after.
bool SamePlace(const Place& a, const Place& b, bool lies) {
    if (a.whole || b.whole) return a.whole && b.whole && a.seg == b.seg;
    if (PastTheEnd(a) || PastTheEnd(b)) return PastTheEnd(a) && PastTheEnd(b) && a.text == b.text;
    if (a.known != b.known || a.key != b.key) return false;
    if (!a.known || a.key.empty()) return a.text == b.text && a.seg == b.seg;
    if (a.segs == b.segs) return a.seg == b.seg;
    return (lies && a.seg == b.seg && a.seg <= b.segs) ||
           b.seg == KeepPlace(static_cast<int>(a.seg), a.segs, b.segs);
}

// Whether a place on a wire that was stretched or moved still holds the
// point of the antenna where the place read had its centre: the segment of
// the wire now that the point lies on.
bool SamePoint(const Place& x, const Place& y, const Structure& a, const Structure& b) {
    if (x.wire < 0 || y.wire < 0 || x.key != y.key || x.segs < 1 || y.segs < 1 || x.seg > x.segs)
        return false;
    const Geo &was = a.geo[static_cast<std::size_t>(x.wire)], &now = b.geo[static_cast<std::size_t>(y.wire)];
    if (!was.known || !now.known) return false;
    std::array<double, 3> point{}, along{};
    double length = 0, t = 0, off = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        point[i] = was.v[i] + (static_cast<double>(x.seg) - 0.5) / x.segs * (was.v[i + 3] - was.v[i]);
        along[i] = now.v[i + 3] - now.v[i];
        length += along[i] * along[i];
        t += (point[i] - now.v[i]) * along[i];
    }
    if (length == 0) return false;
    t /= length;
    for (std::size_t i = 0; i < 3; ++i) off += std::pow(point[i] - now.v[i] - t * along[i], 2);
    // Segments from the wire's first end; a point on the border of two
    // segments is on neither.
    const double at = t * y.segs;
    return off <= 1e-12 * length && at > static_cast<double>(y.seg - 1) + 1e-6 &&
           at < static_cast<double>(y.seg) - 1e-6;
}

// Whether the wire of a place lies where it lay with its ends the other
// way round (Reverse wire): its numbers count from the other end now.
bool Turned(const Place& x, const Place& y, const Structure& a, const Structure& b) {
    if (x.wire < 0 || y.wire < 0 || x.key != y.key || PastTheEnd(x) || PastTheEnd(y)) return false;
    const Geo &was = a.geo[static_cast<std::size_t>(x.wire)], &now = b.geo[static_cast<std::size_t>(y.wire)];
    if (!was.known || !now.known) return false;
    bool swapped = true, same = true;
    for (std::size_t i = 0; i < 3; ++i) {
        swapped = swapped && Near(was.v[i], now.v[i + 3]) && Near(was.v[i + 3], now.v[i]);
        same = same && Near(was.v[i], now.v[i]) && Near(was.v[i + 3], now.v[i + 3]);
    }
    return swapped && !same;
}

// A place on a turned wire counted from the end it was counted from.
Place Mirrored(Place p) {
    p.seg = p.segs + 1 - p.seg;
    return p;
}

class Judge {
public:
    Judge(const std::vector<std::string>& read, const SaveEdits& edits, const std::vector<Line>& after)
        : m_read(read), m_after(after) {
        for (const int d : edits.deleted) m_deleted.insert(d);
        for (const Line& l : after)
            if (l.read >= 0) m_written.insert(l.read);
    }

    std::vector<MovedLine> Names(const Deck& was, const Deck& now) {
        std::map<int, std::pair<std::size_t, const Card*>> cards;  // by line read
        for (std::size_t p = 0; p < now.parts.size(); ++p)
            for (const Card& c : now.parts[p].cards)
                if (c.read >= 0) cards[c.read] = {p, &c};
        for (std::size_t p = 0; p < was.parts.size(); ++p) {
            const Structure& a = was.parts[p];
            const Structure* b = p < now.parts.size() ? &now.parts[p] : nullptr;
            const Runs runs(a, b);
            if (b) Wires(a, *b);
            const std::optional<Groups> groups =
                b ? std::optional<Groups>(Groups(a, *b, runs)) : std::nullopt;
            for (const Card& c : a.cards) {
                if (m_deleted.count(c.read)) continue;
                const auto it = cards.find(c.read);
                if (it == cards.end() || it->second.first != p) {
                    if (Acts(c, runs, true) || it != cards.end()) Name(c.read);
                    continue;
                }
                if (!SameCard(c, *it->second.second, a, *b, *groups)) Name(c.read);
            }
            if (b) NewRuns(a, *b, runs);
            if (b) Order(a, *b);
        }
        Strays(was, now);
        std::vector<MovedLine> named;
        for (const int i : m_named) named.push_back({m_read[static_cast<std::size_t>(i)], i, -1});
        for (std::size_t p = 0; p < now.parts.size(); ++p) {
            const Runs runs(p < was.parts.size() ? was.parts[p] : now.parts[p], &now.parts[p]);
            for (const Card& c : now.parts[p].cards)
                if (c.read < 0 && !c.byUser && Acts(c, runs, false)) named.push_back({c.text, -1, c.written});
        }
        for (const MovedLine& line : m_added) named.push_back(line);
        // Each as every question shows a card.
        for (MovedLine& line : named) line.text = CardShown(line.text);
        return named;
    }

private:
    // The runs of a structure in both decks, each paired with the run at its
    // place in the other deck: a run card both decks hold where it stood is
    // the same run;
    // between two such, the n-th run of each deck is the other's n-th (a
    // run card moved, added or deleted; the end, last of all). A card's
    // runs are compared over the paired runs.
    class Runs {
    public:
        Runs(const Structure& was, const Structure* now) {
            static const std::vector<RunPoint> empty;
            const std::vector<RunPoint>&a = was.runs, &b = now ? now->runs : empty;
            std::map<int, std::size_t> at;  // by the run card's line read
            for (std::size_t j = 0; j < b.size(); ++j)
                if (b[j].read >= 0 && !b[j].moved) at[b[j].read] = j;
            std::vector<std::pair<std::size_t, std::size_t>> same;
            std::size_t next = 0;
            // Ends that solve in neither deck are no run; where one solves,
            // it is paired as any other (the other end is what the deck
            // holds in force there).
            const bool none = !a.empty() && !b.empty() && a.back().end && b.back().end && !a.back().solves &&
                              !b.back().solves;
            const std::size_t lastA = none ? a.size() - 1 : a.size(), lastB = none ? b.size() - 1 : b.size();
            for (std::size_t i = 0; i < lastA; ++i) {
                const auto it = a[i].read >= 0 ? at.find(a[i].read) : at.end();
                const std::size_t j = it != at.end() ? it->second : b.size();
                if (j < lastB && j >= next) {
                    same.push_back({i, j});
                    next = j + 1;
                }
            }
            same.push_back({lastA, lastB});
            m_was.assign(a.size(), -1);
            m_now.assign(b.size(), -1);
            std::size_t i = 0, j = 0;
            for (const auto& [sameI, sameJ] : same) {
                for (; i < sameI && j < sameJ; ++i, ++j) Pair(i, j);
                if (sameI < lastA) Pair(sameI, sameJ);
                i = sameI + 1;
                j = sameJ + 1;
            }
            m_wasCounts = Counts(m_was);
            m_nowCounts = Counts(m_now);
        }
        // The paired runs that the card is in force in, as an interval of
        // their order; empty (first above last) for none.
        std::pair<int, int> Span(const Card& c, bool was) const {
            const std::vector<int>& counts = was ? m_wasCounts : m_nowCounts;
            const int last = static_cast<int>(counts.size()) - 2;
            if (c.from > c.to || c.from > last) return {1, 0};
            const int from = std::max(c.from, 0), to = std::min(c.to, last);
            const int first = counts[static_cast<std::size_t>(from)];
            const int end = counts[static_cast<std::size_t>(to) + 1] - 1;
            return first > end ? std::pair<int, int>{1, 0} : std::pair<int, int>{first, end};
        }
        bool InForce(const Card& c, bool was) const { return Span(c, was).first <= Span(c, was).second; }
        // The run of the other deck paired with run i of this one; -1 none.
        int Other(std::size_t i, bool was) const { return (was ? m_was : m_now)[i]; }
        std::size_t Count(bool was) const { return (was ? m_was : m_now).size(); }

    private:
        void Pair(std::size_t i, std::size_t j) {
            m_was[i] = static_cast<int>(j);
            m_now[j] = static_cast<int>(i);
        }
        // For each run, the paired runs before it.
        static std::vector<int> Counts(const std::vector<int>& other) {
            std::vector<int> counts{0};
            for (const int o : other) counts.push_back(counts.back() + (o >= 0 ? 1 : 0));
            return counts;
        }
        std::vector<int> m_was, m_now, m_wasCounts, m_nowCounts;
    };

    // The groups of a structure in force in the runs both decks have, of
    // each family in their order, with those runs.
    class InForce {
    public:
        InForce(const Structure& s, const Runs& runs, bool was) : m_s(s) {
            for (std::size_t g = 0; g < s.groups.size(); ++g) {
                const Card& first = s.cards[static_cast<std::size_t>(s.groups[g].front())];
                const std::pair<int, int> span = runs.Span(first, was);
                if (span.first <= span.second)
                    m_byFamily[FamilyOf(first.name)].push_back({span, static_cast<int>(g)});
            }
        }
        // Whether the runs from..to are held, with no gap, by groups of the
        // family that hold the very cards of that group of the other deck.
        bool Holds(char family, int from, int to, const Structure& other, int group) const {
            const auto it = m_byFamily.find(family);
            if (it == m_byFamily.end()) return false;
            const std::vector<Held>& held = it->second;
            auto h = std::lower_bound(held.begin(), held.end(), from,
                                      [](const Held& x, int run) { return x.span.second < run; });
            for (int run = from; run <= to; run = (h++)->span.second + 1)
                if (h == held.end() || h->span.first > run || !SameCards(m_s, h->group, other, group))
                    return false;
            return true;
        }

    private:
        struct Held {
            std::pair<int, int> span;
            int group;
        };
        const Structure& m_s;
        std::map<char, std::vector<Held>> m_byFamily;
    };

    // A structure's groups in both decks and the runs both have.
    struct Groups {
        Groups(const Structure& a, const Structure& b, const Runs& r)
            : runs(r), was(a, r, true), now(b, r, false) {}
        const Runs& runs;
        InForce was, now;
    };

    // Whether two cards (of the same deck or not) are the very same card
    // on the same place: the engine takes one for the other.
    static bool SameContent(const Card& x, const Card& y) {
        const auto samePlace = [](const Place& p, const Place& q) {
            return p.known == q.known && p.whole == q.whole && p.key == q.key && p.seg == q.seg &&
                   p.segs == q.segs && p.text == q.text && p.keys == q.keys;
        };
        const auto sameValue = [](const Value& p, const Value& q) {
            return p.known == q.known && (p.known ? p.v == q.v : p.text == q.text);
        };
        if (x.name != y.name ||
            !std::equal(x.places.begin(), x.places.end(), y.places.begin(), y.places.end(), samePlace))
            return false;
        const Value zero;
        for (std::size_t i = 0; i < std::max(x.values.size(), y.values.size()); ++i)
            if (!sameValue(i < x.values.size() ? x.values[i] : zero,
                           i < y.values.size() ? y.values[i] : zero))
                return false;
        return true;
    }

    static bool SameCards(const Structure& x, int gx, const Structure& y, int gy) {
        const std::vector<int>&p = x.groups[static_cast<std::size_t>(gx)],
              &q = y.groups[static_cast<std::size_t>(gy)];
        return std::equal(p.begin(), p.end(), q.begin(), q.end(), [&](int i, int j) {
            return SameContent(x.cards[static_cast<std::size_t>(i)], y.cards[static_cast<std::size_t>(j)]);
        });
    }

    // Whether a group of structure b, in force in a run, holds the very
    // cards of group gx of structure a.
    static bool GroupInForce(const Structure& a, int gx, const Structure& b) {
        for (std::size_t g = 0; g < b.groups.size(); ++g) {
            const Card& first = b.cards[static_cast<std::size_t>(b.groups[g].front())];
            if (first.from <= first.to && SameCards(a, gx, b, static_cast<int>(g))) return true;
        }
        return false;
    }

    // Whether the runs of span outside other are held by the very cards of
    // the card's group.
    static bool Covered(std::pair<int, int> span, std::pair<int, int> other,
                        const std::function<bool(int, int)>& holds) {
        if (span.first > span.second) return true;
        if (other.first > other.second) return holds(span.first, span.second);
        const int before = std::min(span.second, other.first - 1),
                  after = std::max(span.first, other.second + 1);
        return (span.first > before || holds(span.first, before)) &&
               (after > span.second || holds(after, span.second));
    }

    // Whether a card is in force in the same runs in both decks, or, where
    // it is not, a group of the very same cards is in force in its place
    // (a later group the same as the one it replaces changes nothing).
    static bool SameRuns(const Card& c, const Card& n, const Structure& a, const Structure& b,
                         const Groups& g) {
        const std::pair<int, int> was = g.runs.Span(c, true), now = g.runs.Span(n, false);
        if (was == now) return true;
        const char family = FamilyOf(c.name);
        return Covered(was, now,
                       [&](int from, int to) { return g.now.Holds(family, from, to, a, c.group); }) &&
               Covered(now, was, [&](int from, int to) { return g.was.Holds(family, from, to, b, n.group); });
    }

    // Whether a card dropped or added makes a difference: it is in force in
    // a run, and is not what its absence gives (free space, the thin-wire
    // kernel). An editor writes the frequency its box holds as a card of
    // its own: judged where it stands, not for being written.
    static bool Acts(const Card& c, const Runs& runs, bool was) {
        const bool absent = c.name == "FR" || ((c.name == "GN" || c.name == "EK") && !c.values.empty() &&
                                               c.values[0].known && c.values[0].v == -1);
        return runs.InForce(c, was) && !absent;
    }

    void Name(int read) {
        if (read >= 0) m_named.insert(read);
    }

    // A run that solves where the other deck solves nothing at its place
    // (a run card moved, added or deleted, or the end solving where it did
    // not) computes what the deck read did not, or no longer what it did.
    // A run lost is named by its run card as read, a new one by its run
    // card, the end by the cards that make it solve; a run card the user
    // added is his own run.
    void NewRuns(const Structure& a, const Structure& b, const Runs& runs) {
        for (const bool was : {true, false}) {
            const Structure &s = was ? a : b, &other = was ? b : a;
            for (std::size_t i = 0; i < runs.Count(was); ++i) {
                const int o = runs.Other(i, was);
                const RunPoint& r = s.runs[i];
                if (r.solves && (o < 0 || !other.runs[static_cast<std::size_t>(o)].solves))
                    NameRun(s, r, was);
            }
        }
    }

    // Two cards of a group read that stand in one group now in the other
    // order: the run prints them (sources, loads, lines, couplings) in the
    // order of their cards. A card the user moved himself is his.
    void Order(const Structure& a, const Structure& b) {
        std::map<int, int> groupRead;  // by line read
        for (const Card& c : a.cards) groupRead[c.read] = c.group;
        for (const std::vector<int>& group : b.groups) {
            const Card* last = nullptr;
            for (const int k : group) {
                const Card& c = b.cards[static_cast<std::size_t>(k)];
                const auto it = groupRead.find(c.read);
                if (c.byUser || it == groupRead.end()) continue;
                if (last && groupRead.at(last->read) == it->second && last->read > c.read) {
                    Name(last->read);
                    Name(c.read);
                }
                last = &c;
            }
        }
    }

    // A card written among the wires, where nec2c stops on it, that the
    // deck read did not hold there (a card the user typed there is his).
    void Strays(const Deck& was, const Deck& now) {
        std::set<int> read;
        for (const Structure& s : was.parts)
            for (const Line& l : s.strays) read.insert(l.read);
        for (const Structure& s : now.parts)
            for (const Line& l : s.strays)
                if (l.read >= 0 && !read.count(l.read))
                    Name(l.read);
                else if (l.read < 0 && !l.byUser)
                    m_added.push_back({l.text, -1, l.written});
    }

    void NameRun(const Structure& s, const RunPoint& r, bool was) {
        const bool deleted =
            !r.changes.empty() && std::all_of(r.changes.begin(), r.changes.end(), [&](int k) {
                return m_deleted.count(s.cards[static_cast<std::size_t>(k)].read) > 0;
            });
        if (was && deleted) return;  // the user deleted what made it solve
        if (!r.end) {
            if (was || r.read >= 0)
                Name(r.read);
            else if (!r.byUser)
                m_added.push_back({m_after[static_cast<std::size_t>(r.written)].text, -1, r.written});
            return;
        }
        for (const int k : r.changes) {
            const Card& c = s.cards[static_cast<std::size_t>(k)];
            if (was ? !m_deleted.count(c.read) : !c.byUser && c.read >= 0)
                Name(c.read);
            else if (!was && !c.byUser)
                m_added.push_back({c.text, -1, c.written});
        }
    }

    // Whether one of the lines in a key's chain (a copy's card, the wire it
    // copies) was deleted by the user.
    bool DeletedByUser(const Key& key) const {
        for (std::size_t i = 0; i < key.size(); i += 2)
            if (m_deleted.count(static_cast<int>(key[i]))) return true;
        return false;
    }

    // A wire read that the deck written lacks names the line that made it,
    // unless the user deleted it; a wire line the editor added that stands
    // for no wire read is named as written.
    void Wires(const Structure& a, const Structure& b) {
        if (!a.known || !b.known) return;
        for (const FollowWire& w : a.wires)
            if (!b.at.count(w.key) && !DeletedByUser(w.key)) Name(static_cast<int>(w.key.front()));
        for (const FollowWire& w : b.wires) {
            if (w.key.size() != 1 || w.key[0] >= 0) continue;
            const std::size_t at = static_cast<std::size_t>(-w.key[0] - 1);
            if (!m_after[at].byUser) m_added.push_back({m_after[at].text, -1, static_cast<int>(at)});
        }
    }

    bool SameCard(const Card& c, const Card& n, const Structure& a, const Structure& b,
                  const Groups& g) const {
        // In force in a run as read and in none now (a run card moved or
        // deleted around it): what it did is gone with its run, unless a
        // group of the very same cards is in force now.
        if (!n.byUser && c.from <= c.to && n.from > n.to && !GroupInForce(a, c.group, b)) return false;
        const bool was = g.runs.InForce(c, true), now = g.runs.InForce(n, false);
        if (!was && !now) return true;
        if (!n.byUser && !SameRuns(c, n, a, b, g)) return false;
        if (c.places.size() != n.places.size()) return false;
        for (std::size_t i = 0; i < c.places.size(); ++i)
            if (!Explained(n.places[i].free, c.places[i].reads, n.places[i].reads) &&
                !SamePlaceOf(c, n, i, a, b))
                return false;
        for (std::size_t i = 0; i < std::max(c.values.size(), n.values.size()); ++i) {
            const Value zero;
            const Value &x = i < c.values.size() ? c.values[i] : zero,
                        &y = i < n.values.size() ? n.values[i] : zero;
            if (Explained(y.free, x.reads, y.reads)) continue;
            if (x.known && y.known ? !Near(x.v, y.v) : x.text != y.text) return false;
        }
        return true;
    }

    // The places of a card as read (c) and as written (n): each the same,
    // or an end of a range whose wire went now on what is left of it.
    static bool SamePlaceOf(const Card& c, const Card& n, std::size_t i, const Structure& a,
                            const Structure& b) {
        const Place &x = c.places[i], &y = n.places[i];
        if (x.whole && y.whole && x.seg != 0) return x.seg == y.seg && SameBearers(x, y, b);
        if (Turned(x, y, a, b)) return SamePlace(Mirrored(x), y, false) || SamePoint(x, y, a, b);
        if (SamePlace(x, y, LiesAsItDid(a, b, x.key)) || SamePoint(x, y, a, b)) return true;
        if (x.key.empty() || b.at.count(x.key) || c.first < 0) return false;
        const auto it = a.at.find(y.key);
        return it != a.at.end() && it->second >= c.first && it->second <= c.last;
    }

    // A load on a whole tag: the wires that bore the tag and still stand
    // bear it, and those that bear it now stood and bore it, or the user added them.
    static bool SameBearers(const Place& x, const Place& y, const Structure& b) {
        const std::set<Key> was(x.keys.begin(), x.keys.end()), now(y.keys.begin(), y.keys.end());
        for (const Key& k : was)
            if (b.at.count(k) && !now.count(k)) return false;
        for (const Key& k : now)
            if (!was.count(k) && !(k.size() == 1 && k[0] < 0)) return false;
        return true;
    }

    const std::vector<std::string>& m_read;
    const std::vector<Line>& m_after;
    std::set<int> m_deleted, m_written, m_named;
    std::vector<MovedLine> m_added;
};

// A card, run card or SY line the user deleted and typed again (or cut and
// pasted) as it was is the line read, where the editor put it: judged like
// any other (an SY line by the values the cards after it read, a run card
// by the run it makes there).
// moved: the lines read so paired.
SaveEdits Retyped(const std::vector<std::string>& read, SaveEdits edits, std::set<int>& moved) {
    std::map<std::string, std::vector<int>> deleted;  // by the card as shown, last first
    const auto kept = [](const std::string& line) {
        const std::string name = NameOf(line);
        return FamilyOf(name) != 0 || name == "SY" || RunCard(name);
    };
    for (auto d = edits.deleted.rbegin(); d != edits.deleted.rend(); ++d)
        if (*d >= 0 && static_cast<std::size_t>(*d) < read.size() && kept(read[static_cast<std::size_t>(*d)]))
            deleted[CardShown(read[static_cast<std::size_t>(*d)])].push_back(*d);
    std::set<int>& paired = moved;
    for (WrittenLine& w : edits.lines) {
        if (w.read >= 0 || !w.byUser) continue;
        const auto it = deleted.find(CardShown(w.text));
        if (it == deleted.end() || it->second.empty()) continue;
        w.read = it->second.back();
        w.byUser = false;
        it->second.pop_back();
        paired.insert(w.read);
    }
    edits.deleted.erase(std::remove_if(edits.deleted.begin(), edits.deleted.end(),
                                       [&paired](int d) { return paired.count(d) > 0; }),
                        edits.deleted.end());
    return edits;
}

// The lines as the loader takes them: a file none of whose lines is a card
// line (its name and no further letter) is no deck to it and reads as an
// empty model, though a card line beside them would have made cards of
// lines such as "GWa 5 ...".
std::vector<Line> Loaded(const std::vector<Line>& lines) {
    const bool deck =
        std::any_of(lines.begin(), lines.end(), [](const Line& l) { return IsCardLine(l.text); });
    return deck ? lines : std::vector<Line>{};
}

}  // namespace

std::vector<MovedLine> MovedLines(const std::vector<std::string>& read, const SaveEdits& typed) {
    std::set<int> retyped;
    const SaveEdits edits = Retyped(read, typed, retyped);
    std::vector<Line> before, after;
    for (std::size_t i = 0; i < read.size(); ++i)
        before.push_back({read[i], {static_cast<long long>(i)}, static_cast<int>(i), {}, false});
    long long added = 0;
    for (const WrittenLine& w : edits.lines) {
        --added;
        const bool known = w.read >= 0 && static_cast<std::size_t>(w.read) < read.size();
        after.push_back({w.text,
                         {known ? w.read : added},
                         known ? w.read : -1,
                         w.typed,
                         w.byUser,
                         static_cast<int>(after.size()),
                         known && retyped.count(w.read) > 0});
    }
    const Deck was = Builder(false).Build(Loaded(before));
    KeyNewWires(was, Builder(true).Build(Loaded(after)), after);
    const Deck now = Builder(false).Build(Loaded(after));
    std::vector<MovedLine> moved = Judge(read, edits, after).Names(was, now);
    for (const std::string& text : edits.unwritten) moved.push_back({text, -1, -1});
    return moved;
}

std::vector<std::string> MovedCards(const std::vector<std::string>& read, const SaveEdits& edits) {
    std::vector<std::string> texts;
    for (const MovedLine& line : MovedLines(read, edits)) texts.push_back(line.text);
    return texts;
}

std::vector<int> ChangedFields(const std::string& read, const std::string& written) {
    const bool sy = NameOf(read) == "SY";
    const auto fields = [sy](const std::string& line) {
        if (!sy) return EngineFields(line, kFields);
        std::vector<std::string> out;
        for (const SyAssignment& a : SyAssignments(line.substr(2)))
            out.push_back(Lower(a.name) + "=" + a.text);
        return out;
    };
    const std::vector<std::string> a = fields(read), b = fields(written);
    std::vector<int> changed;
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k)
        if (FieldAt(a, k) != FieldAt(b, k)) changed.push_back(static_cast<int>(k) + 1);
    return changed;
}

std::vector<int> PlaceFields(const std::string& line) {
    const std::string name = NameOf(line);
    if (name == "EX") return {2, 3};
    if (name == "LD" || name == "PT" || name == "PQ") return {2, 3, 4};
    if (name == "NT" || name == "TL" || name == "CP") return {1, 2, 3, 4};
    return {};
}

SaveEdits LinesFrom(const std::vector<std::string>& read, const std::vector<std::string>& lines,
                    const std::vector<int>& from) {
    SaveEdits edits;
    std::set<int> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int at = i < from.size() ? from[i] : -1;
        if (at >= 0 && (static_cast<std::size_t>(at) >= read.size() ||
                        NameOf(lines[i]) != NameOf(read[static_cast<std::size_t>(at)])))
            at = -1;
        WrittenLine w{lines[i], at, {}, at < 0};
        if (at >= 0) {
            kept.insert(at);
            w.typed = ChangedFields(read[static_cast<std::size_t>(at)], lines[i]);
        }
        edits.lines.push_back(std::move(w));
    }
    for (std::size_t i = 0; i < read.size(); ++i)
        if (!kept.count(static_cast<int>(i))) edits.deleted.push_back(static_cast<int>(i));
    return edits;
}

namespace {

// A line named as the file holds it, each TAB one blank: the TABs of the
// lines a grid-editor save wrote would spread a line over the box and wrap
// it as if it were two.
std::string NamedLine(std::string line) {
    std::replace(line.begin(), line.end(), '\t', ' ');
    return line;
}

}  // namespace

bool MovedCardsAccepted(const std::vector<std::string>& moved, const std::string& title, bool handOver) {
    if (moved.empty()) return true;
    std::string text = std::string(handOver ? "Handed on so" : "Saved so") +
                       ", these cards would act otherwise than in the file (another segment, another group "
                       "of cards, another value, or left out or added by the editor), though no field typed "
                       "asks for it:\n";
    for (const std::string& line : moved) text += "\n" + NamedLine(line);
    text += handOver ? "\n\nHand the deck on anyway? No stays in the editor."
                     : "\n\nSave anyway? No keeps the file as it is.";
    return platform::MsgBox(text, platform::MbYesNo + platform::MbExclamation + platform::MbDefaultButton2,
                            title) == platform::AnsYes;
}

bool HandOverCheck::Accepted(const std::vector<std::string>& deck,
                             const std::function<std::vector<std::string>()>& moved,
                             const std::string& title) {
    if (m_passed && *m_passed == deck) return true;
    if (!MovedCardsAccepted(moved(), title, true)) return false;
    m_passed = deck;
    return true;
}
