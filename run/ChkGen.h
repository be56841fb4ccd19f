// The pattern request of a Generate run: the cells the Generate dialog (and
// the optimizer window) store, the check of their direction, sector and
// sweep fields, the RP card built from them, and the frequency presets of
// the dialog's frequency box.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/lib/Typed.h"

// Function 3: [0] start, [1] stop, [2] step frequency, MHz. Function 4: the
// near-field grid, metres: X start, stop, step in [0..2], Y in [3..5], Z in
// [6..8]. Functions 1, 13 and 14: [0] main-beam phi in the dialog's angle
// style, [1] beam bearing (degrees clockwise from north), [2] the "Run NEC"
// tick (1 or 0). The frequency chosen in the dialog for functions 2 and 13
// is GenFreq (model/SyConv.h).
extern std::array<double, 9> GridXYZ;
// Far-field resolution, degrees; 0 asks only for the forward and backward
// directions.
extern double AngRes;
// The RP card's gain normalisation GNOR.
extern double PatNorm;
// The pattern slice shown: [0] theta index, [1] phi index (1-based indexes
// of FarPat, the one the slice runs along stored negated; a theta index of
// -999 means no slice), [2] vertical-plane flag (-1 a vertical cut).
extern std::array<int, 3> CurSlice;

// The texts of the direction, sector and sweep boxes of the window that
// asks for the check (the Generate dialog or the optimizer window).
struct GenFields {
    bool resEnabled = false;        // TxtRes enabled: the sector boxes count
    std::array<std::string, 2> dT;  // TxtdT(0..1): theta half-widths, forward and backward
    std::array<std::string, 2> dP;  // TxtdP(0..1): phi half-widths
    std::string backT, backP;       // TxtT(1), TxtP(1): the backward direction as shown
    std::array<std::string, 3> fr;  // TxtFr(0..2): sweep start, stop, step, MHz
};

// What sweep box i takes (0 start, 1 stop, 2 step): a number of MHz above
// 0, named by the row and column of the box.
TypedRange SweepRange(int i);

// Takes the sector half-widths (SecN), the backward direction and, in
// function 3, the sweep (GridXYZ[0..2]) from the fields. mode is the
// pattern option: 3 gain only, 2 vertical cut, others the rest. FwdThe and
// FwdPhi must hold the forward direction. -1 when taken; 0 after a message
// box (never routed to the batch grid).
int ChkGen(const GenFields& fields, int mode);

// The RP card of a far-field request from the pattern request (FwdThe ..
// BackPhi, AngRes, PatKind, SwZ, GndType): option 1 one horizontal cut, 2
// one vertical cut, others the whole grid; xnda the XNDA field, whose last
// digit above 0 (averaging) halves the theta range; distance RFLD (metres)
// and normalisation GNOR appear only when not 0; fields separated by sep.
// Sets PntCnt to the points the card asks for and the vertical-plane flag
// of CurSlice.
std::string MakeRP(int option, int xnda, double distance, double norm, std::string_view sep);

// Fills list with the frequency presets (MHz) and returns the index of the
// entry to select: the preset equal to Freq, or else FmtNum(Freq, 6), which
// is put first.
int FillFreqs(std::vector<std::string>& list);

// Start values of the cells above.
void ResetGenRequest();

// The generator settings that the Generate dialog stores, as one value: a
// copy taken before the cells change (the dialog's handlers and every deck
// read write some of them) puts them back with Restore.
struct GenRequest {
    int genMode, patOpt, surfWave, patKind, xnda, optMode;
    double angRes, patDist, swZ, genFreq, fwdThe, fwdPhi, backThe, backPhi, secThe, secPhi;
    std::array<double, 9> grid;
    std::array<int, 5> secN;

    static GenRequest Take();
    void Restore() const;
};
