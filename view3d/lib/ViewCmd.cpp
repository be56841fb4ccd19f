/*
 * Turns a command code into changes of the view record, the control record and the pending drags,
 * and tells the caller whether to draw a frame, rebuild, reset or leave. ViewCommand tries the
 * leaving codes first, then the letters in ViewLetter, then its own switch. The commands change
 * lists, check boxes and the ScrLogi bar through the ViewHost, so that a window can run its
 * handlers, but write camera values, sizes and the pattern column directly.
 */
#include "view3d/lib/ViewCmd.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Format.h"
#include "shell/lib/TypedAsk.h"
#include "shell/lib/Units.h"

int RotCenter = 0;
Vec3F PendingCentre{};
double ViewClockShift = 0;
double IdleStart = 0;

namespace {

using Ctl = ViewHost::Ctl;

constexpr int kArrowStep = 5;  // degrees
// An NfMax of exactly this value counts as not yet set; NearMaximum then replaces it by the
// field's own maximum.
constexpr double kNoNfMax = 1e6;

// The default branch answers CmbPlane for a check box or the bar too, so ask IsList first unless
// the control is known to be a list.
ListCtl& List(Ctl c) {
    switch (c) {
        case Ctl::CmbGeo:
            return Ctl3D.CmbGeo;
        case Ctl::CmbCur:
            return Ctl3D.CmbCur;
        case Ctl::CmbPat:
            return Ctl3D.CmbPat;
        case Ctl::CmbCol:
            return Ctl3D.CmbCol;
        case Ctl::CmbFil:
            return Ctl3D.CmbFil;
        default:
            return Ctl3D.CmbPlane;
    }
}

bool IsList(Ctl c) { return c != Ctl::ChkAxis && c != Ctl::ChkLog && c != Ctl::ScrLogi; }

// "wire" in deck mode, "segment" once the engine output is loaded.
std::string RowWord() { return OutLoaded != 0 ? "segment" : "wire"; }

// An input box's answer as a row number from 1 to WirCnt; 0 for an empty
// answer or 0 (which change nothing).
int AskRow(const std::string& prompt, int current) {
    const TypedRange rows{PromptName(prompt), 0, double(WirCnt), false, true};
    return static_cast<int>(AskTyped(prompt, "", std::to_string(current), rows).value_or(0));
}

// Row 0 means that no wire is identified, so stepping onto it calls nothing.
void Identify(ViewHost& host) {
    if (Ctl3D.IdentNr > 0) host.ShowWire();
}

// PgUp / PgDn (and the window's ">" / "<"): the pattern, the current
// display or the zoom, whichever the view shows.
void ScaleStep(bool up) {
    // The pattern comes first: with a far-field pattern shown, the current display and the zoom
    // stay as they are.
    if (Ctl3D.CmbPat.Index > 0 && PatKind >= 0) {
        ViewRec.PatSize = up ? ViewRec.PatSize * 1.2 : ViewRec.PatSize / 1.2;
    } else if (Ctl3D.CmbGeo.Index == 5 && Ctl3D.CmbCur.Index < 3) {
        ViewRec.CurHeight = up ? ViewRec.CurHeight * 1.1 : ViewRec.CurHeight / 1.1;
    } else {
        // Zooming in shrinks the span, because the scene scale is 2 / ViewSpan: a span of 4 gives
        // 0.5, a span of 2 gives 1.
        ViewRec.ViewSpan = up ? SpanStepDown(ViewRec.ViewSpan) : SpanStepUp(ViewRec.ViewSpan);
        Ctl3D.ScrRad.Min = -1;
    }
}

// "." / ">" and "," / "<": the next or previous pattern column, wrapping
// within the far field's five columns, the compared patterns, or the near
// field's four components.
void StepColumn(int delta) {
    // With three compared patterns, column 3 steps forward to 4 and wraps to 1, and column 1 steps
    // back to 0 and wraps to 3.
    const int last = PatKind < 0 ? 4 : (CmpCount > 0 ? CmpCount : 5);
    CurPat += delta;
    if (CurPat > last) CurPat = 1;
    if (CurPat < 1) CurPat = last;
}

// Del ("Maxi."): the upper clip of the near-field scale.
void NearMaximum() {
    if (PatKind >= 0 || PntCnt <= 0) return;
    // CurPat may still be 5 from the far field, while the near field has four components.
    const int c = std::clamp(CurPat, 1, 4);
    const double m = MinD(Ctl3D.NfMax, NearFld.Ext(c, 4));
    if (Ctl3D.NfMax == kNoNfMax) Ctl3D.NfMax = m;
    // An empty answer, Cancel or 0 gives the largest value.
    const char* const prompt = "Maximize field-strength to: ";
    const double answer =
        AskTyped(prompt, "", FmtNum(Ctl3D.NfMax, 5), {PromptName(prompt), 0, kLargestTyped}).value_or(0);
    Ctl3D.NfMax = answer != 0 ? answer : m;
    // A limit below m also sets the scale factor: with m = 50, an answer of 20 sets it to 0.5,
    // while 50 or more leaves it alone.
    if (Ctl3D.NfMax < m) Ctl3D.NfScaleK = 0.5;
}

// Letter commands that pick a structure or pattern view.
bool ViewLetter(int code, ViewHost& host) {
    const bool pattern = Ctl3D.CmbPat.Index > 0;
    // CmbGeo toggles between 5 and 1, so a letter pressed while the currents show goes back to
    // entry 1; CmbCur is set either way.
    auto currents = [&](int cur) {
        SetCmb(host, Ctl::CmbGeo, 5, 1);
        host.Set(Ctl::CmbCur, cur);
    };
    auto colours = [&](int fil) {
        SetCmb(host, Ctl::CmbPat, 2, 1);
        host.Set(Ctl::CmbFil, fil);
    };
    // The codes are key codes plus 200 for Shift, 400 for Ctrl or 800 for Alt: P is 80, Shift+P
    // 280 and Ctrl+P 480.
    switch (code) {
        case 66:
            currents(2);
            break;  // B: both
        case 67:
            currents(0);
            break;  // C: magnitude
        case 80:
            currents(1);
            break;  // P: phase
        case 69:
            SetCmb(host, Ctl::CmbGeo, 6, 1);
            break;
        case 71:
            SetCmb(host, Ctl::CmbGeo, 0, 1);
            break;
        case 74:
            SetCmb(host, Ctl::CmbGeo, 7, 1);
            break;
        case 83:
            SetCmb(host, Ctl::CmbGeo, 4, 1);
            break;
        case 87:
            SetCmb(host, Ctl::CmbGeo, 2, 1);
            break;
        case 77:  // M
            if (pattern)
                SetCmb(host, Ctl::CmbPat, 2, 1);
            else
                currents(3);
            break;
        case 280:  // Shift+P
            if (pattern)
                colours(1);
            else
                currents(4);
            break;
        case 265:  // Shift+A
            if (pattern) colours(2);
            break;
        case 283:  // Shift+S
            if (pattern) colours(3);
            break;
        case 82:  // R: a single-cut sweep shows its cuts, else the pattern
            // From entry 0 the list goes to 5 or 1; from another entry it returns to 0.
            SetCmb(host, Ctl::CmbPat, 0, (NrSteps != 0 && PatShape != 0) ? 5 : 1);
            break;
        default:
            return false;
    }
    // A known letter counts as handled even if it changed nothing, such as Shift+A without a
    // pattern, so a rebuild follows.
    return true;
}

}  // namespace

