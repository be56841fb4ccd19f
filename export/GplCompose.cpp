/*
 * Turns a plot request and the options into the gnuplot commands that draw it, and keeps the text
 * of the plot items between calls. ComposeGplot runs the sequence: a new request resets options
 * and counts, then come the common settings, those of the 2D or 3D branch, and the plot command.
 * gnuplot keeps its settings between plots, so many options are sent both ways, set or unset, to
 * undo what an earlier plot left. GplPlotState::plotText holds the items with the last one still
 * unstyled; ComposeGplot, AddGplItem and RemGplItem all depend on that. Saved plots go through
 * SavePlotLines and ReadGplSav.
 */
#include "export/GplCompose.h"

#include "shell/lib/Format.h"
#include "shell/lib/Services.h"

// The position is what GplOptions::style stores. ResetGplOptions picks entries 0 and 1 by number,
// and PltStyle compares the names of the two point styles, so neither order nor spelling can
// change alone.
const std::array<const char*, 7> GplStyles = {"lines",       "points",  "dots", "impulses",
                                              "linespoints", "histeps", "boxes"};

const std::array<GplColorstyle, 10> GplColorstyles = {{{"Zemio def.", ""},
                                                       {"Gnuplot def", "7,5,15"},
                                                       {"Gre/Red/Vio", "3,11,6"},
                                                       {"Hot", "21,22,23"},
                                                       {"Ocean", "23,28,3"},
                                                       {"AFM hot", "34,35,36"},
                                                       {"Rainbow", "33,13,10"},
                                                       {"Grey print ", "30,31,32"},
                                                       {"Zemio old", "30,13,-31"},
                                                       {"Test", "31,3,15"}}};

// The 2D names go into the plot command's smooth clause, the 3D ones into the contour parameters.
// Both lists have three entries, so a stored index stays in range when the mode changes.
std::array<const char*, 3> GplSmoothing(int mode) {
    if (mode != 0) return {"- none -", "bspline", "cubicspline"};
    return {"- none -", "cspline", "bezier"};
}

// The values fill GplRequest by position. Two strings swapped here would still compile, so the
// order must follow the struct's fields.
GplRequest CurrentGplRequest() {
    return {GplNew != 0, GplMode,  GplTitle,        GplXLabel,    GplYLabel,
            GplY2Label,  GplItems, GplSurfOpt != 0, GplFixX != 0, GplFixY != 0};
}

// Options not assigned here, such as the log axes, grid, map, smoothing and palette, carry over
// from the previous plot. A request with surfOpt starts as points with pm3d and contours off and
// their controls disabled. Contours of 5 means 1 << 5 = 32 levels.
void ResetGplOptions(const GplRequest& request, GplOptions& o) {
    o.fixY = request.fixY;
    o.fixZ = false;
    o.makeSurfaceEnabled = request.surfOpt;
    o.pm3d = !request.surfOpt;
    o.style = request.surfOpt ? 1 : 0;
    o.pm3dEnabled = o.contourEnabled = !request.surfOpt;
    if (request.surfOpt) o.contour = false;
    o.color = 1;
    o.contours = 5;
    o.size = 10;
    o.lineWidth = request.mode != 0 ? 1 : 2;
}

std::string SetUnset(const std::string& text, bool on) { return (on ? "set " : "unset ") + text; }

// Zero and negative values need their own branch because C++ gives % the sign of the left operand.
// With m = 15: 16 gives 1, 15 stays 15, 0 gives 15 and -1 gives 14.
int mdu(int v, int m) {
    if (v <= 0) return m + v % m;
    return ((v + m - 1) % m) + 1;
}

// The axis pair and smoothing exist only in 2D, the palette coloring only in 3D. Line and point
// type are shifted by i, so with color 1 the items 0, 1 and 2 get line types 1, 2 and 3.
std::string PltStyle(const GplRequest& request, const GplOptions& o, int i) {
    std::string s;
    if (request.mode == 0) {
        s = o.y2 ? " ax x1y2" : " ax x1y1";
        if (o.smooth > 0) s += std::string(" sm ") + GplSmoothing(0)[o.smooth];
    }
    const std::string style = GplStyles[o.style];
    s += " w " + style + " lw" + Str(o.lineWidth) + " lt" + Str(o.color + i);
    if (style == "points" || style == "linespoints") s += " pt" + Str(o.pointType + i);
    if (request.mode != 0 && o.surfColors) s += " palette";
    return s;
}

