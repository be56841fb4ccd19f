/*
 * Draws the antenna structure and its currents from the model tables into the pending scene.
 * BuildStruct draws radials, wires and patches, then either a colour legend or the marks for
 * sources, lines and loads; BuildCurrents adds curves and phase pointers beside the wires.
 * Positions are in metres and the primitives multiply by scale, so a size written as a constant /
 * scale is a fixed size in scene units. BuildStruct also settles the radius bar, whose value
 * BuildCurrents reads, and both take their view choices from Ctl3D.
 */
#include "view3d/lib/Struct.h"

#include <algorithm>
#include <cmath>

#include "model/CurRange.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/ChartMath.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/ViewState.h"

// BuildStruct sets this in the two colour views and leaves it as it was in the others.
std::string UnitText;

namespace {

constexpr int kReservedTag = 9800;  // rows tagged from here on are not drawn
constexpr int kLineEndFlags = 128;  // a transmission-line end the "Structure" view leaves out

// The values are compared directly with CmbGeo.Index, so they must follow the order of that list;
// the test geo > WireLd5 relies on the order as well.
enum GeoView {
    HideStruct = 0,
    Plain = 1,
    WireLd5 = 2,
    ErrWarn = 3,
    Direction = 4,
    Currents = 5,
    OpenEnds = 6,
    Junctions = 7
};
// Compared with CmbCur.Index; the modes below MagnColor are drawn by BuildCurrents, the two from
// MagnColor on as wire colours.
enum CurView { Magnitude = 0, Phase = 1, Both = 2, MagnColor = 3, PhaseColor = 4 };

const std::uint32_t kDarkRed = ColRGBA({0.6f, 0, 0, 0});
const std::uint32_t kGreen = ColRGBA({0, 0.7f, 0, 0});
const std::uint32_t kOrange = ColRGBA({0.6f, 0.4f, 0, 0});

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::lrint(v)); }

bool SegmentMode() { return OutLoaded == -1; }

Vec3F RowEnd(int row, int end) { return D3DVec2(Vector::WirEnd(row, end)); }

// Radius factor set-up: the range of the radius bar after a reset or a
// change of scale, and the "True rad." box when the thinnest wire crosses
// the visible minimum. Returns the factor M.
float RadiusFactor(float vmin) {
    double thin = 9999;
    for (int i = 1; i <= WirCnt; ++i)
        if (WireTab.Tag[i] < kReservedTag) thin = std::min(thin, WireTab.Rad[i]);
    const bool small = static_cast<float>(thin) < vmin;
    ScrollCtl& bar = Ctl3D.ScrRad;
    // A negative Min is the request to set the bar up again. With vmin 0.01 and a thinnest wire of
    // 0.0001, f is 100, so the bar runs from 1 to 200 in steps of 10.
    if (bar.Min < 0) {
        const double f = std::min(1000.0, vmin / std::max(1e-6, thin));
        bar.Min = bar.Value = bar.Max = 1;
        if (f > 1) bar.Max = RoundEven(2 * f);
        bar.SmallChange = RoundEven(std::max(1.0, f / 10));
        // Stores the opposite of the present state on purpose, so the next test sees a change and
        // sets the box and the bar.
        ViewRec.RadSmall = small ? 0 : -1;
    }
    // Runs only when the state changes, so a choice the user made in the box survives the builds
    // in between.
    if (small != (ViewRec.RadSmall != 0)) {
        Ctl3D.ChkRad = !small;
        if (!small) bar.Value = bar.Min;
        bar.Enabled = false;
        ViewRec.RadSmall = small ? -1 : 0;
    }
    // The factor counts only with true radii; otherwise it is 1 and the callers raise thin wires
    // to a minimum.
    return Ctl3D.ChkRad ? std::max(1.0f, static_cast<float>(bar.Value)) : 1.0f;
}

