#include "platform/ui/Form.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/ui/Activation.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/PicBox.h"
#include "platform/ui/TextLine.h"
#include "platform/x11/Xcb.h"

namespace platform {

namespace {

// A key typed as a menu closes may reach the X server while the menu's
// keyboard grab still holds: the server names the menu's X window, which
// Qt has hidden or destroyed meanwhile, and Qt hands the key to no window.
// Such a key (press or release) is turned, before Qt handles it, to the
// window the menu belongs to, and is acted on there, in the order typed.
// Watches every menu of the program once the first form is made.
class KeysOfClosedMenus : public QObject, public QAbstractNativeEventFilter {
public:
    static void Watch() {
        static auto* watcher = new KeysOfClosedMenus;
        (void)watcher;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto& key = *reinterpret_cast<xcb_key_press_event_t*>(event);
        if (QWidget* owner = OwnerOfClosed(key.event)) {
            key.event = static_cast<xcb_window_t>(owner->internalWinId());
            key.child = XCB_NONE;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && qobject_cast<QMenu*>(watched))
            Note(*static_cast<QWidget*>(watched));
        return false;
    }

private:
    KeysOfClosedMenus() {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    struct Shown {
        xcb_window_t menu = XCB_NONE;
        QPointer<QWidget> menuWidget;
        QPointer<QWidget> owner;
    };

    // The window a menu belongs to: that of the bar or control it drops from,
    // past the menus a submenu opens from.
    static QWidget* Owner(const QWidget& menu) {
        const QWidget* from = menu.parentWidget();
        while (from && qobject_cast<const QMenu*>(from)) from = from->parentWidget();
        return from ? from->window() : nullptr;
    }

    void Note(QWidget& menu) {
        QWidget* owner = Owner(menu);
        if (!owner || !menu.internalWinId()) return;
        m_shown[m_next] = {static_cast<xcb_window_t>(menu.internalWinId()), &menu, owner};
        m_next = (m_next + 1) % m_shown.size();
    }

    // The window a menu shown lately belongs to, when the X window is that
    // menu's and Qt has hidden the menu or no longer knows the X window.
    QWidget* OwnerOfClosed(xcb_window_t window) const {
        for (const Shown& shown : m_shown) {
            if (shown.menu != window || !shown.owner || !shown.owner->internalWinId()) continue;
            const QWidget* known = QWidget::find(window);
            if (known && (known != shown.menuWidget || known->isVisible())) return nullptr;
            return shown.owner;
        }
        return nullptr;
    }

    std::array<Shown, 8> m_shown{};  // the menus shown last, in a ring
    std::size_t m_next = 0;
};

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client = new QWidget(this);
    layout->addWidget(m_client);
    SetFormFont(QStringLiteral("MS Sans Serif"), 8.25);
    KeysOfClosedMenus::Watch();
    // Every form sees the keys meant for it: F1 and Alt+F4 act in each one,
    // also where no key preview was set.
    qApp->installEventFilter(this);
}

Form::~Form() {
    // The focus leaves the form before its controls go, unseen by their
    // handlers: the derived form they belong to is gone already, and so may
    // be the controls they touch (a window closed and freed while it still
    // has the keys, before the window system deactivates it).
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        m_destroying = true;
        focused->clearFocus();
    }
    qApp->removeEventFilter(this);
}

void Form::SetFormFont(const QString& designName, double points, bool bold) {
    setFont(DesignFont(designName, points, bold));
}

QMenuBar* Form::MenuBar() {
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        static_cast<QVBoxLayout*>(layout())->setMenuBar(m_menuBar);
    }
    return m_menuBar;
}

// --- controls ---

void Form::Build(std::span<const ControlRow> rows) {
    for (const ControlRow& row : rows) {
        QWidget* control = Create(row, Container(row));
        control->setObjectName(QString::fromUtf8(row.name));
        MoveTwips(control, row.rect);
        control->show();
        m_controls.insert(control->objectName(), control);
    }
}

void Form::LeastSizeToControls() {
    QRect extent;
    for (QWidget* control : std::as_const(m_controls))
        if (control->parentWidget() == m_client) extent |= control->geometry();
    if (extent.isEmpty()) return;
    m_client->setMinimumSize(extent.right() + 1 + std::max(0, extent.left()),
                             extent.bottom() + 1 + std::max(0, extent.top()));
}

