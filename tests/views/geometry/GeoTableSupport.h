// A wire table filled row by row, distinct colours in the window's slots,
// and helpers that find items of the drawing list at model points: what the
// tests of the geometry window's drawing lists share.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "model/CurRange.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "views/geometry/GeoDraw.h"

namespace geotab {

// One WireTab row; rows carrying a current are made with Current.
struct Row {
    VecXYZ a, b;
    int tag = 1;
    int orig = 1;
    int segs = 1;
    int con1 = 0, con2 = 0;
    int flags = 0;
    int jn1 = 0, jn2 = 0;
    double mag = 0, pha = 0;  // amperes, degrees
};

// A one-segment row of the wire orig with the current mag at phase pha.
inline Row Current(VecXYZ a, VecXYZ b, int tag, int orig, double mag, double pha = 0) {
    Row r{a, b, tag, orig};
    r.mag = mag;
    r.pha = pha;
    return r;
}

// Fills WireTab rows 1.. and sets WirCnt.
inline void SetRows(const std::vector<Row>& rows) {
    WirCnt = static_cast<int>(rows.size());
    for (int i = 1; i <= WirCnt; ++i) {
        const Row& r = rows[i - 1];
        WireTab.X1[i] = r.a.x, WireTab.Y1[i] = r.a.y, WireTab.Z1[i] = r.a.z;
        WireTab.X2[i] = r.b.x, WireTab.Y2[i] = r.b.y, WireTab.Z2[i] = r.b.z;
        WireTab.Tag[i] = r.tag;
        WireTab.Orig[i] = r.orig;
        WireTab.Segs[i] = r.segs;
        WireTab.Con1[i] = r.con1;
        WireTab.Con2[i] = r.con2;
        WireTab.Flags[i] = static_cast<std::uint8_t>(r.flags);
        WireTab.JnCnt1[i] = static_cast<std::uint8_t>(r.jn1);
        WireTab.JnCnt2[i] = static_cast<std::uint8_t>(r.jn2);
        WireTab.CurMag[i] = r.mag;
        WireTab.CurPha[i] = r.pha;
    }
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelTables();
        ResetCells();
        ResetResults();
        LengthUnit = 0;
        AngStyle = 0;
        WinCol = {};
        for (int i = 0; i < 32; ++i) WinCol[i] = 0x010101 * (i + 1);  // slot i is colour (i+1)(i+1)(i+1)
        GndType = -1;
        ModSize = 5;
        view.Reset();
        show.MarkUnit = 2;
    }
    void TearDown() override {
        ResetModelTables();
        ResetCells();
        ResetResults();
        WinCol = {};
    }

    static long Slot(int i) { return WinCol[i]; }

    static std::vector<GeoItem> Of(const std::vector<GeoItem>& items, GeoItem::Kind kind, long colour) {
        std::vector<GeoItem> out;
        for (const GeoItem& i : items)
            if (i.kind == kind && i.colour == colour) out.push_back(i);
        return out;
    }
    // The line joins the projections of a and b (either way round).
    bool Joins(const GeoItem& item, const VecXYZ& a, const VecXYZ& b) const {
        const UserPt u = view.Proj3D(a), v = view.Proj3D(b);
        const auto same = [](double p, double q) { return std::abs(p - q) < 1e-9; };
        return (same(item.x1, u.x) && same(item.y1, u.y) && same(item.x2, v.x) && same(item.y2, v.y)) ||
               (same(item.x1, v.x) && same(item.y1, v.y) && same(item.x2, u.x) && same(item.y2, u.y));
    }
    bool At(const GeoItem& item, const VecXYZ& p) const {
        const UserPt u = view.Proj3D(p);
        const double x = item.kind == GeoItem::Box ? (item.x1 + item.x2) / 2 : item.x1;
        const double y = item.kind == GeoItem::Box ? (item.y1 + item.y2) / 2 : item.y1;
        return std::abs(x - u.x) < 1e-9 && std::abs(y - u.y) < 1e-9;
    }

    GeoView view;
    GeoShow show;
};

}  // namespace geotab
