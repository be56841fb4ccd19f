/*
 * Turns the structure's wire, source, load and line tables into a list of picture items and turns
 * pointer positions back into wires, segments and model points. SetupView derives scale, grid
 * pitch and angle terms from the bars; Project, ScrToMod, the snaps and the hit tests depend on
 * these, so it has to run after a change of bars, angles or plane, and Redraw runs it first. Moves
 * act on WireSel, where bit 1 stands for end 1 and bit 2 for end 2. A committed move in Select
 * mode is stored with its segment counts, and UndoMove replays it backwards through MoveSel.
 */
#include "editors/geometry/CadCore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editors/geometry/CadOps.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

using namespace Vector;

namespace {

// Red sits in the lowest byte and blue in the highest, so 0x0000FF is red.
constexpr long kRed = 0x0000FF;
constexpr long kBlue = 0xFF0000;
constexpr long kMagenta = 0xFF00FF;
constexpr long kLightGrey = 0xE0E0E0;
constexpr long kGrey = 0xC0C0C0;
constexpr long kDarkGrey = 0x808080;
constexpr long kBackground = 0xFFFFFF;
constexpr int kReservedTag = 9800;  // tags of the matching ports: never drawn

long Col(int index) { return WinCol[index]; }

VecXYZ Along(const VecXYZ& e1, const VecXYZ& d, double share) { return VecAdd(e1, VecScl(share, d)); }

// Within the tolerance box of the pointer on both axes (strict).
bool Near(double mx, double my, double x, double y, double tol) {
    return std::abs(mx - x) < tol && std::abs(my - y) < tol;
}

// The share q of the piece (ax, ay)-(bx, by) at the pointer's distance from
// its start, and whether that point lies in the pointer's tolerance box.
bool OnPiece(double mx, double my, double ax, double ay, double bx, double by, double tol, double& q) {
    // The pointer's distance from the start is laid off along the piece and the point found there
    // is compared with the pointer. For a piece (0, 0)-(10, 0) and pointer (4, 3) the distance is
    // 5, so q is 0.5, the point is (5, 0) and the offsets are 1 and 3: a hit if tol is above 3.
    const double dx = bx - ax, dy = by - ay, ex = mx - ax, ey = my - ay;
    const double l = std::sqrt(dx * dx + dy * dy), m = std::sqrt(ex * ex + ey * ey);
    // A piece seen end-on has no length on the picture; q = 0 then tests its start point and
    // avoids the division by zero.
    q = l == 0 ? 0 : m / l;
    return q <= 1 && std::abs(ex - q * dx) < tol && std::abs(ey - q * dy) < tol;
}

double Coord(const VecXYZ& p, int axis) { return axis == 1 ? p.x : axis == 2 ? p.y : p.z; }
void SetCoord(VecXYZ& p, int axis, double v) { (axis == 1 ? p.x : axis == 2 ? p.y : p.z) = v; }

}  // namespace

// ---- the view ----

void CadCore::InitView() {
    // Picks the first zoom entry that reaches half the model size, rounded up. kSizMax is the
    // smaller index (closest zoom), so the search runs upwards from it and ends at kSizMin at the
    // latest.
    const double h = StepUp(FromMtr(ModSize / 2));
    int i = kSizMax;
    while (i <= kSizMin && StepTab[i] < h) ++i;
    ScrSiz = std::min(kSizMin, std::max(kSizMax, i));
    int one = 1;
    while (one < 43 && StepTab[one] != 1.0) ++one;
    ScrGrd = one + 1;
    PanX = 0;
    PanY = 0;
    // Brings the middle of the model's height range to the centre of the picture.
    PanZ = -(ZMax + ZMin) / 2;
    ViewTheta = 80;
    ViewPhi = 280;
}

void CadCore::SetupView() {
    ViewPlane = std::max(0, ViewPlane);
    // ViewSize is the model length shown by half the picture. With metres as display unit, a zoom
    // entry of 0.5 gives ViewSize 1, so with PicHalf 300 the ViewScale is 300, and a grid entry of
    // 1 gives a GridStep of 0.05.
    ViewSize = ToMtr(2 * std::min(std::max(StepTab[ScrSiz], 0.002), 2000.0));
    ViewScale = PicHalf / ViewSize;
    GridStep = ViewSize / (20 * StepTab[ScrGrd]);
    // Indexed by ViewPlane; entry 0 is a filler because the 3D view takes its own angles. With
    // these angles Project shows Y right and Z up for plane 1, X right and Z up for plane 2, X
    // right and Y up for plane 3.
    static constexpr int kTheta[] = {0, 90, 90, 0}, kPhi[] = {0, 0, 270, 270};
    const double theta = ViewPlane == 0 ? ViewTheta : kTheta[ViewPlane];
    const double phi = ViewPlane == 0 ? ViewPhi : kPhi[ViewPlane];
    if (ViewPlane == 0) {
        TxtPtr[2] = FmtDbl(CvtTheta(theta), "##0");
        TxtPtr[3] = FmtDbl(CvtPhi(phi), "##0");
    }
    SinT = std::sin(theta * DegToRad);
    CosT = std::cos(theta * DegToRad);
    SinP = std::sin(phi * DegToRad);
    CosP = std::cos(phi * DegToRad);
    CtCp = CosT * CosP;
    CtSp = CosT * SinP;
}

