/*
 * Turns far-field and near-field results into triangle meshes: a closed pattern body, a slice
 * through it and a lifted near-field plane. Each builder looks up a grid point, scales its value
 * to a fraction, and uses that for the point's place and, in the coloured looks, its colour.
 * Vertices and indices collect in shared pending arrays, so SetMaterial has to succeed before the
 * first vertex. The body and the near-field plane go on in a further batch when one is full; the
 * slice must fit in one. A legend is set up last, so a mesh that ends early gets none.
 */
#include "view3d/lib/FieldMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/ChartMath.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/Scene.h"
#include "view3d/lib/Struct.h"

namespace {

constexpr int kNoSlice = 999;
constexpr double kPi = 3.14159265358979323846;
// What SetMaterial says when a batch would hold vertices without indices;
// also said for a row or slice that no batch can hold.
constexpr const char* kNoFit = "SetMaterial: Idx/Vtx = 0 and Vtx/Idx > 0";

// Checks the index against the point count and the stored data, since either may be the smaller;
// builders put a point that fails at the origin.
bool FarPointOk(int n) { return n >= 1 && n <= std::min(PntCnt, FarPat.points()); }
bool NearPointOk(int n) { return n >= 1 && n <= std::min(PntCnt, NearFld.points()); }

// Device colour (ARGB) of a scheme colour times factor, rounded half to even.
std::uint32_t SchemeColour(int index, double factor, int alpha) {
    const auto& c = ColTab[static_cast<std::size_t>(std::clamp(index, 0, 127))];
    auto part = [&](int v) { return static_cast<int>(std::nearbyint(v * factor)); };
    return ColRGBAInt(part(c[0]), part(c[1]), part(c[2]), alpha);
}

// The scene stores model points with z reversed.
Vec3F Stored(const Vec3F& p) { return {p.x, p.y, -p.z}; }

// A point or normal with a coordinate that is not finite (values at the
// end of the number range in a damaged listing) becomes the origin.
Vec3F FiniteOr0(const Vec3F& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) ? p : Vec3F{};
}

// Does not test for room itself: the builders check a whole row, or the whole slice, before they
// add its vertices.
SceneVertex& NewVertex(const Vec3F& p, const Vec3F& n, std::uint32_t colour) {
    SceneVertex& v = VtxArr[static_cast<std::size_t>(VtxCnt++)];
    v = {p.x, p.y, p.z, n.x, n.y, n.z, colour};
    return v;
}

void AddTriangle(long a, long b, long c) {
    // Indices above 32767 wrap to negative values here: 40000 is stored as -25536, and NormalPass
    // gets 40000 back by reading it as unsigned.
    IdxArr[static_cast<std::size_t>(IdxCnt++)] = static_cast<std::int16_t>(a);
    IdxArr[static_cast<std::size_t>(IdxCnt++)] = static_cast<std::int16_t>(b);
    IdxArr[static_cast<std::size_t>(IdxCnt++)] = static_cast<std::int16_t>(c);
}

// Gives the first triangle of every group of `group` pending indices its
// face normal at its three vertices; later groups overwrite earlier ones.
void NormalPass(int group) {
    for (long i = 0; i + 2 < IdxCnt; i += group) {
        auto vertex = [&](long k) -> SceneVertex& {
            return VtxArr[static_cast<std::size_t>(
                static_cast<std::uint16_t>(IdxArr[static_cast<std::size_t>(k)]))];
        };
        FaceNormal(vertex(i), vertex(i + 1), vertex(i + 2));
    }
}

// True when one more grid row of `cols` vertices and its two triangles
// per cell fits the pending arrays.
bool RowFits(long cols) { return IdxCnt + 6 * cols <= kIdxRoom && VtxCnt + cols <= kVtxRoom; }

// Continues the batch after a full one; false when the mesh must end.
// rowsInBatch is the number of rows the full batch holds: a batch of one
// row has vertices without indices, which SetMaterial refuses (a row that
// long can never be joined to the next).
bool ContinueBatch(int group, int rowsInBatch) {
    // The normals must be set while the vertices of the full batch are still pending, so this
    // comes before SetMaterial starts the next one.
    NormalPass(group);
    return SetMaterial(0) && rowsInBatch > 1;
}

