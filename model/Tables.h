// The model tables: the one antenna model the program works on. Each table is
// a set of parallel 1-based arrays (index 0 unused) with a capacity and a
// count; rows above the count carry no meaning for readers (the geometry
// editor keeps its copied and undone wires there). Lengths are metres after
// the deck's GS scale, frequencies MHz, angles degrees, impedances ohm.
//
// Deck mode (OutLoaded 0): one WireTab row per wire card and per copy made
// by GM, GR or GX. Segment mode (OutLoaded -1, after the output reader): one
// row per segment.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A two-dimensional array addressed (row, column), both 1-based; row and
// column 0 exist but are unused.
template <class T>
class Table2 {
public:
    Table2() = default;
    Table2(int rows, int cols) { assign(rows, cols); }
    // Sizes the array afresh, every element 0.
    void assign(int rows, int cols) {
        m_cols = static_cast<std::size_t>(cols) + 1;
        m_data.assign((static_cast<std::size_t>(rows) + 1) * m_cols, T{});
        m_rows = rows;
    }
    T& operator()(int row, int col) { return m_data[static_cast<std::size_t>(row) * m_cols + col]; }
    const T& operator()(int row, int col) const {
        return m_data[static_cast<std::size_t>(row) * m_cols + col];
    }
    int rows() const { return m_rows; }
    int cols() const { return static_cast<int>(m_cols) - 1; }

private:
    std::vector<T> m_data;
    std::size_t m_cols = 1;
    int m_rows = 0;
};

// Wire rows 1..WirCap.
struct WireTable {
    std::vector<double> X1, Y1, Z1;  // end 1, metres (all 0 for a GA or GH row)
    std::vector<double> X2, Y2, Z2;  // end 2, metres
    // Deck mode: -11001 (not determined). Segment mode: 0 free end, +k joined
    // to segment k, -k a junction, the segment itself (ground) or a patch.
    std::vector<int> Con1, Con2;
    std::vector<std::uint8_t> JnCnt1, JnCnt2;  // segment mode: junction entries at each end
    std::vector<int> Tag;                      // tag of the card (segment mode: of the segment)
    std::vector<int> Segs;                     // segment count, at least 1 (segment mode: 1)
    // Deck mode: the row's own number for a straight wire, minus it for an
    // arc or helix, as the card actions set it for copies. Segment mode: the
    // structure wire the segment belongs to.
    std::vector<int> Orig;
    std::vector<double> Rad;             // radius, metres
    std::vector<double> CurMag, CurPha;  // segment mode: current (A) and phase (degrees), first step
    std::vector<std::uint8_t>
        Flags;  // check marks: bits 0-1 segment check, 2-3 geometry check, 128 output reader

    // Resizes every field to rows 1..n, keeping rows 1..min(old, n); added
    // rows are 0.
    void resize(int n);
    int capacity() const { return static_cast<int>(Tag.size()) - 1; }
};

// Surface patches 1..MaxPatches.
struct PatchTable {
    // "P" arbitrary (centre, normal and area until SetPatch), "R" rectangular,
    // "T" triangular (corner 4 repeats corner 3), "Q" quadrilateral.
    std::vector<char> Shape;
    std::vector<int> Nx, Ny;  // SM subdivisions; 1 for SP and SC patches
    // Corners 1..4 (index 0 unused), metres.
    std::vector<std::array<double, 5>> X, Y, Z;

    void resize(int n);
    int capacity() const { return static_cast<int>(Shape.size()) - 1; }
};

// LD loads 1..MaxLoads.
struct LoadTable {
    std::vector<int> Type;           // LD type 0..7
    std::vector<int> Tag;            // 0: Seg1 and Seg2 count over the whole structure
    std::vector<int> Seg1, Seg2;     // segment numbers or codes; both 0 load the whole tag
    std::vector<double> V1, V2, V3;  // the card's F1, F2, F3

    void resize(int n);
    int capacity() const { return static_cast<int>(Tag.size()) - 1; }
};

// EX sources 1..MaxSources.
struct SrcTable {
    std::vector<int> Type;         // 0 or 5 voltage source, 6 current source
    std::vector<int> Tag, Seg;     // segment within the tag, or a segment code
    std::vector<double> VRe, VIm;  // volts
    std::vector<double> ZRe, ZIm;  // input impedance after a run, ohm

