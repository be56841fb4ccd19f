/*
 * Turns the wire model, the ground and the loaded results into a flat list of items in user
 * coordinates, and paints such a list on a picture box. The Add functions append to a GeoList,
 * which projects model points through its view and stamps each text with the colour and weight set
 * at that moment. Items are painted in list order, so whatever is added later covers what came
 * before. StructurePass walks the wire table once for the rows and again for the junction counts,
 * reading the global tables and the switches in GeoShow. The legend, background and caption
 * functions work from the same globals, so tables and switches must agree when a redraw starts.
 */
#include "views/geometry/GeoDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "model/CurRange.h"
#include "model/Tables.h"
#include "platform/ui/PicBox.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/ChartMath.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "views/geometry/GeoOverlay.h"

using Vector::WirEnd;

namespace {

// WinCol slots of the geometry window.
enum Slot {
    kBackground = 0,
    kAxis = 1,
    kWires = 2,
    kSelected = 7,
    kOpenEnds = 8,
    kJunctions = 9,
    kErrors = 12,
    kWarnings = 13,
    kGround = 14,
};

// Flags bits of a WireTab row.
constexpr int kSegError = 1, kSegWarning = 2, kGeoError = 4, kGeoWarning = 8;

constexpr int kHiddenTag = 9800;     // tags of the program's own wires
constexpr double kCoordLimit = 1e8;  // user units
constexpr double kSegMark = 1.2;     // radius of a segment mark, in MarkUnit
constexpr double kEndMark = 1.5;     // radius of end, junction and selection marks

long Col(int slot) { return WinCol[slot]; }

// Each coordinate is limited on its own, so a line to a very distant point can change its slope:
// (4e8, 1e8) becomes (1e8, 1e8).
double Limit(double v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

VecXYZ Mid(const VecXYZ& a, const VecXYZ& b) { return Vector::VecScl(0.5, Vector::VecAdd(a, b)); }

// a + t (b - a)
VecXYZ Along(const VecXYZ& a, const VecXYZ& b, double t) {
    // t = 0 gives a and t = 1 gives b; the patch grid and the segment division points both step t
    // from one end to the other.
    return Vector::VecAdd(a, Vector::VecScl(t, Vector::VecSub(b, a)));
}

}  // namespace

void GeoList::DrawLin(const VecXYZ& p1, const VecXYZ& p2, long colour, int width) {
    const UserPt a = m_view.Proj3D(p1), b = m_view.Proj3D(p2);
    GeoItem item;
    item.x1 = Limit(a.x);
    item.y1 = Limit(a.y);
    item.x2 = Limit(b.x);
    item.y2 = Limit(b.y);
    item.colour = colour;
    // A width of 0 or less is stored as 1.
    item.width = std::max(width, 1);
    m_items.push_back(std::move(item));
}

void GeoList::DrawBox(const VecXYZ& p, double h, long colour, bool filled) {
    // The half-size is applied after projection, so the square stays upright and keeps its size
    // whatever the view angles are.
    const UserPt c = m_view.Proj3D(p);
    GeoItem item;
    item.kind = GeoItem::Box;
    item.x1 = Limit(c.x - h);
    item.y1 = Limit(c.y - h);
    item.x2 = Limit(c.x + h);
    item.y2 = Limit(c.y + h);
    item.colour = colour;
    item.filled = filled;
    m_items.push_back(std::move(item));
}

void GeoList::DrawCirc(const VecXYZ& p, double r, long colour, bool filled, long fill) {
    const UserPt c = m_view.Proj3D(p);
    GeoItem item;
    item.kind = GeoItem::Circle;
    item.x1 = Limit(c.x);
    item.y1 = Limit(c.y);
    item.r = r;
    item.colour = colour;
    item.filled = filled;
    // The default is resolved here, so the painter can use fill as it stands. The marker is -1
    // because 0 is a real colour, black.
    item.fill = fill == -1 ? colour : fill;
    m_items.push_back(std::move(item));
}

void GeoList::PrintAt(const VecXYZ& p, const std::string& text) {
    const UserPt c = m_view.Proj3D(p);
    GeoItem item;
    item.kind = GeoItem::Text;
    item.x1 = c.x;
    item.y1 = c.y;
    // Colour and weight are copied into the item, so a later SetTextColour or SetBold leaves texts
    // already in the list unchanged.
    item.colour = m_textColour;
    item.bold = m_bold;
    item.text = text;
    m_items.push_back(std::move(item));
}

// ---- legend, axes and ground ----

std::string CurUnit(double amperes, double& scale) {
    // The scale is the divisor for printing: 0.25 A gives "mA" and 0.001, so it prints as 250.
    // Zero falls in the first branch and gives "uA".
    if (amperes < 0.001) {
        scale = 0.000001;
        return "uA";
    }
    if (amperes < 1) {
        scale = 0.001;
        return "mA";
    }
    scale = 1;
    return "Amp";
}

namespace {

// The legend of the far-field overlay's colours (the checked Frgb item).
GeoLegend FarLegend(const GeoShow& show) {
    GeoLegend legend;
    legend.Shown = true;
    switch (show.FarColour) {
        case 1: {
            double scale = 1;
            legend.Unit = FldUnit(PatKind != 1 && CurPat < 4, show.PatHigh, scale);
            legend.Low = show.PatLow;
            legend.High = show.PatHigh;
            legend.K = ScaleK;
            break;
        }
        case 2: {
            // The polarisation columns of FarPat.Val2 are 2..5: axial ratio,
            // tilt, E-theta phase, E-phi phase.
            const bool phase = PatKind == 1 || CurPat > 3;
            // The phase case reduces to CurPat held at 2 or more, so CurPat 4 reads column 4 and 5
            // reads column 5. The other case is always column 3, the tilt.
            const int column = 2 + (phase ? std::max(CurPat, 2) - 2 : 1);
            legend.Unit = phase ? "Phase" : "Tilt";
            legend.Low = FarPat.Ext2(column, 1);
            legend.High = FarPat.Ext2(column, 2);
            break;
        }
        case 3:
            legend.Unit = "Ratio";
            legend.Low = FarPat.Ext2(2, 1);
            legend.High = FarPat.Ext2(2, 2);
            break;
        case 4:
            legend.Unit = "Sense";
            // The range is fixed and not taken from the pattern, so the colours mean the same for
            // every pattern.
            legend.Low = -1;
            legend.High = 1;
            break;
        default:
            legend.Shown = false;
    }
    return legend;
}

GeoLegend CurrentLegend(const GeoShow& show) {
    GeoLegend legend;
    // The unit follows the largest current after power scaling, and CurUnit writes the matching
    // divisor straight into the legend. The phase branch below has to set both again, since
    // degrees are printed undivided.
    legend.Unit = CurUnit(CurMax * PowScale, legend.Divisor);
    if (show.MagColour) {
        legend.Shown = true;
        legend.Low = CurMin * PowScale;
        legend.High = CurMax * PowScale;
        legend.K = show.CurLogK;
    } else if (show.PhaColour) {
        legend.Shown = true;
        legend.Unit = "deg.";
        legend.Divisor = 1;
        legend.Low = PhaMin;
        legend.High = PhaMax;
    }
    return legend;
}

}  // namespace

// With the overlay on, the current legend is left out even if a current colour is ticked; RowStyle
// likewise keeps the wires in their plain colour then.
GeoLegend ChooseLegend(const GeoShow& show) { return show.Pattern ? FarLegend(show) : CurrentLegend(show); }

long GeoBackColour(const GeoShow& show) {
    if (!OutLoaded) return Col(kBackground);
    // The clamp keeps the lookup inside the table whatever ColMax holds.
    const auto& top = ColTab[std::clamp(ColMax, 0, static_cast<int>(ColTab.size()) - 1)];
    // All three components must reach 200: (255, 255, 210) counts as pale, (255, 255, 0) does not.
    // A pale top colour would hardly show on white, hence the grey.
    const bool paleTop = top[0] >= 200 && top[1] >= 200 && top[2] >= 200;
    return show.MagColour && paleTop ? kGeoLightGrey : kGeoWhite;
}

void AddFrame(GeoList& list, const GeoLegend& legend) {
    // Text colour and weight are set before the early return, so the texts that follow do not
    // inherit an unset state when there is no legend.
    list.SetTextColour(Col(kAxis));
    list.SetBold(false);
    if (!legend.Shown) return;
    const GeoView& view = list.View();
    const double rad = view.ViewRad;
    // The legend stays at fixed user coordinates: a panned picture carries
    // it along.
    const std::vector<ChartItem> chart =
        LegendItems(-0.95 * rad, -0.85 * rad, -0.94 * rad, 0.8 * rad, legend.Low, legend.High, legend.Divisor,
                    legend.K, 2 * rad, -2 * rad);
    if (chart.empty()) return;  // nothing, not even the unit, for an empty range
    for (const ChartItem& c : chart) {
        GeoItem item;
        item.kind = c.kind == ChartItem::Box ? GeoItem::Box : GeoItem::Text;
        item.x1 = c.x1;
        item.y1 = c.y1;
        item.x2 = c.x2;
        item.y2 = c.y2;
        item.filled = true;
        // Boxes keep the colour of their step on the scale; the value texts take the list's text
        // colour.
        item.colour = item.kind == GeoItem::Box ? c.colour : list.TextColour();
        item.text = c.text;
        list.Add(std::move(item));
    }
    GeoItem unit;
    unit.kind = GeoItem::Text;
    unit.x1 = view.Left();
    unit.y1 = 0.9 * rad;
    unit.colour = list.TextColour();
    unit.text = legend.Unit;
    list.Add(std::move(unit));
}

void AddAxes(GeoList& list) {
    // Each axis runs from the origin in the positive direction only, for half of AxisLen, the same
    // length AxisCaption prints.
    const double half = list.View().AxisLen / 2;
    const std::array<VecXYZ, 3> ends{{{half, 0, 0}, {0, half, 0}, {0, 0, half}}};
    const std::array<const char*, 3> names{"X", "Y", "Z"};
    list.SetTextColour(Col(kAxis));
    list.SetBold(true);
    for (int i = 0; i < 3; ++i) {
        list.DrawLin({}, ends[i], Col(kAxis));
        list.PrintAt(ends[i], names[i]);  // a line leaves the position at its end
    }
    // Back to normal weight, or the wire numbers and junction counts added later would come out
    // bold.
    list.SetBold(false);
}

void AddGround(GeoList& list) {
    const double axis = list.View().AxisLen;
    // Proportional to the axis length, so the gap looks the same at any model size: an axis length
    // of 20 m puts the ground 0.01 m below zero.
    const double z0 = -0.0005 * axis;  // just below the ground plane
    const long colour = Col(kGround);
    if (NRadl > 0) {
        for (int i = 1; i <= NRadl; ++i) {
            // The angle runs from +y towards +x. With four radials, i = 1 is 90 degrees and lies
            // along +x, and i = 4 closes the circle on +y. The 360.0 keeps the division from being
            // done in integers.
            const double a = i * 360.0 / NRadl * DegToRad;
            list.DrawLin({0, 0, z0}, {RadLen * std::sin(a), RadLen * std::cos(a), z0}, colour);
        }
        // Radials replace the square, and GndType is not looked at when there are any.
        return;
    }
    if (GndType < 0) return;  // free space
    // The square reaches past the axis ends: for an axis length of 20 m the axes end at 10 m and
    // the square's sides lie at 12 m.
    const double h = 0.6 * axis;
    const VecXYZ tl{-h, h, z0}, tr{h, h, z0}, br{h, -h, z0}, bl{-h, -h, z0};
    list.DrawLin(tl, tr, colour);
    list.DrawLin(tr, br, colour);
    list.DrawLin(br, bl, colour);
    list.DrawLin(bl, tl, colour);
    if (GeFlag == 1) {
        list.DrawLin(tl, br, colour);
        list.DrawLin(tr, bl, colour);
    }
}

// ---- structure ----

namespace {

// One pass over the wire table.
class StructurePass {
public:
    // The list and the switches are held by reference and must outlive the pass. With engine
    // output loaded, a table row stands for one segment instead of a whole wire, and that choice
    // holds for the entire pass.
    StructurePass(GeoList& list, const GeoShow& show)
        : m_list(list), m_show(show), m_segMode(OutLoaded != 0), m_unit(show.MarkUnit) {}