void Legend(double low, double high, double unit, double k, const std::string& title) {
    // The title is stored even when BuildLegend turns the range down.
    UnitText = title;
    BuildLegend(low, high, unit, k);
}

// The smallest present value of column col (values of -990 and below are
// missing), not below vmin.
double ColourMin(int col, double vmin) {
    // Stays at 999 when the column has no present value.
    double lowest = 999;
    for (int n = 1; n <= std::min(PntCnt, FarPat.points()); ++n) {
        const double v = FarPat.Val(n, col);
        if (v > -990) lowest = std::min(lowest, v);
    }
    return MaxD(vmin, lowest);
}

// The polarisation column that "Tilt/Phase" colours by: the phase of the
// shown field component, else the tilt.
int PhaseColumn() { return (PatKind == 1 || CurPat > 3) ? std::clamp(CurPat, 2, 5) : 3; }

// Place of point n on the colour scale for the chosen colouring. FarLegend has the same cases and
// must be changed together with this, or the legend no longer matches the surface.
double Fraction(int n, double cmin, double vmax) {
    switch (Ctl3D.CmbFil.Index) {
        case 1:
        case 2: {
            const int e = Ctl3D.CmbFil.Index == 1 ? PhaseColumn() : 2;
            const double lo = FarPat.Ext2(e, 1), hi = FarPat.Ext2(e, 2);
            // The lower bound on the divisor avoids a division by zero when all values of the
            // column are equal.
            return (FarPat.Val2(n, e) - lo) / MaxD(1e-6, hi - lo);
        }
        case 3:
            // Values 1, 2 and 3 give 0, 0.5 and 1, in step with the legend's ends -1 and 1.
            return (FarPat.Sense[static_cast<std::size_t>(n)] - 1) / 2.0;
        default:
            return ScalePos(cmin, vmax, FarPat.Val(n, CurPat), ScaleK);
    }
}

void FarLegend(double cmin, double vmax) {
    double unit = 1;
    switch (Ctl3D.CmbFil.Index) {
        case 1: {
            const int e = PhaseColumn();
            Legend(FarPat.Ext2(e, 1), FarPat.Ext2(e, 2), 1, 0.5,
                   (PatKind == 1 || CurPat > 3) ? "Phase" : "Tilt");
            break;
        }
        case 2:
            Legend(FarPat.Ext2(2, 1), FarPat.Ext2(2, 2), 1, 0.5, "Ratio");
            break;
        case 3:
            Legend(-1, 1, 1, 0.5, "Sense");
            break;
        default: {
            const std::string title = FldUnit(CurPat <= 3 && PatKind != 1, vmax, unit);
            Legend(cmin, vmax, unit, ScaleK, title);
        }
    }
}

bool ValidColumn() {
    // A CmpCount of 0 stands for the full five columns; a larger count than five is cut to five.
    const int cols = CmpCount > 0 ? CmpCount : 5;
    return CurPat >= 1 && CurPat <= std::min(cols, 5);
}

}  // namespace

// Columns 1 to 3 share one top value and so do 4 and 5, which keeps patterns of one group
// comparable in size: tops of 2, 5 and 3 give vmax 5 for each of the three. With PatKind 1 a
// column has its own top.
FarRange FarValueRange(int col) {
    FarRange r;
    auto top = [](int c) { return FarPat.Ext(c, 3); };
    if (PatKind == 1)
        r.vmax = top(col);
    else if (col <= 3)
        r.vmax = std::max({top(1), top(2), top(3)});
    else
        r.vmax = std::max(top(4), top(5));
    const bool fieldStrength = PatKind == 1 || (col > 3 && CmpCount == 0);
    // Field strengths start at 0; other values start at an offset from the top that depends on
    // whether the scale is linear (ScaleK 0.5).
    r.vmin = fieldStrength ? 0 : r.vmax + (ScaleK == 0.5 ? MinLin : MinLog);
    return r;
}

