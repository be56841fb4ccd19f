// The segments of a deck's wires, computed from its geometry cards as nec2c
// computes them, but with the digits the deck gives: nec2c prints its
// segmentation rows with four decimals, which turns a 0.01 mm radius into 0
// and -0.21875 into -0.2188. The listing rewrite writes these values in
// place of the printed ones where they agree with them.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "run/adapter/DeckText.h"

namespace adapter {

// One row of nec2c's segmentation table: the segment's centre, length and
// radius in metres, its orientation in degrees (alpha above the XY plane,
// beta from the X axis) and its tag.
struct SegmentData {
    double x = 0, y = 0, z = 0, length = 0, alpha = 0, beta = 0, radius = 0;
    long tag = 0;
};

// How far the geometry of a deck was followed.
enum class DeckGeometry {
    Followed,     // every segment computed
    NotFollowed,  // a geometry nec2c would refuse, or a card not followed here (GF)
    Beyond,       // more segments than the largest engine size (kLargestEngineSize)
};

// The segments of a deck, or none where its geometry was not followed.
struct DeckRows {
    std::vector<SegmentData> segments;
    DeckGeometry geometry = DeckGeometry::NotFollowed;
};

// The segments of the deck in nec2c's order, from the cards GW (with GC), GA,
// GH, GM, GR, GX, GS and GE (ground ends moved onto the ground), read the way
// nec2c reads them. Patches (SP, SM with their SC lines) add no segments. A
// deck whose geometry nec2c would refuse, that holds a card not followed
// here (GF), or that asks for more segments than any engine size takes,
// gives no rows: the listing's own numbers stand then. The segments a card
// adds are counted before any is made, so a deck asking for a billion
// segments costs no more than its text; the deck is read a line at a time,
// so one of millions of comment lines costs no more than a line.
DeckRows DeckSegments(DeckText& deck);
DeckRows DeckSegments(std::string_view deck);

// The segment's centre, length, angles and radius, in that order, when each
// of the seven numbers nec2c printed for it agrees with them to the printed
// digits. An angle may stand a turn away (180 where nec2c printed -180: the
// same direction); it is given on nec2c's side.
bool AgreesWithPrinted(const SegmentData& s, const std::array<std::string_view, 7>& printed,
                       std::array<double, 7>& values);

}  // namespace adapter