// Parallel projection: pan is added in model space first, then the point is resolved along the
// picture's two unit axes. Depth is lost, so ScrToMod has to fix one coordinate to get back.
void CadCore::Project(const VecXYZ& p, double& sx, double& sy) const {
    const double x = p.x + PanX, y = p.y + PanY, z = p.z + PanZ;
    sx = ViewScale * (-x * SinP + y * CosP);
    sy = ViewScale * (-x * CtCp - y * CtSp + z * SinT);
}

// Zero outside Add mode, because in Select mode the box of the fixed axis is not a plane position;
// PointerReadout clears it.
double CadCore::PlanePos() const {
    return ViewPlane > 0 && EditAct == 1 ? ToMtr(Val(TxtPtr[ViewPlane])) : 0.0;
}

// Inverts Project by holding one coordinate at the working plane, or at 0 in the 3D view. The
// coordinate held is the one most nearly along the line of sight, which keeps the divisors CosT,
// SinP, SinT and CosP at about 0.7 or more for theta from 0 to 90 degrees.
VecXYZ CadCore::ScrToMod(double sx, double sy) const {
    const double a = sx / ViewScale, b = sy / ViewScale;
    const double fixed = ViewPlane > 0 ? PlanePos() : 0.0;
    VecXYZ p;
    if (CosT > 0.707) {
        p.z = fixed;
        const double z = p.z + PanZ;
        const double c = (b - z * SinT) / CosT;
        p.x = -a * SinP - c * CosP - PanX;
        p.y = a * CosP - c * SinP - PanY;
    } else if (std::abs(SinP) > 0.707) {
        p.y = fixed;
        const double y = p.y + PanY;
        const double x = -(a - y * CosP) / SinP;
        p.x = x - PanX;
        p.z = (b + x * CtCp + y * CtSp) / SinT - PanZ;
    } else {
        p.x = fixed;
        const double x = p.x + PanX;
        const double y = (a + x * SinP) / CosP;
        p.y = y - PanY;
        p.z = (b + x * CtCp + y * CtSp) / SinT - PanZ;
    }
    return p;
}

// Rounds the two coordinates that lie in the view plane and leaves the fixed axis alone. With
// GridStep 0.05, 0.12 becomes 2.4 steps, then 2, then 0.10.
void CadCore::SnapGrid(VecXYZ& p) const {
    if (ViewPlane <= 0 || !SnapGridOn) return;
    for (int axis = 1; axis <= 3; ++axis)
        if (axis != ViewPlane) SetCoord(p, axis, std::nearbyint(Coord(p, axis) / GridStep) * GridStep);
}

// Finds the wire end nearest to p on the picture and replaces p with its exact model point. Wire
// |w| and selected wires are passed over, since an end being moved must not snap to itself. A
// negative w, or the 3D view, forces the snap: the option and the distance limit no longer count.
bool CadCore::SnapWire(int w, VecXYZ& p) const {
    const bool forced = ViewPlane == 0 || w < 0;
    if (!SnapWireOn && !forced) return false;
    double px = 0, py = 0;
    Project(p, px, py);
    double best = 9999;
    int wire = 0, end = 0;
    for (int i = 1; i <= WirCnt; ++i) {
        if (WireSel[i] != 0 || i == std::abs(w) || (Hide && !InPlane(i))) continue;
        for (int e = 1; e <= 2; ++e) {
            double ex = 0, ey = 0;
            Project(WirEnd(i, e), ex, ey);
            const double d = std::sqrt((ex - px) * (ex - px) + (ey - py) * (ey - py));
            if (d < best) {
                best = d;
                wire = i;
                end = e;
            }
        }
    }
    // An unforced snap reaches half a grid step, measured on the picture.
    if (wire == 0 || (!forced && best > GridStep * ViewScale / 2)) return false;
    p = WirEnd(wire, end);
    return true;
}

bool CadCore::InPlane(int w) const {
    if (ViewPlane <= 0 || EditAct != 1) return true;
    const double pos = PlanePos();
    return std::abs(Coord(WirEnd(w, 1), ViewPlane) - pos) <= Tol &&
           std::abs(Coord(WirEnd(w, 2), ViewPlane) - pos) <= Tol;
}

// Takes a shift in picture units and spreads it over the model axes along the picture's own
// directions. These are unit vectors at right angles, so Project moves by exactly dx and dy.
void CadCore::Pan(double dx, double dy) {
    if (dx != 0) {
        const double u = dx / ViewScale;
        PanX -= u * SinP;
        PanY += u * CosP;
    }
    if (dy != 0) {
        const double v = dy / ViewScale;
        PanX -= v * CtCp;
        PanY -= v * CtSp;
        PanZ += v * SinT;
    }
}

