#include "shell/RunHelpMenus.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/gl/GlDevice.h"
#include "shell/About.h"
#include "shell/HelpWin.h"
#include "shell/MenuHandlers.h"
#include "shell/PicView.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"

namespace fs = std::filesystem;

namespace {

constexpr int kToolWaitMs = 200;   // wait step for tools, as for the editors
constexpr int kAboutWaitMs = 200;  // wait step of the About box
constexpr int kNec4D = 3;
constexpr int kActivateTries = 50;  // 100 ms apart: a tool just started may not show its window yet

// Tools the menus started, by the title of their window, while they may
// still run.
std::map<std::string, int> g_tools;

// A tool the menu started that still runs is brought to the front (by its
// process, not by any window of that title); true when it still runs.
bool ToolToFront(const std::string& title) {
    const auto it = g_tools.find(title);
    if (it == g_tools.end() || platform::ProcessEnded(it->second)) return false;
    ActivateApp(it->second, "", kActivateTries);
    return true;
}

// Starts the program and waits until it ends or a command code arrives (the
// user came back to this program), which is dropped, as ShellWait does;
// the program is remembered under its window title.
void RunAndWait(const CmdLine& command, const std::string& title = "") {
    KeyQueue[0] = 0;
    const int pid = IShell(command, WinNormal);
    if (!title.empty()) g_tools[title] = pid;
    if (!platform::WaitProcess(pid, kToolWaitMs, [] { return KeyQueue[0] != 0; }))
        platform::ForgetProcess(pid);
    KeyQueue[0] = 0;
}

// The tools of exe/ are outside programs that none of the set-ups installs.
constexpr const char* kNotShipped =
    "It is an outside program that does not ship with Zemio; put one there to use "
    "this entry.";

// A tool in exe/ with one window: started unless the menu's copy still runs.
void RunTool(const std::string& what, const std::string& title, const std::string& program) {
    if (ToolToFront(title)) return;
    const std::string path = RootDir + "exe/" + program;
    if (ToolInstalled(what, path, kNotShipped)) RunAndWait({path}, title);
}

// The builder writes a fresh Build.nec, so the old one goes first; but
// only once the builder is known to be there and the user agreed, as the
// deck may have been edited since: otherwise the user's file stays. A
// builder still open is brought to the front instead, and what it has
// written stays.
void GeometryBuilder() {
    if (ToolToFront("Build")) return;
    const std::string deck = ModelDir + "Build.nec";
    const std::string path = RootDir + "exe/build.exe";
    if (!ToolInstalled("Geometry builder", path, kNotShipped) || !MayOverwrite(deck, deck)) return;
    KillFile(deck);
    RunAndWait({path, deck}, "Build");
    if (FilExist(deck)) Notepad(deck);
}

// The ItsHF window n (1 area coverage, 2 point to point, 3 antenna view),
// run from the package's bin_win folder, with the prediction program of
// ITSTYP for the first two.
void ItsRun(int n) {
    std::error_code ec;
    if (!fs::is_directory(ItsDir, ec)) {
        platform::MsgBox(ItsDirMissing(), platform::MbExclamation);
        return;
    }
    const std::string bin = ItsDir + "bin_win/";
    static const char* const windows[] = {"", "areawin", "pointwin", "hfantwin"};
    static const char* const programs[] = {"", "voacap", "icepac", "rec533"};
    const std::string path = bin + windows[n];
    if (!ToolInstalled(std::string("ItsHF program ") + windows[n], path)) return;
    CmdLine command{path};
    if (n < 3 && ItsPrg >= 1 && ItsPrg <= 3) command.push_back(programs[ItsPrg]);
    fs::current_path(bin, ec);
    if (ec) {
        platform::MsgBox("ItsHF folder '" + bin + "' not found.", platform::MbExclamation);
        return;
    }
    RunAndWait(command);
    fs::current_path(RootDir, ec);
}

void NoHelp(const std::string& path) {
    platform::MsgBox("No help installed: '" + path + "' not found.", platform::MbInformation);
}

// A document that ships in the root folder, shown in the help window.
void ShowHelp(const std::string& name) {
    const std::string path = RootDir + name;
    if (!HelpWin::Load().ShowDocument(path)) NoHelp(path);
}

// The getting-started text, in the text editor.
void GettingStarted() {
    const std::string path = RootDir + kGetStarted;
    if (FilExist(path))
        Notepad(path);
    else
        NoHelp(path);
}

// The NEC manuals: the document, or a pointer to the read-me.
void Manual(const std::string& name) {
    if (!FilExist(RootDir + name)) {
        platform::MsgBox(name + " not found, consult _ReadMeFirst.txt", platform::MbInformation);
        return;
    }
    StartDoc(RootDir + name);
}

void TestOpenGl() {
    const platform::gl::GlInfo info = platform::gl::ProbeGl();
    platform::MsgBox(GlReport(info), info.ok ? platform::MbInformation : platform::MbExclamation,
                     "Test OpenGL version");
}

void AboutBox() {
    About::Load().show();
    WaitKey(kAboutWaitMs);
    About::Unload();
}

}  // namespace

std::string GlReport(const platform::gl::GlInfo& info) {
    const std::string need = "The 3D view needs OpenGL 2.1 (compatibility profile): ";
    if (info.renderer.empty())
        return "OpenGL version: " + info.version +
               "\n\nNo OpenGL context can be made on this display: " + "the 3D view is not available.";
    return "OpenGL version: " + info.version + "\nRenderer: " + info.renderer + "\n\n" + need +
           (info.ok ? "this is enough." : "this is not enough, the 3D view is not available.");
}

void RunMenuClick(int item) {
    if (item == RunBuild) {
        GeometryBuilder();
    } else if (item == RunView) {
        PicView::Load().Refresh();
    } else if (item > RunIts && item <= RunIts + 3) {
        ItsRun(item - RunIts);
    } else if (item == RunUtil) {
        RunTool("ItsHF colors and scaling", "Skyhue", "Skyhue.exe");
    }
}

void HelpMenuClick(int item) {
    switch (item) {
        case HelpGeneral:
            ShowHelp(kHelpDocument);
            break;
        case HelpStarted:
            GettingStarted();
            break;
        case HelpManual:
            Manual(std::abs(EngineNo) == kNec4D ? kNec4Manual : kNec2Manual);
            break;
        case HelpReference:
            ShowHelp(kCardReference);
            break;
        case Help3DX:
            TestOpenGl();
            break;
        case HelpUpdates:
            ShowHelp(kVersionNotes);
            break;
        case HelpAbout:
            AboutBox();
            break;
    }
}
