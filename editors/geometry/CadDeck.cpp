#include "editors/geometry/CadDeck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>

#include "model/CardFields.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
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
// whole-structure or whole-wire load), 'l' a length in the deck's own
// scale, 'r' a number, 'p' a number, below 0 written 0.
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
    if (card == "FR") return fr;
    if (card == "GE") return ge;
    if (card == "GN") return gn;
    if (card == "GD") return gd;
    return gw;
}

std::string ValueText(char how, double v, double scale) {
    switch (how) {
        case 'i':
            return std::to_string(std::llround(v));
        case 'z':
            return std::to_string(std::max(0LL, std::llround(v)));
        case 'l':
            return FmtShortest(v / scale);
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
                    const std::vector<double>& now, double scale) {
    const std::string sep = TabLine(line) ? "\t" : DeckSep();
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
    const std::vector<FieldSpan> spans = Fields(line);
    std::map<std::size_t, std::string> changed;  // by field index from 0
    for (const Place& p : PlacesOf(card)) {
        if (p.value >= static_cast<int>(now.size()) || p.value >= static_cast<int>(base->size())) break;
        const std::string text = ValueText(p.how, now[p.value], scale);
        if (text != ValueText(p.how, (*base)[p.value], scale)) changed[p.field - 1] = text;
    }
    if (changed.empty() || spans.empty()) return line;
    std::string text = line, added;
    for (std::size_t f = spans.size(); f <= changed.rbegin()->first; ++f) {
        const auto it = changed.find(f);
        added += sep + (it == changed.end() ? "0" : it->second);
    }
    text.insert(spans.back().at + spans.back().size, added);
    for (auto it = changed.rbegin(); it != changed.rend(); ++it)
        if (it->first < spans.size()) text.replace(spans[it->first].at, spans[it->first].size, it->second);
    return text;
}

// For each current row the kept row it stands for, -1 for a row the user
// added: the same values in the same place first, then the same values,
// then the same tag, then the same place (an arc only ever for an arc).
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
    for (int c = 0; c < nn; ++c) {
        if (to[c] >= 0) continue;
        const auto it = same.find(key(now, c));
        if (it != same.end()) to[c] = take(it->second);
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

// A row on a wire the user deleted is left out: the deck would not load.
// Of a card as read, only a tag that a wire bore then counts (read): a tag
// that no wire bore is the deck's own matter.
bool OnGoneTag(CadDeck::Kind kind, const std::vector<double>& v, const std::set<double>* read) {
    const auto gone = [read](double tag) {
        return TagGone(static_cast<int>(tag)) && (!read || read->count(tag));
    };
    switch (kind) {
        case CadDeck::kSources:
        case CadDeck::kLoads:
            return gone(v[1]);
        case CadDeck::kLines:
            return gone(v[0]) || gone(v[2]);
        default:
            return false;
    }
}

bool IsWireCard(const std::string& c) { return c == "GW" || c == "CW" || c == "GA" || c == "GH"; }
bool IsCopyCard(const std::string& c) { return c == "GM" || c == "GR" || c == "GX"; }

// Cards that follow the transmission lines, loads and sources in a run.
const Cards& LateCards() {
    static const Cards late{"GN", "GD", "FR", "KH", "CP", "PT", "PQ", "RP", "NE", "NH", "XQ", "NX", "WG", "EN"};
    return late;
}

// The deck being written: its lines with what replaces, drops or goes
// before each of them, and the names for the question.
class Plan {
public:
    Plan(const std::vector<std::string>& lines, std::vector<std::string>* named)
        : m_text(lines), m_drop(lines.size(), false), m_before(lines.size() + 1), m_named(named) {
        for (const std::string& line : lines) Card.push_back(CardName(line));
        End = std::find(Card.begin(), Card.end(), "EN") - Card.begin();
        HeadEnd = Exec = End;
        for (std::size_t i = 0; i < End; ++i) {
            if (Card[i] == "NX") {
                HeadEnd = Exec = i;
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

    void Replace(std::size_t i, const std::string& text) { m_text[i] = text; }
    void Drop(std::size_t i) { m_drop[i] = true; }
    void Insert(std::size_t at, const std::string& text) { m_before[at].push_back(text); }
    const std::string& Text(std::size_t i) const { return m_text[i]; }
    void Name(const std::string& card) {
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
            for (const std::string& line : m_before[i]) ok = out(line) && ok;
            if (i < m_text.size() && !m_drop[i]) ok = out(m_text[i]) && ok;
        }
        return ok;
    }

private:
    std::vector<std::string> m_text;
    std::vector<bool> m_drop;
    std::vector<std::vector<std::string>> m_before;
    std::vector<std::string>* m_named;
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
            plan.Drop(i);
        } else if (card[i] != "SY" && IsCardLine(card[i])) {
            break;
        }
    }
    if (first == std::string::npos) first = 0;
    for (const std::string& line : CommentLines(now)) plan.Insert(first, line);
    plan.Insert(first, "CE");
}

// A straight wire written anew that is thick for its length asks for the
// extended kernel.
void Thick(const std::vector<double>& v, int& ek) {
    if (v[8] * 8 > std::hypot(v[5] - v[2], v[6] - v[3], v[7] - v[4])) ek = -1;
}

constexpr std::size_t kNoLine = std::string::npos;

// Drops the wire and copy cards (and GC cards) before end, naming every
// card but a GW card of the first run; the first place dropped, or
// kNoLine.
std::size_t DropWireCards(Plan& plan, std::size_t end) {
    const auto& card = plan.Card;
    std::size_t at = kNoLine;
    for (std::size_t i = 0; i < end; ++i) {
        if (card[i] != "GW" && card[i] != "CW" && !IsCopyCard(card[i]) && card[i] != "GC") continue;
        if (i < plan.HeadEnd) at = std::min(at, i);
        plan.Drop(i);
        if (card[i] != "GW" || i >= plan.HeadEnd) plan.Name(card[i]);
    }
    return at;
}

// The wires. lineOf gives the card line of each kept row: its GW, CW, GA
// or GH card, or kNoLine for a row that copies made (GM, GR, GX). Rows
// with a line are written in place; the others, with the rows the user
// added, as GW cards after the first run's wire cards or, asGw, in place
// of its wire and copy cards (dropEnd: of all before it). An arc or helix
// has no card that takes a move, nor one to be written anew: it is named.
void WriteWires(Plan& plan, const std::vector<std::size_t>& lineOf, bool asGw, std::size_t dropEnd,
                const Rows& was, const Rows& now, double scale, int& ek) {
    const auto& card = plan.Card;
    const std::vector<int> to = Match(was, now, 0);
    std::vector<int> from(was.Val.size(), -1);
    for (std::size_t c = 0; c < to.size(); ++c)
        if (to[c] >= 0) from[to[c]] = static_cast<int>(c);
    std::size_t at = asGw ? DropWireCards(plan, dropEnd) : kNoLine;
    std::size_t afterWires = kNoLine;
    for (std::size_t k = 0; k < lineOf.size(); ++k) {
        const std::size_t i = lineOf[k];
        if (i == kNoLine) {
            // An arc the user deleted keeps its card.
            if (from[k] < 0 && was.Arc[k]) plan.Name("GA/GH");
            continue;
        }
        std::size_t gc = i + 1;
        while (gc < plan.End && card[gc] == "GC") ++gc;
        if (i < plan.HeadEnd) afterWires = gc;
        const int c = from[k];
        if (c < 0) {
            for (std::size_t j = i; j < gc; ++j) plan.Drop(j);
            continue;
        }
        const auto& v = now.Val[c];
        if (v == was.Val[k]) continue;
        plan.Replace(i, Rewrite(plan.Text(i), card[i], &was.Val[k], v, scale));
        if (!now.Arc[c]) Thick(v, ek);
        // A tapered wire's GC card holds for a radius 0 only.
        if (v[8] != was.Val[k][8] && gc > i + 1) {
            for (std::size_t j = i + 1; j < gc; ++j) plan.Drop(j);
            plan.Name("GC");
        }
    }
    if (at == kNoLine) at = afterWires != kNoLine ? afterWires : plan.Anchor({}, Union({"GE"}, LateCards()));
    for (std::size_t c = 0; c < to.size(); ++c) {
        const int k = to[c];
        const bool inPlace = k >= 0 && lineOf[k] != kNoLine;
        if (now.Arc[c]) {
            const auto& v = now.Val[c];
            const bool moved =
                k < 0 || (inPlace ? !std::equal(v.begin() + 2, v.begin() + 8, was.Val[k].begin() + 2)
                                  : v != was.Val[k]);
            if (moved) plan.Name("GA/GH");
        } else if (!inPlace) {
            plan.Insert(at, Rewrite("", "GW", nullptr, now.Val[c], scale));
            Thick(now.Val[c], ek);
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
bool KeepWires(Plan& plan, const Rows& was, double scale, int& ek) {
    const Rows now = CadRows(CadDeck::kWires);
    if (SameRows(now, was)) return false;
    const auto& card = plan.Card;
    std::vector<std::size_t> head, later;
    bool headCopies = false, laterCopies = false;
    for (std::size_t i = 0; i < plan.End; ++i) {
        if (IsWireCard(card[i])) (i < plan.HeadEnd ? head : later).push_back(i);
        if (IsCopyCard(card[i])) (i < plan.HeadEnd ? headCopies : laterCopies) = true;
    }
    const std::size_t nb = was.Val.size();
    std::vector<std::size_t> lineOf(nb, kNoLine);
    if (laterCopies || later.size() > nb || !ArcsAgree(plan, later, was, nb - later.size())) {
        WriteWires(plan, lineOf, true, plan.End, was, now, scale, ek);
        return true;
    }
    const std::size_t first = nb - later.size();
    std::copy(later.begin(), later.end(), lineOf.begin() + static_cast<std::ptrdiff_t>(first));
    const bool asGw = headCopies || head.size() != first || !ArcsAgree(plan, head, was, 0);
    if (!asGw) std::copy(head.begin(), head.end(), lineOf.begin());
    WriteWires(plan, lineOf, asGw, plan.HeadEnd, was, now, scale, ek);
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
    const auto at = std::find(plan.Card.begin(), plan.Card.begin() + static_cast<std::ptrdiff_t>(plan.HeadEnd), "GE");
    const std::size_t i = static_cast<std::size_t>(at - plan.Card.begin());
    if (i == plan.HeadEnd) return;
    if (changed && !arcs) {
        bool touches = false;
        for (const auto& v : now.Val) touches = touches || v[4] < Tol || v[7] < Tol;
        const int flag = touches && GndType >= 0 ? 1 : 0;
        const std::vector<double> read{double(FieldInt(plan.Text(i), 2))}, now{double(flag)};
        if (read[0] == 0 ? flag != 0 : GndType < 0) {
            plan.Replace(i, Rewrite(plan.Text(i), "GE", &read, now, 1));
            plan.Name("GE");
        }
    }
    if (writing) GeFlag = FieldInt(plan.Text(i), 2);
}

// EK follows the kernel only where the editor changed it.
void KeepKernel(Plan& plan, int ek, int was) {
    if ((ek != 0) == (was != 0) || std::abs(EngineNo) == 3) return;
    bool had = false;
    for (std::size_t i = 0; i < plan.HeadEnd; ++i)
        if (plan.Card[i] == "EK") {
            had = true;
            if (ek == 0) plan.Drop(i);
        }
    if (ek != 0 && !had) plan.Insert(plan.Anchor({"GE"}, Union({"TL", "NT", "LD", "EX"}, LateCards())), "EK");
}

// Card i of a row that changed from was to now, written anew in its place.
// A source the loader drives through a port (its card on a reserved tag)
// stands on the far end of the port, its value turned for a current source:
// its card cannot take the row, and is named instead.
void Rewrite(Plan& plan, std::size_t i, const std::string& card, const std::vector<double>& was,
             const std::vector<double>& now, double scale) {
    if (card == "EX" && FieldInt(plan.Text(i), 3) >= kFirstReservedTag)
        plan.Name("EX");
    else
        plan.Replace(i, Rewrite(plan.Text(i), card, &was, now, scale));
}

// Lines, loads or sources: the k-th card of the kind in the deck (later
// runs included) gave row k; rows the user added follow the first run's
// cards of the kind.
void KeepRows(Plan& plan, CadDeck::Kind kind, const Rows& base, const Rows& wires, double scale) {
    const Rows cur = CadRows(kind);
    if (SameRows(cur, base)) return;
    std::set<double> read;
    for (const auto& w : wires.Val) read.insert(w[0]);
    const std::string name = kind == CadDeck::kLines ? "TL" : kind == CadDeck::kLoads ? "LD" : "EX";
    const Cards own = kind == CadDeck::kLines ? Cards{"TL", "NT"} : Cards{name};
    const Cards later = kind == CadDeck::kLines   ? Union({"LD", "EX"}, LateCards())
                        : kind == CadDeck::kLoads ? Union({"EX"}, LateCards())
                                                  : LateCards();
    // The reader passes over sources and loads before the first wire.
    const auto firstWire = std::find_if(plan.Card.begin(), plan.Card.end(), IsWireCard) - plan.Card.begin();
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < plan.End; ++i) {
        if (plan.Card[i] != name || (kind != CadDeck::kLines && i < static_cast<std::size_t>(firstWire)))
            continue;
        const int type = FieldInt(plan.Text(i), 2);
        if (kind != CadDeck::kSources || type == 0 || type == 5 || type == 6) at.push_back(i);
    }
    const std::size_t anchor = plan.Anchor(own, later);
    std::vector<int> to(cur.Val.size(), -1);
    if (at.size() == base.Val.size()) {
        to = Match(base, cur, kind == CadDeck::kLines ? 0 : 1);
        std::vector<int> from(base.Val.size(), -1);
        for (std::size_t c = 0; c < to.size(); ++c)
            if (to[c] >= 0) from[to[c]] = static_cast<int>(c);
        for (std::size_t k = 0; k < at.size(); ++k) {
            const int c = from[k];
            if (c < 0 || OnGoneTag(kind, cur.Val[c], &read))
                plan.Drop(at[k]);
            else if (cur.Val[c] != base.Val[k])
                Rewrite(plan, at[k], name, base.Val[k], cur.Val[c], scale);
        }
    } else {
        // The cards and the rows do not pair up: the first run's cards of
        // the kind are written anew from the rows.
        plan.Name(name);
        for (std::size_t i : at)
            if (i < plan.HeadEnd) plan.Drop(i);
    }
    for (std::size_t c = 0; c < cur.Val.size(); ++c)
        if (to[c] < 0 && !OnGoneTag(kind, cur.Val[c], nullptr))
            plan.Insert(anchor, Rewrite("", name, nullptr, cur.Val[c], scale));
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
                plan.Drop(i);
            }
        if (first == plan.HeadEnd) first = plan.Anchor({}, Union({"FR"}, LateCards()));
        for (int k = 0; k < 2; ++k)
            if (!after[k].empty()) plan.Insert(first, Rewrite("", names[k], nullptr, after[k], 1));
        return;
    }
    if (after[0] != before[0])
        plan.Replace(at[0], Rewrite(after[0][0] == before[0][0] ? plan.Text(at[0]) : "", "GN", &before[0],
                                    after[0], 1));
    if (after[1] == before[1]) return;
    if (after[1].empty())
        plan.Drop(at[1]);
    else if (at[1] == kNoLine)
        plan.Insert(at[0] + 1, Rewrite("", "GD", nullptr, after[1], 1));
    else
        plan.Replace(at[1], Rewrite(plan.Text(at[1]), "GD", &before[1], after[1], 1));
}

// The frequency: the first run's first FR card with its frequency changed,
// its count and step as read; a deck without one gets one.
void KeepFrequency(Plan& plan, double was, double scale) {
    const auto begin = plan.Card.begin(), end = begin + static_cast<std::ptrdiff_t>(plan.HeadEnd);
    const auto it = std::find(begin, end, "FR");
    if (it == end) {
        const std::string sep = DeckSep();
        plan.Insert(plan.Exec, "FR" + sep + "0" + sep + "1" + sep + "0" + sep + "0" + sep + FmtShortest(Freq));
        return;
    }
    const std::size_t i = static_cast<std::size_t>(it - begin);
    const std::vector<double> before{was}, now{Freq};
    plan.Replace(i, Rewrite(plan.Text(i), "FR", &before, now, scale));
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
                add({double(w.Tag[d]), double(w.Segs[d]), w.X1[d], w.Y1[d], w.Z1[d], w.X2[d], w.Y2[d], w.Z2[d],
                     w.Rad[d]},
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
                add({double(t.Type[i]), double(t.Tag[i]), double(t.Seg1[i]), double(t.Seg2[i]), t.V1[i], t.V2[i],
                     t.V3[i]},
                    false);
            }
            break;
        default:
            for (int i = 1; i <= TlCnt; ++i) {
                const auto& t = TlTab;
                add({double(t.Tag1[i]), double(t.Seg1[i]), double(t.Tag2[i]), double(t.Seg2[i]), double(t.Z0[i]),
                     t.Len[i], t.Shunt[i][1], t.Shunt[i][2]},
                    false);
            }
    }
    return r;
}

std::vector<double> CadGround() {
    return {double(GndType), double(NRadl), Epsr, Sig, RadLen, RadRad, Epsr2, Sig2, Clt, Cht, double(PatKind)};
}

void CadDeck::Take(std::vector<std::string> lines, const std::string& comment) {
    m_lines = std::move(lines);
    m_comment = comment;
    for (int k = 0; k < kKinds; ++k) m_rows[k] = CadRows(static_cast<Kind>(k));
    m_ground = CadGround();
    m_freq = Freq;
    m_scale = GsScale > 0 ? GsScale : 1.0;
    m_ek = EkFlag;
    m_held = true;
}

std::vector<std::string> CadDeck::Named(const std::string& comment) const {
    std::vector<std::string> named;
    Write(nullptr, comment, &named);
    return named;
}

bool CadDeck::Write(const DeckLineWriter& out, const std::string& comment, std::vector<std::string>* named) const {
    Plan plan(m_lines, named);
    const bool writing = static_cast<bool>(out);
    KeepComment(plan, comment, m_comment);
    int ek = EkFlag;
    const bool wiresChanged = KeepWires(plan, m_rows[kWires], m_scale, ek);
    const bool groundChanged = CadGround() != m_ground;
    KeepGe(plan, wiresChanged || groundChanged, writing);
    if (writing) EkFlag = ek;
    KeepKernel(plan, ek, m_ek);
    KeepRows(plan, kLines, m_rows[kLines], m_rows[kWires], m_scale);
    KeepRows(plan, kLoads, m_rows[kLoads], m_rows[kWires], m_scale);
    KeepRows(plan, kSources, m_rows[kSources], m_rows[kWires], m_scale);
    if (groundChanged) KeepGround(plan, m_ground, CadGround());
    if (Freq != m_freq) KeepFrequency(plan, m_freq, m_scale);
    return writing ? plan.Out(out) : true;
}