void CadCore::PointerReadout() {
    if (ViewPlane <= 0) return;
    VecXYZ p = ScrToMod(MouseX, MouseY);
    SnapGrid(p);
    TxtPtr[1] = FmtNum(FromMtr(p.x), 6);
    TxtPtr[2] = FmtNum(FromMtr(p.y), 6);
    TxtPtr[3] = FmtNum(FromMtr(p.z), 6);
    // In Add mode this box holds the working plane that PlanePos reads back, so it must keep its
    // value; in Select mode it is emptied.
    if (EditAct == 0) TxtPtr[ViewPlane].clear();
}

// ---- hit tests ----

bool CadCore::SnapSeg(double x, double y, int& wire, int& seg) const {
    double best = 9999;
    bool found = false;
    for (int w = 1; w <= WirCnt; ++w)
        for (int j = 1; j <= WireTab.Segs[w]; ++j) {
            double cx = 0, cy = 0;
            Project(SegPnt(w, j - 0.5), cx, cy);
            const double d = std::sqrt((cx - x) * (cx - x) + (cy - y) * (cy - y));
            if (d < best) {
                best = d;
                wire = w;
                seg = j;
                found = true;
            }
        }
    // Without a segment there is no wire row to take half a segment from.
    if (!found) return false;
    // The reach is half the found segment's length or one grid step, whichever is larger, so short
    // segments can still be hit.
    const double half = WirLen(wire) / (2.0 * WireTab.Segs[wire]);
    return best < std::max(GridStep, half) * ViewScale;
}

// End 1 wins when both ends of the wire lie at p.
int CadCore::EndAt(const VecXYZ& p, int w) const {
    if (PntEqu(p, WirEnd(w, 1), Tol / 2)) return 1;
    if (PntEqu(p, WirEnd(w, 2), Tol / 2)) return 2;
    return 0;
}

// Returns 1 or 2 for an end, 3 for the body and 0 for a miss. On entry a positive s limits the hit
// to that piece; on a hit s becomes the piece found. Wires are tested as one piece, other objects
// segment by segment.
int CadCore::PickWire(int w, int& s, double tol, bool ends) {
    if (w <= 0 || w > WirCnt) return 0;
    int n = ObjType == 1 ? 1 : WireTab.Segs[w];
    if (ObjType == 3 && CurLoad > 0 && CurLoad <= LdCnt) {
        if (LoadTab.Tag[CurLoad] < 1) return 0;
        // A load without a first segment covers the wire as a whole, so the wire is tested in one
        // piece.
        if (s > 0 && LoadTab.Seg1[CurLoad] < 1) n = 1;
    }
    const VecXYZ e1 = WirEnd(w, 1), d = WirDir(w);
    int result = 0, hit = 0;
    for (int k = 1; k <= n && result == 0; ++k) {
        double ax = 0, ay = 0, bx = 0, by = 0, q = 0;
        Project(Along(e1, d, (k - 1.0) / n), ax, ay);
        Project(Along(e1, d, double(k) / n), bx, by);
        if (ends && ObjType == 1) {
            if (Near(MouseX, MouseY, ax, ay, tol))
                result = 1;
            else if (Near(MouseX, MouseY, bx, by, tol))
                result = 2;
        }
        if (result == 0 && OnPiece(MouseX, MouseY, ax, ay, bx, by, tol, q)) result = 3;
        if (result) hit = k;
    }
    if (n > 1 && s > 0 && hit != s) result = 0;
    // Add mode keeps the cross whatever lies under the pointer.
    if (EditAct == 1)
        Cursor = 2;
    else if (result == 0)
        Cursor = 0;
    else if (ObjType == 1)
        Cursor = result == 3 ? 6 : 5;
    else if (s > 0)
        Cursor = 5;
    if (result > 0) s = hit;
    return result;
}

int CadCore::PickLine(int t, int& wire, int& seg, double tol) const {
    if (t <= 0 || t > TlCnt) return 0;
    int w1 = 0, s1 = 0, w2 = 0, s2 = 0;
    LineEndSeg(t, 1, w1, s1);
    LineEndSeg(t, 2, w2, s2);
    const VecXYZ e1 = WirEnd(w1, 1), d1 = WirDir(w1), e2 = WirEnd(w2, 1), d2 = WirDir(w2);
    const double n1 = WireTab.Segs[w1], n2 = WireTab.Segs[w2];
    int result = 0;
    for (int k = -1; k <= 0 && result == 0; ++k) {
        // A line is drawn as two strokes joining the edges of its two segments; a negative Z0
        // crosses them. For s1 = 3 and s2 = 5 the strokes run 2-4 and 3-5, or crossed 3-4 and 2-5.
        // DrawTL swaps the other end but gets the same pair, and the two must stay in step.
        const int m = TlTab.Z0[t] < 0 ? s1 - k - 1 : s1 + k;
        double ax = 0, ay = 0, bx = 0, by = 0, q = 0;
        Project(Along(e1, d1, m / n1), ax, ay);
        Project(Along(e2, d2, (s2 + k) / n2), bx, by);
        if (Near(MouseX, MouseY, ax, ay, tol))
            result = 1;
        else if (Near(MouseX, MouseY, bx, by, tol))
            result = 2;
        else if (OnPiece(MouseX, MouseY, ax, ay, bx, by, tol, q))
            result = q <= 0.5 ? 1 : 2;
    }
    if (result == 1) {
        wire = w1;
        seg = s1;
    } else if (result == 2) {
        wire = w2;
        seg = s2;
    }
    return result;
}

