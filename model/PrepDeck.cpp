#include "model/PrepDeck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

#include "model/CardFields.h"
#include "model/DeckView.h"
#include "model/GeoCards.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cards.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"
#include "shell/lib/WinSys.h"

double DensFac = 0;

namespace {

// The wavelength of 1 MHz in metres, and the frequency the engine takes
// when a deck gives none.
constexpr double kLightMHz = 299.8;
constexpr double kPi = 3.14159265358979323846;
// Reserved tags of the added structure.
constexpr int kPortTags = 9900;          // + source row: port wire of a current source
constexpr int kNetWireTag = 9999;        // the source wire behind a matching network
constexpr int kStubFeedTag = 989;        // the source wire of a stub or line section
constexpr int kStubLastTag = 999;        // the last wire of a stub or line section
constexpr double kNetWireHeight = 1000;  // metres
// Auto-segmentation under the convergence test never exceeds this density.
constexpr int kMaxSegsPerHalfWave = 500;

const char* const kSep = " ";

bool IsPatternOrEnd(const std::string& name) { return IsPatCard(name) || name == "EN"; }

// The rows of a table that may be read: its count, never beyond the array.
template <class V>
int RowsOf(const V& field, int count) {
    return std::max(0, std::min(count, static_cast<int>(field.size()) - 1));
}

bool AnyNegative(int count, std::initializer_list<const std::vector<int>*> fields) {
    for (const std::vector<int>* field : fields)
        for (int i = 1; i <= RowsOf(*field, count); ++i)
            if ((*field)[i] < 0) return true;
    return false;
}

// Some source, load or line refers to a segment by its position in percent.
bool HasPercentRefs() {
    return AnyNegative(SrcCnt, {&SrcTab.Seg}) || AnyNegative(LdCnt, {&LoadTab.Seg1, &LoadTab.Seg2}) ||
           AnyNegative(TlCnt, {&TlTab.Seg1, &TlTab.Seg2});
}

bool AnyType(int count, const std::vector<int>& types, std::initializer_list<int> wanted) {
    for (int i = 1; i <= RowsOf(types, count); ++i)
        if (std::find(wanted.begin(), wanted.end(), types[i]) != wanted.end()) return true;
    return false;
}

// The model each log was last written for (PrepLog as index), empty while
// none of this process was.
std::string g_logModel[2];

std::string ModelKey() { return ModelDir + ModelName + ModelExt; }

std::string LogPath(PrepLog log) {
    return TempDir + (log == PrepLog::Autoseg ? "Autoseg.log" : "Taperfix.log");
}

// Writes the auto-segmentation log anew; false when it cannot be written
// (SaveLines has said why).
bool WriteAutosegLog(const std::vector<std::string>& lines) {
    std::string& owner = g_logModel[static_cast<int>(PrepLog::Autoseg)];
    owner.clear();
    if (!SaveLines(LogPath(PrepLog::Autoseg), lines)) return false;
    owner = ModelKey();
    return true;
}

// The run is an average gain test: a far-field run whose XNDA ends in 1.
bool AgtRun() { return GenMode == 2 && Xnda % 10 == 1; }

// A segment code as a segment number; plain numbers stay.
int Resolved(int tag, int seg, const char* card) { return seg < 0 ? PctSeg(tag, seg, card) : seg; }

// The wires and lines of a pending stub or line section: the wire rows
// from the first row tagged 989 through the first row tagged 999 after it,
// and the line rows from MaxTrLines down to the first whose end 2 is on tag
// 989, below which the deck's own lines lie. Empty ranges when either part
// is missing.
struct StubBlock {
    int firstWire = 0, lastWire = 0;
    int topLine = 0, bottomLine = 0;
    bool Complete() const { return firstWire > 0 && bottomLine > 0; }
};

StubBlock FindStub() {
    StubBlock b;
    const int wires = RowsOf(WireTab.Tag, WirCap);
    for (int row = 1; row <= wires && b.firstWire == 0; ++row) {
        if (WireTab.Tag[row] == kStubLastTag) break;
        if (WireTab.Tag[row] == kStubFeedTag) b.firstWire = row;
    }
    for (int row = b.firstWire + 1; b.firstWire > 0 && row <= wires; ++row)
        if (WireTab.Tag[row] == kStubLastTag) {
            b.lastWire = row;
            break;
        }
    if (b.lastWire == 0) b.firstWire = 0;
    b.topLine = RowsOf(TlTab.Tag2, MaxTrLines);
    for (int row = b.topLine; row > TlCnt; --row)
        if (TlTab.Tag2[row] == kStubFeedTag) {
            b.bottomLine = row;
            break;
        }
    return b;
}

// The card pass, a line at a time: each line fed gives the lines of the
// prepared deck (none, one or more) to the output as they are made.
class CardPass {
public:
    using Output = std::function<void(const std::string&)>;
    CardPass(bool agt, std::vector<std::string>& log, Output output);
    void Feed(const std::string& line);

private:
    void Card(const std::string& name);
    void Wire();
    void Geometry(const std::string& name);
    void Source();
    void Load();
    void Line(const std::string& name);
    void Ground();
    void EndOfGeometry();
    void Extras();
    void ConvertSources();
    void ConvertEnds(bool& done, int count, const std::vector<int>& tag1, std::vector<int>& seg1,
                     const std::vector<int>& tag2, std::vector<int>& seg2, const char* card);
    void Log(const std::string& text) {
        if (m_aseg) m_log.push_back(text);
    }
    void Emit(const std::string& card) { m_output(card); }
    std::string Dummy(int tag, double height) const {
        return Card2I("GW", tag, 1, -m_dummy, 0, height, m_dummy, 0, height, m_dummy / 20, kSep);
    }
    int SegsOnWire(double length, int old) const;