// Starts with one piece, so empty input gives one empty piece, not none. Only the quote character
// that opened a text closes it, and an unclosed quote takes in the rest. The text 'a,b' u 1:2,'c'
// gives two pieces, quotes kept.
std::vector<std::string> SplitGplItems(const std::string& items) {
    std::vector<std::string> pieces(1);
    char quote = 0;
    for (const char c : items) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ',') {
            pieces.emplace_back();
            continue;
        }
        pieces.back() += c;
    }
    return pieces;
}

namespace {

// Step by step as gnuplot needs them; labels and titles quoted.
std::string GridLine(const GplRequest& r, const GplOptions& o) {
    // Grid lines follow either the first or the second y axis, the second only in 2D. Minor lines
    // appear only on a logarithmic 2D axis: with logX alone the result ends in "nomytics ztics
    // mxtics".
    if (!o.grid) return "unset grid";
    const bool is2D = r.mode == 0;
    const bool y1 = !is2D || !o.y2Grid;
    std::string a = y1 ? "ytics noy2tics nomy2tics " : "noytics nomytics y2tics ";
    std::string b = (is2D && o.logY ? "" : "no") + std::string(y1 ? "mytics" : "my2tics");
    std::string c = is2D && o.logX ? "" : "no";
    return "set grid xtics " + a + b + " ztics " + c + "mxtics";
}

void Compose2D(const GplRequest& r, const GplOptions& o, std::vector<std::string>& out) {
    if (!r.title.empty()) out.push_back("set title '" + GplQuoted(r.title) + "'");
    out.push_back("set tics scale 2,1");
    out.push_back(SetUnset("logscale x", o.logX));
    out.push_back(SetUnset("logscale yy2", o.logY));
    out.push_back("set xlabel offset 0,0; set ylabel offset 0,0.5");
    out.push_back("set yrange [*:*] norev");
    out.push_back("set border 11; set xtics nomirror");
}

void Compose3D(const GplRequest& r, GplOptions& o, GplPlotState& st, std::vector<std::string>& out) {
    out.push_back("unset title");
    out.push_back("set tics scale 1,.5; set xtics mirror");
    // The 3D title is a screen label, not a gnuplot title. ComposeGplot's "unset label" therefore
    // has to come before this branch, to clear the previous one without losing this.
    if (!r.title.empty()) out.push_back("set label '" + GplQuoted(r.title) + "' at screen .5,.95 center");
    out.push_back(SetUnset("pm3d", o.pm3d));
    // pm3d draws the surface itself, and a contour map is to show its lines alone; the plain
    // surface is drawn only when neither applies.
    out.push_back(SetUnset("surface", !o.pm3d && !(o.contour && o.map)));
    out.push_back("set border 895; unset logscale xy");
    out.push_back(std::string("set aut cb") + (o.fixZ ? "fix" : ""));
    out.push_back(SetUnset("logscale zcb", o.logZ));
    out.push_back(SetUnset("contour", o.contour));
    // This runs before ComposeGplot rebuilds plotText, so an empty text here means that nothing
    // has been composed yet.
    if (o.contour) {
        out.push_back("set cntrparam levels" + Str(1 << o.contours));
        out.push_back(o.smooth == 0 ? std::string("set cntrparam linear")
                                    : std::string("set cntrparam ") + GplSmoothing(-1)[o.smooth]);
    } else if (st.plotText.empty()) {
        out.push_back("unset key");
    }
    std::string view;
    if (o.map) {
        // The axis setup and default size are applied only when the view changes, which mapOn
        // remembers. Doing it on every call would overwrite the size chosen since; the same holds
        // for leaving the map below.
        if (!st.mapOn) {
            st.mapOn = true;
            o.sizeMax = 18;
            o.size = 14;
            out.push_back("unset ztics; set xl offset 0,1.5; set ylabel offset 7.5,0");
            out.push_back("set yrange [*:*] rev");
        }
        out.push_back("unset zlabel");
        view = "set view 180,0,";
    } else {
        if (st.mapOn) {
            st.mapOn = false;
            o.sizeMax = 12;
            o.size = 10;
            out.push_back("set ztics; set view 60,30,1,1");
            out.push_back("set xlabel offset 0,0; set ylabel offset 0,0");
            out.push_back("set yrange [*:*] norev");
        }
        if (!r.y2Label.empty()) out.push_back("set zlabel '" + GplQuoted(r.y2Label));
        // The empty fields keep gnuplot's present rotation, so a graph turned with the mouse stays
        // turned on a redraw; only the scale is sent. Size 10 gives scale 1.
        view = "set view ,,";
    }
    out.push_back(view + Str(o.size / 10.0));
    // Above the view's starting size, 10 or 14 for the map, the graph takes the room of key and
    // color box. Origin 1,1 puts the box at the screen's far corner, out of the picture.
    if ((o.size > 10 && !o.map) || (o.size > 14 && o.map)) {
        out.push_back("unset key");
        out.push_back("set colorbox user origin 1,1");
    } else {
        // More than 3 means at least 1 << 4 = 16 contour levels, whose long key needs the color
        // box's place. Without pm3d the box is moved out as well.
        if ((o.contours > 3 && o.contour) || !o.pm3d)
            out.push_back("set colorbox user origin 1,1");
        else
            out.push_back("set colorbox user origin .9,.05 size .025,.4");
        if (o.contour) out.push_back("set key samplen 1 width -6 at screen .95,.95");
    }
    const GplColorstyle& pal = GplColorstyles[o.palette];
    out.push_back(*pal.formula ? std::string("set palette rgbform ") + pal.formula
                               : std::string("set palette file 'data/xdefc.ini'"));
    out.push_back(o.makeSurface ? "set dgrid3d 30,30,3" : "unset dgrid3d");
}

// The labels become part of a printf-like mouse format, where a single % would start a number
// field. Each one is doubled and the search goes on behind the pair: "50%" becomes "50%%".
std::string Percents(std::string text) {
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
        text.insert(at, 1, '%');
    return text;
}

}  // namespace

