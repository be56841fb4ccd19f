// The menus of the geometry window. Every item posts the code of its key, so
// that a menu choice and its key stroke reach the window's loop alike; the
// loop decides the ticks. Only "Set auto geo-check" and the colour items
// of the Currents and Far-field menus tick themselves.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "shell/MenuItems.h"
#include "shell/lib/Mailbox.h"
#include "views/geometry/G.h"

// An item under its control name that posts code; the loop ticks it.
QAction* G::Item(QMenu* menu, const char* name, const char* caption, int code, bool checkable) {
    // Code() is the window's own mailbox accessor, handed to CodeItem with every item, so all
    // items built here post to the same place.
    return CodeItem(menu, name, caption, Code(), code, checkable);
}

// Fills the window's menu and item pointers in the order the menus stand on the bar. Code that
// reads or ticks an item through its member has to run after this, because the pointers get their
// objects here.
void G::BuildMenus() {
    QMenuBar* bar = MenuBar();
    // The captions pad their key names with spaces, so where the key column falls depends on this
    // font.
    bar->setFont(font());
    const bool tick = true;

    showMenu = TopMenu(bar, "show", "&Show");
    // An unmodified letter key posts the code of its capital: 73 for 'I', 79 for 'O'. The number
    // and the key named in the caption are separate arguments, so a changed key needs both edited.
    inp = Item(showMenu, "inp", "Input file                  'I'", 73);
    out = Item(showMenu, "out", "Output file               'O'", 79);
    showMenu->addSeparator();
    MnuNum[0] = Item(showMenu, "MnuNum(0)", "Wire numbers         'N'", 78, tick);
    MnuNum[1] = Item(showMenu, "MnuNum(1)", "Tag-numbers          'T'", 84, tick);
    ends = Item(showMenu, "ends", "Open ends             'E'", 69, tick);
    junc = Item(showMenu, "junc", "Junctions (>2)         'J'", 74, tick);
    segments = Item(showMenu, "segments", "Segments               'S'", 83, tick);
    loads = Item(showMenu, "loads", "Struc/Wire load     'W'", 87, tick);
    showMenu->addSeparator();
    pattern = Item(showMenu, "pattern", "Near/Far field          'R'", 82, tick);
    exp = showMenu->addMenu(QStringLiteral("Povray"));
    // The name goes on the submenu's action, which is the entry shown in the Show menu, and not on
    // the QMenu itself.
    exp->menuAction()->setObjectName(QStringLiteral("exp"));
    // A modifier adds a fixed amount to the key's code: Shift 200, Ctrl 400, Alt 800. Shift+G is
    // 200 + 71 = 271, and Ctrl+P below is 400 + 80 = 480.
    ShG = Item(exp, "ShG", "Export Structure 'Shift+G'", 271);
    ShR = Item(exp, "ShR", "Export Far-field   'Shift+R'", 282);
    showMenu->addSeparator();
    print = Item(showMenu, "print", "Print                    'Ctrl+P'", 480);
    MnuColr = Item(showMenu, "MnuColr", "Change colors     'Ctrl+Q'", 481);

    view = TopMenu(bar, "view", "&View");
    res = Item(view, "res", "Reset                 'Home'", 36);
    fre = Item(view, "fre", "Fix rot-center      'F'", 70, tick);
    // The one item that starts ticked; the other checkable items get no tick while the menus are
    // built.
    fre->setChecked(true);
    view->addSeparator();
    zoomin = Item(view, "zoomin", "Zoom in          'Pg up'", 33);
    zoomout = Item(view, "zoomout", "Zoom out        'Pg down'", 34);
    shiftleft = Item(view, "shiftleft", "Shift Left         'Ctrl+Left'", 437);
    shiftright = Item(view, "shiftright", "Shift right        'Ctrl+Right'", 439);
    shiftup = Item(view, "shiftup", "Shift up           'Ctrl+Up'", 438);
    shiftdown = Item(view, "shiftdown", "Shift down      'Ctrl+Down'", 440);
    view->addSeparator();
    dbg = Item(view, "dbg", "Last NEC-input         'D'", 68);
    aseg = Item(view, "aseg", "Auto-segm. log         'A'", 65);
    srad = Item(view, "srad", "Step-rad. log            'K'", 75);
    MnuSY = Item(view, "MnuSY", "SYmbol conversion  Shft+Y", 289);

    ch_ = TopMenu(bar, "ch_", "V&alidate");
    mnu_Rgeo = Item(ch_, "mnu_Rgeo", "Run geometry check   'Q'", 81);
    mnu_Sgeo = Item(ch_, "mnu_Sgeo", "Show geo-check         'V'", 86, tick);
    // Made without Item because it has no key and posts no code; its click goes straight to the
    // handler.
    mnu_Ageo = ch_->addAction(QStringLiteral("Set auto geo-check"));
    mnu_Ageo->setObjectName(QStringLiteral("mnu_Ageo"));
    mnu_Ageo->setCheckable(true);
    // Qt flips a checkable action before it emits triggered. Flipping it back first lets
    // mnu_Ageo_Click start from the state before the click. setChecked does not emit triggered, so
    // the handler is not entered again.
    connect(mnu_Ageo, &QAction::triggered, this, [this] {
        mnu_Ageo->setChecked(!mnu_Ageo->isChecked());
        mnu_Ageo_Click();
    });
    ch_->addSeparator();
    ch9 = Item(ch_, "ch9", "Run segment checks   '9'", 57);
    ch_->addSeparator();
    // The position in this list is the check's number: it picks the Ch item and the digit posted,
    // so reordering the captions would detach them from their keys.
    static const char* const checks[] = {
        "Show all seg-checks   '0'",    "Segm. L(ength)            '1'", "Segm. R(adius)            '2'",
        "Segm. Len / Rad         '3'",  "Junc. L big / L small    '4'",  "Junc. R big / R small   '5'",
        "Junc. Len / Rad          '6'", "Surface-patch area      '7'",
    };
    // The code is the digit's character code, '0' + i: Ch[3] posts 51, the key '3'. The buffer
    // from toUtf8 lives until the end of the statement, long enough for the call.
    for (int i = 0; i < 8; ++i)
        Ch[i] = Item(ch_, Indexed("Ch", i).toUtf8().constData(), checks[i], '0' + i, tick);

    m_cur = TopMenu(bar, "m_cur", "&Currents");
    static const char* const currents[] = {"Current magnitude   'C'", "Phase only               'P'",
                                           "Current+Phase         'B'", "Current real              'Y'",
                                           "Current imaginary     'Z'"};
    // Runs parallel to the captions above, while curr counts from 1: curr[3] takes entry 2 of
    // both, "Current+Phase" and 66, the key 'B'.
    static const int currentKeys[] = {67, 80, 66, 89, 90};
    for (int i = 1; i <= 5; ++i)
        curr[i] =
            Item(m_cur, Indexed("curr", i).toUtf8().constData(), currents[i - 1], currentKeys[i - 1], tick);
    m_cur->addSeparator();
    static const char* const currentColours[] = {"Magnitude as color   'M'", "Phase as color '     Shift+P"};
    // The keys 'M' and Shift+P are named in the Far-field menu too, so these items hand their own
    // index to a handler instead of posting a code.
    for (int i = 1; i <= 2; ++i) {
        rgb[i] = m_cur->addAction(QString::fromUtf8(currentColours[i - 1]));
        rgb[i]->setObjectName(Indexed("rgb", i));
        rgb[i]->setCheckable(true);
        // The index is captured by value because the loop variable is gone by the time the item is
        // clicked. As with the auto geo-check, Qt's flip is undone before the handler runs.
        connect(rgb[i], &QAction::triggered, this, [this, i] {
            rgb[i]->setChecked(!rgb[i]->isChecked());
            rgb_Click(i);
        });
    }
    m_cur->addSeparator();
    MnuOri = Item(m_cur, "MnuOri", "Change orientation   'G'", 71, tick);
    MnuTrad = Item(m_cur, "MnuTrad", "Use traditional disp.  'U'", 85, tick);
    m_cur->addSeparator();
    cpup = Item(m_cur, "cpup", "Incr. Log-factor   'Alt+Pg up'", 833);
    cpdn = Item(m_cur, "cpdn", "Decr. log-factor   'Alt+Pg down'", 834);

    far = TopMenu(bar, "far", "&Far-field");
    // Posts the same code as nnxt in the Near-field menu, as previous does with nprv and gridtype
    // with XYZplan. The loop cannot tell from the code which menu was used.
    next = Item(far, "next", "Next pattern           '>'", 190);
    previous = Item(far, "previous", "Previous pattern     '<'", 188);
    gridtype = Item(far, "gridtype", "Change grid           'Spacebar'", 32);
    linlog = Item(far, "linlog", "Linear/ARRL          'L'", 76);
    far->addSeparator();
    static const char* const fieldColours[] = {
        "Gain as color          'M'", "Tilt/Phase               Shift+P",
        "Axial-ratio                Shift+A", "Sense                     Shift+S"};
    for (int i = 1; i <= 4; ++i) {
        Frgb[i] = far->addAction(QString::fromUtf8(fieldColours[i - 1]));
        Frgb[i]->setObjectName(Indexed("Frgb", i));
        Frgb[i]->setCheckable(true);
        // Same pattern as the rgb items: restore the tick, then let Frgb_Click act on item 1 to 4.
        connect(Frgb[i], &QAction::triggered, this, [this, i] {
            Frgb[i]->setChecked(!Frgb[i]->isChecked());
            Frgb_Click(i);
        });
    }
    far->addSeparator();
    decrease = Item(far, "decrease", "Decrease lines       'Ctrl+Pg down'", 434);
    increase = Item(far, "increase", "Increase lines         'Ctrl+Pg up'", 433);

    Near = TopMenu(bar, "Near", "&Near-field");
    nnxt = Item(Near, "nnxt", "Next pattern                   '>'", 190);
    nprv = Item(Near, "nprv", "Previous pattern             '<'", 188);
    Near->addSeparator();
    XYZplan = Item(Near, "XYZplan", "3D or 2D X/Y/Z plane   'Spacebar'", 32);
    nxtXYZ = Item(Near, "nxtXYZ", "Next Z,Y or X coord.      'Shift+Right'", 239);
    prvXYZ = Item(Near, "prvXYZ", "Prev Z, Y or X coord.     'Shift+Left'", 237);
    Near->addSeparator();
    MPE = Item(Near, "MPE", "Show MPE colors          'H'", 72, tick);

    MnuWir = TopMenu(bar, "MnuWir", "Wir&e");
    id[0] = Item(MnuWir, "id(0)", "Identify W/S      '?'", 191);
    id[1] = Item(MnuWir, "id(1)", "Identify Tag     'Shift+?'", 391);
    nxtseg = Item(MnuWir, "nxtseg", "Next                'Alt+Right'", 839);
    prvseg = Item(MnuWir, "prvseg", "Previous          'Alt+Left'", 837);
    censeg = Item(MnuWir, "censeg", "Set as Center  'Alt+Home'", 836);
    cart = Item(MnuWir, "cart", "Polar/Cartes.     'X'", 88, tick);

    gpl = TopMenu(bar, "gpl", "&Plot");
    // These items name no key. They post 1 to 4, below every other code used in these menus, the
    // lowest of which is 32.
    static const char* const plots[] = {"Magnitude", "Phase", "Reel-part", "Imag-part"};
    for (int i = 1; i <= 4; ++i)
        plot[i] = Item(gpl, Indexed("plot", i).toUtf8().constData(), plots[i - 1], i);
}
