// The build without the 3D viewer: the places where ZemioX starts, draws and
// releases its 3D view only pump the events, and its 3D window says that the
// view is not available, then hands over to the geometry window.
#include "view3d/View3D.h"

#include <QMetaObject>
#include <QShowEvent>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "shell/CodeWindow.h"
#include "shell/lib/Mailbox.h"

namespace {

constexpr int kCode = 120;
constexpr int kGeometryCode = 114;

class Frm3D : public SingleWindow<Frm3D> {
protected:
    // The notice follows at the next event pump, when the show is complete.
    // (The window says so on being shown rather than on activation: a
    // window shown on an unfocused or headless desktop may never be
    // activated.)
    void showEvent(QShowEvent* event) override {
        SingleWindow::showEvent(event);
        QMetaObject::invokeMethod(
            this, [this] { Notice(); }, Qt::QueuedConnection);
    }

private:
    friend class SingleWindow<Frm3D>;
    Frm3D() : SingleWindow(kCode, QStringLiteral("3D viewer  (F9)"), {5220, 1000, 6000, 6000}) {}

    void Notice() {
        if (!isVisible()) return;
        hide();
        platform::MsgBox("Sorry, real-time 3D view not available,\nPlease, use ZemioX extended version.",
                         platform::MbOkOnly, "Zemio");
        KeyQueue[0] = kGeometryCode;
    }
};

}  // namespace

bool D3DReady = false;

void StartD3D() { platform::PumpEvents(); }

void StopD3D() { platform::PumpEvents(); }

void View3D(int&) { platform::PumpEvents(); }

void Show3DWindow() { Frm3D::Load().ShowNormal(); }

void Unload3DWindow() { Frm3D::Unload(); }

// The scene export is not built yet: the command says so.
void PovGen(double, int, int, double, double, double, double, double) {
    platform::MsgBox("Sorry, the POV-Ray export is not available in this version.");
}
