// The source and load grid: the model's EX sources and LD loads, one row
// each, in the main window (the whole model) and in the wire information
// window (one wire or segment). Before a run the rows show what the deck
// says; once the engine output is read (OutLoaded -1) they show results:
// each source's impedance, voltage, power and SWR, each load's impedance,
// the voltage across it and the power it takes, scaled to the power setting.
#pragma once

namespace platform {
class Grid;
}

// Fills grid. selection below 0 lists the whole model; otherwise a WireTab
// row (a wire) before a run, a segment number after it. A non-zero setup
// rebuilds the column headers first; setup 0 only refreshes, and does
// nothing when the selection is the one the grid was last filled for (the
// remembered selection is shared by every grid). Changes nothing in the
// model but the current of a listed source's segment, set to 0 when the
// listing held no currents.
void FillExLd(platform::Grid& grid, int selection, int setup);

// Forgets the remembered selection, as at start; for tests.
void ResetFillExLd();
