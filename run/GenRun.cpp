#include "run/GenRun.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

#include "model/CardFields.h"
#include "model/DeckView.h"
#include "model/GeoValid.h"
#include "model/ReadInp.h"
#include "model/RunFrequency.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "run/ChkGen.h"
#include "run/GetExe.h"
#include "run/Results.h"
#include "run/StartNec.h"
#include "shell/lib/Cards.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"

namespace {

constexpr const char* kForwardTag = "CM forw:";
constexpr int kItsSteps = 30;      // function 14: 1..30 MHz by 1 MHz
constexpr int kItsThetas = 91;     // the ItsHF tables: elevation 0..90 by 1 degree
constexpr int kItsAzimuths = 360;  // function 13: every whole degree of azimuth
constexpr int kAllAngles = 1000;   // XNDA: vertical, horizontal and total gain

bool g_refusedUnread = false;  // see GenRunRefusedUnread
std::string g_unranDeck;       // see UnranDeck

GenRunLink& Link() {
    static GenRunLink link;
    return link;
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

double Round(double x) { return std::nearbyint(x); }

int RoundInt(double x) { return static_cast<int>(std::clamp(Round(x), -2147483647.0, 2147483647.0)); }

bool IsSweep() { return GenMode == 3 || GenMode == 14; }

// A card of four integers and up to six reals, one blank between fields.
std::string Card(std::string_view name, int i1, int i2, int i3, int i4, double f1, double f2, double f3 = 0,
                 double f4 = 0, double f5 = 0, double f6 = 0) {
    return Card4I(name, i1, i2, i3, i4, f1, f2, f3, f4, f5, f6, " ");
}

// Points along one axis of the near-field grid (start, stop, step at j).
int AxisPoints(int j) {
    const double step = GridXYZ[j + 2];
    return step == 0 ? 1 : RoundInt((GridXYZ[j + 1] - GridXYZ[j]) / step + 1);
}

// The rewrite of one working deck, line by line. A pass reads one line
// and writes either the card composed for it (m_new) or the line itself
// (m_line, which a rule empties to drop the card); after the last line
// (or once m_stop is set) closing passes append the sweep's frequency and
// pattern cards. The lines written go to the output as they are made, so
// a deck of millions of lines costs no more memory than one.
// One line of the deck to the frequency it computes at; false at EN, where
// the engine's deck ends.
bool Computing(RunFrequency& deck, const std::string& line) {
    const std::string name = CardName(line);
    deck.Feed(name, line);
    return name != "EN";
}

class CardRewrite {
public:
    using Output = std::function<void(const std::string&)>;
    // deckFreq: the frequency (MHz) the deck computes at first, which the
    // single-frequency card of a Generate function takes.
    CardRewrite(Output output, double deckFreq);
    // One line of the deck; false once the rest of the deck is not copied.
    bool Feed(const std::string& line);
    // The closing passes, after the last line fed.
    void Finish();

private:
    void Dispatch();
    void Comment();
    void Ground();
    void FrRule();
    void PatRule();
    std::string NearCard() const;
    std::string ItsCard();
    void Emit();

    Output m_out;
    double m_deckFreq;
    std::string m_line, m_new;
    int m_frSeen = 0, m_patSeen = 0;
    bool m_stop = false;
};

CardRewrite::CardRewrite(Output output, double deckFreq) : m_out(std::move(output)), m_deckFreq(deckFreq) {
    NrSteps = 1;
    if (SurfWave != 0) PatDist = std::max(1.0, PatDist);
}

bool CardRewrite::Feed(const std::string& line) {
    if (m_stop) return false;
    m_new.clear();
    m_line = line;
    Dispatch();
    Emit();
    return !m_stop;
}

void CardRewrite::Finish() {
    for (;;) {
        // Closing passes only append cards: the last line read is never
        // written twice.
        m_new.clear();
        m_line.clear();
        m_stop = true;
        if (m_frSeen == 0) m_frSeen = 1;
        if (m_frSeen == 1 && IsSweep())
            FrRule();
        else if (m_patSeen == 1 && IsSweep())
            PatRule();
        else
            return;
        Emit();
    }
}

void CardRewrite::Dispatch() {
    if (m_line.compare(0, 8, kForwardTag) == 0 || m_line.compare(0, 2, "CE") == 0) return Comment();
    const std::string name = m_line.substr(0, 2);
    if (name == "GN") return Ground();
    if (name == "FR") return FrRule();
    if (IsPatCard(name)) return PatRule();
    // The engine would stop on a card it does not know; the loader has
    // reported it as skipped.
    if (name == "EN" || IsUnknownCard(CardName(m_line))) m_line.clear();
}

// The forward/back directions as a comment before CE, in place of any
// earlier one, for the output reader to find in the card echo.
void CardRewrite::Comment() {
    if (m_line.compare(0, 8, kForwardTag) == 0) {
        m_line.clear();
        return;
    }
    if (FwdThe != 0 || FwdPhi != 0 || BackThe != 0 || BackPhi != 0)
        m_out(std::string(kForwardTag) + Str(FwdThe) + "," + Str(FwdPhi) + " ; back:" + Str(BackThe) + "," +
              Str(BackPhi));
}

// The ground values of the run. The card itself is copied: the engine here
// computes a Sommerfeld ground at every frequency of a sweep, and a
// negated conductivity would ask it for another ground.
void CardRewrite::Ground() {
    GndType = CardInt(m_line, 2);
    NRadl = CardInt(m_line, -3);
    Epsr = CardReal(m_line, -6);
    Sig = CardReal(m_line, -7);
    RadLen = CardReal(m_line, -8);
    RadRad = CardReal(m_line, -9);
}

void CardRewrite::FrRule() {
    ++m_frSeen;
    if (!m_stop) NrSteps = CardInt(m_line, -3);
    if (GenMode > 1) {
        if (m_frSeen == 1) {
            Freq = m_deckFreq;
            NrSteps = std::min(NrSteps, 1);
            if (GenFreq > 0 && (GenMode == 2 || GenMode == 13)) Freq = GenFreq;
            m_new = Card("FR", 0, NrSteps, 0, 0, Freq, 0);
        } else if (GenMode != 3) {
            m_line.clear();
        }
    }
    if (GenMode == 3 && m_frSeen == 2) {
        NrSteps = GridXYZ[2] > 0 ? RoundInt((GridXYZ[1] - GridXYZ[0]) / GridXYZ[2] + 1) : 1;
        m_new = Card("FR", 0, NrSteps, 0, 0, GridXYZ[0], GridXYZ[2]);
    } else if (GenMode == 14 && m_frSeen == 2) {
        NrSteps = kItsSteps;
        m_new = Card("FR", 0, kItsSteps, 0, 0, 1, 1);
    }
    if (GenMode >= 13 || (GenMode > 1 && NrSteps > 1)) {
        m_out("PQ -1");
        m_out("PT -1");
    }
}

std::string CardRewrite::NearCard() const {
    const int nx = AxisPoints(0), ny = AxisPoints(3), nz = AxisPoints(6);
    PntCnt = nx * ny * nz;
    return Card(PatOpt == 1 ? "NH" : "NE", 0, nx, ny, nz, GridXYZ[0], GridXYZ[3], GridXYZ[6], GridXYZ[2],
                GridXYZ[5], GridXYZ[8]);
}

// The pattern card of the two ItsHF gain tables.
std::string CardRewrite::ItsCard() {
    if (GenMode == 13) {
        // Every azimuth from the main beam on, phi values all positive.
        double phi0 = CvtPhi(GridXYZ[0]);
        if (phi0 < 360) phi0 += 360;
        PntCnt = kItsThetas * kItsAzimuths;
        return Card("RP", PatKind, kItsThetas, kItsAzimuths, kAllAngles, 90, phi0, -1, -1);
    }
    // One elevation cut toward the receiver: the beam relative to the
    // transmitter's bearing, which the antenna-file writer reads back.
    GridXYZ[1] -= Val(GetFld(ItsXmt, -5, ","));
    PntCnt = kItsThetas;
    return Card("RP", PatKind, kItsThetas, 1, kAllAngles, 90, CvtPhi(GridXYZ[0]) + GridXYZ[1], -1);
}

void CardRewrite::PatRule() {
    ++m_patSeen;
    const bool first = m_patSeen == 1;
    if (first) PatKind = static_cast<int>(GetPatTyp(GenMode));
    switch (GenMode) {
        case 2:
            if (first)
                m_new = MakeRP(PatOpt, Xnda, PatDist, PatNorm, " ");
            else
                m_line = "XQ";
            break;
        case 4:
            if (first)
                m_new = NearCard();
            else
                m_line = "XQ";
            break;
        case 3:
            if (!first)
                m_new = MakeRP(PatOpt, Xnda, PatDist, PatNorm, " ");
            else if (m_frSeen == 0)
                m_line.clear();
            else if (PatOpt < 3 || PatKind == 1)
                m_line = "XQ";
            break;
        case 13:
            m_new = ItsCard();
            m_stop = true;
            break;
        case 14:
            if (first)
                m_new = "XQ";
            else
                m_new = ItsCard();
            break;
        default:
            break;
    }
    if (GenMode > 1 && m_patSeen == 2) m_stop = true;
}

void CardRewrite::Emit() {
    if (!m_new.empty()) {
        m_out(m_new);
        StatAdd(m_new);
    } else if (!m_line.empty()) {
        m_out(m_line);
    }
}

std::string OutFile(const std::string& name) { return RootDir + "out/" + name; }

// The geometry check before the run; a failed check is shown and the run
// goes on.
void CheckGeometry() {
    const bool valid = GeoValid();
    Call(Link().redrawGeometry);
    if (valid) return;
    if (BatchMode != 0) {
        MsgOut("Geometry-error");
        return;
    }
    platform::PumpEvents();
    Notepad(ModelDir + ModelName + ".log");
}

// The working deck's control cards rewritten through out/<short name>.tmp,
// a line at a time, after a first pass for the frequency it computes at.
bool RewriteDeck(const std::string& shortName) {
    const std::string input = OutFile(shortName + ".inp");
    const std::string output = OutFile(shortName + ".tmp");
    RunFrequency deck;
    if (!EachLine(input, 1, [&deck](const std::string& line) { return Computing(deck, line); })) return false;
    deck.End();
    LineWriter writer;
    if (!writer.Open(output)) return false;
    CardRewrite rewrite([&writer](const std::string& line) { writer.Write(line); }, deck.First());
    const auto take = [&rewrite](const std::string& line) { return rewrite.Feed(line); };
    if (!EachLine(input, 1, take, nullptr, &writer)) return false;
    rewrite.Finish();
    if (!writer.Close()) return false;
    Ren_File(output, input);
    return true;
}

// The questions before the run; false when the run is not to go on.
bool RunAgreed() {
    if (BatchMode != 0) return true;
    if ((GenMode == 2 || GenMode == 3) && Xnda < 1000 &&
        MsgOut("Ver/Hor/Tot-gain option (XNDA=1xxx) recommended.",
               platform::MbOkCancel + platform::MbInformation) == platform::AnsCancel)
        return false;
    if (GenMode >= 13 && PatKind == 1) {
        MsgOut("Surface wave selected in RP card, ItsHF generation not possible.", platform::MbCritical);
        return false;
    }
    return true;
}

// Reads the deck for the run into the working deck out/<short name>.inp and
// rewrites its control cards; false when the run is refused or stopped
// (each case has told the user why).
bool ReadyToLaunch(const std::string& shortName) {
    // Refused before the working deck is written.
    if (!HandOverCarries(ModelName + ModelExt)) return false;
    StatAdd("Converting " + ModelName + ModelExt + " to " + shortName + ".inp");
    if (!ReadInp(GenMode)) {
        Reload = 1;
        return false;
    }
    // A model cut at a capacity is never run (the launch refuses it too);
    // the read has just shown the capacity message.
    if (!ModelCut().empty()) return false;
    if (AutoGeo != 0) CheckGeometry();
    return RewriteDeck(shortName) && RunAgreed();
}

// The counts the main window shows and the run-time estimate reads.
void ShowRunCounts() {
    if (GenMode <= 1) return;
    DeckView.TxtNrFreq = std::to_string(NrSteps);
    if (NrSteps > 1) PntCnt *= NrSteps;
    DeckView.TxtNrlins = std::to_string(PntCnt);
}

int RunSteps() {
    const bool its = GenMode == 13 || GenMode == 14;
    if (its && GridXYZ[2] == 0) {
        // The propagation link works on the antenna file of an earlier run.
        Call(Link().runIts);
        return 0;
    }
    StatusWindow().SetMemory(std::to_string(MemUsePercent()));
    const std::string shortName = ShortName(ModelName);
    // A deck the SY pre-processing refuses is refused before it is read:
    // nothing in out/ is written, the working deck of an earlier run or
    // load goes as after every refusal, and nothing of the model shown is
    // read over: the caller keeps what the windows show (GenRunRefusedUnread).
    const std::string deck = shortName + ".inp", listing = shortName + ".out";
    if (!RunDeckTaken(ModelDir, ModelName + ModelExt)) {
        g_refusedUnread = true;
        DropRefusedRun(deck, listing);
        g_unranDeck = OutFile(deck);
        return 0;
    }
    // A refused or stopped run leaves no file in out/: not the working deck
    // that this read or the model's load wrote either, nor the one the load
    // that follows writes.
    if (!ReadyToLaunch(shortName)) {
        DropRefusedRun(deck, listing);
        g_unranDeck = OutFile(deck);
        return 0;
    }
    ShowRunCounts();
    EstTime(-1, 0);
    // Below any segment count, so that the launch chooses the engine size
    // class and sizes the tables for it.
    WirCap = 0;
    StatAdd("Generating NEC output file " + ModelName + ".out");
    // The launch writes the listing straight to out/<ModelName>.out (see
    // RunListing): the short working name may be another model's.
    if (StartNec(deck, listing) != -1) {
        if (StartNecStoppedBefore()) g_unranDeck = OutFile(deck);
        return 0;
    }
    if (its) Call(Link().runIts);
    return -1;
}

bool IsListingModel() {
    std::string ext = ModelExt;
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".out";
}

}  // namespace

std::vector<std::string> GenCards(const std::vector<std::string>& deck) {
    RunFrequency computed;
    for (const std::string& line : deck)
        if (!Computing(computed, line)) break;
    computed.End();
    std::vector<std::string> out;
    CardRewrite rewrite([&out](const std::string& line) { out.push_back(line); }, computed.First());
    for (const std::string& line : deck)
        if (!rewrite.Feed(line)) break;
    rewrite.Finish();
    return out;
}

void SetGenRunLink(GenRunLink link) { Link() = std::move(link); }

bool GenRunRefusedUnread() { return g_refusedUnread; }

UnranDeck::UnranDeck() : m_path(std::exchange(g_unranDeck, {})) {}

UnranDeck::~UnranDeck() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove(m_path, ec);
}

int GenRun() {
    g_refusedUnread = false;
    g_unranDeck.clear();
    if (IsListingModel()) return 0;
    Call(Link().showStatus);
    KeyQueue[0] = 0;
    const int result = RunSteps();
    Call(Link().unloadStatus);
    return result;
}
