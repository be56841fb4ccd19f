#include "editors/geometry/CadDeck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "model/CardFields.h"
#include "model/GeoCards.h"
#include "model/ReadInp.h"
#include "model/RunFrequency.h"
#include "model/SegFollow.h"
#include "model/SegRef.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Units.h"

namespace {

using Rows = CadDeck::Rows;
using Cards = std::set<std::string>;

// Where the fields of a card line stand (field 1 its name), as the deck
// reader cuts them.
std::vector<FieldSpan> Fields(const std::string& line) {
    constexpr std::size_t kAll = 64;  // more than any card has
    return EngineFieldSpans(line, kAll);
}

// Field n (1 the name) of a card line as the reader takes it: its leading
// number rounded to a whole one, 0 when the line has no such field.
int FieldInt(const std::string& line, std::size_t n) {
    const std::vector<FieldSpan> spans = Fields(line);
    if (n < 1 || n > spans.size()) return 0;
    return Int16Of(Val(line.substr(spans[n - 1].at, spans[n - 1].size)));
}

// Where a row value goes on its card and how it is written: 'i' a whole
// number, 'z' a whole number, below 0 written 0 (the editor's marks of a
// whole-structure or whole-wire load), 'l' a length of the structure, which
// the GS cards after the card scale, 'r' a number, 'p' a number, below 0
// written 0.
struct Place {
    int value, field;
    char how;
};

const std::vector<Place>& PlacesOf(const std::string& card) {
    static const std::vector<Place> gw{{0, 2, 'i'}, {1, 3, 'i'}, {2, 4, 'l'}, {3, 5, 'l'}, {4, 6, 'l'},
                                       {5, 7, 'l'}, {6, 8, 'l'}, {7, 9, 'l'}, {8, 10, 'l'}};
    static const std::vector<Place> ga{{0, 2, 'i'}, {1, 3, 'i'}, {8, 7, 'l'}};
    static const std::vector<Place> gh{{0, 2, 'i'}, {1, 3, 'i'}, {8, 10, 'l'}};
    static const std::vector<Place> ex{{0, 2, 'i'}, {1, 3, 'i'}, {2, 4, 'i'}, {3, 6, 'r'}, {4, 7, 'r'}};
    static const std::vector<Place> ld{{0, 2, 'i'}, {1, 3, 'z'}, {2, 4, 'z'}, {3, 5, 'z'},
                                       {4, 6, 'r'}, {5, 7, 'r'}, {6, 8, 'r'}};
    static const std::vector<Place> tl{{0, 2, 'i'}, {1, 3, 'i'}, {2, 4, 'i'}, {3, 5, 'i'},
                                       {4, 6, 'i'}, {5, 7, 'p'}, {6, 8, 'r'}, {7, 10, 'r'}};
    // NT and CP: the two ends of a network or coupling.
    static const std::vector<Place> ends(tl.begin(), tl.begin() + 4);
    // PT and PQ: the tag and the first and last segment printed.
    static const std::vector<Place> prints{{0, 3, 'i'}, {1, 4, 'i'}, {2, 5, 'i'}};
    static const std::vector<Place> fr{{0, 6, 'r'}};
    static const std::vector<Place> ge{{0, 2, 'i'}};
    static const std::vector<Place> gn{{0, 2, 'i'}, {1, 3, 'i'}, {2, 6, 'r'},
                                       {3, 7, 'r'}, {4, 8, 'r'}, {5, 9, 'r'}};
    static const std::vector<Place> gd{{0, 2, 'i'}, {1, 6, 'r'}, {2, 7, 'r'}, {3, 8, 'r'}, {4, 9, 'r'}};
    if (card == "GA") return ga;
    if (card == "GH") return gh;
    if (card == "EX") return ex;
    if (card == "LD") return ld;
    if (card == "TL") return tl;
    if (card == "NT" || card == "CP") return ends;
    if (card == "PT" || card == "PQ") return prints;
    if (card == "FR") return fr;
    if (card == "GE") return ge;
    if (card == "GN") return gn;
    if (card == "GD") return gd;
    return gw;
}

// The factors of the GS cards that scale a card's lengths, in the order the
// engine (and the loader) multiplies by them.
using Factors = std::vector<double>;

double Scaled(double x, const Factors& scale) {
    for (double factor : scale) x *= factor;
    return x;
}

// A length of v metres on a card that these GS factors scale: the shortest
// text whose number the factors bring back to exactly v (0.9 feet, not
// 0.8999999999999999), else v rounded to 15 digits, which is all a decimal
// text holds of a double (a copy's 0.3 + 0.6 is written 0.9).
std::string ScaledText(double v, const Factors& scale) {
    if (!std::isfinite(v)) return FmtShortest(v);
    const double unit = Scaled(1, scale);
    char buf[40];
    std::string text;
    for (int digits = 1; digits <= 15; ++digits) {
        const auto end =
            std::to_chars(buf, buf + sizeof buf, v / unit, std::chars_format::scientific, digits - 1).ptr;
        double rounded = 0;
        std::from_chars(buf, end, rounded);
        text = FmtShortest(rounded);
        if (Scaled(Val(text), scale) == v) break;
    }
    return text;
}

std::string ValueText(char how, double v, const Factors& scale) {
    switch (how) {
        case 'i':
            return std::to_string(std::llround(v));
        case 'z':
            return std::to_string(std::max(0LL, std::llround(v)));
        case 'l':
            return ScaledText(v, scale);
        case 'p':
            return FmtShortest(std::max(v, 0.0));
        default:
            return FmtShortest(v);
    }
}

// The card line of a row. A line as read keeps its text but for the
// fields whose value, as the card has it, differs from base: those are
// written anew in their places, and fields the line lacks are added after
// its last (a field left out reads 0), TAB-separated on a TabLine so that
// it stays one and a last field with blanks ("h / 4") stays one field.
// Without base or line every field of now is written (a row shorter than
// the card's places ends the card early).
std::string Rewrite(const std::string& line, const std::string& card, const std::vector<double>* base,
                    const std::vector<double>& now, const Factors& scale) {
    const bool tabs = TabLine(line);
    const std::string sep = tabs ? "\t" : DeckSep();
    if (!base || line.empty()) {
        std::string text = card;
        int field = 1;
        for (const Place& p : PlacesOf(card)) {
            if (p.value >= static_cast<int>(now.size())) break;
            for (; field < p.field - 1; ++field) text += sep + "0";
            text += sep + ValueText(p.how, now[p.value], scale);
            field = p.field;
        }
        return text;
    }
    std::map<std::size_t, std::string> changed;  // by field index from 0
    for (const Place& p : PlacesOf(card)) {
        if (p.value >= static_cast<int>(now.size()) || p.value >= static_cast<int>(base->size())) break;
        const std::string text = ValueText(p.how, now[p.value], scale);
        if (text != ValueText(p.how, (*base)[p.value], scale)) changed[p.field - 1] = text;
    }
    return WriteFields(line, changed, sep);
}

// For each current row the kept row it stands for, -1 for a row the user
// added: the same values in the same place first, then the same values (of
// equal rows the first after the one the row before it stands for, so that
// equal rows keep their order: of two equal wires the one deleted is the
// one gone), then the same tag, then the same place (an arc only ever for
// an arc).
std::vector<int> Match(const Rows& base, const Rows& now, std::size_t tagAt) {
    const int nb = static_cast<int>(base.Val.size()), nn = static_cast<int>(now.Val.size());
    std::vector<int> to(nn, -1);
    std::vector<bool> used(nb, false);
    const auto key = [](const Rows& r, int i) {
        std::vector<double> k = r.Val[i];
        k.push_back(r.Arc[i] ? 1 : 0);
        return k;
    };
    std::map<std::vector<double>, std::deque<int>> same;
    std::map<std::pair<double, bool>, std::deque<int>> tagged;
    for (int c = 0; c < nn && c < nb; ++c)
        if (key(now, c) == key(base, c)) {
            to[c] = c;
            used[c] = true;
        }
    for (int b = 0; b < nb; ++b)
        if (!used[b]) same[key(base, b)].push_back(b);
    const auto take = [&](std::deque<int>& q) {
        while (!q.empty() && used[q.front()]) q.pop_front();
        if (q.empty()) return -1;
        const int b = q.front();
        used[b] = true;
        return b;
    };
    // The first unused of q after base row `after`, else the first unused.
    const auto takeAfter = [&](std::deque<int>& q, int after) {
        for (const int b : q)
            if (!used[b] && b > after) {
                used[b] = true;
                return b;
            }
        return take(q);
    };
    for (int c = 0, last = -1; c < nn; ++c) {
        if (to[c] < 0) {
            const auto it = same.find(key(now, c));
            if (it != same.end()) to[c] = takeAfter(it->second, last);
        }
        if (to[c] >= 0) last = to[c];
    }
    for (int b = 0; b < nb; ++b)
        if (!used[b]) tagged[{base.Val[b][tagAt], base.Arc[b]}].push_back(b);
    for (int c = 0; c < nn; ++c)
        if (to[c] < 0) {
            const auto it = tagged.find({now.Val[c][tagAt], now.Arc[c]});
            if (it != tagged.end()) to[c] = take(it->second);
        }
    for (int c = 0; c < nn && c < nb; ++c)
        if (to[c] < 0 && !used[c] && base.Arc[c] == now.Arc[c]) {
            used[c] = true;
            to[c] = c;
        }
    return to;
}

bool SameRows(const Rows& a, const Rows& b) { return a.Val == b.Val && a.Arc == b.Arc; }

// A tag of a wire the user deleted. Of a card as read, only a tag that a
// wire bore then counts (read): a tag that no wire bore is the deck's own
// matter.
bool Gone(double tag, const std::set<double>* read) {
    return TagGone(static_cast<int>(tag)) && (!read || read->count(tag));
}

// A row on a wire the user deleted is left out: the deck would not load.
bool OnGoneTag(CadDeck::Kind kind, const std::vector<double>& v, const std::set<double>* read) {
    switch (kind) {
        case CadDeck::kSources:
        case CadDeck::kLoads:
            return Gone(v[1], read);
        case CadDeck::kLines:
        case CadDeck::kNetworks:
            return Gone(v[0], read) || Gone(v[2], read);
        default:
            return false;
    }
}

// The tags the wires bore as read.
std::set<double> TagsOf(const Rows& wires) {
    std::set<double> read;
    for (const auto& w : wires.Val) read.insert(w[0]);
    return read;
}

bool IsWireCard(const std::string& c) { return c == "GW" || c == "CW" || c == "GA" || c == "GH"; }
bool IsCopyCard(const std::string& c) { return c == "GM" || c == "GR" || c == "GX"; }

// Cards that follow the transmission lines, loads and sources in a run.
const Cards& LateCards() {
    static const Cards late{"GN", "GD", "FR", "KH", "CP", "PT", "PQ",
                            "RP", "NE", "NH", "XQ", "NX", "WG", "EN"};
    return late;
}

// The deck being written: its lines with what replaces, drops or goes
// before each of them, and the names for the question.
class Plan {
public:
    // gs: the factors of the GS cards the loader read, in deck order.
    Plan(const std::vector<std::string>& lines, std::vector<std::string>* named, const Factors& gs)
        : m_read(lines),
          m_text(lines),
          m_drop(lines.size(), false),
          m_userDrop(lines.size(), false),
          m_placed(lines.size(), false),
          m_before(lines.size() + 1),
          m_named(named) {
        for (const std::string& line : lines) Card.push_back(CardName(line));
        End = std::find(Card.begin(), Card.end(), "EN") - Card.begin();
        for (std::size_t i = 0; i < End && m_gs.size() < gs.size(); ++i)
            if (Card[i] == "GS") m_gs.push_back({i, gs[m_gs.size()]});
        HeadEnd = Exec = Stop = End;
        Nx = std::find(Card.begin(), Card.begin() + static_cast<std::ptrdiff_t>(End), "NX") - Card.begin();
        bool patch = false;
        // The loader ends the deck at an SC card before any patch: what
        // follows is never read. NX ends the first run.
        for (std::size_t i = 0; i < End && Stop == End; ++i) {
            patch = patch || Card[i] == "SP" || Card[i] == "SM";
            if (Card[i] == "SC" && !patch) Stop = i;
        }
        for (std::size_t i = 0; i < End; ++i) {
            if (Card[i] == "NX" || i == Stop) {
                HeadEnd = Exec = i;
                ReadEnds = i == Stop;
                break;
            }
            if (IsPatCard(Card[i])) {
                Exec = i;
                HeadEnd = i + 1;
                break;
            }
        }
    }