// The current colour of a row in the colour views; keep when the range is empty.
std::uint32_t CurrentColor(int row, int cur, std::uint32_t keep) {
    double x;
    if (cur == MagnColor && CurMax > 0)
        x = ScalePos(CurMin, CurMax, std::fabs(WireTab.CurMag[row]), Ctl3D.CurLogK);
    else if (cur == PhaseColor && PhaMax > 0)
        x = ScalePos(PhaMin, PhaMax, WireTab.CurPha[row], 0.5);
    else
        return keep;
    const auto& c = ColTab[ColIdx(x)];
    // The table colour is drawn at half strength, so a component of 200 becomes 100.
    return ColRGBAInt(RoundEven(c[0] * 0.5), RoundEven(c[1] * 0.5), RoundEven(c[2] * 0.5), 0);
}

void RowColors(int row, int geo, int cur, std::uint32_t& c1, std::uint32_t& c2) {
    // An identified row overrides the chosen view: end 1 turns green and end 2 dark red, while the
    // other rows keep the structure colour.
    if (Ctl3D.IdentNr >= 1) {
        if (row == Ctl3D.IdentNr) {
            c1 = kGreen;
            c2 = kDarkRed;
        }
        return;
    }
    int view = geo;
    // In the curve modes the wires themselves stay plain, since WireLd5 has no case below.
    if (view == Currents && cur < MagnColor) view = WireLd5;
    switch (view) {
        case ErrWarn:
            // Bits 1 and 4 give red and are tested first, bits 2 and 8 orange; a row with flags 6
            // is therefore red.
            if (WireTab.Flags[row] & 5)
                c1 = c2 = kDarkRed;
            else if (WireTab.Flags[row] & 10)
                c1 = c2 = kOrange;
            break;
        case Direction:
            c1 = kDarkRed;
            c2 = kGreen;
            break;
        case Currents:
            c1 = c2 = CurrentColor(row, cur, c1);
            break;
        case OpenEnds:
            // A connection of 0 marks an open end, a negative one (next case) a junction. The ends
            // are coloured separately and the tube blends between them.
            if (WireTab.Con1[row] == 0) c1 = kDarkRed;
            if (WireTab.Con2[row] == 0) c2 = kDarkRed;
            break;
        case Junctions:
            if (WireTab.Con1[row] < 0) c1 = kGreen;
            if (WireTab.Con2[row] < 0) c2 = kGreen;
            break;
        default:
            break;
    }
}

void BuildRadials(double scale, std::uint32_t color) {
    const float r0 = static_cast<float>(0.005 / scale);
    for (int k = 1; k <= NRadl; ++k) {
        // The angle counts from the y axis toward x: of 4 radials the first lies along x, the
        // fourth along y. They run two radii below z = 0.
        const double a = 360.0 / NRadl * k * DegToRad;
        BuildTube(D3DVec(0, 0, -2 * r0), D3DVec(RadLen * std::sin(a), RadLen * std::cos(a), -2 * r0), r0, r0,
                  0, 0, color, color, scale);
    }
}

// Marker radius: factor x the row's radius x M, at least floor unless the
// true radius is asked for.
float MarkerRadius(double factor, int row, float m, double floor) {
    float r = static_cast<float>(factor * WireTab.Rad[row] * m);
    if (!Ctl3D.ChkRad && r < floor) r = static_cast<float>(floor);
    return r;
}

bool ValidRow(int row) { return row >= 1 && row <= WirCnt; }

// Where a segment is drawn: its row and the segment's end along the row; in
// segment mode (a row per segment) the place's own row, or past the tag's
// last the rows after it.
void SegAt(const SegPlace& p, int& row, double& at) {
    // In segment mode, segment 3 of a tag starting at row 10 is row 12 with at = 1; otherwise it
    // stays row 10 with at = 3. The result can still lie beyond the rows in use, so callers check
    // ValidRow.
    row = SegmentMode() ? std::min(WirCap, p.row + p.seg - 1) : p.row;
    at = SegmentMode() ? 1 : p.seg;
}