    void resize(int n);
};

// TL lines 1..MaxTrLines.
struct TlTable {
    std::vector<int> Z0;                       // whole ohms; negative for a crossed line
    std::vector<int> Tag1, Seg1, Tag2, Seg2;   // both ends
    std::vector<double> Len;                   // metres; 0 the straight distance between the ends
    std::vector<std::array<double, 3>> Shunt;  // [line][1..2] real shunt admittance at each end, siemens

    void resize(int n);
};

// The ends of the deck's NT (network) and CP (coupling) cards, one row per
// card in deck order, up to NtCpCap rows; a tag of 0 on the card is counted
// over the structure as read (like TlTab's ends). The engine gets the cards
// as written; the geometry editor numbers their ends anew after it
// re-segments or deletes wires, as it does for line ends.
struct NtCpTable {
    std::vector<std::string> Card;            // "NT" or "CP"
    std::vector<int> Tag1, Seg1, Tag2, Seg2;  // both ends

    void resize(int n);
};

// The matching network of the matching tools as a two-port, NetCap rows.
struct NetTable {
    std::vector<int> Tag1, Seg1, Tag2, Seg2;
    std::vector<std::array<double, 3>> Y11, Y12, Y22;  // [row][1..2] real, imaginary; siemens

    void resize(int n);
};

// Far-field points 1..point size.
struct FarPatTable {
    Table2<double> Ang;               // (point, 1..2) theta (surface wave: height, m) and phi, degrees
    Table2<double> Val;               // (point, 1..5) the five value columns
    Table2<float> Val2;               // (point, 2..5) axial ratio, tilt, E-theta and E-phi phase
    std::vector<std::uint8_t> Sense;  // 1 left, 2 linear, 3 right
    Table2<double> Ext{5, 3};         // (column 1..5, 1..3) theta, phi and value of the column's maximum
    Table2<double> Ext2{5, 2};        // (column 2..5, 1..2) minimum and maximum of a Val2 column
    // (column 1..5) whether Ext holds a maximum taken from a point read. A
    // flag, not a value: a listing may give any gain, the null of -999.99 dB
    // in every direction too. A column without one holds kNullGain.
    std::array<bool, 6> ExtRead{};

    void assign(int points);
    int points() const { return Ang.rows(); }
    // Whether column c's maximum is a level to scale and normalise to: read,
    // and above the null gain.
    bool HasLevel(int c) const;
};

// The engine lists a gain below its floor as -999.99 dB, a direction with
// no field; a maximum at or below this is no level.
constexpr double kNullGain = -990;

// Near-field points 1..point size.
struct NearFldTable {
    Table2<float> Pos;  // (point, 1..3) X, Y, Z, metres
    Table2<float> Val;  // (point, 1..5) field values
    // (component 1..4, 0..4): X, Y, Z of the component's maximum (metres),
    // its minimum and its maximum; components x, y, z and the total.
    Table2<double> Ext{4, 4};

    void assign(int points);
    int points() const { return Pos.rows(); }
};

extern WireTable WireTab;
extern PatchTable PatchTab;
extern LoadTable LoadTab;
extern SrcTable SrcTab;
extern TlTable TlTab;
extern NtCpTable NtCpTab;
extern NetTable NetTab;
extern FarPatTable FarPat;
extern NearFldTable NearFld;

// Capacities. WirCap has no setting (11001 at every model load, the engine
// size-class maximum after the engine choice); the others come from the
// settings file at start (keys MXPATC, MXLD, MXTL, MXEX, MXPNTS, MXFREQ).
extern int WirCap;
extern int MaxPatches;    // MXPATC, 128
extern int MaxLoads;      // MXLD, 30
extern int MaxTrLines;    // MXTL, 30
extern int MaxSources;    // MXEX, 30
extern int PntCap;        // MXPNTS, 6000 (32-bit)
extern int MaxFreqSteps;  // MXFREQ, 100
constexpr int NetCap = 1;
// More NT and CP cards than a deck written by hand holds; later ones are
// not kept (a deck of millions of them costs no memory).
constexpr int NtCpCap = 10000;