// Number of theta columns to draw. When phi spans more than 180 degrees and theta also covers both
// sides of the axis, the grid meets directions twice, so half of it closes the body: 73 columns
// from -180 to 180 become 37, ending at theta 0.
int FarColumns(int thetaCount) {
    const double t0 = Val(DeckView.txtStart[0]), t1 = Val(DeckView.txtStop[0]);
    const double p0 = Val(DeckView.txtStart[1]), p1 = Val(DeckView.txtStop[1]);
    const bool sidesOfZero = t0 != 0 && t1 != 0 && (t0 < 0) != (t1 < 0);
    if (std::abs(p1 - p0) > 180 && (std::abs(t1 - t0) > 180 || sidesOfZero))
        return static_cast<int>(std::nearbyint((thetaCount + 1) / 2.0));
    return thetaCount;
}

int SlicePhiIndex() {
    // The sign of the stored index is dropped; without a chosen slice the first phi is taken.
    const int a = std::abs(CurSlice[1]);
    return a == kNoSlice ? 1 : a;
}

int SliceThetaIndex() {
    const int b = std::abs(CurSlice[0]);
    // Without a chosen slice the middle theta is taken, halves rounded to even: 37 rows give 18,
    // 39 give 20.
    return b == kNoSlice ? static_cast<int>(std::nearbyint(GridCnt[0] / 2.0)) : b;
}

// Returns model axes, so callers still have to pass the result through Stored. With PatKind 1 the
// point lies on a cylinder, r from the z axis, with column 1 as its height in scaled length;
// otherwise r is the distance from the origin and scale is not used.
Vec3F FarPoint(int n, double r, double scale) {
    const double phi = FarPat.Ang(n, 2) * DegToRad;
    if (PatKind == 1)
        return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)),
                static_cast<float>(FarPat.Ang(n, 1) * scale)};
    const double theta = FarPat.Ang(n, 1) * DegToRad;
    return {static_cast<float>(r * std::sin(theta) * std::cos(phi)),
            static_cast<float>(r * std::sin(theta) * std::sin(phi)), static_cast<float>(r * std::cos(theta))};
}

void BuildFarPat(double scale, double radius) {
    const int nTh = GridCnt[0], nPh = GridCnt[1];
    if (nTh < 2 || nPh < 2 || !ValidColumn()) return;
    const bool multi = Ctl3D.CmbPat.Index == 2, transparent = Ctl3D.CmbPat.Index == 3;
    const FarRange range = FarValueRange(CurPat);
    const double cmin = multi ? ColourMin(CurPat, range.vmin) : range.vmin;
    if (!SetMaterial(7)) return;
    BatchRec& batch = OpenBatch();
    batch.ColVtx = multi ? -1 : 0;
    batch.Blend = transparent ? -1 : 0;
    // A transparent body keeps culling unless PatKind is 1; in the other cases both sides are
    // drawn.
    batch.NoCull = (!transparent || PatKind == 1) ? -1 : 0;
    MatArr[7].Diffuse.a = 0.6f;
    const int nc = FarColumns(nTh);
    const double x = MatTab[7][4];
    // Rows in the present batch. Its first row has none before it to join, so cells start at d =
    // 1.
    int d = 0;
    for (int i = 0; i < nPh; ++i) {
        if (VtxCnt + nc > kVtxRoom) {  // not even one row fits
            platform::MsgBox(kNoFit);
            return;
        }
        const long rowStart = VtxCnt;
        for (int j = 0; j < nc; ++j) {
            const int n = PatIndex(j + 1, i + 1);
            const bool ok = FarPointOk(n);
            const double v = ok ? FarPat.Val(n, CurPat) : range.vmin;
            const double r = ScalePos(range.vmin, range.vmax, v, ScaleK) * radius;
            const Vec3F p = ok ? FiniteOr0(Stored(FarPoint(n, r, scale))) : Vec3F{};
            const std::uint32_t colour =
                (multi && ok) ? SchemeColour(ColIdx(Fraction(n, cmin, range.vmax)), x, 0) : 0;
            // The radial direction serves as the normal until NormalPass puts face normals over
            // part of the vertices.
            NewVertex(p, Vec3Normalize(p), colour);
            if (j >= 1 && d >= 1) {
                // c and dd lie in this row, a and b above them in the previous one: with 37
                // columns, row 1 and j = 1 give c 37, dd 38, a 0, b 1.
                const long c = rowStart + j - 1, dd = rowStart + j, a = c - nc, b = dd - nc;
                const double theta = ok ? FarPat.Ang(n, 1) : 1;
                // The sine of a negative theta is negative, which mirrors the cell, so its corners
                // are taken in the opposite order to keep the same side outward. A theta of 0
                // counts as negative because it closes a cell that came from below 0.
                if (theta > 0 || PatKind == 1) {
                    AddTriangle(c, b, a);
                    AddTriangle(b, c, dd);
                } else {
                    AddTriangle(a, b, c);
                    AddTriangle(dd, c, b);
                }
            }
        }
        ++d;
        // Looks one row ahead. If that row would not fit, this one is drawn again at the start of
        // the next batch, so the two parts join without a gap; the last row needs no repeat.
        if (i + 1 < nPh && !RowFits(nc)) {
            if (!ContinueBatch(6, d)) return;
            d = 0;
            --i;  // the same row again, as row 0 of the new batch
        }
    }
    // Handles the last batch only; ContinueBatch has done the full ones.
    NormalPass(6);
    if (multi) FarLegend(cmin, range.vmax);
}

