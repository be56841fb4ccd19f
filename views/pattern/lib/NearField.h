// The near-field map's window-free part: the plane frame of a near-field
// grid. (The compression, ceiling and exposure limits that the geometry
// window shares are in views/pattern/NearLimits.h.)
#pragma once
#include <array>
#include <string>
#include <vector>

// The normal axis (1 X, 2 Y, 3 Z) of the first plane shown: the axis with
// the fewest points, the first of equal ones.
int NfNormalAxis(const std::array<int, 3>& counts);

// The coordinate of near-field point p along axis (0-based) in the user
// length unit.
double NfCoord(int p, int axis);
// The grid's spacing along axis (0-based) in the user length unit; 0 when
// the grid has one point along it.
double NfStep(int axis);
// A grid coordinate in the user length unit as a label shows it (CoordText
// of shell/lib/Format.h): within a twentieth of the grid step, or with a
// step of 0 (one point along the axis) as the listing wrote it (Y=0.01, not
// "0"; Y=1234.5, not "1235").
std::string NfCoordText(double x, double step, int width);

// One plane of the near-field grid: normal axis, the two in-plane axes
// (0-based 0..2, columns and rows), their counts and the coordinate range
// (user length unit) of the grid along them.
struct NearPlane {
    int normal = 3;      // 1..3
    int a1 = 0, a2 = 1;  // in-plane axes, 0-based
    int cols = 1, rows = 1;
    double min1 = 0, max1 = 0, min2 = 0, max2 = 0, span = 0;
    double x0 = 0, y0 = 0;  // lower left corner of the square window of side span
};
// The plane of normal axis n; the range comes from the grid's first and
// last point. A plane without extent in a grid that extends along the
// normal axis takes the normal axis's range for both in-plane axes.
NearPlane PlaneOf(int normal);
// The point at column i, row j of the plane with the normal axis at
// position pos (all 1-based); 0 when it lies beyond the points read.
int PlanePoint(const NearPlane& plane, const std::array<int, 3>& pos, int i, int j);