// Counts.
extern int WirCnt;    // wire rows in use, at most WirCap
extern int WirLines;  // structure wires as the engine numbers them
extern int PatCnt;
extern int LdCnt;
extern int TlCnt;
extern int NtCpCnt;  // rows of NtCpTab in use
extern int SrcCnt;
extern int PntCnt;   // pattern or near-field points loaded (32-bit)
extern int NrSteps;  // frequency steps of the run

// Ground and kernel (GndRec).
extern int GndType;            // -1 free space, 0 finite, 1 perfect, 2 Sommerfeld, 3 two-medium (GN 1 + GD)
extern int NRadl;              // radials of a radial ground screen; 0 none
extern double Epsr, Sig;       // ground permittivity and conductivity (S/m)
extern double Epsr2, Sig2;     // second medium (GD)
extern double Clt, Cht;        // GD distance and height of the second medium, metres
extern double RadLen, RadRad;  // radial length and radial wire radius, metres
extern int GeFlag;             // GE I1: 0 no ground, 1 wires at Z=0 joined to their image, -1 not joined
extern int NgfUse;             // flag: a GF card was read
extern int EkFlag;             // flag: extended thin-wire kernel
extern double Freq;            // MHz; the wavelength is 299.8 / Freq metres
extern bool FreqRead;          // flag: the deck the run preparation read last has an FR card

// Pattern request (PatReq).
extern int PatKind;                   // -9 none; 0.. RP mode; -1 NE, -2 NH, -3 NE/NH in spherical coordinates
extern int Xnda;                      // RP XNDA field; -9 when none was read
extern std::array<int, 3> GridCnt;    // RP theta, phi counts (and XNDA); NE/NH x, y, z counts
extern std::array<double, 3> PatAng;  // RP theta, phi steps (and RFLD); NE/NH x, y, z steps
extern std::string PatLine;           // the RP, NE or NH card line as read
extern int
    GenMode;  // Generate function: 1 deck unchanged, 2 far field, 3 sweep, 4 near field, 13/14 HF tables

// Model extents and scale (ModExt).
extern double ModSize;     // size the views scale to, metres; -1 before a read
extern double ZMin, ZMax;  // lowest and highest z, metres (ZMin never above 0 after a read)
extern double Tol;         // shortest straight-wire segment length / 1000, metres
extern double MaxArea;     // largest patch area of the listing, m^2; 0 after a deck read
// The grid editor's own length unit: metres per unit of its geometry grid,
// the factor of its scale panel. The loader leaves it alone: the deck's GS
// cards scale the model as it reads them (GsSteps).
extern double GsScale;

// The GS cards of the last read, in deck order: the wire rows read before
// each (WirCnt then) and the factor by which it scaled them, as the engine
// scales the structure built so far at each GS card (1 for a factor of 0 or
// less, which scales nothing). The SY pre-processor's partial view fills it
// too, counting its GW rows.
struct GsStep {
    int rows = 0;
    double factor = 1;
};
extern std::vector<GsStep> GsSteps;
// The product of the factors of the GS steps after wire row `row` was read:
// what took the numbers of the row's card to metres.
double GsFactorOf(int row);

// Sizes the wire table to wirCap rows and the patch and load tables to
// MaxPatches and MaxLoads rows, keeping rows 1..min(old, new) of each; lowers
// WirCnt (and PatCnt, LdCnt) to fit. patternFlag 0 or less clears PntCnt and
// gives the pattern tables one point; PntCap gives the active table (near
// field for PatKind -1 or -2, else far field) PntCap points, rebuilt empty
// unless it already has that size. When memory cannot be had nothing is
// changed, a message says so, and the answer is false.
bool DimArrays(int wirCap, int patternFlag);

// Sizes SrcTab, TlTab and NetTab from their capacities, as the settings
// reader does once at start (their rows are kept where they fit).
bool DimFixedTables();

// Everything as a fresh start has it: the capacities at their defaults,
// every count 0, the cells at their start values, WirCap 11001 and the tables
// sized by DimArrays and DimFixedTables. For the start-up and for tests.
void ResetModelTables();
