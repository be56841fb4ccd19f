#include "model/ControlCards.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/CardFields.h"
#include "model/DeckView.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/Units.h"

namespace {

// Tags reserved for the matching tools: 9900..9998 network ports, 9999 the
// wire that carries the source behind a matching network.
constexpr int kFirstPortTag = 9900;
constexpr int kSourceWireTag = 9999;

// A network port: the NT card's first tag and the far end it leads to.
struct Port {
    int tag, farTag, farSeg;
};
std::vector<Port> g_ports;

// The rows a table can take: its capacity, and never beyond the array.
template <class V>
int RowsOf(const V& field, int capacity) {
    return std::min(capacity, static_cast<int>(field.size()) - 1);
}

// Tag 0 counts segments over the whole structure.
void ResolveTagZero(int& tag, int& seg) {
    if (tag == 0) SegToTag(seg, tag, seg);
}

// One end of a TL, NT or CP card: its tag in the field given, its segment in
// the next.
void ReadEnd(const std::string& line, int tagField, int& tag, int& seg) {
    tag = CardInt(line, tagField);
    seg = CardInt(line, tagField + 1);
    ResolveTagZero(tag, seg);
}

// Source i, read on a network port, drives the port's far end. A current
// source's port carries the voltage j I (its transfer admittance is j1 S):
// the source holds the current, -j times that voltage.
void DriveFarEnd(int i, const Port& port) {
    if (port.tag < kSourceWireTag) {
        SrcTab.Type[i] = 6;
        SrcTab.VRe[i] = std::exchange(SrcTab.VIm[i], -SrcTab.VRe[i]);
    }
    SrcTab.Tag[i] = port.farTag;
    SrcTab.Seg[i] = port.farSeg;
}

bool ReadEx(const std::string& line) {
    if (WirCnt <= 0) return true;
    int tag = CardInt(line, 3);
    int seg = CardInt(line, 4);
    const int type = CardInt(line, 2);
    if (type != 0 && type != 5 && type != 6) return true;
    if (SrcCnt >= RowsOf(SrcTab.Tag, MaxSources)) {
        MaxExceeded(MaxSources, "EX-sources", "EX cards");
        return false;
    }
    const int i = ++SrcCnt;
    SrcTab.Type[i] = type;
    ResolveTagZero(tag, seg);
    SrcTab.Tag[i] = tag;
    SrcTab.Seg[i] = std::max(1, seg);
    SrcTab.VRe[i] = CardReal(line, 6);
    SrcTab.VIm[i] = CardReal(line, -7);
    if (tag >= kFirstPortTag)
        for (const Port& port : g_ports)
            if (port.tag == tag) DriveFarEnd(i, port);
    SrcTab.ZRe[i] = SrcTab.ZIm[i] = 0;  // results belong to a run of this deck
    return true;
}

bool ReadLd(const std::string& line) {
    if (WirCnt <= 0) return true;
    const int tag = CardInt(line, 3);
    const int first = CardInt(line, 4);
    if (LdCnt >= RowsOf(LoadTab.Tag, MaxLoads)) {
        MaxExceeded(MaxLoads, "loading cards", "LD cards");
        return false;
    }
    const int i = ++LdCnt;
    LoadTab.Type[i] = CardInt(line, 2);
    LoadTab.V1[i] = CardReal(line, 6);
    LoadTab.V2[i] = CardReal(line, -7);
    LoadTab.V3[i] = CardReal(line, -8);
    const int last = CardInt(line, 5);
    LoadTab.Tag[i] = tag;
    LoadTab.Seg1[i] = first;
    LoadTab.Seg2[i] = last == 0 ? first : last;
    return true;
}

bool ReadTl(const std::string& line) {
    if (TlCnt >= RowsOf(TlTab.Tag1, MaxTrLines)) {
        MaxExceeded(MaxTrLines, "Trans-lines", "TL cards");
        return false;
    }
    const int i = ++TlCnt;
    TlTab.Z0[i] = CardInt(line, 6);
    TlTab.Len[i] = CardReal(line, -7);
    TlTab.Shunt[i] = {0, CardReal(line, -8), CardReal(line, -10)};
    ReadEnd(line, 2, TlTab.Tag1[i], TlTab.Seg1[i]);
    ReadEnd(line, 4, TlTab.Tag2[i], TlTab.Seg2[i]);
    return true;
}

// NT and CP: the ends of the card (a tag of 0 counted over the structure),
// which the geometry editor keeps on their segments.
void ReadEnds(const std::string& name, const std::string& line) {
    if (NtCpCnt >= NtCpCap) return;
    const int i = ++NtCpCnt;
    if (static_cast<int>(NtCpTab.Tag1.size()) <= i) NtCpTab.resize(std::min(NtCpCap, 2 * i));
    NtCpTab.Card[i] = name;
    ReadEnd(line, 2, NtCpTab.Tag1[i], NtCpTab.Seg1[i]);
    ReadEnd(line, 4, NtCpTab.Tag2[i], NtCpTab.Seg2[i]);
}

// Of the deck's networks only the ports of a matching network take part in
// the tables: a source on a port drives its far end.
void ReadNt(const std::string& line) {
    ReadEnds("NT", line);
    const int tag = CardInt(line, 2);
    if (tag < kFirstPortTag) return;
    const Port port{tag, CardInt(line, 4), CardInt(line, 5)};
    if (static_cast<int>(g_ports.size()) < MaxSources) g_ports.push_back(port);
    for (int i = 1; i <= SrcCnt; ++i)
        if (SrcTab.Tag[i] == tag) DriveFarEnd(i, port);
}

void ReadGn(const std::string& line) {
    GndType = CardInt(line, 2);
    if (GndType == 1 || GndType == -1) return;
    NRadl = CardInt(line, 3);
    Epsr = CardReal(line, 6);
    Sig = CardReal(line, 7);
    RadLen = CardReal(line, -8);
    RadRad = CardReal(line, -9);
    if (NRadl > 0) PatKind = 4;
}

void ReadGd(const std::string& line) {
    if (CardInt(line, -5) == 0 && GndType == 1) {
        GndType = 3;
        PatKind = 3;
    }
    const int m = CardInt(line, 2);
    if (m > 0) {
        PatKind = m + (PatKind > 0 ? PatKind : 1);
        if (PatKind == 7) PatKind = 4;
    }
    Epsr2 = CardReal(line, -6);
    Sig2 = CardReal(line, -7);
    Clt = CardReal(line, -8);
    Cht = CardReal(line, -9);
    if (GndType == 3) {
        Epsr = Epsr2;
        Sig = Sig2;
    }
}

// RP, NE and NH: the first of them in the deck is the pattern request.
// After a radial screen or a second ground has set the pattern mode, the
// first of them is still kept as the deck's pattern line.
void ReadPattern(const std::string& name, const std::string& line) {
    if (PatKind != -9) {
        if (PatLine.empty()) PatLine = line;
        return;
    }
    const bool rp = name == "RP";
    const int kind = CardInt(line, 2);
    if (rp) {
        PatKind = kind;
        Xnda = CardInt(line, 5);
    } else {
        PatKind = kind != 0 ? -3 : (name == "NE" ? -1 : -2);
    }
    std::int64_t points = 1;
    for (int k = 0; k < 3; ++k) {
        GridCnt[k] = CardInt(line, k + 3);
        const double start = CardReal(line, k + 6);
        PatAng[k] = CardReal(line, -(k + (rp ? 8 : 9)));
        DeckView.txtStart[k] = FmtNumNear(start, 5);
        DeckView.txtStop[k] = FmtNumNear(start + (GridCnt[k] - 1) * PatAng[k], 5);
        DeckView.txtCount[k] = std::to_string(GridCnt[k]);
        DeckView.txtStep[k] = FmtNumNear(PatAng[k], 5);
        // RP's third grid value is XNDA, not a count.
        if (k < 2 || !rp) points *= GridCnt[k];
    }
    DeckView.TxtNrlins = std::to_string(points);
    PatLine = line;
}

// A tag that no wire carries, or a plain segment number beyond its tag (or
// beyond the structure for tag 0), gives a message naming the card; true
// then. Segment codes (negative) and 0 (the whole tag) are not numbers.
bool BadReference(const std::string& card, int tag, int seg) {
    if (tag != 0 && TagRow(tag) == 0) {
        MsgOut("Tag-nr" + Str(tag) + " not found. (used in " + card + " card)", platform::MbCritical, "");
        return true;
    }
    const long long segs = TagSegs(tag);
    if (seg <= segs) return false;
    const std::string where = tag == 0 ? " of the structure" : " of tag-nr" + Str(tag);
    MsgOut("Segment-nr" + Str(seg) + " beyond the" + Str(static_cast<double>(segs)) + " segments" + where +
               ". (used in " + card + " card)",
           platform::MbCritical, "");
    return true;
}

// The first bad reference of the sources, loads and lines.
void ReferenceChecks() {
    for (int i = 1; i <= SrcCnt; ++i)
        if (BadReference("EX", SrcTab.Tag[i], SrcTab.Seg[i])) return;
    for (int i = 1; i <= LdCnt; ++i)
        if (BadReference("LD", LoadTab.Tag[i], std::max(LoadTab.Seg1[i], LoadTab.Seg2[i]))) return;
    for (int i = 1; i <= TlCnt; ++i)
        if (BadReference("TL", TlTab.Tag1[i], TlTab.Seg1[i]) ||
            BadReference("TL", TlTab.Tag2[i], TlTab.Seg2[i]))
            return;
}

}  // namespace