// Draws the slice as a fan of triangles from the centre to the pattern's edge, along theta at a
// fixed phi (vertical) or along phi at a fixed theta.
void BuildSlice(double scale, double radius) {
    const bool vertical = CurSlice[2] != 0;
    const int count = vertical ? GridCnt[0] : GridCnt[1];
    if (count < 2 || !ValidColumn()) return;
    if (!SetMaterial(7)) return;
    const bool coloured = Ctl3D.CmbPat.Index == 5;
    BatchRec& batch = OpenBatch();
    batch.ColVtx = coloured ? -1 : 0;
    batch.NoCull = -1;
    // Two vertices per point and pass, two triangles per step.
    if (VtxCnt + 4L * count > kVtxRoom || IdxCnt + 6L * (count - 1) > kIdxRoom) {
        platform::MsgBox(kNoFit);
        return;
    }
    const int phiIndex = SlicePhiIndex(), thetaIndex = SliceThetaIndex();
    const FarRange range = FarValueRange(CurPat);
    const std::uint32_t innerColour = coloured ? SchemeColour(1, 0.7, 0) : 0;
    // One pass for each side, with opposite normals. For 37 points both together take 148 vertices
    // and 216 indices.
    for (const int sigma : {1, -1}) {
        for (int g = 1; g <= count; ++g) {
            const int n = vertical ? PatIndex(g, phiIndex) : PatIndex(thetaIndex, g);
            const bool ok = FarPointOk(n);
            const double v = ok ? FarPat.Val(n, CurPat) : range.vmin;
            const double t = ScalePos(range.vmin, range.vmax, v, ScaleK);
            const double phi = ok ? FarPat.Ang(n, 2) * DegToRad : 0;
            const double theta = ok ? FarPat.Ang(n, 1) * DegToRad : 0;
            const Vec3F p = ok ? FiniteOr0(Stored(FarPoint(n, t * radius, scale))) : Vec3F{};
            // A quarter turn from the point's direction gives a tangent along the slice. Its cross
            // product with the point is the normal, which the sign of sigma reverses.
            const double turn = sigma * kPi / 2;
            const Vec3F tangent = vertical
                                      ? Stored({static_cast<float>(std::sin(theta - turn) * std::cos(phi)),
                                                static_cast<float>(std::sin(theta - turn) * std::sin(phi)),
                                                static_cast<float>(std::cos(theta - turn))})
                                      : Stored({static_cast<float>(std::cos(phi + turn)),
                                                static_cast<float>(std::sin(phi + turn)), 0});
            const Vec3F normal = FiniteOr0(Vec3Normalize(Vec3Cross(p, tangent)));
            const std::uint32_t outerColour = coloured ? SchemeColour(ColIdx(t), 0.7, 0) : 0;
            Vec3F inner{}, outer = p;
            if (sigma < 0) {
                // The second side is moved a little along its own normal so that the two do not
                // coincide. For a slice at fixed theta the inner point moves along z alone and
                // stays on the axis.
                const Vec3F o = Vec3Scale(normal, 0.005f);
                outer = Vec3Add(p, o);
                inner = vertical ? o : Vec3F{0, 0, o.z};
            }
            NewVertex(inner, normal, innerColour);
            NewVertex(outer, normal, outerColour);
            // Joins the present outer point to the previous outer and inner ones: after the second
            // point of the first pass these are vertices 3, 1 and 0.
            if (g >= 2) AddTriangle(VtxCnt - 1, VtxCnt - 3, VtxCnt - 4);
        }
    }
    // The slice is coloured by the value itself whatever CmbFil says, so it does not use
    // FarLegend.
    if (coloured) {
        double unit = 1;
        const std::string title = FldUnit(CurPat <= 3 && PatKind != 1, range.vmax, unit);
        Legend(range.vmin, range.vmax, unit, ScaleK, title);
    }
}

