#include "shell/ChartPrims.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PicBox.h"

using platform::PicBox;

namespace {

// Prints at (x, y) and puts the current position back where it was, in
// whole units, with the ForeColor and the bold setting it had.
void PrintAside(PicBox& pic, double x, double y, const std::string& text, long colour, bool bold,
                bool opaque = false) {
    const double backX = std::nearbyint(pic.CurrentX()), backY = std::nearbyint(pic.CurrentY());
    const long fore = pic.ForeColor();
    const bool wasBold = pic.FontBold();
    const bool wasTransparent = pic.FontTransparent();
    if (bold) pic.SetFontBold(true);
    pic.SetFontTransparent(!opaque);
    pic.SetForeColor(colour);
    pic.SetCurrentX(x);
    pic.SetCurrentY(y);
    pic.Print(text);
    pic.SetForeColor(fore);
    pic.SetFontBold(wasBold);
    pic.SetFontTransparent(wasTransparent);
    pic.SetCurrentX(backX);
    pic.SetCurrentY(backY);
}

void EndAxis(PicBox& pic) {
    pic.SetDrawStyle(PicBox::Solid);
    pic.SetForeColor(0);
}

}  // namespace

void DrwLine(PicBox& pic, double x1, double y1, double x2, double y2) {
    pic.Line(ChartScaleX * x1, ChartScaleY * y1, ChartScaleX * x2, ChartScaleY * y2);
}

void DrwCircle(PicBox& pic, double x, double y, double r) { pic.Circle(ChartScaleX * x, ChartScaleY * y, r); }

void DrwText(PicBox& pic, double dx, double dy, const std::string& text, long colour) {
    PrintAside(pic, std::nearbyint(pic.CurrentX()) + ChartTextX * dx,
               std::nearbyint(pic.CurrentY()) + ChartTextY * dy, text, colour, false);
}

namespace {

// A circle or arc of the list, with the surface's fill settings put back.
void PaintCircle(PicBox& pic, const ChartItem& item) {
    const int fillStyle = pic.FillStyle();
    const long fillColour = pic.FillColor();
    pic.SetFillStyle(item.filled ? PicBox::FillSolid : PicBox::FillTransparent);
    pic.SetFillColor(item.colour);
    if (item.arc)
        pic.Circle(item.x1, item.y1, item.x2, item.colour, item.y2, item.arcEnd);
    else
        pic.Circle(item.x1, item.y1, item.x2, item.colour);
    pic.SetFillStyle(fillStyle);
    pic.SetFillColor(fillColour);
}

}  // namespace

void PaintChart(PicBox& pic, const std::vector<ChartItem>& items) {
    const int drawWidth = pic.DrawWidth();
    for (const ChartItem& item : items) {
        if (item.width != pic.DrawWidth()) pic.SetDrawWidth(item.width);
        switch (item.kind) {
            case ChartItem::Line:
                pic.SetDrawStyle(item.style);
                pic.Line(item.x1, item.y1, item.x2, item.y2, item.colour);
                break;
            case ChartItem::Box:
                pic.Line(item.x1, item.y1, item.x2, item.y2, item.colour, PicBox::BF);
                break;
            case ChartItem::Text:
                PrintAside(pic, item.x1, item.y1, item.text, item.colour, item.bold, item.opaque);
                break;
            case ChartItem::Circle:
                pic.SetDrawStyle(item.style);
                PaintCircle(pic, item);
                break;
            case ChartItem::Dot:
                pic.PSet(item.x1, item.y1, item.colour);
                break;
            case ChartItem::Label:
                pic.SetCurrentX(item.x1);
                pic.SetCurrentY(item.y1);
                pic.Print(item.text);
                break;
        }
    }
    if (pic.DrawWidth() != drawWidth) pic.SetDrawWidth(drawWidth);
}

namespace {

// Paints an axis list after leave, and returns what it painted.
std::vector<ChartItem> PaintAxis(PicBox& pic, std::vector<ChartItem> items, const ChartFilter& leave) {
    if (items.empty()) return items;
    if (leave) leave(items);
    PaintChart(pic, items);
    EndAxis(pic);
    return items;
}

// What a label has on the surface: its width in the surface's font, the
// line's height, and left of a left y axis at axisX the room from the
// surface's edge to a blank before the axis.
LabelRoom SurfaceRoom(const PicBox& pic, double axisX = 0) {
    return {[&pic](const std::string& text) { return pic.TextWidth(text); }, pic.TextHeight("0"),
            axisX - pic.TextWidth(" ") - pic.ScaleLeft()};
}

// A text's width in the surface's font, bold or not.
double TextWidthAs(PicBox& pic, const ChartItem& item) {
    const bool wasBold = pic.FontBold();
    pic.SetFontBold(item.bold);
    const double width = pic.TextWidth(item.text);
    pic.SetFontBold(wasBold);
    return width;
}

}  // namespace

