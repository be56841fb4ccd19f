#include "model/GeoCards.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/CardFields.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"

namespace {

// The connection code of a deck row whose connections are not determined.
constexpr int kConUnknown = -11001;

bool SegmentMode() { return OutLoaded != 0; }

// The engine keeps tag 0 (no tag) on every copy.
int Increment(int tag, int increment) { return tag == 0 ? 0 : increment; }

// Tags and wire numbers, also those a listing gives, may lie anywhere in the
// range of int: their sums are held to that range instead of wrapping.
int Sum(long long a, long long b) { return Int32Of(static_cast<double>(a + b)); }

// One point turned about X by a, then Y by b, then Z by c (radians).
void Rotate(double& x, double& y, double& z, double a, double b, double c) {
    const double y1 = y * std::cos(a) - z * std::sin(a);
    const double z1 = y * std::sin(a) + z * std::cos(a);
    const double x2 = x * std::cos(b) + z1 * std::sin(b);
    const double z2 = -x * std::sin(b) + z1 * std::cos(b);
    x = x2 * std::cos(c) - y1 * std::sin(c);
    y = x2 * std::sin(c) + y1 * std::cos(c);
    z = z2;
}

// Reflection in the plane normal to axis 0 (X), 1 (Y) or 2 (Z) of the
// patches 1..count into new rows; false when the table fills first. Writing
// 0 - v keeps a zero coordinate +0.
bool ReflectPatches(int axis, int count) {
    PatchTable& p = PatchTab;
    const std::array<std::vector<std::array<double, 5>>*, 3> coords{&p.X, &p.Y, &p.Z};
    for (int src = 1; src <= count; ++src) {
        if (PatCnt >= MaxPatches) return false;
        const int dst = ++PatCnt;
        p.Shape[dst] = p.Shape[src];
        p.Nx[dst] = p.Nx[src];
        p.Ny[dst] = p.Ny[src];
        // Corners in reverse order, so the normal is mirrored as well; a
        // triangle repeats its corner 3 as corner 4.
        const int n = p.Shape[src] == 'T' ? 3 : 4;
        for (int i = 0; i < 3; ++i) {
            auto& c = *coords[i];
            for (int k = 1; k <= n; ++k) c[dst][k] = i == axis ? 0.0 - c[src][n + 1 - k] : c[src][n + 1 - k];
            c[dst][4] = c[dst][n];
        }
    }
    return true;
}

void ReflectWire(int axis, int src, int dst, int increment) {
    WireTable& w = WireTab;
    const std::array<std::vector<double>*, 6> ends{&w.X1, &w.Y1, &w.Z1, &w.X2, &w.Y2, &w.Z2};
    for (int i = 0; i < 6; ++i) {
        auto& c = *ends[i];
        c[dst] = i % 3 == axis ? 0.0 - c[src] : c[src];
    }
    w.Tag[dst] = Sum(w.Tag[src], Increment(w.Tag[src], increment));
    w.Segs[dst] = w.Segs[src];
    w.Rad[dst] = w.Rad[src];
    w.Con1[dst] = w.Con2[dst] = kConUnknown;
    // An arc or helix copy stays marked as one, not a straight wire.
    w.Orig[dst] = w.Orig[src] < 0 ? -dst : dst;
}

// Appends a copy of each of the rows 1..count: in deck mode the one that
// deckCopy(source, target) writes, in segment mode only its structure-wire
// number. False when the table fills first.
template <class DeckCopy>
bool CopyWires(int count, DeckCopy deckCopy) {
    for (int src = 1; src <= count; ++src) {
        if (WirCnt >= WirCap) return false;
        const int dst = ++WirCnt;
        if (SegmentMode())
            WireTab.Orig[dst] = Sum(WireTab.Orig[src], WirLines);
        else
            deckCopy(src, dst);
    }
    return true;
}

}  // namespace

std::array<bool, 3> PlaneFlags(const std::string& field) {
    const int n = std::abs(Int16Of(Val(field)));
    return {n / 100 != 0, (n / 10) % 10 != 0, n % 10 != 0};
}

TagSelection::TagSelection(const std::string& field) {
    if (field == "*") return;
    const auto dot = field.find('.');
    // A number with an exponent ("1.00000E+01", as decks of other programs
    // write the field) is that number, as the engine reads it: its point
    // marks no range.
    const bool exponent = field.find_first_of("eE") != std::string::npos && IsNumeral(field);
    if (dot == std::string::npos || exponent) {
        first = Int16Of(std::floor(Val(field)));
        return;
    }
    first = Int16Of(std::trunc(Val(field.substr(0, dot))));
    last = Int16Of(std::trunc(Val(field.substr(dot + 1))));
    range = last > 0;
}