void CadCore::SetEnd(const VecXYZ& p, int w, int e) {
    // The limit is the table's capacity, not WirCnt, so rows above the wire count can be set too.
    if (w < 1 || w > WireTab.capacity()) return;
    if (e == 1) {
        WireTab.X1[w] = p.x;
        WireTab.Y1[w] = p.y;
        WireTab.Z1[w] = p.z;
    } else if (e == 2) {
        WireTab.X2[w] = p.x;
        WireTab.Y2[w] = p.y;
        WireTab.Z2[w] = p.z;
    }
}

// ---- moving the selection ----

void CadCore::ResizeSel() { WireSel.resize(static_cast<std::size_t>(std::max(WirCap, WirCnt)) + 1, 0); }

// The shift d is worked out from the dragged end of the current wire, corrected by the snap, and
// then applied to each moved wire. A refused move returns before the undo store or a table is
// touched.
bool CadCore::MoveSel(const VecXYZ& a, const VecXYZ& b, bool snap, bool commit, CadList* list, bool typed) {
    ResizeSel();
    VecXYZ d = VecSub(b, a);
    bool keep = true;
    VecXYZ ref;
    // UndoMove sets the depth to -1 to mark a replay: no snap, no refusal, no new history, and the
    // stored masks are applied as they are, whatever KeepConOn says now.
    const bool replay = UndoDepth < 0;
    if (!replay) {
        const int f = CurWire > 0 ? WireSel[CurWire] : 0;
        const VecXYZ e1 = WirEnd(CurWire, 1), e2 = WirEnd(CurWire, 2);
        const VecXYZ& from = DragEnd == 1 ? e1 : e2;
        ref = VecAdd(from, d);
        if (snap && !SnapWire(CurWire, ref)) SnapGrid(ref);
        // Taken again after the snap so that the dragged end lands on ref. With a grid of 0.05, an
        // end at 0.12 dragged by 0.06 goes to 0.20, and d becomes 0.08.
        d = VecSub(ref, from);
        if (commit) {
            const VecXYZ m1 = f == 1 ? VecAdd(e1, d) : e1, m2 = f == 2 ? VecAdd(e2, d) : e2;
            // A typed value leaves only the rounding of the ends' coordinates.
            const bool one = typed ? VecLen(VecSub(m1, m2)) <= 1e-9 * std::max(VecLen(m1), VecLen(m2))
                                   : PntEqu(m1, m2, 2 / ViewScale);
            // Moving the whole wire (3) cannot change its length, so it is exempt.
            if (f < 3 && one) return false;
        }
        keep = KeepConOn;
    }
    const bool history = commit && EditAct == 0 && !replay;
    // The store holds two moves: the newest slides to slot 2 and what stood there is lost. The
    // segment state must be taken here, before the loop changes ends and counts.
    if (history) {
        UndoEnabled = true;
        UndoDepth = std::min(2, UndoDepth + 1);
        UndoVec[2] = UndoVec[1];
        UndoVec[1] = d;
        UndoSegs[2] = UndoSegs[1];
        UndoSegs[1][0] = TakeSegState();
    }
    for (int i = 1; i <= WirCnt; ++i) {
        const int sel = WireSel[i];
        // With KeepConOn off, wires that are only joined to the selection stay behind, while
        // wholly selected wires and the current one still move.
        const bool moved = sel == 3 || i == CurWire || (sel != 0 && keep);
        int mask = 0;
        if (moved) {
            VecXYZ e1 = WirEnd(i, 1), e2 = WirEnd(i, 2);
            if (sel & 1) e1 = VecAdd(e1, d);
            if (sel & 2) e2 = VecAdd(e2, d);
            // A preview already writes the current wire's new ends into the table; the other moved
            // wires are only drawn.
            if (commit || i == CurWire) {
                SetEnd(e1, i, 1);
                SetEnd(e2, i, 2);
            }
            if (commit) {
                // A wire whose length changed follows the density; a move
                // taken back gives the counts back itself.
                if (!replay && ((sel & 3) == 1 || (sel & 3) == 2)) SegsUpd(*this, i);
                mask = sel;
                DeckDirty = -1;
            } else if (list) {
                Line3(*list, e1, e2, sel == 3 || i == CurWire ? kRed : Col(2));
                if (i == CurWire && sel == 3) Circle3(*list, ref, 2.5, kDarkGrey, false);
            }
        }
        // Runs for unmoved wires as well, storing 0, so that an undo shifts just the ends that
        // this move shifted.
        if (history) {
            WireTab.Con2[i] = WireTab.Con1[i];
            WireTab.Con1[i] = mask;
        }
    }
    // Paired with the state taken before the loop; both are handed over when the move is taken
    // back.
    if (history) UndoSegs[1][1] = TakeSegState();
    return true;
}