void ResetPorts() { g_ports.clear(); }

bool IsControlCard(const std::string& name) {
    static const std::array<const char*, 11> names{"EK", "EX", "LD", "TL", "NT", "CP",
                                                   "GN", "GD", "RP", "NE", "NH"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool ReadControlCard(const std::string& name, const std::string& line) {
    if (name == "EK") EkFlag = -1;
    if (name == "EX") return ReadEx(line);
    if (name == "LD") return ReadLd(line);
    if (name == "TL") return ReadTl(line);
    if (name == "NT") ReadNt(line);
    if (name == "CP") ReadEnds(name, line);
    if (name == "GN") ReadGn(line);
    if (name == "GD") ReadGd(line);
    if (name == "RP" || name == "NE" || name == "NH") ReadPattern(name, line);
    return true;
}

void GroundLines() {
    const std::string g =
        ", diel-const.=" + FmtNumNear(Epsr, 4) + ", conduct.=" + FmtNumNear(Sig * 1000, 4) + " mS";
    auto& envi = DeckView.LstEnvi;
    switch (GndType) {
        case -1:
            envi.push_back("Free space");
            break;
        case 1:
            envi.push_back("Perfect ground");
            break;
        case 3:
            envi.push_back("MiniNec ground" + g);
            break;
        case 2:
            envi.push_back("Real/SomNec ground" + g);
            break;
        default:
            envi.push_back("Finite/Fast ground" + g);
            break;
    }
    if (NRadl <= 0) return;
    int gauge = 0;
    const double radius = RadOut(RadRad, gauge);
    const std::string r =
        gauge >= 1 ? "#" + std::to_string(gauge - 1) : FmtNumNear(radius, 6) + " " + RadiusUnitText();
    envi.push_back("Nr radials=" + FmtDbl(NRadl, "##0") + ", length=" + FmtNumNear(FromMtr(RadLen), 6) + " " +
                   LengthUnitText() + ", radius=" + r);
}

void TagChecks(bool references, const std::vector<StructureStart>& starts) {
    if (references) ReferenceChecks();
    // Whether the tag is on two wires of the structure that entry i of a
    // table belongs to.
    auto dup = [&starts](const std::string& card, int tag, int StructureStart::*entries, int i) {
        const auto next =
            std::lower_bound(starts.begin(), starts.end(), i,
                             [entries](const StructureStart& s, int n) { return s.*entries < n; });
        const int first = next == starts.begin() ? 1 : std::prev(next)->wires + 1;
        const int last = next == starts.end() ? WirCnt : next->wires;
        return DupTag(card, tag, first, last);
    };
    for (int i = 1; i <= SrcCnt; ++i)
        if (dup("EX", SrcTab.Tag[i], &StructureStart::sources, i)) break;
    for (int i = 1; i <= LdCnt; ++i)
        if (LoadTab.Tag[i] != 0 && LoadTab.Seg1[i] == 0 && LoadTab.Seg2[i] == 0 &&
            dup("LD", LoadTab.Tag[i], &StructureStart::loads, i))
            break;
    for (int i = 1; i <= TlCnt; ++i) {
        std::string entry = "Tr-Line" + FmtInt(i, "##0") + ":" + Str(TlTab.Z0[i]) + " ohms";
        if (Freq > 0 && TlTab.Len[i] > 0)
            entry += ", length=" + FmtNumNear(TlTab.Len[i] / (299.8 / Freq) * 360, 5) + " " + "°";
        DeckView.LstEnvi.push_back(entry);
        if (dup("TL", TlTab.Tag1[i], &StructureStart::lines, i) ||
            dup("TL", TlTab.Tag2[i], &StructureStart::lines, i))
            return;
    }
}
