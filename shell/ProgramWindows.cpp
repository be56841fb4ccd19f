#include "shell/ProgramWindows.h"

#include <vector>

#include "editors/deck/Ed.h"
#include "editors/deck/FrmGrd.h"
#include "editors/geometry/Cad.h"
#include "export/CapMath.h"
#include "export/FrmCap.h"
#include "export/FrmGpl.h"
#include "hfprop/ItsWindows.h"
#include "hfprop/lib/RunIts.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Activation.h"
#include "platform/ui/PicBox.h"
#include "platform/ui/Twips.h"
#include "run/GenRun.h"
#include "run/Results.h"
#include "shell/IniHooks.h"
#include "shell/M.h"
#include "shell/St.h"
#include "shell/WinPlace.h"
#include "shell/WindowChoices.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Messages.h"
#include "shell/lib/WinPos.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/FrmStb.h"
#include "tools/optimizer/Op.h"
#include "view3d/View3D.h"
#include "views/charts/Im.h"
#include "views/charts/Sm.h"
#include "views/charts/lib/Touchstone.h"
#include "views/geometry/G.h"
#include "views/pattern/P.h"

namespace {

constexpr int kMainCode = 113;

// The open editor's window, or null.
platform::Form* OpenEditor() {
    switch (EditorOpen) {
        case CardEditor:
            return Ed::IfLoaded();
        case GeometryEditor:
            return Cad::IfLoaded();
        case GridEditor:
            return FrmGrd::IfLoaded();
        default:
            return nullptr;
    }
}

// The windows that minimise and restore with the main window: those of
// them that are shown (a window not shown, or not loaded, stays so; a
// restore would map it on the screen without ever being painted).
std::vector<platform::Form*> Companions() {
    std::vector<platform::Form*> windows;
    for (platform::Form* window : std::initializer_list<platform::Form*>{
             G::IfLoaded(), P::IfLoaded(), Im::IfLoaded(), Sm::IfLoaded(), OpenEditor()})
        if (window && window->isVisible()) windows.push_back(window);
    return windows;
}

// A full deck read hides the pattern window (not while a batch runs), the
// line chart and the matching windows, whose results belong to the listing
// being replaced: none of them stays on screen under another model's name
// or claims control without results. (The matching windows keep their
// values; F10 after a run shows them again.) The Smith chart, which keeps
// the steps it was opened on, has closed with the read's start
// (shell/WindowChoices.h). The feed's row and a sweep imported before are
// gone with them (SweepSteps).
void OnDeckEvent(DeckEvent event) {
    if (event != DeckEvent::Reset) return;
    if (P* pattern = P::IfLoaded(); pattern && !BatchMode) pattern->hide();
    for (QWidget* window :
         std::initializer_list<QWidget*>{Im::IfLoaded(), FrmNet::IfLoaded(), FrmStb::IfLoaded()})
        if (window) window->hide();
    SweepImported = false;
    ClearFeedRow();
}

// The inside of a drawing box: the form's client area where the box lies,
// each side inset by one window frame width, which leaves out its border.
QImage CaptureBox(platform::Form* form, QWidget* box) {
    const QPoint at = box->mapTo(form->Client(), QPoint(0, 0));
    const PixelRect inside =
        CapturePic(platform::PixelsToTwips(at.x()), platform::PixelsToTwips(at.y()),
                   platform::PixelsToTwips(box->width()), platform::PixelsToTwips(box->height()),
                   WinMetrics.BorderWidth, platform::kTwipsPerPixel);
    return form->Client()->grab(QRect(inside.left, inside.top, inside.width, inside.height)).toImage();
}

// The picture of the window a capture asks for by its code, drawn once
// first where the window has a draw-once call (the display loop that opened
// the capture window waits further down the stack meanwhile); codes 118,
// 119 and an editor choice of 0 give none. The 3D view gives its own
// picture only, without the controls beside it.
QImage CaptureSource(int code) {
    int once = -1;
    platform::Form* window = nullptr;
    switch (code) {
        case kMainCode:
            window = M::IfLoaded();
            break;
        case 114:
            if (G* geometry = G::IfLoaded()) {
                geometry->DisGeo(once);
                window = geometry;
            }
            break;
        case 115:
            if ((window = P::IfLoaded())) {
                if (PatKind == -1 || PatKind == -2)
                    DisNear(once);
                else if (PatKind >= 0)
                    DisFar(once);
            }
            break;
        case 116:
            if ((window = Im::IfLoaded())) DisImp(once);
            break;
        case 117:
            if (EditorChoice == 2) {
                Cad* editor = Cad::IfLoaded();
                if (!editor) return QImage();
                editor->DisWed(once);
                platform::PumpEvents();
                return CaptureBox(editor, editor->Pic);
            }
            if (EditorChoice == 1) window = Ed::IfLoaded();
            if (EditorChoice == 3) window = FrmGrd::IfLoaded();
            break;
        case 120:
            return Picture3D();
        case 122:
            if ((window = Sm::IfLoaded())) DisSmith(once);
            break;
        case 123:
            window = Op::IfLoaded();
            break;
        default:
            break;
    }
    platform::PumpEvents();
    return window ? window->Client()->grab().toImage() : QImage();
}

// The editor whose user kept the unsaved changes comes to the front.
bool SettleEditor() {
    if (UnloadEditors()) return true;
    for (platform::Form* editor : std::initializer_list<platform::Form*>{Ed::IfLoaded(), Cad::IfLoaded(),
                                                                          FrmGrd::IfLoaded()})
        if (editor) platform::AskActivation(*editor);
    return false;
}

}  // namespace

void InstallWindowLinks() {
    InstallIniHooks(StoreWindowPlaces);
    InstallStatusWindow();
    SetFieldMessageOutput([](const std::string& text, int style) { return MsgOut(text, style); });
    MainWinHooks hooks;
    hooks.showCapture = [] { FrmCap::Load().ShowNormal(); };
    hooks.companions = Companions;
    hooks.deckEvent = OnDeckEvent;
    hooks.settleEditor = SettleEditor;
    SetMainWinHooks(std::move(hooks));
    GenRunLink run;
    run.showStatus = [] { St::Load().show(); };
    run.unloadStatus = St::Unload;
    run.redrawGeometry = [] {
        int once = -1;
        G::Load().DisGeo(once);
    };
    run.runIts = [] { RunIts(-1, " "); };
    SetGenRunLink(std::move(run));
    InstallItsLinks();
    FrmGpl::Install();
    FrmCap::SetFormSource(CaptureSource);
    InstallModelChoices();
}

void StoreWindowPlaces() {
    UnloadEditors();
    // The optimizer puts back what it changed for as long as it is open
    // (auto-segmentation during a Conv-test) and stores its own settings.
    Op::Unload();
    FrmCap::Unload();
    G::Unload();
    P::Unload();
    Im::Unload();
    Unload3DWindow();
    if (M* main = M::IfLoaded()) PutPos(kMainCode, main);
}

bool UnloadEditors() { return Ed::Unload() && Cad::Unload() && FrmGrd::Unload(); }

