// What the geometry window draws, computed as a list of lines, boxes,
// circles and texts in the window's user space, then painted on a picture
// box: the legend, the axes and the ground symbol, the patches and the wires
// with their numbers, segment marks, open ends, junctions and the colours of
// the checks, and the texts of the window's captions. The screen, a capture
// and the tests share one list.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "shell/lib/Vector.h"
#include "views/geometry/GeoView.h"

namespace platform {
class PicBox;
}

// One thing to paint, in user units (y up).
struct GeoItem {
    enum Kind {
        Line,    // (x1, y1)-(x2, y2) in the colour, width pixels wide
        Box,     // the box (x1, y1)-(x2, y2): outlined, or filled with the colour
        Circle,  // centre (x1, y1), radius r (x units), outlined in the colour,
                 // filled with fill when filled
        Text,    // text with its top-left corner at (x1, y1), in the colour
    };
    Kind kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double r = 0;
    long colour = 0;  // packed 0x00BBGGRR
    long fill = 0;
    bool filled = false;
    int width = 1;
    bool bold = false;
    std::string text;
};

// The drawing list, built through the window's five drawing members: model
// points (metres) are projected through the view and every line, box and
// circle coordinate is held within +-1e8 user units, so a point far outside
// the picture is still drawn without failing. Texts are printed in the
// current text colour and weight.
class GeoList {
public:
    // items: what the list starts with. A redraw hands in the list it drew
    // last time, refilled, so a big model's tens of thousands of items reuse
    // its memory instead of allocating it again.
    explicit GeoList(const GeoView& view, std::vector<GeoItem> items = {})
        : m_view(view), m_items(std::move(items)) {}

    // A width above 1 applies to this line only.
    void DrawLin(const VecXYZ& p1, const VecXYZ& p2, long colour, int width = 1);
    // The square of half-size h (user units) around the projected point.
    void DrawBox(const VecXYZ& p, double h, long colour, bool filled);
    // A circle of radius r (user units); filled with fill, or with its own
    // colour when fill is -1.
    void DrawCirc(const VecXYZ& p, double r, long colour, bool filled, long fill = -1);
    void PrintAt(const VecXYZ& p, const std::string& text);

    // Items in user coordinates, not projected (the legend).
    void Add(GeoItem item) { m_items.push_back(std::move(item)); }
    void SetTextColour(long colour) { m_textColour = colour; }
    void SetBold(bool bold) { m_bold = bold; }
    long TextColour() const { return m_textColour; }

    const GeoView& View() const { return m_view; }
    const std::vector<GeoItem>& Items() const { return m_items; }
    std::vector<GeoItem> Take() && { return std::move(m_items); }

private:
    const GeoView& m_view;
    std::vector<GeoItem> m_items;
    long m_textColour = 0;
    bool m_bold = false;
};

// The Checked state of the window's menu items and the window state that
// the drawing reads.
struct GeoShow {
    bool WireNumbers = false;  // MnuNum(0)
    bool TagNumbers = false;   // MnuNum(1); wins over wire numbers
    bool Ends = false;         // ends: open wire ends
    bool Junc = false;         // junc: junctions and their counts
    bool Segments = false;     // segments: segment marks
    bool GeoCheck = false;     // mnu_Sgeo: marks of the geometry check
    bool Pattern = false;      // pattern: the field overlay is shown
    bool MagColour = false;    // rgb(1): current magnitude as colour
    bool PhaColour = false;    // rgb(2): current phase as colour
    int FarColour = 0;  // the checked item of Frgb (1 gain, 2 tilt or phase, 3 axial ratio, 4 sense), 0 none
    int SelWire = 0;    // selected WireTab row, 0 none
    double MarkUnit = 1;   // size unit of the marks, user units
    double CurLogK = 0.5;  // compression of the current scale (0.5 linear)
    double PatLow = 0;     // the overlay's colour scale
    double PatHigh = 0;
    // The current display (bars and envelopes) and what lies on the wires.
    int CurMode = 0;           // 0 none, 1 magnitude, 2 phase, 3 both, 4 real, 5 imaginary
    bool Orient = false;       // MnuOri: a vertical wire's bars point along y instead of x
    bool Traditional = false;  // MnuTrad: spokes instead of envelopes
    double CurScale = 0;       // metres of bar per ampere; 0 without currents
    bool Loads = false;        // loads: structure and wire loads shown too
};

// The colour legend at the left edge and its unit text.
struct GeoLegend {
    bool Shown = false;
    std::string Unit;
    double Low = 0, High = 0;
    double Divisor = 1;  // the values are printed divided by it
    double K = 0.5;      // compression of the scale
};

// The backgrounds of the picture while engine output is loaded.
constexpr long kGeoWhite = 0xFFFFFF;
constexpr long kGeoLightGrey = 0xE0E0E0;

// The unit of printed current values for the largest current (amperes):
// "uA" (scale 1e-6) below 0.001, "mA" (0.001) below 1, else "Amp" (1).
std::string CurUnit(double amperes, double& scale);

// Which legend the window shows, from the switches and the loaded pattern
// (PatKind, CurPat, FarPat) or currents (CurMin .. PhaMax, PowScale).
GeoLegend ChooseLegend(const GeoShow& show);
// The picture's background: WinCol slot 0 without engine output; with it
// white, or light grey when the magnitude colours are shown and the colour
// scheme's top colour is near white.
long GeoBackColour(const GeoShow& show);

// The first items of every redraw, in this order: AddFrame (the legend,
// when shown and its range not empty, with its unit text above it at the
// left margin), AddAxes (X, Y and Z, AxisLen / 2 long, named in bold) and
// AddGround (radials, else the ground square, none in free space). The
// picture's texts are printed in the axis colour (WinCol slot 1).
void AddFrame(GeoList& list, const GeoLegend& legend);
void AddAxes(GeoList& list);
void AddGround(GeoList& list);
// The patches, then the wires or segments row by row with their numbers,
// segment marks, selection, open ends and junctions, then the junction
// counts. Rows tagged 9800 or more are the program's own and not drawn.
void AddStructure(GeoList& list, const GeoShow& show);

// Sets the user scale of the view on the picture box, clears it in the
// background colour and paints the items in order. The draw width, fill
// style and font weight are left as a redraw starts them (1, transparent,
// normal).
void PaintGeo(platform::PicBox& pic, const GeoView& view, const std::vector<GeoItem>& items, long background);
// Paints items over what the picture shows, in its current scale.
void PaintItems(platform::PicBox& pic, std::span<const GeoItem> items);

// Captions of the window's labels.
// txtThe and txtPhi: "Theta : 80", "Phi : 280" (or the compass names and
// angles).
std::string ThetaCaption(const GeoView& view);
std::string PhiCaption(const GeoView& view);
// txtAxis: "Axis : " and the half axis length in the display unit.
std::string AxisCaption(const GeoView& view);
// TxtFreq: the frequency of the last step while a full pattern overlay is
// shown, else the main window's frequency text; then " MHz".
std::string FreqCaption(bool pattern, const std::string& mainFreq);
// txtPat while the overlay is shown with points loaded: the name of the
// compared pattern (comparedName, while patterns are compared), or the
// overlaid column's name. Without the overlay: "" once engine output is
// loaded, else the label's current text.
std::string PatCaption(bool pattern, const std::string& comparedName, const std::string& current);