void Form::Spread(QWidget* part, int designTwips, int twips) {
    QList<QWidget*> parts = part->findChildren<QWidget*>();
    parts.prepend(part);
    for (QWidget* w : parts) {
        if (Control(w->objectName()) != w) continue;  // the inside of a compound control
        const QRect r = w->geometry();
        const int left = r.left() * twips / designTwips;
        const int right = (r.right() + 1) * twips / designTwips;
        w->setGeometry(left, r.top(), right - left, r.height());
    }
}

QWidget* Form::Container(const ControlRow& row) const {
    if (!row.parent || !*row.parent) return m_client;
    QWidget* parent = Control(QString::fromUtf8(row.parent));
    if (auto* tabs = qobject_cast<QTabWidget*>(parent)) parent = tabs->widget(row.page);
    if (!parent) {
        qWarning("Form: control %s names an unknown container %s", row.name, row.parent);
        return m_client;
    }
    return parent;
}

QWidget* Form::Create(const ControlRow& row, QWidget* container) {
    const QString caption = QString::fromUtf8(row.caption);
    const QStringList items = caption.isEmpty() ? QStringList() : caption.split(QLatin1Char('|'));
    switch (row.kind) {
        case Ctl::Button:
            return new QPushButton(caption, container);
        case Ctl::Label: {
            auto* label = new Label(caption, container);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case Ctl::Text:
            return new TextLine(caption, container);
        case Ctl::MultiText:
            return new QPlainTextEdit(caption, container);
        case Ctl::Check:
            return new QCheckBox(caption, container);
        case Ctl::Option:
            return new QRadioButton(caption, container);
        case Ctl::Frame:
            return new QGroupBox(caption, container);
        case Ctl::List: {
            auto* list = new QListWidget(container);
            list->addItems(items);
            return list;
        }
        case Ctl::Combo:
        case Ctl::DropList: {
            auto* combo = new QComboBox(container);
            combo->setEditable(row.kind == Ctl::Combo);
            combo->addItems(items);
            return combo;
        }
        case Ctl::Picture:
            return new PicBox(container);
        case Ctl::Grid:
            return new Grid(container);
        case Ctl::HScroll:
            return new QScrollBar(Qt::Horizontal, container);
        case Ctl::VScroll:
            return new QScrollBar(Qt::Vertical, container);
        case Ctl::Tabs: {
            auto* tabs = new QTabWidget(container);
            for (const QString& page : items) tabs->addTab(new QWidget, page);
            return tabs;
        }
        case Ctl::Image: {
            auto* image = new QLabel(container);
            image->setScaledContents(true);
            return image;
        }
        case Ctl::Rule: {
            auto* rule = new QFrame(container);
            rule->setFrameShape(row.rect.width >= row.rect.height ? QFrame::HLine : QFrame::VLine);
            rule->setFrameShadow(QFrame::Sunken);
            return rule;
        }
    }
    return new QWidget(container);
}

// --- placement ---

int Form::Left() const { return PixelsToTwips(x()); }
int Form::Top() const { return PixelsToTwips(y()); }
int Form::Width() const { return PixelsToTwips(width()); }
int Form::Height() const { return PixelsToTwips(height()); }
void Form::SetLeft(int twips) { move(TwipsToPixels(twips), y()); }
void Form::SetTop(int twips) { move(x(), TwipsToPixels(twips)); }
void Form::SetWidth(int twips) { resize(std::max(1, TwipsToPixels(twips)), height()); }
void Form::SetHeight(int twips) { resize(width(), std::max(1, TwipsToPixels(twips))); }

void Form::Move(int left, int top, int width, int height) {
    move(TwipsToPixels(left), TwipsToPixels(top));
    resize(std::max(1, TwipsToPixels(width)), std::max(1, TwipsToPixels(height)));
}

namespace {
// Qt's connection to the X display; none on other platforms.
xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The atom of that name on Qt's connection, looked up once it exists.
template <const char* kName>
xcb_atom_t CachedAtom() {
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE && QtConnection()) atom = x11::Atom(QtConnection(), kName);
    return atom;
}
constexpr char kFrameExtents[] = "_NET_FRAME_EXTENTS";
constexpr char kWmState[] = "WM_STATE";

// The window manager shows the window (its WM_STATE is NormalState).
bool ShownByWindowManager(xcb_window_t window) {
    constexpr std::uint32_t kNormalState = 1;
    xcb_connection_t* c = QtConnection();
    return c && window != XCB_WINDOW_NONE &&
           x11::Property(c, window, kWmState, XCB_ATOM_ANY, 1) == std::vector<std::uint32_t>{kNormalState};
}

// The window manager shows the window and lets it be minimised: a minimise
// asked now is carried out by the window manager, which then sets its
// WM_STATE anew.
bool MinimisedByWindowManager(xcb_window_t window) {
    xcb_connection_t* c = QtConnection();
    if (!ShownByWindowManager(window)) return false;
    const xcb_atom_t minimise = x11::Atom(c, "_NET_WM_ACTION_MINIMIZE");
    const std::vector<std::uint32_t> actions =
        x11::Property(c, window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM, 64);
    return std::find(actions.begin(), actions.end(), minimise) != actions.end();
}
}  // namespace

