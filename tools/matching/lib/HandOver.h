// Handing a matching element to the next Generate run. The tools never edit
// the deck file: a network leaves its admittances in NetTab (MatchPend 2); a
// stub or section leaves its wires at the end of WireTab (tags 989, 995 to
// 999) and its lines in TlTab from row MaxTrLines downward, above TlCnt
// (MatchPend 1). The run preparation writes them into the engine's deck and
// moves the first source onto the element. No widgets.
#pragma once
#include <string>

#include "shell/lib/Vector.h"
#include "tools/matching/lib/StubMath.h"

// Tags of the matching elements.
enum MatchTag {
    kLine1Tag = 999,   // far end of line 1 (feed point toward the source)
    kStubTag = 998,    // far end of the stub or section; series stub: displaced copy of 999
    kCross1Tag = 997,  // series-stub loop
    kCross2Tag = 996,
    kSeriesEndTag = 995,  // far end of the series stub
    kFeedTag = 989,       // new source wire of a stub or section
    kNetFeedTag = 9999,   // new source wire of a network (made by the run preparation)
};

// Adds a one-segment wire in row index - 1 (index steps down), parallel to
// and as long as segment seg of the first wire tagged tag, offset metres
// away. Without a direction (zero vector) it hangs below a horizontal base
// wire; with one, it goes perpendicular to the base wire and that direction,
// never upward. Over a ground no wire ends below z = 0: it then goes the
// same distance sideways instead. Returns the offset direction (zero, and
// nothing written, for a base wire of length 0).
VecXYZ AddStubWire(int& index, int tag, int seg, int newTag, double offset, VecXYZ dir = {});

// The series-stub loop: a copy of the wire tagged tag offset below it
// (newTag) and the two wires joining their ends (newTag - 1, newTag - 2),
// in the three rows below index.
void InsWire(int& index, int tag, int seg, int newTag, double offset);

// Fills TlTab row index - 1 (index steps down): a line from segment seg1 of
// tag1 to segment 1 of tag2, shorted at end 2 when isShort.
void CreTL(int& index, int tag1, int seg1, int tag2, double len, int z0, bool isShort);

// A reserved tag that the model's own wires carry (not an element handed
// over before), or 0.
int ReservedTagInUse();

// "Use Network" with the network kind chosen (0 none): posts Generate;
// with a network, first checks the source and sets MatchPend 2. False
// (after a message, nothing changed) when refused.
bool UseNetwork(int kind);

// What "Use Stub" / "Use Section" reads from the stub window.
struct StubChoice {
    int kind = kParallelStub;             // StubKind
    int ab = 0;                           // solution: 0 none, 1 A open, 2 B open, 3 A short, 4 B short
    StubTexts texts;                      // the result boxes as they stand (the user may have edited them)
    double zsrc = 50;                     // "Z0 (rig/feed)"
    double z0Line = 50, vfLine = 0.66;    // line 1
    double z0Match = 75, vfMatch = 0.66;  // line 2
};

// "Use Stub" / "Use Section": builds the element in the tables, sets
// MatchPend 1 and posts Generate. With no solution chosen only posts
// Generate. False (after a message, nothing changed) when refused or
// cancelled.
bool UseStub(const StubChoice& c);