    void Run() {
        // Patches go in first, so the wires are painted over their grid.
        DrawPatches();
        CurrentBars bars(m_list, m_show);
        for (int i = 1; i <= WirCnt; ++i) {
            // A skipped row does not become m_prev either, so it has no say in where the next wire
            // starts.
            if (WireTab.Tag[i] >= kHiddenTag) continue;
            DrawRow(i);
            if (m_show.CurMode > 0) bars.Row(i);
        }
        // The counts wait until every row is in the list; printed row by row, they could be
        // covered by the lines and marks of later rows.
        if (m_show.Junc) DrawJunctionCounts();
    }

private:
    void DrawPatches() {
        for (int i = 1; i <= PatCnt; ++i) {
            auto corner = [&](int c) { return VecXYZ{PatchTab.X[i][c], PatchTab.Y[i][c], PatchTab.Z[i][c]}; };
            const VecXYZ c1 = corner(1), c2 = corner(2), c3 = corner(3), c4 = corner(4);
            // A malformed count of 0 or less shows the outline alone.
            const int nx = std::max(PatchTab.Nx[i], 1), ny = std::max(PatchTab.Ny[i], 1);
            // nx cells need nx + 1 lines, so k runs up to and including nx: Nx = 4 draws lines at
            // 0, 0.25, 0.5, 0.75 and 1. The first and last are two sides of the outline, and the
            // loop below adds the other two.
            for (int k = 0; k <= nx; ++k) {
                const double t = double(k) / nx;
                m_list.DrawLin(Along(c1, c2, t), Along(c4, c3, t), Col(kGround));
            }
            for (int k = 0; k <= ny; ++k) {
                const double t = double(k) / ny;
                m_list.DrawLin(Along(c1, c4, t), Along(c2, c3, t), Col(kGround));
            }
        }
    }

