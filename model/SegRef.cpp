#include "model/SegRef.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/CardFields.h"
#include "model/GeoCards.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Vector.h"

namespace {

// A position is kept in hundredths of a percent: 0..10000.
constexpr int kFullWire = 10000;

// num / den rounded to the nearest integer, halves to the even neighbour;
// num >= 0, den > 0.
std::int64_t RoundDiv(std::int64_t num, std::int64_t den) {
    const std::int64_t q = num / den;
    const std::int64_t twice = 2 * (num % den);
    if (twice > den || (twice == den && q % 2 != 0)) return q + 1;
    return q;
}

// The segment count of the tag's row (at least 1).
int SegsOf(int row) { return WireTab.Segs[row] < 1 ? 1 : WireTab.Segs[row]; }

// The segment that a position of k hundredths of a percent stands for on a
// wire of ns segments: the one nearest k % of ns plus one half.
int PosSeg(int k, int ns) {
    if (k <= 0) return 1;
    if (k >= kFullWire) return ns;
    return static_cast<int>(RoundDiv(static_cast<std::int64_t>(k) * ns + kFullWire / 2, kFullWire));
}

// The row of a tag that a card refers to; 0 after a message naming the card
// when no wire carries it.
int CardRow(int tag, const std::string& card) {
    const int row = TagRow(tag);
    if (row == 0 && !card.empty())
        MsgOut("Tag-nr" + Str(tag) + " not found. (used in " + card + " card)", platform::MbCritical, "");
    return row;
}

void NoTagZero(const std::string& what) {
    MsgOut(what + " not supported for Tag-nrs equal 0 (zero).", platform::MbOkOnly, "");
}

// Whether the row's segments count among the tag's (tag 0: every row).
bool Bears(int row, int tag) { return tag == 0 || WireTab.Tag[row] == tag; }

// The segments of the rows before row.
long long SegsBefore(int row) {
    long long n = 0;
    for (int r = 1; r < row; ++r) n += WireTab.Segs[r];
    return n;
}

// The code of segment s (1 or more) of a wire of ns segments.
int PosCode(int s, int ns) {
    if (ns == 1) return -kFullWire / 2 - 1;
    if (s == 1) return -1;
    if (s >= ns) return -kFullWire - 1;
    // The centre of segment s, (s - 0.5) / ns of the wire, in hundredths of
    // a percent. On long wires the nearest position can read back as a
    // neighbour; one step towards s then finds the position that keeps it.
    const int k = static_cast<int>(RoundDiv(static_cast<std::int64_t>(2 * s - 1) * (kFullWire / 2), ns));
    for (const int candidate : {k, k - 1, k + 1})
        if (candidate > 0 && candidate < kFullWire && PosSeg(candidate, ns) == s) return -candidate - 1;
    return -k - 1;
}

}  // namespace

SegPlace SegOfTag(int tag, int s) {
    SegPlace p;
    long long before = 0;  // the tag's segments on its rows before p.row
    for (int r = 1; r <= WirCnt; ++r) {
        if (!Bears(r, tag)) continue;
        if (p.row != 0) before += WireTab.Segs[p.row];
        p.row = r;
        if (s - before <= WireTab.Segs[r]) break;
    }
    // Only whole rows below s are taken off: the rest lies within 1..s (s
    // itself below 1), so it fits an int.
    p.seg = static_cast<int>(s - before);
    return p;
}

SegPlace ShownSeg(int tag, int s) {
    SegPlace p = SegOfTag(tag, s);
    if (p.row == 0) p.row = TagIndex(tag);
    return p;
}

SegPlace NextSeg(int tag, SegPlace p) {
    if (p.row >= 1 && p.row <= WirCnt && p.seg >= WireTab.Segs[p.row])
        for (int r = p.row + 1; r <= WirCnt; ++r)
            if (Bears(r, tag)) return {r, 1};
    return {p.row, p.seg + 1};
}

