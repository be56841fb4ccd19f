/*
 * Turns the loaded far-field pattern and near-field table into coloured lines and dots appended to
 * the caller's drawing list. GeoFarPat walks the grid in rings and meridians through FarMesh,
 * which scales each value to a radius, projects the point and joins it to the one before, so
 * points have to arrive in index order. Slice marking is a second stage that works from CurSlice
 * and the PrevSlice pair kept between calls, which lets a marking-only call grey out the old
 * slice. GeoNearPnt shares just the projection and the scheme colours.
 */
#include "views/geometry/GeoField.h"

#include <algorithm>
#include <cmath>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/ChartMath.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "views/pattern/NearLimits.h"

int PrevSliceThe = 999;
int PrevSlicePhi = 999;

namespace {

enum Slot { kPattern = 11, kIndicator = 23 };
constexpr long kLightGrey = 13684944;  // RGB 208, 208, 208
constexpr int kNone = 999;
constexpr int kNoSlice = -999;
constexpr long kGreen = 65280, kYellow = 65535, kRed = 255;
constexpr double kNoSpacing = 9999;  // metres, an axis with a single value

long SchemeColour(double f) { return std::lround(ColRgb[ColIdx(f)]); }

// The window's projection of a point already in user units.
struct Projector {
    double sT, cT, sP, cP, cTcP, cTsP;
    Projector(int theta, int phi)
        : sT(std::sin(theta * DegToRad)),
          cT(std::cos(theta * DegToRad)),
          sP(std::sin(phi * DegToRad)),
          cP(std::cos(phi * DegToRad)),
          cTcP(cT * cP),
          cTsP(cT * sP) {}
    // Theta 90, phi 0 looks along the x axis and gives (y, z); theta 0, phi 0 looks along z and
    // gives (y, -x).
    UserPt operator()(double x, double y, double z) const {
        return {-x * sP + y * cP, -x * cTcP - y * cTsP + z * sT};
    }
};

void AddLine(GeoList& list, double x1, double y1, double x2, double y2, long colour) {
    GeoItem item;
    item.x1 = x1, item.y1 = y1, item.x2 = x2, item.y2 = y2;
    item.colour = colour;
    list.Add(std::move(item));
}

class FarMesh {
public:
    FarMesh(GeoList& list, const FarMeshArgs& a) : m_list(list), m_a(a), m_proj(a.ViewThe, a.ViewPhi) {
        m_origin = m_proj(a.OffX, a.OffY, a.OffZ);
    }

    // One mesh point; family 1 rings, 2 meridians. marked: a radius line
    // in radiusColour ends at it.
    void Point(int i, int j, int family, long colour, bool marked = false, long radiusColour = 0) {
        const int p = PatIndex(i, j);
        // A skipped point leaves m_prev alone, so the next line bridges the gap from the last good
        // point.
        if (p < 1 || p > FarPat.points()) return;
        const double theta = FarPat.Ang(p, 1), phi = FarPat.Ang(p, 2);
        const double f = ScalePos(m_a.Low, m_a.High, FarPat.Val(p, ColumnShown()), ScaleK);
        // A colour mode overrides the caller's colour, even the highlight of a slice; only
        // radiusColour is left as passed.
        if (m_a.FarColour != 0) colour = PointColour(p, f);
        const double r = f * m_a.Radius;
        const double sp = std::sin(phi * DegToRad), cp = std::cos(phi * DegToRad);
        double x, y, z;
        if (PatKind == 1) {  // a surface-wave table: a cylinder, height by the table
            // The first angle column is used as a height here, in metres as Scale converts it; the
            // value moves the point only sideways.
            x = r * cp, y = r * sp, z = theta * m_a.Scale;
        } else {
            const double st = std::sin(theta * DegToRad), ct = std::cos(theta * DegToRad);
            x = r * st * cp, y = r * st * sp, z = r * ct;
        }
        const UserPt w = m_proj(x + m_a.OffX, y + m_a.OffY, z + m_a.OffZ);
        // The first point of a line only sets m_prev; drawing from it would join this line to the
        // end of the one before.
        if ((family == 1 && j > 1) || (family == 2 && i >= 2)) {
            // Halves of one colour make the same picture as one line.
            if (m_a.FarColour != 0 && colour != m_prevColour) {
                const double mx = (m_prev.x + w.x) / 2, my = (m_prev.y + w.y) / 2;
                AddLine(m_list, m_prev.x, m_prev.y, mx, my, m_prevColour);
                AddLine(m_list, mx, my, w.x, w.y, colour);
            } else {
                AddLine(m_list, m_prev.x, m_prev.y, w.x, w.y, colour);
            }
        }
        if (marked) AddLine(m_list, m_origin.x, m_origin.y, w.x, w.y, radiusColour);
        m_prev = w;
        m_prevColour = colour;
    }

