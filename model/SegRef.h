// Segment references of sources, loads, lines and networks. A segment field
// holds a segment code: 1 or more a plain segment number within the tag, 0
// no segment (a load: every segment of the tag), and a negative c a position
// of p percent along the wire, c = -(p x 100) - 1 with p to a hundredth of a
// percent (-1 the first segment, -5001 the middle, -10001 the last), which
// keeps its place when the wire's segment count changes.
//
// Segments of a tag count from 1 along the rows that carry it, starting at
// the tag's first row. Deck mode rows hold whole wires; in segment mode every
// row is one segment, so the same sums give row numbers.
#pragma once
#include <string>

// The first row 1..WirCnt whose tag is tag; 0 when no row carries it.
int TagRow(int tag);

// The segment code of a segment field's text: "p%" a position, otherwise the
// number, turned into a position while auto-segmentation (setting ASEG) is
// on, so that it keeps its place when the run re-segments the wire. Tag 0 cannot
// hold a position: that is reported and gives 0. card names the deck card
// (EX, LD, TL, NT) in the message about a tag that no wire carries.
int GetSegNr(int tag, const std::string& text, const std::string& card = "");

// The code of segment s within the tag: the rounded percent position of the
// segment's centre. 0 for tag 0, s below 1, or a tag that no wire carries
// (reported, naming card, when card is given).
int SegCode(int tag, int s, const std::string& card = "");

// The segment within the tag that a code stands for; 0 for tag 0, a code
// that is not negative, or a tag that no wire carries (reported, naming card,
// when card is given).
int PctSeg(int tag, int code, const std::string& card = "");

// Absolute segment number n (over the whole structure) to the tag and the
// segment within it. Consecutive rows of one tag count as one wire; a number
// beyond the total stays on the last row's tag, beyond its count.
void SegToTag(int n, int& tag, int& s);

// Segment s of the tag as an absolute segment number; 0 when no wire carries
// the tag (reported, naming card, when card is given).
int TagToSeg(int tag, int s, const std::string& card = "");

// Length of a wire row, metres.
double WirLen(int row);

// True (after a message naming the card) when more than one wire row carries
// the tag.
bool DupTag(const std::string& card, int tag);
