#include "run/StartNec.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <vector>

#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/GetExe.h"
#include "run/MainFields.h"
#include "run/RunLimits.h"
#include "run/adapter/EngineAdapter.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"

namespace fs = std::filesystem;

namespace {

// Exit statuses of the engine adapter (exe/Zemio.sh passes them on).
constexpr int kSignalBase = 128;  // plus the signal that ended the run
// An exit status by which the engine's starter says that no listing was
// made (the last listing stays), and the heading of the message that says
// why: the engine adapter's statuses, of which 127 (the engine program is
// missing or could not be started) is also that of the other starters.
struct NoListing {
    int status;
    const char* heading;
};
constexpr NoListing kNotStarted{adapter::kNoEngine, "No engine ran:"};
constexpr NoListing kBadHandOver{adapter::kBadHandOver, "No engine ran:"};
constexpr NoListing kNothingPrinted{adapter::kNoListing, "No listing was made:"};
constexpr NoListing kCutOff{adapter::kRunCut, "The engine run was cut off:"};

// Button sets of the deck checks.
constexpr int kWarning = platform::MbOkCancel + platform::MbExclamation;
constexpr int kStop = platform::MbOkCancel + platform::MbCritical + platform::MbDefaultButton2;
constexpr int kInfo = platform::MbOkOnly + platform::MbInformation;

std::string ExeFile(const std::string& name) { return RootDir + "exe/" + name; }
std::string OutFile(const std::string& name) { return RootDir + "out/" + name; }

// Makes the tables large enough for the engine size class the model needs.
// While the optimizer's sweeper or convergence test runs, the pattern
// tables keep their full size.
void SizeTables() {
    const int segs = CntSegs();
    if (WirCap >= segs) return;
    if (GetExe(segs)) DimArrays(WirCap, OptMode > 0 ? PntCap : 0);
}

// A wire with an end at (or, for end 2, below) 0.1 mm height.
bool LowWireExists() {
    for (int row = 1; row <= WirCnt; ++row)
        if (WireTab.Z1[row] <= 0.0001 || WireTab.Z2[row] < 0.0001) return true;
    return false;
}

bool TlTagTooHigh() {
    for (int row = 1; row <= TlCnt; ++row)
        if (TlTab.Tag1[row] >= 1000) return true;
    return false;
}

struct DeckCheck {
    bool applies;
    const char* text;
    int buttons;
    bool box;  // always a message box, also in batch mode
};

// The checks of the deck against ground, pattern request, frequency and
// engine; false when the user stopped the run. There is no check that the
// Sommerfeld ground's conductivity is negative in a sweep: the engines
// here recompute that ground at every frequency and would read a negative
// value as another ground.
bool DeckChecks() {
    const int engine = std::abs(EngineNo);
    const bool ground = GndType >= 0 && engine != 3;
    const bool low = ground && LowWireExists();
    const DeckCheck checks[] = {
        {GenMode >= 13 && Freq > 30, "Design frequency above 30 MHz,\nfor predictions <= 30 Mhz", kWarning,
         true},
        {GenMode >= 13 && Freq <= 30 && GndType < 0, "Ground(screen) required for\npropagation predictions",
         kWarning, true},
        {engine <= 2 && TlTagTooHigh(), "Tag-nr > 999 not feasible for end-1 of TL card", kWarning, false},
        {low && GeFlag == 0, "Ground specified, but not set in GE card.", kWarning, false},
        {low && GeFlag < 0 && OptNVar == 0,
         "Wire at zero height not 'connected' to Ground(plane), use 'GE 1'", kInfo, false},
        {ground && NRadl < 1 && PatKind >= 4, "Gnd-screen set in RP, but not in GN/GD card.", kWarning,
         false},
        {ground && NRadl >= 1 && PatKind <= 3, "Gnd-screen specified, but not set in RP card.", kWarning,
         false},
        {GndType == 2 && NRadl > 0, "Gnd-screen not allowed with 'Real/SomNec' ground.", kStop, false},
        {GndType < 0 && PatKind > 0, "No ground specified but set in RP card.", kWarning, false},
        {GndType < 0 && GeFlag != 0, "No ground specified but set in GE card.", kWarning, false},
        {GndType < 0 && NgfUse != 0 && OptNVar == 0,
         "Note: NGF file set, far-field pattern depends on GE card.", kWarning, false},
    };
    for (const DeckCheck& c : checks) {
        if (!c.applies) continue;
        const int answer = c.box ? platform::MsgBox(c.text, c.buttons) : MsgOut(c.text, c.buttons);
        if (answer == platform::AnsCancel) return false;
    }
    return true;
}

// The cache file of the Sommerfeld grid for the current ground and
// frequency: the whole parts of the permittivity, the conductivity in mS/m
// and the frequency in kHz, run together.
std::string GndCache() {
    const auto part = [](double x) { return FmtDbl(std::trunc(x)); };
    return OutFile(part(Epsr) + part(Sig * 1000) + part(Freq * 1000) + ".gnd");
}

// Engine 1 over a Sommerfeld ground: the grid comes from the
// cache ("gen"), or the engine script computes it ("som") from the grid
// line. False when the grid line cannot be written.
bool PrepareGround(const std::string& cache, std::string& mode) {
    const std::string grid = ExeFile("som2d.nec");
    if (fs::exists(cache)) {
        Cop_File(cache, grid);
        return true;
    }
    mode = "som";
    // A grid left by a run at another ground must never be cached as this one's.
    std::error_code ec;
    fs::remove(grid, ec);
    const std::string line =
        FmtDbl(Epsr, "#0") + "," + FmtDbl(Sig, "0.0###") + "," + FmtDbl(Freq, "##0.0##") + ",0";
    return SaveLines(ExeFile("som2d.tmp"), {line});
}

// Starts the engine and waits until it has ended (ShellRun: the progress
// bar and Abort, when asked for). An Abort pressed before this run does not
// end it.
RunEnd RunEngine(const RunRequest& request) {
    AbortRun = 0;
    return ShellRun(request);
}

// Why the engine adapter ran no engine or made no listing, as it wrote it
// in exe/nec2d.err (its lines), which is then removed; empty when it wrote
// none.
std::string NoRunReason() {
    const std::string file = ExeFile(adapter::kNoRunFile);
    std::string found;
    if (FilExist(file))
        EachLine(file, 1, [&found](const std::string& line) {
            found += (found.empty() ? "" : "\n") + line;
            return true;
        });
    std::error_code ec;
    fs::remove(file, ec);
    return found;
}

// Whether the engine ran to its end; says why not when it did not.
// noListing: the exit statuses by which the engine's starter says that no
// engine ran or no listing was made (the last listing then stays).
bool Finished(const RunEnd& end, const std::string& engineName, std::initializer_list<NoListing> noListing) {
    if (!end.started) return false;  // the start failure has been shown
    if (end.aborted) {
        // A program that is ending asks nothing more.
        if (!ProgramEnding())
            MsgOut("The engine run was aborted; no results are read.", platform::MbInformation);
        return false;
    }
    for (const NoListing& no : noListing) {
        if (end.status != no.status) continue;
        std::string why = NoRunReason();
        if (why.empty() && no.status == adapter::kNoEngine)
            why = "the " + engineName + " engine is not installed or could not be started.";
        else if (why.empty())
            why = "the engine's starter gave no reason (exit status" + Str(end.status) + ").";
        MsgOut(std::string(no.heading) + "\n" + why, platform::MbExclamation);
        return false;
    }
    if (end.status > kSignalBase) {
        MsgOut(
            "The engine run was ended by signal" + Str(end.status - kSignalBase) + "; no results are read.",
            platform::MbExclamation);
        return false;
    }
    return true;
}

void ReportNotInstalled(const std::string& engineName, const std::string& why) {
    MsgOut("The " + engineName + " engine is not installed (" + why + "); no engine ran.",
           platform::MbExclamation);
}

// Engines 1 and 2: nec2c through the engine adapter, started straight
// with the words the engine script exe/Zemio.sh hands it (the script's own
// start would cost a shell per run). " NOW" lets it finish without waiting
// for a key; a negative ENGINE (wait in a terminal) drops it on
// interactive runs.
bool RunAdapter(const std::string& mode) {
    CmdLine command = {ExeFile("ZemioNec"), mode, EngineExe};
    if (BatchMode != 0 || OptNVar != 0 || EngineNo >= 0) command.push_back("NOW");
    return Finished(RunEngine({command, "", ""}), "nec2c",
                    {kBadHandOver, kNothingPrinted, kCutOff, kNotStarted});
}

// Runs an engine that prompts for its file names, with Caps Lock off: the
// answers are also typed into its window, where Caps Lock would change
// their case. The user's Caps Lock state comes back however the run ends.
RunEnd RunPrompted(const RunRequest& request) {
    const int capsLock = SetCapsLock(0);
    const RunEnd end = RunEngine(request);
    SetCapsLock(capsLock);
    return end;
}

// Engine 3: the batch-file variant gets both file names; the engine itself
// runs in exe/ and gets its two file prompts' answers.
bool RunNec4(const std::string& inName, const std::string& listing) {
    if (EngineNo < 0) {
        const RunEnd end = RunEngine({{ExeFile("Nec4.sh"), inName, listing}, "", ""});
        return Finished(end, "Nec4D", {kNotStarted});
    }
    const std::string program = ExeFile(EngineExe + ".exe");
    if (!fs::exists(program)) {
        ReportNotInstalled("Nec4D", "exe/" + EngineExe + ".exe is missing");
        return false;
    }
    const RunEnd end = RunPrompted(
        {{program}, RootDir + "exe", "", true, {"../out/" + inName + "\r", "../out/" + listing + "\r"}});
    return Finished(end, "Nec4D", {kNotStarted});
}

// Engine 4, Nec32 of the outside NecWinplus package: started in exe/ on the
// deck, writes out/<ModelName>.nou, which becomes the listing. It has no
// progress bar and no Abort; it is waited for until it ends.
bool RunNec32(const std::string& inName, const std::string& listing) {
    const bool noFolder = Nec32Dir.find_first_not_of(' ') == std::string::npos;
    const std::string program = Nec32Dir + "bin/nec32.exe";
    if (noFolder || !fs::exists(program)) {
        ReportNotInstalled("Nec32", noFolder ? "no NecWinplus folder is set" : program + " is missing");
        return false;
    }
    const std::string nou = OutFile(ModelName + ".nou");
    std::error_code ec;
    fs::remove(nou, ec);
    if (!fs::exists(ExeFile("nec2d.par")) && fs::exists(Nec32Dir + "bin/nec2d.par"))
        Cop_File(Nec32Dir + "bin/nec2d.par", ExeFile("nec2d.par"));
    const RunEnd end = RunEngine({{program, "../out/" + inName, "-autodma"}, RootDir + "exe", "", false});
    if (!Finished(end, "Nec32", {kNotStarted})) return false;
    if (fs::exists(nou)) Cop_File(nou, OutFile(listing));
    return true;
}

// Starts the selected engine and waits; true when it ran to its end.
bool RunSelected(const std::string& mode, const std::string& inName, const std::string& listing) {
    switch (std::abs(EngineNo)) {
        case 1:
        case 2:
            return RunAdapter(mode);
        case 3:
            return RunNec4(inName, listing);
        case 4:
            return RunNec32(inName, listing);
        default:
            MsgOut("No engine is selected (setting ENGINE=" + Str(EngineNo) + "); no engine ran.",
                   platform::MbExclamation);
            return false;
    }
}

// The engines that come in size classes hold no model beyond the largest
// class: nec2c would begin a matrix of many gigabytes and then fail. Nec32
// and Nec4D sized by hand take any size.
std::string SizeProblem() {
    const int engine = std::abs(EngineNo);
    const bool classes = engine == 1 || engine == 2 || (engine == 3 && MinSegs >= 0);
    const long long segs = SegTotal();
    if (!classes || segs <= kLargestEngineSize) return {};
    return "The model has" + Str(static_cast<double>(segs)) +
           " segments, more than the largest engine size of" + Str(kLargestEngineSize) +
           " segments.\nNo engine ran.";
}

// A run must compute the model that is shown, and the engine must be able
// to finish it; false, after a message, when not.
bool RunPossible(const std::string& inName) {
    bool shown = false;
    const std::string cut = ModelCut(&shown);
    if (!cut.empty()) {
        // The read just before has shown the capacity message already.
        if (!shown) MsgOut(cut, platform::MbExclamation);
        return false;
    }
    if (const std::string size = SizeProblem(); !size.empty()) {
        MsgOut(size, platform::MbCritical);
        return false;
    }
    // A deck that is missing is left to the engine adapter, which says why;
    // one that is there but could not be read whole (a box has said why)
    // is not run. It is read a line at a time: it may hold millions.
    bool readable = true;
    const std::string why = EngineCannotCompute([&](const std::function<bool(const std::string&)>& take) {
        readable = EachLine(OutFile(inName), 1, take) && readable;
    });
    if (!readable) return FilExist(OutFile(inName)) == 0;
    if (why.empty()) return true;
    MsgOut(why, platform::MbCritical);
    return false;
}

}  // namespace