    // The row's colour and width: selection, then check errors, then check
    // warnings, then the plain or current colour.
    void RowStyle(int i, long& colour, int& width) const {
        // Segment flags count at all times, geometry flags only while GeoCheck is on. Flags 6, a
        // segment warning plus a geometry error, shows as an error with the switch on and as a
        // warning with it off.
        const int flags = WireTab.Flags[i];
        // The width for selected and flagged rows; the plain branch lowers it to 1.
        width = 3;
        if (i == m_show.SelWire) {
            colour = Col(kSelected);
        } else if ((flags & kSegError) || ((flags & kGeoError) && m_show.GeoCheck)) {
            colour = Col(kErrors);
        } else if ((flags & kSegWarning) || ((flags & kGeoWarning) && m_show.GeoCheck)) {
            colour = Col(kWarnings);
        } else {
            width = 1;
            colour = Col(kWires);
            if (m_show.Pattern) return;
            // Magnitude wins if both colour switches are on, as in CurrentLegend. It uses the
            // legend's own limits and compression, so wire and legend colours match; phase is
            // scaled linearly with 0.5.
            if (m_show.MagColour)
                colour = SchemeColour(ScalePos(CurMin, CurMax, std::abs(WireTab.CurMag[i]), m_show.CurLogK));
            else if (m_show.PhaColour)
                colour = SchemeColour(ScalePos(PhaMin, PhaMax, WireTab.CurPha[i], 0.5));
        }
    }

