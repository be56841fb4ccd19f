// Segment references that follow the wires through an edit of the
// structure, for every editor that saves a deck: the cards that name a
// segment (EX, LD, TL, NT, CP, PT) by tag and number, or by number over the
// whole structure (tag 0), are numbered anew for the wires as they are
// after the edit, and a reference whose wire went is told apart.
//
// A structure is its wires in the engine's order, each with its tag, its
// segment count and a key that names the wire across the edit (a wire
// card's row, a copy's card with the copy's number and the wire it copies):
// a wire of the same key before and after is the same wire, whatever its
// place, tag or count now. Segments of a tag count over every wire that
// bears it, in order, as the engine counts them (model/SegRef.h).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "model/SegRef.h"

struct FollowWire {
    int tag = 0;
    int segs = 0;
    std::vector<long long> key;
};
using WireRun = std::vector<FollowWire>;

// Where segment s of a tag lies (tag 0: counted over all the wires): the
// wire's index and the segment on it, past the tag's last on its last
// wire; row -1 when no wire bears the tag or s is below 1.
SegPlace PlaceAmong(const WireRun& wires, int tag, long long s);
// The number of segment j of wire row among the segments of a tag (tag 0:
// among all of them).
long long NumberAmong(const WireRun& wires, int row, long long j, int tag);

// A reference followed from one structure to another.
struct Followed {
    bool gone = false;  // its wire is not in the structure after
    int tag = 0;        // the tag it names now (0 stays 0), else as before
    long long seg = 0;  // its number now, else as before
};
// Segment seg of tag as the structure before had it, in the structure
// after: on the same wire (found by its key) and the same segment on it,
// numbered anew over the tag's wires (the structure's for tag 0); a wire
// that took a new tag takes the reference along. On a wire whose count
// changed the reference keeps its place along it (keepPlace) or its number
// on it, and its place where that number is past the wire's new count. A
// number below 1, past the structure's end, or on a tag no wire
// bore stays as it is.
Followed Follow(const WireRun& before, const WireRun& after, int tag, long long seg, bool keepPlace);

// Segments first..last of a tag (1 or more each; a load's or a print
// card's range) followed: both ends as Follow has them (each keeping its
// place along a re-segmented wire with keepPlace) while their wires stay.
// Where the wire of an end went, the range keeps what is left of it: the
// first and the last of its segments on wires that stayed (those of the
// first such wire's tag now), numbered anew; gone only when nothing is left.
struct FollowedRange {
    bool gone = false;
    int tag = 0;
    long long first = 0, last = 0;
};
FollowedRange FollowRange(const WireRun& before, const WireRun& after, int tag, long long first,
                          long long last, bool keepPlace);

// The copies a GM, GR or GX card (line: its card text, fields as the deck
// reader cuts them) appends to the wires before it, as the engine makes
// them: tags incremented (tag 0 stays 0), each copy keyed by the card's key,
// its copy number and the key of the wire it copies. A GM of no copies
// moves the wires it takes instead, giving them their new tags. taken
// receives the wires the card copies or moves. False (nothing changed)
// when the copies would be more than room wires.
bool AddCopies(const std::string& card, const std::string& line, long long cardKey, WireRun& wires,
               std::size_t room, std::vector<std::size_t>* taken = nullptr);