bool TagSelection::Takes(int tag) {
    if (range) return first <= tag && tag <= last;
    taken = taken || tag == first || first == 0;
    return taken;
}

namespace {

// The move of a GM card: rotation angles in degrees, then shifts in metres.
struct Move {
    std::array<double, 3> angle{};
    std::array<double, 3> shift{};
    void Apply(bool isWire, int src, int dst, int tagIncrement) const {
        RotWire(isWire, src, dst, angle[0], angle[1], angle[2], tagIncrement);
        SetPoint(isWire, dst, shift[0], shift[1], shift[2]);
    }
};

// Copy k is the move applied to copy k - 1, as the engine builds it: for a
// rotation with a shift, or rotations about several axes, that differs from
// the source moved k times as far. prev[r] is the row of the latest copy of
// row r.
std::vector<int> FirstCopies(int count) {
    std::vector<int> prev(static_cast<std::size_t>(count) + 1);
    for (int r = 0; r <= count; ++r) prev[r] = r;
    return prev;
}

int MovePatches(const Move& move, int copies) {
    const int count = PatCnt;
    if (copies == 0) {
        for (int p = 1; p <= count; ++p) move.Apply(false, p, p, 0);
        return kCardDone;
    }
    std::vector<int> prev = FirstCopies(count);
    for (int k = 1; k <= copies; ++k)
        for (int p = 1; p <= count; ++p) {
            if (PatCnt >= MaxPatches) return kPatchesFull;
            move.Apply(false, prev[p], ++PatCnt, 0);
            prev[p] = PatCnt;
        }
    return kCardDone;
}

int MoveWires(const Move& move, int copies, int increment, TagSelection& select) {
    WireTable& w = WireTab;
    const int count = WirCnt;
    if (copies == 0) {
        if (SegmentMode()) return kCardDone;
        for (int row = 1; row <= count; ++row)
            if (select.Takes(w.Tag[row])) move.Apply(true, row, row, Increment(w.Tag[row], increment));
        return kCardDone;
    }
    std::vector<int> prev = FirstCopies(count);
    for (int k = 1; k <= copies; ++k) {
        select.NewPass();
        int changes = 0;
        bool first = true;
        int lastOrig = 0;
        for (int row = 1; row <= count; ++row) {
            if (WirCnt >= WirCap) return kWiresFull;
            if (!select.Takes(w.Tag[row])) continue;
            const int dst = ++WirCnt;
            if (!SegmentMode()) {
                move.Apply(true, prev[row], dst, Increment(w.Tag[row], increment));
                prev[row] = dst;
                continue;
            }
            // Consecutive segments of one structure wire share one number.
            if (first || w.Orig[row] != lastOrig) ++changes;
            first = false;
            lastOrig = w.Orig[row];
            w.Orig[dst] = Sum(WirLines, changes);
        }
        WirLines = Sum(WirLines, changes);
    }
    return kCardDone;
}

}  // namespace

void RotWire(bool isWire, int src, int dst, double angleX, double angleY, double angleZ, int tagIncrement) {
    const double a = angleX * DegToRad, b = angleY * DegToRad, c = angleZ * DegToRad;
    if (isWire) {
        WireTable& w = WireTab;
        double x1 = w.X1[src], y1 = w.Y1[src], z1 = w.Z1[src];
        double x2 = w.X2[src], y2 = w.Y2[src], z2 = w.Z2[src];
        Rotate(x1, y1, z1, a, b, c);
        Rotate(x2, y2, z2, a, b, c);
        w.X1[dst] = x1, w.Y1[dst] = y1, w.Z1[dst] = z1;
        w.X2[dst] = x2, w.Y2[dst] = y2, w.Z2[dst] = z2;
        w.Tag[dst] = Sum(w.Tag[src], tagIncrement);
        w.Segs[dst] = w.Segs[src];
        w.Rad[dst] = w.Rad[src];
        w.Con1[dst] = w.Con1[src];
        w.Con2[dst] = w.Con2[src];
        w.Orig[dst] = w.Orig[src] < 0 ? -dst : dst;
        return;
    }
    PatchTable& p = PatchTab;
    for (int k = 1; k <= 4; ++k) {
        double x = p.X[src][k], y = p.Y[src][k], z = p.Z[src][k];
        Rotate(x, y, z, a, b, c);
        p.X[dst][k] = x, p.Y[dst][k] = y, p.Z[dst][k] = z;
    }
    p.Shape[dst] = p.Shape[src];
    p.Nx[dst] = p.Nx[src];
    p.Ny[dst] = p.Ny[src];
}

