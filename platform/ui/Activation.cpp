#include "platform/ui/Activation.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/ui/HeldKeys.h"
#include "platform/x11/PagerRequests.h"
#include "platform/x11/Xcb.h"

namespace platform {

namespace {
// How long the window manager may take to carry out a request, also on a
// busy machine (up to 0.7 s was seen beside three busy loops per core).
constexpr qint64 kEchoMs = 1500;
constexpr int kAskAgainMs = 200;  // how long a request the window manager may refuse is given

struct Ask {
    qint64 number = 0;  // requests are numbered in the order made
    qint64 atMs = 0;
    int pending = 0;  // activations it has still to bring
};

// How a window's activation came about.
enum class Verdict { Claims, Chosen, Late };

struct Window {
    Ask ask;                            // the program's last request (or the user's last choice)
    qint64 shownAtMs = -kEchoMs - 1;    // when it was last shown
    // The keys given to any window before it was shown (the window manager
    // gives it the keys as it maps it, before any other): -1 when it was
    // shown behind, or shown again as it was restored.
    qint64 shownAtKeys = -1;
    Verdict verdict = Verdict::Claims;  // of its last activation
    // How many of the window manager's words that it gives the window the
    // keys (WM_TAKE_FOCUS) are due for the program's last request; whether
    // the next comes with the keys just given (a FocusIn came before it).
    int echoesDue = 0;
    bool focusSeen = false;
    bool mapSeen = false;  // the X server mapped it since it last got the keys
    // The program's last request for it was made while it was active (so
    // it brings no activation, unless the keys moved on meanwhile).
    bool askedActive = false;
    // It was last shown as the window manager restored it from minimised
    // (a pager's choice), not as the program showed it or restored it with
    // the main window (RestoredWith, which comes after the showing).
    bool restoredByWindowManager = false;
    bool restoredByProgram = false;       // it was last shown as the program restored it itself
    qint64 restoringAtMs = -kEchoMs - 1;  // when the program last restored it itself
    // The window that restored it (or itself) last, and when.
    QPointer<QWidget> restoredBy;
    qint64 restoredAtMs = -kEchoMs - 1;
    std::function<void()> claimChosen;  // called when the user chooses it while it has the keys
    // When the user chose it as another window went (its activation that
    // follows is a choice).
    qint64 chosenAsGoneAtMs = -kEchoMs - 1;
    // The requests and choices counted when it last had control: asked for
    // or chosen, or activated other than late.
    qint64 heldAtAsks = 0;
};

// A window of the program's that the window manager took away (minimised),
// for a while. When it had the keys, the window manager gives them to
// another window as it goes, the first shown in the order it passes them on
// in (which the program keeps too), and so as each window the program takes
// away with it goes; a window that gets them other than so, and that the
// program did not ask for, was chosen by the user (a pager, a click) as the
// window went.
struct Going {
    QPointer<QWidget> window;
    qint64 atMs = 0;
    // The window manager is to pass the keys on to that window (or, none
    // named, to any).
    bool passing = false;
    QPointer<QWidget> passedTo;
    std::vector<QPointer<QWidget>> chosen;
    std::function<void(QWidget&)> later;  // for a window chosen once the program acted on the going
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
std::unordered_map<const QWidget*, Window> g_windows;
QPointer<QWidget> g_last;            // the window asked for (or chosen) last
bool g_lastChosen = false;           // it was the user's choice
QPointer<QWidget> g_keysWith;        // the window the X server gave the keys to last
qint64 g_keysGiven = 0;              // how many times it gave the keys to a window
// The windows in the order the window manager passes the keys on in: the
// window given the keys last first, a window shown (mapped anew) right
// after the one that has the keys.
std::vector<QPointer<QWidget>> g_keysOrder;
Going g_going;
qint64 g_hiddenAtMs = -kEchoMs - 1;  // when a window of the program was last hidden

bool Shown(const QWidget* window) { return window && window->isVisible() && !window->isMinimized(); }

bool Recent(qint64 atMs) { return Clock().elapsed() - atMs <= kEchoMs; }

// Puts the window at that place in the order the keys are passed on in (at
// most after the first), or takes it out (place -1).
void PlaceInKeysOrder(QWidget& window, int place) {
    std::erase_if(g_keysOrder, [&window](const QPointer<QWidget>& w) { return !w || w == &window; });
    if (place < 0) return;
    g_keysOrder.emplace(g_keysOrder.begin() + std::min<std::size_t>(place, g_keysOrder.size()), &window);
}

// The window's entry, made the first time it is asked for or activated.
Window& Entry(QWidget& window) {
    const auto [entry, made] = g_windows.try_emplace(&window);
    if (made) QObject::connect(&window, &QObject::destroyed, [&window] { g_windows.erase(&window); });
    return entry->second;
}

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

// Once the activation is handled, unless a request or a choice came
// meanwhile (the loop acting on a key may ask for the window it opens
// while the activation waits), which brings its own window.
void AskAgainForLast() {
    QTimer::singleShot(0, qApp, [asked = g_asks] {
        if (g_asks == asked && Shown(g_last)) AskActivation(*g_last);
    });
}

// The window manager gives the keys to a window the program restores from
// minimised, as if the user had restored it, and may then refuse the
// program's next request as older than that. The window asked for (or
// chosen) last, a while later still without the keys, which another of the
// program's windows holds, is asked for again.
void AskAgainLater() {
    QTimer::singleShot(kAskAgainMs, qApp, [] {
        if (Shown(g_last) && !g_last->isActiveWindow() && KeysElsewhere(*g_last)) AskActivation(*g_last);
    });
}

// The user's choice, which counts as a request later than every one before.
void Choose(QWidget& window, Window& own) {
    own.ask = {++g_asks, Clock().elapsed(), 0};
    own.heldAtAsks = g_asks;
    g_last = &window;
    g_lastChosen = true;
}

// The activation of a window just restored that gets the keys: the window
// restored claims, as chosen, unless a request or a choice came after the
// restore (its own request: it claims as asked); the others restored with
// it are late, and the window asked for or chosen last is asked for again.
Verdict JudgeRestored(QWidget& window, Window& own) {
    const bool keeper = own.restoredBy == &window;
    if (KeysElsewhere(window)) {
        // (The window restored keeps its mark for its activation with the keys.)
        if (!keeper) own.restoredBy = nullptr;
        return Verdict::Late;
    }
    own.restoredBy = nullptr;
    if (keeper && g_last == &window) {
        if (own.ask.pending > 0) return Verdict::Claims;
        Choose(window, own);
        return Verdict::Chosen;
    }
    AskAgainForLast();
    return Verdict::Late;
}

// How the window's activation just now came about:
// - late: the keys have moved on already, or the window manager carries out
//   a request of the program (or the activation on a map) only after a later
//   request, or a choice of the user, for another window; that window is
//   asked for again; or the window is restored along with another, which
//   keeps the keys;
// - claims: the window manager carries out the program's request, or gives
//   the keys to a window it maps or to one when another goes;
// - chosen: the user chose the window (a click, Alt+Tab, a pager), which
//   counts as a request later than every one made before.
Verdict Judge(QWidget& window) {
    Window& own = Entry(window);
    // (Only the first activation after the restore is the restore's.)
    const bool restoredByProgram = std::exchange(own.restoredByProgram, false) && Recent(own.shownAtMs);
    if (own.restoredBy && Recent(own.restoredAtMs)) return JudgeRestored(window, own);
    // Restored by the program for a window drawn behind another: the keys
    // are not the window's.
    if (restoredByProgram && g_last != &window) {
        AskAgainLater();
        if (Shown(g_last)) return Verdict::Late;
    }
    // (Chosen as another window went: the X server gave it the keys with no
    // request to carry out.)
    const bool chosenAsGone = Recent(std::exchange(own.chosenAsGoneAtMs, -kEchoMs - 1));
    const bool asked = !chosenAsGone && own.ask.pending > 0 && Recent(own.ask.atMs);
    // The program asked for it while it was active, and the user chose
    // another window before the window manager carried the request out.
    const bool crossed =
        std::exchange(own.askedActive, false) && !chosenAsGone && Recent(own.ask.atMs) && g_lastChosen;
    // A choice counts also when the keys have moved on already (the
    // program's late echo came in the same breath): that echo is then late.
    // A window the window manager restored from minimised was chosen.
    const bool restored = std::exchange(own.restoredByWindowManager, false) && Recent(own.shownAtMs);
    const bool chosen = chosenAsGone || (!asked && !crossed &&
                                         (restored || (!Recent(own.shownAtMs) && !Recent(g_hiddenAtMs))));
    if (chosen) Choose(window, own);
    if (KeysElsewhere(window)) return Verdict::Late;
    if (chosen) return Verdict::Chosen;
    const bool passed = g_last != &window && Shown(g_last) && Entry(*g_last).ask.number > own.ask.number;
    if (!(asked || crossed) || !passed) return Verdict::Claims;
    AskAgainForLast();
    return Verdict::Late;
}

// A window shown by the window manager (spontaneously) is restored from
// minimised: at a pager's choice, or as the program restored it itself.
void NoteRestore(Window& own, bool spontaneous) {
    const bool restoring = Recent(std::exchange(own.restoringAtMs, -kEchoMs - 1));
    own.restoredByWindowManager = spontaneous && !restoring;
    own.restoredByProgram = spontaneous && restoring;
}

// Judges each activation of a window as it comes, before the window's own
// handlers see it, which carries out one of its requests' activations still
// to come (so a request the handlers make counts on its own). Notes when
// windows are shown and hidden.
class CarriedOut : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return false;
        switch (event->type()) {
            case QEvent::Show:
                Entry(*window).shownAtMs = Clock().elapsed();
                // (Shown again as it is restored from minimised, it is not
                // mapped anew by the program: the keys it gets then are
                // judged as any window's.)
                Entry(*window).shownAtKeys = event->spontaneous() ? -1 : g_keysGiven;
                NoteRestore(Entry(*window), event->spontaneous());
                PlaceInKeysOrder(*window, 1);
                break;
            case QEvent::Hide:
                PlaceInKeysOrder(*window, -1);
                g_hiddenAtMs = Clock().elapsed();
                break;
            case QEvent::WindowActivate: {
                Window& own = Entry(*window);
                own.verdict = Judge(*window);
                if (own.verdict != Verdict::Late) own.heldAtAsks = g_asks;
                if (own.ask.pending > 0) --own.ask.pending;
                break;
            }
            default:
                break;
        }
        return false;
    }
};

// The program's window with that X window, when it has an entry.
QWidget* WindowWithId(xcb_window_t id) {
    for (auto& [window, entry] : g_windows)
        if (window->internalWinId() == id) return const_cast<QWidget*>(window);
    return nullptr;
}

// A window was unmapped: taken away by the window manager, or by the
// program, which hides or minimises a window itself (Qt knows it at once).
void NoteUnmapped(QWidget& window) {
    const bool hadKeys = g_keysWith == &window;
    if (!Shown(&window)) {
        if (hadKeys && g_going.window) {
            g_going.passing = true;
            g_going.passedTo = nullptr;
        }
        return;
    }
    g_going = {&window, Clock().elapsed()};
    if (!hadKeys) return;
    for (const QPointer<QWidget>& other : g_keysOrder)
        if (other != &window && Shown(other)) {
            g_going.passing = true;
            g_going.passedTo = other;
            return;
        }
}

bool Going() { return g_going.window && Recent(g_going.atMs); }

// The user chose the window as another went.
void MarkChosenAsGone(QWidget& window, Window& own) {
    own.restoredBy = nullptr;  // (a restore just before is passed)
    own.chosenAsGoneAtMs = Clock().elapsed();
    g_going.chosen.emplace_back(&window);
    if (g_going.later)
        QTimer::singleShot(0, &window, [later = g_going.later, &window] { later(window); });
}

// The window got the keys while another went: the window manager passed
// them on, or the user chose it (unless the program asked for it or maps it).
void NoteKeysAsGone(QWidget& window, Window& own, bool mapped) {
    if (g_going.passing && (!g_going.passedTo || g_going.passedTo == &window)) {
        g_going.passing = false;
        g_going.passedTo = &window;
        return;
    }
    if (!(own.echoesDue > 0 && Recent(own.ask.atMs)) && !mapped) MarkChosenAsGone(window, own);
}

// The X server gave the window the keys anew.
void NoteKeysGiven(QWidget& window) {
    Window& own = Entry(window);
    // (The first keys of a window just shown and mapped: the window
    // manager's, as it maps it. Qt may show a widget again that was never
    // unmapped: it took the window manager's late word on its state.)
    const bool mapped =
        std::exchange(own.mapSeen, false) && own.shownAtKeys == g_keysGiven && Recent(own.shownAtMs);
    ++g_keysGiven;
    own.focusSeen = true;
    PlaceInKeysOrder(window, 0);
    g_keysWith = &window;
    if (g_going.window == &window) g_going = {};  // it is back
    if (Going()) NoteKeysAsGone(window, own, mapped);
}

// The window manager says it gives the window the keys (WM_TAKE_FOCUS): as
// it carries out a request of the program's, maps a window, gives the keys
// to one as another goes, or as the user chooses the window. The keys given
// anew come with a FocusIn first; when the window has the keys already and
// the program asked for nothing, the user chose the window that has them
// (a click on its title bar), which activates it no more: the choice counts
// here, as a request later than every one before, and the window claims.
// Only a window that claims so is judged this way; the others' activations
// are judged as they arrive.
void TakeFocus(QWidget& window) {
    Window& own = Entry(window);
    const bool asked = own.echoesDue > 0 && Recent(own.ask.atMs);
    // The window the keys were passed on to as another went, chosen (a
    // pager) while it has them.
    if (Going() && !g_going.passing && g_going.passedTo == &window && !own.focusSeen && !asked)
        MarkChosenAsGone(window, own);
    const bool choice = own.claimChosen && !own.focusSeen && !asked &&
                        QApplication::activeWindow() == &window && !Recent(own.shownAtMs);
    // A request carried out while the window has the keys already brings
    // no activation.
    if (asked && !own.focusSeen && g_keysWith == &window && own.ask.pending > 0) --own.ask.pending;
    own.focusSeen = false;
    if (own.echoesDue > 0) --own.echoesDue;
    if (!choice) return;
    Choose(window, own);
    own.verdict = Verdict::Chosen;
    // Once the events before the choice (a key typed just before the
    // click) have been handled.
    QTimer::singleShot(0, &window, own.claimChosen);
}

// Requests of pagers (a task bar, xdotool) to the window manager, and the
// keys typed after a pager chose a window of the program, held for it.
x11::PagerRequests* g_pagerRequests = nullptr;
std::unique_ptr<HeldKeys> g_pagerKeys;

// A pager asked the window manager to give the window the keys: the keys
// typed from now on are the window's, also those the X server hands the
// window that has the keys until the window manager has carried the
// request out (a key typed in the same instant as the choice). Should it
// not carry it out within a while, they go where the server handed them.
void ChosenByPager(QWidget& window) {
    if (!window.isVisible() || QApplication::activeModalWidget()) return;
    if (g_pagerKeys && !g_pagerKeys->Reached()) g_pagerKeys->GiveBack();
    const qint64 at = Clock().elapsed();
    // (A window that has the keys already gets no new ones.)
    g_pagerKeys = std::make_unique<HeldKeys>(
        window, [at] { return Clock().elapsed() - at <= kEchoMs; }, g_keysWith == &window);
    QTimer::singleShot(kEchoMs, qApp, [held = g_pagerKeys.get()] {
        if (g_pagerKeys.get() == held && !held->Reached()) held->GiveBack();
    });
}

// The pagers' requests that came so far (before a key the program is
// about to take).
void TakePagerRequests() {
    if (!g_pagerRequests) return;
    for (const xcb_window_t id : g_pagerRequests->Take())
        if (QWidget* window = WindowWithId(id)) ChosenByPager(*window);
}

// Qt's connection watches the root window, so it also sees the program's
// own requests to the window manager to activate a window (_NET_ACTIVE_WINDOW,
// sent to the root window), and would take each for an activation at once:
// before the window manager carries it out, or although it refuses. Here a
// window is activated when the X server gives it the keys. The window
// manager's WM_TAKE_FOCUS is looked at, and passed on.
class ActivatedByFocusOnly : public QAbstractNativeEventFilter {
public:
    ActivatedByFocusOnly(xcb_atom_t request, xcb_atom_t protocols, xcb_atom_t takeFocus,
                         xcb_atom_t deleteWindow)
        : m_request(request), m_protocols(protocols), m_takeFocus(takeFocus), m_deleteWindow(deleteWindow) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_KEY_PRESS) TakePagerRequests();
        if (g_pagerKeys && g_pagerKeys->Filter(*event)) return true;
        if (kind == XCB_FOCUS_IN) {
            const auto* in = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            QWidget* window = WindowWithId(in->event);
            if (window && KeysGiven(*in)) NoteKeysGiven(*window);
            return false;
        }
        if (kind == XCB_MAP_NOTIFY) {
            if (QWidget* window = WindowWithId(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window))
                Entry(*window).mapSeen = true;
            return false;
        }
        if (kind == XCB_UNMAP_NOTIFY) {
            if (QWidget* window = WindowWithId(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window))
                NoteUnmapped(*window);
            return false;
        }
        if (kind != XCB_CLIENT_MESSAGE) return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->type == m_protocols && client->data.data32[0] == m_takeFocus) {
            if (QWidget* window = WindowWithId(client->window)) TakeFocus(*window);
        }
        // The window manager closes the window it gave the keys last for
        // keys (Alt+F4) typed as a pager chose another: the chosen window is
        // closed.
        if (client->type == m_protocols && client->data.data32[0] == m_deleteWindow) {
            TakePagerRequests();
            if (g_pagerKeys && g_pagerKeys->TakeClose(*client)) return true;
        }
        return client->type == m_request;
    }