    std::vector<std::string> Card;
    std::size_t End = 0, HeadEnd = 0, Exec = 0;
    std::size_t Stop = 0;   // where the loader's read ends (End where it reads to the end)
    // The first NX card (End: none). The cards after it count the wires of
    // a structure of their own, which the engine builds anew: the rows the
    // loader gave them name segments among the first structure's wires.
    std::size_t Nx = 0;
    bool ReadEnds = false;  // the loader's read ends at HeadEnd (an SC card before any patch)

    // The factors that scale the lengths of a card standing before line at
    // (or in its place): those of the GS cards from there on.
    Factors ScaleAt(std::size_t at) const {
        Factors scale;
        for (const auto& [line, factor] : m_gs)
            if (line >= at) scale.push_back(factor);
        return scale;
    }
    void Replace(std::size_t i, const std::string& text) { m_text[i] = text; }
    // The user set the tag or segment of the row of card i.
    void MarkPlaced(std::size_t i) { m_placed[i] = true; }
    // The lines Out writes, each with the line read it stands for and the
    // fields the user changed (a row's values change by the user's hand
    // only; its segments, which follow the wires, where the user set
    // them), and the lines read the user deleted.
    SaveEdits Edits(CadDeck::AskedLines* asked = nullptr) const {
        SaveEdits edits;
        if (asked) asked->read.insert(m_asked.begin(), m_asked.end());
        for (std::size_t i = 0; i <= m_text.size(); ++i) {
            for (const Inserted& l : m_before[i]) {
                if (asked && l.named) asked->written.insert(static_cast<int>(edits.lines.size()));
                edits.lines.push_back({l.text, l.read, {}, l.byUser && l.read < 0});
            }
            if (i < m_text.size() && m_userDrop[i]) edits.deleted.push_back(static_cast<int>(i));
            if (i >= m_text.size() || m_drop[i]) continue;
            std::vector<int> typed = ChangedFields(m_read[i], m_text[i]);
            const std::vector<int> places = PlaceFields(m_text[i]);
            if (!m_placed[i])
                typed.erase(
                    std::remove_if(
                        typed.begin(), typed.end(),
                        [&](int f) { return std::find(places.begin(), places.end(), f) != places.end(); }),
                    typed.end());
            edits.lines.push_back({m_text[i], static_cast<int>(i), std::move(typed), false});
        }
        return edits;
    }
    // Drops line i: the user deleted what it made, or (byUser false) the
    // editor leaves it out.
    void Drop(std::size_t i, bool byUser = false) {
        m_drop[i] = true;
        m_userDrop[i] = m_userDrop[i] || byUser;
    }
    bool Dropped(std::size_t i) const { return m_drop[i]; }
    // Inserts a line before line at: one the user added, or (byUser false)
    // the editor's own; or one that stands for line read (a wire card
    // written anew).
    void Insert(std::size_t at, const std::string& text, bool byUser = false, int read = -1) {
        m_before[at].push_back({text, byUser, read, false});
    }
    // Inserts a line of the editor's own that its question asks about:
    // what it stands for is named by the caller (the lines it replaces), or
    // by its kind (card, "": named already).
    void InsertNamed(std::size_t at, const std::string& text, const std::string& card) {
        m_before[at].push_back({text, false, -1, true});
        if (!card.empty()) NameKind(card);
    }
    const std::string& Text(std::size_t i) const { return m_text[i]; }
    // Names cards of the deck read in the question, each by its line as
    // the file holds it, so that one of several cards of a kind is told
    // apart: the check before the save leaves those lines, and only those,
    // to the question.
    void Name(const std::vector<std::size_t>& lines) {
        for (const std::size_t i : lines) NameKind(CardShown(m_read[i]));
        m_asked.insert(lines.begin(), lines.end());
    }
    // Names what no line of the deck read makes (an arc's row, an EK card
    // added) by its kind.
    void NameKind(const std::string& card) {
        if (m_named && std::find(m_named->begin(), m_named->end(), card) == m_named->end())
            m_named->push_back(card);
    }
    // Where cards of a kind the deck's first run lacks go: after its last
    // card of the kind, else before its first card of the later ones, else
    // before the run's execution card.
    std::size_t Anchor(const Cards& own, const Cards& later) const {
        for (std::size_t i = HeadEnd; i-- > 0;)
            if (own.count(Card[i])) return i + 1;
        for (std::size_t i = 0; i < HeadEnd; ++i)
            if (later.count(Card[i])) return i;
        return Exec;
    }
    bool Out(const DeckLineWriter& out) const {
        bool ok = true;
        for (std::size_t i = 0; i <= m_text.size(); ++i) {
            for (const Inserted& line : m_before[i]) ok = out(line.text) && ok;
            if (i < m_text.size() && !m_drop[i]) ok = out(m_text[i]) && ok;
        }
        return ok;
    }

private:
    std::vector<std::string> m_read, m_text;
    std::vector<bool> m_drop, m_userDrop, m_placed;
    struct Inserted {
        std::string text;
        bool byUser;
        int read;
        bool named;  // the editor's own line, named in its question
    };
    std::vector<std::vector<Inserted>> m_before;
    std::vector<std::string>* m_named;
    std::set<std::size_t> m_asked;  // the lines read the question asks about
    std::vector<std::pair<std::size_t, double>> m_gs;  // the GS lines and their factors
};

Cards Union(Cards a, const Cards& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// A line the deck reader takes for a card: its first two characters are
// letters (not a blank line, a "'" comment or an indented line).
bool IsCardLine(const std::string& card) {
    return card.size() == 2 && std::isupper(static_cast<unsigned char>(card[0])) &&
           std::isupper(static_cast<unsigned char>(card[1]));
}

// The comment: the CM and CE cards before the structure, written anew in
// the place of the first of them. SY cards and lines that are no cards
// may stand among and before them.
void KeepComment(Plan& plan, const std::string& now, const std::string& was) {
    if (CommentLines(now) == CommentLines(was)) return;
    const auto& card = plan.Card;
    std::size_t first = std::string::npos;
    for (std::size_t i = 0; i < plan.HeadEnd; ++i) {
        if (card[i] == "CM" || card[i] == "CE") {
            first = std::min(first, i);
            plan.Drop(i, true);
        } else if (card[i] != "SY" && IsCardLine(card[i])) {
            break;
        }
    }
    if (first == std::string::npos) first = 0;
    // The CE card's own text ends the comment as read: while the comment
    // still ends with it, its line stays as it was.
    std::vector<std::string> lines = CommentLines(now);
    std::string end = "CE";
    for (std::size_t i = first; i < plan.HeadEnd && plan.Dropped(i); ++i) {
        if (card[i] != "CE") continue;
        std::string text = plan.Text(i).substr(2);
        text.erase(0, text.find_first_not_of(' '));
        if (!text.empty() && !lines.empty() && lines.back() == "CM " + text) {
            lines.pop_back();
            end = plan.Text(i);
        }
        break;
    }
    for (const std::string& line : lines) plan.Insert(first, line, true);
    plan.Insert(first, end, true);
}

// A straight wire written anew that is thick for its length asks for the
// extended kernel, unless it was as thick as read (was: its row then; none
// for a wire added): the deck as read chose its kernel for it.
bool IsThick(const std::vector<double>& v) {
    return v[8] * 8 > std::hypot(v[5] - v[2], v[6] - v[3], v[7] - v[4]);
}
void Thick(const std::vector<double>& v, const std::vector<double>* was, int& ek) {
    if (IsThick(v) && !(was && IsThick(*was))) ek = -1;
}

constexpr std::size_t kNoLine = std::string::npos;

// The line after the last GC card from line from up to the next wire card
// (or the card that ends the read), from itself when there is none: the
// reader applies each GC card up to the next wire card to the wire read
// last (nec2c takes one only right after it, blank lines between), so a
// wire added before such a card would take it. written: as the written
// deck has it, the lines dropped left out (wire cards written anew before
// them leave the GC cards after them to the last wire written).
std::size_t TaperEnd(const Plan& plan, std::size_t from, bool written = false) {
    std::size_t end = from;
    for (std::size_t j = from; j < plan.Stop; ++j) {
        if (written && plan.Dropped(j)) continue;
        if (IsWireCard(plan.Card[j])) break;
        if (plan.Card[j] == "GC") end = j + 1;
    }
    return end;
}

// The line after the GC cards that taper the wire of line i.
std::size_t AfterTaper(const Plan& plan, std::size_t i) { return TaperEnd(plan, i + 1); }

// The GC lines of the wire of line i.
std::vector<std::size_t> TaperLines(const Plan& plan, std::size_t i) {
    std::vector<std::size_t> gc;
    for (std::size_t j = i + 1; j < AfterTaper(plan, i); ++j)
        if (plan.Card[j] == "GC") gc.push_back(j);
    return gc;
}

// The GC lines, as written, that a wire written before line from would
// take.
std::vector<std::size_t> TaperLinesFrom(const Plan& plan, std::size_t from) {
    std::vector<std::size_t> gc;
    for (std::size_t j = from; j < TaperEnd(plan, from, true); ++j)
        if (plan.Card[j] == "GC" && !plan.Dropped(j)) gc.push_back(j);
    return gc;
}

// Whether the first tag of a card (field 2) is a reserved one, a port's or
// the matching network's, as written: its row is none of the editor's. The
// tag must be a number as written; other text the pre-processor reads its
// own way.
bool ReservedTag(const std::string& text) {
    const std::vector<FieldSpan> spans = Fields(text);
    return spans.size() >= 2 && IsNumeral(text.substr(spans[1].at, spans[1].size)) &&
           FieldInt(text, 2) >= kFirstReservedTag;
}

// A wire card of a port or matching wire, whose row the editor leaves out
// of its rows: the card stays as read.
bool ReservedWire(const Plan& plan, std::size_t i) {
    return IsWireCard(plan.Card[i]) && ReservedTag(plan.Text(i));
}

// Drops the wire and copy cards (and GC cards) before end, naming every
// card but a GW card of the first run; the first place dropped, or
// kNoLine.
std::size_t DropWireCards(Plan& plan, std::size_t end) {
    const auto& card = plan.Card;
    std::size_t at = kNoLine;
    for (std::size_t i = 0; i < end; ++i) {
        if (card[i] != "GW" && card[i] != "CW" && !IsCopyCard(card[i]) && card[i] != "GC") continue;
        if (ReservedWire(plan, i)) continue;
        if (i < plan.HeadEnd) at = std::min(at, i);
        plan.Drop(i);
        if (card[i] != "GW" || i >= plan.HeadEnd) plan.Name({i});
    }
    return at;
}

// Field n (1 the name) of a card line as written, "*" when the line has
// none.
std::string FieldText(const std::string& line, std::size_t n) {
    const std::vector<FieldSpan> spans = Fields(line);
    return n >= 1 && n <= spans.size() ? line.substr(spans[n - 1].at, spans[n - 1].size) : "*";
}

// A copy card of the first run (GM, GR, GX) as the loader applied it: its
// line, the rows there were before and after it (the same for a GM of no
// copies, which moves rows in place), the rows it copies or moves, and the
// rows such a GM moved.
struct CopyCard {
    std::size_t line = 0, before = 0, after = 0;
    std::vector<std::size_t> taken, moved;
};

// How the loader made the first run's wire rows: per row the card line
// that made it, and the copy card (index into cards) of a copy, -1 for the
// row of a wire card.
struct Origins {
    std::vector<std::size_t> line;
    std::vector<int> copy;
    std::vector<CopyCard> cards;
};

// The origins of the first rows rows (was) from the first run's wire and
// copy cards, their tags followed card by card. Nothing when they do not
// come out as read: a symbol in a tag, a count or a tag selection (which
// the pre-processor alone evaluates), an arc where a GW card stands, or a
// wire of a reserved tag (which has no row here).
std::optional<Origins> HeadOrigins(const Plan& plan, const Rows& was, std::size_t rows) {
    Origins o;
    WireRun wires;
    for (std::size_t i = 0; i < plan.HeadEnd; ++i) {
        const std::string& card = plan.Card[i];
        if (ReservedWire(plan, i)) return std::nullopt;
        if (IsWireCard(card)) {
            o.line.push_back(i);
            o.copy.push_back(-1);
            wires.push_back({FieldInt(plan.Text(i), 2), 0, {static_cast<long long>(i)}});
        } else if (IsCopyCard(card)) {
            CopyCard c;
            c.line = i;
            c.before = wires.size();
            const std::size_t room = rows - std::min(rows, wires.size());
            if (!AddCopies(card, plan.Text(i), static_cast<long long>(i), wires, room, &c.taken))
                return std::nullopt;
            if (card == "GM" && FieldInt(plan.Text(i), 3) == 0) c.moved = c.taken;
            const std::size_t made = wires.size() - c.before;
            o.line.insert(o.line.end(), made, i);
            o.copy.insert(o.copy.end(), made, static_cast<int>(o.cards.size()));
            c.after = wires.size();
            o.cards.push_back(c);
        }
        if (wires.size() > rows) return std::nullopt;
    }
    if (wires.size() != rows) return std::nullopt;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string& card = plan.Card[o.line[r]];
        if (wires[r].tag != was.Val[r][0] || (o.copy[r] < 0 && was.Arc[r] != (card == "GA" || card == "GH")))
            return std::nullopt;
    }
    return o;
}
// Whether kept row k is not written as it was read: deleted, or changed.
std::vector<bool> Touched(const std::vector<int>& from, const Rows& was, const Rows& now) {
    std::vector<bool> touched(from.size());
    for (std::size_t k = 0; k < from.size(); ++k)
        touched[k] = from[k] < 0 || now.Val[from[k]] != was.Val[k] || now.Arc[from[k]] != was.Arc[k];
    return touched;
}

// Whether kept row k still stands with the tag it was read with: a copy
// card that did not take it then does not take it now.
std::vector<bool> SameTag(const std::vector<int>& from, const Rows& was, const Rows& now) {
    std::vector<bool> same(from.size());
    for (std::size_t k = 0; k < from.size(); ++k)
        same[k] = from[k] < 0 || now.Val[from[k]][0] == was.Val[k][0];
    return same;
}

// The copy cards a write must replace by what they made: from the first
// one whose rows (those it copies or moves, and those it made) hold a row
// the user touched, each of them (a later card copies or moves what it
// copied); every one when a GM of no copies among them moved rows, whose
// lines then take the move (a card before it made some of them). A row the
// card does not take, changed or deleted with its tag left alone, does not
// change what the card makes.
std::vector<bool> Expanded(const Origins& o, const std::vector<bool>& touched,
                           const std::vector<bool>& sameTag) {
    std::vector<bool> out(o.cards.size(), false);
    bool moves = false;
    for (std::size_t c = 0; c < o.cards.size(); ++c) {
        const CopyCard& card = o.cards[c];
        out[c] = c > 0 && out[c - 1];
        for (std::size_t r = 0; r < card.after && !out[c]; ++r) {
            const bool takes = r >= card.before || !sameTag[r] ||
                               std::find(card.taken.begin(), card.taken.end(), r) != card.taken.end();
            out[c] = touched[r] && takes;
        }
        moves = moves || (out[c] && !card.moved.empty());
    }
    if (moves) out.assign(out.size(), true);
    return out;
}

// Writes the expanded copy cards out: each is dropped and named, the rows
// it made (the user's changes in them) become GW cards in its place, and
// the rows a GM of no copies moved are marked for writing anew (whole). A
// copy of an arc or helix, or of a tapered wire, has no GW card that makes
// it: it is named.
void ExpandCopies(Plan& plan, const Origins& o, const std::vector<bool>& expanded,
                  const std::vector<int>& from, const Rows& now, int& ek, std::vector<bool>& whole) {
    for (std::size_t c = 0; c < o.cards.size(); ++c) {
        if (!expanded[c]) continue;
        const CopyCard& card = o.cards[c];
        plan.Drop(card.line);
        plan.Name({card.line});
        for (std::size_t r : card.moved) whole[r] = true;
        // Copies of a tapered wire are written untapered.
        if (card.after > card.before) {
            std::vector<std::size_t> gc;
            for (std::size_t j = 0; j < card.line; ++j)
                if (plan.Card[j] == "GC") gc.push_back(j);
            if (!gc.empty()) plan.Name(gc);
        }
    }
    for (std::size_t k = 0; k < o.copy.size(); ++k) {
        if (o.copy[k] < 0 || !expanded[o.copy[k]] || from[k] < 0) continue;
        const auto& v = now.Val[from[k]];
        const std::size_t at = o.cards[o.copy[k]].line;
        if (now.Arc[from[k]]) {
            plan.Name({at});
            continue;
        }
        plan.InsertNamed(at, Rewrite("", "GW", nullptr, v, plan.ScaleAt(at)), "");
        Thick(v, nullptr, ek);
    }
}

// A wire's line with its tag and ends written anew, as the move of a GM
// card written out left them, besides the fields the user changed.
std::string MovedLine(const std::string& line, const std::string& card, const std::vector<double>& was,
                      const std::vector<double>& now, const Factors& scale) {
    std::vector<double> base = was;
    base[0] = now[0] + 1;
    for (std::size_t j = 2; j < 8; ++j) base[j] = std::numeric_limits<double>::quiet_NaN();
    return Rewrite(line, card, &base, now, scale);
}

// Where wires the user added go (at: the place a write of all wires as GW
// cards chose, else kNoLine): after the first run's last wire or copy card
// (and the GC cards that taper it); in a deck with wires after its first
// run, after the last of them the loader reads (and never past the card
// that ends its read), so that an added wire stays the last row (before
// them it would take the place of one of theirs, which the cards counting
// segments over the structure refer to); else before the first
// run's ground and later cards; never before a source or load that the
// reader passes over because no wire stands before it.
std::size_t AddedWiresAt(const Plan& plan, std::size_t at) {
    const bool chosen = at != kNoLine;
    if (!chosen) {
        for (std::size_t i = 0; i < plan.HeadEnd; ++i) {
            if (IsWireCard(plan.Card[i])) at = AfterTaper(plan, i);
            if (IsCopyCard(plan.Card[i])) at = i + 1;
        }
    }
    if (!chosen && !plan.ReadEnds)
        for (std::size_t i = plan.HeadEnd; i < plan.Stop; ++i)
            if (IsWireCard(plan.Card[i]) || IsCopyCard(plan.Card[i])) at = AfterTaper(plan, i);
    if (at == kNoLine) at = plan.Anchor({}, Union({"GE"}, LateCards()));
    for (std::size_t i = 0; i < plan.End && !IsWireCard(plan.Card[i]); ++i)
        if (plan.Card[i] == "EX" || plan.Card[i] == "LD") at = std::max(at, i + 1);
    return at;
}

// Of the kept rows that the current rows stand for (to: per current row the
// kept row, -1 none) and that have a line of their own, those that keep
// their order: the most of them in the table's order. The others moved (a
// row cut and pasted elsewhere in the wire-data grid).
std::vector<bool> KeptInOrder(const std::vector<int>& to, const std::vector<std::size_t>& lineOf,
                              const std::vector<bool>& copied, std::size_t noLine) {
    std::vector<int> rows;  // kept rows in the current order
    for (const int k : to)
        if (k >= 0 && lineOf[static_cast<std::size_t>(k)] != noLine && !copied[static_cast<std::size_t>(k)])
            rows.push_back(k);
    // The longest increasing run (patience sorting), then walked back.
    std::vector<int> tails, tailAt, previous(rows.size(), -1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto it = std::lower_bound(tails.begin(), tails.end(), rows[i]);
        const auto pos = static_cast<std::size_t>(it - tails.begin());
        if (pos > 0) previous[i] = tailAt[pos - 1];
        if (it == tails.end()) {
            tails.push_back(rows[i]);
            tailAt.push_back(static_cast<int>(i));
        } else {
            *it = rows[i];
            tailAt[pos] = static_cast<int>(i);
        }
    }
    std::vector<bool> keep(lineOf.size(), false);
    for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = previous[static_cast<std::size_t>(i)])
        keep[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)])] = true;
    return keep;
}

