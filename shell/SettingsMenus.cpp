#include "shell/SettingsMenus.h"

#include <QAction>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "model/DeckView.h"
#include "platform/core/Dialogs.h"
#include "run/GetExe.h"
#include "shell/M.h"
#include "shell/MenuHandlers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TypedAsk.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"

namespace {

constexpr int kExitCode = 27;
constexpr int kMainWindow = 113;
constexpr int kNec4D = 3;
constexpr int kInt16Lo = -32768;
constexpr int kInt16Hi = 32767;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A whole number typed for a setting, named by the prompt that asks it:
// taken as typed, a fraction refused (the setting holds whole numbers, as
// the settings file does: 1.5 W is not 2 W).
TypedRange WholeSetting(const std::string& prompt, double lo, double hi) {
    TypedRange range{PromptName(prompt), lo, hi};
    range.whole = range.exact = true;
    return range;
}

int Flag(bool on) { return on ? -1 : 0; }

// Ticks entry n of a group of entries first..last only.
template <std::size_t N>
void CheckOnly(const std::array<QAction*, N>& group, int first, int last, int n) {
    for (int k = first; k <= last; ++k) group[k]->setChecked(k == n);
}

// Whether the settings file can keep value as the setting of key, so that
// the next start reads it as it is; if not, a message names the box and
// why, and the caller changes nothing.
bool Storable(const std::string& key, const std::string& prompt, const std::string& value) {
    const std::string why = SettingNotStored(key, value);
    if (why.empty()) return true;
    platform::MsgBox("Not taken for " + PromptName(prompt) + ": " + value + "\n" + why + ".",
                     platform::MbExclamation);
    return false;
}

// Re-read the model as after opening, so the new setting applies, and let
// the main window take over.
void ReloadModel() {
    Reload = -1;
    KeyQueue[0] = kMainWindow;
}

// --- entries ---

void AutoSegmentation(M& m) {
    if (AutoSeg != 0) {
        AutoSeg = 0;
    } else {
        const char* const prompt = "Segments per half-wave (10 < segs < 500) :";
        if (const auto segs =
                AskTyped(prompt, "", std::to_string(SegsPerHalfWave), WholeSetting(prompt, 5, 500))) {
            SegsPerHalfWave = static_cast<int>(*segs);
            AutoSeg = -1;
        }
    }
    m.aseg->setChecked(AutoSeg != 0);
}

void SteppedRadiusCorrection(M& m) {
    if (Trim(Nec32Dir).empty()) {
        platform::MsgBox("Step-radius conversion not available\nSet NW-plus folder.");
        return;
    }
    SteppedRadius = Flag(SteppedRadius == 0);
    m.srad->setChecked(SteppedRadius != 0);
    if (SteppedRadius != 0)
        platform::MsgBox(
            "Step-rad conversion: For logging click\n\"View > Step-rad. log\" ('K') in the geometry window.",
            platform::MbInformation);
}

void InputPower() {
    InputPowerW = AskNum("Power for current/near-field calculation :", InputPowerW, 0, false, 1000000);
    if (InputPowerW == 0)
        platform::MsgBox("Power value <= 0 defaults to specified V/I source(s)", platform::MbInformation);
    ReloadModel();
}

void CharImpedance() {
    RefImpedance = AskNum("Characteristic impedance", RefImpedance, 1, false, kInt16Hi);
    ChartReset = -1;
}

void PredefinedSymbols() {
    Notepad(RootDir + "data/symbols.txt");
    platform::MsgBox("Please restart");
}

void CircularPolarisation(M& m) {
    CircPol = Flag(CircPol == 0);
    m.shCP->setChecked(CircPol != 0);
    ReloadModel();
}

// Either entry switches between the two styles: its tick is inverted and
// the other entry gets the opposite. (At load the main window runs the
// entry of the stored style with both unticked, which sets the ticks.)
void AngleStyle(M& m, int i) {
    m.ang[i]->setChecked(!m.ang[i]->isChecked());
    m.ang[1 - i]->setChecked(!m.ang[i]->isChecked());
    AngStyle = Flag(m.ang[1]->isChecked());
}

void Engine(M& m, int n) {
    const int old = std::abs(EngineNo);
    m.wait->setChecked(false);
    EngineNo = n;
    // The engine choice shows its own message when no executable fits.
    if (!GetExe(CntSegs())) EngineNo = old;
    CheckOnly(m.engi, 1, 4, std::abs(EngineNo));
    if (std::abs(EngineNo) == kNec4D) {
        MinSegs = std::abs(MinSegs);
        m.man->setChecked(false);
        m.mns->setText(QStringLiteral("Min-nr segments"));
    }
}

void ManualSelect(M& m) {
    m.man->setChecked(!m.man->isChecked());
    MinSegs = std::abs(MinSegs);
    if (m.man->isChecked()) {
        MinSegs = -MinSegs;
        m.mns->setText(QStringLiteral("Nr of segments"));
        // Stored as typed, also when empty, when the settings can keep it.
        if (std::abs(EngineNo) == kNec4D) {
            const char* const prompt = "Name of Nec-4 executable";
            const std::string name = platform::InputBox(prompt, "", "nec4d1200.exe");
            if (Storable("ENAM", prompt, name)) EngineExe = name;
        }
    } else {
        m.mns->setText(QStringLiteral("Min-nr segments"));
    }
}

void SegmentCount(M& m) {
    const bool manual = m.man->isChecked();
    const std::string prompt =
        std::string("Number of seg's to set") + (manual ? "" : " 'smallest'") + " Nec-2 engine";
    const int count = AskNum(prompt, std::abs(MinSegs), 1, false, 11000);
    MinSegs = manual ? -count : count;
}

void WaitInDosBox(M& m) {
    m.wait->setChecked(!m.wait->isChecked());
    EngineNo = m.wait->isChecked() ? -std::abs(EngineNo) : std::abs(EngineNo);
}

// The capacities of the tables: lower bound 1, a restart to take effect.
struct MemoryEntry {
    int item;
    const char* prompt;
    int* setting;
    int hi;
};
const MemoryEntry kMemory[] = {
    {SetMxl, "Max-nr calculation points for far/near field:", &IniCaps.Points, 600000},
    {SetMxf, "Max steps frequency/evaluation loop:", &IniCaps.FreqSteps, 512},
    {SetMxp, "Max-nr of patches", &IniCaps.Patches, 11000},
    {SetMld, "Max-nr LD cards:", &IniCaps.Loads, 1024},
    {SetMtl, "Max-nr TL cards:", &IniCaps.TrLines, 256},
    {SetMex, "Max-nr EX cards:", &IniCaps.Sources, 256},
    {SetMx3, "Max-nr of points for 3D-viewer", &IniCaps.Vertices, 600000},
    {SetMxSY, "Max-nr of SYmbols", &IniCaps.Symbols, 999},
};

bool MemoryUsage(int item) {
    for (const MemoryEntry& e : kMemory) {
        if (e.item != item) continue;
        *e.setting = AskNum(e.prompt, *e.setting, 1, true, e.hi);
        return true;
    }
    return false;
}

void LinearSteps(M& m) {
    m.astp->setChecked(!m.astp->isChecked());
    OptLinStep = Flag(m.astp->isChecked());
}

// An optimizer step in percent, within the range; an empty answer keeps it.
void StepAnswer(const std::string& prompt, double& step, TypedRange range) {
    range.name = PromptName(prompt);
    if (const auto v = AskTyped(prompt, "", FmtDbl(step * 100), range)) step = *v / 100;
}

// The first step is larger than the final one, which is above 0.
void FirstStep() {
    StepAnswer("Maximimum size (first) optimizer step(s) [%] :", OptMaxStep,
               {"", std::max(0.0, OptMinStep * 100), kLargestTyped, true});
}

void FinalStep() {
    StepAnswer("Final stepsize [%] to decide optimization done :", OptMinStep,
               {"", 0, OptMaxStep * 100, true, false, true});
}

void ItsProgram(M& m, int n) {
    ItsPrg = n;
    CheckOnly(m.its, 1, 3, n);
}

// The ticked stages are always 1..stage: a ticked entry n goes back to
// n - 1, an unticked one goes up to n.
void ItsStage(std::array<QAction*, 4>& entries, int& stage, int n) {
    const bool ticked = entries[n]->isChecked();
    stage = ticked ? n - 1 : n;
    for (int k = 1; k <= 3; ++k) entries[k]->setChecked(k <= stage);
}

void FastDraw(M& m) {
    m.fast->setChecked(!m.fast->isChecked());
    FastRedraw = Flag(m.fast->isChecked());
}

// A pattern scale's lowest dB: a whole number of the 16-bit range in
// which the setting is stored.
void ScaleLow(const std::string& prompt, int& value) {
    if (const auto v = AskTyped(prompt, "", Str(value), WholeSetting(prompt, kInt16Lo, kInt16Hi)))
        value = static_cast<int>(*v);
}

void ProgramPath(const std::string& key, const std::string& prompt, const std::string& title,
                 std::string& value) {
    const std::string answer = platform::InputBox(prompt, title, value);
    if (!answer.empty() && Storable(key, prompt, answer)) value = answer;
}

// A folder: the answer without surrounding blanks, ending in "/"; false
// (nothing changed) for an empty answer or one the settings cannot keep.
bool Folder(const std::string& key, const std::string& prompt, const std::string& title, std::string& value) {
    std::string answer = Trim(platform::InputBox(prompt, title, value));
    if (answer.empty()) return false;
    if (!answer.ends_with('/')) answer += '/';
    if (!Storable(key, prompt, answer)) return false;
    value = answer;
    return true;
}

}  // namespace