    void Ring(int i, int count, long colour, int markAt = 0, long radiusColour = 0) {
        for (int j = 1; j <= count; ++j) Point(i, j, 1, colour, j == markAt, radiusColour);
    }
    void Meridian(int j, int count, long colour, int markAt = 0, long radiusColour = 0) {
        for (int i = 1; i <= count; ++i) Point(i, j, 2, colour, i == markAt, radiusColour);
    }

private:
    static int ColumnShown() { return std::clamp(CurPat, 1, 5); }

    long PointColour(int p, double f) const {
        const auto polar = [p](int c) {
            const double lo = FarPat.Ext2(c, 1);
            // The floor keeps a column with equal extremes from dividing by zero. With extremes
            // -90 and 90 a value of 45 lands at 135 / 180 = 0.75.
            const double span = std::max(1e-6, FarPat.Ext2(c, 2) - lo);
            return SchemeColour((FarPat.Val2(p, c) - lo) / span);
        };
        switch (m_a.FarColour) {
            case 1:
                return SchemeColour(f);
            case 2:  // tilt; the phase of the shown field component for E columns and surface waves
                // CurPat 4 and 5 pick their own column, a surface wave with CurPat 1 picks column
                // 2, and any other pattern with CurPat up to 3 uses column 3.
                return polar(PatKind == 1 || CurPat > 3 ? std::clamp(std::max(CurPat, 2), 2, 5) : 3);
            case 3:
                return polar(2);
            default:
                return SchemeColour((FarPat.Sense[p] - 1) / 2.0);
        }
    }

    GeoList& m_list;
    const FarMeshArgs& m_a;
    Projector m_proj;
    UserPt m_origin;
    UserPt m_prev;
    long m_prevColour = 0;
};

// True when the first half of the phi values already draws the whole
// pattern (not while the optimizer runs).
bool CoveredTwice() { return OptNVar == 0 && PatCoveredTwice(); }

bool InGrid(int index, int count) { return index >= 1 && index <= count; }

}  // namespace

void GeoFarPat(GeoList& list, const FarMeshArgs& args, int& lineStep) {
    FarMesh mesh(list, args);
    const int nTh = GridCnt[0], nPhAll = GridCnt[1];
    // nearbyint rounds halves to even: 73 phi values draw 37, and 72 draw 36, from 36.5.
    const int nPh = CoveredTwice() ? static_cast<int>(std::nearbyint((nPhAll + 1) / 2.0)) : nPhAll;
    const int slThe = CurSlice[0], slPhi = CurSlice[1];
    const long base = slThe == kNoSlice ? WinCol[kPattern] : kLightGrey;
    if (args.FullDraw) {
        if (args.GridMode != 2) {
            // A step of 0 would never end the loop, and the inner max keeps the clamp's bounds in
            // order for an empty grid. With both families, 50 on a 37 by 19 grid draws rings at
            // 37, then meridians at 19, and hands back 19.
            lineStep = std::clamp(lineStep, 1, std::max(nTh, 1));
            for (int i = 1; i <= nTh; i += lineStep) mesh.Ring(i, nPh, base);
        }
        if (args.GridMode != 1) {
            lineStep = std::clamp(lineStep, 1, std::max(nPh, 1));
            for (int j = 1; j <= nPh; j += lineStep) mesh.Meridian(j, nTh, base);
        }
        PrevSliceThe = PrevSlicePhi = kNone;
    }
    if (slThe == kNoSlice) return;
    // A negative index never equals a loop index: the radius line is drawn
    // only along the family the slice does not run along.
    if (args.GridMode != 2) {
        // Old line first, new line second: when both are the same ring the highlight has to end on
        // top. All nPhAll values are run, since a slice may lie in the half the mesh leaves out.
        if (PrevSliceThe != kNone && InGrid(std::abs(PrevSliceThe), nTh))
            mesh.Ring(std::abs(PrevSliceThe), nPhAll, kLightGrey, PrevSlicePhi, args.Background);
        if (InGrid(std::abs(slThe), nTh))
            mesh.Ring(std::abs(slThe), nPhAll, WinCol[kPattern], slPhi, WinCol[kIndicator]);
    }
    if (args.GridMode != 1) {
        if (PrevSlicePhi != kNone && InGrid(std::abs(PrevSlicePhi), nPhAll))
            mesh.Meridian(std::abs(PrevSlicePhi), nTh, kLightGrey, PrevSliceThe, args.Background);
        // With slThe 10 and slPhi -5 the ring found no j equal to -5, while this meridian 5 meets
        // i = 10 and draws the radius line there.
        if (InGrid(std::abs(slPhi), nPhAll))
            mesh.Meridian(std::abs(slPhi), nTh, WinCol[kPattern], slThe, WinCol[kIndicator]);
    }
    // Stored last, because the wiping above still needs the old pair.
    PrevSlicePhi = slPhi;
    PrevSliceThe = slThe;
}