// Whether the count of wire row c (of the rows CadRows gives) is one the
// auto-segmentation gave it on the way, not asked for: the wire has the
// length it was read with (moved, or stretched and brought back), so the
// count follows no change of its own.
bool AutoSegsUnasked(const std::vector<double>& was, const std::vector<double>& now, std::size_t c) {
    if (now[1] == was[1]) return false;
    const auto length = [](const std::vector<double>& v) {
        return std::hypot(v[5] - v[2], v[6] - v[3], v[7] - v[4]);
    };
    if (std::abs(length(now) - length(was)) > 1e-9 * std::max(length(now), length(was))) return false;
    std::size_t at = 0;
    for (int d = 1; d <= WirCnt; ++d)
        if (WireTab.Tag[d] < kFirstReservedTag && at++ == c) return IsAutoSegs(d, static_cast<int>(now[1]));
    return false;
}

// The wires. lineOf gives the card line of each kept row: its GW, CW, GA
// or GH card, or kNoLine for a row that copies made (GM, GR, GX). Rows
// with a line are written in place. With origins, the first run's copy
// cards stay where no row they depend on was touched, and are written out
// otherwise. The rows the user added, and without origins the rows of no
// line, go as GW cards after the first run's wire cards or, asGw, in place
// of its wire and copy cards (dropEnd: of all before it). An arc or helix
// has no card that takes a move, nor one to be written anew: it is named.
void WriteWires(Plan& plan, const std::vector<std::size_t>& lineOf, const Origins* origins, bool asGw,
                std::size_t dropEnd, const Rows& was, const Rows& now, int& ek) {
    const auto& card = plan.Card;
    const std::vector<int> to = Match(was, now, 0);
    std::vector<int> from(was.Val.size(), -1);
    for (std::size_t c = 0; c < to.size(); ++c)
        if (to[c] >= 0) from[to[c]] = static_cast<int>(c);
    std::vector<bool> whole(lineOf.size(), false), copied(lineOf.size(), false);
    if (origins) {
        ExpandCopies(plan, *origins, Expanded(*origins, Touched(from, was, now), SameTag(from, was, now)),
                     from, now, ek, whole);
        for (std::size_t k = 0; k < origins->copy.size(); ++k) copied[k] = origins->copy[k] >= 0;
    }
    std::size_t at = asGw ? DropWireCards(plan, dropEnd) : kNoLine;
    const std::vector<bool> inOrder = KeptInOrder(to, lineOf, copied, kNoLine);
    // The card each row stands for where it is written anew: its own card
    // moved, or, where the wire cards gave the rows one by one and are
    // written anew, the k-th; a row the user deleted tells whose card went.
    std::vector<int> cardOf(lineOf.size(), -1);
    if (asGw) {
        std::vector<std::size_t> lines, rows;  // the wire cards dropped, the rows of no line
        for (std::size_t i = 0; i < dropEnd; ++i)
            if (IsWireCard(card[i]) && !ReservedWire(plan, i)) lines.push_back(i);
        for (std::size_t k = 0; k < lineOf.size(); ++k)
            if (lineOf[k] == kNoLine) rows.push_back(k);
        const auto end = card.begin() + static_cast<std::ptrdiff_t>(std::min(dropEnd, card.size()));
        if (lines.size() == rows.size() && std::none_of(card.begin(), end, IsCopyCard))
            for (std::size_t j = 0; j < lines.size(); ++j) {
                cardOf[rows[j]] = static_cast<int>(lines[j]);
                if (from[rows[j]] < 0) plan.Drop(lines[j], true);
            }
    }
    for (std::size_t k = 0; k < lineOf.size(); ++k) {
        const std::size_t i = lineOf[k];
        if (i == kNoLine) {
            // An arc the user deleted keeps its card.
            if (from[k] < 0 && was.Arc[k] && !copied[k]) plan.NameKind("GA/GH");
            continue;
        }
        const std::vector<std::size_t> gc = TaperLines(plan, i);
        const int c = from[k];
        // A wire moved is written anew where it stands now (an arc, which
        // has no card to write anew, is named there).
        if (c < 0 || (!inOrder[k] && !was.Arc[k])) {
            plan.Drop(i, c < 0);
            for (std::size_t j : gc) plan.Drop(j, c < 0);
            cardOf[k] = static_cast<int>(i);
            // A tapered wire moved is written as a GW card alone.
            if (c >= 0 && !gc.empty()) plan.Name(gc);
            continue;
        }
        const auto& v = now.Val[c];
        if (v == was.Val[k] && !whole[k]) continue;
        if (whole[k] && now.Arc[c]) {
            plan.Name({i});  // an arc's card cannot take a move
            continue;
        }
        if (AutoSegsUnasked(was.Val[k], v, static_cast<std::size_t>(c))) plan.Name({i});
        const Factors scale = plan.ScaleAt(i);
        plan.Replace(i, whole[k] ? MovedLine(plan.Text(i), card[i], was.Val[k], v, scale)
                                 : Rewrite(plan.Text(i), card[i], &was.Val[k], v, scale));
        if (!now.Arc[c]) Thick(v, &was.Val[k], ek);
        // A tapered wire's GC card holds for a radius 0 only.
        if (v[8] != was.Val[k][8] && !gc.empty()) {
            for (std::size_t j : gc) plan.Drop(j);
            plan.Name(gc);
        }
    }
    at = AddedWiresAt(plan, at);
    const auto inPlace = [&](std::size_t c) {
        const int k = to[c];
        return k >= 0 && lineOf[k] != kNoLine && (inOrder[k] || was.Arc[k]);
    };
    // Per current row the line of the next row written in place: the rows
    // written anew go before it, so that the deck holds the wires in the
    // table's order (the cards that count segments over the structure were
    // numbered for it); those after the last go where added wires go.
    std::vector<std::size_t> nextLine(to.size(), at);
    for (std::size_t c = to.size(); c-- > 1;) nextLine[c - 1] = inPlace(c) ? lineOf[to[c]] : nextLine[c];
    for (std::size_t c = 0; c < to.size(); ++c) {
        const int k = to[c];
        if (k >= 0 && copied[k]) continue;
        if (now.Arc[c]) {
            const auto& v = now.Val[c];
            const bool moved =
                k < 0 || (inPlace(c) ? !std::equal(v.begin() + 2, v.begin() + 8, was.Val[k].begin() + 2)
                                     : v != was.Val[k]);
            if (moved && k >= 0 && lineOf[k] != kNoLine)
                plan.Name({lineOf[k]});
            else if (moved)
                plan.NameKind("GA/GH");
        } else if (!inPlace(c)) {
            const std::size_t before = nextLine[c];
            plan.Insert(before, Rewrite("", "GW", nullptr, now.Val[c], plan.ScaleAt(before)), k < 0,
                        k >= 0 ? cardOf[static_cast<std::size_t>(k)] : -1);
            if (k >= 0 && lineOf[k] != kNoLine && AutoSegsUnasked(was.Val[k], now.Val[c], c))
                plan.Name({lineOf[k]});
            Thick(now.Val[c], k >= 0 ? &was.Val[k] : nullptr, ek);
            // A GC card before the next wire card, which tapered no wire
            // or one now written before the added ones, now tapers the
            // wire added before it.
            if (TaperEnd(plan, before, true) > before) plan.Name(TaperLinesFrom(plan, before));
        }
    }
}

