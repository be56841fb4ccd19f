#include "view3d/View3D.h"

#include "platform/core/Dialogs.h"
#include "shell/CodeWindow.h"

namespace {

constexpr int kCode = 120;

// Until the viewer is built, the window shows what it is and takes part in
// the hand-over of control like every display window.
class Frm3D : public SingleWindow<Frm3D> {
private:
    friend class SingleWindow<Frm3D>;
    Frm3D() : SingleWindow(kCode, QStringLiteral("3D viewer  (F9)"), {5220, 1000, 6000, 6000}) {
        AddNote(QStringLiteral("The 3D view is not available in this version."));
    }
};

}  // namespace

bool D3DReady = false;

void StartD3D() { D3DReady = true; }

void StopD3D() { D3DReady = false; }

void View3D(int& mode) {
    Frm3D* window = Frm3D::IfLoaded();
    if (!window || !window->isVisible() || mode != 0) return;
    window->ShowNormal();
    StandInDisplay(kCode, mode);
}

void Show3DWindow() { Frm3D::Load().ShowNormal(); }

void Unload3DWindow() { Frm3D::Unload(); }
