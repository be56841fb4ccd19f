// A stand-in entry of the 3D view until its loop lands: on a view reset it
// refills the lists and resets the view; every call builds ground, axes,
// structure and currents and draws one frame; with code 0 it waits like
// the other stand-in displays, building again on every command.
#include "view3d/View3D.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/EventPump.h"
#include "shell/CodeWindow.h"
#include "shell/FrmCol.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"
#include "view3d/Frm3D.h"
#include "view3d/Render3D.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Ends.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/Struct.h"
#include "view3d/lib/ViewState.h"
#include "views/geometry/G.h"

namespace {

constexpr int kCode = 120;
constexpr float kDegToRad = 3.14159265f / 180;

void ResetView(Frm3D& w, int mode) {
    w.RefillLists(mode == 123);
    ViewRec = ViewRecord{ViewRec.RadSmall};
    ViewRec.ViewDist = 5, ViewRec.ViewTheta = 80, ViewRec.ViewPhi = 280;
    ViewRec.PatSize = 1.4, ViewRec.CurHeight = 0.2;
    CurLogK = 0.5;
    w.ScrLogi->setValue(1);
    ViewRec.ViewSpan = std::min(2000.0, std::max(0.002, ToMtr(2 * StepUp(FromMtr(ModSize / 2)))));
    ViewRec.WorldMat = MatTranslation(0, 0, static_cast<float>((ZMin + ZMax) / 2 * SceneScale()));
    w.ResetRadiusRange();
    View3DReset = 0;
}

void BuildAndDraw(Frm3D& w) {
    const double scale = SceneScale();
    w.ToRecord();
    ClearScene();
    FacetCnt = 8;
    StoreSceneMaterials();
    Ctl3D.ChkGndEnabled = GndType >= 0;
    if (GndType >= 0 && Ctl3D.ChkGnd) BuildGround(30);
    if (Ctl3D.ChkAxis) BuildAxis(1.0f, 0.008f);
    if (Ctl3D.CmbGeo.Index > 0) BuildStruct(scale, ViewRec.CurHeight, EndClass);
    if (Ctl3D.CmbGeo.Index == 5 && Ctl3D.CmbCur.Index < 3) BuildCurrents(scale, ViewRec.CurHeight);
    SetMaterial(-1);
    w.FromRecord();
    w.FraCur->setVisible(Ctl3D.CmbGeo.Index == 5);
    w.TxtTri->setText(QString::number(SceneTriangles()).prepend(' '));
    w.TxtThe->setText(QString::fromStdString(FmtDbl(CvtTheta(ViewRec.ViewTheta), "##0")));
    w.TxtPhi->setText(QString::fromStdString(FmtDbl(CvtPhi(ViewRec.ViewPhi), "##0")));
    w.TxtAxis->setText(QString::fromStdString(FmtNum(FromMtr(ViewRec.ViewSpan / 2), 5)));
    DevViewMat = MatLookAtLH({0, -ViewRec.ViewDist, 0}, {0, 0, 0}, {0, 0, -1});
    DevWorldMat =
        MatMultiply(MatMultiply(ViewRec.WorldMat, MatRotationZ((270 - ViewRec.ViewPhi) * kDegToRad)),
                    MatRotationX((ViewRec.ViewTheta - 90) * kDegToRad));
    int fresh = 1;
    platform::PumpEvents();
    if (RenderFrame(fresh)) Present();
    platform::PumpEvents();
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
    if (!D3DReady) return;
    if (View3DReset || w->CmbGeo->count() == 0) ResetView(*w, mode);
    // The wire ends and the quality level, once per entry.
    w->ToRecord();
    WireEnds(EndClass);
    w->FromRecord();
    BuildAndDraw(*w);
    if (mode != 0) return;
    KeyQueue = {0, 0};
    DisplayLoop(20, [](int code) {
        if (code == 481) FrmCol::Show();
        // The window may have been closed meanwhile; the loop then waits
        // for the next window's code.
        Frm3D* now = Frm3D::IfLoaded();
        if (!now || !now->isVisible() || !D3DReady) return;
        BuildAndDraw(*now);
        KeyQueue = {0, 0};
    });
}

void Show3DWindow() { Frm3D::Load().ShowNormal(); }

void Unload3DWindow() { Frm3D::Unload(); }