// Extends the selection to ends that touch a selected end and returns the number of matches. Bit 4
// marks the wires selected at the start, so wires added on the way do not pull in their own
// neighbours. If wire 1 is selected at end 2 (2, marked 6) and end 1 of wire 4 lies there, the
// result is 2 and 1.
int CadCore::KeepCon() {
    if (!KeepConOn) return 0;
    ResizeSel();
    for (int i = 1; i <= WirCnt; ++i)
        if (WireSel[i] != 0) WireSel[i] |= 4;
    int count = 0;
    for (int i = 1; i <= WirCnt; ++i) {
        if (!(WireSel[i] & 4)) continue;
        for (int e = 1; e <= 2; ++e) {
            if (!(WireSel[i] & e)) continue;
            const VecXYZ p = WirEnd(i, e);
            for (int m = 1; m <= WirCnt; ++m) {
                if (WireSel[m] & 4) continue;
                const int at = EndAt(p, m);
                if (at) {
                    WireSel[m] |= at;
                    ++count;
                }
            }
        }
    }
    // The helper bit must go, because MoveSel compares the marks with 3.
    for (int i = 1; i <= WirCnt; ++i) WireSel[i] &= 3;
    return count;
}

// Starts from an empty selection; w = 0 or a row past the last wire just clears it.
void CadCore::SetCon(int w, int e) {
    ResizeSel();
    for (int i = 1; i <= WirCnt; ++i) WireSel[i] = 0;
    SelCount = 0;
    if (w != 0 && w <= WirCnt) {
        WireSel[w] = e;
        KeepCon();
    }
}

bool CadCore::UndoMove() {
    // Tells whether a further move will remain after this one.
    UndoEnabled = UndoDepth > 1;
    if (UndoDepth < 1) return false;
    ResizeSel();
    // The newest masks become the selection, which MoveSel then moves; the older ones move up with
    // the vectors and segment states below.
    for (int i = 1; i <= WirCnt; ++i) {
        WireSel[i] = WireTab.Con1[i];
        WireTab.Con1[i] = WireTab.Con2[i];
    }
    const int depth = UndoDepth;
    UndoDepth = -1;
    // From the stored vector to the origin gives the shift with its sign reversed.
    MoveSel(UndoVec[1], VecXYZ{}, false, true);
    // Must follow the replay, which leaves the segment counts alone.
    GiveSegStateBack(UndoSegs[1][0], UndoSegs[1][1]);
    UndoDepth = depth - 1;
    UndoVec[1] = UndoVec[2];
    UndoSegs[1] = UndoSegs[2];
    return true;
}

bool CadCore::ConnectEnd(int hitPart) {
    if (CurWire == 0 || (hitPart != 1 && hitPart != 2)) return false;
    VecXYZ p = WirEnd(CurWire, hitPart);
    // The negative row forces the snap to the nearest eligible end at any distance. If there is
    // none, p stays as it is and the end is written back unchanged.
    SnapWire(-CurWire, p);
    SetEnd(p, CurWire, hitPart);
    DeckDirty = -1;
    return true;
}

bool CadCore::DisconnectEnd(int hitPart) {
    if (CurWire == 0) return false;
    // Four times the tolerance EndAt uses, on each axis, so the end no longer counts as joined to
    // its old place.
    const double d = 2 * Tol;
    const int end = hitPart == 1 ? 1 : 2;
    VecXYZ p = WirEnd(CurWire, end);
    SetEnd(VecAdd(p, MakVec(d, d, d)), CurWire, end);
    DeckDirty = -1;
    return true;
}

// ---- drawing ----

void CadCore::Line3(CadList& list, const VecXYZ& a, const VecXYZ& b, long colour, int width) const {
    GeoItem item;
    Project(a, item.x1, item.y1);
    Project(b, item.x2, item.y2);
    item.colour = colour;
    item.width = width;
    list.push_back(item);
}

// The radius is in picture units and is not scaled, so markers keep their size at any zoom; the
// same holds for half in Box3.
void CadCore::Circle3(CadList& list, const VecXYZ& p, double r, long colour, bool filled) const {
    GeoItem item;
    item.kind = GeoItem::Circle;
    Project(p, item.x1, item.y1);
    item.r = r;
    item.colour = colour;
    item.fill = colour;
    item.filled = filled;
    list.push_back(item);
}

void CadCore::Box3(CadList& list, const VecXYZ& p, double half, long colour, bool filled) const {
    GeoItem item;
    item.kind = GeoItem::Box;
    double x = 0, y = 0;
    Project(p, x, y);
    item.x1 = x - half;
    item.y1 = y - half;
    item.x2 = x + half;
    item.y2 = y + half;
    item.colour = colour;
    item.filled = filled;
    list.push_back(item);
}

namespace {
void Label(CadList& list, double x, double y, const std::string& text, long colour, bool bold) {
    GeoItem item;
    item.kind = GeoItem::Text;
    item.x1 = x;
    item.y1 = y;
    item.text = text;
    item.colour = colour;
    item.bold = bold;
    list.push_back(item);
}
}  // namespace