void BuildSources(double scale, float m) {
    SetMaterial(4);
    const std::uint32_t color = ColRGBA(MatArr[4].Diffuse);
    for (int i = 1; i <= SrcCnt; ++i) {
        int row = 0;
        double at = 0;
        SegAt(ShownSeg(SrcTab.Tag[i], SrcTab.Seg[i]), row, at);
        const bool mid = SrcTab.Type[i] == 0 || SrcTab.Type[i] == 6;
        // Position along the row in segments: on segment 3, types 0 and 6 sit at its middle (2.5),
        // the others at its start (2).
        const double s = mid ? at - 0.5 : at - 1;
        if (!ValidRow(row) || WireTab.Segs[row] == 0) continue;
        const float r = MarkerRadius(1.5, row, m, 0.028 / scale);
        TubeDir(D3DVec2(Vector::SegPnt(row, s)), D3DVec2(Vector::WirDir(row)), r, -1, color, scale);
    }
}

void BuildLines(double scale) {
    SetMaterial(5);
    const std::uint32_t color = ColRGBA(MatArr[5].Diffuse);
    const float r = static_cast<float>(0.005 / scale);
    for (int i = 1; i <= TlCnt; ++i) {
        if (TlTab.Tag1[i] >= kReservedTag || TlTab.Tag2[i] >= kReservedTag) continue;
        int row1 = 0, row2 = 0;
        double at1 = 0, at2 = 0;
        SegAt(ShownSeg(TlTab.Tag1[i], TlTab.Seg1[i]), row1, at1);
        SegAt(ShownSeg(TlTab.Tag2[i], TlTab.Seg2[i]), row2, at2);
        if (!ValidRow(row1) || !ValidRow(row2)) continue;
        // A line is drawn as two tubes, one between the segments' ends and one between their
        // starts. A negative Z0 swaps the places on the second segment, so the tubes join end to
        // start.
        for (int j = 0; j <= 1; ++j) {
            const int m = TlTab.Z0[i] < 0 ? 1 - j : j;
            const VecXYZ a = Vector::SegPnt(row1, at1 - j);
            const VecXYZ b = Vector::SegPnt(row2, at2 - m);
            BuildTube(D3DVec2(a), D3DVec2(b), r, r, 0, 0, color, color, scale);
        }
    }
}

// A load's mark on the segment of row on that ends at along it: a box
// (pass 1) or a wire-load sleeve (pass 2).
void BuildLoadSeg(bool sleeves, int on, double at, double scale, float m, std::uint32_t color) {
    if (!sleeves) {
        // Factor and floor are larger than those of a source mark, so a box on the same segment
        // encloses the mark instead of hiding in it.
        const float r = MarkerRadius(1.7, on, m, 0.033 / scale);
        FacetCnt = 4;
        TubeDir(D3DVec2(Vector::SegPnt(on, at - 0.5)), D3DVec2(Vector::WirDir(on)), r, -1, color, scale);
        // Back to 8 at once, since FacetCnt is shared with the tubes and balls that follow.
        FacetCnt = 8;
    } else {
        // A little wider than the wire, whose own minimum is 0.01 / scale, so the sleeve stays
        // outside it.
        const float r = MarkerRadius(1.1, on, m, 0.011 / scale);
        BuildTube(D3DVec2(Vector::SegPnt(on, at - 1)), D3DVec2(Vector::SegPnt(on, at)), r, r, 0, 0, color, color,
                  scale);
    }
}

// Load boxes (pass 1) or wire-load sleeves (pass 2) on the segments of load i.
void BuildLoad(int i, bool sleeves, double scale, float m, std::uint32_t color) {
    const int type = LoadTab.Type[i];
    // Type 5 loads belong to the sleeve pass and the rest to the box pass, so a load is drawn in
    // one of them.
    if (sleeves != (type == 5)) return;
    EachLoadSeg(i, [&](const SegPlace& p) {
        if (SceneFull) return false;
        int on = 0;
        double at = 0;
        SegAt(p, on, at);
        if (ValidRow(on)) BuildLoadSeg(sleeves, on, at, scale, m, color);
        return true;
    });
}

