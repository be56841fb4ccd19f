// The 3D viewer's entry (window code 120). Called with 0 it is the viewer's
// loop: frames are drawn back to back, slot 0 of the mailbox is polled once
// a frame and the events are pumped twice a frame; camera commands only
// change the transforms, view and content commands rebuild the scene.
// Called with any other code it rebuilds and draws one frame, so the view
// follows a new model, a pattern change or an optimizer step.
#include "view3d/View3D.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <utility>

#include "export/FrmCap.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/gl/GlDevice.h"
#include "platform/ui/Activation.h"
#include "run/Results.h"
#include "shell/FrmCol.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "tools/optimizer/Op.h"
#include "view3d/Frm3D.h"
#include "view3d/Render3D.h"
#include "view3d/lib/BuildScene.h"
#include "view3d/lib/Camera3D.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Ends.h"
#include "view3d/lib/Scene.h"
#include "view3d/lib/ViewCmd.h"
#include "view3d/lib/ViewState.h"
#include "views/geometry/G.h"
#include "views/pattern/NearLimits.h"

namespace {

constexpr int kCode = 120;
constexpr int kGeometry = 114;
constexpr int kPatternCall = 115;
constexpr int kOptimizerCall = 123;
constexpr int kZ = 90;  // starts the idle rotation at once
// A window the user chose is handed control at the main loop's pace (its
// wait's step), not the frame's: a close that comes with the choice (Alt+F4
// typed as a pager chooses the window) is taken in first, and the main loop
// drops the closed window's claim.
constexpr int kChoiceStepMs = 100;
constexpr double kIdleStartNow = 301;

// Frame-rate display: a tick stamp and a frame counter kept between calls.
double g_tickStamp = 0;
long g_frames = 0;

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The cells the window's handlers share with the builders, into the
// controls record and back.
void ToRecord(Frm3D& w) {
    w.ToRecord();
    Ctl3D.NfMax = NfMaxCap;
    Ctl3D.NfScaleK = NfLogK;
}

void FromRecord(Frm3D& w) {
    w.FromRecord();
    IdentNr = Ctl3D.IdentNr;
    NfMaxCap = Ctl3D.NfMax;
    NfLogK = Ctl3D.NfScaleK;
    if (Ctl3D.ScrRad.Min < 0) w.ResetRadiusRange();
}

// The window's side of the commands: list entries, boxes and bars are set
// on the controls (their handlers run), then read back into Ctl3D.
class WindowHost : public ViewHost {
public:
    explicit WindowHost(Frm3D& w) : m_w(w) {}

    void Set(Ctl ctl, int value) override {
        switch (ctl) {
            case Ctl::ChkAxis:
                m_w.ChkAxis->setChecked(value != 0);
                break;
            case Ctl::ChkLog:
                m_w.ChkLog->setChecked(value != 0);
                break;
            case Ctl::ScrLogi:
                m_w.ScrLogi->setValue(value);
                break;
            default: {
                QComboBox* box = List(ctl);
                if (value >= 0 && value < box->count()) box->setCurrentIndex(value);
            }
        }
        // The handlers may have changed other cells (IdentNr, ScaleK).
        const int ident = Ctl3D.IdentNr;
        ToRecord(m_w);
        if (ctl != Ctl::CmbGeo) Ctl3D.IdentNr = ident;
    }

    void ShowWire() override {
        IdentNr = Ctl3D.IdentNr;
        ::ShowWire(m_w, IdentNr);
        // The information window keeps the focus only when it cannot stand
        // beside the viewer.
        FrmWir* info = FrmWir::IfLoaded();
        if (info && info->width() < m_w.x()) platform::AskActivation(m_w);
        platform::PumpEvents();
    }

    void ShowCapture() override { FrmCap::Load().ShowNormal(); }
    void ShowColours() override { FrmCol::Show(); }
    void LoadColours(int code) override { ReadColors(code); }

private:
    QComboBox* List(Ctl ctl) const {
        switch (ctl) {
            case Ctl::CmbGeo:
                return m_w.CmbGeo;
            case Ctl::CmbCur:
                return m_w.CmbCur;
            case Ctl::CmbPat:
                return m_w.CmbPat;
            case Ctl::CmbCol:
                return m_w.CmbCol;
            case Ctl::CmbFil:
                return m_w.CmbFil;
            default:
                return m_w.CmbPlane;
        }
    }

