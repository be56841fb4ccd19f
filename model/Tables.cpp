/*
 * Holds the one model as global tables, with their capacities and counts in separate variables,
 * and does the sizing. DimArrays and DimFixedTables build resized copies first and move them into
 * the live tables only once the resizing has succeeded, then lower any count that exceeds its new
 * capacity. ResetModelTables restores the start values, empties the tables and calls both, so the
 * capacities must be set before the sizing. GsFactorOf stands apart from this and only reads the
 * scale steps.
 */
#include "model/Tables.h"

#include <new>
#include <utility>

#include "shell/lib/Messages.h"

// The tables start without even the unused row 0, so capacity() is -1 and the first DimArrays call
// finds a difference and sizes them.
WireTable WireTab;
PatchTable PatchTab;
LoadTable LoadTab;
SrcTable SrcTab;
TlTable TlTab;
NtCpTable NtCpTab;
NetTable NetTab;
FarPatTable FarPat;
NearFldTable NearFld;

int WirCap = 11001;
int MaxPatches = 128;
int MaxLoads = 30;
int MaxTrLines = 30;
int MaxSources = 30;
int PntCap = 6000;
int MaxFreqSteps = 100;

int WirCnt = 0;
int WirLines = 0;
int PatCnt = 0;
int LdCnt = 0;
int TlCnt = 0;
int NtCpCnt = 0;
int SrcCnt = 0;
int PntCnt = 0;
int NrSteps = 0;

int GndType = -1;
int NRadl = 0;
double Epsr = 0, Sig = 0;
double Epsr2 = 0, Sig2 = 0;
double Clt = 0, Cht = 0;
double RadLen = 0, RadRad = 0;
int GeFlag = 0;
int NgfUse = 0;
int EkFlag = 0;
// With this value the wavelength, 299.8 / Freq, is exactly 1 m.
double Freq = 299.8;
bool FreqRead = false;

int PatKind = -9;
int Xnda = -9;
std::array<int, 3> GridCnt{};
std::array<double, 3> PatAng{};
std::string PatLine;
int GenMode = 0;

double ModSize = -1.0;
double ZMin = 0, ZMax = 0;
double Tol = 0;
double GsScale = 1.0;
double MaxArea = 0;
std::vector<GsStep> GsSteps;

namespace {

// Rows 1..n of every field: n + 1 elements, row 0 unused.
template <class... V>
void ResizeAll(int n, V&... fields) {
    const auto size = static_cast<std::size_t>(n) + 1;
    (fields.resize(size), ...);
}

}  // namespace

// Every vector of the struct must be listed: capacity() looks at Tag alone, so a field left out
// would stay short unnoticed and be indexed past its end.
void WireTable::resize(int n) {
    ResizeAll(n, X1, Y1, Z1, X2, Y2, Z2, Con1, Con2, JnCnt1, JnCnt2, Tag, Segs, Orig, Rad, CurMag, CurPha,
              Flags);
}

void PatchTable::resize(int n) { ResizeAll(n, Shape, Nx, Ny, X, Y, Z); }

void LoadTable::resize(int n) { ResizeAll(n, Type, Tag, Seg1, Seg2, V1, V2, V3); }

void SrcTable::resize(int n) { ResizeAll(n, Type, Tag, Seg, VRe, VIm, ZRe, ZIm); }

void TlTable::resize(int n) { ResizeAll(n, Z0, Tag1, Seg1, Tag2, Seg2, Len, Shunt); }

// Neither DimArrays nor DimFixedTables calls this, and a reset leaves NtCpTab without rows, so it
// must be resized before a row is written.
void NtCpTable::resize(int n) { ResizeAll(n, Card, Tag1, Seg1, Tag2, Seg2); }

// A step counts for a row when the row was already there at the GS card. With steps of 3 rows,
// factor 2, and 5 rows, factor 0.5, row 2 gets 2 x 0.5 = 1, row 4 gets 0.5 and row 6 stays at 1.
double GsFactorOf(int row) {
    double factor = 1;
    for (const GsStep& step : GsSteps)
        if (step.rows >= row) factor *= step.factor;
    return factor;
}

void NetTable::resize(int n) { ResizeAll(n, Tag1, Seg1, Tag2, Seg2, Y11, Y12, Y22); }

// Clears the points only; Ext, Ext2 and ExtRead keep their contents.
void FarPatTable::assign(int points) {
    Ang.assign(points, 2);
    Val.assign(points, 5);
    Val2.assign(points, 5);
    Sense.assign(static_cast<std::size_t>(points) + 1, 0);
}

// The range test comes first because c indexes ExtRead, which has elements 0 to 5. A maximum of
// -999.99 was read but is still no level, being below -990.
bool FarPatTable::HasLevel(int c) const { return c >= 1 && c <= 5 && ExtRead[c] && Ext(c, 3) > kNullGain; }

void NearFldTable::assign(int points) {
    Pos.assign(points, 3);
    Val.assign(points, 5);
}

namespace {

// A table resized in a copy, so that a failed allocation leaves the live
// table untouched.
template <class T>
bool Resized(const T& table, int rows, T& out) {
    // On false, out is still empty, so the caller must not move it into the live table.
    if (table.capacity() == rows) return false;
    out = table;
    out.resize(rows);
    return true;
}

// Names the wire count that was asked for, not the one in force, and the points meant for the
// active pattern table.
void ReportNoMemory(int wirCap, int points) {
    MsgOut("Not enough memory for the model tables (" + std::to_string(wirCap) + " wires, " +
               std::to_string(MaxPatches) + " patches, " + std::to_string(MaxLoads) + " loads, " +
               std::to_string(points) + " pattern points).",
           48, "");
}

}  // namespace

