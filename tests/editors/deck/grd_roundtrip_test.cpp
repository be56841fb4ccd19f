// Every listing deck of the shared test data and the decks of the mends,
// read and written by the grid editor, compute what they computed before.
#include "GrdRoundTrip.h"

namespace grdtest {
namespace {

TEST_F(GrdRoundTrip, DecksComputeAsBefore) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(testsupport::DataPath("grd"))) {
        const std::string name = entry.path().filename().string();
        // The large timing decks are judged by their model tables
        // (grd_deck_test): the engine would take minutes on them.
        if (entry.path().extension() == ".nec" && name.compare(0, 10, "time-grid-") != 0)
            names.push_back(name);
    }
    for (const char* small : {"time-grid-112.nec", "time-grid-480.nec", "time-grid-480-gn2.nec"})
        names.push_back(small);
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 40u);
    Check(names);
}

}  // namespace
}  // namespace grdtest
