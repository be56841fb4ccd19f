// Segment references of sources, loads, lines and networks. A segment field
// holds a segment code: 1 or more a plain segment number within the tag, 0
// no segment (a load: every segment of the tag), and a negative c a position
// of p percent along the wire, c = -(p x 100) - 1 with p to a hundredth of a
// percent (-1 the first segment, -5001 the middle, -10001 the last), which
// keeps its place when the wire's segment count changes.
//
// Segments of a tag count from 1 over every row that carries it, in row
// order, as the engine counts them: two wires of one tag (two GW cards, or a
// GM copy that keeps the tag) hold segments 1..n and n+1..n+m of it. Tag 0
// counts over the whole structure. Deck mode rows hold whole wires; in
// segment mode every row is one segment, so the same sums give row numbers.
#pragma once
#include <functional>
#include <string>

// Where a segment lies: a wire row and the segment on that row.
struct SegPlace {
    int row = 0;
    int seg = 0;
};

// Segment s of the tag (of the structure for tag 0). A segment past the
// tag's last lies on past the end of the tag's last row (seg above that
// row's count), one below 1 before the start of its first row; row is 0
// when no row carries the tag.
SegPlace SegOfTag(int tag, int s);

// The same for the pictures: a tag that no row carries is shown on the row
// TagIndex (model/GeoCards.h) gives, at segment s.
SegPlace ShownSeg(int tag, int s);

// The segment after p among the tag's (the structure's for tag 0): the next
// on its row, else the first of the next row that carries the tag; past the
// tag's last it goes on along the last row.
SegPlace NextSeg(int tag, SegPlace p);

// Every segment load i lies on, in order, as the pictures show it:
// segments Seg1..Seg2 of its tag (Seg2 below 1: to the tag's last) placed
// by ShownSeg and NextSeg, or, with Seg1 below 1, every segment of every
// row that bears the tag (each row for tag 0 or below; a tag that no row
// bears on the row ShownSeg gives). Stops when f returns false.
void EachLoadSeg(int i, const std::function<bool(const SegPlace&)>& f);

// The number within its tag of segment j of the row; for a row of tag 0
// the absolute number (tag 0 on a card counts over the structure).
int TagSegOf(int row, int j);
// The same counted among the segments of tag (tag 0: the structure's).
int TagSegOf(int row, int j, int tag);

// The segments of every row that carries the tag (of the structure for
// tag 0).
long long TagSegs(int tag);

// The segment of a wire of to segments that stands where segment j of the
// wire stood when it had from segments: the one nearest the old segment's
// centre, the first and the last staying first and last (as a position
// code keeps it).
int KeepPlace(int j, int from, int to);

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

// The segment of a wire of segs segments that a position code (negative)
// stands for.
int CodeSeg(int code, int segs);

// Absolute segment number n (over the whole structure) to the tag and the
// segment within it (TagSegOf); a number beyond the total stays on the last
// row's tag, beyond its count.
void SegToTag(int n, int& tag, int& s);

// Segment s of the tag as an absolute segment number (tag 0: s itself); 0
// when no wire carries the tag (reported, naming card, when card is given).
int TagToSeg(int tag, int s, const std::string& card = "");

// Length of a wire row, metres.
double WirLen(int row);

// True (after a message naming the card) when more than one wire row among
// rows first..last (1..WirCnt by default) carries the tag.
bool DupTag(const std::string& card, int tag, int first = 1, int last = -1);
