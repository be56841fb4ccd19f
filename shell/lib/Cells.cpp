/*
 * Defines the shared cells with their fresh-start values. ResetCells repeats those values by hand,
 * so a new cell or a changed start value belongs in both places.
 */
#include "shell/lib/Cells.h"

std::string RootDir;
std::string TempDir;
std::string ModelDir;
std::string ModelName;
std::string ModelExt;
int OutLoaded = 0;
int Reload = 0;
int DeckDirty = 0;
int EditorOpen = 0;
int EditorChoice = 0;
int BatchMode = 0;
int OptNVar = 0;
int AbortRun = 0;
int RunEst = 0;
int MatchPend = 0;
int MatchTool = 0;
int SrcSel = 1;
int CurPat = 3;
int PolarNotation = 0;
int ChartSmooth = 0;
bool Has3DView = false;

// Has3DView stays as it is, since it describes the build, not a run.
void ResetCells() {
    RootDir.clear();
    TempDir.clear();
    ModelDir.clear();
    ModelName.clear();
    ModelExt.clear();
    OutLoaded = Reload = DeckDirty = EditorOpen = EditorChoice = BatchMode = 0;
    OptNVar = AbortRun = RunEst = MatchPend = MatchTool = PolarNotation = ChartSmooth = 0;
    SrcSel = 1;
    CurPat = 3;
}
