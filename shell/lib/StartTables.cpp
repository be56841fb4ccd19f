#include "shell/lib/StartTables.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"

namespace fs = std::filesystem;

std::array<std::array<EngClass, 11>, 4> EngTab;
const std::array<const char*, 4> EngName = {"", "Nec2d", "Quorvex", "Nec4D"};
std::array<std::array<int, 7>, 3> RingTab;
std::array<std::array<std::string, 6>, 2> PatColText;
std::array<std::string, 5> NfCompText;
FontSpec ChartFont;

namespace {

IniHooks g_hooks;

// The settings file as read at start: the rewrite at exit asks before it
// writes over what another program saved there since.
HeldFile& IniHeld() {
    static HeldFile held("the settings changed while this program ran are not stored.");
    return held;
}

constexpr int kCleanLimit = 500;  // files in out/ above which a clean-up is offered

// The size classes of each family: suffix and largest segment count.
const std::vector<EngClass> kClasses[4] = {
    {},
    {{"", 256},
     {"512", 512},
     {"960", 960},
     {"1k4", 1400},
     {"1k9", 1900},
     {"2k8", 2800},
     {"4k", 4000},
     {"5k7", 5700},
     {"8k1", 8100},
     {"11k", kLargestEngineSize}},
    {{"500", 500}, {"1k5", 1500}, {"3k0", 3000}, {"5k0", 5000}, {"8k0", 8000}, {"11k", kLargestEngineSize}},
    {{"600", 600}, {"1200", 1200}, {"2000", 2000}, {"3600", 3600}, {"7500", 7500}},
};

// Makes the root folder the working folder again (file dialogs and tools
// may have left another one) and creates out/ when it is missing.
void FixFolders() {
    std::error_code ec;
    if (RootDir.empty()) {
        RootDir = fs::current_path(ec).string();
        if (!RootDir.ends_with('/')) RootDir += '/';
    }
    fs::current_path(RootDir, ec);
    if (!FilExist(RootDir + "out")) fs::create_directory(RootDir + "out", ec);
}

// The plain files of out/ (folders are not counted).
std::vector<fs::path> OutFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(RootDir + "out", ec))
        if (!entry.is_directory(ec)) files.push_back(entry.path());
    return files;
}

// The chart font: "Small Fonts" when the screen has it, else the About
// window's font.
void ChooseChartFont() {
    ChartFont = {"Small Fonts", 6.75};
    if (g_hooks.fontExists && !g_hooks.fontExists(ChartFont.Name) && g_hooks.aboutFont)
        ChartFont = g_hooks.aboutFont();
}

void BuildTextTables() {
    RingTab = {};
    const int rings[6][2] = {{3, 25}, {3, 25}, {4, 20}, {5, 10}, {5, 10}, {10, 5}};
    for (int s = 1; s <= 6; ++s) {
        RingTab[1][s] = rings[s - 1][0];
        RingTab[2][s] = rings[s - 1][1];
    }
    PatColText[1] = {"", "(no data)", "(no data)", "E (radial)", "E (theta)", "E (phi)"};
    NfCompText = {"", " x", " y", " z", " tot"};
}

bool ReportMissingIni() {
    platform::MsgBox(std::string("Init-file: ") + kIniFile + " not found.\nCurrent-Dir: " + CurDir(),
                     platform::MbCritical);
    return false;
}

// Reads the settings file into the cells; false when the program must end.
bool ReadIni() {
    std::vector<std::string> lines;
    IniHeld().Take(RootDir + kIniFile);
    if (!LoadLines(RootDir + kIniFile, 1, lines)) return ReportMissingIni();
    std::vector<SettingProblem> problems;
    ReadSettingLines(lines, problems, g_hooks.checkValue, g_hooks.mendValue);
    if (IniVersion < kMinIniVersion) {
        platform::MsgBox(std::string("Old-version ") + kIniFile + " found.\nDirectory : " + CurDir(),
                         platform::MbExclamation);
        return false;
    }
    if (!problems.empty()) platform::MsgBox(ProblemText(kIniFile, problems), platform::MbExclamation);
    return true;
}

// Rewrites the settings file; the old file is only replaced once the new
// one is complete, so a failure on the way leaves it. Where another program
// changed it since it was read, the user is asked first; the default keeps
// that program's text (and the result is false).
bool RewriteIni() {
    std::vector<std::string> lines;
    if (!LoadLines(RootDir + kIniFile, 1, lines)) return ReportMissingIni();
    std::vector<SettingProblem> problems;
    const std::vector<std::string> out =
        RewriteSettingLines(lines, problems, g_hooks.checkValue, g_hooks.mendValue);
    if (!problems.empty()) platform::MsgBox(NotStoredText(kIniFile, problems), platform::MbExclamation);
    const std::string path = RootDir + kIniFile;
    return IniHeld().Save(path, [&] { return SaveLines(path, out); });
}

void BuildStartTables() {
    BuildEngTab();
    if (Nec32Dir.find_first_not_of(' ') == std::string::npos) SteppedRadius = 0;
    if (g_hooks.sizeTables) g_hooks.sizeTables();
    BuildTextTables();
    ReadColors(848);
    if (g_hooks.loadSymbols) g_hooks.loadSymbols(RootDir + "data/symbols.txt");
}

}  // namespace

void SetIniHooks(IniHooks hooks) { g_hooks = std::move(hooks); }

void BuildEngTab() {
    EngTab = {};
    for (int f = 1; f <= 3; ++f) {
        for (std::size_t k = 0; k < kClasses[f].size(); ++k) {
            EngClass c = kClasses[f][k];
            if (!FilExist(RootDir + "exe/" + EngName[f] + c.Suffix + ".exe")) c.MaxSegs = -c.MaxSegs;
            EngTab[f][k + 1] = c;
        }
    }
}

int CleanOutFolder() {
    std::vector<fs::path> files = OutFiles();
    int count = static_cast<int>(files.size());
    if (count <= kCleanLimit) return count;
    const int answer = platform::MsgBox(
        "More than 500 (temporary) files found in \nyour Zemio/out folder, perform Clean-up ?",
        platform::MbOkCancel + platform::MbQuestion + platform::MbDefaultButton2);
    if (answer != platform::AnsOk) return count;
    for (const char* ext : {".inp", ".gnd", ".out"}) {
        if (count <= kCleanLimit) break;
        for (const fs::path& file : files) {
            if (file.extension() != ext) continue;
            KillFile(file.string());
            if (!FilExist(file.string())) --count;
        }
    }
    return count;
}

bool IniFile(int flag) {
    FixFolders();
    if (flag != 0) {
        DegToRad = std::atan(1.0) * 4 / 180;
        ChooseChartFont();
        ResetSettings();
        CleanOutFolder();
        if (!ReadIni()) return false;
        TempDir = GetTempDir();
        BuildStartTables();
        return true;
    }
    if (g_hooks.storePlaces) g_hooks.storePlaces();
    return RewriteIni();
}
