// libFuzzer target: mutated pattern files through the pattern-file import
// (ImportPFBytes), read into compare column 2 of a loaded 37 x 73 grid
// (theta 0..180, phi 0..360 in 5-degree steps) with the point capacity of
// a fresh start. The column asked for follows the input's length, so every
// record code is taken now and then. Any crash, hang or sanitizer report is
// a fault; what the columns hold is the unit tests' business.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "model/DeckView.h"
#include "run/Results.h"
#include "shell/lib/Settings.h"
#include "views/pattern/lib/ModPF.h"

namespace {

constexpr int kTheta = 37, kPhi = 73;

void SetUpOnce() {
    static const bool done = [] {
        RootDir = fuzzsupport::Folder();
        ResetSettings();
        FarPat.assign(PntCap);
        ResetResults();
        return true;
    }();
    (void)done;
}

// The loaded pattern's grid and angles, as the reader leaves them.
void LoadedGrid() {
    GridCnt = {kTheta, kPhi, 0};
    PatAng = {5, 5, 0};
    PatShape = 0;
    PntCnt = kTheta * kPhi;
    for (int j = 1; j <= kPhi; ++j)
        for (int i = 1; i <= kTheta; ++i) {
            FarPat.Ang(PatIndex(i, j), 1) = (i - 1) * 5.0;
            FarPat.Ang(PatIndex(i, j), 2) = (j - 1) * 5.0;
        }
    DeckView.txtCount = {"37", "73", ""};
    DeckView.txtStep = {"5", "5", ""};
    CmpCount = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetUpOnce();
    LoadedGrid();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportPFBytes(bytes, "fuzz.pf", static_cast<int>(size % 5) + 1);
    return 0;
}
