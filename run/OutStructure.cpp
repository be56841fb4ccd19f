// Block readers of the structure echo: the wire and patch lines with the
// geometry cards, the patch areas, the multiple-wire junctions, the
// segmentation data (WireTab in segment mode), the data-card echo and the
// network data; and the closing steps that derive the extents, the
// transmission-line list lines, the loads as R + jX and the line-end marks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/CardFields.h"
#include "model/DeckView.h"
#include "model/GeoCards.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "run/OutBlocks.h"
#include "run/ReadOut.h"
#include "shell/lib/Cards.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Services.h"
#include "shell/lib/Units.h"

namespace {

// Result of a line of the structure block that ends it.
void WarnCapacity(int result) {
    if (result == kWiresFull) MaxExceededOnce(WirCap, "segments", "segments");
    if (result == kPatchesFull) MaxExceededOnce(MaxPatches, "patches", "patches");
}

// Corner k (1..4) of a patch row from the three 10-column fields at c.
void ReadCorner(const std::string& line, int row, int k, int c) {
    PatchTab.X[row][k] = NumAt(line, c, 10);
    PatchTab.Y[row][k] = NumAt(line, c + 11, 10);
    PatchTab.Z[row][k] = NumAt(line, c + 22, 10);
}

// A patch line (shape letter at column 7) and, except for an arbitrary
// patch, its second line of corners.
int ReadPatch(std::string& line) {
    if (PatCnt >= MaxPatches) return kPatchesFull;
    const int p = ++PatCnt;
    const char shape = line[6];
    PatchTab.Shape[p] = shape;
    PatchTab.Nx[p] = std::max(1, IntAt(line, 89, 3));
    PatchTab.Ny[p] = std::max(1, IntAt(line, 95, 3));
    ReadCorner(line, p, 1, 8);
    ReadCorner(line, p, 2, 42);
    if (shape == 'P') {
        SetPatch(p);  // corner 1 the centre, corner 2 the normal's angles and the area
        return kCardDone;
    }
    if (!NextLine(line)) return kCardDone;
    ReadCorner(line, p, 3, 8);
    ReadCorner(line, p, 4, 42);
    if (shape == 'T')
        for (auto* c : {&PatchTab.X, &PatchTab.Y, &PatchTab.Z}) (*c)[p][4] = (*c)[p][3];
    return kCardDone;
}

// A GM card rebuilt from the move line below "MOVED".
int ReadMove(const OutRead& r, std::string& line) {
    if (!NextLine(line)) return kCardDone;
    const double tags = r.nec4
                            ? Val(std::string(FieldAt(line, 75, 5)) + "." + std::string(FieldAt(line, 85, 5)))
                            : NumAt(line, 75, 10);
    std::array<double, 6> f{};
    for (int k = 0; k < 6; ++k) f[k] = NumAt(line, 15 + 10 * k, 10);
    return CardGM(
        Card2I("GM", IntAt(line, 5, 5), IntAt(line, 10, 5), f[0], f[1], f[2], f[3], f[4], f[5], tags, ","));
}

int ReadReflection(const std::string& line) {
    std::string planes = "000";
    if (KeyAt(line, 42, "X")) planes[0] = '1';
    if (KeyAt(line, 44, "Y")) planes[1] = '1';
    if (KeyAt(line, 46, "Z")) planes[2] = '1';
    return CardGX(Card2I("GX", 0, static_cast<int>(Val(planes)), 0, 0, 0, 0, 0, 0, 0, ","));
}

// Segments the engine computed for the last wire line (an arc or helix):
// they belong to the wire of its first segment.
void ReadComputed(OutRead& r, const std::string& line) {
    const int n = IntAt(line, 64, 5);
    const int f = r.lastWireFirst;
    if (f < 1 || f > RowCap()) return;
    const int last = n < 2 ? f : static_cast<int>(std::min<long long>(RowCap(), 0LL + f + n - 1));
    for (int s = f + 1; s <= last; ++s) {
        WireTab.Orig[s] = WireTab.Orig[f];
        WireTab.Tag[s] = WireTab.Tag[f];
    }
    WirCnt = last;
}

void ReadWireLine(OutRead& r, const std::string& line) {
    const int first = std::max(1, IntAt(line, 96, 5));
    const int last = std::min(RowCap(), IntAt(line, 102, 5));
    const int tag = IntAt(line, 110, 5);
    WireTable& w = WireTab;
    // The wire line's number, held to the range of int (a listing may count
    // lines to its end).
    const int number = Int32Of(WirLines + 1.0);
    for (int s = first; s <= last; ++s) {
        w.X1[s] = w.Y1[s] = w.Z1[s] = w.X2[s] = w.Y2[s] = w.Z2[s] = 0;
        w.Orig[s] = number;
        w.Tag[s] = tag;
    }
    WirCnt = std::max(WirCnt, last);
    WirLines = number;
    r.lastWireFirst = first;
}

// One line of the structure block; the card actions' result.
int StructureLine(OutRead& r, std::string& line) {
    if (KeyAt(line, 17, "SCALED")) {
        const double scale = NumAt(line, 33, 10);
        for (int p = 1; p <= PatCnt; ++p)
            for (auto* c : {&PatchTab.X, &PatchTab.Y, &PatchTab.Z})
                for (int k = 1; k <= 4; ++k) (*c)[p][k] *= scale;
        return kCardDone;
    }
    if (KeyAt(line, 25, "ABOUT"))
        return CardGR(Card2I("GR", IntAt(line, 70, 5), IntAt(line, 37, 3), 0, 0, 0, 0, 0, 0, 0, ","));
    if (KeyAt(line, 30, "MOVED")) return ReadMove(r, line);
    if (KeyAt(line, 17, "REFLEC")) return ReadReflection(line);
    if (KeyAt(line, 34, "COMPUT")) {
        ReadComputed(r, line);
        return kCardDone;
    }
    if (line.size() >= 7 && std::string_view("PRTQ").find(line[6]) != std::string_view::npos)
        return ReadPatch(line);
    if (IntAt(line, 1, 6) > 0) ReadWireLine(r, line);
    return kCardDone;
}

// The segment a junction entry names at its end: -s end 1, +s end 2.
bool JunctionSegment(int e) { return e != 0 && std::abs(e) <= RowCap(); }

void ReadJunctionLine(const std::string& line) {
    const int f = IntAt(line, 12, 5);
    for (int k = 0; k < 20; ++k) {
        const int e = IntAt(line, 12 + 5 * k, 5);
        if (e == 0) return;
        if (!JunctionSegment(e)) continue;
        (e < 0 ? WireTab.Con1[-e] : WireTab.Con2[e]) = -1;
        if (!JunctionSegment(f)) continue;
        auto& count = f < 0 ? WireTab.JnCnt1[-f] : WireTab.JnCnt2[f];
        if (count < 255) ++count;
    }
}

// A connection code: negative for a junction end (marked -1 by the junction
// block, or kept negative from the first evaluation of a sweeper run, whose
// later listings are read without the junction block), an end on the
// ground plane (its own number) or a patch link.
int Connection(int marked, int listed, int s) {
    const int c = std::abs(listed);
    return marked == -1 || marked == -c || c == s || c > 10000 ? -c : c;
}

void ReadSegment(OutRead& r, const std::string& line, int s) {
    const int d = r.enhanced ? 1 : 0;  // the enhanced layout moves most columns right
    WireTable& w = WireTab;
    const double x = NumAt(line, 7 + d, 10), y = NumAt(line, 17 + 2 * d, 10), z = NumAt(line, 27 + 3 * d, 10);
    const double half = NumAt(line, 37 + 4 * d, 10) / 2;
    const double alpha = NumAt(line, 48 + 4 * d, 10) * DegToRad,
                 beta = NumAt(line, 58 + 4 * d, 10) * DegToRad;
    w.Rad[s] = NumAt(line, 68 + 4 * d, 10);
    w.Con1[s] = Connection(w.Con1[s], IntAt(line, 79 + 4 * d, 5), s);
    w.Con2[s] = Connection(w.Con2[s], IntAt(line, 89 + 4 * d, 5), s);
    w.Tag[s] = IntAt(line, 95 + 4 * d, 6);
    w.Segs[s] = 1;
    const double dx = half * std::cos(alpha) * std::cos(beta);
    const double dy = half * std::cos(alpha) * std::sin(beta);
    const double dz = half * std::sin(alpha);
    w.X1[s] = x - dx, w.Y1[s] = y - dy, w.Z1[s] = z - dz;
    w.X2[s] = x + dx, w.Y2[s] = y + dy, w.Z2[s] = z + dz;
    // The program's own wires (ports, networks: tags from 9800) stay out of
    // the extents.
    if (w.Tag[s] > 9799) return;
    r.maxX = std::max({r.maxX, std::abs(w.X1[s]), std::abs(w.X2[s])});
    r.maxY = std::max({r.maxY, std::abs(w.Y1[s]), std::abs(w.Y2[s])});
    ZMax = std::max({ZMax, w.Z1[s], w.Z2[s]});
    ZMin = std::min({ZMin, w.Z1[s], w.Z2[s]});
    Tol = std::min(Tol, WirLen(s));
}

// Tag and segment within the tag of a card-echo segment field (absolute
// when the tag is 0).
void EchoSegment(int& tag, int& seg) {
    if (tag == 0) SegToTag(seg, tag, seg);
}

// The next row of a table that keeps rewriting its last row when full.
int NextRow(int& count, int capacity) {
    if (count < capacity) ++count;
    return count;
}

void EchoSource(OutRead& r, const std::array<int, 4>& i) {
    if (i[0] != 0 && i[0] != 5) return;  // incident waves and current sources are no voltage feeds
    const int s = NextRow(SrcCnt, MaxSources);
    SrcTab.Type[s] = i[0];
    int tag = i[1], seg = i[2];
    EchoSegment(tag, seg);
    SrcTab.Tag[s] = tag;
    SrcTab.Seg[s] = std::max(1, seg);
    // Its voltage and impedance come from the listing's input parameters
    // alone, not from a run read before.
    SrcTab.VRe[s] = SrcTab.VIm[s] = SrcTab.ZRe[s] = SrcTab.ZIm[s] = 0;
    // A source on a port wire stands for a current source (moved back to
    // its segment by the network block); tag 9999 feeds a matching network.
    if (tag >= 9900 && tag <= 9998) SrcTab.Type[s] = 6;
    if (tag == 9999) r.matchingFeed = true;
}

void EchoLoad(const std::array<int, 4>& i, const std::array<double, 6>& f) {
    if (i[0] == -1) return;  // shorts the loads: there is no load
    const int l = NextRow(LdCnt, MaxLoads);
    LoadTab.Type[l] = i[0];
    LoadTab.Tag[l] = i[1];
    LoadTab.Seg1[l] = i[2];
    LoadTab.Seg2[l] = i[3] == 0 ? i[2] : i[3];
    LoadTab.V1[l] = f[0];
    LoadTab.V2[l] = f[1];
    LoadTab.V3[l] = f[2];
    if (LoadTab.Seg1[l] != 0 || LoadTab.Tag[l] < 1) return;
    // The whole wire: segments 1 to the tag's segment count.
    LoadTab.Seg1[l] = 1;
    for (int s = 1; s <= WirCnt; ++s)
        if (WireTab.Tag[s] == LoadTab.Tag[l]) ++LoadTab.Seg2[l];
}

void EchoLine(const std::array<int, 4>& i, const std::array<double, 6>& f) {
    const int t = NextRow(TlCnt, MaxTrLines);
    int tag1 = i[0], seg1 = i[1], tag2 = i[2], seg2 = i[3];
    EchoSegment(tag1, seg1);
    EchoSegment(tag2, seg2);
    TlTab.Tag1[t] = tag1;
    TlTab.Seg1[t] = seg1;
    TlTab.Tag2[t] = tag2;
    TlTab.Seg2[t] = seg2;
    TlTab.Z0[t] = static_cast<int>(std::clamp(std::nearbyint(f[0]), -32768.0, 32767.0));
    TlTab.Len[t] = f[1];
    TlTab.Shunt[t][1] = f[2];
    TlTab.Shunt[t][2] = f[4];
}

void EchoPattern(OutRead& r, const std::array<int, 4>& i, const std::array<double, 6>& f) {
    const int nth = i[1], nph = i[2];
    r.far = {true,
             i[0],
             i[3],
             f[4],
             {std::max(1, nth), std::max(1, nph), 1},
             {f[2], f[3], 0},
             static_cast<long long>(nth) * nph};
    if (!r.sweep) return;
    if (nth == 1 && nph == 1) {
        PatShape = 3;  // the single direction is the forward direction
        FwdThe = f[0];
        FwdPhi = f[1];
    } else if (nth == 1 && nph > 2) {
        PatShape = 1;
    } else if (nph == 1 && nth > 2) {
        PatShape = 2;
    }
}

// An FR card of steps frequencies. Only the first sweep of the shown run
// is taken (outside the optimizer): a second one ends what the run gives,
// which is said once, as the step limit is. A sweep that nothing was
// computed at yet is no sweep of the run: the engine computes the card
// that replaced it.
// A single frequency after the runs before it makes the run no sweep.
void EchoFrequency(OutRead& r, int steps) {
    if (r.sweepInRun && r.steps == r.sweepFrom) r.sweepInRun = false;
    if (steps <= 1) {
        if (OptMode == 0 && !r.sweepInRun) r.sweep = false;
        return;
    }
    if (OptMode == 0 && r.sweepInRun) {
        if (!r.closed)
            MessageOnce(
                "The run holds more than one frequency sweep (FR cards of several steps): "
                "only the first is loaded.\n\nThe steps of the sweeps after it are not shown.");
        r.closed = true;
        return;
    }
    r.sweep = true;
    r.sweepInRun = r.run == r.shown;
    r.sweepFrom = r.steps;
}

void EchoNearField(OutRead& r, const std::string& name, const std::array<int, 4>& i,
                   const std::array<double, 6>& f) {
    FieldRequest& q = r.near;
    q = {true, i[0] != 0 ? -3 : name == "NE" ? -1 : -2};
    q.points = 1;
    for (int k = 0; k < 3; ++k) {
        q.counts[k] = std::max(1, i[k + 1]);
        q.steps[k] = f[k + 3];
        q.points *= std::max(0, i[k + 1]);
    }
}

// The engine keeps sources, loads and networks (NT and TL cards alike) in
// force from run to run: cards of one kind in a row add up, and the first
// after a card of another kind replaces all of its kind.
void ReplaceInForce(OutRead& r, const std::string& name) {
    const auto kind = [](const std::string& card) { return card == "TL" ? std::string("NT") : card; };
    const std::string now = kind(name);
    const bool replaces = now != kind(r.lastCard);
    r.lastCard = name;
    if (!replaces) return;
    if (now == "EX") {
        SrcCnt = 0;
        r.matchingFeed = false;
    }
    if (now == "LD") LdCnt = 0;
    if (now == "NT") TlCnt = 0;
}

// The list line of transmission line t.
std::string LineText(const OutRead& r, int t) {
    std::string text = "Tr-line" + FmtInt(t, "##0") + ":" + Str(TlTab.Z0[t]) + " ohms";
    // The electrical length needs the wavelength of the first step.
    if (r.wavelength > 0 && TlTab.Len[t] > 0)
        text += ", length=" + FmtNumNear(TlTab.Len[t] / r.wavelength * 360, 5) + " \u00B0";
    return text;
}

// Patch corners widen the extents; then the size the views scale to.
void FinishExtents(OutRead r) {
    for (int p = 1; p <= PatCnt; ++p)
        for (int k = 1; k <= 4; ++k) {
            r.maxX = std::max(r.maxX, std::abs(PatchTab.X[p][k]));
            r.maxY = std::max(r.maxY, std::abs(PatchTab.Y[p][k]));
            ZMax = std::max(ZMax, PatchTab.Z[p][k]);
            ZMin = std::min(ZMin, PatchTab.Z[p][k]);
        }
    ZMin = std::min(ZMin, 0.0);
    ModSize = std::max({r.maxX, r.maxY, std::abs(ZMax - ZMin) / 2});
    if (NRadl > 0) ModSize = std::max(ModSize, RadLen);
}

// A segment row of the structure, 0 when the tag or segment is not one.
int SegRow(int tag, int seg) {
    const int s = TagToSeg(tag, seg);
    return s >= 1 && s <= RowCap() ? s : 0;
}

// Loads of the first frequency as resistance and reactance per loaded
// segment (types 0..3), the conductivity load without reactance.
void LoadsToImpedance() {
    const double w = 2 * 3.14159265358979 * Freq * 1e6;
    for (int j = 1; j <= LdCnt; ++j) {
        const int type = LoadTab.Type[j];
        double r = LoadTab.V1[j], xl = LoadTab.V2[j] * w;
        double xc = LoadTab.V3[j] > 0 ? 1 / (LoadTab.V3[j] * w) : LoadTab.V3[j];
        double l = 1;
        if (type == 2 || type == 3) {
            const int s = SegRow(LoadTab.Tag[j], LoadTab.Seg1[j]);
            if (s != 0) l = WirLen(s);  // per metre of the segment
        }
        if (type == 0 || type == 2) {
            LoadTab.V1[j] = l * r;
            LoadTab.V2[j] = (xl - xc) * l;
        } else if (type == 1 || type == 3) {
            // An absent element of a parallel circuit is open.
            for (double* v : {&r, &xl, &xc})
                if (*v == 0) *v = 1e99;
            CDiv(1, 0, 1 / (l * r), 1 / (l * xc) - 1 / (l * xl), LoadTab.V1[j], LoadTab.V2[j]);
        } else if (type == 5) {
            LoadTab.V2[j] = 0;
        }
    }
}

// Marks the line ends that have neither a shunt admittance nor a source.
void MarkLineEnds() {
    const auto fed = [](int s) {
        for (int i = 1; i <= SrcCnt; ++i)
            if (TagToSeg(SrcTab.Tag[i], SrcTab.Seg[i]) == s) return true;
        return false;
    };
    for (int t = 1; t <= TlCnt; ++t) {
        const std::array<int, 3> ends{0, SegRow(TlTab.Tag1[t], TlTab.Seg1[t]),
                                      SegRow(TlTab.Tag2[t], TlTab.Seg2[t])};
        for (int k = 1; k <= 2; ++k)
            if (ends[k] > 0 && !fed(ends[k]) && TlTab.Shunt[t][k] == 0) WireTab.Flags[ends[k]] = 128;
    }
}

}  // namespace