namespace {

// One plane of the near-field grid: which grid axis runs along the rows,
// the columns and the normal (0 x, 1 y, 2 z), and the sign of the lift
// along the normal in model axes.
struct PlaneAxes {
    int row, col, normal;
    float lift;
};

PlaneAxes AxesOf(int plane) {
    switch (plane) {
        case 1:
            return {0, 2, 1, -1};  // XZ: lifted towards -y
        case 2:
            return {1, 2, 0, 1};  // YZ: towards +x
        default:
            return {0, 1, 2, 1};  // XY: towards +z
    }
}

// Turns row j, column k and plane pos, all from 0, into grid numbers from 1: in the XZ plane j =
// 2, k = 3, pos = 0 ask for NfIndex(3, 1, 4).
int NearPoint(const PlaneAxes& ax, int j, int k, int pos) {
    std::array<int, 3> g{};
    g[static_cast<std::size_t>(ax.row)] = j + 1;
    g[static_cast<std::size_t>(ax.col)] = k + 1;
    g[static_cast<std::size_t>(ax.normal)] = pos + 1;
    return NfIndex(g[0], g[1], g[2]);
}

// A near-field point in model axes times scale, moved by `shift` scene
// units along the plane's normal.
Vec3F NearPos(int n, double scale, const PlaneAxes& ax, double shift) {
    std::array<double, 3> p{NearFld.Pos(n, 1) * scale, NearFld.Pos(n, 2) * scale, NearFld.Pos(n, 3) * scale};
    // Added after the scaling, so the shift is in scene units and does not depend on the size of
    // the model.
    p[static_cast<std::size_t>(ax.normal)] += ax.lift * shift;
    return FiniteOr0(Stored({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])}));
}

// Draws a translucent quad over the four corners of the grid, as the zero level of the lifted
// surface. Its shift of -0.01 puts it on the side away from the lift, clear of points with no
// lift.
void ReferencePlane(double scale, const PlaneAxes& ax, int a, int c, int pos) {
    const ColorF white{1, 1, 1, 1}, black{0, 0, 0, 1};
    // Has to precede SetMaterial(8), as the scene's own materials end at 7.
    StoreMat(8, white, white, black, 0);
    if (!SetMaterial(8)) return;
    BatchRec& batch = OpenBatch();
    batch.NoCull = -1;
    batch.Blend = -1;
    MatArr[8].Diffuse.a = 0.6f;
    const long base = VtxCnt;
    for (const auto& [j, k] : {std::pair{0, 0}, {0, c - 1}, {a - 1, 0}, {a - 1, c - 1}}) {
        const int n = NearPoint(ax, j, k, pos);
        NewVertex(NearPointOk(n) ? NearPos(n, scale, ax, -0.01) : Vec3F{}, {}, 0);
    }
    // Both triangles share the diagonal between the second and third corner.
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 3, base + 2, base + 1);
}

}  // namespace