// Whether the kept rows from first on are arcs exactly where the lines
// are GA or GH cards.
bool ArcsAgree(const Plan& plan, const std::vector<std::size_t>& lines, const Rows& was, std::size_t first) {
    for (std::size_t j = 0; j < lines.size(); ++j)
        if (was.Arc[first + j] != (plan.Card[lines[j]] == "GA" || plan.Card[lines[j]] == "GH")) return false;
    return true;
}

// The wires; true when they changed. Each GW, CW, GA and GH card gave one
// row in the deck's order, and GM, GR and GX cards copies after the rows
// before them, so the rows of the cards after the first run's end (which
// the engine never reads as structure) are the last ones, unless copies
// stand among those cards too.
bool KeepWires(Plan& plan, const Rows& was, int& ek) {
    const Rows now = CadRows(CadDeck::kWires);
    if (SameRows(now, was)) return false;
    const auto& card = plan.Card;
    // The cards after the run gave the last rows, up to the card where the
    // loader's read ends: those behind it gave none and stay as read.
    std::vector<std::size_t> later;
    bool laterCopies = false;
    for (std::size_t i = plan.HeadEnd; i < plan.Stop; ++i) {
        if (IsWireCard(card[i]) && !ReservedWire(plan, i)) later.push_back(i);
        if (IsCopyCard(card[i])) laterCopies = true;
    }
    const std::size_t nb = was.Val.size();
    std::vector<std::size_t> lineOf(nb, kNoLine);
    if (laterCopies || later.size() > nb || !ArcsAgree(plan, later, was, nb - later.size())) {
        WriteWires(plan, lineOf, nullptr, true, plan.End, was, now, ek);
        return true;
    }
    const std::size_t first = nb - later.size();
    const std::optional<Origins> origins = HeadOrigins(plan, was, first);
    if (first < nb)
        std::copy(later.begin(), later.end(), lineOf.begin() + static_cast<std::ptrdiff_t>(first));
    if (origins)
        for (std::size_t k = 0; k < first; ++k)
            if (origins->copy[k] < 0) lineOf[k] = origins->line[k];
    WriteWires(plan, lineOf, origins ? &*origins : nullptr, !origins, plan.HeadEnd, was, now, ek);
    return true;
}

