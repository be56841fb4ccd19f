/*
 * Measures each row of the wire table, the driven and loaded segments and the largest surface
 * patch against limits taken from the wavelength, the radius and the neighbouring rows. SegCheck
 * sorts out the mode, clears old marks and menu checks, and hands over to a Checker that lives for
 * that one call. The Checker runs patch area, sources and loads, then the rows one by one; wire
 * findings pass through Finding, which picks report line, row text or batch stop. Marks are only
 * ever ORed into WireTab.Flags, so they must be cleared before the rules run.
 */
#include "model/SegCheck.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/DeckView.h"
#include "model/GeoFields.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"

// Emptied at the start of each one-row call and filled by Finding; other modes leave the last text
// standing.
std::string SegRowFindings;

namespace {

constexpr std::uint8_t kKeepOtherBits = 252;
// The levels double as bits, in WireTab.Flags and m_found, and as the second index of m_lastWire,
// so they must stay 1 and 2.
constexpr int kError = 1;
constexpr int kWarning = 2;
// Rule groups: the report keeps one line per wire, group and level for the
// first three; junction, source, load and patch findings always get a line.
enum Group { kGrpLength = 1, kGrpRadius = 2, kGrpLenRad = 3, kGrpOther = 4 };
constexpr int kMatchTags = 9800;     // wires of a matching element
constexpr double kMinRadius = 1e-6;  // metres

// Indexed by the mode, so the order has to follow the rule numbers that Active tests.
const char* const kCaptions[8] = {"Check all",           "Segment-length",     "Segment-radius",
                                  "Segment-len/rad",     "Length at junction", "Radius at junction",
                                  "Len/rad at junction", "Surface-patch area"};

// A length in the display unit, as the messages write it.
std::string Len(double metres) { return FmtNum(FromMtr(metres), 5); }

// Rows count from 1. Connection numbers are passed in too, so 0 for a free end, a negative number
// or one past the table is turned away before it indexes WireTab.
bool InRows(int row) { return row >= 1 && row <= WirCnt; }

// Segment length of a row, metres.
double SegLen(int row) { return WireTab.Segs[row] > 0 ? WirLen(row) / WireTab.Segs[row] : 0; }

bool EndsFree(int row) { return WireTab.Con1[row] == 0 && WireTab.Con2[row] == 0; }

// A free one-segment wire fed on segment 1, or a free wire ending a
// transmission line: its shape is the source's or line's, not a rule's.
bool FreeFeedWire(int row) {
    if (!EndsFree(row)) return false;
    const int tag = WireTab.Tag[row];
    for (int k = 1; k <= SrcCnt; ++k)
        if (SrcTab.Tag[k] == tag && SrcTab.Seg[k] == 1) return true;
    // Either end of the line counts, and by tag alone, whatever segment it names.
    for (int k = 1; k <= TlCnt; ++k)
        if (TlTab.Tag1[k] == tag || TlTab.Tag2[k] == tag) return true;
    return false;
}

class Checker {
public:
    Checker(int mode, bool report, bool batch) : m_mode(mode), m_report(report), m_batch(batch) {}

    bool Run();

private:
    // Mode 0 and the negative one-row modes run every rule; mode 5, say, runs rule 5 alone.
    bool Active(int rule) const { return m_mode <= 0 || m_mode == rule; }
    bool SegmentMode() const { return OutLoaded != 0; }
    bool OpenReport();
    void CloseReport();
    void PatchArea();
    void Sources();
    void Loads();
    void Row(int i);
    void LengthRule(int i, double len);
    void RadiusRule(int i, double rad);
    void LenRadRule(int i, double len, double rad);
    void JunctionRules(int i, int c, double len, double rad, double neighbourLen);
    void Finding(int row, int level, int group, const std::string& message);
    void Write(const std::string& line);

