// The large timing decks through the grid editor and nec2c (several
// minutes; labelled "slow").
#include "GrdRoundTrip.h"

namespace grdtest {
namespace {

TEST_F(GrdRoundTrip, LargeDecksComputeAsBefore) {
    Check({"time-grid-1012.nec", "time-grid-1984.nec", "time-grid-3960.nec"});
}

}  // namespace
}  // namespace grdtest
