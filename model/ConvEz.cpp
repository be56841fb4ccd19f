#include "model/ConvEz.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/CardFields.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "model/WritNec.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"
#include "shell/lib/WinSys.h"

namespace {

constexpr int kEzFile = 1;
constexpr int kRecordSize = 170;
constexpr int kVersion = 1304;
constexpr int kMaxTaggedWires = 999;    // above this, wires get tags only where needed
constexpr int kStubTag = 9000;          // + line number: the wire of a shorted or open line end
constexpr double kShortedShunt = 1e12;  // siemens
constexpr double kLineLightMHz = 299.792458;
constexpr double kTwoPi = 6.28318530717958;

using Record = std::array<std::uint8_t, kRecordSize>;

float F32(const Record& r, int offset) {
    const std::uint32_t bits = std::uint32_t(r[offset]) | std::uint32_t(r[offset + 1]) << 8 |
                               std::uint32_t(r[offset + 2]) << 16 | std::uint32_t(r[offset + 3]) << 24;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int I16(const Record& r, int offset) { return static_cast<std::int16_t>(r[offset] | r[offset + 1] << 8); }

char Letter(const Record& r, int offset) { return static_cast<char>(std::toupper(r[offset])); }

// A float as the model takes it: its shortest decimal text (7 digits) read
// back, so that a stored 0.1 becomes exactly 0.1; not a number gives 0
// (a file with one in a field that is read is refused first: Problem).
double Dec(float f) { return std::isfinite(f) ? Val(StrSng(f)) : 0.0; }

// A float widened as it is (source magnitude and phase); not a number gives 0.
double Wide(float f) { return std::isfinite(f) ? double(f) : 0.0; }

// A position along a wire in percent from end 1, kept on the wire.
double Percent(float f) { return std::clamp(Dec(f), 0.0, 100.0); }

int PercentCode(double p) { return Int16Of(-(p * 100) - 1); }

struct Header {
    explicit Header(const Record& h)
        : freq(Dec(F32(h, 5))),
          wires(I16(h, 48)),
          sources(I16(h, 50)),
          loads(I16(h, 52)),
          ground(Letter(h, 54)),
          version(I16(h, 63)),
          unit(Letter(h, 65)),
          loss(Dec(F32(h, 98))),
          loadKind(Letter(h, 117)),
          lines(I16(h, 120)),
          groundModel(Letter(h, 123)) {
        for (int i = 18; i < 48 && h[i] != 0; ++i) title += static_cast<char>(h[i]);
    }
    double freq;  // MHz
    std::string title;
    int wires, sources, loads;
    char ground;  // F free space, P perfect, R real
    int version;
    char unit;  // M/L metres, W wavelengths, F feet, I inches
    double loss;
    char loadKind;  // L Laplace, blank/Z impedance, other R-L-C
    bool ImpedanceLoads() const { return loadKind == ' ' || loadKind == 'Z' || loadKind == '\0'; }
    int lines;
    char groundModel;  // H Sommerfeld, F fast, other the third kind
};

// The table rows that can really be filled: the capacity, never beyond the array.
int Rows(int capacity, std::size_t arraySize) { return std::min(capacity, static_cast<int>(arraySize) - 1); }
int SourceRows() { return Rows(MaxSources, SrcTab.Tag.size()); }
int LoadRows() { return Rows(MaxLoads, LoadTab.Tag.size()); }
int LineRows() { return Rows(MaxTrLines, TlTab.Tag1.size()); }
int WireRows() { return Rows(WirCap, WireTab.Tag.size()); }

bool IsSplit(char type) { return type == 'W' || type == 'J'; }
bool OnWire(int w, const Header& h) { return w >= 1 && w <= h.wires; }

// A float field of a record, named as the user knows it.
struct FloatField {
    int offset;
    const char* name;
};

// "the <name> of <what> is not a finite number (nan)" for the first of the
// fields of r that holds a NaN or an infinite value; "" when none does.
// Such a value would reach the deck as 0.
std::string NotFinite(const std::string& what, const Record& r, std::initializer_list<FloatField> fields) {
    for (const FloatField& f : fields) {
        const float v = F32(r, f.offset);
        if (std::isfinite(v)) continue;
        const std::string shown = std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
        return std::string("the ") + f.name + " of " + what + " is not a finite number (" + shown + ")";
    }
    return "";
}

// The first value among the fields the conversion reads that is not a
// finite number, named with its record and field; "" when there is none.
// The counts and wire numbers are known to fit (Problem).
std::string NotFiniteValue(const Header& h, const std::vector<Record>& rec) {
    std::string found = NotFinite("the model", rec[0], {{98, "wire loss"}});
    for (int k = 1; k <= h.wires && found.empty(); ++k) {
        const std::string what = "wire " + std::to_string(k);
        found = NotFinite(what, rec[k],
                          {{16, "end 1 X"},
                           {20, "end 1 Y"},
                           {24, "end 1 Z"},
                           {28, "end 2 X"},
                           {32, "end 2 Y"},
                           {36, "end 2 Z"}});
        if (found.empty() && I16(rec[k], 44) == -1) found = NotFinite(what, rec[k], {{40, "diameter"}});
    }
    for (int k = 1; k <= std::min(h.sources, SourceRows()) && found.empty(); ++k)
        found = NotFinite("source " + std::to_string(k), rec[k],
                          {{50, "position"}, {54, "magnitude"}, {58, "phase"}});
    for (int k = 1; k <= std::min(h.loads, LoadRows()) && h.loadKind != 'L' && found.empty(); ++k) {
        const std::string what = "load " + std::to_string(k);
        found =
            h.ImpedanceLoads()
                ? NotFinite(what, rec[k], {{65, "position"}, {69, "R"}, {73, "X"}})
                : NotFinite(what, rec[k],
                            {{65, "position"}, {151, "R"}, {155, "L"}, {159, "C"}, {163, "frequency of R"}});
    }
    for (int k = 1; k <= std::min(h.lines, LineRows()) && found.empty(); ++k) {
        // The position of an open or shorted end is not read.
        const std::string what = "transmission line " + std::to_string(k);
        found = NotFinite(what, rec[k], {{137, "Z0"}, {141, "length"}, {145, "velocity factor"}});
        if (found.empty() && I16(rec[k], 125) > 0) found = NotFinite(what, rec[k], {{127, "end 1 position"}});
        if (found.empty() && I16(rec[k], 131) > 0) found = NotFinite(what, rec[k], {{133, "end 2 position"}});
    }
    if (h.ground == 'R' && found.empty())
        found = NotFinite("the ground", rec[1], {{0, "conductivity"}, {4, "dielectric constant"}});
    return found;
}

// Why the file cannot be taken, or "" when everything it names fits.
std::string Problem(const Header& h, const std::vector<Record>& rec) {
    const auto names = [](const std::string& what, int k, int w) {
        return what + " " + std::to_string(k) + " names wire " + std::to_string(w) +
               ", which the file does not hold";
    };
    if (h.wires < 0 || h.sources < 0 || h.loads < 0 || h.lines < 0) return "the file holds negative counts";
    if (!(h.freq > 0)) return "the file has no design frequency";
    int stubs = 0;
    for (int k = 1; k <= std::min(h.lines, LineRows()); ++k) {
        const int a = I16(rec[k], 125), b = I16(rec[k], 131);
        const bool aOpen = a == -1 || a == -2, bOpen = b == -1 || b == -2;
        if (!aOpen && !OnWire(a, h)) return names("transmission line", k, a);
        if (!bOpen && !OnWire(b, h)) return names("transmission line", k, b);
        if (aOpen && bOpen) return "transmission line " + std::to_string(k) + " has no wire at either end";
        if (aOpen || bOpen) ++stubs;
    }
    if (h.wires + stubs > WireRows())
        return "the file holds " + std::to_string(h.wires + stubs) + " wires, more than the " +
               std::to_string(WireRows()) + " the model can take";
    for (int k = 1; k <= h.wires; ++k)
        if (I16(rec[k], 46) < 1) return "wire " + std::to_string(k) + " has no segments";
    int rows = 0;
    for (int k = 1; k <= std::min(h.sources, SourceRows()); ++k) {
        if (const int w = I16(rec[k], 48); !OnWire(w, h)) return names("source", k, w);
        rows += IsSplit(Letter(rec[k], 62)) ? 2 : 1;
    }
    if (rows > SourceRows())
        return "its split sources need " + std::to_string(rows) + " source rows, more than the " +
               std::to_string(SourceRows()) + " of the setting Max-nr EX cards";
    if (h.loadKind != 'L')
        for (int k = 1; k <= std::min(h.loads, LoadRows()); ++k)
            if (const int w = I16(rec[k], 63); !OnWire(w, h)) return names("load", k, w);
    if (std::string found = NotFiniteValue(h, rec); !found.empty()) return found;
    // The engine divides by a wire's radius: a wire of no diameter stops it.
    for (int k = 1; k <= h.wires; ++k)
        if (I16(rec[k], 44) == -1 && !(F32(rec[k], 40) > 0))
            return "the diameter of wire " + std::to_string(k) + " is " + FmtDbl(F32(rec[k], 40)) +
                   "; a wire needs one above 0";
    return {};
}

class EzModel {
public:
    EzModel(const Header& h, const std::vector<Record>& rec) : m_h(h), m_rec(rec) {}
    void Fill();

private:
    int TagOf(int w) {
        if (WireTab.Tag[w] == 0) WireTab.Tag[w] = ++m_nextTag;
        return WireTab.Tag[w];
    }
    void ResetModel();
    void Wires();
    void WireLoss();
    void Sources();
    void SplitSource(int s, int w, double percent);
    void Loads();
    void LoadRow(int i, const Record& r);
    void Lines();
    void LineEnds();
    void Ground();

    const Header& m_h;
    const std::vector<Record>& m_rec;
    int m_nextTag = 0;
    std::vector<int> m_lineWire1, m_lineWire2;  // wire rows of the line ends, 0 for an open end
};

void EzModel::Fill() {
    ResetModel();
    Wires();
    WireLoss();
    Sources();
    Loads();
    Lines();
    LineEnds();
    Ground();
}

// Nothing of the model loaded before reaches the new deck.
void EzModel::ResetModel() {
    WirCnt = PatCnt = SrcCnt = LdCnt = TlCnt = 0;
    GndType = -1;
    NRadl = 0;
    Epsr = Sig = Epsr2 = Sig2 = Clt = Cht = RadLen = RadRad = 0;
    GeFlag = NgfUse = EkFlag = 0;
    PatKind = 0;
    Xnda = -9;
    GridCnt = {0, 0, 0};
    PatAng = {0, 0, 0};
    PatLine.clear();
    Freq = m_h.freq;
}

void EzModel::Wires() {
    auto& t = WireTab;
    Tol = 9999;
    for (int k = 1; k <= m_h.wires; ++k) {
        const Record& r = m_rec[k];
        t.X1[k] = Dec(F32(r, 16));
        t.Y1[k] = Dec(F32(r, 20));
        t.Z1[k] = Dec(F32(r, 24));
        t.X2[k] = Dec(F32(r, 28));
        t.Y2[k] = Dec(F32(r, 32));
        t.Z2[k] = Dec(F32(r, 36));
        const int gauge = I16(r, 44);
        t.Rad[k] = gauge == -1 ? Dec(F32(r, 40)) / 2 : AwgTab[std::clamp(gauge, 0, 20) + 1];
        t.Tag[k] = m_h.wires <= kMaxTaggedWires ? k : 0;
        t.Segs[k] = I16(r, 46);
        t.Orig[k] = k;
        t.Con1[k] = t.Con2[k] = -11001;
        t.JnCnt1[k] = t.JnCnt2[k] = t.Flags[k] = 0;
        t.CurMag[k] = t.CurPha[k] = 0;
        // The shortest segment sets the tolerance of the end-point matches and
        // of the deck writer's ground test, as the deck loader does.
        const double length = WirLen(k);
        if (length > 0) Tol = std::min(Tol, length / t.Segs[k]);
    }
    Tol /= 1000;
    WirCnt = m_h.wires;
}

void EzModel::WireLoss() {
    if (!(m_h.loss > 0)) return;
    auto wireLoad = [](int i, int tag) {
        LoadTab.Type[i] = 5;
        LoadTab.Tag[i] = tag;
        LoadTab.Seg1[i] = LoadTab.Seg2[i] = 0;
        LoadTab.V2[i] = LoadTab.V3[i] = 0;
    };
    if (WirCnt < LoadRows() && WirCnt <= kMaxTaggedWires) {
        for (int k = 1; k <= WirCnt; ++k) {
            wireLoad(k, k);
            LoadTab.V1[k] = 1 / m_h.loss;
        }
        LdCnt = WirCnt;
        m_nextTag = WirCnt;
        return;
    }
    MsgOut("Max of " + std::to_string(MaxLoads) +
           " configured loads exceded,\nstructure loading (LD 5 0) is used." +
           "\n(or increase setting: Max-nr LD cards)");
    if (LoadRows() < 1) return;
    wireLoad(1, 0);
    LoadTab.V1[1] = 1 / m_h.loss;
    LdCnt = 1;
}

void EzModel::Sources() {
    for (int k = 1; k <= std::min(m_h.sources, SourceRows()); ++k) {
        const Record& r = m_rec[k];
        const int w = I16(r, 48);
        const double percent = Percent(F32(r, 50));
        const char type = Letter(r, 62);
        const int s = ++SrcCnt;
        SrcTab.Tag[s] = TagOf(w);
        SrcTab.Seg[s] = PctSeg(SrcTab.Tag[s], PercentCode(percent));
        ToRect(Wide(F32(r, 54)), Wide(F32(r, 58)), SrcTab.VRe[s], SrcTab.VIm[s]);
        SrcTab.Type[s] = type == 'I' || type == 'J' ? 6 : 0;
        SrcTab.ZRe[s] = SrcTab.ZIm[s] = 0;
        if (IsSplit(type)) SplitSource(s, w, percent);
    }
}

// A split source straddles a point: at a wire end, the end segments of the
// two wires that meet there; elsewhere the two segments on either side.
void EzModel::SplitSource(int s, int w, double percent) {
    const int n = WireTab.Segs[w];
    const double b = (std::nearbyint(percent) * n + 50) / 100;  // in segment units
    int otherTag = SrcTab.Tag[s], seg1 = 0, seg2 = 0;
    bool found = false;
    if (b <= 0.99999 || b >= n - 0.00001) {
        const int end = b < 1 ? 1 : 2;
        const VecXYZ point = Vector::WirEnd(w, end);
        for (int i = 1; i <= WirCnt && !found; ++i) {
            if (i == w) continue;
            const bool at1 = Vector::PntEqu(Vector::WirEnd(i, 1), point, Tol / 2);
            const bool at2 = Vector::PntEqu(Vector::WirEnd(i, 2), point, Tol / 2);
            if (!at1 && !at2) continue;
            found = true;
            seg1 = end == 1 ? 1 : n;
            seg2 = at2 ? WireTab.Segs[i] : 1;
            otherTag = TagOf(i);
        }
    }
    if (!found) {
        seg1 = std::max(1, Int16Of(b - 0.49999));
        seg2 = std::min(n, Int16Of(b + 0.50001));
        if (seg1 == n) seg1 = n - 1;
        if (seg2 == 1) seg2 = 2;
        // A one-segment wire has only its own segment to offer.
        seg1 = std::clamp(seg1, 1, n);
        seg2 = std::clamp(seg2, 1, n);
    }
    SrcTab.Seg[s] = seg1;
    const int t = s + 1;
    SrcTab.Tag[t] = otherTag;
    SrcTab.Seg[t] = seg2;
    SrcTab.Type[t] = SrcTab.Type[s];
    SrcTab.VRe[t] = SrcTab.VRe[s];
    SrcTab.VIm[t] = SrcTab.VIm[s];
    SrcTab.ZRe[t] = SrcTab.ZIm[t] = 0;
    SrcCnt = t;
}

void EzModel::Loads() {
    if (m_h.loads <= 0) return;
    if (m_h.loadKind == 'L') {
        MsgOut("Automatic conversion for Laplace loads not supported; Add manually", platform::MbExclamation);
        return;
    }
    const int first = LdCnt;
    for (int i = first + 1; i <= first + m_h.loads && i <= LoadRows(); ++i) {
        LoadRow(i, m_rec[i - first]);
        LdCnt = i;
    }
}

void EzModel::LoadRow(int i, const Record& r) {
    auto& t = LoadTab;
    t.Tag[i] = TagOf(I16(r, 63));
    t.Seg1[i] = t.Seg2[i] = PctSeg(t.Tag[i], PercentCode(Percent(F32(r, 65))));
    if (m_h.ImpedanceLoads()) {
        t.Type[i] = 4;
        t.V1[i] = Dec(F32(r, 69));
        t.V2[i] = Dec(F32(r, 73));
        t.V3[i] = 0;
        return;
    }
    const char circuit = Letter(r, 150);
    const double rField = Dec(F32(r, 151)), l = Dec(F32(r, 155)), c = Dec(F32(r, 159)), q = Dec(F32(r, 163));
    // R given at q MHz; a frequency of 0 or below means R does not vary.
    double resistance = rField;
    if (q > 0) resistance = circuit == 'P' ? rField * q / Freq : rField * std::sqrt(Freq / q);
    if (circuit == 'T') {
        t.Type[i] = 6;
        const double reactance = kTwoPi * Freq * 1e6 * l;
        t.V1[i] = reactance != 0 ? resistance / reactance : 0;
    } else {
        t.Type[i] = circuit == 'S' ? 0 : 1;
        t.V1[i] = resistance;
    }
    t.V2[i] = l;
    t.V3[i] = c;
}

void EzModel::Lines() {
    const int n = std::min(m_h.lines, LineRows());
    m_lineWire1.assign(n + 1, 0);
    m_lineWire2.assign(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const Record& r = m_rec[k];
        auto end = [&](int wireOffset, int pctOffset, int& tag, int& seg, int& row) {
            const int w = I16(r, wireOffset);
            row = w > 0 ? w : 0;
            tag = w > 0 ? TagOf(w) : w;
            seg = w > 0 ? PctSeg(tag, PercentCode(Percent(F32(r, pctOffset)))) : 0;
        };
        end(125, 127, TlTab.Tag1[k], TlTab.Seg1[k], m_lineWire1[k]);
        end(131, 133, TlTab.Tag2[k], TlTab.Seg2[k], m_lineWire2[k]);
        const double z = Dec(F32(r, 137)), length = Dec(F32(r, 141)), vf = Dec(F32(r, 145));
        double len = length > 0 ? length : 0;
        if (length < 0) len = -length / 360 * kLineLightMHz / Freq;
        TlTab.Z0[k] = Int16Of(z);
        if (vf > 0.0001 && vf < 0.9999) {
            const int w1 = m_lineWire1[k], w2 = m_lineWire2[k];
            if (len == 0 && w1 > 0 && w2 > 0) {
                // The distance between the starting points of the two end
                // segments (a crossed line pairs each start with the other end).
                const int e = z < 0 ? 0 : 1;
                const int s1 = TlTab.Seg1[k], s2 = TlTab.Seg2[k];
                using Vector::SegPnt;
                const double d1 = Vector::VecLen(Vector::VecSub(SegPnt(w1, s1 - e), SegPnt(w2, s2 - 1)));
                const double d2 = Vector::VecLen(Vector::VecSub(SegPnt(w1, s1 - 1), SegPnt(w2, s2 - e)));
                len = (d1 + d2) / 2;
            }
            len /= vf;
        }
        TlTab.Len[k] = len;
        TlTab.Shunt[k] = {0, 0, 0};
    }
    TlCnt = n;
    if (m_h.lines > n) MsgOut("Max-nr of TL-cards exceeded, increase setting.", platform::MbExclamation);
}

// A shorted (-1) or open (-2) line end goes onto a wire of its own: a copy
// of the segment at the other end, moved sideways by the line length.
void EzModel::LineEnds() {
    for (int k = 1; k <= TlCnt; ++k) {
        const int end = TlTab.Tag1[k] < 0 ? 1 : (TlTab.Tag2[k] < 0 ? 2 : 0);
        if (end == 0) continue;
        int& tag = end == 1 ? TlTab.Tag1[k] : TlTab.Tag2[k];
        int& seg = end == 1 ? TlTab.Seg1[k] : TlTab.Seg2[k];
        if (tag == -1) TlTab.Shunt[k][end] = kShortedShunt;
        const int x = end == 1 ? m_lineWire2[k] : m_lineWire1[k];
        const int b = end == 1 ? TlTab.Seg2[k] : TlTab.Seg1[k];
        tag = kStubTag + k;
        seg = 1;
        const int row = ++WirCnt;
        auto& t = WireTab;
        const int n = t.Segs[x];
        const VecXYZ d = Vector::WirDir(x);
        const VecXYZ start = Vector::VecAdd(Vector::WirEnd(x, 1), Vector::VecScl(double(b - 1) / n, d));
        const double length = Vector::VecLen(d);
        const VecXYZ u = length > 0 ? Vector::VecScl(1 / length, d) : VecXYZ{};
        const bool steep = u.z != 0 && std::abs(u.x / u.z) < 0.1 && std::abs(u.y / u.z) < 0.1;
        const VecXYZ axis = steep ? VecXYZ{-1, 0, 0} : VecXYZ{0, 0, 1};
        const VecXYZ side = Vector::UnitCross(u, Vector::UnitCross(u, axis));
        const VecXYZ p1 = Vector::VecAdd(start, Vector::VecScl(TlTab.Len[k], side));
        const VecXYZ p2 = Vector::VecAdd(p1, Vector::VecScl(1.0 / n, d));
        t.X1[row] = p1.x;
        t.Y1[row] = p1.y;
        t.Z1[row] = p1.z;
        t.X2[row] = p2.x;
        t.Y2[row] = p2.y;
        t.Z2[row] = p2.z;
        t.Tag[row] = tag;
        t.Segs[row] = 1;
        t.Rad[row] = t.Rad[x];
        t.Orig[row] = row;
        t.Con1[row] = t.Con2[row] = -11001;
        t.JnCnt1[row] = t.JnCnt2[row] = t.Flags[row] = 0;
        t.CurMag[row] = t.CurPha[row] = 0;
    }
}

void EzModel::Ground() {
    if (m_h.ground == 'P') GndType = 1;
    if (m_h.ground != 'R') return;
    if (m_h.groundModel == 'H') {
        GndType = 2;
    } else if (m_h.groundModel == 'F') {
        GndType = 0;
    } else {
        GndType = 3;
        Clt = Cht = 0;
        PatKind = std::abs(EngineNo) == 3 ? 0 : 3;
    }
    Sig = Dec(F32(m_rec[1], 0));
    Epsr = Dec(F32(m_rec[1], 4));
    if (GndType == 3) {
        Epsr2 = Epsr;
        Sig2 = Sig;
    }
}

int FileUnit(char unit) {
    switch (unit) {
        case 'W':
        case '\0':
            return 1;
        case 'F':
            return 2;
        case 'I':
            return 3;
        default:
            return 0;
    }
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// "d-mmm-yy H:MM", English month names whatever the locale.
std::string DateText() {
    static const std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%s-%02d %d:%02d", t.tm_mday, months[t.tm_mon], t.tm_year % 100,
                  t.tm_hour, t.tm_min);
    return text;
}

// One line of the description file, in pieces of at most 59 characters
// split at blanks (a word longer than that stays whole).
void AddDescription(std::string& comment, const std::string& line) {
    const std::string text = " " + line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string piece = text.substr(pos);
        if (piece.size() > 59) {
            const std::size_t blank = text.substr(pos, 60).find_last_of(' ');
            if (blank != std::string::npos) {
                comment += "\r\n" + text.substr(pos, blank);
                pos += blank + 1;
                continue;
            }
        }
        comment += "\r\n" + piece;
        break;
    }
}

// The deck's comment: the title (or the file's name), the conversion date
// and the lines of <name>.txt when there is one.
std::string Comment(const Header& h) {
    std::string title = h.title;
    if (const auto mark = Upper(title).find("     (FILE  "); mark != std::string::npos) title.erase(mark);
    title = Trim(title);
    if (title.empty()) title = ModelName + ModelExt;
    std::string comment = title + ", converted with Zemio on " + DateText();
    if (OpenF(kEzFile, ModelDir + ModelName + ".txt", 1) != 0) {
        std::string line;
        while (platform::LineInput(kEzFile, line)) AddDescription(comment, line);
        platform::CloseFile(kEzFile);
    }
    return comment;
}

bool Refuse(const std::string& reason) {
    MsgOut(ModelName + ModelExt + " is not converted: " + reason + ".", platform::MbCritical);
    return false;
}

// Reads the header and the records the counts need (rec[0] the header).
// False after a message for a file that is not a valid EZnec file.
bool ReadRecords(const std::string& path, std::vector<Record>& rec) {
    if (OpenF(kEzFile, path, -1) == 0) return false;
    rec.assign(1, Record{});
    platform::Get(kEzFile, rec[0].data(), kRecordSize);
    const Header h(rec[0]);
    if (h.version != kVersion) {
        platform::CloseFile(kEzFile);
        MsgOut("Not a valid EZnec file:\n" + path, platform::MbCritical);
        return false;
    }
    const int count = std::max({h.wires, h.sources, h.loads, h.lines, h.ground == 'R' ? 1 : 0, 0});
    const bool complete = platform::Lof(kEzFile) >= std::int64_t(kRecordSize) * (count + 1);
    if (complete) {
        rec.resize(count + 1);
        for (int k = 1; k <= count; ++k) platform::Get(kEzFile, rec[k].data(), kRecordSize);
    }
    platform::CloseFile(kEzFile);
    return complete || Refuse("the file is shorter than its counts of wires, sources, loads and lines");
}

// The user's length unit for the time of the conversion, back afterwards.
class UnitScope {
public:
    explicit UnitScope(int unit) : m_saved(LengthUnit) { LengthUnit = unit; }
    ~UnitScope() { LengthUnit = m_saved; }
    UnitScope(const UnitScope&) = delete;
    UnitScope& operator=(const UnitScope&) = delete;

private:
    int m_saved;
};

std::string LowerExt() {
    std::string ext = ModelExt;
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace

bool ConvEz(int ask) {
    if (LowerExt() != ".ez") return true;
    std::string folder = ModelDir, name = ModelName, ext = ".nec";
    const std::string deck = folder + name + ext;
    if (FilExist(deck)) {
        if (ask == 0) {
            MsgOut("Existing " + ModelName + ".nec used, " + ModelName + ModelExt + " not converted again.");
            ModelExt = ext;
            return true;
        }
        if (AskYesNo("", "EZnec file already converted, use existing ?", platform::MbExclamation)) {
            ModelExt = ext;
            return true;
        }
    }
    std::vector<Record> rec;
    if (!ReadRecords(ModelDir + ModelName + ModelExt, rec)) return false;
    const Header h(rec[0]);
    if (const std::string problem = Problem(h, rec); !problem.empty()) return Refuse(problem);
    const UnitScope unit(FileUnit(h.unit));
    EzModel(h, rec).Fill();
    const std::string comment = Comment(h);
    if (ask != 0 && FilExist(deck) && !SaveDlg(folder, name, ext)) return false;
    if (!ConvertedDeckMayBeWritten(folder + name + ext)) return false;
    if (!WritNec(folder + name + ext, comment)) return false;
    ModelDir = folder;
    ModelName = name;
    ModelExt = ext;
    return true;
}
