#include "hfprop/lib/ItsDrive.h"

#include <cstddef>

#include "hfprop/lib/ItsLinks.h"
#include "platform/core/EventPump.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinSys.h"

namespace {

constexpr int kActivateTries = 10;
constexpr int kGraphPolls = 3000;  // the user picks the graph's parameter meanwhile
constexpr int kPlotPolls = 50;
constexpr int kNoticePolls = 50;
constexpr int kMarkerTests = 50;
constexpr int kMarkerStepMs = 200;
constexpr int kCloseStepMs = 100;
constexpr int kCloseTries = 20;  // a window that will not close is left to the user
constexpr int kRec533 = 3;

// The keys that pick the parameter of ITS field 1 in a time or distance
// plot's selection dialog.
std::string ParameterKeys(char p) {
    const bool rec = ItsPrg == kRec533;
    switch (p) {
        case 'S':
            return rec ? "" : "N,{up}";
        case 'N':
            return rec ? "" : "N";
        case 'F':
            return rec ? "A,{down}" : "N,{up},{up}";
        case 'M':
            return rec ? "M" : "A,{up},{up}";
        case '/':
            return rec ? "A,{down},{down},{down}" : "N,{down}";
        case '%':
            return (rec ? "A" : "N") + std::string(",{down},{down},{down},{down}");
        case 'R':
            return "A";
        default:
            return "";
    }
}

// The title of the plot window of the run's plot kind.
std::string PlotTitle() {
    static const char* const kinds[] = {"World Map", "Time", "Distance", "Perform"};
    return std::string(PatOpt >= 0 && PatOpt <= 3 ? kinds[PatOpt] : "") + " plot for file:";
}

// Waits for the area program's marker of a finished map, then removes it.
void WaitMapDone() {
    const std::string marker = ItsDir + "run/mapdone";
    bool found = false;
    for (int i = 0; i < kMarkerTests && !found; ++i) {
        found = FilExist(marker) != 0;
        if (!found) Delay(kMarkerStepMs);
    }
    if (!found) MsgOut("Time-out on Map_Done, inform author");
    Delay(kMarkerStepMs);
    KillFile(marker);
    Delay(kMarkerStepMs);
}

// Keys go only into windows of the plot program the run started: without
// its process (its start failed) no window is taken for it, and the user is
// told so.
bool Known(int pid, const std::string& window) {
    if (pid != 0) return true;
    MsgOut("No keys were sent to the " + window + " window: its program did not start.");
    return false;
}

}  // namespace

void SendKeyList(const std::string& keys) {
    if (keys.empty()) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = keys.find(',', start);
        Desktop().SendKeys(
            keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        platform::PumpEvents();
        if (comma == std::string::npos) return;
        start = comma + 1;
    }
}

void DrivePointWin(int pid, int step, const std::string& label, const std::string& program,
                   const std::string& letter) {
    ItsDesktop& desk = Desktop();
    if (!Known(pid, program) || !desk.Activate(pid, program, kActivateTries)) return;
    SendKeyList("%(V)," + letter);
    if (letter != "G") {
        const std::string dialog =
            "Select FREQUENCY" + std::string(letter == "T" ? "" : "/TIME") + "/PARAMETER to plot";
        if (!desk.Activate(pid, dialog, kActivateTries)) return;
        SendKeyList(letter == "D" ? "{Tab},{Tab}" : "{Tab}");
        const std::string par = GetFld(ItsSet, -1, ",");
        SendKeyList(ParameterKeys(par.empty() ? ' ' : par[0]));
        platform::PumpEvents();
        SendKeyList("%(A)");
    } else if (!desk.WaitWin(pid, 1, "Select PARAMETER to plot", kGraphPolls)) {
        if (!desk.Activate(pid, "select PARAMETER", kActivateTries)) return;
        SendKeyList("%,X");
    }
    for (int tries = 0; desk.FindWin(pid, program); ++tries) {
        if (tries == kCloseTries) {
            MsgOut("The " + program + " window did not close; please close it yourself.");
            return;
        }
        if (!desk.Activate(pid, program, kActivateTries)) return;
        SendKeyList("%,F,x");
        Delay(kCloseStepMs);
    }
    if (OptNVar == 0)
        WaitPid(pid);
    else
        CaptureItsMap(pid, step, label, 0);
}

bool CaptureItsMap(int pid, int step, const std::string& label, int map) {
    ItsDesktop& desk = Desktop();
    const std::string title = PlotTitle();
    if (!Known(pid, "plot") || !desk.WaitWin(pid, 0, title, kPlotPolls)) return false;
    if (PatOpt == 0) WaitMapDone();
    if (!desk.Activate(pid, title, kActivateTries)) MsgOut("Time-out on App_Activate, inform author");
    SendKeyList("%t");
    if (!desk.WaitWin(pid, 1, "Notice:", kNoticePolls)) MsgOut("Time-out on Notice_Msg, inform author");
    SendKeyList("%x");
    const bool clearFirst = step <= 0 && map <= 1;
    if (const auto& add = GetItsLinks().addClipboardMap) add(clearFirst, label);
    return true;
}