// Gives the first wire with the tag, else the last wire; the loop can leave out the last row
// because it is the fallback anyway. With tags 5, 7, 9, tag 7 gives 2 and tag 8 gives 3. It gives
// 1 even when there are no wires, so callers must check WirCnt.
int CadCore::WirNum(int tag) {
    if (WirCnt < 2) return 1;
    for (int i = 1; i < WirCnt; ++i)
        if (WireTab.Tag[i] == tag) return i;
    return WirCnt;
}

// A mark of -1 draws the whole wire red, 0 marks nothing, and a positive value picks out that
// piece.
void CadCore::DrawGW(CadList& list, int w, int mark) {
    if (w < 1 || w > WirCnt || WireTab.Tag[w] >= kReservedTag || (Hide && !InPlane(w))) return;
    const VecXYZ e1 = WirEnd(w, 1), d = WirDir(w);
    const int segs = std::max(1, WireTab.Segs[w]);
    int n = ObjType != 1 ? segs : 1;
    if (ObjType == 3 && CurLoad >= 1 && CurLoad <= LdCnt && LoadTab.Seg1[CurLoad] < 1) n = 1;
    // The plain line is left out where a type 5 load covers the wire, since DrawLD draws that
    // stretch in its own colour.
    bool loadHides = false;
    if (Ld5)
        for (int i = 1; i <= LdCnt && !loadHides; ++i)
            loadHides = LoadTab.Type[i] == 5 &&
                        (LoadTab.Tag[i] <= 0 || (LoadTab.Tag[i] == WireTab.Tag[w] && LoadTab.Seg1[i] <= 0));
    for (int k = 1; k <= n; ++k) {
        const VecXYZ pa = Along(e1, d, (k - 1.0) / n), pb = Along(e1, d, double(k) / n);
        if (k == mark) {
            Line3(list, pa, pb, kRed, ObjType == 4 ? 4 : 2);
            if (ObjType != 1) continue;
            // A filled box means another wire meets this end. A free end gets a background box
            // under its outline, so the wire does not show through.
            const auto endBox = [&](const VecXYZ& p, long colour) {
                bool joined = false;
                for (int m = 1; m <= WirCnt && !joined; ++m) joined = m != w && EndAt(p, m) != 0;
                if (!joined) Box3(list, p, 2, kBackground, true);
                Box3(list, p, 2, colour, joined);
            };
            endBox(pb, kRed);
            // Drawn last, so end 1 stays on top where both boxes overlap.
            endBox(pa, kBlue);
            continue;
        }
        const long colour = mark == -1 ? kRed : Col(2);
        if (Ends && k == 1) Circle3(list, pa, 1.2, colour, true);
        if (Ends && k == n) Circle3(list, pb, 1.2, colour, true);
        if (!loadHides) Line3(list, pa, pb, colour);
    }
    if (WireNr || (TagNr && WireTab.Tag[w] > 0)) {
        double x = 0, y = 0;
        Project(Along(e1, d, 0.5), x, y);
        Label(list, x, y, std::to_string(WireNr ? w : WireTab.Tag[w]), WireNr ? kMagenta : kBlue, false);
    }
    // Thickens the even segments so that the division shows: 2 and 4 of 5. The marked one is
    // passed over to keep its red.
    if (Segs)
        for (int j = 2; j <= segs; j += 2)
            if (j != mark)
                Line3(list, Along(e1, d, (j - 1.0) / segs), Along(e1, d, double(j) / segs), Col(7), 2);
}

void CadCore::SegOfTag(int tag, int s, int& w, int& j) {
    // Below tag 0 the editor means every segment of the structure.
    const SegPlace p = ::SegOfTag(std::max(tag, 0), std::max(1, s));
    // Row 0 means the segment was not found; j then stays at the last segment of the fallback
    // wire.
    w = p.row != 0 ? p.row : WirNum(tag);
    j = std::max(1, WireTab.Segs[w]);
    if (p.row != 0) j = std::min(j, p.seg);
}

void CadCore::LineEndSeg(int t, int end, int& w, int& j) {
    if (end == 2)
        SegOfTag(TlTab.Tag2[t], TlTab.Seg2[t], w, j);
    else
        SegOfTag(TlTab.Tag1[t], TlTab.Seg1[t], w, j);
}

// Drawing reads the tables and writes nothing into them: a segment number
// the picture cannot show is the deck's all the same.
void CadCore::DrawEX(CadList& list, int i, bool selected) {
    if (WirCnt < 1) return;
    int w = 0, s = 0;
    SegOfTag(SrcTab.Tag[i], SrcTab.Seg[i], w, s);
    Circle3(list, SegPnt(w, s - 0.5), 2.5, Col(3), false);
    // Changes the circle just added, so nothing may be appended between the two calls.
    list.back().width = selected ? 2 : 1;
    Line3(list, SegPnt(w, s - 1), SegPnt(w, s), Col(2));
}

