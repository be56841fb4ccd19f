// The geometry editor's state and its window-free work: the view (angles,
// zoom, grid, pan, working plane), the mapping between model points and
// picture units, the snaps, the hit tests, moving the selection with its
// undo store, and the drawing of the structure as a list of items that the
// window paints. The window (Cad) only mirrors its controls into this state
// and turns mouse and keys into mailbox codes.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "shell/lib/Vector.h"
#include "views/geometry/GeoDraw.h"

// The items of the editor picture, in picture units (y up).
using CadList = std::vector<GeoItem>;

// The state of one editor window; the controls' values are held here so
// that the logic reads one place, whatever widgets show them.
struct CadCore {
    // ---- view ----
    double PicHalf = 300;               // half-width of the picture's user scale
    int ViewPlane = -1;                 // 0 3D, 1 "Y Z", 2 "X Z", 3 "X Y"
    int ViewTheta = 80, ViewPhi = 280;  // degrees, 3D view
    double ViewSize = 1, ViewScale = 300;
    double PanX = 0, PanY = 0, PanZ = 0;  // metres
    double GridStep = 0.05;               // metres
    double SinT = 1, CosT = 0, SinP = 0, CosP = 1, CtCp = 0, CtSp = 0;
    int ScrSiz = 28;  // zoom bar: StepTab index, 38 (out) .. 20 (in)
    int ScrGrd = 29;  // grid bar: 31 (fine) .. 25 (coarse)
    static constexpr int kSizMin = 38, kSizMax = 20, kGrdMin = 31, kGrdMax = 25;
    std::array<std::string, 4> TxtPtr;  // 1..3: pointer readout / working plane, display unit

    // ---- modes and options (the form's check boxes and menu ticks) ----
    int EditAct = 0;  // 0 Select, 1 Add
    int ObjType = 1;  // 0 comment, 1 wires, 2 sources, 3 loads, 4 lines, 5 frequency, 6 ground
    bool SnapGridOn = true, SnapWireOn = true, KeepConOn = true;
    bool Ends = true, WireNr = false, TagNr = false, Segs = false, Ld5 = false, Hide = false;

    // ---- selection and drag ----
    int CurWire = 0, CurSeg = 0, CurSrc = 0, CurLoad = 0, CurLine = 0, LineEnd = 0;
    std::vector<int> WireSel;  // 1..WirCap: 0, 1 end 1, 2 end 2, 3 whole
    int SelCount = 0;
    int DragEnd = 1;
    int DragState = 0;
    bool RubberBand = false;
    int UndoDepth = 0;
    std::array<VecXYZ, 3> UndoVec{};  // 1 newest, 2 previous
    // What a committed move changes beside the ends: the wires' segment
    // counts, the auto-segmentation's marks on them and the tags and
    // segments of the cards that follow them (editors/geometry/CadOps.h).
    struct SegState {
        std::vector<int> segs, marks, refs;
    };
    std::array<std::array<SegState, 2>, 3> UndoSegs{};  // as UndoVec: before and after the move
    double MouseX = 0, MouseY = 0;
    int MouseShift = 0;
    int MaxTag = 0;
    int Cursor = 0;  // pointer shape: 0 arrow, 2 cross, 5 four-way, 6 diagonal, 10 up arrow

    // ---- operations ----
    bool NoAutoSeg = false;    // "No auto-segmentat.": stretched wires keep their count
    int ClipCount = 0;         // wires in the clipboard rows WirCap - ClipCount + 1 .. WirCap
    std::vector<int> CutRows;  // the rows the clipboard's wires stood in before a cut, ascending
    int CreateShape = 0;       // Create menu choice not yet drawn: 1 Rectangle .. 5 Radials
    int SplitLast = 2;         // the last answer of Split wire

    // ---- the view ----
    // Zoom and grid bars from the model size, pan and angles at their start.
    void InitView();
    // Angles, scale and grid pitch from the bars and angles.
    void SetupView();
    void Project(const VecXYZ& p, double& sx, double& sy) const;
    VecXYZ ScrToMod(double sx, double sy) const;
    void SnapGrid(VecXYZ& p) const;
    bool SnapWire(int w, VecXYZ& p) const;
    bool InPlane(int w) const;
    void Pan(double dx, double dy);
    // The fixed-axis working plane in metres (numeric prefix of its box).
    double PlanePos() const;
    // The pointer readout of the plane views.
    void PointerReadout();

    // ---- hit tests and moves ----
    bool SnapSeg(double x, double y, int& wire, int& seg) const;
    int EndAt(const VecXYZ& p, int w) const;
    int PickWire(int w, int& s, double tol, bool ends);
    int PickLine(int t, int& wire, int& seg, double tol) const;
    static void SetEnd(const VecXYZ& p, int w, int e);
    // Moves the selection from a to b (picture drag in model points); false
    // when refused: a committed move that brings the current wire's ends
    // within 2 pixels, or, typed (a value typed into a box), onto one place
    // whatever the zoom. Previews draw into list when given.
    bool MoveSel(const VecXYZ& a, const VecXYZ& b, bool snap, bool commit, CadList* list = nullptr,
                 bool typed = false);
    int KeepCon();
    void SetCon(int w, int e);
    void ResizeSel();
    // Takes the newest committed move back; false when none is stored.
    bool UndoMove();
    bool UndoEnabled = false;
    // Alt+C and Alt+D on the chosen end; false when nothing was done.
    bool ConnectEnd(int hitPart);
    bool DisconnectEnd(int hitPart);

    // ---- drawing ----
    // The whole picture: grid and axes, ground, wires, loads, lines, sources
    // and the current wire on top.
    void Redraw(CadList& list);
    void Line3(CadList& list, const VecXYZ& a, const VecXYZ& b, long colour, int width = 1) const;
    void Circle3(CadList& list, const VecXYZ& p, double r, long colour, bool filled) const;
    void Box3(CadList& list, const VecXYZ& p, double half, long colour, bool filled) const;
    void DrawGW(CadList& list, int w, int mark);
    void DrawEX(CadList& list, int i, bool selected);
    void DrawLD(CadList& list, int i, bool selected);
    void DrawTL(CadList& list, int i, bool selected);
    static int WirNum(int tag);
    // Segment s of a tag as the engine counts it (model/SegRef.h; tag 0 or
    // below: over all rows): its row w and its segment j on that row. For
    // drawing only: a segment past the tag's last is shown on that last one,
    // a tag that no wire bears on the last segment of the wire WirNum gives.
    static void SegOfTag(int tag, int s, int& w, int& j);
    // The same for end (1 or 2) of transmission line t.
    static void LineEndSeg(int t, int end, int& w, int& j);
};
