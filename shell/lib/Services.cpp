/*
 * Passes plot requests to the plotting window through global cells, and builds a few shared texts
 * and questions. GnuPlot fills the cells, raises GplNew, then calls the installed link's show and
 * plot in that order. When the program or the link is absent, it names the exported data file and
 * opens it instead.
 */
#include "shell/lib/Services.h"

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinSys.h"

int GplNew = 0;
int GplErr = 0;
int GplMode = 0;
std::string GplTitle;
std::string GplXLabel;
std::string GplYLabel;
std::string GplY2Label;
std::string GplItems;
int GplSurfOpt = 0;
int GplFixX = 0;
int GplFixY = 0;
int GplFixZ = 0;
int Gpl3DGrid = 0;

namespace {
PlotWindowLink g_plotWindow;
}

void ResetGplReq() {
    GplNew = GplErr = GplMode = GplSurfOpt = GplFixX = GplFixY = GplFixZ = Gpl3DGrid = 0;
    GplTitle.clear();
    GplXLabel.clear();
    GplYLabel.clear();
    GplY2Label.clear();
    GplItems.clear();
}

void SetPlotWindow(PlotWindowLink link) { g_plotWindow = std::move(link); }

std::string GnuplotProgram() {
    if (!GplDir.empty()) {
        // GplDir is joined without a separator, so it has to end in "/": "/opt/gp/" gives
        // "/opt/gp/bin/gnuplot".
        const std::string own = platform::FindProgram(GplDir + "bin/gnuplot");
        if (!own.empty()) return own;
    }
    return platform::FindProgram("gnuplot");
}

// For text inside a single-quoted gnuplot string, where a doubled quote stands for one (it's
// becomes it''s). A line break would end the command, so it turns into a blank.
std::string GplQuoted(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\'')
            out += "''";
        else if (c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string MaxExceededText(long n, const std::string& what, const std::string& setting) {
    // No blank follows "of" here because Str puts one before a number that is not negative.
    return "Max-number of" + Str(static_cast<double>(n)) + " " + what +
           " exceeded,\n\nIncrease setting: 'Max-nr " + setting + "'.";
}

void MaxExceeded(long n, const std::string& what, const std::string& setting) {
    platform::MsgBox(MaxExceededText(n, what, setting), platform::MbExclamation, "");
}

bool AskYesNo(const std::string& title, const std::string& question, int icon) {
    // An answer other than Yes, such as a closed box, counts as no.
    return platform::MsgBox(question, platform::MbYesNo + icon, title) == platform::AnsYes;
}

std::string EdCaption() {
    static const char* const words[] = {"", "Nec", "Geometry", "Zemio"};
    // The range test also guards the array index; a value outside 1..3 leaves the word empty.
    const char* word = EditorChoice >= 1 && EditorChoice <= 3 ? words[EditorChoice] : "";
    return ModelName + ModelExt + " - " + word + " Edit" + (DeckDirty ? " (file changed)" : "");
}

void GnuPlot(int mode, const std::string& title, const std::string& items, const std::string& xLabel,
             const std::string& yLabel, const std::string& y2Label) {
    // Both functions must be set, as calling an empty std::function throws.
    if (!GnuplotProgram().empty() && g_plotWindow.show && g_plotWindow.plot) {
        GplMode = mode;
        GplTitle = title;
        GplItems = items;
        GplXLabel = xLabel;
        GplYLabel = yLabel;
        GplY2Label = y2Label;
        // Raised after the request's cells are filled and before show and the pump, where handlers
        // may already run and read them.
        GplNew = -1;
        g_plotWindow.show();
        platform::PumpEvents();
        g_plotWindow.plot();
        return;
    }
    // The data file lies in the root folder's plot/, whatever the model's folder.
    const std::string data = RootDir + "plot/Plot.txt";
    platform::MsgBox(
        "gnuplot not found: install gnuplot (the Debian package gnuplot-qt), or name the folder whose bin/ "
        "holds it under Settings > Folders > GnuPlot folder.\nData exported to '" +
            data + "'",
        platform::MbInformation, "");
    Notepad(data);
}