void SetPoint(bool isWire, int row, double dx, double dy, double dz) {
    if (isWire) {
        WireTable& w = WireTab;
        w.X1[row] += dx, w.Y1[row] += dy, w.Z1[row] += dz;
        w.X2[row] += dx, w.Y2[row] += dy, w.Z2[row] += dz;
        return;
    }
    for (int k = 1; k <= 4; ++k) {
        PatchTab.X[row][k] += dx;
        PatchTab.Y[row][k] += dy;
        PatchTab.Z[row][k] += dz;
    }
}

int CardGX(const std::string& line) {
    int increment = CardInt(line, 2);
    const std::array<bool, 3> planes = PlaneFlags(GetFld(line, 3, ""));
    // Z first, then Y, then X: each plane reflects everything present then.
    for (int axis = 2; axis >= 0; --axis) {
        if (!planes[axis]) continue;
        if (!ReflectPatches(axis, PatCnt)) return kPatchesFull;
        if (!CopyWires(WirCnt, [&](int src, int dst) { ReflectWire(axis, src, dst, increment); }))
            return kWiresFull;
        WirLines = Sum(WirLines, WirLines);
        increment *= 2;
    }
    return kCardDone;
}

int CardGM(const std::string& line) {
    const int increment = CardInt(line, 2);
    const int copies = CardInt(line, 3);
    Move move;
    for (int i = 0; i < 3; ++i) {
        move.angle[i] = CardReal(line, 4 + i);
        move.shift[i] = CardReal(line, -(7 + i));
    }
    TagSelection select(GetFld(line, -10, ""));
    const int engine = std::abs(EngineNo);
    if (select.range && (engine == 1 || engine == 2))
        MsgOut("Dubious range format (x.y) in GM card\nSee Nec-2 user manual for usage",
               platform::MbExclamation, "");
    if (const int result = MovePatches(move, copies); result != kCardDone) return result;
    return MoveWires(move, copies, increment, select);
}

int CardGR(const std::string& line) {
    const int increment = CardInt(line, 2);
    const int n = CardInt(line, 3);
    if (n == 0) return kCardDone;
    const double step = 360.0 / n;
    const int wires = WirCnt;
    const int patches = PatCnt;
    const int lines = WirLines;
    for (int i = 2; i <= n; ++i)
        for (int p = 1; p <= patches; ++p) {
            if (PatCnt >= MaxPatches) return kPatchesFull;
            RotWire(false, p, ++PatCnt, 0, 0, (i - 1) * step, 0);
        }
    for (int i = 2; i <= n; ++i) {
        const double angle = (i - 1) * step;
        const bool done = CopyWires(wires, [&](int src, int dst) {
            RotWire(true, src, dst, 0, 0, angle, Increment(WireTab.Tag[src], (i - 1) * increment));
        });
        if (!done) return kWiresFull;
        WirLines = Sum(WirLines, lines);
    }
    return kCardDone;
}

void SetPatch(int row) {
    PatchTable& p = PatchTab;
    const double el = p.X[row][2] * DegToRad;
    const double az = p.Y[row][2] * DegToRad;
    const double half = std::sqrt(p.Z[row][2]) / 2;
    const VecXYZ n = Vector::MakVec(std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el));
    const VecXYZ t1 = std::fabs(n.x) >= 1e-6 || std::fabs(n.y) >= 1e-6
                          ? Vector::UnitCross(Vector::MakVec(0, 0, 1), n)
                          : Vector::MakVec(1, 0, 0);
    const VecXYZ t2 = Vector::UnitCross(n, t1);
    const VecXYZ centre = Vector::MakVec(p.X[row][1], p.Y[row][1], p.Z[row][1]);
    // Corners 1..4: (-,-), (+,-), (+,+), (-,+) along t1 and t2.
    static constexpr std::array<std::array<int, 2>, 4> kSigns{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    for (int k = 1; k <= 4; ++k) {
        const VecXYZ along1 = Vector::VecScl(kSigns[k - 1][0] * half, t1);
        const VecXYZ along2 = Vector::VecScl(kSigns[k - 1][1] * half, t2);
        const VecXYZ corner = Vector::VecAdd(centre, Vector::VecAdd(along1, along2));
        p.X[row][k] = corner.x;
        p.Y[row][k] = corner.y;
        p.Z[row][k] = corner.z;
    }
}

int TagIndex(int tag) {
    for (int row = 1; row < WirCnt; ++row)
        if (WireTab.Tag[row] == tag) return row;
    return WirCnt <= 1 ? 1 : WirCnt;
}