    static long SchemeColour(double f) { return std::lround(ColRgb[ColIdx(f)]); }

    void DrawRow(int i) {
        const VecXYZ p1 = WirEnd(i, 1), p2 = WirEnd(i, 2);
        long colour = 0;
        int width = 1;
        RowStyle(i, colour, width);
        // In segment mode a flagged row in the plain colour is not drawn:
        // the output reader marks the segments at line ends that way.
        if (!(m_segMode && colour == Col(kWires) && WireTab.Flags[i] != 0))
            m_list.DrawLin(p1, p2, colour, width);
        // True for the first row of a run with the same Orig: for 1, 1, 1, 2, 2 it holds at rows 1
        // and 4. It must be worked out before m_prev moves on to this row.
        const bool starts = m_prev == 0 || WireTab.Orig[m_prev] != WireTab.Orig[i];
        const bool numbers = m_show.WireNumbers || m_show.TagNumbers;
        if (numbers) DrawNumber(i, p1, p2, starts);
        if (m_show.Segments || numbers) DrawSegMarks(i, p1, p2, starts);
        m_prev = i;
        // End 1 gets an open circle and end 2 a filled one, so the wire's direction can be seen.
        if (i == m_show.SelWire) {
            m_list.DrawCirc(p1, kEndMark * m_unit, Col(kWires), false);
            m_list.DrawCirc(p2, kEndMark * m_unit, Col(kWires), true);
        }
        DrawEndMarks(i, p1, p2, colour);
    }

