// The menus of the line-chart window. Every item of Show and View posts the
// code of its key, so that a menu choice and its key stroke reach the
// window's loop alike; the loop decides the ticks. The Plot items export at
// once.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "shell/MenuItems.h"
#include "shell/lib/Mailbox.h"
#include "views/charts/Im.h"

namespace {

constexpr int kCode = 116;  // the line chart's window code

QAction* Post(QMenu* menu, const char* name, const char* caption, int code, bool checkable = false) {
    return CodeItem(menu, name, caption, kCode, code, checkable);
}

}  // namespace

void Im::BuildMenus() {
    QMenuBar* bar = MenuBar();
    bar->setFont(font());
    const bool tick = true;

    s = TopMenu(bar, "s", "&Show");
    gain = Post(s, "gain", "Forward gain        'G'", 71, tick);
    swr = Post(s, "swr", "SWR/Refl-coeff   'S'", 83, tick);
    imp = Post(s, "imp", "Imped./Phase       'I'", 73, tick);
    s->addSeparator();
    logs = Post(s, "logs", "Log Y-scale          'L'", 76, tick);
    logf = Post(s, "logf", "Log X-scale          'F'", 70, tick);
    smo = Post(s, "smo", "Smooth                 'O'", 79, tick);
    mark = Post(s, "mark", "Markers                'M'", 77, tick);
    grid = s->addMenu(QStringLiteral("Grid"));
    grid->menuAction()->setObjectName(QStringLiteral("grid"));
    static const char* const grids[] = {"Resistance     'R'", "Reactance     'X'", "Impedance     'Z'",
                                        "Phase             'P'"};
    for (int i = 1; i <= 4; ++i)
        grd[static_cast<std::size_t>(i)] = MenuItem(
            grid, Indexed("grd", i), grids[i - 1], [this, i] { GridClick(i); }, tick);
    s->addSeparator();
    print = Post(s, "print", "Print                  'Ctrl+P'", 480);

    v = TopMenu(bar, "v", "&View");
    shup = Post(v, "shup", "Shift up      'Up'", 38);
    shdn = Post(v, "shdn", "Shift down  'Down'", 40);
    zoin = Post(v, "zoin", "Zoom in      'Pg up'", 33);
    zout = Post(v, "zout", "Zoom out    'Pg down'", 34);
    hom = Post(v, "hom", "Reset         'Home'", 36);
    cyc = Post(v, "cyc", "Cycle         'Tab'", 9);

    mnuE = TopMenu(bar, "mnuE", "&V/I source");
    MnuEX[0] = Post(mnuE, "MnuEX(0)", "Previous   'Ctrl+Right'", 437);
    MnuEX[1] = Post(mnuE, "MnuEX(1)", "Next          'Ctrl+Left'", 439);

    plt = TopMenu(bar, "plt", "&Plot");
    const auto exporter = [](int index) { return [index] { ImPlotExport(index); }; };
    static const char* const gains[] = {"Forw-gain", "F/B ratio", "F/R ratio"};
    for (int i = 1; i <= 3; ++i)
        gai[static_cast<std::size_t>(i)] = MenuItem(plt, Indexed("gai", i), gains[i - 1], exporter(i));
    sgv[4] = MenuItem(plt, Indexed("sgv", 4), "S W R", exporter(4));
    sgv[5] = MenuItem(plt, Indexed("sgv", 5), "Refl-coef", exporter(5));
    static const char* const impedances[] = {"R-in (real)", "X-in (imag)", "Z-in (magn)", "Z-in (phase)"};
    for (int i = 6; i <= 9; ++i)
        gpl[static_cast<std::size_t>(i)] = MenuItem(plt, Indexed("gpl", i), impedances[i - 6], exporter(i));
}

// The grid items name the impedance chart's scales, in the other charts
// the F/B and F/R scales (the last two do nothing there).
void Im::GridClick(int i) {
    static const int impedanceKeys[] = {0, 82, 88, 90, 80};
    static const int gainKeys[] = {0, 65, 69, 0, 0};
    const int code = imp->isChecked() ? impedanceKeys[i] : gainKeys[i];
    if (code != 0) PostGivenIn(kCode, code);
}
