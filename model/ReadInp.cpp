#include "model/ReadInp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/CardFields.h"
#include "model/ControlCards.h"
#include "model/DeckView.h"
#include "model/GeoCards.h"
#include "model/GeoFields.h"
#include "model/PrepDeck.h"
#include "model/RunFrequency.h"
#include "model/SegCheck.h"
#include "model/SegRef.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"

double CurMin = 1000, CurMax = -1000, PhaMin = 1000, PhaMax = -1000;
int OptMode = 0;

namespace {

// Deck-mode rows have no connection data until a listing is read.
constexpr int kNoConnection = -11001;
// Wires added for a matching element carry tags from here on; they do not
// count towards the model's extents.
constexpr int kMatchTags = 9800;
// The wavelength of 1 MHz in metres.
constexpr double kLightMHz = 299.8;
// Comment lines the comment list takes: more than any deck written by hand
// holds, few enough that a deck of millions of them costs no memory.
constexpr std::size_t kCommentRows = 10000;
// Bytes of a comment line the list takes: more than a window shows, few
// enough that its rows stay small however long the deck's lines are.
constexpr std::size_t kCommentBytes = 1000;

enum class Step { Next, Stop };

// A kind of bad card: the first such line and how many there were.
struct Complaint {
    std::string first;
    int count = 0;
    void Add(const std::string& line) {
        if (count++ == 0) first = line;
    }
    void Report(const std::string& what) const {
        if (count == 0) return;
        const std::string more =
            count > 1 ? " (and" + Str(count - 1) + " more card" + (count > 2 ? "s" : "") + ")" : "";
        MsgOut(what + ": '" + first + "'" + more, platform::MbExclamation, "");
    }
};

// The local state of one read.
struct ReadState {
    int mode = 0;
    int lastWire = 0;  // row of the last GW, CW, GA or GH card
    int scCount = 0;   // SC cards since the last SP or SM
    bool arcs = false, catenary = false;
    double maxX = 1e-9, maxY = 1e-9;  // largest |x| and |y| of the structure, metres
    long long comments = 0;           // comment lines with text, also those the list did not take
    Complaint unknown, zeroLength;
    std::vector<std::string> envi;           // the environment list before a run read
    std::vector<StructureStart> structures;  // where each NX began one
    RunFrequency freq;                       // the frequency and steps computed
};

// Every card of the deck format; other names are reported.
bool KnownCard(const std::string& name) {
    static const std::array<const char*, 37> names{"CM", "CE", "SY", "SZ", "GW", "CW", "GC", "GA", "GH", "GM",
                                                   "GR", "GX", "SP", "SM", "SC", "GF", "GS", "GE", "EK", "EX",
                                                   "LD", "TL", "NT", "GN", "GD", "FR", "RP", "NE", "NH", "XQ",
                                                   "KH", "EN", "PT", "PQ", "CP", "NX", "WG"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The rows a table can take: its capacity, and never beyond the array.
int WireRows() { return std::min(WirCap, WireTab.capacity()); }
int PatchRows() { return std::min(MaxPatches, PatchTab.capacity()); }

// Where the model tables stopped short of the deck: the capacity message
// of the read running or last done, and that of the last full read with
// the model file it read (a run read stops at GE and never sees the
// sources, loads and lines).
struct CutState {
    std::string read, full, fullModel;
};
CutState& Cut() {
    static CutState cut;
    return cut;
}

std::string ModelPath() { return ModelDir + ModelName + ModelExt; }

Step CapacityStop(int n, const std::string& what, const std::string& setting) {
    Cut().read = MaxExceededText(n, what, setting);
    MaxExceeded(n, what, setting);
    return Step::Stop;
}
Step CapacityStop(int n, const std::string& what) { return CapacityStop(n, what, what); }

// A control card that the tables cannot take (ReadControlCard has shown
// the message).
Step ControlCardStop(const std::string& name) {
    if (name == "EX") Cut().read = MaxExceededText(MaxSources, "EX-sources", "EX cards");
    if (name == "LD") Cut().read = MaxExceededText(MaxLoads, "loading cards", "LD cards");
    if (name == "TL") Cut().read = MaxExceededText(MaxTrLines, "Trans-lines", "TL cards");
    return Step::Stop;
}

// A comment as the list holds it: a longer one cut where a character
// begins, at most kCommentBytes, and ended by "…".
std::string Held(std::string text) {
    if (text.size() <= kCommentBytes) return text;
    std::size_t end = kCommentBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "\xE2\x80\xA6";
}

// A new wire row with nothing of an earlier model in it.
int NewWireRow(ReadState& st) {
    const int row = ++WirCnt;
    st.lastWire = row;
    for (auto* field : {&WireTab.X1, &WireTab.Y1, &WireTab.Z1, &WireTab.X2, &WireTab.Y2, &WireTab.Z2,
                        &WireTab.Rad, &WireTab.CurMag, &WireTab.CurPha})
        (*field)[row] = 0;
    WireTab.Con1[row] = WireTab.Con2[row] = kNoConnection;
    WireTab.JnCnt1[row] = WireTab.JnCnt2[row] = WireTab.Flags[row] = 0;
    return row;
}

// GW and CW: a straight wire.
Step Wire(ReadState& st, const std::string& name, const std::string& line) {
    if (WirCnt >= WireRows()) return CapacityStop(WirCap, "segments");
    const int row = NewWireRow(st);
    WireTab.Tag[row] = CardInt(line, 2);
    WireTab.Segs[row] = std::max(1, CardCount(line, 3));
    WireTab.Orig[row] = row;
    WireTab.X1[row] = CardReal(line, 4);
    WireTab.Y1[row] = CardReal(line, 5);
    WireTab.Z1[row] = CardReal(line, 6);
    WireTab.X2[row] = CardReal(line, 7);
    WireTab.Y2[row] = CardReal(line, 8);
    WireTab.Z2[row] = CardReal(line, 9);
    WireTab.Rad[row] = CardReal(line, -10);
    if (name == "CW") st.catenary = true;
    if (WirLen(row) == 0) st.zeroLength.Add(line);
    return Step::Next;
}

// GA and GH: an arc or helix, kept without end points.
Step Arc(ReadState& st, const std::string& name, const std::string& line) {
    if (WirCnt >= WireRows()) return CapacityStop(WirCap, "segments");
    const int row = NewWireRow(st);
    WireTab.Tag[row] = CardInt(line, 2);
    WireTab.Segs[row] = std::max(1, CardCount(line, 3));
    WireTab.Rad[row] = CardReal(line, name == "GA" ? 7 : 10);
    WireTab.Orig[row] = -row;
    st.arcs = true;
    return Step::Next;
}

Step CardAction(const std::string& name, const std::string& line) {
    const int result = name == "GM" ? CardGM(line) : name == "GR" ? CardGR(line) : CardGX(line);
    if (result == kWiresFull) return CapacityStop(WirCap, "segments");
    if (result == kPatchesFull) return CapacityStop(MaxPatches, "patches");
    return Step::Next;
}

void SetCorner(int p, int c, double x, double y, double z) {
    PatchTab.X[p][c] = x;
    PatchTab.Y[p][c] = y;
    PatchTab.Z[p][c] = z;
}

// GS: the engine scales the structure built so far (wires with their radii,
// patches) by the factor; later cards build at their own size. A factor of
// 0 or less scales nothing.
void Scale(const std::string& line) {
    const double factor = CardReal(line, 4);
    GsSteps.push_back({WirCnt, factor > 0 ? factor : 1.0});
    if (!(factor > 0)) return;
    for (int row = 1; row <= WirCnt; ++row)
        for (auto* field :
             {&WireTab.X1, &WireTab.Y1, &WireTab.Z1, &WireTab.X2, &WireTab.Y2, &WireTab.Z2, &WireTab.Rad})
            (*field)[row] *= factor;
    for (int p = 1; p <= PatCnt; ++p)
        for (int c = 1; c <= 4; ++c)
            SetCorner(p, c, PatchTab.X[p][c] * factor, PatchTab.Y[p][c] * factor, PatchTab.Z[p][c] * factor);
}

// Begins a patch row for SP, SM and a chained SC.
Step BeginPatch(const std::string& name, const std::string& line) {
    if (PatCnt >= PatchRows()) return CapacityStop(MaxPatches, "patches");
    const int p = ++PatCnt;
    PatchTab.X[p] = PatchTab.Y[p] = PatchTab.Z[p] = {};
    if (name == "SM") {
        PatchTab.Shape[p] = 'R';
        PatchTab.Nx[p] = CardCount(line, 2);
        PatchTab.Ny[p] = CardCount(line, 3);
    } else {
        PatchTab.Shape[p] = "PRTQ"[std::clamp(CardInt(line, 3), 0, 3)];
        PatchTab.Nx[p] = PatchTab.Ny[p] = 1;
    }
    return Step::Next;
}

// SP, SM and SC: SP and SM give corners 1 and 2, SC corners 3 and 4 of
// the same patch; a further SC begins a patch sharing the previous one's
// edge from corner 4 to corner 3.
Step Patch(ReadState& st, const std::string& name, const std::string& line) {
    const bool sc = name == "SC";
    if ((!sc || st.scCount >= 1) && BeginPatch(name, line) == Step::Stop) return Step::Stop;
    const int corner = sc ? 3 : 1;
    st.scCount = sc ? st.scCount + 1 : 0;
    if (PatCnt == 0) return Step::Stop;  // an SC before any patch ends the deck
    const int p = PatCnt;
    SetCorner(p, corner, CardReal(line, -4), CardReal(line, -5), CardReal(line, -6));
    SetCorner(p, corner + 1, CardReal(line, -7), CardReal(line, -8), CardReal(line, -9));
    if (PatchTab.Shape[p] == 'P') SetPatch(p);
    auto& X = PatchTab.X[p];
    auto& Y = PatchTab.Y[p];
    auto& Z = PatchTab.Z[p];
    if (st.scCount >= 2 && p > 1) {
        SetCorner(p, 1, PatchTab.X[p - 1][4], PatchTab.Y[p - 1][4], PatchTab.Z[p - 1][4]);
        SetCorner(p, 2, PatchTab.X[p - 1][3], PatchTab.Y[p - 1][3], PatchTab.Z[p - 1][3]);
    }
    if (st.scCount >= 1 && PatchTab.Shape[p] == 'T') SetCorner(p, 4, X[3], Y[3], Z[3]);
    if (st.scCount >= 1 && PatchTab.Shape[p] == 'R')
        SetCorner(p, 4, X[3] + X[1] - X[2], Y[3] + Y[1] - Y[2], Z[3] + Z[1] - Z[2]);
    return Step::Next;
}

Step Ground(const ReadState& st, const std::string& line) {
    if (st.mode >= 1) return Step::Stop;  // a run read keeps the control cards it has
    GeFlag = CardInt(line, -2);
    auto& envi = DeckView.LstEnvi;
    if (NgfUse) envi.push_back(GeFlag != 0 ? "Ground(plane) specified." : "Free space is used.");
    if (GeFlag == 1) envi.push_back("Ground-plane symmetry, wires for Z=0 connected.");
    if (GeFlag == -1) envi.push_back("Ground symmetry, wires for Z=0 not connected.");
    return Step::Next;
}

Step ReadCard(ReadState& st, const std::string& line) {
    const std::string name = CardName(line);
    if (name == "CM" || name == "CE") {
        std::string text = line.substr(2);
        text.erase(0, text.find_first_not_of(' '));
        if (st.mode != 0 || text.empty()) return Step::Next;
        if (++st.comments <= static_cast<long long>(kCommentRows)) DeckView.LstComm.push_back(Held(text));
        return Step::Next;
    }
    if (name == "GW" || name == "CW") return Wire(st, name, line);
    if (name == "GA" || name == "GH") return Arc(st, name, line);
    if (name == "GM" || name == "GR" || name == "GX") return CardAction(name, line);
    if (name == "SP" || name == "SM" || name == "SC") return Patch(st, name, line);
    if (name == "GE") return Ground(st, line);
    if (name == "NX") st.structures.push_back({WirCnt, SrcCnt, LdCnt, TlCnt});
    st.freq.Card(name);
    if (name == "FR") {
        st.freq.Fr(CardReal(line, 6), CardReal(line, 3));
        return Step::Next;
    }
    if (IsControlCard(name)) return ReadControlCard(name, line) ? Step::Next : ControlCardStop(name);
    if (name == "GC") {
        if (st.lastWire > 0) WireTab.Rad[st.lastWire] = std::min(CardReal(line, 5), CardReal(line, 6));
    } else if (name == "GS") {
        Scale(line);
    } else if (name == "GF") {
        const std::string file = std::abs(EngineNo) != 1 ? GetFld(line, -2, "") : "";
        DeckView.LstEnvi.push_back("Green's file (NGF) found: " + file);
        NgfUse = -1;
    } else if (IsUnknownCard(name)) {
        st.unknown.Add(line);
    }
    return Step::Next;
}

// The deck's lines: the card editor's converted deck while it holds the
// deck for a full read, otherwise the working deck file, a line at a time.
bool ReadLines(ReadState& st, const std::string& shortName) {
    if (EditorOpen == 1 && st.mode <= 0) {
        for (const std::string& line : EdLstTmp)
            if (ReadCard(st, line) == Step::Stop) break;
        return true;
    }
    return EachLine(RootDir + "out/" + shortName + ".inp", 1,
                    [&st](const std::string& line) { return ReadCard(st, line) != Step::Stop; });
}

void FullReset(ReadState& st) {
    NotifyDeckView(DeckEvent::Reset);
    CurMin = PhaMin = 1000;
    CurMax = PhaMax = -1000;
    ZMin = -1e-9;
    ZMax = 1e-9;
    st.maxX = st.maxY = 1e-9;
    ModSize = -1.0;
    CmpPatCnt = 0;
    SegCheck(kSegCheckReset);
    EkFlag = std::abs(EngineNo) == 3 ? -1 : 0;
    GeFlag = 0;
    GndType = -1;
    PatKind = Xnda = -9;
    NRadl = NgfUse = 0;
    PatLine.clear();
    ResetPorts();
    DeckView.LstComm.clear();
    DeckView.LstEnvi.clear();
    DeckView.TxtNrFreq.clear();
    DeckView.TxtNrlins.clear();
    DeckView.txtPat.clear();
    ClearRanges();  // a deck without a pattern card shows none
    st.lastWire = 0;
    MaxArea = 0;
    GeoFields.SgeoEnabled = GeoFields.SgeoChecked = false;
    LdCnt = SrcCnt = TlCnt = NtCpCnt = NrSteps = PntCnt = 0;
    DeckView.TxtFile = " " + ModelName + ModelExt;
    if (WirCap < 11000) DimArrays(11001, 0);
}

// The extents: patches first, then the wires (straight wires of the deck
// and their copies, not the matching element's wires).
void Measure(ReadState& st) {
    for (int p = 1; p <= PatCnt; ++p)
        for (int c = 1; c <= 4; ++c) {
            st.maxX = std::max(st.maxX, std::abs(PatchTab.X[p][c]));
            st.maxY = std::max(st.maxY, std::abs(PatchTab.Y[p][c]));
            ZMax = std::max(ZMax, PatchTab.Z[p][c]);
            ZMin = std::min(ZMin, PatchTab.Z[p][c]);
        }
    Tol = 9999;
    for (int row = 1; row <= WirCnt; ++row) {
        WireTab.Flags[row] = 0;
        if (WireTab.Tag[row] >= kMatchTags || WireTab.Orig[row] <= 0) continue;
        st.maxX = std::max({st.maxX, std::abs(WireTab.X1[row]), std::abs(WireTab.X2[row])});
        st.maxY = std::max({st.maxY, std::abs(WireTab.Y1[row]), std::abs(WireTab.Y2[row])});
        ZMax = std::max({ZMax, WireTab.Z1[row], WireTab.Z2[row]});
        ZMin = std::min({ZMin, WireTab.Z1[row], WireTab.Z2[row]});
        // A wire of zero length (reported) would make every tolerance 0.
        const double len = WirLen(row);
        if (len > 0) Tol = std::min(Tol, len / WireTab.Segs[row]);
    }
    Tol /= 1000;
    ZMin = std::min(0.0, ZMin);
    ModSize = std::max({st.maxX, st.maxY, std::abs(ZMax - ZMin) / 2});
    // Nothing to measure: a quarter wave (at 0 MHz, of the engine's default frequency).
    if (WirCnt + PatCnt == 0) ModSize = (Freq > 0 ? kLightMHz / Freq : 1.0) / 4;
    if (NRadl > 0) ModSize = std::max(ModSize, RadLen);
}

// After the last card, also after an early end or a failure.
void Finish(ReadState& st) {
    GroundLines();
    RangeLabs();
    if (st.arcs) DeckView.txtPat = "Generate NEC-data to view GA/GH structure.";
    if (st.catenary) DeckView.txtPat = "Generate NEC-data to view catenary wire.";
    if (NgfUse && GndType == -1 && GeFlag != 0) GndType = 0;
    // What the engine computes at first (an FR card of no frequency: 0 MHz,
    // whose wave is infinitely long). A run read stops before the FR cards
    // and keeps the run preparation's, which is 0 without an FR card, where
    // the engine computes at 299.8 MHz.
    if (st.mode <= 0) {
        st.freq.End();
        Freq = st.freq.First();
        NrSteps = st.freq.Steps();
    } else if (!FreqRead) {
        Freq = kLightMHz;
    }
    DeckView.TxtFreq = FmtNumNear(Freq, 5);
    DeckView.TxtWavl = FmtNumNear(Freq != 0 ? kLightMHz / Freq : HUGE_VAL, 5);
    DeckView.TxtNrFreq = std::to_string(std::max(1, NrSteps));
    Measure(st);
    CntSegs();
    TagChecks(st.mode <= 0, st.structures);
    if (st.comments > static_cast<long long>(kCommentRows))
        MsgOut("The deck has" + Str(static_cast<double>(st.comments)) +
                   " comment lines; the comment list shows the first" +
                   Str(static_cast<double>(kCommentRows)) + ".",
               platform::MbInformation, "");
    st.unknown.Report("Unknown card skipped");
    st.zeroLength.Report("Wire of zero length");
    // A run read keeps the full read's ground and line entries, which it
    // would otherwise add once more; nothing may refill them when the run
    // then fails.
    if (st.mode >= 1) DeckView.LstEnvi = std::move(st.envi);
    NotifyDeckView(DeckEvent::Shown);
}

// The short name of the working deck; the Evolver's variants <name>-<n>
// share the model's.
std::string DeckShortName() {
    std::string name = ModelName;
    const auto dash = name.rfind('-');
    if (OptNVar > 0 && OptMode == -1 && dash != std::string::npos) name.erase(dash);
    return ShortName(name);
}

bool IsListing(std::string ext) {
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".out";
}

// What the model file holds, checked before the pre-processing reads it
// (a file of no card would give a message for nearly every line): Found
// also for the editors' decks and a deck in out/, which are not checked;
// a file that is no text is named by TextFileOrSay (Failed). A full read
// names a file of no card in one box.
DeckCards ModelCards(int mode) {
    if (EditorOpen != 0 || IsOutFolder(ModelDir)) return DeckCards::Found;
    const std::string path = ModelPath();
    if (!TextFileOrSay(path)) return DeckCards::Failed;
    const DeckCards cards = CardsOf(path);
    if (cards == DeckCards::None && mode <= 0)
        MsgOut(path +
                   "\n\nholds no NEC deck: none of its lines begins with a card (CM, GW, EX, FR ...); the "
                   "model is empty.",
               platform::MbExclamation, "");
    return cards;
}

}  // namespace

std::string CardName(const std::string& line) {
    std::string name = line.substr(0, 2);
    name.resize(2, ' ');
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool IsUnknownCard(const std::string& name) {
    const bool letters =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
    return letters && !KnownCard(name);
}

bool IsPatCard(const std::string& name) {
    return name == "NH" || name == "NE" || name == "RP" || name == "XQ";
}

bool IsCardLine(const std::string& line) {
    return KnownCard(CardName(line)) &&
           (line.size() <= 2 || !std::isalpha(static_cast<unsigned char>(line[2])));
}

DeckCards CardsOf(const std::string& path) {
    if (!FilExist(path)) return DeckCards::Found;
    bool card = false;
    const bool read = EachLine(path, 1, [&card](const std::string& line) {
        card = IsCardLine(line);
        return !card;
    });
    if (!read) return DeckCards::Failed;
    return card ? DeckCards::Found : DeckCards::None;
}

bool ReadInp(int mode) {
    if (IsListing(ModelExt)) {
        Reload = -1;
        return false;
    }
    if (CmpPatCnt > 0) {
        const auto dot = CmpPatFile.rfind('.');
        if (dot != std::string::npos) ModelName = CmpPatFile.substr(0, dot);
    }
    // Before the preparation: an element handed over for another model is
    // no part of this one's deck.
    if (mode <= 0) ModelReadBegins();
    OutLoaded = 0;
    const std::string shortName = DeckShortName();
    const DeckCards cards = ModelName.empty() ? DeckCards::Found : ModelCards(mode);
    bool prepared = !ModelName.empty() && cards == DeckCards::Found;
    if (prepared) {
        const int saved = GenMode;
        GenMode = mode;
        prepared =
            SyConv(ModelDir, ModelName + ModelExt, shortName + ".inp") && PrepDeck(shortName, ".inp", ".inp");
        GenMode = saved;
    }
    ReadState st;
    st.mode = mode;
    st.envi = DeckView.LstEnvi;
    Cut().read.clear();
    WirCnt = WirLines = PatCnt = 0;
    GsSteps.clear();
    // The rows the pre-processing began are no model of their own.
    if (!prepared) SrcCnt = LdCnt = TlCnt = 0;
    if (mode <= 0) FullReset(st);
    const bool read = prepared ? ReadLines(st, shortName) : cards == DeckCards::None && mode <= 0;
    Finish(st);
    if (mode <= 0) {
        Cut().full = Cut().read;
        Cut().fullModel = ModelPath();
    }
    return read;
}

std::string ModelCut(bool* shownByLastRead) {
    const CutState& cut = Cut();
    if (shownByLastRead) *shownByLastRead = !cut.read.empty();
    if (!cut.read.empty()) return cut.read;
    return cut.fullModel == ModelPath() ? cut.full : std::string();
}