void BuildNear(double scale, double height) {
    const PlaneAxes ax = AxesOf(Ctl3D.CmbPlane.Index);
    ScrollCtl& scrPos = Ctl3D.ScrPos;
    scrPos.Max = std::max(0, GridCnt[static_cast<std::size_t>(ax.normal)] - 1);
    // The inner max keeps the upper bound from falling below Min, which std::clamp requires. With
    // 5 planes Max is 4, and a Value of 7 becomes 4.
    scrPos.Value = std::clamp(scrPos.Value, scrPos.Min, std::max(scrPos.Min, scrPos.Max));
    const int pos = scrPos.Value;
    if (!SetMaterial(7)) return;
    const int look = Ctl3D.CmbPat.Index;
    const bool flat = look == 4, coloured = look == 2 || flat;
    BatchRec& batch = OpenBatch();
    batch.NoCull = -1;
    batch.Blend = look == 3 ? -1 : 0;
    batch.ColVtx = coloured ? -1 : 0;
    MatArr[7].Diffuse.a = 0.7f;
    const double h = MatTab[7][4];
    const int a = GridCnt[static_cast<std::size_t>(ax.row)], c = GridCnt[static_cast<std::size_t>(ax.col)];
    if (a < 2 || c < 2) return;
    // A column outside the range is brought to the nearest one here, whereas the far-field
    // builders draw nothing.
    const int comp = std::clamp(CurPat, 1, 4);
    // Values are clipped at NfMax as well as the range, so a peak above it gets the full height
    // and does not flatten the rest.
    const double vmin = NearFld.Ext(comp, 3), vmax = MinD(Ctl3D.NfMax, NearFld.Ext(comp, 4));
    bool shown = false;
    int d = 0;
    for (int j = 0; j < a; ++j) {
        if (VtxCnt + c > kVtxRoom) {
            platform::MsgBox(kNoFit);
            return;
        }
        const long rowStart = VtxCnt;
        for (int k = 0; k < c; ++k) {
            const int n = NearPoint(ax, j, k, pos);
            const bool ok = NearPointOk(n);
            // One present point is enough for the position text, because the coordinate along the
            // normal belongs to the whole plane.
            if (ok && !shown) {
                Ctl3D.TxtPos = FmtNum(NearFld.Pos(n, ax.normal + 1), 5);
                shown = true;
            }
            const double v = ok ? NearFld.Val(n, comp) : vmin;
            const double f = ScalePos(vmin, vmax, MinD(v, Ctl3D.NfMax), Ctl3D.NfScaleK);
            const std::uint32_t colour = coloured ? SchemeColour(ColIdx(f), h, 255) : 0;
            // The flat view has no lift and shows the values by colour alone. Normals start at
            // zero and are filled in by NormalPass.
            NewVertex(ok ? NearPos(n, scale, ax, flat ? 0 : f * height) : Vec3F{}, {}, colour);
            if (d >= 1 && k >= 1) {
                const long dd = rowStart + k, cc = dd - 1, b = dd - c, aa = b - 1;
                AddTriangle(aa, b, cc);
                AddTriangle(dd, cc, b);
            }
        }
        ++d;
        if (j + 1 < a && !RowFits(c)) {
            if (!ContinueBatch(6, d)) return;
            d = 0;
            --j;
        }
    }
    // Visits every triangle: a step of 6 would pass over the second one of a cell, the only one
    // that holds the grid's last corner.
    NormalPass(3);
    if (coloured) {
        double unit = 1;
        std::string title = FldUnit(0, vmax, unit);
        if (PatKind == -2 && title.size() > 1) title[1] = 'A';
        Legend(vmin, vmax, unit, Ctl3D.NfScaleK, title);
        // With no lift there is no zero level to show, so the reference plane is left out.
        if (flat) return;
    }
    ReferencePlane(scale, ax, a, c, pos);
}