void PatIdx(int& theta, int& phi) {
    if (AngRes == 0) return;
    const auto angle = [](int i, int j, int which) {
        const int p = PatIndex(i, j);
        return p >= 1 && p <= FarPat.points() ? FarPat.Ang(p, which) : 0.0;
    };
    // PatShape 0 searches both angles, 1 only phi, 2 only theta; an angle not searched gets
    // NrSteps. A search without a match ends on the last index.
    if (PatShape != 0 && PatShape != 1) {
        phi = NrSteps;
    } else {
        int j = 1;
        while (j < GridCnt[1] && angle(1, j, 2) != FwdPhi) ++j;
        phi = j;
    }
    if (PatShape != 0 && PatShape != 2) {
        theta = NrSteps;
    } else {
        int i = 1;
        while (i < GridCnt[0] && angle(i, 1, 1) != FwdThe) ++i;
        theta = i;
    }
}

// ---- near field ----

namespace {

// The grid spacing along one axis (1 X, 2 Y, 3 Z): the span between the
// first and the last point over the steps. A grid stepped downward has a
// negative span; its magnitude is the spacing.
double Spacing(int axis, int last) {
    const int count = GridCnt[axis - 1];
    if (count <= 1 || last < 1 || last > NearFld.points()) return kNoSpacing;
    const double d = std::abs(NearFld.Pos(last, axis) - NearFld.Pos(1, axis)) / (count - 1);
    // A zero here would win the minimum in GeoNearPnt and shrink the dots to nothing.
    return d == 0 ? kNoSpacing : d;
}

}  // namespace

std::optional<std::string> GeoNearPnt(GeoList& list, const NearDotArgs& a) {
    const Projector proj(a.ViewThe, a.ViewPhi);
    double occupational = 0, general = 0;
    if (a.Mpe) MpeLimits(occupational, general);
    const int n = GridCnt[0] * GridCnt[1] * GridCnt[2];
    // The tightest axis sets the dot size: spacing 0.3 m at 10 units per metre and the default
    // factor give a radius of about 1.
    const double d = std::min({Spacing(1, n), Spacing(2, n), Spacing(3, n)});
    const double radius = d * a.DotFactor * a.Scale;

    // The index ranges; a plane takes one index along its axis.
    int lo[3] = {1, 1, 1}, hi[3] = {GridCnt[0], GridCnt[1], GridCnt[2]};
    // A Plane beyond the grid leaves the loops empty, and the caption stays unset.
    if (a.GridMode >= 1 && a.GridMode <= 3) lo[a.GridMode - 1] = hi[a.GridMode - 1] = a.Plane;
    const int comp = std::clamp(CurPat, 1, 4);
    // Values are held to NfMaxCap as well, so peaks beyond it share the top colour instead of
    // stretching the scale.
    const double low = NearFld.Ext(comp, 3), high = std::min(NfMaxCap, NearFld.Ext(comp, 4));
    std::optional<std::string> caption;
    for (int i = lo[0]; i <= hi[0] && i <= GridCnt[0]; ++i)
        for (int j = lo[1]; j <= hi[1] && j <= GridCnt[1]; ++j)
            for (int k = lo[2]; k <= hi[2] && k <= GridCnt[2]; ++k) {
                const int p = NfIndex(i, j, k);
                if (p < 1 || p > NearFld.points()) continue;
                const double x = NearFld.Pos(p, 1), y = NearFld.Pos(p, 2), z = NearFld.Pos(p, 3);
                if (!caption) {
                    static const char* const names[] = {"", "X = ", "Y = ", "Z = "};
                    const int axis = a.GridMode >= 1 && a.GridMode <= 3 ? a.GridMode : 0;
                    caption =
                        axis == 0 ? std::string() : names[axis] + StrSng(NearFld.Pos(p, axis)) + " mtr.";
                }
                const double v = NearFld.Val(p, comp);
                long colour;
                if (a.Mpe)
                    colour = v < general ? kGreen : v < occupational ? kYellow : kRed;
                else
                    colour = SchemeColour(ScalePos(low, high, std::min(v, NfMaxCap), NfLogK));
                const UserPt w = proj(x + a.OffX, y + a.OffY, z + a.OffZ);
                GeoItem dot;
                dot.kind = GeoItem::Circle;
                // Positions and offsets are metres here, unlike in the mesh; the projection is
                // linear, so scaling after it gives the same point.
                dot.x1 = w.x * a.Scale;
                dot.y1 = w.y * a.Scale;
                dot.r = radius;
                dot.colour = colour;
                dot.filled = true;
                dot.fill = colour;
                list.Add(std::move(dot));
            }
    return caption;
}