    const bool m_agt, m_aseg, m_pct;
    std::vector<std::string>& m_log;
    StubBlock m_stub;
    int m_match = 0;        // the matching element added: 0 none, 1 stub or section, 2 network
    double m_halfWave = 0;  // metres; 0 without a frequency
    double m_dummy = 0;     // half length of the dummy wires, metres
    int m_gw = 0, m_ex = 0, m_ld = 0, m_tl = 0;
    bool m_extrasDone = false, m_srcDone = false, m_ldDone = false, m_tlDone = false;
    std::string m_line;  // the line as it now stands; emptied to leave it out
    bool m_print = true;
    Output m_output;
};

CardPass::CardPass(bool agt, std::vector<std::string>& log, Output output)
    : m_agt(agt), m_aseg(AutoSeg != 0), m_pct(HasPercentRefs()), m_log(log), m_output(std::move(output)) {
    if (Freq > 0) m_halfWave = kLightMHz / (2 * Freq);
    // The dummy wires are 0.00051 wavelength long, at the engine's default
    // frequency when the deck has none.
    m_dummy = 0.00051 * kLightMHz / (Freq > 0 ? Freq : kLightMHz);
    m_match = MatchPend == 1 || MatchPend == 2 ? MatchPend : 0;
    if (m_match == 1) {
        m_stub = FindStub();
        if (!m_stub.Complete()) {
            MsgOut(
                "Matching stub not found in the model (wires tagged 989 to 999 and their lines); "
                "the run goes on without it.",
                platform::MbExclamation);
            m_match = 0;
        }
    }
}

void CardPass::Feed(const std::string& line) {
    m_line = line;
    m_print = true;
    Card(CardName(line));
    if (m_print) Emit(m_line);
}

void CardPass::Card(const std::string& name) {
    if (name == "GW") return Wire();
    if (name == "GM" || name == "GR" || name == "GX") return Geometry(name);
    if (name == "GE") return EndOfGeometry();
    if (name == "GN") return Ground();
    if (name == "EX") return Source();
    if (name == "LD") return Load();
    if (name == "TL" || name == "NT") return Line(name);
    if (IsPatternOrEnd(name)) Extras();
}

int CardPass::SegsOnWire(double length, int old) const {
    if (m_halfWave <= 0) return old;
    int n = 0;
    if (DensFac > 0) {
        const double cap = std::floor(length / (m_halfWave / kMaxSegsPerHalfWave));
        n = Int16Of(std::min(cap - 1, std::nearbyint(old * DensFac)));
    } else {
        n = Int16Of(length / m_halfWave * SegsPerHalfWave);
    }
    if (n % 2 == 0) n = n < 32767 ? n + 1 : n - 1;
    return std::max(1, n);
}

void CardPass::Wire() {
    const int k = ++m_gw;
    if (!m_aseg || k > RowsOf(WireTab.Segs, WirCnt)) return;
    double p[6];
    for (int i = 0; i < 6; ++i) p[i] = CardReal(m_line, -(4 + i));
    const int old = WireTab.Segs[k];
    // A count written "+n" is the user's own and stays.
    if (GetFld(m_line, -3, "").rfind('+', 0) != 0) {
        const double length = GsFactorOf(k) * Vector::Len3(p[3] - p[0], p[4] - p[1], p[5] - p[2]);
        WireTab.Segs[k] = SegsOnWire(length, old);
        if (WireTab.Segs[k] != old)
            Log("Segments wire" + Str(k) + " len " + FmtNum(length, 5) + " changed from" + Str(old) + " to" +
                Str(WireTab.Segs[k]));
    }
    m_line = Card2I("GW", WireTab.Tag[k], WireTab.Segs[k], p[0], p[1], p[2], p[3], p[4], p[5],
                    CardReal(m_line, -10), kSep);
}

// Copies and moves of wires, so that the tags they make and their segment
// counts are known to the segment references. Patches play no part there;
// the loader reads them afresh from the prepared deck.
void CardPass::Geometry(const std::string& name) {
    if (!m_aseg && !m_pct) return;
    PatCnt = 0;
    if (name == "GM")
        CardGM(m_line);
    else if (name == "GR")
        CardGR(m_line);
    else
        CardGX(m_line);
}

void CardPass::EndOfGeometry() {
    for (int s = 1; s <= RowsOf(SrcTab.Type, SrcCnt); ++s)
        if (SrcTab.Type[s] == 6) Emit(Dummy(kPortTags + s, kPortTags + s));
    if (m_match == 1)
        for (int row = m_stub.firstWire; row <= m_stub.lastWire; ++row)
            Emit(Card2I("GW", WireTab.Tag[row], WireTab.Segs[row], WireTab.X1[row], WireTab.Y1[row],
                        WireTab.Z1[row], WireTab.X2[row], WireTab.Y2[row], WireTab.Z2[row], WireTab.Rad[row],
                        kSep));
    if (m_match == 2) Emit(Dummy(kNetWireTag, kNetWireHeight));
}

// The ports of the current sources and the lines or network of the
// matching element, once, before the first line, network, pattern or end.
void CardPass::Extras() {
    if (m_extrasDone) return;
    m_extrasDone = true;
    ConvertSources();
    for (int s = 1; s <= RowsOf(SrcTab.Type, SrcCnt); ++s)
        if (SrcTab.Type[s] == 6)
            Emit(Card4I("NT", kPortTags + s, 1, SrcTab.Tag[s], SrcTab.Seg[s], 0, 0, 0, 1, 0, 0, kSep));
    if (m_match == 1)
        for (int row = m_stub.topLine; row >= m_stub.bottomLine; --row)
            Emit(Card4I("TL", TlTab.Tag1[row], TlTab.Seg1[row], TlTab.Tag2[row], TlTab.Seg2[row],
                        TlTab.Z0[row], TlTab.Len[row], TlTab.Shunt[row][1], 0, TlTab.Shunt[row][2], 0, kSep));
    if (m_match == 2 && SrcCnt >= 1)
        Emit(Card4I("NT", kNetWireTag, 1, SrcTab.Tag[1], SrcTab.Seg[1], NetTab.Y11[1][1], NetTab.Y11[1][2],
                    NetTab.Y12[1][1], NetTab.Y12[1][2], NetTab.Y22[1][1], NetTab.Y22[1][2], kSep));
}

void CardPass::ConvertSources() {
    if (m_srcDone || !(m_aseg || m_pct)) return;
    m_srcDone = true;
    for (int i = 1; i <= RowsOf(SrcTab.Seg, SrcCnt); ++i)
        if (SrcTab.Tag[i] > 0 && (SrcTab.Type[i] == 0 || SrcTab.Type[i] >= 5))
            SrcTab.Seg[i] = Resolved(SrcTab.Tag[i], SrcTab.Seg[i], "EX");
}

// Both segment fields of rows 1..count, once per pass.
void CardPass::ConvertEnds(bool& done, int count, const std::vector<int>& tag1, std::vector<int>& seg1,
                           const std::vector<int>& tag2, std::vector<int>& seg2, const char* card) {
    if (done || !(m_aseg || m_pct)) return;
    done = true;
    for (int i = 1; i <= RowsOf(seg1, count); ++i) {
        seg1[i] = Resolved(tag1[i], seg1[i], card);
        seg2[i] = Resolved(tag2[i], seg2[i], card);
    }
}

void CardPass::Source() {
    const int k = std::min(MaxSources, ++m_ex);
    if (k > RowsOf(SrcTab.Type, SrcCnt)) return;
    const int type = SrcTab.Type[k];
    const bool moved = m_match > 0 && k == 1;
    if (!m_aseg && !m_pct && !moved && type != 6) return;
    ConvertSources();
    double f1 = CardReal(m_line, -6), f2 = CardReal(m_line, -7);
    if (moved) {
        m_line = Card4I("EX", 0, m_match == 1 ? kStubFeedTag : kNetWireTag, 1, 0, f1, f2, 0, 0, 0, 0, kSep);
        return;
    }
    if (type == 6) {
        // The port's transfer admittance of j1 S turns the current I into
        // the port voltage j I; the products' rounding residue is dropped.
        double re = 0, im = 0;
        CMul(f1, f2, 0, 1, re, im);
        if (std::abs(im) / 1e6 > std::abs(re)) re = 0;
        if (std::abs(re) / 1e6 > std::abs(im)) im = 0;
        m_line = Card4I("EX", 0, kPortTags + k, 1, 0, re, im, 0, 0, 0, 0, kSep);
        return;
    }
    if ((type >= 1 && type <= 4) || (!m_aseg && !m_pct)) return;
    m_line = Card4I("EX", type, SrcTab.Tag[k], SrcTab.Seg[k], 0, f1, f2, 0, 0, 0, 0, kSep);
    Log("Segment(s) for EX card, tag" + Str(SrcTab.Tag[k]) + " changed to" + Str(SrcTab.Seg[k]));
}

void CardPass::Load() {
    const int k = std::min(MaxLoads, ++m_ld);
    if (k > RowsOf(LoadTab.Type, LdCnt)) return;
    int& type = LoadTab.Type[k];
    if (!m_aseg && !m_pct && !m_agt && type != 6 && type != 7) return;
    ConvertEnds(m_ldDone, LdCnt, LoadTab.Tag, LoadTab.Seg1, LoadTab.Tag, LoadTab.Seg2, "LD");
    double f1 = CardReal(m_line, -6), f2 = CardReal(m_line, -7), f3 = CardReal(m_line, -8);
    if (type == 7) {
        // A dielectric coating of outer radius f2 and permittivity f1 adds
        // a distributed series inductance.
        LoadTab.Tag[k] = CardInt(m_line, -3);
        const double a = WirCnt > 0 ? WireTab.Rad[TagIndex(LoadTab.Tag[k])] : 0;
        if (a > 0) {
            const double er = std::clamp(f1, 1.02, 20.0);
            const double ratio = std::max(1.0, f2 / a);
            const double henry = std::pow(ratio * er, 1.0 / 12) * 2e-7 * (1 - 1 / er) * std::log(ratio);
            type = 2;
            f1 = 0;
            f2 = henry;
            f3 = 0;
        } else {
            MsgOut("Wire coating (LD 7) on tag" + Str(LoadTab.Tag[k]) + " left out: the wire has no radius.",
                   platform::MbExclamation);
            m_print = false;
        }
    } else if (type == 6) {
        // An LC trap: coil of quality f1 and inductance f2 in parallel with
        // the capacitance f3, as a parallel RLC at the run's frequency.
        const double w = 2 * kPi * Freq * 1e6;
        const double q = f1 <= 0 ? 100 : f1;
        const double x = w * f2;
        const double r = x / q;
        const double rp = x * x / std::max(r, 1e-10) + r;
        const double xp = r * r / std::max(x, 1e-10) + x;
        if (Freq > 0 && std::isfinite(rp) && std::isfinite(xp / w)) {
            type = 1;
            f1 = rp;
            f2 = xp / w;
        } else {
            MsgOut(
                "LC trap (LD 6) on tag" + Str(LoadTab.Tag[k]) + " left out: no frequency to convert it at.",
                platform::MbExclamation);
            m_print = false;
        }
    }
    if (m_agt) {
        f1 = 0;
        if ((f2 == 0 && f3 == 0) || type == 5) m_print = false;
    }
    if (m_print)
        m_line =
            Card4I("LD", type, LoadTab.Tag[k], LoadTab.Seg1[k], LoadTab.Seg2[k], f1, f2, f3, 0, 0, 0, kSep);
    Log("Segment(s) for LD card, tag" + Str(LoadTab.Tag[k]) + " changed to" + Str(LoadTab.Seg1[k]) + "," +
        Str(LoadTab.Seg2[k]));
}

void CardPass::Line(const std::string& name) {
    Extras();
    const int k = std::min(MaxTrLines, ++m_tl);
    if ((!m_aseg && !m_pct) || k > RowsOf(TlTab.Tag1, TlCnt)) return;
    ConvertEnds(m_tlDone, TlCnt, TlTab.Tag1, TlTab.Seg1, TlTab.Tag2, TlTab.Seg2, "TL");
    double f[6];
    for (int i = 0; i < 6; ++i) f[i] = CardReal(m_line, -(6 + i));
    m_line = Card4I(name, TlTab.Tag1[k], TlTab.Seg1[k], TlTab.Tag2[k], TlTab.Seg2[k], f[0], f[1], f[2], f[3],
                    f[4], f[5], kSep);
    Log("Segment(s) for " + name + " card, tag" + Str(TlTab.Tag1[k]) + "," + Str(TlTab.Tag2[k]) +
        " changed to" + Str(TlTab.Seg1[k]) + "," + Str(TlTab.Seg2[k]));
}

void CardPass::Ground() {
    GndType = CardInt(m_line, -2);
    if (m_agt && GndType >= 0) {
        m_line = "GN 1";
    } else if (GndType == 3) {
        // The two-medium ground: a perfect ground under a second medium.
        Emit("GN 1");
        m_line = Card4I("GD", std::abs(EngineNo) == 3 ? 2 : 0, 0, 0, 0, CardReal(m_line, -6),
                        CardReal(m_line, -7), 0, 0, 0, 0, kSep);
    }
}

std::string Base(const std::string& shortName) { return RootDir + "out/" + shortName; }

// --- the stepped-radius stage ---

// The deck has a load on the whole structure (LD with tag 0 and segment 0).
bool StructureLoad() {
    for (int i = 1; i <= RowsOf(LoadTab.Tag, LdCnt); ++i)
        if (LoadTab.Tag[i] == 0 && LoadTab.Seg1[i] == 0) return true;
    return false;
}

// The tool's identifier of our active window: the low 16 bits of its id,
// signed; 0 without a window.
std::string WindowArg() {
    return std::to_string(static_cast<std::int16_t>(platform::ActiveWindowId() & 0xFFFF));
}

void SteppedRadiusStage(const std::string& shortName, const std::string& ext) {
    if (SteppedRadius != -1) return;
    if (StructureLoad()) {
        MsgOut("Step-radius correction not allowed for structure (LD 5 0) loading.", platform::MbCritical);
        return;
    }
    StatAdd("Stepped radius conversion...");
    const std::string taperfix = Nec32Dir + "bin/Taperfix.exe";
    const std::string convert = RootDir + "exe/convert.exe";
    const std::string tool = FilExist(taperfix) ? taperfix : FilExist(convert) ? convert : "";
    if (tool.empty()) {
        MsgOut("Stepped-radius conversion not possible: neither " + taperfix + " nor " + convert +
                   " exists. The run goes on with the radii as they are.",
               platform::MbExclamation);
        return;
    }
    const std::string base = Base(shortName);
    // Only what this run's tool writes counts as its result, and as its log.
    KillFile(base + ".cor");
    const std::string log = LogPath(PrepLog::Taperfix);
    std::string& logModel = g_logModel[static_cast<int>(PrepLog::Taperfix)];
    KillFile(log);
    logModel.clear();
    RunRequest request;
    request.command = {tool, WindowArg(), "out/" + shortName + ext, "2"};
    request.folder = RootDir;
    request.progress = false;
    // The tool writes its log into its temporary folder: this process's own.
    const std::string temp = TempDir.substr(0, TempDir.find_last_not_of('/') + 1);
    request.environment = {"TMPDIR=" + temp, "TMP=" + temp, "TEMP=" + temp};
    ShellRun(request);
    if (FilExist(log)) logModel = ModelKey();
    // The tool's deck is taken a line at a time, as the card pass takes it.
    LineWriter srt;
    bool commentsEnded = false;
    std::string card;
    const auto take = [&](const std::string& line) {
        if (CorCard(line, commentsEnded, card)) srt.Write(card);
        return true;
    };
    if (FilExist(base + ".cor") && srt.Open(base + ".srt") &&
        EachLine(base + ".cor", 1, take, nullptr, &srt) && srt.Close())
        Ren_File(base + ".srt", base + ext);
    KillFile(base + ".srt");
    KillFile(base + ".cor");
}

// The card pass from out/<shortName><inExt> into out/<shortName><outExt>
// through out/<shortName>.cor, a line at a time, so that a deck of millions
// of lines costs no more memory than one: the deck stays as it was unless
// its prepared form was written whole.
bool PrepFile(const std::string& base, const std::string& inExt, const std::string& outExt, bool agt,
              std::vector<std::string>& log) {
    LineWriter cor;
    if (!cor.Open(base + ".cor")) return false;
    CardPass pass(agt, log, [&cor](const std::string& card) { cor.Write(card); });
    const auto take = [&pass](const std::string& line) {
        pass.Feed(line);
        return true;
    };
    if (!EachLine(base + inExt, -1, take, nullptr, &cor)) return false;
    if (!cor.Close()) {
        KillFile(base + ".cor");
        return false;
    }
    Ren_File(base + ".cor", base + outExt);
    return !FilExist(base + ".cor");
}

}  // namespace