private:
    // The keys given to the window anew (not a grab's end, not the pointer's
    // window).
    static bool KeysGiven(const xcb_focus_in_event_t& in) {
        return (in.mode == XCB_NOTIFY_MODE_NORMAL || in.mode == XCB_NOTIFY_MODE_WHILE_GRABBED) &&
               in.detail != XCB_NOTIFY_DETAIL_POINTER && in.detail != XCB_NOTIFY_DETAIL_INFERIOR;
    }

    xcb_atom_t m_request;
    xcb_atom_t m_protocols;
    xcb_atom_t m_takeFocus;
    xcb_atom_t m_deleteWindow;
};

// The windows are watched from the application's start, so that each
// window's showing is seen.
void WatchWindows() { qApp->installEventFilter(new CarriedOut); }
Q_COREAPP_STARTUP_FUNCTION(WatchWindows)

void WatchActivations() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t request = x11::Atom(connection, "_NET_ACTIVE_WINDOW");
    if (request == XCB_ATOM_NONE) return;
    qApp->installNativeEventFilter(new ActivatedByFocusOnly(request, x11::Atom(connection, "WM_PROTOCOLS"),
                                                            x11::Atom(connection, "WM_TAKE_FOCUS"),
                                                            x11::Atom(connection, "WM_DELETE_WINDOW")));
    // (For the program's run: the connection stays open.)
    g_pagerRequests = new x11::PagerRequests;
    if (!*g_pagerRequests) return;
    auto* requests = new QSocketNotifier(g_pagerRequests->FileDescriptor(), QSocketNotifier::Read, qApp);
    QObject::connect(requests, &QSocketNotifier::activated, qApp, [] { TakePagerRequests(); });
}

