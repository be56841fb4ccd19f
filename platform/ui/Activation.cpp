#include "platform/ui/Activation.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <unordered_map>

#include "platform/x11/Xcb.h"

namespace platform {

namespace {
// How long the window manager may take to carry out a request, also on a
// busy machine (up to 0.7 s was seen beside three busy loops per core).
constexpr qint64 kEchoMs = 1500;

struct Ask {
    qint64 number = 0;  // requests are numbered in the order made
    qint64 atMs = 0;
    int pending = 0;  // activations it has still to bring
};

QElapsedTimer& Clock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

qint64 g_asks = 0;
std::unordered_map<const QWidget*, Ask> g_asked;
QPointer<QWidget> g_last;  // the window asked for last

bool Shown(const QWidget* window) { return window && window->isVisible() && !window->isMinimized(); }

// The window the X server gives the keys to now, when it is another of the
// program's shown windows.
bool KeysElsewhere(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    const auto focus = x11::Take(
        xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
    if (!focus || focus->focus == window.internalWinId()) return false;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && Shown(other) && other->internalWinId() == focus->focus) return true;
    return false;
}

// Each activation of a window carries out one of its requests' activations
// still to come: the window's own handlers of that activation still see it
// to come.
class CarriedOut : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (g_asked.count(window))
            QTimer::singleShot(0, this, [window = QPointer<QWidget>(window)] {
                auto ask = g_asked.find(window.data());
                if (window && ask != g_asked.end() && ask->second.pending > 0) --ask->second.pending;
            });
        return false;
    }
};

// Qt's connection watches the root window, so it also sees the program's
// own requests to the window manager to activate a window (_NET_ACTIVE_WINDOW,
// sent to the root window), and would take each for an activation at once:
// before the window manager carries it out, or although it refuses. Here a
// window is activated when the X server gives it the keys.
class ActivatedByFocusOnly : public QAbstractNativeEventFilter {
public:
    explicit ActivatedByFocusOnly(xcb_atom_t request) : m_request(request) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        return (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
               reinterpret_cast<const xcb_client_message_event_t*>(event)->type == m_request;
    }

private:
    xcb_atom_t m_request;
};

void WatchActivations() {
    qApp->installEventFilter(new CarriedOut);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    const xcb_atom_t request = x11::Atom(x11->connection(), "_NET_ACTIVE_WINDOW");
    if (request != XCB_ATOM_NONE) qApp->installNativeEventFilter(new ActivatedByFocusOnly(request));
}

void Watch(QWidget& window) {
    static const bool watching = (WatchActivations(), true);
    (void)watching;
    if (g_asked.count(&window)) return;
    QObject::connect(&window, &QObject::destroyed, [&window] { g_asked.erase(&window); });
}

// pending: how many activations the request brings.
void Note(QWidget& window, int pending) {
    Watch(window);
    g_asked[&window] = {++g_asks, Clock().elapsed(), pending};
    g_last = &window;
}
}  // namespace

void NoteActivationAsked(QWidget& window) { Note(window, window.isActiveWindow() ? 0 : 1); }

void AskActivation(QWidget& window) {
    // A window active already is activated no more; one not mapped yet is
    // activated on its map and again on the request, which Qt sends once
    // the window is mapped.
    const bool mapped = window.testAttribute(Qt::WA_Mapped);
    Note(window, window.isActiveWindow() ? 0 : mapped ? 1 : 2);
    window.raise();
    window.activateWindow();
}

bool LateActivation(QWidget& window) {
    if (KeysElsewhere(window)) return true;
    const auto own = g_asked.find(&window);
    if (own == g_asked.end() || own->second.pending == 0 || Clock().elapsed() - own->second.atMs > kEchoMs)
        return false;
    if (g_last == &window || !Shown(g_last) || g_asked[g_last].number <= own->second.number) return false;
    QTimer::singleShot(0, g_last, [last = g_last] {
        if (Shown(last)) AskActivation(*last);
    });
    return true;
}

}  // namespace platform
