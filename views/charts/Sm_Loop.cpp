// The Smith chart's display routine: the full pass (background when asked
// for, then the overlay), the overlay pass, and the command loop with every
// code that reaches the window while it runs.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>

#include "export/FrmCap.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/PicBox.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "views/charts/Sm.h"
#include "views/charts/lib/SmithOverlay.h"
#include "views/charts/lib/Touchstone.h"

namespace {

constexpr int kCode = 122;
constexpr int kStepMs = 20;
constexpr int kMaxMove = 99;  // line-move steps of 0.005 wavelength

enum Code {
    kHome = 36,
    kLeft = 37,
    kRight = 39,
    kIns = 45,
    kDel = 46,
    kKeyG = 71,
    kKeyS = 83,
    kKeyX = 88,
    kMoveGen = 237,
    kMoveLoad = 239,
    kAddPoint = 245,
    kRemovePoint = 246,
    kShiftS = 283,
    kCtrlLeft = 437,
    kCtrlRight = 439,
    kCtrlP = 480,
    kMouseMove = 1100,
};

// What one call of DisSmith keeps: the label scale (RefImpedance or 1) and
// the line move.
struct CallState {
    int scale = 50;
    int moveSteps = 0;
};

// Kept between calls.
int SmithCur = 0;
double SwrCircle = 0;
int BackgroundScale = 0;  // the label scale the kept background was drawn with

void OverlayPass(Sm& w, const CallState& call) {
    w.norm->setChecked(call.scale == 1);
    w.cart->setChecked(PolarNotation != -1);
    w.grid->setChecked(SmithCoarse != 0);
    SmithPass pass;
    pass.points = SmithRows();
    pass.nrSteps = SweepSteps();
    pass.cur = SmithCur;
    pass.freq0 = Freq;
    pass.swr = SwrCircle;
    pass.moveSteps = call.moveSteps;
    pass.z0 = RefImpedance;
    pass.polar = PolarNotation;
    SmithReadout readout;
    w.DrawOverlay(SmithOverlayItems(pass, readout));
    w.TxtFr->setText(QString::fromStdString(readout.fr));
    w.TxtZ1a->setText(QString::fromStdString(readout.z1a));
    w.TxtZ1b->setText(QString::fromStdString(readout.z1b));
    w.TxtR->setText(QString::fromStdString(readout.r));
    w.txtZ2->setText(QString::fromStdString(readout.z2));
    for (QLabel* label : {w.TxtFr, w.TxtZ1a, w.TxtZ1b, w.TxtR, w.txtZ2}) label->adjustSize();
    w.txtZ2->setVisible(readout.showZ2);
}

// False when the window went away while events ran.
bool FullPass(const CallState& call) {
    QPointer<Sm> w = Sm::IfLoaded();
    if (!w) return false;
    if (SmithGridOk != -1) {
        SmithGridOk = -1;
        w->setWindowTitle(QStringLiteral("Smith Chart: Loading data..."));
        w->DrawBackground(call.scale);
        BackgroundScale = call.scale;
        platform::PumpEvents();
        if (!w) return false;
        // The run whose steps show, and a computation of it the sweep does
        // not hold.
        const std::string apart = StepApartText();
        w->setWindowTitle(
            QString::fromStdString(WithRun("Smith Chart (F11)") + (apart.empty() ? "" : " - " + apart)));
        w->MnuV->menuAction()->setEnabled(SrcCnt > 1);
        SwrCircle = 0;
        SmithCur = SweepSteps() > 0 ? 1 : 0;
    }
    OverlayPass(*w, call);
    return true;
}

// Ins: the impedance typed in, the one under the mouse proposed. False when
// an answer was empty.
bool AskPoint() {
    const char* const prompts[] = {"Real part", "Imag. part"};
    double* const values[] = {&MousePt.x, &MousePt.y};
    for (int i = 0; i < 2; ++i) {
        const std::string answer = platform::InputBox(prompts[i], "", FmtNumNear(*values[i], 4));
        if (answer.empty()) return false;
        *values[i] = Val(answer);
    }
    return true;
}

void AddPoint() {
    if (SmithCnt >= SmithCapacity()) return;
    ++SmithCnt;
    const int src = SmithColumn();
    FreqTab.ZRe(SmithCnt, src) = MousePt.x;
    FreqTab.ZIm(SmithCnt, src) = MousePt.y;
    FreqTab.Eff[SmithCnt] = -1;
    FreqTab.StepFreq[SmithCnt] = 0;
    SmithCur = SmithCnt;
}

// Acts on a code of the chart's own; the pass after it draws the background
// anew where a code (Home, G) or a resize asked for it.
void Command(int code, CallState& call) {
    if (code == kMouseMove) code = MousePt.x < 0 ? kLeft : kRight;
    switch (code) {
        case kHome:
            call.scale = call.scale == RefImpedance ? 1 : RefImpedance;
            SmithGridOk = 0;
            return;
        case kLeft:
            if (SmithCnt > 0) --SmithCur;
            if (SmithCur < (SmithCnt == 0 ? 0 : 1)) SmithCur = SmithCnt;
            return;
        case kRight:
            if (SmithCnt > 0) ++SmithCur;
            if (SmithCur > SmithCnt) SmithCur = SmithCnt == 0 ? 0 : 1;
            return;
        case kIns:
            if (!AskPoint()) return;
            AddPoint();
            return;
        case kAddPoint:
            AddPoint();
            return;
        case kDel:
        case kRemovePoint:
            if (SmithCnt > SweepSteps()) --SmithCnt;
            SmithCur = SmithCnt;
            return;
        case kMoveGen:
            call.moveSteps = call.moveSteps >= kMaxMove ? 0 : call.moveSteps + 1;
            return;
        case kMoveLoad:
            call.moveSteps = call.moveSteps <= 0 ? kMaxMove : call.moveSteps - 1;
            return;
        case kKeyS: {
            const std::string answer =
                platform::InputBox("Value for SWR circle\n(zero to clear)", "", FmtNumNear(SwrCircle, 3));
            SwrCircle = Val(answer);
            return;
        }
        case kShiftS:
            SwrCircle = MousePt.x;
            return;
        case kKeyX:
            PolarNotation = PolarNotation != 0 ? 0 : -1;
            return;
        case kKeyG:
            SmithCoarse = SmithCoarse != 0 ? 0 : -1;
            SmithGridOk = 0;
            return;
        case kCtrlRight:
            SrcSel = SrcSel + 1 > SrcCnt ? 1 : SrcSel + 1;
            return;
        case kCtrlLeft:
            SrcSel = SrcSel - 1 < 1 ? std::max(1, SrcCnt) : SrcSel - 1;
            return;
        case kCtrlP:
            FrmCap::Load().ShowNormal();
            return;
        default:  // 13, 490 and every other code only draw again
            return;
    }
}

void RunLoop(CallState& call) {
    for (;;) {
        WaitKey(kStepMs);
        const int code = KeyQueue[0];
        // A background asked for anew (the window resized while a code
        // waited) is drawn by the next pass, also before another window
        // takes control.
        if (IsHandOver(code)) {
            if (SmithGridOk == 0 && code != kCode) FullPass(call);
            break;
        }
        // A closed window draws nothing; the loop waits for a hand-over.
        if (!Sm::IfLoaded()) continue;
        Command(code, call);
        FullPass(call);
    }
    if (Sm* w = Sm::IfLoaded()) w->Pic->unsetCursor();
}

}  // namespace

void RedrawSmith() {
    SmithGridOk = 0;
    CallState call;
    call.scale = RefImpedance;
    FullPass(call);
}

void DisSmith(int& mode) {
    if (mode == 0) ActWin = kCode;
    CallState call;
    call.scale = RefImpedance;
    // A new call labels the grid in ohm again: a background left normalised
    // by the call before is drawn anew.
    if (BackgroundScale != call.scale) SmithGridOk = 0;
    if (Sm* w = Sm::IfLoaded()) {
        if (w->WindowState() == Sm::Minimized) w->SetWindowState(Sm::Normal);
        w->Pic->setCursor(Qt::CrossCursor);
        if (!FullPass(call)) return;
    }
    if (mode != 0) return;
    RunLoop(call);
}
