/*
 * Shows the options for gnuplot graphs and redraws the graph when one changes. A changed control
 * leads to ReadControls, which copies the controls into m_options, and then to gplot, which
 * composes the command lines, writes the options back with ShowOptions and sends the lines to the
 * gnuplot process in m_gnuplot. While m_ready is false, control signals and gplot do nothing, so
 * code that fills controls itself clears it first. One window exists at a time, reached through
 * g_window; closing it stops gnuplot, and the next Load builds a new one.
 */
#include "export/FrmGpl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>

#include "platform/core/EventPump.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/WinPos.h"

using platform::Ctl;

namespace {

// Null while no window is open: Load sets it and closeEvent clears it.
FrmGpl* g_window = nullptr;

// The controls: frame "Plot" on top, "2D" and "3D" at one place below it.
const platform::ControlRow kControls[] = {
    {"FraPlot", Ctl::Frame, {60, 0, 4365, 2580}, "Plot"},
    {"LabColor", Ctl::Label, {120, 240, 1000, 240}, "Color", "FraPlot"},
    {"ScrColor", Ctl::HScroll, {1140, 240, 1000, 240}, "", "FraPlot"},
    {"LabStyle", Ctl::Label, {2280, 240, 600, 240}, "Style", "FraPlot"},
    {"CmbStyle", Ctl::DropList, {2880, 200, 1400, 315}, "", "FraPlot"},
    {"LabSmooth", Ctl::Label, {2280, 600, 600, 240}, "Smooth", "FraPlot"},
    {"CmbSmooth", Ctl::DropList, {2880, 560, 1400, 315}, "", "FraPlot"},
    {"ChkGrid", Ctl::Check, {120, 600, 2100, 285}, "Show grid lines", "FraPlot"},
    {"LabWidth", Ctl::Label, {120, 960, 1000, 240}, "Line width", "FraPlot"},
    {"ScrWidth", Ctl::HScroll, {1140, 960, 1000, 240}, "", "FraPlot"},
    {"LabPnt", Ctl::Label, {2280, 960, 1000, 240}, "Point type", "FraPlot"},
    {"ScrPnt", Ctl::HScroll, {3280, 960, 1000, 240}, "", "FraPlot"},
    {"CmdOpePlt", Ctl::Button, {120, 1380, 1000, 375}, "Open plot", "FraPlot"},
    {"CmdSavPl", Ctl::Button, {1180, 1380, 1000, 375}, "Save plot", "FraPlot"},
    {"CmdAddPl", Ctl::Button, {2240, 1380, 1000, 375}, "Add plot", "FraPlot"},
    {"CmdDelPlt", Ctl::Button, {3300, 1380, 1000, 375}, "Rem plot", "FraPlot"},
    {"Fra2D", Ctl::Frame, {60, 2640, 4365, 1500}, "2D"},
    {"ChkLogX", Ctl::Check, {120, 240, 2000, 285}, "Log X-axis", "Fra2D"},
    {"ChkLogY", Ctl::Check, {2240, 240, 2000, 285}, "Log Y-axis", "Fra2D"},
    {"ChkFixY", Ctl::Check, {120, 600, 2000, 285}, "Max Y-axis", "Fra2D"},
    {"ChkY2", Ctl::Check, {120, 960, 2000, 285}, "Double Y-axis", "Fra2D"},
    {"ChkY2grid", Ctl::Check, {2240, 960, 2000, 285}, "Y2- (or Y1) grid", "Fra2D"},
    {"Fra3D", Ctl::Frame, {60, 2640, 4365, 2580}, "3D"},
    {"ChkMap", Ctl::Check, {120, 240, 2000, 285}, "View as map", "Fra3D"},
    {"ChkPM3D", Ctl::Check, {2240, 240, 2000, 285}, "Show surface", "Fra3D"},
    {"ChkContour", Ctl::Check, {120, 600, 2000, 285}, "Contour plot", "Fra3D"},
    {"ChkPal", Ctl::Check, {2240, 600, 2000, 285}, "Use surf-colors", "Fra3D"},
    {"ChkDgrid3D", Ctl::Check, {120, 960, 2000, 285}, "Make surface", "Fra3D"},
    {"ChkLogZ", Ctl::Check, {2240, 960, 2000, 285}, "Log Z-axis", "Fra3D"},
    {"ChkFixZ", Ctl::Check, {120, 1320, 2000, 285}, "Max Z-axis", "Fra3D"},
    {"LabSizTxt", Ctl::Label, {120, 1680, 600, 240}, "Size", "Fra3D"},
    {"ScrSiz", Ctl::HScroll, {720, 1680, 1000, 240}, "", "Fra3D"},
    {"LabSiz", Ctl::Label, {1780, 1680, 400, 240}, "", "Fra3D"},
    {"LabCntrTxt", Ctl::Label, {2240, 1680, 800, 240}, "Nr-cont.", "Fra3D"},
    {"ScrCntr", Ctl::HScroll, {3040, 1680, 800, 240}, "", "Fra3D"},
    {"LabCntr", Ctl::Label, {3880, 1680, 400, 240}, "", "Fra3D"},
    {"LabPal", Ctl::Label, {120, 2100, 1000, 240}, "Colorstyle", "Fra3D"},
    {"CmbPal", Ctl::DropList, {1180, 2060, 2000, 315}, "", "Fra3D"},
};

// The check boxes and the option each one stands for.
struct CheckLink {
    const char* name;
    bool GplOptions::*option;
};
// Connect, ReadControls and ShowOptions walk this table, so a new check box needs a row here as
// well as in kControls, under the same name.
const CheckLink kChecks[] = {
    {"ChkGrid", &GplOptions::grid},
    {"ChkLogX", &GplOptions::logX},
    {"ChkLogY", &GplOptions::logY},
    {"ChkFixY", &GplOptions::fixY},
    {"ChkY2", &GplOptions::y2},
    {"ChkY2grid", &GplOptions::y2Grid},
    {"ChkMap", &GplOptions::map},
    {"ChkPM3D", &GplOptions::pm3d},
    {"ChkContour", &GplOptions::contour},
    {"ChkPal", &GplOptions::surfColors},
    {"ChkDgrid3D", &GplOptions::makeSurface},
    {"ChkLogZ", &GplOptions::logZ},
    {"ChkFixZ", &GplOptions::fixZ},
};

// A scroll bar, the option it sets and the range it may take. ShowOptions later replaces the upper
// limit of ScrSiz with sizeMax from the options.
struct BarLink {
    const char* name;
    int GplOptions::*option;
    int min, max;
};
const BarLink kBars[] = {
    {"ScrColor", &GplOptions::color, 1, 15},    {"ScrPnt", &GplOptions::pointType, 1, 16},
    {"ScrWidth", &GplOptions::lineWidth, 1, 6}, {"ScrSiz", &GplOptions::size, 5, 12},
    {"ScrCntr", &GplOptions::contours, 2, 6},
};

// The item of a saved plot file: its path and the model's name as title.
std::string SavedItem(const std::string& path) {
    // Path and title both stand between single quotes in the plot command, so both go through
    // GplQuoted first.
    return "'" + GplQuoted(path) + "' ti '" + GplQuoted(ModelName) + "'";
}

}  // namespace

