// The geometry editor's wire-data grid on an 11,000-wire model (the wire
// count of the deck benchmark): filling the grid from WireTab and writing
// it back, on the real window.
#include <benchmark/benchmark.h>

#include "editors/geometry/Cad.h"
#include "editors/geometry/CadCore.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/lib/Cells.h"

namespace {

constexpr int kWires = 11000;

// A grid of short vertical wires, 100 to a row 1 m apart, and the editor
// opened on its grid page.
Cad& GridEditor() {
    ResetModelTables();
    WireTab.resize(kWires + 1);
    WirCap = kWires;
    for (int i = 1; i <= kWires; ++i) {
        const double x = (i - 1) % 100, y = (i - 1) / 100;
        CadCore::SetEnd({x, y, 0}, i, 1);
        CadCore::SetEnd({x, y, 1}, i, 2);
        WireTab.Tag[i] = i;
        WireTab.Segs[i] = 1;
        WireTab.Rad[i] = 0.001;
    }
    WirCnt = kWires;
    Freq = 14;
    Cad& cad = Cad::Load();
    cad.CmdTyp_Click(0);
    return cad;
}

void BM_CadGrdLoad(benchmark::State& state) {
    Cad& cad = GridEditor();
    for (auto _ : state) {
        cad.GrdLoad();
        if (cad.GrdE->Rows() != kWires + 2) state.SkipWithError("the grid does not hold the model");
    }
    platform::ScriptedDialogs dialogs;
    DeckDirty = 0;
    Cad::Unload();
}
BENCHMARK(BM_CadGrdLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_CadGrdUnload(benchmark::State& state) {
    Cad& cad = GridEditor();
    for (auto _ : state) {
        cad.GrdUnload();
        if (WirCnt != kWires) state.SkipWithError("the write-back lost wires");
    }
    platform::ScriptedDialogs dialogs;
    DeckDirty = 0;
    Cad::Unload();
}
BENCHMARK(BM_CadGrdUnload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