// Changes both options and state, so the caller must keep the same objects from call to call.
// Composing again with isNew still set would reset the options and drop the added plots.
std::vector<std::string> ComposeGplot(const GplRequest& r, GplOptions& o, GplPlotState& st) {
    std::vector<std::string> out;
    if (r.isNew) {
        st.itemCnt = -1;
        ResetGplOptions(r, o);
    }
    const bool is2D = r.mode == 0;
    out.push_back("");
    out.push_back("unset label");
    if (!r.xLabel.empty()) out.push_back("set xlabel '" + GplQuoted(r.xLabel));
    if (!r.yLabel.empty()) out.push_back("set ylabel '" + GplQuoted(r.yLabel));
    out.push_back("set mxtics 5; set mytics 5; set my2tics 5; set mouse nozoomcoordinates");
    out.push_back(is2D && o.y2 ? "set ytics nomirror; set y2tics; set y2label '" + GplQuoted(r.y2Label) + "'"
                               : std::string("set ytics mirror; unset y2tics; unset y2label"));
    out.push_back(GridLine(r, o));
    out.push_back(is2D ? "set key samplen 1 width -1 at screen .90,.96"
                       : "set key samplen 1 width -6 at screen .95,.95");
    out.push_back(std::string("set aut x") + (r.fixX ? "fix" : ""));
    // Taken from the options, where ResetGplOptions put the request's value, so a later change by
    // the user counts. The x setting comes straight from the request.
    out.push_back(std::string("set aut y") + (o.fixY ? "fix" : ""));
    std::vector<std::string> branch;
    if (is2D)
        Compose2D(r, o, branch);
    else
        Compose3D(r, o, st, branch);
    out.insert(out.end(), branch.begin(), branch.end());
    out.push_back("set mouse mouseformat ' " + Percents(GplQuoted(r.xLabel)) + "=%0.2f, " +
                  Percents(GplQuoted(r.yLabel)) + "=%0.2f'");
    bool rebuilt = false;
    // Without added plots the text is rebuilt from the request, so a changed style reaches its
    // items. Once plots are added the text is kept: earlier items hold the styles they were given,
    // and only the last takes the current options.
    if (st.itemCnt <= st.reqItemCnt) {
        const std::vector<std::string> pieces = SplitGplItems(r.items);
        const int n = static_cast<int>(pieces.size());
        st.plotText.clear();
        st.addedStarts.clear();
        for (int i = 0; i < n; ++i) {
            st.plotText += pieces[i];
            if (i < n - 1) st.plotText += PltStyle(r, o, i) + ", ";
        }
        if (st.itemCnt == -1) st.itemCnt = st.reqItemCnt = n;
        rebuilt = true;
    }
    // The last item's style is appended here, not stored. After a 2D rebuild of three items it
    // needs offset 2; after an addition the color has already been moved on, so the offset is 0.
    const int k = is2D && rebuilt ? static_cast<int>(SplitGplItems(r.items).size()) - 1 : 0;
    if (is2D && st.itemCnt > 2) out.push_back("set key def out sam 1");
    out.push_back((is2D ? "plot " : "splot ") + st.plotText + PltStyle(r, o, k));
    return out;
}