bool HandOverCarries(const std::string& name) {
    const std::string why =
        NameNotCarried(name, false, "The file name", "the engine hand-over (exe/nec2d.tmp)");
    if (why.empty()) return true;
    MsgOut(why + "\nRename the model file; no engine ran.", platform::MbExclamation);
    return false;
}

std::string RunListing(const std::string& outName) {
    const std::string shortName = ShortName(ModelName);
    if (shortName != ModelName && outName == shortName + ".out") return ModelName + ".out";
    return outName;
}

int RunEstimate(const std::string& timeText) {
    const double t = Val(timeText);
    return t > 1 && t < 3000 ? static_cast<int>(std::nearbyint(t * 10)) : 0;
}

void DropRefusedRun(const std::string& inName, const std::string& outName) {
    std::error_code ec;
    fs::remove(OutFile(inName), ec);
    fs::remove(OutFile(RunListing(outName) + ".part"), ec);
}

namespace {

bool g_stoppedBefore = false;  // see StartNecStoppedBefore

// Everything before the engine starts: the refusals, the deck checks, the
// Sommerfeld ground (mode "som" and its cache file when the grid is to be
// computed) and the engine's file answers. False when the run is refused
// or stopped; each case has told the user why.
bool Prepared(const std::string& inName, const std::string& listing, std::string& mode, std::string& cache) {
    if (!HandOverCarries(inName) || !HandOverCarries(listing) || !RunPossible(inName)) return false;
    SizeTables();
    if (!DeckChecks()) return false;
    if (std::abs(EngineNo) == 1 && GndType == 2) {
        cache = GndCache();
        if (!PrepareGround(cache, mode)) return false;
    }
    return SaveLines(ExeFile("nec2d.tmp"), {"../out/" + inName, "../out/" + listing});
}

}  // namespace

