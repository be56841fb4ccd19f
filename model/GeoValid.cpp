/*
 * Tests wire heights above ground and the spacing, junctions and segmentation of wire pairs,
 * writing findings to the model's .log file and as mark bits in WireTab.Flags. Run drives the
 * check: Height judges one wire, Pair measures two and gathers the result in a PairState, and
 * Classify turns that into at most one message, leaving close unconnected wires to ParallelTest.
 * LinLinDist and PntLinPar supply the line geometry as fractions of a wire's length, 0 at end 1
 * and 1 at end 2.
 */
#include "model/GeoValid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/GeoFields.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Units.h"

using namespace Vector;

namespace {

// 243 is 11110011 in binary: it clears the two mark bits 4 and 8 and keeps the rest.
constexpr std::uint8_t kKeepOtherBits = 243;
constexpr std::uint8_t kMarkError = 4;    // also the Sommerfeld-ground height warning
constexpr std::uint8_t kMarkWarning = 8;  // warnings, the note, the finite-ground height warning
constexpr int kProgressStep = 500;        // pairs between progress updates and abort tests
constexpr double kOnGround = 9999;        // height of an end standing on the ground, metres

// What the examination of one pair of wires found out.
struct PairState {
    double dist2 = 99999999;  // smallest squared distance so far, m^2
    VecXYZ onI, onJ;          // the closest points on wire i and wire j
    bool connected = false;
    // The ends that met; 0 for a junction inside the wires.
    int endI = 0;
    int endJ = 0;
    // Projections limited to 0..1: p0, p2 ends 1 and 2 of wire j on wire
    // i; p1, p3 ends 1 and 2 of wire i on wire j.
    std::array<double, 4> p{};
};

// The point u of the way along the wire row.
VecXYZ AlongWire(int row, double u) { return VecAdd(WirEnd(row, 1), VecScl(u, WirDir(row))); }

// A segment count of 0 is taken as 1, which avoids a division by zero.
double SegLength(int row) { return WirLen(row) / std::max(1, WireTab.Segs[row]); }

// Whether a projection lies within a fifth of a segment of a boundary of a
// wire of n segments.
bool NearBoundary(double p, int n) {
    n = std::max(1, n);
    // With n = 5 the boundaries lie at 0, 0.2 and so on up to 1, and the margin is 0.04: p = 0.63
    // is near 0.6, p = 0.65 is near none.
    for (int k = 0; static_cast<double>(k) / n <= 1.00001; ++k)
        if (std::abs(static_cast<double>(k) / n - p) < 1.0 / (5 * n)) return true;
    return false;
}

// Whether a segment boundary of each wire coincides within the tolerance.
bool SharedBoundary(int i, int j) {
    // Both loops include boundary 0 and the last one, so an end of one wire resting on an inner
    // boundary of the other counts as a junction.
    for (int a = 0; a <= WireTab.Segs[i]; ++a) {
        const VecXYZ pa = SegPnt(i, a);
        for (int b = 0; b <= WireTab.Segs[j]; ++b)
            if (PntEqu(pa, SegPnt(j, b), Tol)) return true;
    }
    return false;
}

// The sine of the angle between two vectors, from a cosine kept finite for
// a vanishing vector.
double SinBetween(const VecXYZ& a, const VecXYZ& b) {
    // A zero vector gives cosine 0 here and thus sine 1.
    const double c = VecDot(a, b) / std::max(VecLen(a) * VecLen(b), 1e-12);
    return std::sin(ACos(c));
}

class Validator {
public:
    bool Run();

private:
    void Height(int i);
    void Pair(int i, int j);
    void Projections(int i, int j, PairState& st, bool closest) const;
    void Classify(int i, int j, const PairState& st);
    void ParallelTest(int i, int j, const PairState& st, double cosine);
    void Report(int i, int j, const std::string& line, std::uint8_t mark);
    std::string PairText(int i, int j) const;
    // Only findings go through here: m_found decides whether the log is kept and what Run returns,
    // so the heading is printed directly.
    void Write(const std::string& line) {
        platform::PrintLine(m_file, line);
        m_found = true;
    }

