// The geometry window's view: the viewing direction, the zoom, the pan and
// the centre of rotation, the parallel projection of model points into the
// window's user space, and the operations the window's commands apply to
// them. Pure arithmetic: no widgets.
//
// User space is a square of 2 x ViewRad units with x to the right and y up,
// centred on (PanX, PanY) and stretched over the whole picture; a model
// length of AxisLen spans half its width.
#pragma once
#include "shell/lib/Vector.h"

// A point of the window's user space.
struct UserPt {
    double x = 0;
    double y = 0;
};

class GeoView {
public:
    // The zoom limits of AxisLen, metres.
    static constexpr double kMinAxis = 0.002;
    static constexpr double kMaxAxis = 2000;

    // Viewing direction, degrees, always within 0..359: ViewThe the polar
    // angle from the zenith (0 looks from above, 90 along the ground),
    // ViewPhi the azimuth.
    int ViewThe = 80;
    int ViewPhi = 280;
    // The model length, metres, that spans ViewRad user units; the axes are
    // AxisLen / 2 long.
    double AxisLen = 1;
    // The user point shown at the centre of the picture.
    double PanX = 0;
    double PanY = 0;
    // Added to every model point before the rotation (the negated centre of
    // rotation), metres.
    double RotOffX = 0;
    double RotOffY = 0;
    double RotOffZ = 0;
    // Half the width and height of user space.
    double ViewRad = 168;

    // Rotation terms, brought up to date by UpdateTerms.
    double SinThe = 0, CosThe = 1, SinPhi = 0, CosPhi = 1;
    double CtCp = 1, CtSp = 0;  // CosThe x CosPhi, CosThe x SinPhi
    double PixPerMtr = 168;     // user units per metre: ViewRad / AxisLen

    // The view of a freshly loaded model (Home): theta 80, phi 280, no pan,
    // the centre of rotation at the model's mid-height (ModExt's ZMin and
    // ZMax) and a zoom that fits ModSize (half of it raised to the next
    // 1-2-5 value of the display length unit, doubled). An empty model
    // (ModSize 0 or below) gets the smallest zoom, never a zero one. The
    // terms are brought up to date.
    void Reset();
    // Holds AxisLen within kMinAxis..kMaxAxis.
    void LimitAxis();
    // Sines, cosines and PixPerMtr from the angles and AxisLen.
    void UpdateTerms();

    // A model point (metres) in user units, without the pan (the user scale
    // carries it).
    UserPt Proj3D(const VecXYZ& p) const;
    // A user point in pixels of a picture width x height pixels (the user
    // scale stretched over it, y down).
    UserPt ToPixel(const UserPt& u, int width, int height) const;
    // The user scale's edges: left, top, right, bottom.
    double Left() const { return PanX - ViewRad; }
    double Top() const { return PanY + ViewRad; }
    double Right() const { return PanX + ViewRad; }
    double Bottom() const { return PanY - ViewRad; }

    // Arrow keys: theta and phi change by the given degrees and wrap into
    // 0..359.
    void RotateKey(int dThe, int dPhi);
    // A mouse drag's pending rotation (degrees); wraps like the keys so that
    // many turns never overflow.
    void RotateMouse(int dThe, int dPhi);

    enum class Shift { Left, Right, Up, Down };
    // Ctrl+arrow: the picture moves by ViewRad / 4 in the arrow's direction.
    // With a fixed centre of rotation the pan moves; otherwise the centre of
    // rotation moves by AxisLen / 4 along the screen's right or up direction.
    void ShiftQuarter(Shift where, bool fixedCentre);
    // A mouse drag's pending pan in user units (dx = old x - new x, dy = new
    // y - old y). With a fixed centre the pan moves (PanX += dx, PanY -= dy;
    // the caller moves its last mouse position by the same amounts); otherwise
    // the centre of rotation moves by the same distance turned into metres.
    void PanMouse(double dx, double dy, bool fixedCentre);
    // One zoom step along the 1-2-5 series of the display length unit: in
    // only while AxisLen > 0.0015; the limits apply at the next LimitAxis.
    void ZoomIn();
    void ZoomOut();
    // The point (metres) becomes the centre of rotation.
    void CentreOn(const VecXYZ& p);

    // The screen's right-hand and upward directions in model space.
    VecXYZ RightDir() const { return {-SinPhi, CosPhi, 0}; }
    VecXYZ UpDir() const { return {-CtCp, -CtSp, SinThe}; }

private:
    // Moves the centre of rotation by a·Right + b·Up, metres.
    void MoveCentre(double right, double up);
};
