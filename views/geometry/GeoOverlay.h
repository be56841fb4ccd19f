// What the geometry window draws on and beside the wires: the current
// display of every row (bars standing on the segments and the envelope
// through their tips), and the excitation sources, transmission lines and
// loads placed on their segments, counted over every row of their tags as
// the engine counts them. All of it goes through the drawing list's
// members, which hold every coordinate within +-1e8.
#pragma once
#include "shell/lib/Vector.h"
#include "views/geometry/GeoDraw.h"

// The current display, fed row by row in table order during one pass over
// the wire table (rows the window hides are not fed). It carries the
// previous bar tip and step from row to row to draw each wire's envelope.
class CurrentBars {
public:
    CurrentBars(GeoList& list, const GeoShow& show) : m_list(list), m_show(show) {}

    // The bar (spoke) and envelope steps of row i, in WinCol slot 10. A row
    // of zero length has no direction: it gets neither, and the envelope
    // carries on with the next row.
    void Row(int i);

private:
    GeoList& m_list;
    const GeoShow& m_show;
    VecXYZ m_prevTip;
    VecXYZ m_step;
    bool m_prevStarted = false;
};

// The two unit vectors across a row of direction d (normalised): e1 =
// unit(d x r), e2 = unit(d x e1), with r = (0, 0, -1), or for a nearly
// vertical row (-1, 0, 0), or (0, -1, 0) when orient is set.
void CurrentFrame(const VecXYZ& d, bool orient, VecXYZ& e1, VecXYZ& e2);

// Sources (open circles, WinCol slot 3), transmission lines (two rungs,
// slot 4, not when either end lies on the program's own tags of 9800 and
// more) and loads (filled squares, slot 5; wire-conductivity loads as
// width-2 lines, slot 6; loads on the whole structure and conductivity
// loads only while show.Loads is set), in that order.
void AddFeeds(GeoList& list, const GeoShow& show);
