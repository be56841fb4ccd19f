#include "shell/WindowChoices.h"

#include <algorithm>
#include <functional>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "shell/M.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/ModelChoices.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/FrmStb.h"
#include "tools/optimizer/Op.h"
#include "views/charts/ImChart.h"
#include "views/charts/Sm.h"
#include "views/charts/lib/Touchstone.h"
#include "views/geometry/G.h"
#include "views/pattern/NearCall.h"
#include "views/pattern/P.h"

namespace {

bool Between(int value, int low, int high) { return value >= low && value <= high; }

// The source rows the loaded model has (at least the one the charts read).
bool SourceWithin() { return Between(SrcSel, 1, std::max(1, std::min(SrcCnt, MaxSources))); }

// The far-field cut and the near-field plane lie in the loaded field's grid
// (a reset asked for sets them at the pattern window's next entry).
bool PatternCutWithin() {
    if (PatViewReset != 0 || PntCnt == 0) return true;
    if (PatKind >= 0) {
        const FarDisplay& s = P::State();
        return Between(s.ThetaIdx, 1, std::max(1, GridCnt[0])) &&
               Between(s.PhiIdx, 1, std::max(1, GridCnt[1]));
    }
    if (PatKind != -1 && PatKind != -2) return true;
    const NearDisplay& s = NearState();
    if (!Between(s.NfNormal, 1, 3)) return false;
    for (std::size_t a = 0; a < 3; ++a)
        if (!Between(s.NfPos[a], 1, std::max(1, GridCnt[a]))) return false;
    return true;
}

// The matching windows copy the feed of the run they open on: another
// model's feed, and an element handed over for another model, go. Their
// unload hands control to the geometry window; the code waiting stays.
void DropMatching() {
    const int waiting = KeyQueue[0];
    FrmNet::Unload();
    FrmStb::Unload();
    KeyQueue[0] = waiting;
    MatchPend = 0;
}

bool MatchingWithin() {
    const FrmNet* network = FrmNet::IfLoaded();
    const FrmStb* stub = FrmStb::IfLoaded();
    return (!network || !network->FileSince()) && (!stub || !stub->FileSince());
}

}  // namespace

void InstallModelChoices() {
    const auto add = [](const char* name, std::function<void(bool)> start, std::function<bool()> within) {
        AddModelChoice({name, std::move(start), std::move(within)});
    };
    add(
        "source (line chart, Smith chart, matching, gnuplot export)", [](bool) { SrcSel = 1; }, SourceWithin);
    add(
        "line chart: cursor step",
        [](bool) {
            ChartReset = -1;
            ImState().CursorStep = 0;
        },
        [] { return ChartReset != 0 || Between(ImState().CursorStep, 0, SweepSteps()); });
    add(
        "pattern window: cut", [](bool) { PatViewReset = -1; }, PatternCutWithin);
    add(
        "pattern window: captions",
        [](bool) {
            if (P* pattern = P::IfLoaded()) pattern->ClearCaptions();
        },
        [] {
            const P* pattern = P::IfLoaded();
            return !pattern || OutLoaded != 0 || !pattern->PatternCaptions();
        });
    add(
        "geometry window: selected wire", [](bool) { GeoViewReset = -1; },
        [] { return GeoViewReset != 0 || Between(G::State().SelWire, 0, WirCnt); });
    add(
        "Smith chart: steps and points", [](bool) { Sm::Unload(); },
        [] {
            const Sm* smith = Sm::IfLoaded();
            return !smith || !smith->ReadSince();
        });
    add(
        "matching: feed and element",
        [](bool another) {
            if (another) DropMatching();
        },
        MatchingWithin);
    add(
        "optimizer: model",
        [](bool another) {
            if (another) Op::Unload();
        },
        [] {
            const Op* optimizer = Op::IfLoaded();
            return !optimizer || OptNVar != 0 || !optimizer->FileSince();
        });
    add(
        "main window: values",
        [](bool) {
            if (M* main = M::IfLoaded()) main->ClearValues();
        },
        [] {
            const M* main = M::IfLoaded();
            return !main || OutLoaded != 0 || !main->ShowsValues();
        });
}
