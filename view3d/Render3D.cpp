/*
 * Draws the scene held in the shared scene buffers into the viewer window's GlView. Drawing is
 * driven by paint events: RenderFrame notes whether the scene is new and requests a repaint, and
 * the paint callback installed by StartD3D then runs DrawFrame, which uploads if needed and draws
 * ground, batches and legend. StartD3D has to obtain a context and set up the scene buffers before
 * it sets D3DReady; until then a paint just clears the picture. ReleaseD3D undoes this, and
 * ViewNotAvailable hands over to the geometry window when no view can be had.
 */
#include "view3d/Render3D.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/gl/GlDevice.h"
#include "platform/ui/Fonts.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "view3d/Frm3D.h"
#include "view3d/View3D.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Scene.h"
#include "view3d/lib/Struct.h"

bool D3DReady = false;
Mat4 DevViewMat = MatIdentity();
Mat4 DevWorldMat = MatIdentity();

namespace {

using platform::gl::GlView;

constexpr int kGeometryCode = 114;
// Carries the request for an upload from RenderFrame to the next paint. A new context sets it too,
// because it starts without the scene's data.
bool s_uploadPending = false;

// Looked up again at each use, since the window can be closed while events are pumped; null then,
// and callers have to test for it.
GlView* Device() {
    Frm3D* window = Frm3D::IfLoaded();
    return window ? window->View() : nullptr;
}

std::string GroundFile() { return RootDir + "exe/gnd.bmp"; }

platform::gl::Material DeviceMaterial(const MaterialRec& m) {
    auto copy = [](const ColorF& c, float* out) { out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a; };
    platform::gl::Material d{};
    copy(m.Diffuse, d.diffuse);
    copy(m.Ambient, d.ambient);
    copy(m.Specular, d.specular);
    copy(m.Emissive, d.emissive);
    d.power = m.Power;
    return d;
}

// Light 0 directional, shining along (3, 3, 1) of the scene; light 1 a
// point at (-2, -10, -10) with linear attenuation 0.3.
void SetLights(GlView& view) {
    platform::gl::Light lights[2];
    // The vector points towards the light, so it is the negative of the direction the light shines
    // in.
    lights[0] = {true, {-3, -3, -1, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}, 0};
    lights[1] = {false, {-2, -10, -10, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 0.3f};
    view.SetViewLightsWorld(DevViewMat.data(), lights, 2, DevWorldMat.data());
}

// The texture of the ground, whenever the context is made.
void LoadGround(GlView& view) {
    if (QFileInfo::exists(QString::fromStdString(GroundFile())))
        view.LoadTexture(QImage(QString::fromStdString(GroundFile())));
}

void DrawGround(GlView& view) {
    if (GndIdxCnt <= 0 || GndVtxCnt <= 0) return;
    view.SetMaterial(DeviceMaterial(MatArr[2]));
    view.SetCull(platform::gl::Cull::CounterClockwise);
    view.SetColorVertex(false);
    view.SetBlend(false);
    view.SetWireFrame(false);
    // Indices are read from GndStart onwards, GndIdxCnt of them, straight from the arrays in
    // memory.
    view.DrawTextured(GndVtx.data(), static_cast<int>(GndVtxCnt), GndIdx.data() + GndStart,
                      static_cast<int>(GndIdxCnt));
}

void DrawBatches(GlView& view) {
    // Entry 0 is unused and BatchCnt is one past the last batch: with BatchCnt 3, batches 1 and 2
    // are drawn, and 1 means there are none.
    if (BatchCnt < 2) return;
    // The remembered states start as the opposite of the first batch's, so
    // the first batch sets them all.
    int cull = !BatchTab[1].NoCull, colVtx = !BatchTab[1].ColVtx, blend = !BatchTab[1].Blend;
    // The value -1 equals neither wire state, so the first batch sets it; mat 0 means that no
    // material has been set yet.
    int wire = -1, mat = 0;
    for (int i = 1; i < BatchCnt; ++i) {
        const BatchRec& b = BatchTab[i];
        if ((b.ColVtx != 0) != (colVtx != 0)) {
            colVtx = b.ColVtx;
            view.SetColorVertex(colVtx != 0);
            // Vertex colours overwrote the material's colours: put them back.
            if (!colVtx && b.Mat <= 0 && mat > 0) view.SetMaterial(DeviceMaterial(MatArr[mat]));
        }
        // A batch numbered outside 1 to 8 keeps the material before it: with Mat 2, 0, 5 the
        // second batch is drawn with material 2.
        if (b.Mat > 0 && b.Mat <= 8) {
            mat = b.Mat;
            view.SetMaterial(DeviceMaterial(MatArr[mat]));
        }
        // Material 3 is drawn as wire frame while the quality bar stands at 0, and filled
        // otherwise.
        const int w = (Ctl3D.ScrQA.Value == 0 && b.Mat == 3) ? 1 : 0;
        if (w != wire) view.SetWireFrame((wire = w) != 0);
        if ((b.NoCull != 0) != (cull != 0)) {
            cull = b.NoCull;
            view.SetCull(cull ? platform::gl::Cull::None : platform::gl::Cull::CounterClockwise);
        }
        if ((b.Blend != 0) != (blend != 0)) view.SetBlend((blend = b.Blend) != 0);
        view.DrawBatch(b.FirstVtx, b.NumVtx, b.FirstIdx, b.NumIdx);
    }
    view.SetBlend(false);
    view.SetWireFrame(false);
}

void DrawLegend(GlView& view) {
    if (!LegShown) return;
    view.DrawScreenStrip(LegVtx.data(), 34);
    QPainter painter(&view);
    painter.setFont(
        platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));  // the program's default font
    painter.setPen(QColor(204, 204, 255));
    // A text wider than its place (a value that needs more digits to read
    // as itself) runs on to the right, away from the bar.
    auto text = [&](int left, int top, int right, int bottom, const std::string& s) {
        const QString shown = QString::fromStdString(s);
        // With left 18 and right 45, a text 40 pixels wide moves right to 58, so centring it
        // starts it at 18 and not further left.
        right = std::max(right, left + painter.fontMetrics().horizontalAdvance(shown));
        painter.drawText(QRect(left, top, right - left, bottom - top), Qt::AlignHCenter | Qt::AlignTop,
                         shown);
    };
    // The strip has two vertices per step, so label j takes its height from vertex 2 * j; the 17
    // labels reach vertex 32 of the 34.
    for (int j = 0; j <= 16; ++j) {
        const double y = LegVtx[2 * j].y;
        text(18, static_cast<int>(std::lround(y - 8)), 45, static_cast<int>(std::lround(y + 6)),
             LegendText(j));
    }
    const double top = LegVtx[32].y;
    text(5, static_cast<int>(std::lround(top - 35)), 45, static_cast<int>(std::lround(top - 25)),
         " " + UnitText);
    painter.end();
    // QPainter changes the OpenGL state while it paints, so the viewer's own state is put back
    // once painting has ended.
    RestoreD3D();
}

void DrawFrame() {
    GlView* view = Device();
    if (!view) return;
    RestoreD3D();
    view->Clear(ClearCol);
    if (!D3DReady) return;
    // The upload waits for the paint because the context is current here; the request stays
    // pending while D3DReady is false.
    if (s_uploadPending) {
        view->UploadScene(g_Vbuf.data(), VtxOff, g_Ibuf.data(), IdxOff);
        s_uploadPending = false;
    }
    SetLights(*view);
    DrawGround(*view);
    DrawBatches(*view);
    DrawLegend(*view);
}

}  // namespace