// Qt's widget takes the window manager's frame from its window only as the
// window moves or is resized. A window shown where it was placed already
// neither moves nor changes its size when the window manager frames it: if
// the widget took the frame before (none yet, or one the window manager was
// still making), it would keep that for good, and the window's corner (Left,
// Top), its moves and the place saved from them would be off by the frame.
// So when the frame may have changed (the window reparented, its frame
// extents set, the window configured), the widget learns it anew, once Qt
// has taken in the event.
bool Form::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "xcb_generic_event_t") {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == CachedAtom<kWmState>()) {
            m_minimising = false;
            QTimer::singleShot(0, this, &Form::SetStateDue);
        }
    }
    if (eventType == "xcb_generic_event_t" && !m_frameDue) {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_REPARENT_NOTIFY || type == XCB_CONFIGURE_NOTIFY ||
            (type == XCB_PROPERTY_NOTIFY &&
             reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom ==
                 CachedAtom<kFrameExtents>())) {
            m_frameDue = true;
            QTimer::singleShot(0, this, &Form::LearnFrame);
        }
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void Form::LearnFrame() {
    m_frameDue = false;
    QWindow* window = windowHandle();
    if (!isWindow() || !window || !window->handle() || !isVisible()) return;
    if (frameGeometry() == geometry().marginsAdded(window->frameMargins())) return;
    // The widget takes the frame from its window as it handles the window's
    // move; the window stays where it is.
    QMoveEvent move(window->position(), window->position());
    QCoreApplication::sendEvent(window, &move);
}

int Form::ScaleWidth() const { return Width(); }

int Form::ScaleHeight() const {
    const int menu = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    return PixelsToTwips(std::max(0, height() - menu));
}

int Form::WindowState() const {
    if (windowState() & Qt::WindowMinimized) return Minimized;
    if (windowState() & Qt::WindowMaximized) return Maximized;
    return Normal;
}

// A minimise is carried out by the window manager some time after it is
// asked, and Qt takes the window manager's reports of the window's state
// in late: a restore asked before the window manager has minimised the
// window would be lost (the X window is still mapped, so mapping it does
// nothing, and the window manager minimises it next), or Qt would drop it
// as its widget already holds a late report of "normal". So a state asked
// while a minimise is under way is set once the window manager has
// carried the minimise out (the window's WM_STATE changed), and the state
// is always handed on to the X window, whatever the widget holds.
bool Form::SetWindowState(int state) {
    if (m_minimising && isVisible()) {
        m_stateDue = state;
        return state != Minimized;
    }
    const bool restores = state != Minimized && WindowState() == Minimized;
    if (restores) RestoringByProgram(*this);
    m_stateDue = -1;
    m_minimising = state == Minimized && isVisible() && WindowState() != Minimized &&
                   MinimisedByWindowManager(static_cast<xcb_window_t>(internalWinId()));
    const Qt::WindowStates keep = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    const Qt::WindowStates set = state == Minimized   ? Qt::WindowMinimized
                                 : state == Maximized ? Qt::WindowMaximized
                                                      : Qt::WindowNoState;
    setWindowState(keep | set);
    if (QWindow* window = windowHandle()) window->setWindowStates((keep | set) & ~Qt::WindowActive);
    return restores;
}

// Qt takes a state the window manager reports only when it differs from
// the one it took last: a window the program minimised and the user
// restored before Qt looked (a pager's activation right after the minimise)
// would stay minimised for the widget, while shown and active, and would
// claim nothing. So the widget learns it is shown.
void Form::SetStateDue() {
    if (m_stateDue >= 0) {
        SetWindowState(std::exchange(m_stateDue, -1));
    } else if (!m_minimising && isVisible() && isMinimized() &&
               ShownByWindowManager(static_cast<xcb_window_t>(internalWinId()))) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
}