void AddGplItem(const GplRequest& r, GplOptions& o, GplPlotState& st, const std::string& item) {
    // Before the first addition the color moves to that of the last request item. With three items
    // from color 1 it becomes 3, which styles that item as before; the new one then gets 4.
    if (st.itemCnt == st.reqItemCnt) o.color = mdu(o.color + st.reqItemCnt - 1, 15);
    // Recorded before the previous item's style and the separator go in, so cutting here leaves
    // that item unstyled again, as plotText requires.
    st.addedStarts.push_back(st.plotText.size());
    if (st.itemCnt > 0) st.plotText += PltStyle(r, o, 0) + ", ";
    st.plotText += item;
    ++st.itemCnt;
    o.color = mdu(o.color + 1, 15);
}

// Undoes AddGplItem in reverse and never cuts into the request's own items. In the three-item
// example the color goes from 4 to 3, then 3 - 3 + 1 = 1, the starting value; mdu handles the
// wrap.
void RemGplItem(GplOptions& o, GplPlotState& st) {
    if (st.addedStarts.empty() || st.itemCnt <= st.reqItemCnt) return;
    st.plotText.resize(st.addedStarts.back());
    st.addedStarts.pop_back();
    --st.itemCnt;
    o.color = mdu(o.color - 1, 15);
    if (st.itemCnt <= st.reqItemCnt) {
        o.y2 = false;
        o.color = mdu(o.color - st.reqItemCnt + 1, 15);
    }
}

std::vector<std::string> SavePlotLines(int mode, const std::string& stem) {
    const std::string file = GplQuoted(stem);
    std::vector<std::string> out;
    // Compose3D may have unset the surface, and the table is to hold its data, so it is switched
    // on before the replot.
    if (mode != 0) out.push_back("set surface");
    out.push_back("set table '" + file + ".plt'; replot; unset table");
    if (mode != 0) out.push_back("unset surface");
    out.push_back("save '" + file + ".sav'");
    return out;
}

// The given mode stands unless a plot or splot line is found. Only the first double-quoted text of
// a set line is read: set xlabel "Time" has the key "xlabel" and yields Time.
GplSaved ReadGplSav(const std::string& text, int mode) {
    GplSaved saved{mode, {}, {}, {}};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("plot", 0) == 0) saved.mode = 0;
        if (line.rfind("splo", 0) == 0) saved.mode = -1;
        if (line.rfind("set ", 0) != 0) continue;
        const std::size_t q1 = line.find('"');
        const std::size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
        // Empty texts are skipped so they can't wipe a value already found. This matters for the
        // title, which a 3D plot saves as a label and which two keys can therefore fill.
        if (q2 == std::string::npos || q2 == q1 + 1) continue;
        const std::string quoted = line.substr(q1 + 1, q2 - q1 - 1);
        const std::string key = line.substr(4, 6);
        if (key == "xlabel")
            saved.xLabel = quoted;
        else if (key == "ylabel")
            saved.yLabel = quoted;
        else if (key == "label " || key == "title ")
            saved.title = quoted;
    }
    return saved;
}

// Each row after the comment line is one color stop; the gray levels must rise from 0 to 1, and
// gnuplot blends between them.
std::string GplPaletteFile() {
    // Dark blue through cyan, green and yellow to red: gray level, red,
    // green, blue.
    return "# Zemio default palette\n"
           "0.00 0.0 0.0 0.5\n"
           "0.15 0.0 0.2 1.0\n"
           "0.35 0.0 0.9 1.0\n"
           "0.50 0.1 1.0 0.2\n"
           "0.65 0.9 1.0 0.0\n"
           "0.85 1.0 0.4 0.0\n"
           "1.00 0.8 0.0 0.0\n";
}
