// The result buttons of the optimizer window: the log, its plot and the
// writing of the optimized values back into a deck.
#include <QLineEdit>
#include <algorithm>
#include <filesystem>

#include "model/DeckCheck.h"
#include "model/ReadInp.h"
#include "platform/core/Dialogs.h"
#include "shell/FrmInp.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Services.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/TypedAsk.h"
#include "shell/lib/WinSys.h"
#include "tools/optimizer/Op.h"

namespace {

std::string LogPath() { return ModelDir + "Optimizer.log"; }

// The first kept deck of generation g in folder, empty when there is none.
std::string KeptDeck(const std::string& folder, const std::string& name, int g) {
    const std::string prefix = KeptDeckPrefix(name, g);
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) == 0 && entry.path().extension() == ".nec") found.push_back(file);
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : folder + found.front();
}

}  // namespace

void Op::CmdShow_Click() {
    if (FilExist(LogPath()) != 0)
        WordPad(LogPath());
    else
        platform::MsgBox("Logfile not (yet) available");
}

void Op::CmdPlot_Click() {
    std::string goals;
    for (int k = 1; k <= 7; ++k) goals += (k > 1 ? "," : "") + GoalCaption(k);
    const std::string goalPick = FrmInp::Ask("Select property to plot", goals, 1);
    if (goalPick.empty()) return;
    const int k = static_cast<int>(Val(goalPick));
    std::string vars = "(iteration)";
    for (int j = 1; j <= std::abs(OptNVar); ++j) vars += "," + VarName[j];
    const std::string varPick = FrmInp::Ask("Select one/two variables to plot 2D/3D chart", vars, 2);
    if (varPick.empty()) return;
    const int x = static_cast<int>(Val(GetFld(varPick, -1, ","))) - 1;
    const std::string second = GetFld(varPick, -2, ",");
    const int y = second == "*" ? 0 : static_cast<int>(Val(second)) - 1;
    std::vector<std::string> log;
    if (!LoadLines(LogPath(), 1, log)) return;
    const PlotData data = PlotFilter(log);
    SaveLines(RootDir + "plot/Plot.txt", data.lines, kExportMode);
    const std::string caption = GoalCaption(k);
    const std::string item = PlotItem(data.kind, x, y, k, caption);
    const std::string xLabel = x == 0 ? "Iter." : VarName[x];
    if (y > 0) {
        GplSurfOpt = -1;
        GplFixY = -1;
        GnuPlot(-1, ModelName + ": Search-space", item, xLabel, VarName[y], caption);
    } else {
        GplFixY = 0;
        GnuPlot(0, ModelName + ": Results", item, xLabel, caption, "");
    }
}

void Op::CmdFile_Click() {
    std::string folder = ModelDir, name = ModelName, ext = ModelExt;
    std::string source;
    if (OptMode == -1) {
        const auto answer =
            AskTyped("Generation: ", "Evolver", Str(GenCount), {"Generation", 1, 32767, false, true});
        if (!answer) return;
        const int g = static_cast<int>(*answer);
        source = KeptDeck(OptDir, ModelName, g);
        if (source.empty()) {
            platform::MsgBox("No saved file for generation" + Str(g) + " found in " + OptDir,
                             platform::MbCritical);
            return;
        }
    } else {
        source = OptDir + ModelName + ".opt";
    }
    // The chosen file is written as any other save writes: not while an
    // editor holds it, and over the model's deck only as it was read here.
    if (!SaveDlg(folder, name, ext) || !ConvertedDeckMayBeWritten(folder + name + ext)) return;
    const std::string deck = ModelDir + ModelName + ModelExt, chosen = folder + name + ext;
    HeldFile read("the optimized deck is not written there.");
    read.Take(deck);
    std::vector<std::string> model, optimized;
    // Nothing is moved onto the chosen file unless both decks were read.
    if (!LoadLines(deck, -1, model) || !LoadLines(source, -1, optimized)) return;
    read.Save(chosen, [&] { return SaveDeck(chosen, MergeDeck(model, optimized)); });
}
