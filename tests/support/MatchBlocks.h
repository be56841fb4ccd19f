// The rows a matching stub or line section leaves in the model tables, as
// the stub calculator fills them: one-segment wires after the model's own
// rows and transmission lines counted down from MaxTrLines.
#pragma once
#include "model/Tables.h"

namespace testsupport {

// Wire row: one segment along Y from -halfWidth to +halfWidth at height z
// (metres), radius 1 mm.
inline void BlockWire(int row, int tag, double z, double halfWidth) {
    WireTab.Tag[row] = tag;
    WireTab.Segs[row] = 1;
    WireTab.X1[row] = WireTab.X2[row] = 0;
    WireTab.Y1[row] = -halfWidth;
    WireTab.Y2[row] = halfWidth;
    WireTab.Z1[row] = WireTab.Z2[row] = z;
    WireTab.Rad[row] = 0.001;
}

// Line row from segment seg1 of tag1 to segment 1 of tag2, with the real
// shunt admittances (siemens) at its two ends.
inline void BlockLine(int row, int tag1, int seg1, int tag2, int z0, double length, double shunt1,
                      double shunt2) {
    TlTab.Tag1[row] = tag1;
    TlTab.Seg1[row] = seg1;
    TlTab.Tag2[row] = tag2;
    TlTab.Seg2[row] = 1;
    TlTab.Z0[row] = z0;
    TlTab.Len[row] = length;
    TlTab.Shunt[row] = {0, shunt1, shunt2};
}

}  // namespace testsupport