    int m_file = 0;
    double m_lambda = 0;
    bool m_found = false;
};

// Returns true when nothing was found; false on any finding or when the log cannot be opened. An
// abort keeps the findings made so far.
bool Validator::Run() {
    StatusView& status = StatusWindow();
    status.ClearBar();
    platform::PumpEvents();
    // Disabled before the loop, because PumpEvents there can deliver menu commands while the check
    // is still working.
    GeoFields.RgeoEnabled = false;
    StatAdd("Running geometry validation...");
    platform::PumpEvents();
    const std::string path = ModelDir + ModelName + ".log";
    m_file = platform::FreeFile();
    if (OpenF(m_file, path, 2) == 0) {
        GeoFields.RgeoEnabled = true;
        return false;
    }
    // Metres from MHz: 149.9 MHz gives 2 m. Without a frequency the wavelength is 0, and the
    // limits derived from it become 0 too.
    m_lambda = Freq > 0 ? 299.8 / Freq : 0;
    platform::PrintLine(m_file, ModelName + ModelExt + " wavelength=" + FmtNum(m_lambda, 5) + " mtr.");
    platform::PrintLine(m_file, "");
    for (int i = 1; i <= WirCnt; ++i) WireTab.Flags[i] &= kKeepOtherBits;
    // Five wires give 10 pairs. The arithmetic is in double, so many wires do not overflow int.
    // Skipped pairs are not counted, so the bar may stop short of 100.
    const double pairs = std::floor(WirCnt / 2.0 * (WirCnt - 1));
    long counter = 0;
    GeoFields.WaitCursor = true;
    bool aborted = false;
    for (int i = 1; i <= WirCnt && !aborted; ++i) {
        // A negative Orig marks an arc or helix wire: it is not taken as the first of a pair, but
        // can be the second. The negated length test also skips a length that is not a number.
        if (WireTab.Orig[i] < 0 || !(WirLen(i) > 0)) continue;
        Height(i);
        for (int j = i + 1; j <= WirCnt; ++j) {
            if (!(WirLen(j) > 0)) continue;
            Pair(i, j);
            if (++counter % kProgressStep != 0) continue;
            status.DrawBar(counter / pairs * 100);
            platform::PumpEvents();
            if (AbortRun != 0) {
                // The request is used up here, otherwise the next run would stop at its first
                // test.
                AbortRun = 0;
                aborted = true;
                break;
            }
        }
    }
    GeoFields.WaitCursor = false;
    if (m_found) {
        CloseF(m_file);
    } else {
        // Without findings the log holds just its heading, so it is dropped and the file removed.
        platform::DiscardFile(m_file);
        KillFile(path);
    }
    status.ClearBar();
    GeoFields.SgeoEnabled = true;
    GeoFields.SgeoChecked = true;
    GeoFields.RgeoEnabled = true;
    return !m_found;
}

void Validator::Height(int i) {
    const VecXYZ dir = WirDir(i);
    const double ang = ACos(std::abs(dir.z) / VecLen(dir)) / DegToRad;  // 0 vertical, 90 horizontal
    double h1 = WireTab.Z1[i];
    double h2 = WireTab.Z2[i];
    // An end on the ground must not count as low. At 80 m wavelength a vertical wire from 0 to 5 m
    // gets h1 = 9999, which is not below 8 m, so it is not reported.
    if (std::abs(h1) < Tol) h1 = kOnGround;
    if (std::abs(h2) < Tol) h2 = kOnGround;
    // For this engine number a wire below ground is judged by its depth; otherwise a negative
    // height falls below every positive limit.
    if (std::abs(EngineNo) == 3) {
        h1 = std::abs(h1);
        h2 = std::abs(h2);
    }
    if (GndType == 0) {
        const bool vertical = ang < 10;
        // A vertical wire is low when both ends are, any other wire when one end is. At 20 m
        // wavelength the limits are 2 m and 4 m.
        const bool low = vertical ? h1 < 0.1 * m_lambda && h2 < 0.1 * m_lambda
                                  : h1 < 0.2 * m_lambda || h2 < 0.2 * m_lambda;
        if (!low) return;
        Write(std::string(vertical ? "Warn:" : "Warn.: None") + " Vertical wire" + Str(i) + " below" +
              Str(vertical ? 0.1 : 0.2) + " WL, 'Real/SomNec' ground recommended.");
        WireTab.Flags[i] |= kMarkWarning;
    } else if (GndType == 2) {
        const double a = WireTab.Rad[i];
        const double least = 1e-6 * m_lambda;
        if ((h1 < 3 * a && h2 < 3 * a) || std::hypot(a, h1) < least || std::hypot(a, h2) < least) {
            Write("Warn.: Height for Wire" + Str(i) + " below 3 * radius");
            WireTab.Flags[i] |= kMarkError;
        }
    }
}

// Ends are compared first, and the first two that meet settle the pair. That early return leaves p
// at zero, which is harmless because Classify does not read p for connected wires.
void Validator::Pair(int i, int j) {
    PairState st;
    const double tol2 = Tol * Tol;
    for (int e1 = 1; e1 <= 2; ++e1) {
        for (int e2 = 1; e2 <= 2; ++e2) {
            const VecXYZ a = WirEnd(i, e1);
            const VecXYZ b = WirEnd(j, e2);
            const double d2 = VecLen2(VecSub(a, b));
            if (d2 < st.dist2) {
                st.dist2 = d2;
                st.onI = a;
                st.onJ = b;
            }
            if (d2 <= tol2) {
                st.connected = true;
                st.endI = e1;
                st.endJ = e2;
                Classify(i, j, st);
                return;
            }
        }
    }
    double s = 0;
    double t = 0;
    // The order matters: s and t are set only when LinLinDist succeeds, which it does not for
    // parallel axes.
    const bool inside = LinLinDist(i, j, s, t) && s >= 0 && s <= 1 && t >= 0 && t <= 1;
    if (inside) {
        st.onI = AlongWire(i, s);
        st.onJ = AlongWire(j, t);
        st.dist2 = MinD(st.dist2, VecLen2(VecSub(st.onI, st.onJ)));
    }
    // The parallel test needs the projections also when the axes' closest
    // points lie inside both wires; only then they leave the distance alone.
    Projections(i, j, st, !inside);
    // The distance test comes first, so the costly search over all boundary pairs runs only for
    // wires that touch. endI and endJ stay 0 for such a junction.
    if (st.dist2 < tol2 && SharedBoundary(i, j)) st.connected = true;
    Classify(i, j, st);
}

void Validator::Projections(int i, int j, PairState& st, bool closest) const {
    // Ends of one wire projected onto the other: (end, wire end belongs to,
    // wire projected on, slot in p).
    struct Proj {
        int end, from, onto, slot;
    };
    const Proj order[] = {{1, i, j, 1}, {2, i, j, 3}, {1, j, i, 0}, {2, j, i, 2}};
    for (const Proj& pr : order) {
        const VecXYZ end = WirEnd(pr.from, pr.end);
        const double u = PntLinPar(end, pr.onto);
        if (closest && u >= 0 && u <= 1) {
            const VecXYZ foot = AlongWire(pr.onto, u);
            const double d2 = VecLen2(VecSub(end, foot));
            if (d2 <= st.dist2) {
                st.dist2 = d2;
                st.onI = pr.from == i ? end : foot;
                st.onJ = pr.from == i ? foot : end;
            }
        }
        // Limiting to 0..1 makes differences of p the overlap. With wire i from 0 to 10 m and wire
        // j from 4 to 14 m on parallel lines, p0 = 0.4 and p2 = 1, so 0.6 of wire i is overlapped.
        st.p[pr.slot] = MaxD(0, MinD(1, u));
    }
}

void Validator::Classify(int i, int j, const PairState& st) {
    const VecXYZ vi = WirDir(i);
    const VecXYZ vj = WirDir(j);
    // Run has skipped wires without length, so the divisor is not zero.
    const double cosine = VecDot(vi, vj) / (WirLen(i) * WirLen(j));
    const double dmin = std::sqrt(st.dist2);
    const double ai = WireTab.Rad[i];
    const double aj = WireTab.Rad[j];
    if (st.connected) {
        // The angle between the wires at the junction: 0 folded back, 180
        // straight on.
        double c = cosine;
        // Directions run from end 1 to end 2. If equal ends meet, both point away from the
        // junction or both towards it, and the cosine holds; if unlike ends meet, its sign flips.
        // Inside the wires the smaller angle counts.
        if (st.endI == 0)
            c = std::abs(cosine);
        else if (st.endI != st.endJ)
            c = -cosine;
        const double alpha = std::abs(ACos(c));
        const double ang = alpha / DegToRad;
        if (ang < 0.1) {
            Report(i, j, "Error: " + PairText(i, j) + " are overlaid.", kMarkError);
        } else if (ang < 90) {
            const double si = SegLength(i);
            const double sj = SegLength(j);
            // The bracket must not exceed half a segment. With both radii 1 mm and 30 degrees it
            // is 1.73 + 2 mm, so segments shorter than about 7.5 mm are reported.
            if (2 * (ai / std::tan(alpha) + aj / std::sin(alpha)) > si ||
                2 * (aj / std::tan(alpha) + ai / std::sin(alpha)) > sj)
                Report(i, j, "Warn.: too sharp angle or too short/thick segment(s) for " + PairText(i, j),
                       kMarkWarning);
        }
    } else if (dmin < Tol) {
        Report(i, j, "Error: " + PairText(i, j) + " are crossing or not connected.", kMarkError);
    } else if (dmin < ai + aj) {
        const VecXYZ d = VecSub(st.onJ, st.onI);
        // Each radius counts only as far as the gap runs across its wire. Two wires in line, end
        // to end with a small gap, have a reach near 0 and are not reported.
        const double reach = std::abs(SinBetween(d, vi) * ai) + std::abs(SinBetween(d, vj) * aj);
        if (dmin < reach)
            Report(i, j, "Warn.: volumes for " + PairText(i, j) + " are intersecting.", kMarkWarning);
    } else if (m_lambda / 50 > dmin) {
        ParallelTest(i, j, st, cosine);
    }
}

void Validator::ParallelTest(int i, int j, const PairState& st, double cosine) {
    // The absolute cosine treats wires running in opposite directions as parallel too.
    const double ang = ACos(std::abs(cosine)) / DegToRad;
    const auto& p = st.p;
    if (!(ang < 2)) return;
    // Short overlaps are ignored: at 20 m wavelength the wires must run side by side for more than
    // 4 m.
    if (!(std::abs(p[0] - p[2]) * WirLen(i) > m_lambda / 5)) return;
    const int ni = WireTab.Segs[i];
    const int nj = WireTab.Segs[j];
    // Segments in the overlap, rounded halves to even.
    const bool counts =
        std::nearbyint(std::abs(p[0] - p[2]) * ni) != std::nearbyint(std::abs(p[1] - p[3]) * nj);
    // Equal counts are not enough, as the overlap must also start and end near segment boundaries
    // on both wires. With 10 segments, a start at 0.45 is 0.05 from the nearest one, beyond the
    // margin of 0.02.
    const bool offBoundary = !NearBoundary(p[0], ni) || !NearBoundary(p[2], ni) || !NearBoundary(p[1], nj) ||
                             !NearBoundary(p[3], nj);
    if (counts || offBoundary)
        Report(i, j, "Note : parallel " + PairText(i, j) + " have unequal segmentation", kMarkWarning);
}

void Validator::Report(int i, int j, const std::string& line, std::uint8_t mark) {
    Write(line);
    WireTab.Flags[i] |= mark;
    WireTab.Flags[j] |= mark;
}

std::string Validator::PairText(int i, int j) const {
    return "Wires" + Str(i) + " (tag" + Str(WireTab.Tag[i]) + ") and" + Str(j) + " (tag" +
           Str(WireTab.Tag[j]) + ")";
}

}  // namespace