// GE: after a change of the wires or the ground its flag becomes 1 where
// wires now touch a ground under GE 0, and 0 where a GE of 1 or -1 stands
// without a ground now; otherwise it stays (over a ground the wires do not
// touch, GE 1 computes as GE 0 does). Never beside an arc, whose ends the
// tables do not hold. The flag is no edit of the user's: the question names
// it. writing: GeFlag takes the flag.
void KeepGe(Plan& plan, bool changed, bool writing) {
    const Rows now = CadRows(CadDeck::kWires);
    const bool arcs = std::find(now.Arc.begin(), now.Arc.end(), true) != now.Arc.end();
    const auto at =
        std::find(plan.Card.begin(), plan.Card.begin() + static_cast<std::ptrdiff_t>(plan.HeadEnd), "GE");
    const std::size_t i = static_cast<std::size_t>(at - plan.Card.begin());
    if (i == plan.HeadEnd) return;
    if (changed && !arcs) {
        bool touches = false;
        for (const auto& v : now.Val) touches = touches || v[4] < Tol || v[7] < Tol;
        const int flag = touches && GndType >= 0 ? 1 : 0;
        const std::vector<double> read{double(FieldInt(plan.Text(i), 2))}, now{double(flag)};
        if (read[0] == 0 ? flag != 0 : GndType < 0) {
            plan.Replace(i, Rewrite(plan.Text(i), "GE", &read, now, {}));
            plan.Name({i});
        }
    }
    if (writing) GeFlag = FieldInt(plan.Text(i), 2);
}

// EK follows the kernel only where the editor changed it; an EK card that
// the writer adds for a thick wire (not chosen) is no edit of the user's:
// the question names it.
void KeepKernel(Plan& plan, int ek, int was, bool chosen) {
    if ((ek != 0) == (was != 0) || std::abs(EngineNo) == 3) return;
    bool had = false;
    for (std::size_t i = 0; i < plan.HeadEnd; ++i)
        if (plan.Card[i] == "EK") {
            had = true;
            if (ek == 0) plan.Drop(i);
        }
    if (ek == 0 || had) return;
    const std::size_t at = plan.Anchor({"GE"}, Union({"TL", "NT", "LD", "EX"}, LateCards()));
    if (chosen)
        plan.Insert(at, "EK");
    else
        plan.InsertNamed(at, "EK", "EK");
}

// Card i of a row that changed from was to now, written anew in its place
// (these cards hold no lengths of the structure). A source the loader drives
// through a port (its card on a reserved tag) stands on the far end of the
// port, its value turned for a current source: its card cannot take the
// row, and is named instead.
void Rewrite(Plan& plan, std::size_t i, const std::string& card, const std::vector<double>& was,
             const std::vector<double>& now) {
    if (card == "EX" && FieldInt(plan.Text(i), 3) >= kFirstReservedTag) {
        plan.Name({i});
    } else if (card == "LD" && FieldInt(plan.Text(i), 2) != was[0]) {
        // An LC trap or a coating, which the loader turns into the RLC load
        // the row holds: the card is written anew as that load.
        plan.Name({i});
        plan.Replace(i, Rewrite("", card, nullptr, now, {}));
    } else {
        plan.Replace(i, Rewrite(plan.Text(i), card, &was, now, {}));
    }
}

// The wire rows as a structure whose wires are keyed by their row index.
WireRun RunOf(const Rows& wires) {
    WireRun run;
    for (std::size_t r = 0; r < wires.Val.size(); ++r)
        run.push_back({static_cast<int>(wires.Val[r][0]),
                       static_cast<int>(wires.Val[r][1]),
                       {static_cast<long long>(r)}});
    return run;
}

// The segment references of a row of each kind: the value indexes of a tag
// and its segment, and the card's fields of them.
struct Ref {
    std::size_t tag, seg, field, segField;
};
const std::vector<Ref>& RefsOf(CadDeck::Kind kind) {
    static const std::vector<Ref> sources{{1, 2, 3, 4}}, loads{{1, 2, 3, 4}, {1, 3, 3, 5}},
        ends{{0, 1, 2, 3}, {2, 3, 4, 5}};
    return kind == CadDeck::kSources ? sources : kind == CadDeck::kLoads ? loads : ends;
}

