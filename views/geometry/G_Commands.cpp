// The geometry window's commands on the currents, the field overlays, the
// wire identification, the exports and the current plots.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "model/CurRange.h"
#include "model/GeoCards.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "platform/ui/Activation.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "view3d/View3D.h"
#include "views/geometry/G.h"
#include "views/geometry/GeoIdent.h"
#include "views/geometry/GeoPlot.h"

namespace {

enum Code {
    kSpace = 32,
    kKeyB = 66,
    kKeyC = 67,
    kKeyL = 76,
    kKeyM = 77,
    kKeyP = 80,
    kKeyR = 82,
    kKeyY = 89,
    kKeyZ = 90,
    kComma = 188,
    kFullStop = 190,
    kSlash = 191,
    kShiftLeft = 237,
    kShiftRight = 239,
    kShiftA = 265,
    kShiftG = 271,
    kShiftP = 280,
    kShiftR = 282,
    kShiftS = 283,
    kShiftComma = 388,
    kShiftFullStop = 390,
    kShiftSlash = 391,
    kCtrlPageUp = 433,
    kCtrlPageDown = 434,
    kAltPageUp = 833,
    kAltPageDown = 834,
    kAltLeft = 837,
    kAltRight = 839,
    kMouseLeft = 1201,
    kMouseRight = 1202,
};

constexpr double kLinear = 0.5;      // compression factor of a linear scale
constexpr double kArrl = 0.89;       // the gain scale
constexpr double kFieldScale = 0.2;  // field strengths and surface waves
constexpr double kLogKStep = 0.1;
constexpr double kLogKMin = 0.1;
constexpr int kMaxLineStep = 1805;
constexpr int kNoSlice = -999;

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

G::Then G::MoreCommand(int code) {
    switch (code) {
        case kKeyC:
            return CurrentMode(1);
        case kKeyP:
            return CurrentMode(2);
        case kKeyB:
            return CurrentMode(3);
        case kKeyY:
            return CurrentMode(4);
        case kKeyZ:
            return CurrentMode(5);
        case kKeyM:  // the overlay's gain colours, or the currents' magnitude colours
            pattern->isChecked() ? Frgb_Click(-1) : rgb_Click(-1);
            return Then::Refresh;
        case kShiftP:
            pattern->isChecked() ? Frgb_Click(-2) : rgb_Click(-2);
            return Then::Refresh;
        case kAltPageUp:
            CurLogK = std::max(kLogKMin, CurLogK - kLogKStep);
            return Then::Refresh;
        case kAltPageDown:
            CurLogK = std::min(kLinear, CurLogK + kLogKStep);
            return Then::Refresh;
        case kSlash:
        case kShiftSlash:
        case kAltLeft:
        case kAltRight:
            return Identify(code);
        case kMouseLeft:
        case kMouseRight:
            return Pick(code);
        case kShiftG:
        case kShiftR: {
            // The pattern's range as the overlay would draw it now, whether
            // the overlay shows or not.
            OverlayRange();
            const GeoDisplay& s = State();
            const GeoView& v = s.View;
            // The scene measures the structure in 100 units per axis length,
            // so the view centre the camera aims at is given in those units
            // too (in window units it would lie 1.68 times too far out).
            const double toScene = 100 / v.AxisLen;
            PovGen(s.PatLow, v.ViewThe, v.ViewPhi, v.RotOffX * toScene, v.RotOffY * toScene,
                   v.RotOffZ * toScene, 1 / v.AxisLen, s.PatSize * 1.2 / v.ViewRad);
            return Then::Redraw;
        }
        default:
            break;
    }
    if (code >= 1 && code <= 4) return PlotCurrents(code);
    // Every other code draws again.
    return FieldCommand(code);
}

// C, P, B, Y and Z: the same key again switches the display off.
G::Then G::CurrentMode(int mode) {
    GeoDisplay& s = State();
    if (s.CurMode > 0) curr[s.CurMode]->setChecked(false);
    if (CurMax > 0) {
        s.CurMode = mode == s.CurMode ? 0 : mode;
        if (s.CurMode > 0) curr[mode]->setChecked(true);
    } else {
        platform::MsgBox("No current(s) available, PT -1 card specified ?", platform::MbInformation);
    }
    return Then::Refresh;
}

// ">" and "<": the next or previous pattern column, wrapping.
G::Then G::PatternColumn(int step) {
    const int top = PatKind < 0 ? 4 : (CmpCount == 0 ? 5 : CmpCount);
    CurPat += step;
    if (CurPat > top) CurPat = 1;
    if (CurPat < 1) CurPat = top;
    if (PatKind >= 0 && PatKind != 1) ScaleK = CurPat <= 3 ? kArrl : kLinear;
    return Then::Refresh;
}

G::Then G::FieldCommand(int code) {
    GeoDisplay& s = State();
    switch (code) {
        case kKeyR:
            if (PntCnt > 0) pattern->setChecked(!pattern->isChecked());
            if (pattern->isChecked()) CurSlice[0] = CurSlice[1] = kNoSlice;
            return Then::Refresh;
        case kSpace:
            if (++s.GridMode > 3) s.GridMode = PatKind >= 0 ? 1 : 0;
            return Then::Redraw;
        case kKeyL:
            ScaleK = ScaleK != kLinear ? kLinear : (PatKind == 1 || CurPat > 3 ? kFieldScale : kArrl);
            return Then::Refresh;
        case kFullStop:
        case kShiftFullStop:
            return PatternColumn(1);
        case kComma:
        case kShiftComma:
            return PatternColumn(-1);
        case kCtrlPageUp:  // more mesh lines: the step halves (3 and 9 via 4 and 12)
            if (s.LineStep == 9) s.LineStep = 12;
            if (s.LineStep == 3) s.LineStep = 4;
            if (s.LineStep > 1) s.LineStep = static_cast<int>(std::nearbyint(s.LineStep / 2.0));
            return Then::Redraw;
        case kCtrlPageDown:
            s.LineStep = std::min(kMaxLineStep, 2 * s.LineStep);
            if (s.LineStep == 4) s.LineStep = 3;
            if (s.LineStep == 12) s.LineStep = 9;
            return Then::Redraw;
        case kShiftA:
            if (PatKind != 1) Frgb_Click(-3);
            return Then::Redraw;
        case kShiftS:
            if (PatKind != 1) Frgb_Click(-4);
            return Then::Redraw;
        case kShiftLeft:
        case kShiftRight: {
            if (s.GridMode < 1 || s.GridMode > 3) return Then::FullRedraw;
            const int count = GridCnt[s.GridMode - 1];
            s.NfPlaneIdx += code == kShiftRight ? 1 : -1;
            if (s.NfPlaneIdx < 1) s.NfPlaneIdx = count;
            if (s.NfPlaneIdx > count) s.NfPlaneIdx = 1;
            return Then::Redraw;
        }
        default:
            return Then::Redraw;
    }
}

// ---- wire identification ----

void G::SelectInEditor() {
    if (SelEdWire(State().SelWire)) platform::AskActivation(*this);
}

G::Then G::Identify(int code) {
    GeoDisplay& s = State();
    switch (code) {
        case kSlash: {
            const std::string what = OutLoaded != 0 ? "Segment" : "Wire";
            const std::string answer =
                platform::InputBox(what + "-number to identify", "", std::to_string(s.SelWire));
            s.SelWire = HeldNumber(answer, 0, WirCnt);
            break;
        }
        case kShiftSlash: {
            const int tag = s.SelWire > 0 ? WireTab.Tag[s.SelWire] : 0;
            const std::string answer = platform::InputBox("Tag-number to identify", "", std::to_string(tag));
            s.SelWire = TagIndex(HeldNumber(answer, INT_MIN, INT_MAX));
            break;
        }
        case kAltRight:
            s.SelWire = NextRow(s.SelWire, WirCnt);
            SelectInEditor();
            break;
        default:
            s.SelWire = PrevRow(s.SelWire, WirCnt);
            SelectInEditor();
            break;
    }
    return Then::Refresh;
}

// A mouse button pressed in the picture: the left one selects the row under
// it; the right one on a row, while one is selected, opens the Wire menu
// there, whose choice is handled at once. Anywhere else the selection goes.
G::Then G::Pick(int code) {
    GeoDisplay& s = State();
    const int row = PickRow(s.View, {MousePt.x, MousePt.y});
    if (row > 0 && code == kMouseLeft) {
        s.SelWire = row;
        SelectInEditor();
        return Then::Refresh;
    }
    if (row > 0 && s.SelWire > 0) {
        KeyQueue[0] = 0;
        id[0]->setVisible(false);
        MnuWir->exec(QCursor::pos());
        TakenAtOnce();
        id[0]->setVisible(true);
        return Then::Redispatch;
    }
    s.SelWire = 0;
    return Then::Refresh;
}

// ---- current plots ----

G::Then G::PlotCurrents(int kind) {
    const GeoDisplay& s = State();
    const std::string proposal = s.SelWire > 0 ? std::to_string(WireTab.Tag[s.SelWire]) : "*";
    const std::string answer = Trimmed(platform::InputBox(kPlotPrompt, "", proposal));
    if (answer.empty()) return Then::Refresh;
    const int file = platform::FreeFile();
    if (OpenF(file, RootDir + "plot/Plot.txt", kExportMode) == 0) return Then::Refresh;
    const CurrentPlot plot = MakeCurrentPlot(answer, kind);
    platform::Print(file, plot.Data);
    if (!CloseF(file)) return Then::Refresh;
    GplFixX = -1;
    GplFixY = 0;
    GplFixZ = 0;
    Gpl3DGrid = 0;
    GnuPlot(0, CurrentPlotTitle(ModelName, kind), plot.Items, "Segment", plot.YLabel, "");
    return Then::Redraw;
}
