/*
 * Builds the menu bar of the window class M and ties its entries to the program's actions.
 * BuildMenus sets up the bar and calls BuildSettingsMenu and BuildRunHelpMenus at the points where
 * their menus belong. Nearly every entry is made by Item, which gets a ready-made handler. That
 * handler either gives a numeric code to the command loop (Code) or calls a click routine directly
 * with an item id (Setting, and the Run and Help lambdas). The actions are kept in members of M,
 * so that ticks, captions and visibility can be changed after the menus are built.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "shell/M.h"
#include "shell/MenuHandlers.h"
#include "shell/MenuItems.h"

namespace {

// An entry of a menu under its control name. The platform's menus tick a
// checkable entry by themselves; the program's handlers decide the tick, so
// that is undone before the handler runs.
QAction* Item(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler,
              bool checkable = false, const QKeySequence& key = {}) {
    // The menu owns the action, so the pointers kept in M must not be deleted by hand.
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // The default key is an empty sequence, which means no shortcut.
    action->setShortcut(key);
    action->setCheckable(checkable);
    // The action is also the connection's context object, so the handler goes away with it.
    // Anything a handler captures, such as M's this pointer, must live as long as the action.
    QObject::connect(action, &QAction::triggered, action, [action, checkable, handler = std::move(handler)] {
        // Qt has flipped the tick before triggered is sent, so flipping it again restores the old
        // state. setChecked sends toggled but not triggered, so this does not call the handler
        // again.
        if (checkable) action->setChecked(!action->isChecked());
        handler();
    });
    return action;
}

// The same number as kMain in the command loop, and the code the "Main" entry of the Window menu
// gives.
constexpr int kMainCode = 113;  // the main window's code

// An entry that gives a command code: its shortcut and its click line up
// with the keys typed before and after it, and a code for the main
// window's own loop is acted on there (GiveCode).
std::function<void()> Code(int code) { return GiveCode(kMainCode, code); }

// Unlike Code, this calls the settings routine straight from the click, without a code for the
// command loop. The id is captured by value, so a handler made inside a loop keeps its own number.
std::function<void()> Setting(int item) {
    return [item] { SettingsMenuClick(item); };
}

// A title inside a menu that does nothing.
void Title(QMenu* menu, const QString& caption) { menu->addAction(caption)->setEnabled(false); }

}  // namespace

// Call this once per window: addMenu and addAction append, so a second call would add every menu
// again and leave the members pointing at the new set only.
void M::BuildMenus() {
    QMenuBar* bar = MenuBar();
    // Eight menus share a narrow window: the form's font, captions close together.
    bar->setFont(font());
    bar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px 4px; }"));
    MnuFileMenu = bar->addMenu(QStringLiteral("&File"));
    open = Item(MnuFileMenu, "open", "&Open Zemio in-/output-file", Code(479), false,
                QKeySequence(Qt::CTRL | Qt::Key_O));
    save = Item(MnuFileMenu, "save", "&Save NEC output file as", Code(483), false,
                QKeySequence(Qt::CTRL | Qt::Key_S));
    // Calls the capture directly instead of giving the loop a code.
    prt = Item(
        MnuFileMenu, "prt", "&Print ", [this] { ShowCapture(); }, false, QKeySequence(Qt::CTRL | Qt::Key_P));
    // Qt shows the shortcut after the caption, so the text reads on as "Esc or Ctrl+Z". The code
    // given is 27, the loop's kExit, for both the click and the shortcut.
    exit = Item(MnuFileMenu, "exit", "E&xit                            Esc or ", Code(27), false,
                QKeySequence(Qt::CTRL | Qt::Key_Z));
    MnuFileMenu->addSeparator();
    // Slots for the recent files, counted from 1; index 0 is not filled here. The captions start
    // empty and only slot 1 is visible. The command loop's start-up calls MnuFile_Click(1) itself
    // to take the most recent file.
    for (int n = 1; n <= 4; ++n) {
        MnuFile[n] = Item(MnuFileMenu, Indexed("MnuFile", n), "", [this, n] { MnuFile_Click(n); });
        MnuFile[n]->setVisible(n == 1);
    }

    MnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    // The function keys F1 to F12 have the codes 112 to 123, so F6 is 112 + 5 = 117, which the
    // loop dispatches to the editor. A changed shortcut needs no new code, but a changed code
    // leads to another window.
    input = Item(MnuEdit, "input", "&Input (.nec) file", Code(117), false, QKeySequence(Qt::Key_F6));
    output = Item(MnuEdit, "output", "&Output (.out) file", Code(119), false, QKeySequence(Qt::Key_F8));

    // The bar shows menus in the order they are added, so this call stands here to put Settings
    // between Edit and Calculate.
    BuildSettingsMenu();

    calc = bar->addMenu(QStringLiteral("&Calculate"));
    // The name goes on the menu's own action, which is its entry in the bar.
    calc->menuAction()->setObjectName(QStringLiteral("calc"));
    // In this menu the key names are only caption text. No shortcut is set on these actions, so
    // pressing F7, F10 or F12 does not trigger them.
    necgen = Item(calc, "necgen", "&NEC output-data  F7", Code(118));
    match = Item(calc, "match", "L/Pi/T &Matching    F10", Code(121));
    optim = Item(calc, "optim", "Start &Optimizer     F12", Code(123));

    MnuWindow = bar->addMenu(QStringLiteral("&Window"));
    main = Item(MnuWindow, "main", "Main", Code(113), false, QKeySequence(Qt::Key_F2));
    geo = Item(MnuWindow, "geo", "Geometry", Code(114), false, QKeySequence(Qt::Key_F3));
    pat = Item(MnuWindow, "pat", "Pattern", Code(115), false, QKeySequence(Qt::Key_F4));
    imp = Item(MnuWindow, "imp", "Line chart", Code(116), false, QKeySequence(Qt::Key_F5));
    D3D = Item(MnuWindow, "D3D", "3D viewer", Code(120), false, QKeySequence(Qt::Key_F9));
    smi = Item(MnuWindow, "smi", "Smith chart", Code(122), false, QKeySequence(Qt::Key_F11));

    // Alt+S opens Settings; Show takes its "o".
    MnuShow = bar->addMenu(QStringLiteral("Sh&ow"));
    dat = Item(MnuShow, "dat", "Excit./Loading info     'I'", Code(73), true);
    cart = Item(MnuShow, "cart", "Cartesian notation     'X'", Code(88), true);
    // Sets the starting tick only; the handler does not run, since setChecked does not send
    // triggered.
    cart->setChecked(true);
    nextRun = Item(MnuShow, "nextRun", "Next run                   'R'", Code(M::kNextRun), false);
    // Starts disabled, as no listing is loaded yet. The loop's NextRun moves on only with a loaded
    // listing of at least two runs.
    nextRun->setEnabled(false);

    BuildRunHelpMenus();
}

void M::BuildSettingsMenu() {
    QMenu* s = MnuSettings = MenuBar()->addMenu(QStringLiteral("&Settings"));
    const QString ediCaption[] = {"Notepad &Edit        Ctrl+F1", "&NEC editor            Ctrl+F2",
                                  "&Geometry edit      Ctrl+f3", "NEC editor (new)  Ctrl+F4"};
    // The index is the editor choice: the loop turns code 514 into edi_Click(514 - 512), so index
    // 2 belongs to Ctrl+F3, as its caption says. Keep the captions in this order, and the four ids
    // from SetEdi consecutive.
    for (int n = 0; n < 4; ++n) edi[n] = Item(s, Indexed("edi", n), ediCaption[n], Setting(SetEdi + n), true);
    s->addSeparator();
    aseg = Item(s, "aseg", "&Auto segmentation", Setting(SetAseg), true);
    srad = Item(s, "srad", "Stepped &radius corr.", Setting(SetSrad), true);
    s->addSeparator();
    pwer = Item(s, "pwer", "Input &Power", Setting(SetPwer));
    Z0i = Item(s, "Z0i", "Char-&impedance", Setting(SetZ0i));
    sym = Item(s, "sym", "pre-defined &Symbols", Setting(SetSym));
    s->addSeparator();
    shCP = Item(s, "shCP", "Show &Circular-Polar.", Setting(SetShCP), true);
    s->addSeparator();

    QMenu* angMenu = s->addMenu(QStringLiteral("Phi/Azim &unit"));
    const QString angCaption[] = {"Theta/Phi", "Azim/Elev"};
    for (int n = 0; n < 2; ++n)
        ang[n] = Item(angMenu, Indexed("ang", n), angCaption[n], Setting(SetAng + n), true);
    QMenu* mtrMenu = s->addMenu(QStringLiteral("&Length unit"));
    const QString mtrCaption[] = {"&Meters", "&W-length", "&Feet", "&Inches"};
    for (int n = 0; n < 4; ++n)
        mtr[n] = Item(mtrMenu, Indexed("mtr", n), mtrCaption[n], Setting(SetMtr + n), true);
    QMenu* mmMenu = s->addMenu(QStringLiteral("&Radius unit"));
    const QString mmCaption[] = {"&Millimeters", "&Inch/AWG"};
    for (int n = 0; n < 2; ++n)
        mm[n] = Item(mmMenu, Indexed("mm", n), mmCaption[n], Setting(SetMm + n), true);
    s->addSeparator();

    QMenu* engMenu = s->addMenu(QStringLiteral("NEC-&Engine"));
    // The empty first caption lets the index run from 1. "Nec4D*.exe" is engi[3] with the id
    // SetEngi + 3, and the id SetEngi itself is not used by this loop. The its, area and ptp
    // groups below count the same way.
    const QString engCaption[] = {"", "Nec2d*.exe", "Quorvex*.exe", "Nec4D*.exe", "Special engine"};
    for (int n = 1; n <= 4; ++n)
        engi[n] = Item(engMenu, Indexed("engi", n), engCaption[n], Setting(SetEngi + n), true);
    engMenu->addSeparator();
    man = Item(engMenu, "man", "Manual select", Setting(SetMan), true);
    engMenu->addSeparator();
    mns = Item(engMenu, "mns", "Min-nr segments", Setting(SetMns));
    engMenu->addSeparator();
    wait = Item(engMenu, "wait", "Wait in DOS box", Setting(SetWait), true);

    QMenu* memMenu = s->addMenu(QStringLiteral("&Memory usage"));
    mxl = Item(memMenu, "mxl", "Max-nr. field-points", Setting(SetMxl));
    mxf = Item(memMenu, "mxf", "Max freq/swp steps", Setting(SetMxf));
    mxp = Item(memMenu, "mxp", "Max-nr. patches", Setting(SetMxp));
    mld = Item(memMenu, "mld", "Max-nr. LD cards", Setting(SetMld));
    mtl = Item(memMenu, "mtl", "Max-nr. TL cards", Setting(SetMtl));
    mex = Item(memMenu, "mex", "Max-nr. EX cards", Setting(SetMex));
    mx3 = Item(memMenu, "mx3", "Max-nr. 3D-points", Setting(SetMx3));
    mxSY = Item(memMenu, "mxSY", "Max-nr of SYmbols", Setting(SetMxSY));

    QMenu* optMenu = s->addMenu(QStringLiteral("&Optimizer/Eval"));
    astp = Item(optMenu, "astp", "Use linear steps", Setting(SetAstp), true);
    optMenu->addSeparator();
    istp = Item(optMenu, "istp", "Max-initial stepsize", Setting(SetIstp));
    fstp = Item(optMenu, "fstp", "Stepsize if optimized", Setting(SetFstp));

    QMenu* itsMenu = s->addMenu(QStringLiteral("&ItsHF settings"));
    const QString itsCaption[] = {"", "use VOACAP model", "use ICEPAC model", "use REC533 model"};
    for (int n = 1; n <= 3; ++n)
        its[n] = Item(itsMenu, Indexed("its", n), itsCaption[n], Setting(SetIts + n), true);
    itsMenu->addSeparator();
    Title(itsMenu, QStringLiteral("--- Area Coverage ---"));
    const QString areaCaption[] = {"", "Create 'Area' input file", "Calculate Area-plot data",
                                   "Show Area-plot on screen"};
    // Ids are the base plus 1 to 3, so a new entry needs its caption, a free id after the last one
    // and room in the member array.
    for (int n = 1; n <= 3; ++n)
        area[n] = Item(itsMenu, Indexed("area", n), areaCaption[n], Setting(SetArea + n), true);
    itsMenu->addSeparator();
    Title(itsMenu, QStringLiteral("---  Point-to-Point  ---"));
    const QString ptpCaption[] = {"", "Create 'Point' input file", "Calculate 'Point' plot data",
                                  "Show 'Point' plots on screen"};
    for (int n = 1; n <= 3; ++n)
        ptp[n] = Item(itsMenu, Indexed("ptp", n), ptpCaption[n], Setting(SetPtp + n), true);

    QMenu* otherMenu = s->addMenu(QStringLiteral("Other settings"));
    fast = Item(otherMenu, "fast", "Fast / (auto) draw", Setting(SetFast), true);
    mnlin = Item(otherMenu, "mnlin", "Low-value LIN scale", Setting(SetMnlin));
    mnlog = Item(otherMenu, "mnlog", "Low-value LOG scale", Setting(SetMnlog));

    QMenu* dirMenu = s->addMenu(QStringLiteral("&Folders"));
    notep = Item(dirMenu, "notep", "Notepad editor", Setting(SetNotep));
    wpad = Item(dirMenu, "wpad", "Wordpad editor", Setting(SetWpad));
    itsd = Item(dirMenu, "itsd", "ItsHF folder", Setting(SetItsd));
    gplot = Item(dirMenu, "gplot", "GnuPlot folder", Setting(SetGplot));
    nwp = Item(dirMenu, "nwp", "NecWin+ folder", Setting(SetNwp));
}

void M::BuildRunHelpMenus() {
    // The counterpart of Setting for this menu: the id goes straight to RunMenuClick at the click.
    auto runItem = [](int item) { return [item] { RunMenuClick(item); }; };
    more = MenuBar()->addMenu(QStringLiteral("&Run"));
    build[1] = Item(more, "build(1)", "Geometry builder", runItem(RunBuild));
    View = Item(more, "View", "Picture viewer", runItem(RunView));
    more->addSeparator();
    const QString runCaption[] = {"", "ItsHF area coverage", "ItsHF point to point", "ItsHF antenne view"};
    for (int n = 1; n <= 3; ++n) run[n] = Item(more, Indexed("run", n), runCaption[n], runItem(RunIts + n));
    more->addSeparator();
    MnuUtil = Item(more, "MnuUtil", "ItsHF colors and scaling", runItem(RunUtil));

    auto helpItem = [](int item) { return [item] { HelpMenuClick(item); }; };
    hlp = MenuBar()->addMenu(QStringLiteral("&Help"));
    const QString helpCaption[] = {"GENERAL HELP         F1", "Getting started", "NEC user manual",
                                   "NEC short reference"};
    // This group counts from 0, so its first entry has the id HelpGeneral, the same one the loop
    // passes to HelpMenuClick for F1. The F1 in the caption is text only; no shortcut is set here.
    for (int n = 0; n < 4; ++n)
        help[n] = Item(hlp, Indexed("help", n), helpCaption[n], helpItem(HelpGeneral + n));
    hlp->addSeparator();
    Mnu3DX = Item(hlp, "Mnu3DX(4)", "Test DirectX version", helpItem(Help3DX));
    hlp->addSeparator();
    MnuAbo[0] = Item(hlp, "MnuAbo(0)", "Check for updates", helpItem(HelpUpdates));
    MnuAbo[1] = Item(hlp, "MnuAbo(1)", "About Zemio", helpItem(HelpAbout));
}