void CadCore::DrawLD(CadList& list, int i, bool selected) {
    const int t = LoadTab.Type[i], tag = LoadTab.Tag[i], s1 = LoadTab.Seg1[i];
    // Without the Ld5 option, type 5 loads on whole wires and loads on the whole structure are not
    // drawn.
    if (!Ld5 && ((t == 5 && s1 <= 0) || (tag <= 0 && s1 <= 0))) return;
    if (WirCnt < 1) return;
    const int width = t == 5 || selected ? 2 : 1;
    const auto segments = [&](int w, int from, int to) {
        const int n = std::max(1, WireTab.Segs[w]);
        const VecXYZ e1 = WirEnd(w, 1), d = WirDir(w);
        for (int j = from; j <= to; ++j) {
            if (t == 5) {
                Line3(list, Along(e1, d, (j - 1.0) / n), Along(e1, d, double(j) / n), Col(6), width);
            } else {
                Box3(list, Along(e1, d, (j - 0.5) / n), 2.5, Col(5), false);
                list.back().width = width;
            }
        }
    };
    // Segments s1..s2 of the tag (of the structure for tag 0), else every
    // segment of the tag or, below 1, of the structure.
    int wa = 1, ja = 1, wb = WirCnt, jb = WireTab.Segs[WirCnt];
    if (s1 > 0) {
        SegOfTag(tag, s1, wa, ja);
        // A second segment below the first, such as 0, leaves just the first. For a tag on two
        // wires of 9 segments, 3 to 12 covers 3..9 of the first and 1..3 of the second.
        SegOfTag(tag, std::max(s1, LoadTab.Seg2[i]), wb, jb);
    } else if (tag > 0) {
        // A tag that no wire bears is shown on the wire WirNum gives.
        wa = TagRow(tag);
        if (wa == 0) {
            wa = wb = WirNum(tag);
            jb = WireTab.Segs[wb];
        }
    }
    // The first row passes without a tag check, which the fallback wire needs because it bears
    // another tag.
    for (int w = wa; w <= wb; ++w)
        if (w == wa || tag <= 0 || WireTab.Tag[w] == tag)
            segments(w, w == wa ? ja : 1, w == wb ? jb : WireTab.Segs[w]);
}

void CadCore::DrawTL(CadList& list, int i, bool /*selected*/) {
    if (TlTab.Tag1[i] >= kReservedTag || TlTab.Tag2[i] >= kReservedTag || WirCnt < 1) return;
    int w1 = 0, s1 = 0, w2 = 0, s2 = 0;
    LineEndSeg(i, 1, w1, s1);
    LineEndSeg(i, 2, w2, s2);
    const double n1 = WireTab.Segs[w1], n2 = WireTab.Segs[w2];
    const VecXYZ e1 = WirEnd(w1, 1), d1 = WirDir(w1), e2 = WirEnd(w2, 1), d2 = WirDir(w2);
    for (int k = -1; k <= 0; ++k) {
        const int m = TlTab.Z0[i] < 0 ? s2 - k - 1 : s2 + k;
        Line3(list, Along(e1, d1, (s1 + k) / n1), Along(e2, d2, m / n2), Col(4));
    }
    // A short (stored as a huge admittance) or an open end gets its segment
    // redrawn in the line colour.
    const auto endMark = [&](int end, int w, int s) {
        const double y = TlTab.Shunt[i][end];
        if (Col(4) == 0 || (y != 0 && y <= 9999999)) return;
        // A wider background stroke wipes the wire's own line first, so the thin one in the line
        // colour stands clear.
        Line3(list, SegPnt(w, s - 1), SegPnt(w, s), kBackground, 2);
        Line3(list, SegPnt(w, s - 1), SegPnt(w, s), Col(4));
    };
    endMark(1, w1, s1);
    endMark(2, w2, s2);
}

