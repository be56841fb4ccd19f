#include "run/ReadOut.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/CardFields.h"
#include "model/DeckView.h"
#include "model/GeoFields.h"
#include "model/ReadInp.h"
#include "model/SegCheck.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "platform/core/FileStamp.h"
#include "run/GetExe.h"
#include "run/OutBlocks.h"
#include "run/ReadPat.h"
#include "run/Results.h"
#include "run/adapter/ListingRewriter.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"

namespace {

// The deck beside a listing (the same name with ".nec"), as a user's own
// nec2c run leaves them: its path and text; both empty when there is none.
struct Deck {
    std::string path, text;
};
std::vector<std::string> DeckPaths(const std::string& listing) {
    const auto dot = listing.rfind('.');
    if (dot == std::string::npos || listing.find('/', dot) != std::string::npos) return {};
    return {listing.substr(0, dot) + ".nec", listing.substr(0, dot) + ".NEC"};
}
Deck DeckBeside(const std::string& listing) {
    for (const std::string& path : DeckPaths(listing)) {
        Deck deck{path, {}};
        std::vector<std::string> lines;
        if (!LoadLines(deck.path, 1, lines)) continue;
        for (const std::string& line : lines) deck.text.append(line).append("\n");
        return deck;
    }
    return {};
}

// What the reader keeps of the listing it read last, while the file (and
// the deck beside it) stay as they were: the listing in the standard layout
// when the file is in nec2c's own (its rewrite is what reading such a
// listing costs most), where the rows of its tables lie (a later read, as
// for another run, passes over the rows of the tables it does not take),
// and the capacity messages it gave, which are not given again.
struct ListingMemo {
    std::string path;
    std::vector<platform::FileStamp> stamps;  // the listing's, then the decks' beside it
    bool rewritten = false;
    std::string text;                                     // the rewrite of a nec2c listing
    std::unordered_map<std::int64_t, std::int64_t> rows;  // a table's first row -> the line ending it
    std::set<std::string> told;

    // Keeps what it holds when it is of path as the file is now, else
    // starts afresh for it.
    void Take(const std::string& listing) {
        std::vector<platform::FileStamp> now{platform::StampOf(listing)};
        for (const std::string& deck : DeckPaths(listing)) now.push_back(platform::StampOf(deck));
        if (listing == path && now == stamps) return;
        *this = ListingMemo{};
        path = listing;
        stamps = std::move(now);
    }
};

// The memo of the model's listing, and the one a read uses (a compared
// pattern's listing gets one of its own, dropped after its read).
ListingMemo g_memo;
ListingMemo* g_reading = nullptr;

// File kOutFile read in large chunks while ReadOut runs: a listing of many
// steps is tens of megabytes, which a byte-wise line reader cannot keep up
// with. A listing in nec2c's own layout is read from its rewrite, which the
// memo keeps. The reader may jump to a place it has seen before.
class ListingBuffer {
public:
    bool Serves(int n) const { return m_active && n == m_file; }

    void Start(int n, ListingMemo& memo) {
        m_file = n;
        m_active = true;
        m_chunk = kChunk;
        m_base = m_lastStart = 0;
        m_pos = m_len = 0;
        if (!memo.rewritten) {
            m_size = m_left = std::max<std::int64_t>(0, platform::Lof(n));
            m_buffer.resize(kChunk);
            m_data = m_buffer.data();
            if (!Fill() || !adapter::IsNec2cListing(std::string_view(m_data, m_len))) return;
            Rewrite(memo);
        }
        m_buffer = {};
        m_data = memo.text.data();
        m_size = m_len = static_cast<std::int64_t>(memo.text.size());
        m_base = m_pos = m_left = 0;
    }

    void Stop() {
        m_active = false;
        m_buffer = {};
        m_data = nullptr;
        m_pos = m_len = m_left = 0;
    }

    bool AtEnd() const { return m_pos >= m_len && m_left <= 0; }
    // The place of the next line and of the last line read.
    std::int64_t Offset() const { return m_base + m_pos; }
    std::int64_t LastStart() const { return m_lastStart; }

