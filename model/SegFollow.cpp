/*
 * Carries a tag-and-segment reference from one wire list to another: it is turned into a wire and
 * a segment on it, the wire is looked up by key in the later list, and the segment is counted back
 * to a number there. Follow does this for one number through PlaceAmong and NumberAmong, and
 * FollowRange builds on Follow for ranges. AddCopies extends a list by one card's copies, keyed so
 * that a copy can be matched in both lists.
 */
#include "model/SegFollow.h"

#include <algorithm>
#include <climits>

#include "model/CardFields.h"
#include "model/GeoCards.h"
#include "shell/lib/Fields.h"

namespace {

// Field n (1 the name) of a card line as the deck reader cuts it, "*" when
// the line has none.
std::string FieldOf(const std::string& line, std::size_t n) {
    constexpr std::size_t kAll = 64;  // more than any card has
    const std::vector<FieldSpan> spans = EngineFieldSpans(line, kAll);
    return n >= 1 && n <= spans.size() ? line.substr(spans[n - 1].at, spans[n - 1].size) : "*";
}

int IntField(const std::string& line, std::size_t n) {
    const std::string text = FieldOf(line, n);
    // A missing field reads as 0, so a GM card without a count takes the branch that moves wires.
    return text == "*" ? 0 : Int16Of(Val(text));
}

// A copy's tag: the engine keeps tag 0 (no tag) on every copy.
int CopyTag(long long tag, long long increment) {
    return tag == 0 ? 0 : static_cast<int>(std::clamp<long long>(tag + increment, INT_MIN, INT_MAX));
}

// The card's key and the number go in front of the source wire's key, so a copy of a copy carries
// its whole chain.
FollowWire CopyOf(const FollowWire& wire, long long increment, long long cardKey, long long number) {
    FollowWire copy{CopyTag(wire.tag, increment), wire.segs, {cardKey, number}};
    copy.key.insert(copy.key.end(), wire.key.begin(), wire.key.end());
    return copy;
}

}  // namespace

SegPlace PlaceAmong(const WireRun& wires, int tag, long long s) {
    SegPlace last{-1, 0};
    for (std::size_t r = 0; r < wires.size() && s >= 1; ++r) {
        if (tag != 0 && wires[r].tag != tag) continue;
        // Stored before the fit test, so a number past the end stays on the last wire met: with
        // wires of 5 and 3 segments, 7 gives segment 2 of the second wire and 10 gives segment 5.
        last = {static_cast<int>(r), static_cast<int>(std::min<long long>(s, INT_MAX))};
        if (s <= wires[r].segs) return last;
        s -= wires[r].segs;
    }
    return last;
}

long long NumberAmong(const WireRun& wires, int row, long long j, int tag) {
    long long n = j;
    for (int r = 0; r < row && r < static_cast<int>(wires.size()); ++r)
        if (tag == 0 || wires[r].tag == tag) n += wires[r].segs;
    return n;
}

Followed Follow(const WireRun& before, const WireRun& after, int tag, long long seg, bool keepPlace) {
    Followed out{false, tag, seg};
    const SegPlace p = PlaceAmong(before, tag, seg);
    if (p.row < 0) return out;
    const FollowWire& was = before[static_cast<std::size_t>(p.row)];
    // Past the structure's last segment a number names no wire of its own.
    if (tag == 0 && p.seg > was.segs) return out;
    const auto it =
        std::find_if(after.begin(), after.end(), [&](const FollowWire& w) { return w.key == was.key; });
    if (it == after.end()) {
        out.gone = true;
        return out;
    }
    // With keepPlace, segment 5 of 9 becomes segment 2 of 3. When the count is unchanged, j stays
    // as it is, even past the wire's end.
    long long j = p.seg;
    // A number past the wire's new count would land on the next wire: it
    // keeps its place along its own wire instead.
    if (it->segs != was.segs && (keepPlace || j > it->segs))
        j = KeepPlace(static_cast<int>(j), was.segs, it->segs);
    // Settled before the count below, which runs over the wires bearing the new tag.
    out.tag = tag == 0 ? 0 : it->tag;
    out.seg = NumberAmong(after, static_cast<int>(it - after.begin()), j, out.tag);
    return out;
}