// The whole number a card's tag or segment field holds as the reader
// takes it (rounded: a tag written .02 is tag 0): a plain number, a number
// with a unit, or 0 for a field the card lacks; nothing for a symbol or an
// expression, which the pre-processor alone evaluates.
std::optional<int> PlainField(const std::string& line, std::size_t n) {
    const std::string text = FieldText(line, n);
    double value = 0;
    if (text == "*") return 0;
    const int kind = UnitVal(text, value);
    if (kind == -1) return Int16Of(Val(text));
    if (kind == 1) return Int16Of(value);
    return std::nullopt;
}

// A row as its card has it among these wires: a reference the reader found
// by a number over the whole structure (a card's tag of 0; the tables hold
// sources and lines by their wire's tag) is that number again, on tag 0.
// With whole, every reference of the row whose card's tag is a symbol or an
// expression is taken so too.
std::vector<double> OnCard(CadDeck::Kind kind, const std::string& line, std::vector<double> v,
                           const Rows& wires, bool whole = false) {
    for (const Ref& r : RefsOf(kind)) {
        const std::optional<int> tag = PlainField(line, r.field);
        if (v[r.tag] == 0 || (tag ? *tag != 0 : !whole)) continue;
        const WireRun run = RunOf(wires);
        const SegPlace p = PlaceAmong(run, static_cast<int>(v[r.tag]), static_cast<long long>(v[r.seg]));
        if (p.row < 0) continue;
        v[r.seg] = static_cast<double>(NumberAmong(run, p.row, p.seg, 0));
        v[r.tag] = 0;
    }
    return v;
}

// Whether a reference of a source or line is a card's tag 0 (or a symbol,
// which may give 0) and a number off the structure (below 1, or past its
// last segment as read), which the reader puts on the tag of the first or
// the last wire, and that tag is another now.
bool OffStructure(CadDeck::Kind kind, const std::string& line, const std::vector<double>& v, const Rows& read,
                  const Rows& now) {
    // (A load on tag 0 and no segment is on every segment.)
    if (kind == CadDeck::kLoads || read.Val.empty()) return false;
    // With no wire left the reader keeps tag 0.
    const double first = now.Val.empty() ? 0 : now.Val.front()[0],
                 last = now.Val.empty() ? 0 : now.Val.back()[0];
    double total = 0;
    for (const auto& w : read.Val) total += w[1];
    for (const Ref& r : RefsOf(kind)) {
        const std::optional<int> tag = PlainField(line, r.field);
        if (tag && *tag != 0) continue;
        const std::optional<int> n = PlainField(line, r.segField);
        if (v[r.seg] < 1 && read.Val.front()[0] != first) return true;
        if (n && *n > total && read.Val.back()[0] != last) return true;
    }
    return false;
}

// The segment counts of the wires of a tag (of the structure for tag 0).
std::vector<double> SegsOfTag(const Rows& wires, double tag) {
    std::vector<double> segs;
    for (const auto& w : wires.Val)
        if (tag == 0 || w[0] == tag) segs.push_back(w[1]);
    return segs;
}

// The segments of a tag among the wires (of the structure for tag 0).
double TagTotal(const Rows& wires, double tag) {
    double total = 0;
    for (const double segs : SegsOfTag(wires, tag)) total += segs;
    return total;
}

// Whether a reference by structure number (the card's tag 0) now lies past
// the last segment of its tag (row cur among wiresNow), where it did not
// as read: its number would reach the next wire.
bool PastItsWires(CadDeck::Kind kind, const std::string& line, const std::vector<double>& base,
                  const Rows& wires, const std::vector<double>& cur, const Rows& wiresNow) {
    for (const Ref& r : RefsOf(kind)) {
        const std::optional<int> tag = PlainField(line, r.field);
        if (!tag || *tag != 0 || cur[r.tag] == 0) continue;
        if (cur[r.seg] > TagTotal(wiresNow, cur[r.tag]) && base[r.seg] <= TagTotal(wires, base[r.tag]))
            return true;
    }
    return false;
}

// Whether a reference that the pre-processor resolves (a tag or a segment
// that is a symbol or an expression, a percent position) comes out
// elsewhere now (row cur among wiresNow) than as read (base among wires):
// a tag's place among the structure's segments moved, or the row kept its
// segment while the wires of its tag changed their counts (a position
// along them then gives another segment).
bool ResolvedRefMoved(CadDeck::Kind kind, const std::string& line, const std::vector<double>& base,
                      const Rows& wires, const std::vector<double>& cur, const Rows& wiresNow) {
    const std::vector<double> was = OnCard(kind, line, base, wires, true),
                              now = OnCard(kind, line, cur, wiresNow, true);
    for (const Ref& r : RefsOf(kind)) {
        if (!PlainField(line, r.field) && (was[r.tag] != now[r.tag] || was[r.seg] != now[r.seg])) return true;
        const bool kept = base[r.tag] == cur[r.tag] && base[r.seg] == cur[r.seg];
        if (!PlainField(line, r.segField) && kept &&
            SegsOfTag(wires, base[r.tag]) != SegsOfTag(wiresNow, base[r.tag]))
            return true;
    }
    return false;
}

// Whether a reference of the row that the user left alone (as read: base,
// among the wires as read) lay on a wire the user deleted (wireNow: each
// read wire's row now, -1 deleted). References on the wires that stay the
// delete numbered anew itself.
bool OnDeletedWire(CadDeck::Kind kind, const std::vector<double>& base, const std::vector<double>& cur,
                   const Rows& read, const std::vector<int>& wireNow) {
    if (kind == CadDeck::kLoads && base[2] >= 1 && base[3] >= 1) {
        // A range keeps what is left of it: it went only where every wire
        // under it did.
        if (cur != base) return false;
        double counted = 0;
        bool under = false;
        for (std::size_t w = 0; w < read.Val.size(); ++w) {
            if (base[1] != 0 && read.Val[w][0] != base[1]) continue;
            const bool overlaps = counted + 1 <= base[3] && counted + read.Val[w][1] >= base[2];
            counted += read.Val[w][1];
            if (!overlaps) continue;
            if (wireNow[w] >= 0) return false;
            under = true;
        }
        return under;
    }
    for (const Ref& r : RefsOf(kind)) {
        if (cur[r.tag] != base[r.tag] || cur[r.seg] != base[r.seg]) continue;
        const SegPlace p =
            PlaceAmong(RunOf(read), static_cast<int>(base[r.tag]), static_cast<long long>(base[r.seg]));
        if (p.row >= 0 && wireNow[p.row] < 0) return true;
    }
    return false;
}

// The card names of a kind's rows (NT and CP cards both give network rows).
bool OfKind(CadDeck::Kind kind, const std::string& card) {
    switch (kind) {
        case CadDeck::kSources:
            return card == "EX";
        case CadDeck::kLoads:
            return card == "LD";
        case CadDeck::kLines:
            return card == "TL";
        default:
            return card == "NT" || card == "CP";
    }
}

// A network or coupling card (NT, CP) on a wire the user deleted goes,
// named.
void DropNetworkOnGone(Plan& plan, std::size_t i, const std::set<double>& read) {
    if (Gone(FieldInt(plan.Text(i), 2), &read) || Gone(FieldInt(plan.Text(i), 4), &read)) {
        plan.Name({i});
        plan.Drop(i);
    }
}

// Where the cards and the rows do not pair up, the deleted wires are all
// that the write can tell of the cards.
void DropNetworksOnGone(Plan& plan, const Rows& wires) {
    const std::set<double> read = TagsOf(wires);
    for (std::size_t i = 0; i < plan.End; ++i)
        if (OfKind(CadDeck::kNetworks, plan.Card[i])) DropNetworkOnGone(plan, i, read);
}

// A card after NX whose row the user kept: it keeps the segments it named
// among its own structure's wires (whatever the first structure's wires
// did to its row), and takes the values the user typed; one the user placed
// anew is written as its row now holds it.
void LaterStructureCard(Plan& plan, CadDeck::Kind kind, std::size_t i, const std::vector<double>& was,
                        std::vector<double> now, int row) {
    if (IsPlaced(kind, row)) {
        plan.MarkPlaced(i);
    } else {
        for (const Ref& r : RefsOf(kind)) {
            now[r.tag] = was[r.tag];
            now[r.seg] = was[r.seg];
        }
    }
    if (now != was) Rewrite(plan, i, plan.Card[i], was, now);
}

