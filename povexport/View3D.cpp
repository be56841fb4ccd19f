// The build without the 3D viewer: the places where ZemioX starts, draws and
// releases its 3D view only pump the events, and its 3D window says that the
// view is not available, then hands over to the geometry window.
#include "view3d/View3D.h"

#include <QLabel>
#include <QMetaObject>
#include <QShowEvent>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "shell/CodeWindow.h"
#include "shell/lib/Mailbox.h"

namespace {

constexpr int kCode = 120;
constexpr int kGeometryCode = 114;

// Never seen: it hides itself and says why. It holds only the image control
// Pic3D that the capture window looks for under window code 120, takes the
// desktop's default place and stores none (slot 120 of the settings file is
// the other program's viewer placement).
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
    void Form_Load() override {
        SetWidth(kWidth);
        SetHeight(kHeight);
    }
    void Form_Unload() override {}

private:
    friend class SingleWindow<Frm3D>;
    static constexpr int kWidth = 1560, kHeight = 1485;
    Frm3D() : SingleWindow(kCode, QStringLiteral("Form1"), {0, 0, kWidth, kHeight}) {
        Build({{"Pic3D", platform::Ctl::Image, {360, 420, 552, 552}}});
        Control<QLabel>(QStringLiteral("Pic3D"))->setFrameShape(QFrame::Box);
    }

    void Notice() {
        if (!isVisible()) return;
        hide();
        platform::PumpEvents();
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

QImage Picture3D() { return {}; }

void Show3DWindow() { Frm3D::Load().ShowNormal(); }

void Unload3DWindow() { Frm3D::Unload(); }