bool GeoValid() { return Validator().Run(); }

// Finds where the endless lines through wires a and b come closest, s along a and t along b.
// Neither is limited to 0..1, so the caller must test that. On false, for a wire without length or
// nearly parallel lines, s and t are left untouched.
bool LinLinDist(int a, int b, double& s, double& t) {
    if (PntEqu(WirEnd(a, 1), WirEnd(a, 2), Tol) || PntEqu(WirEnd(b, 1), WirEnd(b, 2), Tol)) return false;
    const VecXYZ u = WirDir(b);
    const VecXYZ v = WirDir(a);
    const VecXYZ w = VecSub(WirEnd(a, 1), WirEnd(b, 1));
    const double uu = VecDot(u, u);
    const double uv = VecDot(u, v);
    const double den = VecDot(v, v) * uu - uv * uv;
    if (std::abs(den) <= Tol) return false;
    // For a from (0,0,0) to (10,0,0) and b from (4,-1,2) to (4,3,2), den is 1600, s = 640 / 1600 =
    // 0.4 and t = 4 / 16 = 0.25.
    s = (uv * VecDot(w, u) - uu * VecDot(w, v)) / den;
    t = (s * uv + VecDot(w, u)) / uu;
    return true;
}

double PntLinPar(const VecXYZ& p, int row) {
    const VecXYZ d = WirDir(row);
    const double dd = VecDot(d, d);
    // -999 lies outside 0..1, so Projections takes no foot point from a wire this short and limits
    // the value to 0.
    if (dd < Tol) return -999;
    return VecDot(VecSub(p, WirEnd(row, 1)), d) / dd;
}
