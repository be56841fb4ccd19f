// The geometry window's command loop: every code that reaches the window
// while it runs, what it does to the display state, and how the loop goes on.
#include <QAction>
#include <cmath>
#include <string>

#include "export/FrmCap.h"
#include "model/DeckView.h"
#include "model/GeoFields.h"
#include "model/GeoValid.h"
#include "model/PrepDeck.h"
#include "model/ReadInp.h"
#include "model/SegCheck.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/EventPump.h"
#include "shell/FrmCol.h"
#include "shell/St.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Vector.h"
#include "shell/lib/WinSys.h"
#include "views/geometry/G.h"

namespace {

constexpr int kCode = 114;
constexpr int kStepMs = 20;
constexpr int kRotateStep = 5;  // degrees per arrow key
constexpr int kZoomDrag = 10;   // user units of both-button drag that make one zoom step
constexpr double kPatSizeStep = 1.2;
constexpr double kCurHeightStep = 1.1;

enum Code {
    kRedraw = 13,
    kPageUp = 33,
    kPageDown = 34,
    kHome = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kDigit0 = 48,
    kDigit7 = 55,
    kDigit9 = 57,
    kKeyA = 65,
    kKeyD = 68,
    kKeyE = 69,
    kKeyF = 70,
    kKeyG = 71,
    kKeyH = 72,
    kKeyI = 73,
    kKeyJ = 74,
    kKeyK = 75,
    kKeyN = 78,
    kKeyO = 79,
    kKeyQ = 81,
    kKeyS = 83,
    kKeyT = 84,
    kKeyU = 85,
    kKeyV = 86,
    kKeyW = 87,
    kKeyX = 88,
    kShiftY = 289,
    kCtrlLeft = 437,
    kCtrlUp = 438,
    kCtrlRight = 439,
    kCtrlDown = 440,
    kCtrlP = 480,
    kCtrlQ = 481,
    kAltHome = 836,
    kAlt0 = 848,
    kAlt9 = 857,
    kMouseDrag = 1100,
};

// A log or input file in the text viewer, or why not (also for no path: a
// log that is not the model's own).
void ShowLog(const std::string& path) {
    if (FilExist(path))
        WordPad(path);
    else
        MsgOut("Logfile not (yet) available");
}

// The geometry check on the deck's wires: after a run the deck is read
// again first (and stays in deck form; its view reset waits for the next
// entry).
void CheckGeometry() {
    if (OutLoaded != 0) ReadInp(0);
    St::Load().show();
    const bool clean = GeoValid();
    St::Unload();
    platform::PumpEvents();
    if (clean)
        MsgOut("No geometry warnings found.");
    else
        Notepad(ModelDir + ModelName + ".log");
}

// The symbol log of the current model.
void ConvertSymbols() {
    const int mode = GenMode;
    GenMode = 0;
    SyConv(ModelDir, ModelName + ModelExt, "");
    GenMode = mode;
    ShowLog(RootDir + "out/symbol.log");
}

}  // namespace

void G::RunLoop() {
    for (;;) {
        WaitKey(kStepMs);
        Then then = Then::Redispatch;
        while (then == Then::Redispatch) {
            const int code = KeyQueue[0];
            if (IsHandOver(code)) return;
            G* window = IfLoaded();
            // A closed window draws nothing; the loop waits for a hand-over.
            then = window ? window->Command(code) : Then::FullRedraw;
        }
        if (then == Then::Leave) return;
        G* window = IfLoaded();
        if (!window) continue;
        if (then == Then::Refresh && !window->Refresh()) continue;
        window = IfLoaded();
        if (!window) continue;
        window->Draw(0, then != Then::Redraw || FastRedraw == 0);
        State().FullDraw = -1;
    }
}

G::Then G::Leave(int code) {
    KeyQueue[0] = code;
    return Then::Leave;
}