// Lines, loads, sources or networks: the k-th card of the kind in the deck
// (later runs included) gave row k; rows the user added (no network: the
// editor adds none) follow the first run's cards of the kind.
void KeepRows(Plan& plan, CadDeck::Kind kind, const Rows& base, const Rows& wires) {
    const Rows cur = CadRows(kind), wiresNow = CadRows(CadDeck::kWires);
    const std::set<double> read = TagsOf(wires);
    const auto onGone = [&](const std::vector<double>& v) { return OnGoneTag(kind, v, &read); };
    const bool same = SameRows(cur, base) && std::none_of(cur.Val.begin(), cur.Val.end(), onGone);
    if (same && SameRows(wiresNow, wires)) return;
    const bool networks = kind == CadDeck::kNetworks;
    const std::string name = kind == CadDeck::kLines ? "TL" : kind == CadDeck::kLoads ? "LD" : "EX";
    const Cards own = kind == CadDeck::kLines ? Cards{"TL", "NT"} : Cards{name};
    const Cards later = kind == CadDeck::kLines   ? Union({"LD", "EX"}, LateCards())
                        : kind == CadDeck::kLoads ? Union({"EX"}, LateCards())
                                                  : LateCards();
    // The reader passes over sources and loads before the first wire.
    const auto firstWire = std::find_if(plan.Card.begin(), plan.Card.end(), IsWireCard) - plan.Card.begin();
    const bool anywhere = kind == CadDeck::kLines || networks;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < plan.End; ++i) {
        if (!OfKind(kind, plan.Card[i]) || (!anywhere && i < static_cast<std::size_t>(firstWire))) continue;
        // A port's or matching network's card has no row: it stays as read,
        // as its wire's, unless its far end's wire went.
        if (networks && ReservedTag(plan.Text(i))) {
            DropNetworkOnGone(plan, i, read);
            continue;
        }
        const int type = FieldInt(plan.Text(i), 2);
        if (kind != CadDeck::kSources || type == 0 || type == 5 || type == 6) at.push_back(i);
    }
    bool linesNamed = false;  // the cards the rows replace, named by their lines
    std::vector<int> to(cur.Val.size(), -1);
    if (at.size() == base.Val.size()) {
        if (networks) {
            // The editor keeps every network row in its place.
            for (std::size_t c = 0; c < to.size() && c < at.size(); ++c) to[c] = static_cast<int>(c);
        } else {
            to = Match(base, cur, kind == CadDeck::kLines ? 0 : 1);
        }
        std::vector<int> from(base.Val.size(), -1), wireNow(wires.Val.size(), -1);
        for (std::size_t c = 0; c < to.size(); ++c)
            if (to[c] >= 0) from[to[c]] = static_cast<int>(c);
        const std::vector<int> wireTo = Match(wires, wiresNow, 0);
        for (std::size_t c = 0; c < wireTo.size(); ++c)
            if (wireTo[c] >= 0) wireNow[wireTo[c]] = static_cast<int>(c);
        for (std::size_t k = 0; k < at.size(); ++k) {
            const int c = from[k];
            const std::string& card = plan.Card[at[k]];
            if (c < 0) {
                plan.Drop(at[k], true);
                continue;
            }
            if (at[k] > plan.Nx) {
                LaterStructureCard(plan, kind, at[k], base.Val[k], cur.Val[c], c + 1);
                continue;
            }
            // A card on a deleted wire goes, named: the user deleted the
            // wire, not the card.
            if (onGone(cur.Val[c]) || OnDeletedWire(kind, base.Val[k], cur.Val[c], wires, wireNow)) {
                plan.Name({at[k]});
                plan.Drop(at[k]);
                continue;
            }
            if (IsPlaced(kind, c + 1)) plan.MarkPlaced(at[k]);
            const std::string& line = plan.Text(at[k]);
            const std::vector<double> was = OnCard(kind, line, base.Val[k], wires),
                                      now = OnCard(kind, line, cur.Val[c], wiresNow);
            // A card whose tag is a symbol or an expression may count its
            // segment over the structure, and a segment the pre-processor
            // resolves follows the wires: where that number moved, the card
            // cannot be told what to hold, and is named (also where its
            // other end is written anew). So is one of tag 0 whose segment
            // now lies past its wire's last, and one of tag 0 and a number
            // off the structure, where the wire the reader puts it on took
            // another tag.
            if (ResolvedRefMoved(kind, line, base.Val[k], wires, cur.Val[c], wiresNow) ||
                PastItsWires(kind, line, base.Val[k], wires, cur.Val[c], wiresNow) ||
                (now == was && OffStructure(kind, line, cur.Val[c], wires, wiresNow)))
                plan.Name({at[k]});
            if (now != was) Rewrite(plan, at[k], card, was, now);
        }
    } else if (same) {
        return;
    } else if (networks) {
        DropNetworksOnGone(plan, wires);
        return;
    } else {
        // The cards and the rows do not pair up: the first run's cards of
        // the kind are written anew from the rows.
        std::vector<std::size_t> dropped;
        for (std::size_t i : at)
            if (i < plan.HeadEnd) dropped.push_back(i);
        for (std::size_t i : dropped) plan.Drop(i);
        plan.Name(dropped);
        linesNamed = !dropped.empty();
    }
    // Rows the user added, or all rows where they do not pair up with the cards.
    const bool paired = at.size() == base.Val.size();
    const std::size_t anchor = plan.Anchor(own, later);
    for (std::size_t c = 0; c < cur.Val.size(); ++c) {
        if (to[c] >= 0 || OnGoneTag(kind, cur.Val[c], nullptr)) continue;
        const std::string line = Rewrite("", name, nullptr, cur.Val[c], {});
        if (paired)
            plan.Insert(anchor, line, true);
        else
            plan.InsertNamed(anchor, line, linesNamed ? "" : name);
    }
}

// The print cards (PT, PQ) name the segments of a tag, or over the
// structure: each follows its wires as the wires as read (matched to the
// rows now) give them, keeping its stretch of a re-segmented wire; a range
// keeps what is left of it, and one wholly on wires the user deleted goes,
// named. A
// tag or segment the pre-processor resolves is its own matter.
void KeepPrints(Plan& plan, const Rows& wires) {
    const Rows now = CadRows(CadDeck::kWires);
    if (SameRows(now, wires)) return;
    const std::vector<int> to = Match(wires, now, 0);
    const WireRun before = RunOf(wires);
    WireRun after;
    for (std::size_t c = 0; c < now.Val.size(); ++c)
        after.push_back({static_cast<int>(now.Val[c][0]),
                         static_cast<int>(now.Val[c][1]),
                         {to[c] >= 0 ? to[c] : -1 - static_cast<long long>(c)}});
    // A later structure's print cards count its own wires: they stay as read.
    for (std::size_t i = 0; i < plan.Nx; ++i) {
        if ((plan.Card[i] != "PT" && plan.Card[i] != "PQ") || plan.Dropped(i)) continue;
        const std::string& line = plan.Text(i);
        const std::optional<int> tag = PlainField(line, 3), first = PlainField(line, 4),
                                 last = PlainField(line, 5);
        if (!tag || !first || !last) continue;
        const std::vector<double> was{double(*tag), double(*first), double(*last)};
        std::vector<double> moved = was;
        bool gone = false;
        if (*first >= 1 && *last >= 1) {
            // The range keeps its stretch of a re-segmented wire, and what
            // is left of it where the wire of an end went.
            const FollowedRange f = FollowRange(before, after, *tag, *first, *last, true);
            gone = f.gone;
            moved = {double(f.tag), double(f.first), double(f.last)};
        } else {
            for (std::size_t k = 1; k <= 2; ++k) {
                if (was[k] < 1) continue;
                const Followed f = Follow(before, after, *tag, static_cast<long long>(was[k]), true);
                gone = gone || f.gone;
                moved[0] = f.tag;
                moved[k] = static_cast<double>(f.seg);
            }
        }
        if (gone) {
            plan.Name({i});
            plan.Drop(i);
        } else if (moved != was) {
            plan.Replace(i, Rewrite(line, plan.Card[i], &was, moved, {}));
        }
    }
}

// A ground card's fields from the ground cells (in CadGround's order): GN
// its type, radials, dielectric constant, conductivity, radial length and
// radius (the last two only with a radial screen; a perfect ground or free
// space its type alone); GD its boundary, dielectric constant,
// conductivity, distance and depth, none where the ground has no second
// medium.
std::vector<double> GroundCard(const std::string& card, const std::vector<double>& g) {
    const int type = static_cast<int>(g[0]);
    if (card == "GD") {
        if (type != 2 || g[10] <= 0) return {};
        return {g[10] - 1, g[6], g[7], g[8], g[9]};
    }
    if (type == 0) return {0, g[1], g[2], g[3], g[4], g[5]};
    if (type == 2 || type == 3) return {double(type), 0, g[2], g[3]};
    return {double(type == 1 ? 1 : -1)};
}

