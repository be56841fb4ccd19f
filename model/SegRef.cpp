#include "model/SegRef.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/CardFields.h"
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

}  // namespace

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
    const int ns = SegsOf(row);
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

int PctSeg(int tag, int code, const std::string& card) {
    if (tag == 0 || code >= 0) return 0;
    const int row = CardRow(tag, card);
    if (row == 0) return 0;
    return PosSeg(-(code + 1), SegsOf(row));
}

void SegToTag(int n, int& tag, int& s) {
    // Segment counts are held in full: the sums may pass the range of int.
    long long offset = 0;
    long long sum = 0;
    for (int row = 1; row <= WirCnt; ++row) {
        if (WireTab.Tag[row] != tag) {
            tag = WireTab.Tag[row];
            offset = sum;
        }
        sum += WireTab.Segs[row];
        if (sum >= n) break;
    }
    s = static_cast<int>(n - offset);
}

int TagToSeg(int tag, int s, const std::string& card) {
    // Tag 0 on a source or load already counts over the whole structure.
    if (tag == 0 && TagRow(0) == 0) return s;
    const int row = CardRow(tag, card);
    if (row == 0) return 0;
    long long sum = s;
    for (int r = 1; r < row; ++r) sum += WireTab.Segs[r];
    return Int32Of(static_cast<double>(sum));
}

double WirLen(int row) { return Vector::VecLen(Vector::WirDir(row)); }

bool DupTag(const std::string& card, int tag) {
    int count = 0;
    for (int row = 1; row <= WirCnt; ++row) {
        if (WireTab.Tag[row] != tag || ++count < 2) continue;
        MsgOut("Duplicate tag-nr" + Str(tag) + " found. (used in " + card + " card)", platform::MbCritical,
               "");
        return true;
    }
    return false;
}