void EachLoadSeg(int i, const std::function<bool(const SegPlace&)>& f) {
    const int tag = LoadTab.Tag[i], first = LoadTab.Seg1[i];
    if (first >= 1) {
        const long long last = LoadTab.Seg2[i] < 1 ? TagSegs(tag) : LoadTab.Seg2[i];
        SegPlace p = ShownSeg(tag, first);
        for (long long s = first; s <= last; ++s, p = NextSeg(tag, p))
            if (!f(p)) return;
        return;
    }
    const int shown = ShownSeg(tag, 1).row;
    for (int row = 1; row <= WirCnt; ++row)
        if (tag <= 0 || row == shown || WireTab.Tag[row] == tag)
            for (int j = 1; j <= WireTab.Segs[row]; ++j)
                if (!f({row, j})) return;
}

int TagSegOf(int row, int j) { return TagSegOf(row, j, WireTab.Tag[row]); }

int TagSegOf(int row, int j, int tag) {
    long long s = j;
    for (int r = 1; r < row; ++r)
        if (Bears(r, tag)) s += WireTab.Segs[r];
    return Int32Of(static_cast<double>(s));
}

long long TagSegs(int tag) {
    long long n = 0;
    for (int r = 1; r <= WirCnt; ++r)
        if (Bears(r, tag)) n += WireTab.Segs[r];
    return n;
}

int KeepPlace(int j, int from, int to) {
    return PosSeg(-(PosCode(j, std::max(1, from)) + 1), std::max(1, to));
}

int TagRow(int tag) {
    for (int row = 1; row <= WirCnt; ++row)
        if (WireTab.Tag[row] == tag) return row;
    return 0;
}

int GetSegNr(int tag, const std::string& text, const std::string& card) {
    const auto last = text.find_last_not_of(' ');
    if (last != std::string::npos && text[last] == '%') {
        if (tag == 0) {
            NoTagZero("Percentual segment-nrs");
            return 0;
        }
        // A position lies on the wire: 0 to 100 %.
        const double p = std::clamp(Val(text.substr(0, last)), 0.0, 100.0);
        return -static_cast<int>(std::nearbyint(p * 100)) - 1;
    }
    const double n = Val(text);
    if (n == 0) return 0;
    if (AutoSeg == 0) return Int16Of(n);
    if (tag == 0) {
        NoTagZero("Auto-segmentation");
        return 0;
    }
    return SegCode(tag, Int16Of(n), card);
}

int SegCode(int tag, int s, const std::string& card) {
    if (tag == 0 || s < 1) return 0;
    const int row = CardRow(tag, card);
    if (row == 0) return 0;
    return PosCode(s, SegsOf(row));
}

int PctSeg(int tag, int code, const std::string& card) {
    if (tag == 0 || code >= 0) return 0;
    const int row = CardRow(tag, card);
    if (row == 0) return 0;
    return PosSeg(-(code + 1), SegsOf(row));
}

int CodeSeg(int code, int segs) { return PosSeg(-(code + 1), std::max(1, segs)); }

void SegToTag(int n, int& tag, int& s) {
    if (WirCnt < 1) {
        s = n;
        return;
    }
    long long before = 0;
    int row = 1;
    for (; row < WirCnt && before + WireTab.Segs[row] < n; ++row) before += WireTab.Segs[row];
    tag = WireTab.Tag[row];
    s = TagSegOf(row, Int32Of(static_cast<double>(n - before)));
}

int TagToSeg(int tag, int s, const std::string& card) {
    // Tag 0 on a source or load already counts over the whole structure.
    if (tag == 0) return s;
    const SegPlace p = SegOfTag(tag, s);
    if (p.row == 0) return CardRow(tag, card);
    return Int32Of(static_cast<double>(SegsBefore(p.row) + p.seg));
}

double WirLen(int row) { return Vector::VecLen(Vector::WirDir(row)); }

bool DupTag(const std::string& card, int tag, int first, int last) {
    int count = 0;
    if (last < 0 || last > WirCnt) last = WirCnt;
    for (int row = std::max(1, first); row <= last; ++row) {
        if (WireTab.Tag[row] != tag || ++count < 2) continue;
        MsgOut("Duplicate tag-nr" + Str(tag) + " found. (used in " + card + " card)", platform::MbCritical,
               "");
        return true;
    }
    return false;
}