// The ground from was to now. Where the first run's last GN card is of the
// type the cells were read as, and its last GD card (if any) of their
// boundary, each keeps its text but for the fields that changed (a GN of
// another type now is written anew in its place); a GD the ground no longer
// has goes, one it gains follows the GN. Otherwise the first run's GN and
// GD cards are written anew in place of the first of them.
void KeepGround(Plan& plan, const std::vector<double>& was, const std::vector<double>& now) {
    static const char* const names[] = {"GN", "GD"};
    std::size_t at[2] = {kNoLine, kNoLine};
    for (std::size_t i = 0; i < plan.HeadEnd; ++i)
        for (int k = 0; k < 2; ++k)
            if (plan.Card[i] == names[k]) at[k] = i;
    std::vector<double> before[2], after[2];
    for (int k = 0; k < 2; ++k) {
        before[k] = GroundCard(names[k], was);
        after[k] = GroundCard(names[k], now);
    }
    const auto agrees = [&](int k) {
        return !before[k].empty() && FieldInt(plan.Text(at[k]), 2) == before[k][0];
    };
    const bool asRead = at[0] != kNoLine && agrees(0) && (at[1] == kNoLine ? before[1].empty() : agrees(1));
    if (!asRead) {
        std::size_t first = plan.HeadEnd;
        for (std::size_t i = 0; i < plan.HeadEnd; ++i)
            if (plan.Card[i] == "GN" || plan.Card[i] == "GD") {
                first = std::min(first, i);
                plan.Drop(i, true);
            }
        if (first == plan.HeadEnd) first = plan.Anchor({}, Union({"FR"}, LateCards()));
        for (int k = 0; k < 2; ++k)
            if (!after[k].empty()) plan.Insert(first, Rewrite("", names[k], nullptr, after[k], {}), true);
        return;
    }
    if (after[0] != before[0])
        plan.Replace(at[0], Rewrite(after[0][0] == before[0][0] ? plan.Text(at[0]) : "", "GN", &before[0],
                                    after[0], {}));
    if (after[1] == before[1]) return;
    if (after[1].empty())
        plan.Drop(at[1], true);
    else if (at[1] == kNoLine)
        plan.Insert(at[0] + 1, Rewrite("", "GD", nullptr, after[1], {}), true);
    else
        plan.Replace(at[1], Rewrite(plan.Text(at[1]), "GD", &before[1], after[1], {}));
}

// The frequency: the FR card the engine first computes at, over every card
// the loader reads (not one a later card replaces before it, nor one before
// an NX that computed nothing, as the structure after NX computes at 299.8
// MHz), with its frequency changed, its count and step as read; a deck
// without one in force there gets one right before that computation.
void KeepFrequency(Plan& plan, double was) {
    const auto read = plan.Card.begin() + static_cast<std::ptrdiff_t>(plan.Stop);
    const int at = RunFrequency::FirstComputedFr({plan.Card.begin(), read});
    if (at < 0) {
        const auto computes = std::find_if(plan.Card.begin(), read, IsPatCard);
        const std::string sep = DeckSep();
        plan.Insert(static_cast<std::size_t>(computes - plan.Card.begin()),
                    "FR" + sep + "0" + sep + "1" + sep + "0" + sep + "0" + sep + FmtShortest(Freq), true);
        return;
    }
    const std::size_t i = static_cast<std::size_t>(at);
    const std::vector<double> before{was}, now{Freq};
    plan.Replace(i, Rewrite(plan.Text(i), "FR", &before, now, {}));
}

}  // namespace

CadDeck::Rows CadRows(CadDeck::Kind kind) {
    Rows r;
    const auto add = [&r](std::vector<double> v, bool arc) {
        r.Val.push_back(std::move(v));
        r.Arc.push_back(arc);
    };
    switch (kind) {
        case CadDeck::kWires:
            for (int d = 1; d <= WirCnt; ++d) {
                const auto& w = WireTab;
                if (w.Tag[d] >= kFirstReservedTag) continue;
                add({double(w.Tag[d]), double(w.Segs[d]), w.X1[d], w.Y1[d], w.Z1[d], w.X2[d], w.Y2[d],
                     w.Z2[d], w.Rad[d]},
                    w.Orig[d] < 0);
            }
            break;
        case CadDeck::kSources:
            for (int i = 1; i <= SrcCnt; ++i) {
                const auto& t = SrcTab;
                add({double(t.Type[i]), double(t.Tag[i]), double(t.Seg[i]), t.VRe[i], t.VIm[i]}, false);
            }
            break;
        case CadDeck::kLoads:
            for (int i = 1; i <= LdCnt; ++i) {
                const auto& t = LoadTab;
                add({double(t.Type[i]), double(t.Tag[i]), double(t.Seg1[i]), double(t.Seg2[i]), t.V1[i],
                     t.V2[i], t.V3[i]},
                    false);
            }
            break;
        case CadDeck::kLines:
            for (int i = 1; i <= TlCnt; ++i) {
                const auto& t = TlTab;
                add({double(t.Tag1[i]), double(t.Seg1[i]), double(t.Tag2[i]), double(t.Seg2[i]),
                     double(t.Z0[i]), t.Len[i], t.Shunt[i][1], t.Shunt[i][2]},
                    false);
            }
            break;
        default:
            for (int i = 1; i <= NtCpCnt; ++i) {
                const auto& t = NtCpTab;
                if (t.Tag1[i] >= kFirstReservedTag) continue;
                add({double(t.Tag1[i]), double(t.Seg1[i]), double(t.Tag2[i]), double(t.Seg2[i])}, false);
            }
    }
    return r;
}

std::vector<double> CadGround() {
    return {double(GndType), double(NRadl), Epsr, Sig, RadLen,         RadRad,
            Epsr2,           Sig2,          Clt,  Cht, double(PatKind)};
}

namespace {
std::set<std::pair<int, int>> placed;  // kind, row: MarkPlaced
std::map<int, int> autoSegs;           // row, count: MarkAutoSegs
}  // namespace

void CadDeck::Take(std::vector<std::string> lines, const std::string& comment) {
    placed.clear();
    autoSegs.clear();
    m_lines = std::move(lines);
    m_comment = comment;
    for (int k = 0; k < kKinds; ++k) m_rows[k] = CadRows(static_cast<Kind>(k));
    m_ground = CadGround();
    m_freq = Freq;
    m_gs.clear();
    for (const GsStep& step : GsSteps) m_gs.push_back(step.factor);
    m_ek = EkFlag;
    m_ekAdded = false;
    m_held = true;
}

std::vector<std::string> CadDeck::Named(const std::string& comment) const {
    std::vector<std::string> named;
    Write(nullptr, comment, &named);
    return named;
}

bool CadDeck::Write(const DeckLineWriter& out, const std::string& comment, std::vector<std::string>* named,
                    SaveEdits* edits, AskedLines* asked) const {
    Plan plan(m_lines, named, m_gs);
    const bool writing = static_cast<bool>(out);
    KeepComment(plan, comment, m_comment);
    // The kernel the deck or the user chose; one an earlier write set for a
    // thick wire is none.
    const bool kernelChosen = EkFlag != 0 && !m_ekAdded;
    int ek = kernelChosen ? EkFlag : 0;
    const bool wiresChanged = KeepWires(plan, m_rows[kWires], ek);
    const bool groundChanged = CadGround() != m_ground;
    KeepGe(plan, wiresChanged || groundChanged, writing);
    if (writing) {
        EkFlag = ek;
        m_ekAdded = ek != 0 && !kernelChosen;
    }
    KeepKernel(plan, ek, m_ek, kernelChosen);
    for (const Kind kind : {kLines, kLoads, kSources, kNetworks})
        KeepRows(plan, kind, m_rows[kind], m_rows[kWires]);
    KeepPrints(plan, m_rows[kWires]);
    if (groundChanged) KeepGround(plan, m_ground, CadGround());
    if (Freq != m_freq) KeepFrequency(plan, m_freq);
    if (edits) *edits = plan.Edits(asked);
    return writing ? plan.Out(out) : true;
}

std::vector<std::string> CadDeck::Moved(const std::string& comment, bool leaveAsked) const {
    SaveEdits edits;
    AskedLines asked;
    std::vector<std::string> named, moved;
    Write({}, comment, &named, &edits, &asked);
    // A card the editor's own question names by its line (a line read, or
    // one the write adds: copies written out, an EK card) is asked about
    // there; every other card is judged here.
    for (const ::MovedLine& line : MovedLines(m_lines, edits))
        if (!leaveAsked || (line.read >= 0 ? !asked.read.count(line.read) : !asked.written.count(line.written)))
            moved.push_back(line.text);
    return moved;
}

void MarkPlaced(CadDeck::Kind kind, int row) { placed.insert({kind, row}); }

void PlacedRowDropped(CadDeck::Kind kind, int row) {
    if (row < 1) return;
    std::set<std::pair<int, int>> moved;
    for (const auto& [k, r] : placed)
        if (k != kind || r < row)
            moved.insert({k, r});
        else if (r > row)
            moved.insert({k, r - 1});
    placed = std::move(moved);
}

bool IsPlaced(CadDeck::Kind kind, int row) { return placed.count({kind, row}) > 0; }

void MarkAutoSegs(int row, int segs) {
    if (segs > 0)
        autoSegs[row] = segs;
    else
        autoSegs.erase(row);
}

int AutoSegsOf(int row) {
    const auto it = autoSegs.find(row);
    return it == autoSegs.end() ? 0 : it->second;
}

bool IsAutoSegs(int row, int segs) { return segs > 0 && AutoSegsOf(row) == segs; }

void AutoSegsFollow(const WireRun& before, const WireRun& after) {
    if (autoSegs.empty()) return;
    std::map<std::vector<long long>, int> marked;  // by the wire's key
    for (const auto& [row, segs] : autoSegs)
        if (row >= 1 && static_cast<std::size_t>(row) <= before.size())
            marked[before[static_cast<std::size_t>(row - 1)].key] = segs;
    autoSegs.clear();
    for (std::size_t i = 0; i < after.size(); ++i)
        if (const auto it = marked.find(after[i].key); it != marked.end())
            autoSegs[static_cast<int>(i) + 1] = it->second;
}