// The value is stored without a range check; keeping it within the list or bar is up to the
// caller.
void ViewHost::Set(Ctl ctl, int value) {
    if (IsList(ctl))
        List(ctl).Index = value;
    else if (ctl == Ctl::ChkAxis)
        Ctl3D.ChkAxis = value != 0;
    else if (ctl == Ctl::ChkLog)
        Ctl3D.ChkLog = value != 0;
    else
        Ctl3D.ScrLogi.Value = value;
}

double ViewNow() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, but its zero is arbitrary, so
    // only differences between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count() + ViewClockShift;
}

void SetCmb(ViewHost& host, Ctl list, int a, int b) {
    const ListCtl& box = List(list);
    if (!box.Enabled) return;
    // With a = 5 and b = 1, index 5 gives 1 and index 0 gives 5. An entry the list does not have
    // leaves it unchanged.
    const int next = box.Index == a ? b : a;
    if (next < box.Count) host.Set(list, next);
}

void ViewReset() {
    // Dropping the accumulated pan lets the centre set below count from the untranslated model;
    // heights of 0 and 10 give a centre at 5.
    ViewRec.WorldMat = MatIdentity();
    Ctl3D.IdentNr = 0;
    RotCenter = 0;
    ViewRec.ViewDist = 5;
    ViewRec.ViewTheta = 80;
    ViewRec.ViewPhi = 280;
    ViewRec.PatSize = 1.4;
    ViewRec.CurHeight = 0.2;
    Ctl3D.CurLogK = 0.5;
    Ctl3D.ScrLogi.Value = 1;
    ViewRec.ViewSpan = SpanStepUp(ModSize);
    PendingCentre = {0, 0, static_cast<float>((ZMin + ZMax) / 2)};
    View3DReset = 0;
    Ctl3D.ScrRad.Min = -1;
    Ctl3D.ScrRad.Max = -1;
}

bool LeavingCode(int code) {
    return code == 27 || (code >= 112 && code <= 123) || code == 479 || code == 483 ||
           (code >= 512 && code <= 515);
}