// The lists place labels by a fixed offset in text steps; measured in the
// surface's font, each x label is centred on its tick ("0" stood left of
// it). The unit text at the axis end stands after the last label, inside
// the surface; where that leaves it no room it gives way to the labels (it
// comes last in the list): the axis of 0 .. 0.08 lost its "0.08" to it.
std::vector<ChartItem> PlotXAxis(PicBox& pic, double xmin, double xmax, const std::string& unit, long colour,
                                 bool grid, double m, bool log, const ChartFilter& leave) {
    std::vector<ChartItem> items = XAxisItems(xmin, xmax, unit, colour, grid, m, log, SurfaceRoom(pic));
    double labelsEnd = -1e300;
    EachTickLabel(items, true, [&](const ChartItem& tick, ChartItem& label) {
        const double width = pic.TextWidth(label.text);
        label.x1 = tick.x2 - width / 2;
        labelsEnd = std::max(labelsEnd, label.x1 + width);
    });
    const auto unitText = std::find_if(items.begin(), items.end(),
                                       [](const ChartItem& item) { return item.kind == ChartItem::Text; });
    if (unitText != items.end()) {
        ChartItem placed = *unitText;
        items.erase(unitText);
        const double blank = pic.TextWidth(" ");
        placed.x1 = std::max(placed.x1, labelsEnd + blank);
        placed.x1 =
            std::min(placed.x1, pic.ScaleLeft() + pic.ScaleWidth() - blank / 2 - TextWidthAs(pic, placed));
        items.push_back(placed);
    }
    return PaintAxis(pic, std::move(items), leave);
}

// Measured in the surface's font, the ticks of a linear left axis thin out
// until each label stands whole between the surface's edge and a blank
// before the axis, a line apart; a label or title left of the axis that
// would run into it ("-0.05") or past the surface's edge moves in where it
// fits there.
std::vector<ChartItem> PlotYAxis(PicBox& pic, double ymin, double ymax, const std::string& title, long colour,
                                 int side, bool grid, double m, bool log, double k,
                                 const ChartFilter& leave) {
    const double axis = side != 0 ? -m * ChartScaleX : (1 + m) * ChartScaleX;
    std::vector<ChartItem> items =
        YAxisItems(ymin, ymax, title, colour, side, grid, m, log, k, SurfaceRoom(pic, axis));
    const double blank = pic.TextWidth(" ");
    EachTickLabel(items, false, [&](const ChartItem& tick, ChartItem& label) {
        const double width = pic.TextWidth(label.text);
        if (label.x1 < tick.x2 && label.x1 + width > tick.x2 - blank) label.x1 = tick.x2 - blank - width;
    });
    const double edge = pic.ScaleLeft();
    for (ChartItem& item : items)
        if (item.kind == ChartItem::Text && item.x1 < edge && edge + TextWidthAs(pic, item) + blank <= axis)
            item.x1 = edge;
    return PaintAxis(pic, std::move(items), leave);
}

AxisLabelReach AxisLabelsReach(PicBox& pic, double xmin, double xmax, double ymin, double ymax, int side,
                               double m, double k) {
    AxisLabelReach reach;
    const double axis = -m * ChartScaleX;
    const LabelRoom room = SurfaceRoom(pic, axis);
    std::vector<ChartItem> y = YAxisItems(ymin, ymax, "", 0, side, false, m, false, k, room);
    double widest = 0;
    reach.top = -1e300;
    EachTickLabel(y, false, [&](const ChartItem&, ChartItem& label) {
        widest = std::max(widest, pic.TextWidth(label.text));
        reach.top = std::max(reach.top, label.y1);
    });
    reach.overhang = widest - room.left;
    std::vector<ChartItem> x = XAxisItems(xmin, xmax, "", 0, false, m, false, SurfaceRoom(pic));
    reach.bottom = 1e300;
    EachTickLabel(x, true, [&](const ChartItem&, ChartItem& label) {
        reach.bottom = std::min(reach.bottom, label.y1 - pic.TextHeight(label.text));
    });
    return reach;
}

std::vector<ChartItem> ColLegend(PicBox& pic, double x1, double y1, double x2, double y2, double vmin,
                                 double vmax, double unit, double k, double right, const ChartFilter& leave) {
    LabelRoom room = SurfaceRoom(pic);
    room.left = right - (x2 + 0.005 * pic.ScaleWidth());
    std::vector<ChartItem> items =
        LegendItems(x1, y1, x2, y2, vmin, vmax, unit, k, pic.ScaleWidth(), pic.ScaleHeight(), room);
    if (leave) leave(items);
    PaintChart(pic, items);
    return items;
}