// pending: how many activations the request brings.
void Note(QWidget& window, int pending) {
    static const bool watching = (WatchActivations(), true);
    (void)watching;
    Window& own = Entry(window);
    g_going = {};  // the program acts: the windows that get the keys next are its
    // (A request made again before the window manager carried out the one
    // before brings its activations on top of that one's.)
    const bool outstanding = Recent(own.ask.atMs);
    own.echoesDue = (outstanding ? own.echoesDue : 0) + std::max(pending, 1);
    own.ask = {++g_asks, Clock().elapsed(), (outstanding ? own.ask.pending : 0) + pending};
    own.heldAtAsks = g_asks;
    own.askedActive = pending == 0;
    g_last = &window;
    g_lastChosen = false;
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

void ShowBehind(QWidget& window) {
    // Qt's X11 platform reads the widget attribute only as it makes the
    // native window, and this property as it shows it: both are set for
    // this showing alone.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    (void)window.winId();
    QWindow& handle = *window.windowHandle();
    handle.setProperty("_q_showWithoutActivating", true);
    window.show();
    Entry(window).shownAtKeys = -1;
    handle.setProperty("_q_showWithoutActivating", false);
    window.setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void RestoredWith(QWidget& window, const std::vector<QWidget*>& along) {
    g_going = {};
    const qint64 now = Clock().elapsed();
    for (QWidget* restored : along) {
        if (!restored) continue;
        Entry(*restored).restoredBy = &window;
        Entry(*restored).restoredAtMs = now;
        Entry(*restored).restoredByWindowManager = false;
    }
    Window& own = Entry(window);
    own.restoredBy = &window;
    own.restoredAtMs = now;
    own.restoredByWindowManager = false;
    Choose(window, own);
}

void RestoringByProgram(QWidget& window) { Entry(window).restoringAtMs = Clock().elapsed(); }

std::vector<QWidget*> ChosenAsGone(const QWidget& gone, std::function<void(QWidget&)> later) {
    std::vector<QWidget*> chosen;
    if (g_going.window != &gone || !Recent(g_going.atMs)) {
        g_going = {};
        return chosen;
    }
    for (const QPointer<QWidget>& window : g_going.chosen)
        if (Shown(window)) chosen.push_back(window);
    g_going.later = std::move(later);
    return chosen;
}

bool LateActivation(QWidget& window) { return Entry(window).verdict == Verdict::Late; }

bool ChosenByUser(QWidget& window) { return Entry(window).verdict == Verdict::Chosen; }

bool OtherAskedSince(QWidget& window) { return g_asks > Entry(window).heldAtAsks; }

void ClaimWhenChosenWithTheKeys(QWidget& window, std::function<void()> claim) {
    Entry(window).claimChosen = std::move(claim);
}

}  // namespace platform