// Creates the window on first use without showing it. The reference holds only until the window
// closes, because closing deletes the object.
FrmGpl& FrmGpl::Load() {
    if (!g_window) g_window = new FrmGpl;
    return *g_window;
}

FrmGpl* FrmGpl::IfLoaded() { return g_window; }

// Registers two callbacks: one shows and raises the window, the other draws. Both go through Load,
// so either may be the first to create the window.
void FrmGpl::Install() {
    SetPlotWindow({[] {
                       FrmGpl& w = Load();
                       w.show();
                       w.raise();
                   },
                   [] { Load().gplot(); }});
}

FrmGpl::FrmGpl() {
    // Closing destroys the object, which is why closeEvent has to clear g_window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Plotting-options"));
    Build(kControls);
    m_gnuplot.GnuPlotFileName = GnuplotProgram();
    m_gnuplot.WorkDir = RootDir;
    // The options store the palette and the style as list indices, so both lists are filled in the
    // order of their tables.
    for (const GplColorstyle& style : GplColorstyles)
        Control<QComboBox>("CmbPal")->addItem(QString::fromUtf8(style.text));
    for (const char* style : GplStyles) Control<QComboBox>("CmbStyle")->addItem(QString::fromUtf8(style));
    // The ranges must be set before ShowOptions, because a scroll bar clamps the values it is
    // given to its range.
    for (const BarLink& bar : kBars) Control<QScrollBar>(bar.name)->setRange(bar.min, bar.max);
    Control<QPushButton>("CmdDelPlt")->setEnabled(false);
    Control<QCheckBox>("ChkY2")->setEnabled(false);
    Control<QCheckBox>("ChkY2grid")->setEnabled(false);
    Control<QScrollBar>("ScrCntr")->setEnabled(false);
    // The palette file gnuplot reads for the first Colorstyle.
    const std::string palette = RootDir + "data/xdefc.ini";
    // Written only when absent, so an existing palette file is left as it is.
    if (!std::filesystem::exists(palette)) SaveBytes(palette, GplPaletteFile(), kExportMode);
    SetWidth(4545);
    SetHeight(5400);
    ShowOptions();
    FillSmooth();
    Connect();
    // Set last: up to here gplot returns at once, so building the window draws nothing.
    m_ready = true;
}