void BuildLoads(double scale, float m, int geo) {
    const std::uint32_t color = ColRGBA(MatArr[5].Diffuse);
    // Two passes keep the boxes and the sleeves in batches of their own material, instead of
    // opening a new batch whenever the load type changes.
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 1) {
            SetMaterial(6);
        } else {
            // StoreSceneMaterials fills materials 1 to 7, so number 8 is set here before it is
            // used.
            StoreMat(8, {0.6f, 0.4f, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0);
            SetMaterial(8);
        }
        for (int i = 1; i <= LdCnt; ++i)
            if ((LoadTab.Type[i] != 5 && LoadTab.Tag[i] > 0) || geo == WireLd5)
                BuildLoad(i, pass == 2, scale, m, color);
    }
}

}  // namespace

void BuildStruct(double scale, double, const EndClassTab& ends) {
    SetMaterial(3);
    std::uint32_t structColor = ColRGBA(MatArr[3].Diffuse);
    const int q = Ctl3D.ScrQA.Value;
    const int geo = Ctl3D.CmbGeo.Index, cur = Ctl3D.CmbCur.Index;
    if (q == 0) {
        FacetCnt = 2;
        structColor = ColRGBA({1, 1, 1, 0});
    }
    // The flags go in after SetMaterial, which clears them, and before any geometry, so that
    // continued batches inherit them. Both faces are drawn because open tubes show their inside
    // and two-sided ones are flat strips.
    OpenBatch().ColVtx = (geo > WireLd5 || Ctl3D.IdentNr > 0 || q == 0) ? -1 : 0;
    OpenBatch().NoCull = -1;
    const float vmin = static_cast<float>(0.01 / scale);
    const float m = RadiusFactor(vmin);

    BuildRadials(scale, structColor);
    for (int i = 1; i <= WirCnt && !SceneFull; ++i) {
        if (WireTab.Tag[i] >= kReservedTag) continue;
        std::uint32_t c1 = structColor, c2 = structColor;
        RowColors(i, geo, cur, c1, c2);
        float r = static_cast<float>(m * WireTab.Rad[i]);
        if (!Ctl3D.ChkRad && r < vmin) r = vmin;
        if (q == 0) r = static_cast<float>(0.0001 / scale);
        // Bits 1 and 2 ask for a cap or a ball at end 1, bits 4 and 8 for the same at end 2: class
        // 9 is a cap at end 1 and a ball at end 2. Below quality 2, or past the end of the table,
        // the ends stay open.
        const int cls = q < 2 || i >= static_cast<int>(ends.size()) ? 0 : ends[i];
        const Vec3F e1 = RowEnd(i, 1), e2 = RowEnd(i, 2);
        const bool hidden = geo == Plain && WireTab.Flags[i] == kLineEndFlags && SegmentMode();
        if (!hidden) BuildTube(e1, e2, r, r, cls & 1, cls & 4, c1, c2, scale);
        if (cls & 2) BuildBall(e1, r, c1, scale);
        if (cls & 8) BuildBall(e2, r, c2, scale);
    }
    for (int j = 1; j <= PatCnt; ++j) {
        auto corner = [j](int k) { return D3DVec(PatchTab.X[j][k], PatchTab.Y[j][k], PatchTab.Z[j][k]); };
        // For a triangle (shape T) AddFace ignores the fourth corner.
        AddFace(corner(1), corner(2), corner(3), corner(4), PatchTab.Shape[j] != 'T' ? 1 : 0, structColor,
                scale);
    }
    // Restored before the marks, so sources and lines keep eight sides even at quality 0.
    FacetCnt = 8;

    if (geo == Currents && cur == MagnColor) {
        // The unit follows the largest value: 0.0005 is shown in uA, 0.05 in mA and 2 in Amp. The
        // early return leaves out sources, lines and loads in the colour views.
        const double top = CurMax * PowScale;
        const double unit = top < 0.001 ? 1e-6 : top < 1 ? 0.001 : 1;
        UnitText = top < 0.001 ? "uA" : top < 1 ? "mA" : "Amp";
        BuildLegend(CurMin * PowScale, top, unit, Ctl3D.CurLogK);
        return;
    }
    if (geo == Currents && cur == PhaseColor) {
        BuildLegend(PhaMin, PhaMax, 1.0, 0.5);
        UnitText = "degr.";
        return;
    }
    BuildSources(scale, m);
    BuildLines(scale);
    BuildLoads(scale, m, geo);
}