bool StartNecStoppedBefore() { return g_stoppedBefore; }

int StartNec(const std::string& inName, const std::string& outName) {
    const std::string listing = RunListing(outName);
    std::string mode = "gen";
    std::string cache;
    // A refused or stopped run leaves no file in out/, and the tables as
    // they are: a capacity of 0 (which asks the launch to size the tables)
    // left standing would refuse every later read of the model.
    g_stoppedBefore = !Prepared(inName, listing, mode, cache);
    if (g_stoppedBefore) {
        DropRefusedRun(inName, outName);
        if (WirCap == 0) WirCap = WireTab.capacity();
        return 0;
    }
    // What an adapter killed while writing left of an earlier listing, and
    // an earlier run's word that no engine ran. The listing itself stays
    // until an engine run replaces it: a run that does not start, or does
    // not finish, is not read (StartNec returns 0), and leaves the earlier
    // results whole.
    std::error_code ec;
    fs::remove(OutFile(listing + ".part"), ec);
    fs::remove(ExeFile(adapter::kNoRunFile), ec);
    MainFields.WaitCursor = true;
    RunEst = RunEstimate(MainFields.TxtTime.Text);
    const bool finished = RunSelected(mode, inName, listing);
    if (finished && mode == "som" && fs::exists(ExeFile("som2d.nec"))) Cop_File(ExeFile("som2d.nec"), cache);
    MainFields.WaitCursor = false;
    return finished ? -1 : 0;
}