// One handler serves all the option controls: it reads every control again rather than just the
// sender, then redraws. The m_ready test keeps changes made by ShowOptions and FillSmooth from
// starting a redraw of their own.
void FrmGpl::Connect() {
    auto changed = [this] {
        if (!m_ready) return;
        ReadControls();
        gplot();
    };
    for (const CheckLink& check : kChecks)
        connect(Control<QCheckBox>(check.name), &QCheckBox::toggled, this, changed);
    for (const BarLink& bar : kBars)
        connect(Control<QScrollBar>(bar.name), &QScrollBar::valueChanged, this, changed);
    for (const char* combo : {"CmbStyle", "CmbSmooth", "CmbPal"})
        connect(Control<QComboBox>(combo), &QComboBox::currentIndexChanged, this, changed);
    connect(Control<QPushButton>("CmdOpePlt"), &QPushButton::clicked, this, &FrmGpl::OpenPlot);
    connect(Control<QPushButton>("CmdAddPl"), &QPushButton::clicked, this, &FrmGpl::AddPlot);
    connect(Control<QPushButton>("CmdDelPlt"), &QPushButton::clicked, this, &FrmGpl::RemPlot);
    connect(Control<QPushButton>("CmdSavPl"), &QPushButton::clicked, this, &FrmGpl::SavePlot);
}

void FrmGpl::ReadControls() {
    for (const CheckLink& check : kChecks)
        m_options.*check.option = Control<QCheckBox>(check.name)->isChecked();
    for (const BarLink& bar : kBars) m_options.*bar.option = Control<QScrollBar>(bar.name)->value();
    m_options.style = Control<QComboBox>("CmbStyle")->currentIndex();
    // An empty list has the current index -1, which is stored as 0.
    m_options.smooth = std::max(0, Control<QComboBox>("CmbSmooth")->currentIndex());
    m_options.palette = Control<QComboBox>("CmbPal")->currentIndex();
    // The dependent controls follow the one just changed.
    if (!m_options.y2) m_options.y2Grid = false;
    // The surface and contour options depend on "Make surface" when GplSurfOpt is not 0. This runs
    // before the contour test below, so a contour switched off here no longer forces the style to
    // 0.
    if (GplSurfOpt != 0 && !m_options.makeSurface) m_options.pm3d = m_options.contour = false;
    if (m_options.contour) m_options.style = 0;
}

