// Shared cells of the running program: the current model's names, the root
// folder and the flags through which the windows, the main loop and the
// runs hand work to each other. One owner (Cells.cpp); ResetCells restores
// the values a fresh start has, for tests.
#pragma once
#include <string>

// Folders end in "/". RootDir is the parent of the program's folder and the
// working folder; TempDir the folder of this process's own temporary files
// (GetTempDir).
extern std::string RootDir;
extern std::string TempDir;

// The current model file: folder (ending in "/"), base name, extension with
// its dot (compared in lower case by every reader).
extern std::string ModelDir;
extern std::string ModelName;
extern std::string ModelExt;

// Flags hold -1 for true and 0 for false, as the settings files store them.
extern int OutLoaded;     // the engine output of the current model has been read
extern int Reload;        // re-read at the end of the dispatch pass: 1 deck only, other non-zero as after opening
extern int DeckDirty;     // an editor holds unsaved changes to the deck
extern int EditorOpen;    // open editor: 0 none, 1 card editor, 2 geometry editor, 3 grid editor
extern int EditorChoice;  // editor F6 opens: 0 Notepad, 1 card, 2 geometry, 3 grid editor
extern int BatchMode;     // the batch runner is working; messages go to its grid
extern int OptNVar;       // optimizer variables; 0 not running, -1 convergence test
extern int AbortRun;      // set by the status window's Abort button
extern int RunEst;        // estimated engine run time in tenths of a second (0 unknown)
extern int MatchPend;     // matching element for the next Generate: 0 none, 1 stub/section, 2 network
extern int MatchTool;     // window F10 opens: 0 or 1 network calculator, 2 stub calculator
extern int SrcSel;        // row of SrcTab whose impedance the charts and matching tools use
extern int CurPat;        // pattern column shown (1..5 of FarPat), 3 total gain
extern int PolarNotation; // complex values as magnitude and angle (-1) or real and imaginary (0)
extern int ChartSmooth;   // the line chart draws its curves as natural cubic splines

// True in the build with the 3D view (ZemioX).
extern bool Has3DView;

void ResetCells();