int AskNum(const std::string& prompt, int current, int lo, bool restart, int hi) {
    const auto v = AskTyped(prompt, "", Str(current), WholeSetting(prompt, lo, hi));
    if (!v) return current;
    const int value = static_cast<int>(*v);
    if (restart) {
        if (platform::MsgBox("Are you sure ?", platform::MbYesNo + platform::MbExclamation,
                             "ZEMIO memory settings") != platform::AnsYes)
            return current;
        platform::MsgBox("Please restart Zemio");
        KeyQueue[0] = kExitCode;
    }
    return value;
}

void SettingsMenuClick(int item) {
    M& m = MainWin();
    if (item >= SetEdi && item < SetEdi + 4) {
        CheckOnly(m.edi, 0, 3, item - SetEdi);
        EditorChoice = item - SetEdi;
    } else if (item >= SetAng && item < SetAng + 2) {
        AngleStyle(m, item - SetAng);
    } else if (item >= SetMtr && item < SetMtr + 4) {
        CheckOnly(m.mtr, 0, 3, item - SetMtr);
        LengthUnit = item - SetMtr;
    } else if (item >= SetMm && item < SetMm + 2) {
        CheckOnly(m.mm, 0, 1, item - SetMm);
        RadiusUnit = item - SetMm;
    } else if (item > SetEngi && item <= SetEngi + 4) {
        Engine(m, item - SetEngi);
    } else if (item > SetIts && item <= SetIts + 3) {
        ItsProgram(m, item - SetIts);
    } else if (item > SetArea && item <= SetArea + 3) {
        ItsStage(m.area, ItsArea, item - SetArea);
    } else if (item > SetPtp && item <= SetPtp + 3) {
        ItsStage(m.ptp, ItsPtop, item - SetPtp);
    } else if (!MemoryUsage(item)) {
        switch (item) {
            case SetAseg:
                return AutoSegmentation(m);
            case SetSrad:
                return SteppedRadiusCorrection(m);
            case SetPwer:
                return InputPower();
            case SetZ0i:
                return CharImpedance();
            case SetSym:
                return PredefinedSymbols();
            case SetShCP:
                return CircularPolarisation(m);
            case SetMan:
                return ManualSelect(m);
            case SetMns:
                return SegmentCount(m);
            case SetWait:
                return WaitInDosBox(m);
            case SetAstp:
                return LinearSteps(m);
            case SetIstp:
                return FirstStep();
            case SetFstp:
                return FinalStep();
            case SetFast:
                return FastDraw(m);
            case SetMnlin:
                return ScaleLow("Low-value LIN scale:", MinLin);
            case SetMnlog:
                return ScaleLow("Low-value LOG scale:", MinLog);
            case SetNotep:
                return ProgramPath("NPAD", "Notepad folder+executable name:", "Notepad", NotepadExe);
            case SetWpad:
                return ProgramPath("WPAD", "Wordpad folder+executable name:", "Wordpad", WordpadExe);
            case SetItsd:
                Folder("ITSDIR", "ItsFH home/main folder:", "ItsHF", ItsDir);
                return;
            case SetGplot:
                Folder("GPLDIR", "Gnuplot home/main folder:", "gnuplot", GplDir);
                return;
            case SetNwp:
                // The special engine is the one of that package.
                if (Folder("NWPDIR", "NecWinplus home/main folder:", "NWplus", Nec32Dir))
                    m.engi[4]->setEnabled(true);
                return;
        }
    }
}
