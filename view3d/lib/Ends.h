// Wire-end classification: which ends of the structure tubes get a flat
// cap or a ball at the highest quality, and the automatic quality level
// that keeps the structure within half of the scene budget.
#pragma once
#include <vector>

// Flags per row: 1 cap at end 1, 2 ball at end 1, 4 cap at end 2, 8 ball
// at end 2. Rows 1..max(1, WirCnt); entry 0 unused.
using EndClassTab = std::vector<int>;
extern EndClassTab EndClass;

// Sizes ends to rows 1..max(1, WirCnt), fills them and sets Ctl3D.ScrQA's
// value to the quality level (0, 1 or 2) for the budget MaxVtx / MaxIdx.
void WireEnds(EndClassTab& ends);
// True when rows i and c run in line (or c is beyond the wire table, or
// both belong to one structure wire).
bool WirParal(int i, int c);