void RestoreD3D() {
    GlView* view = Device();
    if (!view) return;
    view->SetDefaults();
    // The cast keeps the fraction: 800 by 600 gives 1.33, where whole numbers would give 1. A
    // height of zero falls back to 1.
    const float aspect = view->height() > 0 ? static_cast<float>(view->width()) / view->height() : 1.0f;
    const Mat4 projection = MatMultiply(
        MatPerspectiveFovLH(std::numbers::pi_v<float> / 4, aspect, 0.5f, 1000.0f), MatDepthToGl());
    view->SetProjection(projection.data());
}

bool RenderFrame(int& flag) {
    GlView* view = Device();
    if (!D3DReady || !view || !view->isValid()) return false;
    // The request is added, never withdrawn here, so a later call with flag 0 before the paint
    // does not lose the upload. On the early return above, flag keeps its value and the scene
    // still counts as new.
    if (flag) s_uploadPending = true;
    flag = 0;
    view->update();
    return true;
}

void Present() {}

void DXError(const std::string& routine, bool stop) {
    GlView* view = Device();
    std::string error = view && view->isValid() ? view->ErrorText() : "";
    platform::MsgBox(routine + " -- GL-error : " + (error.empty() ? "no context" : error));
    if (stop) ViewNotAvailable(view ? view->Version() : "none");
}

void ViewNotAvailable(const std::string& version) {
    // Cleared before the window is hidden and the message shown, so a paint arriving meanwhile
    // does not draw the scene.
    D3DReady = false;
    if (Frm3D* window = Frm3D::IfLoaded()) window->hide();
    platform::MsgBox("Sorry, real-time 3D view not available:\nOpenGL 2.1 is needed, found " + version + ".",
                     platform::MbOkOnly);
    KeyQueue[0] = kGeometryCode;
}

void StartD3D() {
    Frm3D* window = Frm3D::IfLoaded();
    if (!window) return;
    const platform::gl::GlInfo info = platform::gl::ProbeGl();
    GlView* view = window->View();
    if (!info.ok || !view) {
        ViewNotAvailable(info.version);
        return;
    }
    const QString caption = window->windowTitle();
    window->setWindowTitle(QStringLiteral("Loading OpenGL, please wait..."));
    // Both callbacks have to be in place before the first repaint, which creates the context.
    view->onInit = [view] {
        LoadGround(*view);
        s_uploadPending = true;
    };
    view->onPaint = DrawFrame;
    // The context comes with the first paint of the shown window.
    for (int i = 0; i < 50 && !view->isValid(); ++i) {
        // Up to 50 rounds of painting and pumping give the window time to get its context; after
        // that the view is given up.
        view->repaint();
        platform::PumpEvents();
    }
    window->setWindowTitle(caption);
    if (!view->isValid()) {
        ViewNotAvailable(info.version);
        return;
    }
    const bool ground = QFileInfo::exists(QString::fromStdString(GroundFile()));
    if (ground && !view->HasTexture()) {
        // Outside a paint the context is not current, so it is made current for this second
        // attempt at the texture.
        view->makeCurrent();
        LoadGround(*view);
        view->doneCurrent();
    }
    if (!ground)
        platform::MsgBox("File " + GroundFile() + " not found.");
    else if (!view->HasTexture())
        DXError("Create Texture", false);
    // The buffers have to exist before D3DReady lets a paint reach the scene.
    InitSceneBuffers(IniCaps.Vertices, view->HasTexture());
    D3DReady = true;
    platform::PumpEvents();
}

// The scene buffers are freed and D3DReady cleared even when the window has already gone.
void ReleaseD3D() {
    if (GlView* view = Device()) view->ReleaseObjects();
    FreeSceneBuffers();
    D3DReady = false;
}

void StopD3D() { ReleaseD3D(); }
