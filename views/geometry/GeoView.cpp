#include "views/geometry/GeoView.h"

#include <algorithm>
#include <cmath>

#include "model/Tables.h"
#include "shell/lib/Units.h"

namespace {

constexpr int kResetThe = 80;
constexpr int kResetPhi = 280;
constexpr double kResetRad = 168;        // 336 / 2
constexpr double kZoomInFloor = 0.0015;  // metres: zooming in stops below this axis length

int Wrap360(int degrees) { return ((degrees % 360) + 360) % 360; }

}  // namespace

void GeoView::Reset() {
    ViewThe = kResetThe;
    ViewPhi = kResetPhi;
    PanX = PanY = 0;
    RotOffX = RotOffY = 0;
    RotOffZ = -(ZMax + ZMin) / 2;
    ViewRad = kResetRad;
    AxisLen = SpanStepUp(ModSize);
    LimitAxis();
    UpdateTerms();
}

void GeoView::LimitAxis() {
    // A NaN (a model with undefined coordinates) counts as the smallest zoom.
    AxisLen = std::isnan(AxisLen) ? kMinAxis : std::clamp(AxisLen, kMinAxis, kMaxAxis);
}

void GeoView::UpdateTerms() {
    SinThe = std::sin(ViewThe * DegToRad);
    CosThe = std::cos(ViewThe * DegToRad);
    SinPhi = std::sin(ViewPhi * DegToRad);
    CosPhi = std::cos(ViewPhi * DegToRad);
    CtCp = CosThe * CosPhi;
    CtSp = CosThe * SinPhi;
    // Zoom steps may leave AxisLen below its limit until the next LimitAxis;
    // only a non-positive one would break the division.
    PixPerMtr = ViewRad / (AxisLen > 0 ? AxisLen : kMinAxis);
}

UserPt GeoView::Proj3D(const VecXYZ& p) const {
    const double x = p.x + RotOffX, y = p.y + RotOffY, z = p.z + RotOffZ;
    return {(-x * SinPhi + y * CosPhi) * PixPerMtr, (-x * CtCp - y * CtSp + z * SinThe) * PixPerMtr};
}

UserPt GeoView::ToPixel(const UserPt& u, int width, int height) const {
    const double side = 2 * ViewRad;
    return {(u.x - Left()) / side * width, (Top() - u.y) / side * height};
}

void GeoView::RotateKey(int dThe, int dPhi) {
    ViewThe = Wrap360(ViewThe + dThe);
    ViewPhi = Wrap360(ViewPhi + dPhi);
}

void GeoView::RotateMouse(int dThe, int dPhi) {
    // The sines and cosines are periodic: wrapping changes nothing on the
    // picture but keeps the sums from overflowing after many turns.
    RotateKey(dThe % 360, dPhi % 360);
}

void GeoView::ShiftQuarter(Shift where, bool fixedCentre) {
    // The picture's move in user units to the right and upwards.
    const double right = where == Shift::Left ? -1 : where == Shift::Right ? 1 : 0;
    const double up = where == Shift::Down ? -1 : where == Shift::Up ? 1 : 0;
    if (fixedCentre) {
        PanX -= right * ViewRad / 4;
        PanY -= up * ViewRad / 4;
    } else {
        MoveCentre(right * AxisLen / 4, up * AxisLen / 4);
    }
}

void GeoView::PanMouse(double dx, double dy, bool fixedCentre) {
    if (fixedCentre) {
        PanX += dx;
        PanY -= dy;
        return;
    }
    const double toMetres = AxisLen / ViewRad;
    MoveCentre(-dx * toMetres, dy * toMetres);
}

void GeoView::ZoomIn() {
    if (AxisLen > kZoomInFloor) AxisLen = SpanStepDown(AxisLen);
}

void GeoView::ZoomOut() { AxisLen = SpanStepUp(AxisLen); }

void GeoView::CentreOn(const VecXYZ& p) {
    RotOffX = -p.x;
    RotOffY = -p.y;
    RotOffZ = -p.z;
}

void GeoView::MoveCentre(double right, double up) {
    RotOffX += -SinPhi * right - CtCp * up;
    RotOffY += CosPhi * right - CtSp * up;
    RotOffZ += SinThe * up;
}