void CadCore::Redraw(CadList& list) {
    // The scale must be fresh before anything is projected, and WireSel must reach every row
    // before it is read.
    list.clear();
    SetupView();
    ResizeSel();
    const long axis = Col(1);
    if (ViewPlane == 0) {
        const double h = ViewSize / 2;
        const VecXYZ ends[] = {MakVec(h, 0, 0), MakVec(0, h, 0), MakVec(0, 0, h)};
        const char* names[] = {"X", "Y", "Z"};
        for (int k = 0; k < 3; ++k) {
            Line3(list, VecXYZ{}, ends[k], axis);
            Label(list, list.back().x2, list.back().y2, names[k], axis, true);
        }
    } else {
        // The pan along the picture's horizontal and vertical is split into whole grid steps (u,
        // v) and a remainder that shifts the lines. With GridStep 0.05 and a pan of 0.12, u is 2
        // and the remainder 0.02, so the line with n = 2 lies at model coordinate 0, and every
        // fifth line from there is darker.
        const double a = ViewPlane == 1 ? PanY : PanX, b = ViewPlane == 3 ? PanY : PanZ;
        const double g = GridStep * ViewScale, s = PicHalf;
        const long u = static_cast<long>(a / GridStep), v = static_cast<long>(b / GridStep);
        const double a1 = (a - u * GridStep) * ViewScale, b1 = (b - v * GridStep) * ViewScale;
        long n = std::lround(std::nearbyint(-s / g));
        // The small addend keeps rounding from losing the last line: s = 300 and g = 15 give 41.
        const int lines = static_cast<int>(std::floor(2 * s / g + 1e-9)) + 1;
        for (int k = 0; k < lines; ++k, ++n) {
            const double x = -s + k * g;
            GeoItem line;
            line.x1 = line.x2 = x + a1;
            line.y1 = -s;
            line.y2 = s;
            line.colour = (n - u) % 5 == 0 ? kGrey : kLightGrey;
            list.push_back(line);
            line.x1 = -s;
            line.x2 = s;
            line.y1 = line.y2 = x + b1;
            line.colour = (n - v) % 5 == 0 ? kGrey : kLightGrey;
            list.push_back(line);
        }
        const double h = 0.95 * ViewSize;
        const VecXYZ from[] = {MakVec(-PanX - h, 0, 0), MakVec(0, -PanY - h, 0), MakVec(0, 0, -PanZ - h)};
        const VecXYZ to[] = {MakVec(h - PanX, 0, 0), MakVec(0, h - PanY, 0), MakVec(0, 0, h - PanZ)};
        const char* names[] = {"X", "Y", "Z"};
        for (int k = 0; k < 3; ++k) {
            Line3(list, from[k], to[k], axis);
            Label(list, list.back().x2, list.back().y2, names[k], axis, true);
        }
    }

    // For sources, loads and lines the marked wire follows from the current card; clearing it
    // first keeps an old wire from staying marked when no card is current.
    if (ObjType >= 2 && ObjType <= 4) CurWire = 0;
    if (ObjType == 1) {
        CurSeg = 1;
    } else if (ObjType == 2 && CurSrc >= 1 && CurSrc <= SrcCnt) {
        SegOfTag(SrcTab.Tag[CurSrc], SrcTab.Seg[CurSrc], CurWire, CurSeg);
    } else if (ObjType == 3 && CurLoad >= 1 && CurLoad <= LdCnt) {
        const int tag = LoadTab.Tag[CurLoad], s1 = LoadTab.Seg1[CurLoad];
        CurWire = WirNum(tag);
        // A load on the whole structure marks no segment.
        CurSeg = tag < 1 && s1 < 1 ? 0 : 1;
        if (s1 >= 1) SegOfTag(tag, s1, CurWire, CurSeg);
    } else if (ObjType == 4 && CurLine >= 1 && CurLine <= TlCnt) {
        LineEndSeg(CurLine, LineEnd, CurWire, CurSeg);
    }
    // WirNum gives row 1 even without wires.
    if (WirCnt < 1) CurWire = 0;

    // The ground lies slightly below zero height, in proportion to the view.
    const double z0 = -0.005 * ViewSize;
    if (NRadl > 0) {
        for (int k = 1; k <= NRadl; ++k) {
            const double alpha = k * 360.0 / NRadl * DegToRad;
            Line3(list, MakVec(0, 0, z0), MakVec(RadLen * std::sin(alpha), RadLen * std::cos(alpha), z0),
                  Col(14));
        }
    } else if (GndType >= 0) {
        const double h = 0.7 * ViewSize;
        const VecXYZ c[] = {MakVec(-h, h, z0), MakVec(h, h, z0), MakVec(h, -h, z0), MakVec(-h, -h, z0)};
        for (int k = 0; k < 4; ++k) Line3(list, c[k], c[(k + 1) % 4], Col(14));
    }

    MaxTag = 0;
    for (int i = 1; i <= WirCnt; ++i) {
        const int sel = WireSel[i];
        // Selected wires being dragged are left out here; the preview in MoveSel draws them.
        if (!(sel != 0 && DragState == 2 && ObjType == 1)) DrawGW(list, i, sel == 3 ? -1 : 0);
        MaxTag = std::max(MaxTag, WireTab.Tag[i]);
    }
    if (!(ObjType == 1 && DragState == 2 && !RubberBand)) {
        const bool dragging = DragState == 2;
        for (int i = 1; i <= LdCnt; ++i)
            if (!(dragging && ObjType == 3 && i == CurLoad)) DrawLD(list, i, i == CurLoad && ObjType == 3);
        for (int i = 1; i <= TlCnt; ++i)
            if (!(dragging && ObjType == 4 && i == CurLine)) DrawTL(list, i, i == CurLine && ObjType == 4);
        for (int i = 1; i <= SrcCnt; ++i)
            if (!(dragging && ObjType == 2 && i == CurSrc)) DrawEX(list, i, i == CurSrc && ObjType == 2);
        // Comes last so that the marked wire lies over the other items.
        if (CurWire != 0 && CurWire <= WirCnt && ObjType < 5 && (!dragging || RubberBand))
            DrawGW(list, std::abs(CurWire), CurSeg);
    }
    // State 2 leaves the dragged items out of one picture only; unless it is set again, the next
    // Redraw shows them.
    if (DragState == 2) DragState = 3;
}
