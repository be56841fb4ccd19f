/*
 * Copies a fixed list of global cells into one heap block and later assigns the copies back. Three
 * functions bind the globals as tuples of references; taking reads through them and restoring
 * writes through them, so both follow the same lists. A global missing from the lists keeps
 * whatever the later read left in it.
 */
#include "run/ListingState.h"

#include <array>
#include <string>
#include <tuple>

#include "model/CurRange.h"
#include "model/DeckView.h"
#include "model/GeoFields.h"
#include "model/Tables.h"
#include "run/MainFields.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"

namespace {

// The cells of the read as references, in one order for taking and for
// putting back.
auto Tables() {
    return std::tie(WireTab, PatchTab, LoadTab, SrcTab, TlTab, NetTab, FarPat, NearFld, FreqTab, DeckView,
                    MainFields, GeoFields, PatLine, StepUnit, ModelName, ModelExt, EngineExe, GridCnt, PatAng,
                    SecN);
}
auto Counts() {
    return std::tie(WirCap, WirCnt, WirLines, PatCnt, LdCnt, TlCnt, SrcCnt, PntCnt, NrSteps, GndType, NRadl,
                    GeFlag, NgfUse, EkFlag, PatKind, Xnda, PatShape, OutLoaded, PatViewReset, GeoViewReset,
                    ChartReset, View3DReset, CadViewReset, RunCount, RunShown, PatStep);
}
auto Values() {
    return std::tie(Epsr, Sig, Epsr2, Sig2, Clt, Cht, RadLen, RadRad, Freq, ModSize, ZMin, ZMax, Tol, GsScale,
                    MaxArea, CurMin, CurMax, PhaMin, PhaMax, PowScale, FwdThe, FwdPhi, BackThe, BackPhi,
                    SecThe, SecPhi, FwdGain, BackGain, RearGain, PatDist, SwZ);
}

// A tuple of copies of the cells referred to.
template <class Tuple>
auto Copied(Tuple refs) {
    // Binding as auto& reaches the globals themselves; make_tuple then decays the references, so
    // the result holds values.
    return std::apply([](auto&... cells) { return std::make_tuple(cells...); }, refs);
}

}  // namespace

struct ListingState::Cells {
    // Types are deduced from the lists, so a cell added there needs no change here.
    decltype(Copied(Tables())) tables;
    decltype(Copied(Counts())) counts;
    decltype(Copied(Values())) values;
};

ListingState::ListingState() = default;
ListingState::ListingState(ListingState&&) noexcept = default;
ListingState& ListingState::operator=(ListingState&&) noexcept = default;
// Defaulted here because unique_ptr must see Cells complete to delete it.
ListingState::~ListingState() = default;

ListingState ListingState::Take() {
    ListingState state;
    state.m_cells.reset(new Cells{Copied(Tables()), Copied(Counts()), Copied(Values())});
    return state;
}

void ListingState::Restore() const {
    // Empty after being moved from; then nothing is changed.
    if (!m_cells) return;
    // Assigning to the temporary tuple of references writes each global. The copies remain, so
    // restoring can be repeated.
    Tables() = m_cells->tables;
    Counts() = m_cells->counts;
    Values() = m_cells->values;
}
