// The Generate pipeline: one engine run of the current model for the
// generator function the Generate dialog stored (GenMode with the pattern
// request of run/ChkGen.h). It reads the deck for the run (the loader
// writes the working deck out/<short name>.inp), rewrites the deck's
// control cards for the function, starts the engine and leaves its listing
// as out/<ModelName>.out for the output reader.
#pragma once
#include <functional>
#include <string>
#include <vector>

// -1 when the engine ran and its listing lies in out/<ModelName>.out; 0
// when there was nothing to do (the model is a listing), a step failed
// (it has told the user) or the user cancelled.
int GenRun();

// Whether the last GenRun refused the deck before it read anything of it
// (model/SyConv.h, RunDeckTaken): its box has said why, and the tables,
// and so every window, hold what they held before the run; out/ holds no
// working deck of the model (UnranDeck).
bool GenRunRefusedUnread();

// A run that does not reach the engine (refused, or stopped at a question)
// leaves nothing in out/: it removes its working deck, and the load that
// shows the model again after it reads the deck through that same file. An
// UnranDeck made as that load begins takes the working deck the last
// GenRun left so and removes it again as it goes; made after a run that
// reached the engine, or a second time, it does nothing. A deck refused
// unread (GenRunRefusedUnread) is shown again by no load in the main
// window, but by the batch runner's load of its last row: one made where
// no load follows only forgets the deck, which is gone already.
class UnranDeck {
public:
    UnranDeck();
    ~UnranDeck();
    UnranDeck(const UnranDeck&) = delete;
    UnranDeck& operator=(const UnranDeck&) = delete;

private:
    std::string m_path;
};

// The control cards of the working deck rewritten for GenMode: the
// frequency (a single one: the one the deck computes at first, or the
// Generate dialog's), pattern or near-field request, the "CM forw:"
// direction line before CE, the EN card and everything after a second
// pattern card left out, cards of unknown names left out (IsUnknownCard),
// print suppression ("PQ -1", "PT -1") before multi-step runs, a sweep
// appended where function 3 or 14 needs it. Empty lines are dropped. Reads
// and writes the shared cells as a run does: NrSteps, PntCnt, PatKind, the
// ground values of the GN card, Freq, PatDist (at least 1 m for a surface
// wave) and, in function 14, GridXYZ[1].
std::vector<std::string> GenCards(const std::vector<std::string>& deck);

// The windows the pipeline uses, installed by the shell: the status window
// shown for the run and unloaded after it, the geometry window redrawn
// after the geometry check, and the propagation link that functions 13 and
// 14 continue into. Empty functions are skipped.
struct GenRunLink {
    std::function<void()> showStatus;
    std::function<void()> unloadStatus;
    std::function<void()> redrawGeometry;
    std::function<void()> runIts;
};
void SetGenRunLink(GenRunLink link);
