// Everything a read of an output listing writes (model tables, results,
// pattern request, the main and geometry windows' texts), taken aside as a
// whole, so that a read can be taken back. The pattern window reads another
// run's listing to compare it on trial, and puts the run it had back when
// it refuses that listing.
#pragma once
#include <memory>

class ListingState {
public:
    // The state as it is now.
    static ListingState Take();
    // Puts the state taken back in place.
    void Restore() const;

    ListingState(ListingState&&) noexcept;
    ListingState& operator=(ListingState&&) noexcept;
    ~ListingState();

private:
    struct Cells;
    ListingState();
    std::unique_ptr<Cells> m_cells;
};