    int m_mode;  // 0..8 after the switches, or minus the one row
    bool m_report;
    bool m_batch;
    bool m_stop = false;  // batch: an error ends the call
    int m_found = 0;      // levels found, OR of kError and kWarning
    int m_file = 0;
    double m_lambda = 0;
    // Structure wire of the last finding per group 1..3 and level 1..2.
    std::array<std::array<int, 3>, 4> m_lastWire{};
};

// The report has to be open before the first rule writes to it. A failed open gives false with
// nothing checked.
bool Checker::Run() {
    // Metres from a frequency in MHz: 14.99 MHz gives 20 m. Zero stands for no frequency and
    // switches the wavelength rules off.
    m_lambda = Freq > 0 ? 299.8 / Freq : 0;
    if (m_report && !OpenReport()) return false;
    if (m_mode == 0 || m_mode == 7) PatchArea();
    if (m_mode <= 0 && SegmentMode()) {
        Sources();
        Loads();
    }
    for (int i = 1; i <= WirCnt && !m_stop; ++i) Row(i);
    // m_stop is set in batch only, and SegCheck never asks for batch and report together, so this
    // return leaves no report open.
    if (m_stop) return false;
    if (m_report) CloseReport();
    return (m_found & kError) == 0;
}

bool Checker::OpenReport() {
    m_file = platform::FreeFile();
    if (OpenF(m_file, ModelDir + "Model.log", 2) == 0) return false;
    Write(ModelName + ModelExt + " wavelength=" + FmtNum(m_lambda, 5) + " mtr.");
    Write("");
    return true;
}

void Checker::CloseReport() {
    if (!CloseF(m_file)) return;
    if (m_found != 0)
        Notepad(ModelDir + "Model.log");
    else
        MsgOut("No errors or warnings found.", platform::MbOkOnly);
}

// Does nothing without a report, so the rules can call it in any mode.
void Checker::Write(const std::string& line) {
    if (m_report) platform::PrintLine(m_file, line);
}

void Checker::PatchArea() {
    // Without a frequency there is no wavelength to compare with.
    if (Freq <= 0) return;
    // At 14.99 MHz the wavelength is 20 m and the limit 400 / 25 = 16 square metres; an area of
    // exactly 16 passes.
    const double limit = (299.8 / Freq) * (299.8 / Freq) / 25;  // m^2
    if (MaxArea <= limit) return;
    // An area goes to the display unit squared.
    Write("Error, max s-patch area (" + FmtNum(FromMtr(FromMtr(MaxArea)), 6) + ") above (wlen*wlen)/25 (" +
          FmtNum(FromMtr(FromMtr(limit)), 6) + ")");
    if (!m_batch) DeckView.txtPat = "Area above " + FmtNum(limit, 6);
    // Entered here directly, as a patch has no wire row for Finding to mark.
    m_found |= kError;
}

void Checker::Sources() {
    for (int k = 1; k <= SrcCnt && !m_stop; ++k) {
        if (SrcTab.Type[k] != 0) continue;
        const int r = TagToSeg(SrcTab.Tag[k], SrcTab.Seg[k]);
        if (!InRows(r)) continue;
        const int c1 = WireTab.Con1[r];
        const int c2 = WireTab.Con2[r];
        // True when exactly one end is open. A segment open at both ends matches neither branch
        // and is not reported.
        if ((c1 == 0) != (c2 == 0)) {
            Finding(r, kError, kGrpOther, "EX-src: Not allowed near open wire-end.");
        } else if (c1 > 0 && c2 > 0) {
            const double len = SegLen(r);
            const double rad = WireTab.Rad[r];
            for (const int c : {c1, c2}) {
                if (!InRows(c) || m_stop) continue;
                // Both radius and length must lie within 10% of the source segment's own values:
                // for a radius of 1 mm, a neighbour from 0.9 to 1.1 mm.
                const bool same =
                    std::abs(rad - WireTab.Rad[c]) <= 0.1 * rad && std::abs(len - SegLen(c)) <= 0.1 * len;
                if (!same)
                    Finding(r, kWarning, kGrpOther, "EX-src: Nearby segm-length or radius differs too much.");
            }
        }
    }
}

void Checker::Loads() {
    for (int k = 1; k <= LdCnt && !m_stop; ++k) {
        const int type = LoadTab.Type[k];
        if (type == 5 || type == 7) continue;
        // Only a load on one numbered segment goes on: segments 4 to 4 are checked, 4 to 6 or a
        // first segment of 0 are not.
        if (LoadTab.Seg1[k] < 1 || LoadTab.Seg1[k] != LoadTab.Seg2[k]) continue;
        const std::string message = "LD-load" + Str(type) + ": Not allowed near open wire-end.";
        // The first and the last segment of the load: the same one here.
        for (const int seg : {LoadTab.Seg1[k], LoadTab.Seg2[k]}) {
            const int r = TagToSeg(LoadTab.Tag[k], seg);
            if (!InRows(r) || m_stop) continue;
            if ((WireTab.Con1[r] == 0) != (WireTab.Con2[r] == 0)) Finding(r, kWarning, kGrpOther, message);
        }
    }
}

void Checker::Row(int i) {
    // These rows get no findings of their own, but may still serve as the neighbour in another
    // row's junction rules.
    if (WireTab.Orig[i] < 0 || WireTab.Tag[i] >= kMatchTags) return;
    if (m_mode < 0 && i != -m_mode) return;
    // Without segments SegLen gives 0, which would be reported as too short.
    if (FreeFeedWire(i) || WireTab.Segs[i] == 0) return;
    const double len = SegLen(i);
    const double rad = WireTab.Rad[i];
    if (Active(1)) LengthRule(i, len);
    if (Active(2) && !m_stop) RadiusRule(i, rad);
    if (Active(3) && !m_stop) LenRadRule(i, len, rad);
    if (!SegmentMode()) return;
    for (const int con : {WireTab.Con1[i], WireTab.Con2[i]}) {
        // The sign of a connection is dropped; only the row number is needed to find the
        // neighbour.
        const int c = std::abs(con);
        // Neighbouring segments of one wire share Orig, so only joints between different wires go
        // on.
        if (!InRows(c) || WireTab.Orig[c] == WireTab.Orig[i] || m_stop) continue;
        JunctionRules(i, c, len, rad, SegLen(c));
    }
}

// With a wavelength of 20 m, a segment above 4 m is an error, one above 2 m a warning, and one
// below 20 mm an error (below 2 mm for engine 3 or -3).
void Checker::LengthRule(int i, double len) {
    // Without a frequency the wavelength rules have nothing to compare with.
    if (m_lambda <= 0) return;
    const std::string seg = "seg-len (" + Len(len) + ")";
    if (len > m_lambda / 5)
        Finding(i, kError, kGrpLength, seg + " above wlen/5 (" + Len(m_lambda / 5) + ")");
    else if (len > m_lambda / 10)
        Finding(i, kWarning, kGrpLength, seg + " above wlen/10 (" + Len(m_lambda / 10) + ")");
    const int d = std::abs(EngineNo) == 3 ? 10000 : 1000;
    if (m_lambda / d > len && !m_stop)
        Finding(i, kError, kGrpLength,
                seg + " below wlen/" + std::to_string(d) + " (" + Len(m_lambda / d) + ")");
}

void Checker::RadiusRule(int i, double rad) {
    if (m_lambda > 0) {
        const std::string radius = "radius (" + Len(rad) + ")";
        if (rad > m_lambda / 30)
            Finding(i, kError, kGrpRadius, radius + " above wlen/30 (" + Len(m_lambda / 30) + ")");
        else if (rad > m_lambda / 100)
            Finding(i, kWarning, kGrpRadius, radius + " above wlen/100 (" + Len(m_lambda / 100) + ")");
    }
    // An absolute limit that holds without a frequency as well. The value is written in metres,
    // not the display unit, to match the limit in the message.
    if (rad < kMinRadius && !m_stop)
        Finding(i, kError, kGrpRadius, "radius (" + FmtNum(rad, 5) + ") below 1e-6 meter");
}

void Checker::LenRadRule(int i, double len, double rad) {
    // The extended thin-wire kernel allows segments four times shorter.
    const double errFactor = EkFlag ? 0.5 : 2;
    // For a radius of 10 mm the error starts below 20 mm and the warning below 80 mm; with EkFlag
    // set, below 5 mm and 20 mm.
    const double warnFactor = EkFlag ? 2 : 8;
    int level = 0;
    double factor = 0;
    if (errFactor * rad > len) {
        level = kError;
        factor = errFactor;
    } else if (warnFactor * rad > len) {
        level = kWarning;
        factor = warnFactor;
    }
    if (level != 0)
        Finding(i, level, kGrpLenRad,
                "seg-len (" + Len(len) + ") below" + Str(factor) + " * radius (" + Len(factor * rad) + ")");
}

void Checker::JunctionRules(int i, int c, double len, double rad, double neighbourLen) {
    const std::string wire = " for wire" + Str(WireTab.Orig[c]);
    const double other = WireTab.Rad[c];
    // Tested both ways round, so it does not matter which side is longer: 1 m beside 0.19 m is an
    // error, as 5 * 0.19 = 0.95.
    if (Active(4) && (5 * len < neighbourLen || 5 * neighbourLen < len))
        Finding(
            i, kError, kGrpOther,
            "seg-len (" + Len(len) + ") differs more than 5 * seg-len (" + Len(neighbourLen) + ")" + wire);
    if (Active(5) && !m_stop) {
        const std::string text = "radius (" + Len(rad) + ") differs more than ";
        // Beside a radius of 1 mm, 6 mm is a warning and 11 mm an error. The wider test comes
        // first, so a joint gets one level only.
        if (10 * rad < other || 10 * other < rad)
            Finding(i, kError, kGrpOther, text + "10 * radius (" + Len(other) + ")" + wire);
        else if (5 * rad < other || 5 * other < rad)
            Finding(i, kWarning, kGrpOther, text + "5 * radius (" + Len(other) + ")" + wire);
    }
    if (Active(6) && !m_stop) {
        const std::string text = "len/rad at junction (" + FmtNum(len / rad, 5) + ")";
        // Judges this row's own length and radius, not the neighbour's, with fixed factors that
        // EkFlag does not change.
        if (2 * rad > len)
            Finding(i, kError, kGrpOther, text + " below 2.");
        else if (6 * rad > len)
            Finding(i, kWarning, kGrpOther, text + " below 6.");
    }
}

void Checker::Finding(int row, int level, int group, const std::string& message) {
    m_found |= level;
    if (m_batch) {
        // Only an error stops a batch call; warnings are noted and the rules go on. No row is
        // marked in batch.
        m_stop = (m_found & kError) != 0;
        return;
    }
    const int wire = WireTab.Orig[row];
    if (m_mode >= 0) {
        // Segments of a wire normally follow one another, so remembering the last wire is enough
        // to give ten overlong segments one line. Levels are kept apart, so a warning does not
        // hide a later error.
        if (group == kGrpOther || m_lastWire[group][level] != wire) {
            std::string line = std::string(level == kError ? "Error" : "Warn.") + ": Wire" + Str(wire);
            if (group == kGrpOther) line += ", seg" + Str(row);
            if (WireTab.Tag[row] > 0) line += " (tag" + Str(WireTab.Tag[row]) + ")";
            Write(line + ", " + message);
            if (group == kGrpLenRad && !EkFlag) Write("Use of EK card recommended.");
        }
        // The guard is needed: m_lastWire has no slot for kGrpOther, whose value 4 lies past its
        // end.
        if (group != kGrpOther) m_lastWire[group][level] = wire;
    } else if (row == -m_mode) {
        if (!SegRowFindings.empty()) SegRowFindings += "\r\n";
        SegRowFindings += message;
    }
    // Each row found is marked, also where its report line was held back as a repeat.
    WireTab.Flags[row] |= static_cast<std::uint8_t>(level);
}

}  // namespace