    bool Line(std::string& line) {
        line.clear();
        if (AtEnd()) return false;
        m_lastStart = Offset();
        for (;;) {
            const char* begin = m_data + m_pos;
            const char* end = m_data + m_len;
            const char* p = platform::LineEnd(begin, end);
            line.append(begin, p);
            if (p == end) {
                m_pos = m_len;
                if (!Fill()) return true;  // a last line without its line end
                continue;
            }
            m_pos = p - m_data + 1;
            // CR LF is one line end, also when the LF starts the next chunk.
            if (*p == '\r' && (m_pos < m_len || Fill()) && m_data[m_pos] == '\n') ++m_pos;
            return true;
        }
    }

    void JumpTo(std::int64_t offset) {
        offset = std::clamp<std::int64_t>(offset, 0, m_size);
        if (offset >= m_base && offset <= m_base + m_len) {
            m_pos = offset - m_base;
            return;
        }
        platform::Seek(m_file, offset);
        m_base = offset;
        m_pos = m_len = 0;
        m_left = m_size - offset;
        m_chunk = kFirstAfterJump;  // what follows a passed-over table is mostly short
    }

private:
    static constexpr std::int64_t kChunk = std::int64_t{1} << 20;
    static constexpr std::int64_t kFirstAfterJump = std::int64_t{1} << 16;

    // A listing in nec2c's own layout (a user's own nec2c run) is read as
    // the engine adapter leaves the program's runs: rewritten into the
    // standard layout, with the deck's digits in the segmentation rows when
    // the deck lies beside it, piece by piece into the memo.
    // A deck asking for more segments than any engine size takes is not
    // used, and a message says so.
    void Rewrite(ListingMemo& memo) {
        const Deck deck = DeckBeside(memo.path);
        adapter::ListingStream stream(deck.text);
        if (stream.Deck() == adapter::DeckGeometry::Beyond)
            MsgOut("The deck beside the listing, " + deck.path +
                       ", asks for more segments than the largest engine size of" + Str(kLargestEngineSize) +
                       " segments; the listing is read with the digits nec2c printed.",
                   platform::MbInformation);
        memo.text.clear();
        memo.text.reserve(static_cast<std::size_t>(m_size + m_size / 16));
        const auto keep = [&memo](std::string_view piece) { memo.text.append(piece); };
        do {
            stream.Add(std::string_view(m_data, static_cast<std::size_t>(m_len)));
            stream.TakeOutput(keep);
        } while (Fill());
        memo.text += stream.Finish();
        memo.rewritten = true;
    }

    // The next chunk of the file into the buffer; false when the file is
    // used up (or the listing is read from its rewrite).
    bool Fill() {
        if (m_left <= 0) return false;
        const std::int64_t n = std::min(m_left, std::exchange(m_chunk, kChunk));
        m_base += m_len;
        m_pos = 0;
        m_len = platform::Get(m_file, m_buffer.data(), static_cast<std::size_t>(n)) ? n : 0;
        // A file cut short while it is read ends here.
        m_left = m_len == 0 ? 0 : m_left - n;
        return m_len > 0;
    }

