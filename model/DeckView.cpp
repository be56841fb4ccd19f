/*
 * Keeps the texts and request flags that a model load leaves for the windows, with two replaceable
 * callbacks: one out to the windows, one in from the card editor. The segment count and grid
 * captions are composed here from the tables and PatKind, and NotifyDeckView lets the hook's owner
 * pick them up. With no callback installed, a notification does nothing and the editor's deck is
 * empty.
 */
#include "model/DeckView.h"

#include <algorithm>
#include <utility>

#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/ModelChoices.h"
#include "shell/lib/StartTables.h"

DeckViewRecord DeckView;
int PatViewReset = 0, GeoViewReset = 0, ChartReset = 0, View3DReset = 0, CadViewReset = 0;
int CmpPatCnt = 0;
std::string CmpPatFile;
std::vector<std::string> EdLstTmp;

namespace {

// A static inside the function is built at its first use, so a hook can be installed even while
// other globals are still being initialised.
std::function<void(DeckEvent)>& Hook() {
    static std::function<void(DeckEvent)> hook;
    return hook;
}

std::function<std::vector<std::string>()>& EditorDeck() {
    static std::function<std::vector<std::string>()> deck;
    return deck;
}

}  // namespace

void SetDeckViewHook(std::function<void(DeckEvent)> hook) { Hook() = std::move(hook); }

void NotifyDeckView(DeckEvent event) {
    if (Hook()) Hook()(event);
}

void SetCardEditorDeck(std::function<std::vector<std::string>()> deck) { EditorDeck() = std::move(deck); }

std::vector<std::string> CardEditorDeck() {
    return EditorDeck() ? EditorDeck()() : std::vector<std::string>{};
}

void ModelReadBegins() {
    PatViewReset = GeoViewReset = ChartReset = View3DReset = CadViewReset = -1;
    if (OptNVar == 0) StartModelChoices(ModelDir + ModelName + ModelExt);
}

long long SegTotal() {
    long long sum = 0;
    for (int row = 1; row <= WirCnt; ++row) sum += WireTab.Segs[row];
    // The cast makes the product 64-bit before it is formed, so large Nx and Ny do not overflow
    // int.
    for (int p = 1; p <= PatCnt; ++p) sum += static_cast<long long>(PatchTab.Nx[p]) * PatchTab.Ny[p];
    return sum;
}

int CntSegs() {
    const long long sum = SegTotal();
    // The text and the red mark use the full sum; only the returned value is capped, before it is
    // narrowed to int.
    DeckView.TxtNrsegs = std::to_string(sum);
    DeckView.NrsegsRed = sum > kLargestEngineSize;
    return static_cast<int>(std::min<long long>(sum, kLargestEngineSize));
}

void RangeLabs() {
    auto& v = DeckView;
    if (PatKind == -1 || PatKind == -2) {  // a spherical near field (-3) shows no rows
        v.Lab = {"   X", "   Y", "   Z"};
        v.RangeRows = 3;
    } else if (PatKind >= 0) {
        v.Lab = {PatKind == 1 ? "Hgh" : "Theta", "Phi", ""};
        v.RangeRows = 2;
    } else {
        v.Lab = {};
        v.RangeRows = 0;
    }
}

void ClearRanges() {
    auto& v = DeckView;
    for (auto* row : {&v.Lab, &v.txtStart, &v.txtStop, &v.txtCount, &v.txtStep}) *row = {};
    v.RangeRows = 0;
}

void ResetDeckView() {
    DeckView = {};
    PatViewReset = GeoViewReset = ChartReset = View3DReset = CadViewReset = 0;
    CmpPatCnt = 0;
    CmpPatFile.clear();
    EdLstTmp.clear();
    Hook() = nullptr;
    EditorDeck() = nullptr;
}