// Writes the options into the controls and decides which of them are enabled and which frame is
// seen. m_ready is cleared meanwhile and then restored to its former value, not simply set,
// because the constructor calls this before the window is ready.
void FrmGpl::ShowOptions() {
    const bool was = m_ready;
    m_ready = false;
    for (const CheckLink& check : kChecks)
        Control<QCheckBox>(check.name)->setChecked(m_options.*check.option);
    // The maximum goes in before the value, otherwise a size above the old maximum would be cut
    // down to it.
    Control<QScrollBar>("ScrSiz")->setMaximum(m_options.sizeMax);
    for (const BarLink& bar : kBars) Control<QScrollBar>(bar.name)->setValue(m_options.*bar.option);
    Control<QComboBox>("CmbStyle")->setCurrentIndex(m_options.style);
    Control<QComboBox>("CmbPal")->setCurrentIndex(m_options.palette);
    const bool is2D = GplMode == 0;
    // The same condition as in ReadControls: with GplSurfOpt not 0, surface and contour can be
    // ticked only while "Make surface" is.
    const bool surfaceOffered = GplSurfOpt == 0 || m_options.makeSurface;
    Control<QCheckBox>("ChkY2grid")->setEnabled(m_options.y2);
    // A second axis needs an item beyond the required ones. The box also stays enabled while it is
    // ticked, so that it can still be unticked.
    Control<QCheckBox>("ChkY2")->setEnabled(m_state.itemCnt > m_state.reqItemCnt || m_options.y2);
    Control<QPushButton>("CmdDelPlt")->setEnabled(m_state.itemCnt > m_state.reqItemCnt);
    Control<QCheckBox>("ChkDgrid3D")->setEnabled(GplSurfOpt != 0);
    Control<QCheckBox>("ChkPM3D")->setEnabled(surfaceOffered);
    Control<QCheckBox>("ChkContour")->setEnabled(surfaceOffered);
    Control<QScrollBar>("ScrCntr")->setEnabled(m_options.contour);
    Control<QScrollBar>("ScrPnt")->setEnabled(m_options.style == 1 || m_options.style == 4);
    Control<QComboBox>("CmbSmooth")->setEnabled(m_options.contour || is2D);
    // The size is kept in tenths: 5 shows as 0.5 and 12 as 1.2.
    Control<QLabel>("LabSiz")->setText(QString::number(m_options.size / 10.0));
    // The scroll bar holds a power of two: 2 shows as 4 contours, 6 as 64.
    Control<QLabel>("LabCntr")->setText(QString::number(1 << m_options.contours));
    Control<QGroupBox>("Fra2D")->setVisible(is2D);
    Control<QGroupBox>("Fra3D")->setVisible(!is2D);
    m_ready = was;
}

// The smoothing entries depend on GplMode, so the list is rebuilt and the choice goes back to the
// first entry, in the control and in m_options alike.
void FrmGpl::FillSmooth() {
    const bool was = m_ready;
    m_ready = false;
    QComboBox* smooth = Control<QComboBox>("CmbSmooth");
    smooth->clear();
    for (const char* entry : GplSmoothing(GplMode)) smooth->addItem(QString::fromUtf8(entry));
    smooth->setCurrentIndex(0);
    m_options.smooth = 0;
    m_ready = was;
}

void FrmGpl::gplot() {
    if (!m_ready) return;
    // Cleared before the lines are sent, so that SetAbove does not act on an error left by an
    // earlier plot.
    GplErr = 0;
    const GplRequest request = CurrentGplRequest();
    // A new plot starts without the former smoothing choice; this must come before ComposeGplot,
    // which is given m_options.
    if (request.isNew) FillSmooth();
    GplNew = 0;
    const std::vector<std::string> lines = ComposeGplot(request, m_options, m_state);
    // Comes after ComposeGplot so that the controls and their enabled states match m_options and
    // m_state as they now stand.
    ShowOptions();
    for (const std::string& line : lines) GplSend(m_gnuplot, line);
    SetAbove();
}

