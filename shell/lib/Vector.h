// Three-dimensional vector arithmetic shared by the geometry checks, the
// views, the editors and the importers, and the accessors that turn a row of
// the wire table into vectors. Nothing is stored; every routine is pure.
#pragma once

// A point or direction; metres when it is a point of the model.
struct VecXYZ {
    double x = 0;
    double y = 0;
    double z = 0;
};

namespace Vector {

VecXYZ MakVec(double x, double y, double z);
VecXYZ VecAdd(const VecXYZ& a, const VecXYZ& b);
VecXYZ VecSub(const VecXYZ& a, const VecXYZ& b);
VecXYZ VecScl(double s, const VecXYZ& a);
double VecDot(const VecXYZ& a, const VecXYZ& b);
double VecLen(const VecXYZ& a);
double VecLen2(const VecXYZ& a);

// (a x b) / |a x b|; the zero vector for parallel (or zero) vectors.
VecXYZ UnitCross(const VecXYZ& a, const VecXYZ& b);

// True when every coordinate of a and b differs by less than tol (a
// difference equal to tol counts as different).
bool PntEqu(const VecXYZ& a, const VecXYZ& b, double tol);

double Hypot(double a, double b);
double Len3(double x, double y, double z);

// Arc cosine in radians, with arguments beyond +-1 taken as +-1.
double ACos(double x);

// The wire accessors read rows of the model's wire table (WireTab).
// End 1 or 2 of a wire row; the zero vector for any other end and for a row
// outside the table.
VecXYZ WirEnd(int row, int end);
// End 2 minus end 1.
VecXYZ WirDir(int row);
// The point s segments from end 1 (s = k - 0.5 is the centre of segment k);
// the zero vector for a row without segments.
VecXYZ SegPnt(int row, double s);

}  // namespace Vector