G::Then G::Command(int code) {
    GeoView& view = State().View;
    switch (code) {
        case kLeft:
            view.RotateKey(0, -kRotateStep);
            return Then::Redraw;
        case kRight:
            view.RotateKey(0, kRotateStep);
            return Then::Redraw;
        case kUp:
            view.RotateKey(kRotateStep, 0);
            return Then::Redraw;
        case kDown:
            view.RotateKey(-kRotateStep, 0);
            return Then::Redraw;
        case kCtrlLeft:
        case kCtrlRight:
        case kCtrlUp:
        case kCtrlDown: {
            static const GeoView::Shift shifts[] = {GeoView::Shift::Left, GeoView::Shift::Up,
                                                    GeoView::Shift::Right, GeoView::Shift::Down};
            view.ShiftQuarter(shifts[code - kCtrlLeft], fre->isChecked());
            return fre->isChecked() ? Then::Refresh : Then::Redraw;
        }
        case kPageUp:
        case kPageDown:
            return Zoom(code);
        case kHome:
            GeoViewReset = -1;
            return Leave(kCode);
        case kRedraw:
            return Then::Refresh;
        case kMouseDrag:
            return MouseDrag();
        case kAltHome: {
            const int row = State().SelWire;
            if (row <= 0) return Then::Redraw;  // nothing selected, nothing moves
            view.CentreOn(
                Vector::VecScl(0.5, Vector::VecAdd(Vector::WirEnd(row, 1), Vector::WirEnd(row, 2))));
            return Then::Redraw;
        }
        case kKeyX:
            PolarNotation = PolarNotation != 0 ? 0 : -1;
            return Then::Refresh;
        case kDigit9:
            SegCheck(code - kDigit0);
            return Then::Redraw;
        case kKeyQ:
            CheckGeometry();
            return Then::Redraw;
        case kKeyA:
            ShowLog(PrepLogOf(PrepLog::Autoseg));
            return Then::Redraw;
        case kKeyK:
            ShowLog(PrepLogOf(PrepLog::Taperfix));
            return Then::Redraw;
        case kKeyD:
            ShowLog(RootDir + "out/" + ShortName(ModelName) + ".inp");
            return Then::Redraw;
        case kShiftY:
            ConvertSymbols();
            Reload = 1;
            return Leave(ActWin);
        case kKeyI:
            if (OutLoaded == 0) return Then::Redraw;
            Reload = 1;
            return Leave(ActWin);
        case kKeyO:
            if (OutLoaded == -1) return Then::Redraw;
            Reload = -1;
            return Leave(ActWin);
        case kCtrlP:
            FrmCap::Load().ShowNormal();
            return Then::Redraw;
        case kCtrlQ:
            FrmCol::Show();
            return Then::Redraw;
        default:
            break;
    }
    if (code >= kDigit0 && code <= kDigit7) {
        SegCheck(code - kDigit0);
        return Then::Redraw;
    }
    if (code >= kAlt0 && code <= kAlt9) {
        ReadColors(code);
        return Then::Refresh;
    }
    return ToggleOption(code);
}

// The display options: each toggles a tick of the menus.
G::Then G::ToggleOption(int code) {
    const auto toggle = [](QAction* item) { item->setChecked(!item->isChecked()); };
    switch (code) {
        case kKeyE:  // open ends and junctions are known only from engine output
            ends->setChecked(!ends->isChecked() && OutLoaded != 0);
            break;
        case kKeyJ:
            junc->setChecked(!junc->isChecked() && OutLoaded != 0);
            break;
        case kKeyS:
            toggle(segments);
            break;
        case kKeyW:
            toggle(loads);
            break;
        case kKeyN:
            toggle(MnuNum[0]);
            MnuNum[1]->setChecked(false);
            break;
        case kKeyT:
            toggle(MnuNum[1]);
            MnuNum[0]->setChecked(false);
            break;
        case kKeyV:
            GeoFields.SgeoChecked = !GeoFields.SgeoChecked;
            break;
        case kKeyH:
            toggle(MPE);
            break;
        case kKeyG:
            toggle(MnuOri);
            break;
        case kKeyU:
            toggle(MnuTrad);
            break;
        case kKeyF:
            toggle(fre);
            break;
        default:
            return MoreCommand(code);
    }
    return Then::Redraw;
}

// A mouse drag: the pending rotation and pan, and a zoom step once the
// both-button drag has gone far enough.
G::Then G::MouseDrag() {
    GeoView& view = State().View;
    const bool fixedCentre = fre->isChecked();
    if (MouseRot.the != 0 || MouseRot.phi != 0) {
        view.RotateMouse(MouseRot.the, MouseRot.phi);
        MouseRot = {};
    }
    if (MousePan.x != 0 || MousePan.y != 0) {
        view.PanMouse(MousePan.x, MousePan.y, fixedCentre);
        // The user point under the unmoved mouse has moved with the pan.
        if (fixedCentre) {
            MousePt.x += MousePan.x;
            MousePt.y -= MousePan.y;
        }
        MousePan = {};
    }
    if (std::abs(MouseZoom) > kZoomDrag) {
        KeyQueue[0] = MouseZoom > 0 ? kPageDown : kPageUp;
        MouseZoom = 0;
        return Then::Redispatch;
    }
    return fixedCentre ? Then::FullRedraw : Then::Redraw;
}

// PgUp and PgDn enlarge and reduce what is shown: the field overlay, else
// the current display, else the whole picture.
G::Then G::Zoom(int code) {
    GeoDisplay& s = State();
    const bool in = code == kPageUp;
    if (pattern->isChecked())
        s.PatSize = in ? s.PatSize * kPatSizeStep : s.PatSize / kPatSizeStep;
    else if (s.CurMode > 0)
        s.CurHeight = in ? s.CurHeight * kCurHeightStep : s.CurHeight / kCurHeightStep;
    else if (in)
        s.View.ZoomIn();
    else
        s.View.ZoomOut();
    return Then::Refresh;
}