void FrmGpl::SetAbove() {
    // Handlers run by the pump may change options and enter gplot again, so gplot calls this as
    // its last step. GplErr is tested only afterwards, so an error set meanwhile prevents the
    // raise.
    platform::PumpEvents();
    // The qt terminal raises its graph window on this command.
    if (m_gnuplot.IsRunning() && GplErr == 0) m_gnuplot.Send("raise");
}

void FrmGpl::changeEvent(QEvent* event) {
    // The event comes on losing activation too; only gaining it matters here. GplMode may have
    // changed while another window was active, so list, controls and height are brought in line
    // with it, without drawing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FillSmooth();
        ShowOptions();
        FitHeight();
    }
    Form::changeEvent(event);
}

// The window ends below the frame of the plot's mode. The 460 twips hold
// the frame's margin and the caption and border of a window whose height
// counts them; this window's height does not count the caption.
void FrmGpl::FitHeight() {
    // A minimized or maximized window keeps its size.
    if (WindowState() != Normal) return;
    // For 2D, kControls gives 2640 + 1500, so the height is 4600 twips less the caption; for 3D it
    // is 2640 + 2580 + 460 = 5680 less the caption.
    const platform::TwipsRect frame = platform::RectTwips(Control(GplMode == 0 ? "Fra2D" : "Fra3D"));
    SetHeight(frame.top + frame.height + 460 - WinMetrics.CaptionHeight);
}

void FrmGpl::closeEvent(QCloseEvent* event) {
    m_gnuplot.StopGnuPlot();
    // Cleared before the object is deleted, so a later Load creates a fresh window instead of
    // returning a dead one.
    if (g_window == this) g_window = nullptr;
    Form::closeEvent(event);
}

void FrmGpl::OpenPlot() {
    std::string folder = RootDir + "plot/", name, ext = ".plt";
    if (!OpenDlg(folder, name, ext)) return;
    std::vector<std::string> lines;
    std::string text;
    // The settings lie beside the plot under the same name. If they cannot be loaded, the text
    // stays empty and ReadGplSav gets only the current mode to go by.
    if (LoadLines(folder + name + ".sav", 1, lines))
        for (const std::string& line : lines) text += line + "\n";
    const GplSaved saved = ReadGplSav(text, GplMode);
    GnuPlot(saved.mode, saved.title, SavedItem(folder + name + ext), saved.xLabel, saved.yLabel, "");
}

void FrmGpl::AddPlot() {
    std::string folder = RootDir + "plot/", name, ext = ".plt";
    if (OpenDlg(folder, name, ext)) {
        // With no items yet, the model's name becomes the title; it is set before
        // CurrentGplRequest is called for the new item.
        if (m_state.itemCnt == 0) GplTitle = ModelName + ModelExt;
        AddGplItem(CurrentGplRequest(), m_options, m_state, SavedItem(folder + name + ext));
    }
    // Runs after a cancelled dialog too, which then just redraws the present plot.
    gplot();
}

// The button is enabled only while there are more items than the required ones, and the
// ShowOptions call inside gplot updates that after each removal.
void FrmGpl::RemPlot() {
    RemGplItem(m_options, m_state);
    gplot();
}

void FrmGpl::SavePlot() {
    std::string folder = RootDir + "plot/", name = ModelName, ext = ".plt";
    if (!SaveDlg(folder, name, ext)) return;
    // gnuplot writes the plot and its settings where the dialog said. The
    // dialog asked about the file it named; a .plt file under a name given
    // another extension, and the .sav file of the settings beside it, are
    // asked about here.
    if (ext != ".plt" && !MayOverwrite(folder + name + ".plt", name + ".plt")) return;
    // Both questions come before the first line is sent, so a refusal leaves the existing files
    // untouched.
    if (!MayOverwrite(folder + name + ".sav", name + ".sav")) return;
    // The path is passed without extension, since two files, .plt and .sav, share the name.
    for (const std::string& line : SavePlotLines(GplMode, folder + name)) GplSend(m_gnuplot, line);
}