    int m_file = 0;
    bool m_active = false;
    std::vector<char> m_buffer;
    const char* m_data = nullptr;  // the chunk, or the rewrite
    std::int64_t m_base = 0;       // the place of m_data[0] in the listing
    std::int64_t m_pos = 0, m_len = 0;
    std::int64_t m_left = 0;  // bytes of the file not yet in the buffer
    std::int64_t m_size = 0;  // of the listing
    std::int64_t m_lastStart = 0;
    std::int64_t m_chunk = kChunk;  // bytes the next fill reads
};

ListingBuffer g_listing;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The card-echo columns of the layout seen: the NEC-4 set, and with the
// enhanced layout every field one column further right and the name one
// further left.
EchoColumns EchoSet(const OutRead& r) {
    EchoColumns c;
    if (r.nec4) c = {23, {25, 29, 34, 39}, {45, 58, 71, 84, 98, 110}};
    if (r.enhanced) {
        --c.name;
        for (int& col : c.i) ++col;
        for (int& col : c.f) ++col;
    }
    return c;
}

// Captions of the five far-field value columns as this listing fills them.
void SetPatColNames() {
    static const std::array<const char*, 6> linear{"",         "Ver-gain",  "Hor-gain",
                                                   "Tot-gain", "E (theta)", "E (phi)"};
    static const std::array<const char*, 6> axes{"",         "Maj-gain",  "Min-gain",
                                                 "Tot-gain", "E (theta)", "E (phi)"};
    static const std::array<const char*, 6> circular{"",         "Rhcp-gain", "Lhcp-gain",
                                                     "Tot-gain", "E (right)", "E (left)"};
    const auto& names = CircPol != 0 ? circular : AxisGains() ? axes : linear;
    for (int c = 1; c <= 5; ++c) PatColText[0][c] = names[c];
}

// What the listing may not fill shows nothing, not the last model's. (A
// compared pattern's read keeps the model's: the pattern window checks
// its grid against the model's ranges.)
void ClearShownTexts() {
    for (MainField* f : {&MainFields.TxtPoinp, &MainFields.TxtPorad, &MainFields.TxtPostlo,
                         &MainFields.TxtPonelo, &MainFields.TxtPoeffi})
        *f = MainField{};
    DeckView.TxtFreq.clear();
    DeckView.TxtWavl.clear();
    DeckView.LstComm.clear();
    DeckView.LstEnvi.clear();
    ClearRanges();
}

void ResetTables() {
    CurMax = PhaMax = -999;
    CurMin = PhaMin = 999;
    ZMin = -1e-9;
    ZMax = 1e-9;
    ModSize = -1;
    Tol = 9999;
    MaxArea = 0;
    SwZ = 0;
    GridCnt[0] = GridCnt[1] = 1;
    PatKind = Xnda = -9;
    PatDist = 0;
    PatLine.clear();
    PatShape = 0;
    PatStep = 0;
    // No column has a maximum until a point gives it one.
    FarPat.ExtRead.fill(false);
    for (int c = 1; c <= 5; ++c) {
        FarPat.Ext(c, 1) = FarPat.Ext(c, 2) = 0;
        FarPat.Ext(c, 3) = kNullGain;
    }
    for (int c = 2; c <= 5; ++c) {
        FarPat.Ext2(c, 1) = 999;
        FarPat.Ext2(c, 2) = -999;
    }
    WirCnt = WirLines = PatCnt = PntCnt = NrSteps = SrcCnt = LdCnt = TlCnt = 0;
    WireTable& w = WireTab;
    // A segment whose current the listing does not print (a PT card), or
    // whose row it lacks, shows none, not one of a listing or run read
    // before.
    for (int s = 1; s <= RowCap(); ++s) {
        w.Con1[s] = w.Con2[s] = w.JnCnt1[s] = w.JnCnt2[s] = w.Tag[s] = w.Flags[s] = 0;
        w.CurMag[s] = w.CurPha[s] = 0;
        w.X1[s] = w.Y1[s] = w.Z1[s] = w.X2[s] = w.Y2[s] = w.Z2[s] = w.Rad[s] = 0;
    }
    GeFlag = NRadl = NgfUse = 0;
    GndType = -1;
    EkFlag = std::abs(EngineNo) == 3 ? -1 : 0;
    Freq = 0;
    FreqTab.ClearRanges();
    if (CmpCount == 0)
        ModelReadBegins();
    else  // a compared pattern's listing keeps the pattern window's view
        GeoViewReset = ChartReset = View3DReset = CadViewReset = -1;
    SegCheck(kSegCheckReset);
    if (OptNVar == 0) FwdGiven = false;
    // A step whose gains are not computed (no sweep) shows none, not those
    // of a listing or run read before.
    FwdGain = BackGain = RearGain = 0;
    if (CmpCount == 0) ClearShownTexts();
}

// The direction card of the Generate run: "forw: theta, phi ; back: theta,
// phi" (a missing angle reads 0).
void ReadDirections(const std::string& line) {
    const auto angles = [](const std::string& part, double& theta, double& phi) {
        const std::string pair = GetFld(part, -2, ":");
        theta = Val(GetFld(pair, -1, ","));
        phi = Val(GetFld(pair, -2, ","));
    };
    angles(GetFld(line, -1, ";"), FwdThe, FwdPhi);
    // The forward theta as the sectors take it, -180..180: a card's -999
    // (a theta typed so) is the direction 81.
    FwdThe = Norm180(FwdThe);
    FwdGiven = true;
    angles(GetFld(line, -2, ";"), BackThe, BackPhi);
}

// Comment block: the comment lines into the main window's list, the
// Generate run's direction card into the forward/back directions.
void ReadComments(OutRead& r, std::string& line) {
    SkipLines(2, line);
    DeckView.LstComm.clear();
    DeckView.LstEnvi.clear();
    r.comments = 0;
    while (NextLine(line)) {
        if (KeyAt(line, 40, "STRU") || line.compare(0, 7, "     **") == 0) return;
        if (KeyAt(line, 27, "forw:")) {
            ReadDirections(line);
            continue;
        }
        const std::string text = LeftTrim(line);
        if (!text.empty() && r.comments < 10) {
            DeckView.LstComm.push_back(text);
            ++r.comments;
        }
    }
}

// Environment block: its first lines into the main window's list, only for
// the first step (until a power budget has been read). The block of a run
// before the shown one is kept aside: it stays in force for a shown run
// that solves on the same matrix and prints none.
void ReadEnvironment(OutRead& r, std::string& line) {
    NextLine(line);
    const bool own = Taking(r);
    if (own && r.budgetTaken) return;
    std::vector<std::string>& list = own ? DeckView.LstEnvi : r.lastEnvironment;
    if (own)
        r.environmentTaken = true;
    else
        list.clear();
    for (int k = 0; k < 10; ++k) {
        if (!NextLine(line)) {
            r.stop = true;
            return;
        }
        if (line.empty() || list.size() > 16) return;
        list.push_back(LeftTrim(line));
    }
}

bool IsCardEcho(const std::string& line) { return KeyAt(line, 8, "INPU") || KeyAt(line, 8, "DATA"); }

// The shown run begins: what it computes at comes from its own frequency
// blocks, or, when it prints none, stays the one in force before it. A
// sweep of a run before it is not repeated: without an FR card of its own
// the engine computes once, at the sweep's last frequency.
void EnterShownRun(OutRead& r) {
    r.inheritedFreq = r.freqTaken ? std::optional<double>(Freq) : std::nullopt;
    r.freqTaken = false;
    Freq = 0;
    if (OptMode == 0) r.sweep = false;
    PatShape = 0;
}

// Cards after which the engine solves anew: sources, loads, ground,
// networks and lines, the kernel. Frequencies and requests alone continue
// a run (a sweep after a single frequency, a pattern after XQ).
bool NewSolution(std::string_view card) {
    static constexpr std::array<std::string_view, 8> kCards{"EX", "LD", "GN", "GD", "NT", "TL", "EK", "KH"};
    return std::find(kCards.begin(), kCards.end(), card) != kCards.end();
}

// A group of card echoes ends: a group that asks for a new solution after
// results begins the next run. Its cards are taken for the runs up to the
// shown one.
void EndEchoGroup(OutRead& r) {
    const bool anew = std::any_of(r.echoGroup.begin(), r.echoGroup.end(), [&r](const std::string& line) {
        return NewSolution(FieldAt(line, r.echo.name, 2));
    });
    if (r.echoSeen && r.executed && (anew || r.listingStart)) {
        ++r.run;
        r.executed = false;
        if (r.run == r.shown) EnterShownRun(r);
    }
    r.listingStart = false;
    r.echoSeen = true;
    if (InForce(r))
        for (const std::string& echo : r.echoGroup) ReadCardEcho(r, echo);
    r.echoGroup.clear();
}

// Another listing begins after card echoes (the engine's listings of two
// runs appended to one file, or the structure after an NX card): its runs
// follow those before it in the count, and its first card echoes begin a
// run, unless the run before computed nothing (its last cards before EN),
// whose number the first run of this listing takes. A shown run in a
// listing before it is read: nothing of this one is taken. Before it, what
// the earlier listing left gives way (only its layout stays; a listing
// names its layout before its comment block).
void NewListing(OutRead& r) {
    const bool executed = r.executed;
    if (r.run > r.shown || (r.run == r.shown && executed)) {
        r.past = true;
    } else {
        OutRead fresh;
        fresh.column = r.column;
        fresh.shown = r.shown;
        fresh.field = r.field;
        fresh.run = r.run;
        fresh.sweep = OptMode > 0;
        fresh.enhanced = r.enhanced;
        fresh.nec4 = r.nec4;
        fresh.echo = r.echo;
        r = std::move(fresh);
        ResetTables();
        MainFields.TxtTime.Text.clear();
    }
    r.echoSeen = r.listingStart = true;
    r.executed = executed;
}

// Keywords tried only while the structure is read (not in the later
// evaluations of a sweeper run).
void GroupA(OutRead& r, std::string& line) {
    if (KeyAt(line, 2, "Enha")) {
        r.enhanced = true;
        r.echo = EchoSet(r);
    } else if (KeyAt(line, 69, "NEC-4")) {
        r.nec4 = true;
        r.echo = EchoSet(r);
    } else if (KeyAt(line, 46, "COMM")) {
        r.commentsSeen = true;
        if (r.echoSeen) NewListing(r);
        if (!r.past) ReadComments(r, line);
    } else if (r.past) {
        if (KeyAt(line, 36, "CURR")) Executed(r);  // only the runs are counted
    } else if (KeyAt(line, 4, "GROUND")) {
        GeFlag = -1;
        AddEnvironment(LeftTrim(line));
    } else if (KeyAt(line, 4, "WHERE")) {
        if (line.find("INTERPOL") != std::string::npos) GeFlag = 1;
        AddEnvironment(LeftTrim(line));
    } else if (KeyAt(line, 9, "NUMER")) {
        NgfUse = -1;
        AddEnvironment("Numerical Green's file (NGF) used.");
    } else if (KeyAt(line, 3, "WIRE")) {
        ReadStructure(r, line);
    } else if (KeyAt(line, 66, "AREA")) {
        ReadPatchAreas(line);
    } else if (KeyAt(line, 2, "JUNC")) {
        ReadJunctions(line);
    } else if (KeyAt(line, 49, "ENVI")) {
        if (InForce(r)) ReadEnvironment(r, line);
    } else if (KeyAt(line, 36, "CURR")) {
        ReadCurrents(r, line);
    } else if (KeyAt(line, 4, "AVER")) {
        if (Taking(r) && !r.averageTaken) ReadAverageGain(r, line);
    }
}

bool EngineMessage(const std::string& line) {
    return KeyAt(line, 46, "EXCEE") || KeyAt(line, 11, "NO SEG") || line.find("ERROR") != std::string::npos;
}

// Keywords tried on every line.
void GroupB(OutRead& r, std::string& line) {
    if (KeyAt(line, 42, "SEGMENTAT")) {
        if (!r.past) ReadSegmentation(r, line);
    } else if (KeyAt(line, 37, "FREQ")) {
        ReadFrequency(r, line);
    } else if (KeyAt(line, 51, "NETW")) {
        if (Taking(r)) ReadNetwork(line);
    } else if (KeyAt(line, 57, "IN")) {
        if (Executed(r)) ReadInputs(r, line);
    } else if (KeyAt(line, 47, "POWER")) {
        if (Executed(r)) ReadBudget(r, line);
    } else if (FieldAt(line, 1, 9).find("DEGREES") != std::string_view::npos || KeyAt(line, 6, "METERS")) {
        ReadPatternTable(r, line);
    } else if (KeyAt(line, 7, "METERS")) {
        ReadNearTable(r, line);
    } else if (KeyAt(line, 25, "FILL")) {
        if (r.past) return;
        r.fillTotal += NumAt(line, 30, 9);
        r.factorTotal += NumAt(line, 54, 9);
    } else if (KeyAt(line, 2, "RUN")) {
        if (r.past) return;
        if (GndType == 3 && OptMode <= 1) AddEnvironment("(MiniNec solution)");
        MainFields.TxtTime.Text = std::string(FieldAt(line, 13, 9));
    } else if (EngineMessage(line)) {
        MessageOnce("NEC: " + LeftTrim(line));
    }
}

// Reset of the model and result tables before a full read.
// The source, line and result tables at their capacities (the settings
// reader sizes them at start; a changed capacity takes effect here).
bool TablesSized() {
    const bool fixed = static_cast<int>(SrcTab.Type.size()) == MaxSources + 1 &&
                       static_cast<int>(TlTab.Z0.size()) == MaxTrLines + 1;
    return (fixed || DimFixedTables()) && DimResults();
}

void Open(OutRead& r, double& result) {
    OutLoaded = -1;
    result = -1;
    DeckView.TxtFile = " " + ModelName + ".out";
    DeckView.TxtNrlins.clear();
    DeckView.TxtNrsegs.clear();
    MainFields.TxtTime.Text.clear();
    GeoFields.SgeoEnabled = false;
    GeoFields.SgeoChecked = false;
    ClearFeedRow();
    FeedRead = false;
    PowScale = 1.0;
    if (OptMode > 0)
        r.sweep = true;
    else
        StepUnit = "Freq";
}

// The reader's own time since its start: the boxes it showed meanwhile
// waited for the user, not for the reader.
class ReadClock {
public:
    double Seconds() const {
        const std::chrono::duration<double> took =
            std::chrono::steady_clock::now() - m_start - (platform::TimeInBoxes() - m_boxes);
        return took.count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration m_boxes = platform::TimeInBoxes();
};

void Finish(OutRead& r, double& result, int savedOptMode, const ReadClock& clock) {
    // A listing whose read failed is not taken (the box has named it): what
    // was read of it is only a part, and nothing of it is kept.
    if (!CloseF(kOutFile)) {
        result = 0;
        OutLoaded = 0;
        if (g_reading) *g_reading = ListingMemo{};
    }
    g_listing.Stop();
    MainFields.WaitCursor = false;
    // A file without the engine's comment heading, a structure, a card echo
    // or a result (empty, or another kind of text) is no listing of the
    // engine: named once, not loaded (a deck beside it is read instead).
    if (result != 0 && OptMode == 0 && CmpCount == 0 && !r.commentsSeen && !r.echoSeen && !r.executed &&
        WirCnt == 0 && PatCnt == 0 && MainFields.TxtTime.Text.empty()) {
        result = 0;
        OutLoaded = 0;
        MessageOnce(OutPath() +
                    "\n\nholds no NEC output listing (no structure, no card echo, no results); "
                    "it is not loaded.");
    }
    // The cuts of a swept run's steps form one grid (a near field taken
    // instead keeps its own).
    if (PatShape == 1 && PatKind >= 0) GridCnt[0] = NrSteps;
    if (PatShape == 2 && PatKind >= 0) GridCnt[1] = NrSteps;
    if (!r.freqTaken && r.pendingFreq) TakeFrequency(r, *r.pendingFreq);  // a frequency without results
    if (!r.freqTaken && r.inheritedFreq) TakeFrequency(r, *r.inheritedFreq);
    if (Freq == 0) Freq = 0.001;  // no frequency, or one of 0 MHz: nothing divides by it
    if (NgfUse != 0 && GndType == -1 && GeFlag != 0) GndType = 0;
    PowScale = std::sqrt(r.savedScale / 2);
    // A run followed by another listing (a structure after NX) has ended,
    // though the run time comes only at the end of the last one.
    if (MainFields.TxtTime.Text.empty() && result != 0 && !r.past) {
        MessageOnce("NEC error  ?\nCheck output (F8)");
        if (OptNVar != 0) result = 0;
    }
    // Only a full read has found the shortest segment afresh; the later
    // evaluations of a sweeper run keep the tolerance of the first.
    if (OptMode <= 1) Tol /= 1000;
    const int count = CntSegs();
    DeckView.TxtNrFreq = StepCountText();
    DeckView.TxtNrlins = std::to_string(PntCnt);
    MainFields.DatChecked = SrcCnt > 1;
    if (WirCap == 11001 && result != 0 && GetExe(count)) DimArrays(WirCap, 0);
    if (OptMode > 1) return;
    if (CmpCount == 0) {  // a compared pattern's listing is not the model's
        // A last run that computed nothing (only a GN or LD card before EN)
        // is none.
        RunCount = r.executed || r.run == 1 ? r.run : r.run - 1;
        RunShown = std::min(r.shown, r.run);
        RunHasFar = r.farHeld;
        RunHasNear = r.nearHeld;
    }
    DeckView.LstComm.push_back("*.Out loading-time=" + FmtNum(clock.Seconds(), 5));
    if (OptMode == 1)
        OptMode = 2;
    else if (PatKind != -1 && PatKind != -2 && GridCnt[0] < 3 && GridCnt[1] < 3)
        PntCnt = 0;  // too few points for a far-field pattern; a near field may be a line or a point
    if (!r.environmentTaken)
        for (const std::string& text : r.lastEnvironment) AddEnvironment(text);
    FinishStructure(r);
    SetPatColNames();
    if (GenMode == 14) OptMode = savedOptMode;
    EstTime(r.fillTotal, r.factorTotal);
}

}  // namespace

// A block of the solution (input parameters, currents, budget, fields):
// the current run has printed results. True when the block is to be taken:
// the shown run's, of a step the table holds.
// The first result after a frequency block begins a step at that
// frequency; a shown run that solves at the frequency in force before it
// prints its first results without one.
// (The frequency and environment blocks come with a matrix fill alone, as
// for a Green's-function file, too.)
bool Executed(OutRead& r) {
    r.executed = true;
    if (!Taking(r)) return false;
    if (r.pendingFreq)
        BeginStep(r, *std::exchange(r.pendingFreq, std::nullopt));
    else if (r.steps == 0 && r.inheritedFreq)
        BeginStep(r, *r.inheritedFreq);
    return !r.dropped;
}

int RowCap() { return std::min(WirCap, WireTab.capacity()); }

std::string LeftTrim(const std::string& line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

void AddEnvironment(const std::string& text) {
    if (DeckView.LstEnvi.size() < 16) DeckView.LstEnvi.push_back(text);
}

bool NextLine(std::string& line) { return LineIn(kOutFile, line); }

bool SkipLines(int n, std::string& line) {
    for (int k = 0; k < n; ++k)
        if (!NextLine(line)) return false;
    return true;
}

bool LineIn(int n, std::string& line) {
    if (g_listing.Serves(n)) return g_listing.Line(line);
    return platform::LineInput(n, line);
}

bool LineEof(int n) { return g_listing.Serves(n) ? g_listing.AtEnd() : platform::Eof(n); }

void ForgetListing() { g_memo = ListingMemo{}; }

bool NotToldYet(const std::string& text) { return !g_reading || g_reading->told.insert(text).second; }

void MaxExceededOnce(long n, const std::string& what, const std::string& setting) {
    if (NotToldYet(MaxExceededText(n, what, setting))) MaxExceeded(n, what, setting);
}

void MessageOnce(const std::string& text) {
    if (NotToldYet(text)) MsgOut(text, platform::MbExclamation);
}

std::int64_t ListingOffset() { return g_listing.Offset(); }
std::int64_t LastLineOffset() { return g_listing.LastStart(); }

void NoteRows(std::int64_t first, std::int64_t end) {
    if (g_reading && end > first) g_reading->rows[first] = end;
}

void SkipTable(OutRead& r, std::string& line) {
    const std::int64_t first = ListingOffset();
    r.again = true;  // the line ending the table is read as any other
    if (g_reading) {
        const auto noted = g_reading->rows.find(first);
        if (noted != g_reading->rows.end()) {
            g_listing.JumpTo(noted->second);
            if (NextLine(line) && PatTableEnd(line)) return;
            // Not the listing whose tables were noted: none of them holds.
            g_reading->rows.clear();
            g_listing.JumpTo(first);
        }
    }
    while (NextLine(line)) {
        if (!PatTableEnd(line)) continue;
        NoteRows(first, LastLineOffset());
        return;
    }
}

void TableRead(OutRead& r, std::string& line, std::int64_t first) {
    if (ListingOffset() <= first) return SkipTable(r, line);  // the reader took no row
    g_listing.JumpTo(LastLineOffset());
    if (!NextLine(line) || !PatTableEnd(line)) return;  // the listing ended within the table
    NoteRows(first, LastLineOffset());
    r.again = true;
}

bool InRange(double x, double lo, double hi) { return lo <= hi ? lo <= x && x <= hi : x >= lo || x <= hi; }

std::string_view FieldAt(std::string_view line, int c, int w) {
    const auto start = static_cast<std::size_t>(std::max(c, 1) - 1);
    if (start >= line.size() || w <= 0) return {};
    return line.substr(start, static_cast<std::size_t>(w));
}

namespace {

// Listing columns repeat their texts: the angles of every row, gains and
// phases at two decimals. Fields of up to eight characters are remembered
// by their bytes in a small direct-mapped table, so a repeated text costs a
// lookup instead of a parse. The value is the very one Val gave the text.
class FieldCache {
public:
    double Value(std::string_view field) {
        // An empty field (past the line's end) may have no bytes at all.
        if (field.empty() || field.size() > 8) return Val(field);
        std::uint64_t key = 0;
        std::memcpy(&key, field.data(), field.size());
        const auto length = static_cast<std::uint8_t>(field.size());
        Entry& e = m_entries[(key * 0x9E3779B97F4A7C15ULL) >> (64 - kBits)];
        if (e.length != length || e.key != key) e = {key, Val(field), length};
        return e.value;
    }

private:
    static constexpr int kBits = 12;
    struct Entry {
        std::uint64_t key = 0;
        double value = 0;
        std::uint8_t length = 0xFF;  // no field has this length: empty
    };
    std::array<Entry, std::size_t{1} << kBits> m_entries{};
};

}  // namespace

double NumAt(std::string_view line, int c, int w) {
    thread_local FieldCache cache;
    return cache.Value(FieldAt(line, c, w));
}

void ClearForLoad() {
    constexpr int kTotalGain = 3;
    CmpCount = 0;
    WirCnt = 0;
    PntCnt = 0;
    NrSteps = 0;
    FwdGiven = false;
    FwdThe = FwdPhi = 0;
    OutLoaded = 0;
    OptMode = 0;
    CurPat = kTotalGain;
}

double ValueAt(std::string_view line, int c, int w) {
    std::string_view field = FieldAt(line, c, w);
    field.remove_prefix(std::min(field.size(), field.find_first_not_of(' ')));
    const bool negative = !field.empty() && field.front() == '-';
    if (negative || (!field.empty() && field.front() == '+')) field.remove_prefix(1);
    if (field.starts_with("INF") || field.starts_with("inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (field.starts_with("NAN") || field.starts_with("nan")) return std::numeric_limits<double>::quiet_NaN();
    return NumAt(line, c, w);
}

int IntAt(std::string_view line, int c, int w) { return Int32Of(NumAt(line, c, w)); }

bool KeyAt(std::string_view line, int c, std::string_view word) {
    return FieldAt(line, c, static_cast<int>(word.size())) == word;
}

std::string OutPath() {
    if (Lower(ModelExt) == ".out") return ModelDir + ModelName + ModelExt;
    return RootDir + "out/" + ModelName + ".out";
}

namespace {

double ReadRun(int column, int run, FieldKind field) {
    const ReadClock clock;
    MainFields.WaitCursor = true;
    platform::PumpEvents();
    MainFields.LabAver.Text = "Radiat-eff.";
    MainFields.TxtAver = MainField{};  // its own width again after an average-gain test
    MainFields.LabRDF.Visible = MainFields.TxtRDF.Visible = false;
    if (CmpCount == 0) MainFields.ClearSurface = true;
    const int savedOptMode = OptMode;
    if (GenMode == 14) OptMode = 0;

    OutRead r;
    r.column = column;
    r.shown = std::max(1, run);
    r.field = field;
    double result = 0;
    if (!TablesSized()) {
        Finish(r, result, savedOptMode, clock);
        return result;
    }
    if (OptMode <= 1)
        ResetTables();
    else
        r.freqTaken = true;  // a sweeper's later evaluation keeps the first one's frequency
    const std::string path = OutPath();
    ListingMemo compared;  // a compared pattern's listing is not the model's
    ListingMemo& memo = CmpCount == 0 ? g_memo : compared;
    memo.Take(path);
    g_reading = &memo;
    if (OpenF(kOutFile, path, 1) != 0) {
        g_listing.Start(kOutFile, memo);
        Open(r, result);
        std::string line;
        while (!r.stop && (std::exchange(r.again, false) || NextLine(line))) {
            // The card echoes of a group are taken together, once it is
            // known whether they begin another run.
            if (OptMode <= 1 && IsCardEcho(line)) {
                r.echoGroup.push_back(line);
                continue;
            }
            if (!r.echoGroup.empty()) EndEchoGroup(r);
            if (OptMode <= 1) GroupA(r, line);
            if (!r.stop) GroupB(r, line);
        }
        if (!r.echoGroup.empty()) EndEchoGroup(r);
    }
    Finish(r, result, savedOptMode, clock);
    g_reading = nullptr;
    return result;
}

}  // namespace

double ReadOut(int column, int run, FieldKind field) {
    const double result = ReadRun(column, run, field);
    // A run the listing does not hold (it was written anew): its first.
    if (run > 1 && result == -1 && RunCount < run) return ReadRun(column, 1, field);
    return result;
}
