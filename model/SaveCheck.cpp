#include "model/SaveCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "model/DeckValue.h"
#include "model/SegFollow.h"
#include "model/SegRef.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Fields.h"

namespace {

constexpr std::size_t kCopyRoom = 100000;  // copies any deck may make
constexpr std::size_t kFields = 16;        // more than any card has

// A line of either deck: its text, the key of the wires it makes, the line
// read it stands for and whether the user edited it.
struct Line {
    std::string text;
    long long key;
    int read;
    bool edited;
};

// Where a reference lies: a wire (its key) and the segment on it of the
// wire's count; no wire: the tag and number as written. Not known: the
// fields' text, which names no number. Past the last segment of its tag
// (of the structure, tag 0) a number lies on the tag's last wire, as the
// loader puts it, with the tag and number worked out as its text.
struct Place {
    bool known = true;
    std::vector<long long> key;
    long long seg = 0;
    int segs = 0;
    std::string text;
};

// What the check compares of a card: where its references lie and its group.
struct Facts {
    std::vector<Place> places;
    std::string group;  // family and number: "L2" the second group of LD cards
    bool edited = false;
    // A range's wires (a load's or print card's, from the wire of its first
    // end to that of its last): where an end's wire went, the range keeps
    // what is left of it on them.
    std::vector<std::vector<long long>> covered;
};

struct Deck {
    WireRun wires;
    // The fields of a wire card that say where the wire lies (its ends,
    // an arc's radius and angles, a helix's spacing, length and radii),
    // by its key.
    std::map<std::vector<long long>, std::vector<std::string>> lies;
    bool known = true;
    std::vector<SyAssignment> symbols;
    std::map<int, Facts> cards;  // by the index of the line read
};

std::string NameOf(const std::string& line) {
    const std::vector<FieldSpan> spans = EngineFieldSpans(line, 1);
    if (spans.empty()) return {};
    std::string name = line.substr(spans[0].at, std::min<std::size_t>(2, spans[0].size));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string FieldAt(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : ""; }

bool Whole(const Deck& d, const std::string& text, long long& value) {
    return DeckWhole(text, d.symbols, value);
}

Place PlaceOf(const Deck& d, const std::vector<std::string>& f, std::size_t tagAt, std::size_t segAt) {
    const std::string tagText = FieldAt(f, tagAt), segText = FieldAt(f, segAt);
    long long tag = 0, seg = 0;
    const bool percent = !segText.empty() && segText.back() == '%';
    if (!Whole(d, tagText, tag) || (!percent && !Whole(d, segText, seg)))
        return {false, {}, 0, 0, tagText + " " + segText};
    if (percent) {
        const auto first = std::find_if(d.wires.begin(), d.wires.end(),
                                        [&](const FollowWire& w) { return tag != 0 && w.tag == tag; });
        if (first == d.wires.end()) return {true, {}, tag, 0, segText};
        const int code = GetSegNr(static_cast<int>(tag), segText);
        return {true, first->key, CodeSeg(code, first->segs), first->segs, {}};
    }
    const SegPlace p = PlaceAmong(d.wires, static_cast<int>(tag), seg);
    if (p.row < 0) return {true, {}, seg, 0, std::to_string(tag)};
    const FollowWire& w = d.wires[static_cast<std::size_t>(p.row)];
    const std::string past = p.seg > w.segs ? std::to_string(tag) + " " + std::to_string(seg) : "";
    return {true, w.key, p.seg, w.segs, past};
}

bool PastTheEnd(const Place& p) { return p.known && !p.key.empty() && p.seg > p.segs; }

// A load on every segment of a tag (of the structure for tag 0): each
// wire that bears it.
std::vector<Place> WholeTag(const Deck& d, long long tag) {
    std::vector<Place> places;
    for (const FollowWire& w : d.wires)
        if (tag == 0 || w.tag == tag) places.push_back({true, w.key, 0, w.segs, {}});
    return places;
}

std::vector<Place> PlacesOf(const Deck& d, const std::string& name, const std::vector<std::string>& f) {
    long long kind = 0, first = 0, last = 0, tag = 0;
    if (name == "EX") {
        if (!Whole(d, FieldAt(f, 0), kind) || kind == 0 || kind == 5 || kind == 6)
            return {PlaceOf(d, f, 1, 2)};
        return {};
    }
    if (name == "LD") {
        if (Whole(d, FieldAt(f, 2), first) && Whole(d, FieldAt(f, 3), last) && first == 0 && last == 0 &&
            Whole(d, FieldAt(f, 1), tag))
            return WholeTag(d, tag);
        return {PlaceOf(d, f, 1, 2), PlaceOf(d, f, 1, 3)};
    }
    if (name == "NT" || name == "TL" || name == "CP") return {PlaceOf(d, f, 0, 1), PlaceOf(d, f, 2, 3)};
    if (name == "PT" || name == "PQ") return {PlaceOf(d, f, 1, 2), PlaceOf(d, f, 1, 3)};
    return {};
}

// The family of cards nec2c reads in groups: a card of the family after
// another card begins a new group, which replaces the last one.
char FamilyOf(const std::string& name) {
    if (name == "LD") return 'L';
    if (name == "EX") return 'E';
    if (name == "NT" || name == "TL") return 'N';
    return 0;
}

// The wires a geometry card makes (copies through AddCopies, their
// selection and planes as written, counts worked out).
void AddWires(Deck& d, const std::string& name, const std::vector<std::string>& f, long long key) {
    long long first = 0, second = 0;
    if (name == "GW" || name == "GA" || name == "GH") {
        if (!Whole(d, FieldAt(f, 0), first) || !Whole(d, FieldAt(f, 1), second)) d.known = false;
        d.wires.push_back(
            {static_cast<int>(first), static_cast<int>(std::clamp(second, 0LL, 1000000LL)), {key}});
        const std::size_t end = std::min(f.size(), name == "GA" ? std::size_t{5} : std::size_t{8});
        if (end > 2) d.lies[{key}].assign(f.begin() + 2, f.begin() + static_cast<std::ptrdiff_t>(end));
    } else if (name == "GM" || name == "GR" || name == "GX") {
        if (!Whole(d, FieldAt(f, 0), first) || (name != "GX" && !Whole(d, FieldAt(f, 1), second))) {
            d.known = false;
            return;
        }
        std::string line = name + "\t" + std::to_string(first) + "\t";
        line += name == "GX" ? FieldAt(f, 1) : std::to_string(second) + "\t0\t0\t0\t0\t0\t0";
        if (name == "GM" && f.size() > 8) line += "\t" + f[8];
        if (!AddCopies(name, line, key, d.wires, kCopyRoom)) d.known = false;
    }
}

std::vector<std::vector<long long>> Covered(const Deck& d, const std::vector<Place>& ends) {
    const auto at = [&](const Place& p) {
        return std::find_if(d.wires.begin(), d.wires.end(),
                            [&](const FollowWire& w) { return w.key == p.key; });
    };
    std::vector<std::vector<long long>> keys;
    const auto first = at(ends[0]), last = at(ends[1]);
    if (first == d.wires.end() || last == d.wires.end() || last < first) return keys;
    for (auto w = first; w <= last; ++w) keys.push_back(w->key);
    return keys;
}

Deck Parse(const std::vector<Line>& lines) {
    Deck d;
    std::vector<std::string> texts;
    for (const Line& l : lines) texts.push_back(l.text);
    d.symbols = DeckSymbols(texts);
    bool geometry = true;
    char flow = 0;
    std::map<char, int> groups;
    for (const Line& l : lines) {
        const std::string name = NameOf(l.text);
        if (name.empty() || name == "CM" || name == "CE" || name == "SY") continue;
        if (name == "NX") break;
        const std::vector<std::string> f = EngineFields(l.text, kFields);
        if (geometry) {
            geometry = name != "GE";
            AddWires(d, name, f, l.key);
            continue;
        }
        const char family = FamilyOf(name);
        if (family != 0 && family != flow) ++groups[family];
        if (name != "PT" && name != "PQ") flow = family;
        if (l.read < 0) continue;
        Facts facts{
            PlacesOf(d, name, f), family ? family + std::to_string(groups[family]) : "", l.edited, {}};
        if ((name == "LD" || name == "PT" || name == "PQ") && facts.places.size() == 2)
            facts.covered = Covered(d, facts.places);
        d.cards[l.read] = std::move(facts);
    }
    return d;
}

bool SameNumber(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char *endA = nullptr, *endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    return !a.empty() && !b.empty() && *endA == 0 && *endB == 0 &&
           std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
}

// Whether the wire of key lies in deck now where it lay in deck was (a
// copy follows the wire it copies: taken as lying where it did).
bool LiesAsItDid(const Deck& was, const Deck& now, const std::vector<long long>& key) {
    const auto a = was.lies.find(key), b = now.lies.find(key);
    if (a == was.lies.end() || b == now.lies.end()) return true;
    return a->second.size() == b->second.size() &&
           std::equal(a->second.begin(), a->second.end(), b->second.begin(), SameNumber);
}

// lies: the wire lies where it did. A wire whose count changed keeps the
// same number on it only where it lies as it did (a count edited); one
// that lies elsewhere too (stretched, or cut in pieces) keeps the place
// along it. A number past the end names no segment: it stays so as the
// same number past the end, whatever wires stand before it or after.
bool SamePlace(const Place& a, const Place& b, bool lies) {
    if (PastTheEnd(a) || PastTheEnd(b)) return PastTheEnd(a) && PastTheEnd(b) && a.text == b.text;
    if (a.known != b.known || a.key != b.key) return false;
    if (!a.known || a.key.empty()) return a.text == b.text && a.seg == b.seg;
    if (a.segs == b.segs) return a.seg == b.seg;
    return (lies && a.seg == b.seg && a.seg <= b.segs) ||
           b.seg == KeepPlace(static_cast<int>(a.seg), a.segs, b.segs);
}

bool HasWire(const Deck& d, const std::vector<long long>& key) {
    return std::any_of(d.wires.begin(), d.wires.end(), [&](const FollowWire& w) { return w.key == key; });
}

// The places of a card as read (was) and as written (now, in deck after):
// each the same, or an end of a range whose wire went now on what is left.
bool SamePlaces(const Facts& was, const Facts& now, const Deck& before, const Deck& after) {
    if (was.places.size() != now.places.size()) return false;
    for (std::size_t i = 0; i < was.places.size(); ++i) {
        const Place &a = was.places[i], &b = now.places[i];
        const bool left = !a.key.empty() && !HasWire(after, a.key) &&
                          std::find(was.covered.begin(), was.covered.end(), b.key) != was.covered.end();
        if (!SamePlace(a, b, LiesAsItDid(before, after, a.key)) && !left) return false;
    }
    return true;
}

// The cards read that share card's group in deck d, of those both decks hold.
std::set<int> Mates(const Deck& d, const Deck& other, int card) {
    std::set<int> mates;
    const std::string& group = d.cards.at(card).group;
    for (const auto& [read, facts] : d.cards)
        if (read != card && facts.group == group && other.cards.count(read)) mates.insert(read);
    return mates;
}

bool IsWire(const std::string& name) { return name == "GW" || name == "GA" || name == "GH"; }
bool IsCopy(const std::string& name) { return name == "GM" || name == "GR" || name == "GX"; }

// Whether two wire cards stand for the same wire: the tag and count the
// same numbers with the decks' symbols, and (whole) every other field the
// same text.
bool SameWireCard(const std::string& a, const std::string& b, const Deck& da, const Deck& db, bool whole) {
    if (NameOf(a) != NameOf(b)) return false;
    const std::vector<std::string> fa = EngineFields(a, kFields), fb = EngineFields(b, kFields);
    if (whole && fa.size() != fb.size()) return false;
    for (std::size_t i = 0; i < (whole ? fa.size() : 2); ++i) {
        if (i >= fa.size() || i >= fb.size()) return false;
        long long x = 0, y = 0;
        if (fa[i] != fb[i] && !(i < 2 && Whole(da, fa[i], x) && Whole(db, fb[i], y) && x == y)) return false;
    }
    return true;
}

// The keys of written wire cards that stand for no line read (an editor
// that wrote the wires anew): the line read of the same wire that no
// written line stands for (the same card, else the next of the same kind,
// tag and count). False when a copy card read is written no more while
// wire cards are written anew (its copies written out as wire cards): the
// wires cannot be told apart then.
bool KeyNewWires(const std::vector<std::string>& read, const Deck& was, std::vector<Line>& after,
                 const Deck& now) {
    std::set<int> taken;
    bool anew = false;
    for (const Line& l : after) {
        if (l.read >= 0) taken.insert(l.read);
        anew = anew || (l.read < 0 && IsWire(NameOf(l.text)));
    }
    for (std::size_t i = 0; i < read.size() && anew; ++i)
        if (IsCopy(NameOf(read[i])) && !taken.count(static_cast<int>(i))) return false;
    for (const bool whole : {true, false})
        for (Line& l : after) {
            if (l.read >= 0 || l.key >= 0 || !IsWire(NameOf(l.text))) continue;
            for (std::size_t i = 0; i < read.size() && l.key < 0; ++i)
                if (!taken.count(static_cast<int>(i)) && SameWireCard(read[i], l.text, was, now, whole)) {
                    l.key = static_cast<long long>(i);
                    taken.insert(static_cast<int>(i));
                }
        }
    return true;
}

}  // namespace

std::vector<std::string> MovedCards(const std::vector<std::string>& read,
                                    const std::vector<WrittenLine>& written) {
    std::vector<Line> before, after;
    for (std::size_t i = 0; i < read.size(); ++i)
        before.push_back({read[i], static_cast<long long>(i), static_cast<int>(i), false});
    long long added = -1;
    for (const WrittenLine& w : written)
        after.push_back({w.text, w.read >= 0 ? w.read : --added, w.read, w.edited});
    const Deck was = Parse(before);
    if (!KeyNewWires(read, was, after, Parse(after))) return {};
    const Deck now = Parse(after);
    if (!was.known || !now.known) return {};
    std::vector<std::string> moved;
    for (const auto& [card, facts] : now.cards) {
        const auto it = was.cards.find(card);
        if (facts.edited || it == was.cards.end()) continue;
        const bool group = !facts.group.empty() && Mates(was, now, card) != Mates(now, was, card);
        if (group || !SamePlaces(it->second, facts, was, now))
            moved.push_back(read[static_cast<std::size_t>(card)]);
    }
    return moved;
}

std::vector<WrittenLine> LinesFrom(const std::vector<std::string>& read,
                                   const std::vector<std::string>& lines, const std::vector<int>& from) {
    std::vector<WrittenLine> written;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = i < from.size() ? from[i] : -1;
        const bool known = at >= 0 && static_cast<std::size_t>(at) < read.size();
        written.push_back(
            {lines[i], known ? at : -1, known && lines[i] != read[static_cast<std::size_t>(at)]});
    }
    return written;
}

bool MovedCardsAccepted(const std::vector<std::string>& moved, const std::string& title) {
    if (moved.empty()) return true;
    std::string text =
        "These cards would name another segment, or stand in another group of cards, than in the "
        "file, though they were not edited:\n";
    for (const std::string& line : moved) text += "\n" + line;
    text += "\n\nSave anyway? No keeps the file as it is.";
    return platform::MsgBox(text, platform::MbYesNo + platform::MbExclamation + platform::MbDefaultButton2,
                            title) == platform::AnsYes;
}