bool SegCheck(int mode) {
    const bool report = mode == kSegCheckReport;
    const bool batch = mode == kSegCheckBatch;
    // Both run as mode 0 from here on and differ only through the two flags.
    if (report || batch) mode = 0;
    if (mode < 0) {
        SegRowFindings.clear();
        // A row outside the table has nothing to check and counts as free of errors.
        if (!InRows(-mode)) return true;
        WireTab.Flags[-mode] &= kKeepOtherBits;
    } else {
        for (int i = 1; i <= WirCnt; ++i) WireTab.Flags[i] &= kKeepOtherBits;
        // Read before the fill below wipes it. The test on mode comes first so that 99 does not
        // index Ch.
        const bool shown = mode < 8 && GeoFields.Ch[mode];
        GeoFields.Ch.fill(false);
        if (shown && !report && !batch) {
            // The same rule again switches its display off.
            GeoFields.TxtFile.clear();
            if (OutLoaded != 0) DeckView.txtPat.clear();
            return false;
        }
        if (mode < 8) {
            GeoFields.Ch[mode] = true;
            // The junction rules run in segment mode only.
            if (mode < 4 || mode > 6 || OutLoaded != 0) GeoFields.TxtFile = kCaptions[mode];
        }
        // By now the marks and menu checks are cleared, which is all a reset does.
        if (mode == kSegCheckReset) return false;
    }
    return Checker(mode, report, batch).Run();
}