std::string PrepLogOf(PrepLog log) {
    const std::string path = LogPath(log);
    return g_logModel[static_cast<int>(log)] == ModelKey() && FilExist(path) ? path : std::string();
}

bool PrepNeeded(bool agt) {
    return AutoSeg != 0 || agt || GndType == 3 || MatchPend > 0 || HasPercentRefs() ||
           AnyType(SrcCnt, SrcTab.Type, {6}) || AnyType(LdCnt, LoadTab.Type, {6, 7});
}

std::vector<std::string> PrepCards(const std::vector<std::string>& lines, bool agt,
                                   std::vector<std::string>& log) {
    std::vector<std::string> out;
    out.reserve(lines.size() + 8);
    CardPass pass(agt, log, [&out](const std::string& card) { out.push_back(card); });
    for (const std::string& line : lines) pass.Feed(line);
    return out;
}

bool CorCard(const std::string& line, bool& commentsEnded, std::string& card) {
    const std::string name = CardName(line);
    if (name == "CE") commentsEnded = true;
    if (name == "CM" && commentsEnded) return false;
    if (name != "GW") {
        card = line;
        return true;
    }
    double p[7];
    for (int i = 0; i < 7; ++i) p[i] = CardReal(line, -(4 + i));
    card = Card2I("GW", CardInt(line, -2), CardInt(line, -3), p[0], p[1], p[2], p[3], p[4], p[5], p[6], kSep);
    return true;
}