    Frm3D& m_w;
};

// The view reset (also Home): camera, scales and centre from the model.
void ResetView(Frm3D& w) {
    w.LabThe->setText(Text(ThetaLabel()));
    w.LabPhi->setText(Text(PhiLabel()));
    w.LabMtr->setText(Text(LengthUnitText()));
    ViewReset();
    IdentNr = 0;
    CurLogK = Ctl3D.CurLogK;
    w.ScrLogi->setValue(Ctl3D.ScrLogi.Value);
    w.ResetRadiusRange();
}

// What every call prepares: the wire-end table and the log box in line
// with the pattern scale (its handler then sets the scale again).
void PrepareEntry(Frm3D& w) {
    // WireEnds also sets the quality level, which the window keeps.
    ToRecord(w);
    WireEnds(EndClass);
    FromRecord(w);
    const bool linear = ScaleK == 0.5;
    if (w.ChkLog->isChecked() == linear) w.ChkLog->setChecked(!linear);
}

// The optimizer shows its steps in colour: the whole pattern for 3D-pattern
// sweeps, the Optimizer and the Evolver (and always for a near field,
// whose list has no cut view), else the colour cuts.
void ChooseOptimizerLook(Frm3D& w) {
    const Op* op = Op::IfLoaded();
    const bool pattern3D = op && op->CmbOpt->currentIndex() == 2;
    const int look = (pattern3D || OptMode < 1 || PatKind < 0) ? 2 : 5;
    if (look < w.CmbPat->count()) w.CmbPat->setCurrentIndex(look);
    View3DReset = 0;
}

// The rebuild: scale, centre, idle time, frames and the scene.
void Rebuild(Frm3D& w, int mode, int& newScene) {
    ViewRec.ViewSpan = MinD(2000, MaxD(0.002, ViewRec.ViewSpan));
    const double scale = SceneScale();
    w.TxtAxis->setText(Text(FmtNum(FromMtr(ViewRec.ViewSpan / 2), 5)));
    if (RotCenter >= 1 && RotCenter <= WirCnt) {
        ViewRec.WorldMat = MatIdentity();
        const auto mid = [&](double a, double b) { return static_cast<float>((a + b) / 2 * scale); };
        PendingCentre = {mid(WireTab.X1[RotCenter], WireTab.X2[RotCenter]),
                         mid(WireTab.Y1[RotCenter], WireTab.Y2[RotCenter]),
                         mid(WireTab.Z1[RotCenter], WireTab.Z2[RotCenter])};
    } else if (PendingCentre.z != 0) {
        PendingCentre.z = static_cast<float>(PendingCentre.z * scale);
    }
    IdleStart = ViewNow() - (KeyQueue[0] == kZ ? kIdleStartNow : 0);
    if (FrmWir* info = FrmWir::IfLoaded(); info && info->isVisible() && IdentNr == 0) info->hide();
    const int geo = w.CmbGeo->currentIndex(), pat = w.CmbPat->currentIndex();
    w.FraCur->setVisible(geo == 5);
    w.FraFar->setVisible(pat > 0 && PatKind >= 0);
    w.FraNEH->setVisible(pat > 0 && PatKind < 0);
    w.PlaceColumn();
    if (geo == 5 && OutLoaded != 0 && CurMax <= 0) {
        platform::MsgBox("No currents available.");
        w.CmbGeo->setCurrentIndex(1);
    }
    ToRecord(w);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuildScene(scale, ViewRec.PatSize, ViewRec.CurHeight, EndClass);
    QApplication::restoreOverrideCursor();
    FromRecord(w);
    newScene = 1;
    w.TxtTri->setText(Text(Str(static_cast<double>(SceneTriangles()))));
    if (mode == 0) KeyQueue = {0, 0};
}

// Transforms of the next frame from the view record and the pending drags,
// centre and pan.
void SetTransforms(Frm3D& w) {
    w.TxtThe->setText(Text(FmtDbl(CvtTheta(ViewRec.ViewTheta), "##0")));
    w.TxtPhi->setText(Text(FmtDbl(CvtPhi(ViewRec.ViewPhi), "##0")));
    ViewRec.ViewDist = std::max(ViewRec.ViewDist + DragZoom, 0.1f);
    DevViewMat = ViewMatrix(ViewRec.ViewDist);
    if (DragRot[0] != 0 || DragRot[1] != 0) {
        ViewRec.ViewTheta += static_cast<float>(DragRot[0]);
        ViewRec.ViewPhi += static_cast<float>(DragRot[1]);
        DragRot = {0, 0};
    }
    const Vec3F& c = PendingCentre;
    if (c.x != 0 || c.y != 0 || c.z != 0 || DragPan[0] != 0 || DragPan[1] != 0) {
        const Vec3F t = PanTranslation(ViewRec.ViewTheta, ViewRec.ViewPhi, DragPan[0], DragPan[1], c);
        ViewRec.WorldMat = MatMultiply(ViewRec.WorldMat, MatTranslation(t.x, t.y, t.z));
        PendingCentre = {};
    }
    DevWorldMat = WorldMatrix(ViewRec.WorldMat, ViewRec.ViewTheta, ViewRec.ViewPhi);
    DragPan = {0, 0};
    DragZoom = 0;
}

// The window as long as it is there and drawing: closing it by its close
// box frees the window and its GL objects.
Frm3D* LiveWindow() {
    Frm3D* w = Frm3D::IfLoaded();
    return (w && D3DReady) ? w : nullptr;
}

// One frame: transforms, pump, draw, pump. False when the window went away
// meanwhile (nothing is drawn then).
bool DrawFrame(int& newScene) {
    Frm3D* w = LiveWindow();
    if (!w) return false;
    SetTransforms(*w);
    platform::PumpEvents();
    if (!LiveWindow()) return false;
    if (RenderFrame(newScene)) Present();
    platform::PumpEvents();
    return LiveWindow() != nullptr;
}

void CountFrame(Frm3D& w) {
    const double now = ViewNow();
    if (KeyQueue[0] > 0) IdleStart = now;
    TakeNext();  // the code acted on goes; one waiting behind it is the next frame's
    if (now - g_tickStamp > 0.999) {
        g_tickStamp = now;
        w.TxtFPS->setText(QString::number(g_frames));
        g_frames = 0;
    }
    ++g_frames;
}

// The interactive loop, from the rebuild on, whose first code is pending
// (0: none); returns with the leaving code in slot 0.
void RunLoop(Frm3D* w, int pending) {
    int newScene = 0;
    bool rebuild = true;
    for (;;) {
        // The rebuild drops what the controls post while it sets them, not
        // a code that waits behind the one that asked for it.
        if (rebuild && pending == 0) pending = KeyQueue[1];
        if (rebuild) Rebuild(*w, 0, newScene);
        if (rebuild && pending != 0) KeyQueue[0] = std::exchange(pending, 0);
        rebuild = false;
        if (!DrawFrame(newScene)) {
            KeyQueue[0] = kGeometry;  // the window was closed
            return;
        }
        w = Frm3D::IfLoaded();
        ToRecord(*w);
        WindowHost host(*w);
        TakePolled();
        if (ChoiceGiven() && KeyQueue[0] != kCode) Delay(kChoiceStepMs);
        const int code = KeyQueue[0];
        const CmdThen then = ViewCommand(code, host, &KeyQueue[0]);
        FromRecord(*w);
        switch (then) {
            case CmdThen::Leave:
                return;
            case CmdThen::Reset:
                ResetView(*w);
                PrepareEntry(*w);
                rebuild = true;
                break;
            case CmdThen::Rebuild:
                // A model changed under the viewer: wait for its new call.
                rebuild = static_cast<int>(EndClass.size()) > std::max(1, WirCnt);
                break;
            case CmdThen::Frame:
                break;
        }
        if (!rebuild) CountFrame(*w);
    }
}

}  // namespace