bool DimArrays(int wirCap, int patternFlag) {
    const bool nearActive = PatKind == -1 || PatKind == -2;
    const int points = patternFlag <= 0 ? 1 : PntCap;
    // The active table gets the points, the other one point. Each table is
    // judged by its own size: which one is active may have changed since the
    // last call (a run of another kind), and a table left at full size would
    // be taken for one already sized by the next read.
    const int farPoints = nearActive ? 1 : points;
    const int nearPoints = nearActive ? points : 1;
    WireTable wires;
    PatchTable patches;
    LoadTable loads;
    FarPatTable far;
    NearFldTable near;
    bool newWires = false, newPatches = false, newLoads = false;
    // Going from a far-field to a near-field read with PntCap 6000 changes both: FarPat shrinks
    // from 6000 points to 1 and NearFld grows from 1 to 6000.
    const bool newFar = FarPat.points() != farPoints;
    const bool newNear = NearFld.points() != nearPoints;
    try {
        newWires = Resized(WireTab, wirCap, wires);
        newPatches = Resized(PatchTab, MaxPatches, patches);
        newLoads = Resized(LoadTab, MaxLoads, loads);
        if (newFar) {
            far.assign(farPoints);
            // The new table starts with empty extremes, so those already found are carried over by
            // hand; the move below would otherwise wipe them.
            far.Ext = FarPat.Ext;
            far.Ext2 = FarPat.Ext2;
            far.ExtRead = FarPat.ExtRead;
        }
        if (newNear) near.assign(nearPoints);
    } catch (const std::bad_alloc&) {
        // The copies are dropped and the live tables stay as they were; WirCap is set to the rows
        // the wire table really has.
        WirCap = WireTab.capacity();
        ReportNoMemory(wirCap, points);
        return false;
    }
    // Moving hands over the storage without allocating, so no table can be exchanged while another
    // fails for lack of memory.
    if (newWires) WireTab = std::move(wires);
    if (newPatches) PatchTab = std::move(patches);
    if (newLoads) LoadTab = std::move(loads);
    if (newFar) FarPat = std::move(far);
    if (newNear) NearFld = std::move(near);
    WirCap = wirCap;
    // Counts above a lowered capacity would address rows that no longer exist.
    if (WirCnt > WirCap) WirCnt = WirCap;
    if (PatCnt > MaxPatches) PatCnt = MaxPatches;
    if (LdCnt > MaxLoads) LdCnt = MaxLoads;
    if (patternFlag <= 0)
        PntCnt = 0;
    else if (PntCnt > PntCap)
        PntCnt = PntCap;
    return true;
}

bool DimFixedTables() {
    SrcTable sources = SrcTab;
    TlTable lines = TlTab;
    NetTable net = NetTab;
    try {
        // There is no test for an unchanged size as in DimArrays: each call rebuilds all three
        // tables, keeping the rows that fit.
        sources.resize(MaxSources);
        lines.resize(MaxTrLines);
        net.resize(NetCap);
    } catch (const std::bad_alloc&) {
        MsgOut("Not enough memory for " + std::to_string(MaxSources) + " sources and " +
                   std::to_string(MaxTrLines) + " transmission lines.",
               48, "");
        return false;
    }
    SrcTab = std::move(sources);
    TlTab = std::move(lines);
    NetTab = std::move(net);
    // With 12 sources and a capacity lowered to 10, the count becomes 10 and rows 11 and 12 are
    // gone.
    if (SrcCnt > MaxSources) SrcCnt = MaxSources;
    if (TlCnt > MaxTrLines) TlCnt = MaxTrLines;
    return true;
}

void ResetModelTables() {
    MaxPatches = 128;
    MaxLoads = 30;
    MaxTrLines = 30;
    MaxSources = 30;
    PntCap = 6000;
    MaxFreqSteps = 100;
    WirCnt = WirLines = PatCnt = LdCnt = TlCnt = NtCpCnt = SrcCnt = PntCnt = NrSteps = 0;
    GndType = -1;
    NRadl = GeFlag = NgfUse = EkFlag = 0;
    Epsr = Sig = Epsr2 = Sig2 = Clt = Cht = RadLen = RadRad = 0;
    Freq = 299.8;
    FreqRead = false;
    PatKind = Xnda = -9;
    GridCnt = {};
    PatAng = {};
    PatLine.clear();
    GenMode = 0;
    ModSize = -1.0;
    ZMin = ZMax = Tol = MaxArea = 0;
    GsScale = 1.0;
    GsSteps.clear();
    // Start from empty tables so no row of an earlier model survives.
    WireTab = {};
    PatchTab = {};
    LoadTab = {};
    SrcTab = {};
    TlTab = {};
    NtCpTab = {};
    NetTab = {};
    FarPat = {};
    NearFld = {};
    DimFixedTables();
    // Emptying WireTab above is what makes this call size it: with 11001 rows still in place,
    // Resized would see no difference and keep the old wires. It also sets WirCap.
    DimArrays(11001, 0);
}