// --- key preview ---

void Form::SetKeyPreview(std::function<bool(QKeyEvent*)> handler) { m_keyPreview = std::move(handler); }

namespace {
std::function<void()>& HelpKey() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void Form::SetHelpKey(std::function<void()> handler) { HelpKey() = std::move(handler); }

void Form::Help() {
    if (HelpKey()) HelpKey()();
}

// The bar takes the keys when a menu of it is closed with Escape, to walk
// the menus by keyboard; its Escape gives them back to the control that
// had them.
void Form::LeaveMenuBar() {
    if (!m_menuBar || !m_menuBar->hasFocus() || QApplication::activePopupWidget()) return;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    m_leavingBar = true;
    QApplication::sendEvent(m_menuBar, &escape);
    m_leavingBar = false;
}

// The window's bar holding the keys with no menu open, or one of its menus
// that is not the open one (the window system may still hand a menu that
// is closing a key typed as it closed).
bool Form::MenuClosedUnder(const QWidget& target) const {
    if (!m_menuBar) return false;
    if (&target == m_menuBar) return m_menuBar->hasFocus() && !QApplication::activePopupWidget();
    if (!qobject_cast<const QMenu*>(&target) || QApplication::activePopupWidget() == &target) return false;
    for (const QWidget* w = target.parentWidget(); w; w = w->parentWidget())
        if (w == m_menuBar) return true;
    return false;
}

// Alt+letter that more menus of the bar share (the charts' View and V/I
// source): the window system takes turns among them, the disabled ones too,
// so that every other press opened nothing. The first menu with the letter
// that can open opens, every time, its first entry chosen as Alt+letter
// chooses it.
void Form::OpenMenuOfLetter(const QKeySequence& letter) {
    for (QAction* title : m_menuBar->actions()) {
        if (!title->isEnabled() || !title->isVisible() || QKeySequence::mnemonic(title->text()) != letter)
            continue;
        m_menuBar->setActiveAction(title);
        if (QMenu* menu = title->menu(); menu && menu->isVisible())
            for (QAction* entry : menu->actions())
                if (entry->isEnabled() && entry->isVisible() && !entry->isSeparator()) {
                    menu->setActiveAction(entry);
                    break;
                }
        return;
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (m_destroying) return event->type() == QEvent::FocusOut || event->type() == QEvent::FocusAboutToChange;
    if (event->type() == QEvent::Shortcut && watched == m_menuBar &&
        static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        OpenMenuOfLetter(static_cast<QShortcutEvent*>(event)->key());
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == m_menuBar &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason)
        QMetaObject::invokeMethod(
            this, [this] { LeaveMenuBar(); }, Qt::QueuedConnection);
    if (event->type() != QEvent::KeyPress || m_leavingBar) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (target && MenuClosedUnder(*target)) {
        // Typed before the bar or the menu closed with Escape gave the keys
        // back: the key is the control's.
        LeaveMenuBar();
        QWidget* control = focusWidget();
        auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
        QApplication::sendEvent(control && control != m_menuBar ? control : this, &copy);
        return true;
    }
    if (!target || (target != this && !isAncestorOf(target))) return false;
    // A press a control leaves unused travels on to its parents as the same
    // event; the form previews it once, at the control that got it first.
    auto* key = static_cast<QKeyEvent*>(event);
    if (event == m_lastKey && key->key() == m_lastKeyCode && key->timestamp() == m_lastKeyTime &&
        m_lastKeyTarget && target != m_lastKeyTarget && target->isAncestorOf(m_lastKeyTarget)) {
        m_lastKeyTarget = target;
        return false;
    }
    m_lastKey = event;
    m_lastKeyCode = key->key();
    m_lastKeyTime = key->timestamp();
    m_lastKeyTarget = target;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F1 && modifiers == Qt::NoModifier && HelpKey()) {
        if (!key->isAutoRepeat()) HelpKey()();
        return true;
    }
    if (key->key() == Qt::Key_F4 && modifiers == Qt::AltModifier) {
        if (!key->isAutoRepeat()) close();
        return true;
    }
    return m_keyPreview && m_keyPreview(key);
}

}  // namespace platform
