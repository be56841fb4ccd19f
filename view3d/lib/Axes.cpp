/*
 * Fills the scene's axes, ground quad and colour legend. The axes go as tubes and balls through
 * the builders of Prims into the common batches, while the ground and the legend have arrays of
 * their own that are written directly. BuildLegend leaves the stop values in LegVal, so LegendText
 * gives meaningful text after a legend was built.
 */
#include "view3d/lib/Axes.h"

#include "shell/lib/ChartMath.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Format.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Prims.h"

std::array<LegendVertex, 256> LegVtx;
std::array<double, 128> LegVal{};
int LegShown = 0;

namespace {

// One stroke of the axes in model axes (scene units), stored with z negated.
struct Stroke {
    // Both ends in model axes, before D3DVecF converts them; r1 and r2 differ for the arrowheads,
    // which taper from head to 0.
    float x1, y1, z1, x2, y2, z2;
    float r1, r2;
    int cap1, cap2;
};

}  // namespace

void BuildAxis(float length, float radius) {
    const float L = length, r = radius, head = r + 0.02f;
    const Stroke strokes[] = {
        {0, 0, 0, L - 0.1f, 0, 0, r, r, 0, 0},
        {L - 0.1f, 0, 0, L, 0, 0, head, 0, -1, 0},
        {L + 0.1f, 0, 0.08f, L + 0.16f, 0, 0, r, r, -1, -1},
        {L + 0.16f, 0, 0.08f, L + 0.1f, 0, 0, r, r, -1, -1},
        {0, 0, 0, 0, L - 0.1f, 0, r, r, 0, 0},
        {0, L - 0.1f, 0, 0, L, 0, head, 0, -1, 0},
        {0, L + 0.1f, 0.08f, 0, L + 0.13f, 0.04f, r, r, -1, -1},
        {0, L + 0.16f, 0.08f, 0, L + 0.1f, 0, r, r, -1, -1},
        {0, 0, 0, 0, 0, L - 0.1f, r, r, 0, 0},
        {0, 0, L - 0.1f, 0, 0, L, head, 0, -1, 0},
        {-0.03f, 0, L + 0.1f, 0.03f, 0, L + 0.18f, r, r, -1, 0},
        {-0.03f, 0, L + 0.1f, 0.03f, 0, L + 0.1f, r, r, 0, -1},
        {-0.03f, 0, L + 0.18f, 0.03f, 0, L + 0.18f, r, r, -1, 0},
    };
    SetMaterial(1);
    for (const Stroke& s : strokes)
        BuildTube(D3DVecF(s.x1, s.y1, s.z1), D3DVecF(s.x2, s.y2, s.z2), s.r1, s.r2, s.cap1, s.cap2, 0, 0,
                  1.0);
    // Balls round the two corners where the diagonal of the letter Z meets its bars.
    BuildBall(D3DVecF(-0.03f, 0, L + 0.1f), r, 0, 1.0);
    BuildBall(D3DVecF(0.03f, 0, L + 0.18f), r, 0, 1.0);
}

void BuildGround(float s) {
    if (GndVtxCnt < 0) return;
    // Each corner holds x, y and the texture coordinates, which run from 0 to 10 across the quad.
    const float corners[4][4] = {{-s, s, 0, 0}, {s, s, 10, 0}, {s, -s, 10, 10}, {-s, -s, 0, 10}};
    for (int i = 0; i < 4; ++i) {
        const Vec3F p = D3DVecF(corners[i][0], corners[i][1], 0);
        const Vec3F n = D3DVecF(0, 0, 1);
        GndVtx[i] = {p.x, p.y, p.z, n.x, n.y, n.z, corners[i][2], corners[i][3]};
    }
    GndVtxCnt = 4;
    GndIdx = {0, 1, 3, 1, 2, 3};
    GndIdxCnt = 6;
}

void BuildLegend(double low, double high, double unit, double k) {
    // Written this way round, the test also turns away NaN limits; LegShown then keeps its value.
    if (!(high > low)) return;
    const double h = Ctl3D.PicHeight;
    const double bottom = 0.9 * h, span = 0.9 * h - 0.1 * h;
    // Stop 0 is the lowest: with PicHeight 504, y runs from 453.6 at stop 0 through 252 at stop 8
    // to 50.4 at stop 16.
    for (int stop = 0; stop <= 16; ++stop) {
        const double t = stop / 16.0;
        const float y = static_cast<float>(bottom - span * t);
        LegVal[stop] = ScaleVal(low / unit, high / unit, t, k);
        const auto& c = ColTab[ColIdx(t)];
        const std::uint32_t color = ColRGBAInt(c[0], c[1], c[2], 0);
        LegVtx[2 * stop] = {5, y, 0, 1.0f, color};
        LegVtx[2 * stop + 1] = {13, y, 0, 1.0f, color};
    }
    LegShown = -1;
}

std::string LegendText(int stop) { return " " + FmtNumNear(LegVal[static_cast<std::size_t>(stop)], 4); }