FollowedRange FollowRange(const WireRun& before, const WireRun& after, int tag, long long first,
                          long long last, bool keepPlace) {
    const Followed a = Follow(before, after, tag, first, keepPlace);
    const Followed b = Follow(before, after, tag, last, keepPlace);
    if (!a.gone && !b.gone) return {false, a.tag, a.seg, b.seg};
    // Here gone also marks that no surviving wire has been met yet.
    FollowedRange out{true, tag, first, last};
    long long counted = 0;  // the tag's segments on the wires before
    for (const FollowWire& w : before) {
        if (tag != 0 && w.tag != tag) continue;
        // The part of the range on this wire; from > to means none. With three wires of 5 segments
        // and range 3..12, losing the first leaves 6..10 and 11..12, renumbered 1..7.
        const long long from = std::max(first, counted + 1), to = std::min(last, counted + w.segs);
        counted += w.segs;
        const auto it =
            std::find_if(after.begin(), after.end(), [&](const FollowWire& x) { return x.key == w.key; });
        if (from > to || it == after.end()) continue;
        const Followed lo = Follow(before, after, tag, from, keepPlace);
        const Followed hi = Follow(before, after, tag, to, keepPlace);
        if (out.gone) {
            out = {false, lo.tag, lo.seg, hi.seg};
        } else if (lo.tag == out.tag) {
            // Wires may stand in another order afterwards, hence the minimum and maximum.
            out.first = std::min(out.first, lo.seg);
            out.last = std::max(out.last, hi.seg);
        }
    }
    return out;
}

bool AddCopies(const std::string& card, const std::string& line, long long cardKey, WireRun& wires,
               std::size_t room, std::vector<std::size_t>* taken) {
    const long long increment = IntField(line, 2), count = IntField(line, 3);
    std::vector<std::size_t> took;
    WireRun made;
    if (card == "GM") {
        TagSelection select(FieldOf(line, 10));
        for (std::size_t r = 0; r < wires.size(); ++r)
            if (select.Takes(wires[r].tag)) took.push_back(r);
        // The sign test comes first because a negative count would turn huge in the unsigned
        // product.
        if (count > 0 && took.size() * static_cast<std::size_t>(count) > room) return false;
        // The key stays, so Follow still finds the wire and takes references to its new tag.
        if (count == 0)
            for (std::size_t r : took) wires[r].tag = CopyTag(wires[r].tag, increment);
        for (long long k = 1; k <= count; ++k)
            for (std::size_t r : took) made.push_back(CopyOf(wires[r], k * increment, cardKey, k));
    } else if (card == "GR") {
        // The count includes the original: 4 makes copies 2 to 4.
        if (count > 1 && wires.size() * static_cast<std::size_t>(count - 1) > room) return false;
        for (std::size_t r = 0; r < wires.size(); ++r) took.push_back(r);
        for (long long k = 2; k <= count; ++k)
            for (const FollowWire& w : wires) made.push_back(CopyOf(w, (k - 1) * increment, cardKey, k));
    } else {
        // Each plane reflects everything there is then, with twice the
        // increment of the plane before.
        const std::array<bool, 3> planes = PlaneFlags(FieldOf(line, 3));
        for (std::size_t r = 0; r < wires.size(); ++r) took.push_back(r);
        WireRun all = wires;
        long long step = increment;
        for (int axis = 2; axis >= 0; --axis) {
            if (!planes[axis]) continue;
            if (all.size() * 2 > wires.size() + room) return false;
            // n is fixed first, as all grows inside the loop. With increment 100 and three planes,
            // tag 1 gives 101, then 201 and 301, then 401 to 701.
            for (std::size_t r = 0, n = all.size(); r < n; ++r)
                all.push_back(CopyOf(all[r], step, cardKey, axis));
            step *= 2;
        }
        made.assign(all.begin() + static_cast<std::ptrdiff_t>(wires.size()), all.end());
    }
    // Appending at the end keeps the indices in took valid.
    wires.insert(wires.end(), made.begin(), made.end());
    if (taken) *taken = took;
    return true;
}
