/*
 * Turns the listing of an engine run into a gain file by walking its pattern tables line by line
 * and laying the gains out in fixed columns. WritItsAnt opens both files and writes the heading
 * that suits GenMode, then CopyTables writes the gains and counts the rows it met. That count
 * decides the result: with another number than the type needs, the output is deleted again. Both
 * files use fixed numbers, 1 and 8, so a caller must not hold these for files of its own.
 */
#include "hfprop/lib/ItsAnt.h"

#include <algorithm>

#include "hfprop/lib/ItsLinks.h"
#include "hfprop/lib/ItsText.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "run/ChkGen.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"

namespace {

constexpr int kIn = 1, kOut = 8;
constexpr int kType13Values = 32760;  // 360 azimuths x 91 elevations
constexpr int kType14Values = 2730;   // 30 frequencies x 91 elevations
constexpr double kMaxFreq = 30;       // MHz, the package's upper limit
constexpr double kFloorGain = -99.9;  // dB, the least gain written
constexpr int kGainsPerLine = 10;
constexpr int kType14PauseMs = 50;

// The delta phi of a type 14 file as its header shows it: "+15", "-15", "+0".
std::string SignedDeg(double x) { return (x >= 0 ? "+" : "") + FmtDbl(x); }

void Header13(const std::string& file, double f) {
    platform::PrintLine(kOut, file + ": Freq=" + FmtDbl(f) + " MHz");
    platform::PrintLine(kOut, "     4  4 parameters");
    platform::PrintLine(kOut, "  0.00  [ 1] Max Gain dBi..:");
    platform::PrintLine(kOut, "    13  [ 2] Antenna Type..: 360 x 91 gain values follow");
    platform::PrintLine(kOut, "   0.0  [ 3] Efficiency (for IONCAP)");
    // Print leaves this line open, because CopyTables ends the open line before it starts a block
    // of gains. That is also why the finished file has no line end after its last gain.
    platform::Print(kOut, FmtFix(f, "#0.0##") + "  [ 4] Frequency");
}

void Header14(const std::string& file, double f) {
    platform::PrintLine(kOut, file + ": Delta phi = " + SignedDeg(GridXYZ[1]) + " deg.");
    platform::PrintLine(kOut, "     3  3 parameters");
    platform::PrintLine(kOut, "  0.00  [ 1] Max Gain dBi..:");
    platform::PrintLine(kOut, "    14  [ 2] Antenna Type..: 30 x (efficiency + 91 gain values) follow");
    platform::Print(kOut, FmtFix(f, "#0.0##") + "  [ 3] Frequency");
}

ProgressView& Bar(bool type13) { return type13 && OptNVar != 0 ? OptimizerBar() : StatusWindow(); }

void Progress(ProgressView& bar, double percent) {
    bar.ClearBar();
    bar.DrawBar(percent);
}

// Copies the gain tables of the listing into the records; returns the
// number of table rows taken.
int CopyTables(bool type13) {
    // As wide as the heading of a block (2 + 3 + 4 columns for type 13, 2 + 7 for type 14), so the
    // gains of the later lines stand under those of the first.
    const std::string blanks(9, ' ');
    int count = 0, record = -1, lineNo = kGainsPerLine, pos = 1;
    double fr = 0;
    bool table = false;
    std::string line;
    while (platform::LineInput(kIn, line)) {
        if (!table) {
            if (line.size() >= 40 && line.compare(36, 4, "FREQ") == 0)
                fr = std::min(kMaxFreq, Val(Cols(line, 48, 57)));
            else if (line.substr(0, 9).find("DEGREES") != std::string::npos) {
                table = true;
                record = -1;
                lineNo = kGainsPerLine;
                pos = 1;
            }
            continue;
        }
        // After a blank or starred line, rows are ignored until the next DEGREES heading.
        if (line.empty() || line.compare(0, 3, " **") == 0) {
            table = false;
            continue;
        }
        ++count;
        // Rows beyond the limit are counted but not written, so a listing with too many still
        // fails the count check in WritItsAnt.
        if (!type13 && count > kType14Values) {
            table = false;
            continue;
        }
        // The floor of -99.9 prints as -99.900, which just fills the seven columns of a gain;
        // -100.000 would need eight.
        const std::string gain = FmtFix(std::max(kFloorGain, Val(Cols(line, 37, 44))), "##0.000");
        if (lineNo == kGainsPerLine && pos == 1) {
            platform::PrintLine(kOut, "");
            if (type13) {
                ++record;
                platform::Print(kOut, "  " + FmtInt(record, "##0") + "    " + gain);
                Progress(Bar(true), record * 100.0 / 360);
            } else {
                platform::Print(kOut, FmtFix(fr, "#0") + "  0.00 " + gain);
                // Scales 0 to 30 MHz to percent: 15 MHz gives 50, 30 MHz gives 100.
                Progress(Bar(false), fr * 10 / 3);
                Delay(kType14PauseMs);
            }
            lineNo = pos = 1;
        } else if (pos == kGainsPerLine) {
            platform::PrintLine(kOut, "");
            platform::Print(kOut, blanks + gain);
            ++lineNo;
            pos = 1;
        } else {
            platform::Print(kOut, gain);
            ++pos;
        }
        platform::PumpEvents();
    }
    return count;
}

}  // namespace

int WritItsAnt(const std::string& folder, const std::string& name, const std::string& ext) {
    const std::string listing = RootDir + "out/" + ModelName + ".out";
    if (!OpenF(kIn, listing, 1)) {
        MsgOut("NEC output-file not found", platform::MbCritical);
        return 0;
    }
    const std::string path = folder + name + ext;
    if (!OpenF(kOut, path, 2)) {
        platform::CloseFile(kIn);
        return 0;
    }
    if (const auto& busy = GetItsLinks().busy) busy(true);
    const bool type13 = GenMode == 13;
    const double f = std::min(kMaxFreq, Freq);
    if (type13) {
        StatAdd("Generating " + path + " for " + FmtDbl(f) + " MHz");
        Header13(name + ext, f);
    } else {
        StatAdd("Generating " + path + " for d-PHI = " + SignedDeg(GridXYZ[1]) + " deg.");
        Header14(name + ext, f);
    }
    const int count = CopyTables(type13);
    platform::CloseFile(kIn);
    if (count != (type13 ? kType13Values : kType14Values)) {
        platform::DiscardFile(kOut);
        MsgOut("NEC output not valid, run NEC first.");
        KillFile(path);
        return 0;
    }
    // A full count is not enough: when CloseF reports failure the result is 0 as well.
    return CloseF(kOut) ? -1 : 0;
}