void View3D(int& mode) {
    Frm3D* w = Frm3D::IfLoaded();
    if (!w || !w->isVisible()) return;
    if (w->WindowState() == platform::Form::Minimized) {
        if (mode != 0) return;
        w->ShowNormal();
    }
    if (mode == 0) ActWin = kCode;
    if (mode == kPatternCall && w->CmbPat->currentIndex() < 3) return;
    if (!D3DReady) return;
    // A one-shot call leaves the caller's mailbox as it found it: the codes
    // the controls post while the viewer sets them are not the user's. A
    // code pending in slot 1 as the loop takes over is its first, as a wait
    // takes it (the rebuild drops what the controls post meanwhile).
    const auto callerQueue = KeyQueue;
    if (w->CmbPat->count() == 0) View3DReset = -1;
    if (View3DReset != 0) w->RefillLists(mode == kOptimizerCall);
    if (mode == kOptimizerCall) ChooseOptimizerLook(*w);
    if (View3DReset != 0) ResetView(*w);
    PrepareEntry(*w);
    if (mode == 0) {
        RunLoop(w, callerQueue[1]);
        return;
    }
    int newScene = 0;
    Rebuild(*w, mode, newScene);
    KeyQueue = callerQueue;
    DrawFrame(newScene);
}

QImage Picture3D() {
    Frm3D* w = LiveWindow();
    if (!w || !w->isVisible() || !w->View()) return {};
    int once = -1;
    View3D(once);
    w = LiveWindow();
    return w ? w->View()->Picture() : QImage();
}

void Show3DWindow() {
    Frm3D& w = Frm3D::Load();
    w.ShowNormal();
    platform::AskActivation(w);
}

void Unload3DWindow() { Frm3D::Unload(); }