void ReadStructure(OutRead& r, std::string& line) {
    NextLine(line);
    while (NextLine(line) && !line.empty()) {
        const int result = StructureLine(r, line);
        if (result != kCardDone) {
            WarnCapacity(result);
            return;
        }
    }
}

void ReadPatchAreas(std::string& line) {
    while (NextLine(line) && !line.empty()) MaxArea = std::max(MaxArea, NumAt(line, 61, 10));
}

void ReadJunctions(std::string& line) {
    bool emptyBefore = false;
    while (NextLine(line)) {
        if (line.empty()) {
            if (emptyBefore) return;
            emptyBefore = true;
            continue;
        }
        emptyBefore = false;
        ReadJunctionLine(line);
    }
}

void ReadSegmentation(OutRead& r, std::string& line) {
    if (!SkipLines(8, line)) return;
    int count = 0;
    while (NextLine(line) && !line.empty()) {
        if (count >= RowCap()) {
            MaxExceededOnce(WirCap, "segments", "segments");
            WirCnt = RowCap();
            return;
        }
        ++count;
        ReadSegment(r, line, count);
    }
    WirCnt = count;
}

void ReadCardEcho(OutRead& r, const std::string& line) {
    const std::string name(FieldAt(line, r.echo.name, 2));
    std::array<int, 4> i{};
    std::array<double, 6> f{};
    for (int k = 0; k < 4; ++k) i[k] = IntAt(line, r.echo.i[k], k == 0 ? 4 : 5);
    for (int k = 0; k < 6; ++k) f[k] = NumAt(line, r.echo.f[k], 12);
    ReplaceInForce(r, name);
    // Pattern requests are the shown run's own; the other cards stay in
    // force from the runs before it.
    const bool own = Taking(r);
    if (name == "EX") {
        EchoSource(r, i);
    } else if (name == "LD") {
        EchoLoad(i, f);
    } else if (name == "TL") {
        EchoLine(i, f);
    } else if (name == "GN") {
        GndType = i[0];
        NRadl = i[1];
        Epsr = f[0];
        Sig = f[1];
        RadLen = f[2];
        RadRad = f[3];
        if (NRadl > 0) PatKind += 4;
    } else if (name == "GD") {
        if (GndType == 1) GndType = 3;
    } else if (name == "FR") {
        EchoFrequency(r, i[1]);
    } else if (name == "RP") {
        if (own) EchoPattern(r, i, f);
    } else if (name == "NE" || name == "NH") {
        if (own) EchoNearField(r, name, i, f);
    } else if (name == "EK") {
        EkFlag = -1;
    }
}

void ReadNetwork(std::string& line) {
    if (!SkipLines(4, line)) return;
    while (NextLine(line) && !line.empty()) {
        if (IntAt(line, 5, 5) < 9900 || SrcCnt < 1) continue;
        // The port wire of a current source: the source moves to the
        // segment at the far end of its network.
        int portTag = 0, seg = 0;
        SegToTag(IntAt(line, 11, 5), portTag, seg);
        int s = SrcCnt;
        for (int k = 1; k < SrcCnt; ++k)
            if (SrcTab.Tag[k] == portTag) {
                s = k;
                break;
            }
        SegToTag(IntAt(line, 23, 5), SrcTab.Tag[s], SrcTab.Seg[s]);
    }
}

void FinishStructure(const OutRead& r) {
    if (r.matchingFeed) DeckView.LstEnvi.push_back("MATCHING NETWORK PRESENT");
    for (int t = 1; t <= TlCnt; ++t) DeckView.LstEnvi.push_back(LineText(r, t));
    FinishExtents(r);
    LoadsToImpedance();
    MarkLineEnds();
}
