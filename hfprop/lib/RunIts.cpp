#include "hfprop/lib/RunIts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "hfprop/lib/ItsAnt.h"
#include "hfprop/lib/ItsDeck.h"
#include "hfprop/lib/ItsDrive.h"
#include "hfprop/lib/ItsLinks.h"
#include "hfprop/lib/ItsText.h"
#include "model/Tables.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinSys.h"

namespace fs = std::filesystem;

namespace {

constexpr int kIn = 1, kOut = 8;
constexpr int kReadyWaitMs = 100;

// The names of one run.
struct ItsRun {
    int step = -1;
    std::string label;
    std::string shortName, antExt, antFolder, letter;
    std::string program, deckExt, deckFolder;
    bool area = true;  // PatOpt 0: an area-coverage map
    int level = 0;     // ItsArea or ItsPtop
};

void Busy(bool on) {
    if (const auto& busy = GetItsLinks().busy) busy(on);
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void MakeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The package's antenna folders receive/ and transmit/, filled from ours
// when they are missing; an existing folder is left alone.
void AntennaFolders() {
    for (const char* sub : {"receive", "transmit"}) {
        const std::string target = ItsDir + "antennas/" + sub + "/";
        if (IsFolder(target)) continue;
        MakeFolder(target);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(RootDir + "Its/" + sub, ec))
            if (entry.is_regular_file())
                Cop_File(entry.path().string(), target + Lower(entry.path().filename().string()));
    }
}

// Our colour files replace the package's once; its own are kept as *_sav.
void ColourFiles() {
    const std::string base = ItsDir + "database/colors";
    for (const char* ext : {".con", ".gph"}) {
        if (FilExist(base + "_sav" + ext)) continue;
        Cop_File(base + ext, base + "_sav" + ext);
        Cop_File(RootDir + "Its/colors" + ext, base + ext);
    }
}

// The package's plot settings that a "Fixed" show swaps: the program's
// graph settings, or its time and distance ones.
std::string PlotSettings(const ItsRun& r, bool ours) {
    if (PatOpt == 3) return r.program;
    return r.program.substr(0, 3) + (ours ? "dist" : "Dist");
}

std::string PlotFile(const ItsRun& r) { return r.deckFolder + r.shortName + r.deckExt.substr(0, 2) + "g1"; }
std::string PointData(const ItsRun& r) { return ItsDir + "run/" + r.program + r.letter + ".dat"; }

// Writes the deck from its template; false when either cannot be opened.
bool WriteDeck(const ItsRun& r) {
    const std::string kind = r.area ? "a" : "p";
    const std::string base = ItsDir + (r.area ? "areadata/" : "saved/");
    const std::string tmpl = base + "default/Zemio" + r.deckExt;
    const std::string deck = r.deckFolder + r.shortName + r.deckExt;
    MakeFolder(r.deckFolder);
    if (!FilExist(tmpl)) {
        MakeFolder(base + "default/");
        Cop_File(RootDir + "Its/Zemio" + kind + r.deckExt, tmpl);
    }
    StatAdd("Creating " + deck);
    StatAdd("   from " + tmpl);
    if (!OpenF(kIn, tmpl, 1)) return false;
    if (!OpenF(kOut, deck, 2)) {
        platform::CloseFile(kIn);
        return false;
    }
    GridXYZ[3] = 1;
    const bool dat = WritItsDeck(r.program, r.shortName, r.antExt, r.letter);
    platform::CloseFile(kIn);
    return CloseF(kOut) && dat;
}

// The hint shown before a program starts (outside the optimizer).
void Hint(const ItsRun& r) {
    if (OptNVar != 0) return;
    if (r.letter == "G")
        MsgOut("Use 'Parameter' on plot-window to select parameter");
    else if (r.letter != "M")
        MsgOut("Use 'New Plot' on plot-window to select frequency/time");
    else if (GridXYZ[3] > 1)
        MsgOut("Please, wait till 'Ready' message shows up.");
}

std::string Command(const ItsRun& r) { return ItsDir + "bin_win/" + r.program + "W"; }
std::string MainFolder() { return ItsDir.substr(0, ItsDir.size() - 1); }

// The area map: calculated, or shown and its maps collected.
void AreaRun(const ItsRun& r) {
    KillFile(ItsDir + "run/mapdone");
    platform::PumpEvents();
    if (r.level == 2) KillFile(PlotFile(r));
    StatAdd("Calculating area coverage...");
    const int pid = IShell({Command(r), MainFolder(), "area", r.level == 2 ? "calculate" : "screen",
                            ItsSub + r.shortName + r.deckExt},
                           WinNormal);
    const int maps = RoundEven(GridXYZ[3]);
    if ((maps > 1 && r.level >= 3) || OptNVar != 0) {
        for (int i = 1; i <= maps; ++i)
            if (!CaptureItsMap(pid, r.step, r.label, i)) return;
        if (OptNVar != 0) return;
        Busy(false);
        MsgOut("Ready");
        if (const auto& show = GetItsLinks().showCapture) show();
        WaitKey(kReadyWaitMs);
        return;
    }
    WaitPid(pid);
}

// The point-to-point data calculated, and at level 3 plotted.
void PointRun(const ItsRun& r) {
    static const char* const kinds[] = {"", "time", "distance", "graphical"};
    StatAdd(std::string("Calculating ") + kinds[std::clamp(PatOpt, 0, 3)] + "-data...");
    const std::string stem = ItsDir + "run/" + r.program + r.letter;
    KillFile(stem + ".out");
    if (r.letter != "G") KillFile(stem + ".idx");
    ShellRun({Command(r), MainFolder(), r.program + r.letter + ".dat", r.program + r.letter + ".out"},
             WinNormal, "", "");
    if (r.level == 2) return;
    if (Val(GetFld(ItsSet, -14, ",")) != 0) {
        const std::string g = ItsDir + "database/" + PlotSettings(r, false);
        if (!FilExist(g + "_bak.gph")) Cop_File(g + ".gph", g + "_bak.gph");
        Cop_File(RootDir + "Its/" + PlotSettings(r, true) + ".gph", g + ".gph");
    }
    const int pid = IShell({ItsDir + "bin_win/pointwin.exe", r.program}, WinNormal, ItsDir + "run");
    DrivePointWin(pid, r.step, r.label, r.program, r.letter);
}

// Whether the programs the run starts are there; one box names the first
// that is missing.
bool ProgramsThere(const ItsRun& r) {
    if (!ToolInstalled("ItsHF program " + r.program + "W", Command(r))) return false;
    return r.area || r.level < 3 ||
           ToolInstalled("ItsHF plot program pointwin.exe", ItsDir + "bin_win/pointwin.exe");
}

// The report of a finished run (outside the optimizer): what was made, a
// file named only when it is there.
void Report(const ItsRun& r) {
    if (OptNVar != 0 || r.level >= 3) return;
    const std::string prefix = r.area ? "ItsHF area-coverage " : "ItsHF point-to-point ";
    std::string file, what;
    switch (r.level) {
        case 0:
            file = r.antFolder + r.shortName + r.antExt;
            what = "antenna file '" + file + "' generated.";
            break;
        case 1:
            file = r.deckFolder + r.shortName + r.deckExt;
            what = "input file '" + file + "' created.";
            break;
        default:
            file = r.area ? PlotFile(r) : PointData(r);
            what = (r.area ? "plot file '" : "data file '") + file + "' created.";
            break;
    }
    if (!FilExist(file))
        what = std::string("calculation ended without writing its ") + (r.area ? "plot" : "data") + " file.";
    MsgOut(prefix + what);
}

// The names of the run from the settings and the Generate choices.
ItsRun Names(int step, const std::string& label) {
    static const char* const programs[] = {"voacap", "icepac", "rec533"};
    ItsRun r;
    r.step = step;
    r.label = label;
    r.antExt = ".n" + FmtDbl(GenMode, "00");
    r.antFolder = ItsDir + "antennas/" + ItsSub;
    r.shortName = ShortName(ModelName);
    r.letter = GetFld(ItsSet, -11, ",").substr(0, 1);
    if (OptNVar > 0) {
        GridXYZ[2] = 1;
        PatOpt = static_cast<int>(std::string("MTDG").find(r.letter.empty() ? '?' : r.letter[0]));
        if (ItsArea < 3 || ItsPtop < 3) r.shortName = r.shortName.substr(0, 6) + FmtDbl(step, "00");
    }
    r.program = programs[std::clamp(ItsPrg, 1, 3) - 1];
    r.deckExt = "." + r.program.substr(0, 3);
    r.area = PatOpt == 0;
    r.level = r.area ? ItsArea : ItsPtop;
    r.deckFolder = ItsDir + (r.area ? "areadata/" : "saved/") + ItsSub;
    return r;
}

// Back in the root folder, the package's own plot settings put back, the
// pointer restored.
void FinalStep(const ItsRun& r) {
    std::error_code ec;
    fs::current_path(RootDir, ec);
    if (!r.area && ItsPtop > 2) {
        const std::string g = ItsDir + "database/" + PlotSettings(r, false);
        if (FilExist(g + "_bak.gph")) Ren_File(g + "_bak.gph", g + ".gph");
    }
    Busy(false);
}

// Everything after the antenna file; false when the run stops early.
bool RunPackage(const ItsRun& r) {
    if (r.level == 0) return true;
    Busy(true);
    ColourFiles();
    if (!WriteDeck(r)) return false;
    if (r.level == 1) return true;
    if (!ProgramsThere(r)) return false;
    Hint(r);
    if (r.area)
        AreaRun(r);
    else
        PointRun(r);
    return true;
}

}  // namespace

int RunIts(int step, const std::string& label) {
    if (!FilExist(ItsDir)) {
        MsgOut(ItsDirMissing(), platform::MbCritical);
        return 0;
    }
    AntennaFolders();
    const ItsRun r = Names(step, label);
    MakeFolder(r.antFolder);
    if (!FilExist(r.antFolder + r.shortName + r.antExt) || GridXYZ[2] > 0) {
        if (WritItsAnt(r.antFolder, r.shortName, r.antExt) != -1) {
            Busy(false);
            return 0;
        }
    }
    const bool whole = RunPackage(r);
    FinalStep(r);
    if (!whole) return 0;
    Report(r);
    return -1;
}