CmdThen ViewCommand(int code, ViewHost& host, int* slot0) {
    if (LeavingCode(code)) return CmdThen::Leave;
    if (ViewLetter(code, host)) return CmdThen::Rebuild;
    switch (code) {
        case 0:
            // The turn is per frame, not per second: a full circle takes 1800 frames, however long
            // they last.
            if (ViewNow() - IdleStart > 300) ViewRec.ViewPhi += 0.2f;
            return CmdThen::Frame;
        case 37:
            ViewRec.ViewPhi -= kArrowStep;
            return CmdThen::Frame;
        case 39:
            ViewRec.ViewPhi += kArrowStep;
            return CmdThen::Frame;
        case 38:
            ViewRec.ViewTheta += kArrowStep;
            // Keeps the angle within -180 to 180 by a whole turn: 180 + 5 becomes -175.
            if (ViewRec.ViewTheta > 180) ViewRec.ViewTheta -= 360;
            return CmdThen::Frame;
        case 40:
            ViewRec.ViewTheta -= kArrowStep;
            if (ViewRec.ViewTheta < -180) ViewRec.ViewTheta += 360;
            return CmdThen::Frame;
        case 433:
            // Assigned, not added: a zoom still waiting for the next frame is replaced. Negative
            // values bring the camera nearer.
            DragZoom = -0.2;
            return CmdThen::Frame;
        case 434:
            DragZoom = 0.2;
            return CmdThen::Frame;
        case 437:
            DragPan[0] = -0.2f;
            return CmdThen::Frame;
        case 439:
            DragPan[0] = 0.2f;
            return CmdThen::Frame;
        case 438:
            DragPan[1] = 0.2f;
            return CmdThen::Frame;
        case 440:
            DragPan[1] = -0.2f;
            return CmdThen::Frame;
        case 32:
            // The near field cycles through its planes, and max keeps an empty list from dividing
            // by zero; the far field toggles the third slice between 0 and -1.
            if (PatKind < 0)
                host.Set(Ctl::CmbPlane, (Ctl3D.CmbPlane.Index + 1) % std::max(1, Ctl3D.CmbPlane.Count));
            else
                CurSlice[2] = CurSlice[2] != 0 ? 0 : -1;
            break;
        case 65:
            host.Set(Ctl::ChkAxis, Ctl3D.ChkAxis ? 0 : 1);
            break;
        case 76:
            host.Set(Ctl::ChkLog, Ctl3D.ChkLog ? 0 : 1);
            break;
        case 73:  // I: read the deck only
            if (OutLoaded == 0) break;
            // The reload is only requested here; 120 replaces the key's code in the slot, so the
            // main loop finds that command instead.
            Reload = 1;
            *slot0 = 120;
            return CmdThen::Leave;
        case 79:  // O: load as after opening, engine output first
            if (OutLoaded == -1) break;
            Reload = -1;
            *slot0 = 120;
            return CmdThen::Leave;
        case 191:
        case 391: {
            const int row = AskRow(RowWord() + "-number to identify", Ctl3D.IdentNr);
            if (row > 0) Ctl3D.IdentNr = row;
            // Runs after an empty answer too, so the window shows again for the row already
            // identified.
            Identify(host);
            break;
        }
        case 36:
            View3DReset = -1;
            return CmdThen::Reset;
        case 836: {
            const int row = AskRow(RowWord() + " to set as rot-center", Ctl3D.IdentNr);
            // An answer of 0 keeps the present centre; ViewReset is what clears it.
            if (row > 0) RotCenter = row;
            break;
        }
        case 837:
            // Row 0 is part of the cycle: with 12 rows, stepping back goes 1, 0, 12. Without rows
            // it stays at 0.
            if (--Ctl3D.IdentNr < 0) Ctl3D.IdentNr = WirCnt;
            Identify(host);
            break;
        case 839:
            if (++Ctl3D.IdentNr > WirCnt) Ctl3D.IdentNr = 0;
            Identify(host);
            break;
        case 190:
        case 390:
        case 188:
        case 388:
            StepColumn(code == 190 || code == 390 ? 1 : -1);
            // Columns count from 1 and list entries from 0, so column 1 selects entry 0.
            host.Set(Ctl::CmbCol, CurPat - 1);
            break;
        case 833:
            host.Set(Ctl::ScrLogi, MinI(Ctl3D.ScrLogi.Max, Ctl3D.ScrLogi.Value + 1));
            break;
        case 834:
            host.Set(Ctl::ScrLogi, MaxI(Ctl3D.ScrLogi.Min, Ctl3D.ScrLogi.Value - 1));
            break;
        case 33:
            ScaleStep(true);
            break;
        case 34:
            ScaleStep(false);
            break;
        case 233:
            // Unlike ScaleStep, this resizes the pattern whichever view is shown.
            ViewRec.PatSize *= 1.2;
            break;
        case 234:
            ViewRec.PatSize /= 1.2;
            break;
        case 46:
            NearMaximum();
            break;
        case 48:
        case 49:
        case 50:
        case 51:
        case 52:
        case 53:
        case 54:
        case 57:
            // The listed digits act alike here; which one was pressed makes no difference.
            SetCmb(host, Ctl::CmbGeo, 3, 1);
            break;
        case 480:
            host.ShowCapture();
            break;
        case 481:
            host.ShowColours();
            break;
        default:
            // Codes matching nothing above also end here and still cause a rebuild.
            if (code >= 848 && code <= 857) host.LoadColours(code);
            break;
    }
    return CmdThen::Rebuild;
}