std::vector<std::string> CorCards(const std::vector<std::string>& cor) {
    std::vector<std::string> out;
    out.reserve(cor.size());
    bool commentsEnded = false;
    std::string card;
    for (const std::string& line : cor)
        if (CorCard(line, commentsEnded, card)) out.push_back(card);
    return out;
}

bool PrepDeck(const std::string& shortName, const std::string& inExt, const std::string& outExt) {
    const bool agt = AgtRun();
    if (agt) {
        // Asked even in batch mode: the test changes what the run computes.
        if (platform::MsgBox("Ground/Loading data will be set for AGT", platform::MbOkCancel) ==
            platform::AnsCancel)
            return false;
        PatKind = 0;
    }
    const bool editor = EditorOpen == 1 && GenMode <= 0;
    const std::string base = Base(shortName);
    // A deck of the out/ folder was not pre-processed: the tables describe
    // another deck, and the deck itself is one the program prepared.
    if (!IsOutFolder(ModelDir) && PrepNeeded(agt)) {
        std::vector<std::string> log;
        if (AutoSeg != 0) {
            StatAdd("Running auto-segmentation...");
            log = {"Running auto-segmentation for: " + ModelName + ModelExt +
                       ", wavelength: " + FmtNum(Freq > 0 ? kLightMHz / Freq : 0, 5),
                   "Segments per half-wave set to:" + Str(SegsPerHalfWave)};
            if (!WriteAutosegLog(log)) return false;
        }
        if (editor) {
            EdLstTmp = PrepCards(EdLstTmp, agt, log);
        } else if (!PrepFile(base, inExt, outExt, agt, log)) {
            return false;
        }
        if (AutoSeg != 0) WriteAutosegLog(log);
    } else if (!editor && inExt != outExt)
        Cop_File(base + inExt, base + outExt);
    MatchPend = 0;
    if (!editor) SteppedRadiusStage(shortName, outExt);
    return true;
}