void BuildCurrents(double scale, double height) {
    float r0 = static_cast<float>(0.005 / scale);
    std::uint32_t color = kDarkRed;
    SetMaterial(3);
    if (Ctl3D.ScrQA.Value == 0) {
        FacetCnt = 2;
        r0 = static_cast<float>(0.001 / scale);
        color = ColRGBA({1, 0, 0, 0});
    }
    OpenBatch().ColVtx = -1;
    const double c = std::max(1.0, Ctl3D.ScrRad.Value / scale);
    if (Ctl3D.CmbGeo.Index != Currents) return;
    const int mode = Ctl3D.CmbCur.Index;
    using namespace Vector;
    auto tube = [&](const VecXYZ& a, const VecXYZ& b) {
        BuildTube(D3DVec2(a), D3DVec2(b), r0, r0, 0, 0, color, color, scale);
    };
    VecXYZ q, step;
    bool prevFirst = false;
    for (int i = 1; i <= WirCnt && !SceneFull; ++i) {
        if (WireTab.Tag[i] >= kReservedTag) continue;
        const VecXYZ end1 = WirEnd(i, 1), end2 = WirEnd(i, 2), dir = WirDir(i);
        const double len = VecLen(dir);
        const VecXYZ u = len > 0 ? VecScl(1 / len, dir) : dir;
        // The helper direction must not be parallel to the wire, or the cross products vanish; a
        // nearly vertical wire, within a tenth of its height in x and y, takes the x direction
        // instead.
        VecXYZ w = MakVec(0, 0, -1);
        if (u.z != 0 && std::fabs(u.x / u.z) < 0.1 && std::fabs(u.y / u.z) < 0.1) w = MakVec(-1, 0, 0);
        const VecXYZ e1 = UnitCross(u, w), e2 = UnitCross(u, e1);
        double b = c * WireTab.Rad[i];
        if (!Ctl3D.ChkRad) b = std::max(b, 0.01 / scale);
        const double f = mode == Phase ? 1 : ScalePos(0, CurMax, std::fabs(WireTab.CurMag[i]), Ctl3D.CurLogK);
        // The distance from the axis starts at the drawn wire radius, so a zero current lies on
        // the surface and not inside the wire. Phase mode uses a fixed length because only the
        // angle matters there.
        const double d = b + f * height / scale;
        const double t = mode == Magnitude ? 0 : WireTab.CurPha[i] * DegToRad;
        const VecXYZ mid = VecScl(0.5, VecAdd(end1, end2));
        // The phase turns the point round the wire: on a horizontal wire 0 degrees points up and
        // 90 degrees sideways. Magnitude mode keeps the angle at 0, so its curve stays in one
        // plane.
        const VecXYZ p = VecAdd(mid, VecScl(d, VecAdd(VecScl(std::sin(t), e1), VecScl(std::cos(t), e2))));
        if (mode == Phase || mode == Both) tube(mid, p);
        if (mode != Magnitude && mode != Both) continue;
        // Neighbouring rows with the same Orig form one curve. The tests on i come first and keep
        // the reads of the neighbours within the rows in use.
        const bool first = i == 1 || WireTab.Orig[i - 1] != WireTab.Orig[i];
        const bool follows = !first;
        const bool last = i == WirCnt || WireTab.Orig[i + 1] != WireTab.Orig[i];
        const bool single = first && last;
        const bool afterFirst = follows && prevFirst;
        // A curve of one point has no neighbour to give a slope, so it becomes a bar along the
        // wire, half a step to either side.
        if (single) {
            step = dir;
            q = p;
        } else if (follows) {
            step = VecSub(p, q);
            tube(p, q);
        }
        // The points lie at segment middles, so the curve is extended by half a step at both ends.
        // With points P1, P2 and P3, the piece before P1 has to wait until P2 gives the slope,
        // while the piece after P3 uses the step from P2. This must run before q moves on, as it
        // still needs P1.
        if (single || afterFirst) tube(VecSub(q, VecScl(0.5, step)), q);
        if (single || last) tube(p, VecAdd(p, VecScl(0.5, step)));
        q = p;
        prevFirst = first;
    }
}