    // The wire or tag number; in segment mode once per wire, at the middle
    // of the wire's two ends.
    void DrawNumber(int i, const VecXYZ& p1, const VecXYZ& p2, bool starts) {
        const int label = m_show.TagNumbers ? WireTab.Tag[i] : WireTab.Orig[i];
        // Here each row is a whole wire, so every row carries its own number. Labels of 0 or less
        // are not printed.
        if (!m_segMode) {
            if (label > 0) m_list.PrintAt(Mid(p1, p2), std::to_string(label));
            return;
        }
        if (!starts) return;
        // Walks to the last adjoining row of the same wire; the WirCnt test comes first, so no row
        // past the table is read. Three segments covering 0 to 3 m put the number at 1.5 m.
        int last = i;
        while (last < WirCnt && WireTab.Orig[last + 1] == WireTab.Orig[i]) ++last;
        if (label > 0) m_list.PrintAt(Mid(p1, WirEnd(last, 2)), std::to_string(label));
    }

    void DrawSegMarks(int i, const VecXYZ& p1, const VecXYZ& p2, bool starts) {
        const double r = kSegMark * m_unit;
        const long colour = Col(kWires);
        if (m_segMode) {
            // A filled dot marks where a wire starts and open circles mark its later segments.
            // With only numbers switched on, just the starts are marked.
            if (m_show.Segments || starts) m_list.DrawCirc(p1, r, colour, starts);
            // The far end is marked by this row only when nothing is connected there.
            if (WireTab.Con2[i] == 0) m_list.DrawCirc(p2, r, colour, true);
            return;
        }
        // The ends always carry filled dots; the inner division points open
        // circles only with segment marks on. A row without segments shows
        // its ends.
        const int segs = std::max(WireTab.Segs[i], 1);
        m_list.DrawCirc(p1, r, colour, true);
        // Four segments give inner points at 0.25, 0.5 and 0.75 of the wire; a single segment
        // gives none.
        if (m_show.Segments)
            for (int k = 1; k < segs; ++k) m_list.DrawCirc(Along(p1, p2, double(k) / segs), r, colour, false);
        m_list.DrawCirc(p2, r, colour, true);
    }

    void DrawEndMarks(int i, const VecXYZ& p1, const VecXYZ& p2, long colour) {
        const double r = kEndMark * m_unit;
        // Zero means an open end and a negative value a junction, so an end never gets both marks;
        // a positive value leaves it unmarked. The outline keeps the row's colour, so a selected
        // or flagged row still shows around the fill.
        const int con1 = WireTab.Con1[i], con2 = WireTab.Con2[i];
        if (m_show.Ends) {
            if (con1 == 0) m_list.DrawCirc(p1, r, colour, true, Col(kOpenEnds));
            if (con2 == 0) m_list.DrawCirc(p2, r, colour, true, Col(kOpenEnds));
        }
        if (m_show.Junc) {
            if (con1 < 0) m_list.DrawCirc(p1, r, colour, true, Col(kJunctions));
            if (con2 < 0) m_list.DrawCirc(p2, r, colour, true, Col(kJunctions));
        }
    }

    void DrawJunctionCounts() {
        for (int i = 1; i <= WirCnt; ++i) {
            if (WireTab.Tag[i] >= kHiddenTag) continue;
            // The two ends are tested separately, and a count of zero prints nothing.
            if (WireTab.JnCnt1[i] != 0) m_list.PrintAt(WirEnd(i, 1), std::to_string(WireTab.JnCnt1[i]));
            if (WireTab.JnCnt2[i] != 0) m_list.PrintAt(WirEnd(i, 2), std::to_string(WireTab.JnCnt2[i]));
        }
    }

    GeoList& m_list;
    const GeoShow& m_show;
    const bool m_segMode;
    const double m_unit;
    int m_prev = 0;  // the previous drawn row, 0 none
};

}  // namespace

void AddStructure(GeoList& list, const GeoShow& show) { StructurePass(list, show).Run(); }

// ---- painting ----

void PaintItems(platform::PicBox& pic, std::span<const GeoItem> items) {
    using platform::PicBox;
    const PicBox::Batch batch(pic);
    for (const GeoItem& item : items) {
        switch (item.kind) {
            case GeoItem::Line: {
                // The old width is put back after each line, so a wide wire does not thicken the
                // boxes and circles that follow.
                const int before = pic.DrawWidth();
                if (item.width > 1) pic.SetDrawWidth(item.width);
                pic.Line(item.x1, item.y1, item.x2, item.y2, item.colour);
                pic.SetDrawWidth(before);
                break;
            }
            case GeoItem::Box:
                pic.Line(item.x1, item.y1, item.x2, item.y2, item.colour,
                         item.filled ? PicBox::BF : PicBox::B);
                break;
            case GeoItem::Circle:
                // An outlined circle relies on the transparent style being in force, which is why
                // that style is set again after every circle. Boxes choose their filling through
                // the BF flag instead.
                if (item.filled) {
                    pic.SetFillStyle(PicBox::FillSolid);
                    pic.SetFillColor(item.fill);
                }
                pic.Circle(item.x1, item.y1, item.r, item.colour);
                pic.SetFillStyle(PicBox::FillTransparent);
                break;
            case GeoItem::Text:
                pic.SetForeColor(item.colour);
                // Changing the weight builds a new font: only when it differs.
                if (pic.FontBold() != item.bold) pic.SetFontBold(item.bold);
                // Print writes at the current position, so both coordinates must be set before it.
                pic.SetCurrentX(item.x1);
                pic.SetCurrentY(item.y1);
                pic.Print(item.text);
                break;
        }
    }
    // A list that ends on a bold text would otherwise leave the picture box in bold.
    if (pic.FontBold()) pic.SetFontBold(false);
}

void PaintGeo(platform::PicBox& pic, const GeoView& view, const std::vector<GeoItem>& items,
              long background) {
    // Scale, background colour, width and fill style are all set before the items are painted: Cls
    // clears in the colour just set, and PaintItems restores whatever width it finds.
    pic.Scale(view.Left(), view.Top(), view.Right(), view.Bottom());
    pic.SetBackColor(background);
    pic.SetDrawWidth(1);
    pic.SetFillStyle(platform::PicBox::FillTransparent);
    pic.Cls();
    PaintItems(pic, items);
}

// ---- captions ----

std::string ThetaCaption(const GeoView& view) {
    return ThetaLabel() + " : " + FmtDbl(CvtTheta(view.ViewThe), "##0");
}

std::string PhiCaption(const GeoView& view) {
    return PhiLabel() + " : " + FmtDbl(CvtPhi(view.ViewPhi), "##0");
}

std::string AxisCaption(const GeoView& view) {
    // AxisLen covers both halves and is in metres, so it is halved and converted to the display
    // unit before printing.
    return "Axis : " + FmtNum(FromMtr(view.AxisLen / 2), 6) + " " + LengthUnitText();
}

std::string FreqCaption(bool pattern, const std::string& mainFreq) {
    if (pattern && PatShape == 0 && FreqTab.steps() >= 0) {
        // This text is returned as it comes; " MHz" is added here only to the main window's
        // frequency.
        return StepFreqText(NrSteps);
    }
    return mainFreq + " MHz";
}

std::string PatCaption(bool pattern, const std::string& comparedName, const std::string& current) {
    // Without an overlay, returning the current text leaves the label as it was, while loaded
    // engine output empties it.
    if (!(pattern && PntCnt >= 1)) return OutLoaded ? std::string() : current;
    if (CmpCount > 0) return comparedName;
    // Turns CurPat, held within 1 to 5, into an index from 0 to 4, so no name lookup below can
    // leave its table.
    const int col = std::clamp(CurPat, 1, 5) - 1;
    if (PatKind == 1) {
        static const std::array<const char*, 5> surface{"(no data)", "(no data)", "E (radial)", "E (theta)",
                                                        "E (phi)"};
        return surface[col];
    }
    if (PatKind == -1 || PatKind == -2) {
        static const std::array<const char*, 4> near{" x", " y", " z", " tot"};
        // There are four endings for five possible columns, so column 5 also reads " tot". PatKind
        // -2 with CurPat 2 gives "H y field".
        return std::string(PatKind == -1 ? "E" : "H") + near[std::min(col, 3)] + " field";
    }
    // Adding 1 undoes the shift above, because these column names are indexed from 1: CurPat 3
    // reads entry 3.
    return PatColText[0][static_cast<std::size_t>(col + 1)];  // as the listing names its columns
}
