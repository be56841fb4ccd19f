#include "shell/CodeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>

#include "platform/core/Keys.h"
#include "platform/ui/Activation.h"
#include "platform/ui/QtDialogs.h"
#include "shell/FrmCol.h"
#include "shell/WinPlace.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/ModelChoices.h"

namespace {
constexpr int kExitCode = 27;
constexpr int kOpenCode = 479;        // Ctrl+O
constexpr int kSaveOutCode = 483;     // Ctrl+S
constexpr int kFirstEditorKey = 512;  // Ctrl+F1..F4
constexpr int kLastEditorKey = 515;
constexpr int kColoursCode = 481;
constexpr int kEditorCode = 117;  // Ctrl+Q
constexpr int kDisplayStepMs = 20;
// How long keys typed as an editor opened wait for the window manager to
// make it active, and the steps of that wait.
constexpr qint64 kActivationWaitMs = 2000;
constexpr unsigned long kActivationStepMs = 5;
}  // namespace

bool IsHandOver(int code) {
    return (code >= 112 && code <= 123) || code == kExitCode || code == kOpenCode || code == kSaveOutCode ||
           (code >= kFirstEditorKey && code <= kLastEditorKey);
}

namespace {
// A key typed on after the key that opened a box, waiting in line, is the
// box's unless it hands control on (a window's key, F1, Esc).
int NextKeyForBox() {
    return TakeNextGivenIf([](int code) { return !IsHandOver(code); });
}
const bool g_boxKeys = (platform::SetKeysTypedBefore(&NextKeyForBox), true);
}  // namespace

void GiveKeyIn(int window, int keyCode, int shift, bool repeat) {
    if (IsHandOver(shift * 200 + keyCode))
        PostKey(keyCode, shift, repeat);
    else
        PostKeyIn(window, keyCode, shift, repeat);
}

void DisplayLoop(int stepMs, const std::function<void(int)>& local) {
    for (;;) {
        WaitKey(stepMs);
        const int code = KeyQueue[0];
        if (IsHandOver(code)) return;
        if (local) local(code);
    }
}

void StandInDisplay(int code, int mode) {
    ActWin = code;
    if (mode != 0) return;
    DisplayLoop(kDisplayStepMs, [](int key) {
        if (key == kColoursCode) FrmCol::Show();
    });
}

KeysTypedIn::KeysTypedIn(QWidget& editor) : m_editor(&editor) { qApp->installEventFilter(this); }

KeysTypedIn::~KeysTypedIn() { qApp->removeEventFilter(this); }

namespace {
// Waits until the window is the active one (the window system's events
// handled, no key or click), or a while when it never becomes it.
void AwaitActive(const QPointer<QWidget>& window) {
    QElapsedTimer waited;
    waited.start();
    while (window && window->isVisible() && !window->isActiveWindow() &&
           waited.elapsed() < kActivationWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(kActivationStepMs);
    }
}
}  // namespace

void BringToFrontWithTheKeys(CodeWindow& window) {
    const bool open = window.isVisible() && window.WindowState() != CodeWindow::Minimized;
    window.ShowNormal();
    if (open) platform::AskActivation(window);
    AwaitActive(QPointer<QWidget>(&window));
}

bool KeysTypedIn::TypeIn() {
    const int code = KeyQueue[0];
    if (!m_editor || !m_editor->isVisible() || !GivenByUser() || IsHandOver(code)) return false;
    // (The code stays in slot 0 meanwhile: the activation claims nothing.)
    AwaitActive(m_editor);
    KeyQueue[0] = 0;
    const platform::QtKeyPress key = platform::QtKeyOf(code % 200, code / 200);
    if (!m_editor || key.qtKey == 0) return true;
    QWidget* control = m_editor->focusWidget() ? m_editor->focusWidget() : m_editor.data();
    const QString text = key.text != 0 ? QString(QChar(key.text)) : QString();
    QKeyEvent press(QEvent::KeyPress, key.qtKey, key.modifiers, text);
    m_typed = &press;
    QApplication::sendEvent(control, &press);
    m_typed = nullptr;
    // What the key left for later (a queued call, a focus change) is done
    // before the next key, as between two keys typed into the window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

bool KeysTypedIn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || event == m_typed || !m_editor) return false;
    // (The editor's own handling of the press may have posted it as a code:
    // that code does not make the press a key that waits.)
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* target = qobject_cast<QWidget*>(watched);
    const bool again = event == m_lastPress && key->key() == m_lastKey && key->timestamp() == m_lastTime &&
                       target && m_lastTarget && target->isAncestorOf(m_lastTarget);
    m_lastPress = event;
    m_lastKey = key->key();
    m_lastTime = key->timestamp();
    m_lastTarget = target;
    if (again || !KeyWaiting()) return false;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (w != m_editor) continue;
        const platform::KeyDown down = platform::TranslateKey(key->key(), key->modifiers());
        PostKey(down.keyCode, down.shift, key->isAutoRepeat());
        return true;
    }
    return false;
}

CodeWindow::CodeWindow(int code, const QString& caption, const platform::TwipsRect& place)
    : m_code(code), m_place(place), m_modelReads(ModelReads()), m_modelFiles(ModelFiles()) {
    setWindowTitle(caption);
    SetKeyPreview([this](QKeyEvent* event) {
        if (!KeyIsCommand(QApplication::focusWidget(), *event)) return false;
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        // The geometry editor's keys go to whichever loop runs: its own while it is open.
        if (m_code == kEditorCode)
            PostKey(key.keyCode, key.shift, event->isAutoRepeat());
        else
            GiveKeyIn(m_code, key.keyCode, key.shift, event->isAutoRepeat());
        return false;
    });
}

bool CodeWindow::ReadSince() const { return ModelReads() != m_modelReads; }
bool CodeWindow::FileSince() const { return ModelFiles() != m_modelFiles; }

bool CodeWindow::KeyIsCommand(const QWidget*, const QKeyEvent&) const { return true; }

void CodeWindow::ShowNormal() {
    // The window manager gives a window it maps the keys.
    if (isHidden() || WindowState() == Minimized) platform::NoteActivationAsked(*this);
    if (WindowState() == Minimized) SetWindowState(Normal);
    show();
    raise();
}

void CodeWindow::ClaimOnActivation(const QEvent& event, int code) {
    const bool shown = event.type() == QEvent::ActivationChange || event.type() == QEvent::WindowStateChange;
    if (shown && !m_unloaded && isVisible() && isActiveWindow() && WindowState() != Minimized &&
        ActWin != code && !platform::LateActivation(*this))
        ClaimControl(code, platform::ChosenByUser(*this));
}

void CodeWindow::Form_Load() {
    GetPos(m_code, this, m_place.height, m_place.width, m_place.top, m_place.left);
}

void CodeWindow::Form_Unload() { PutPos(m_code, this); }

QLabel* CodeWindow::AddNote(const QString& text) {
    auto* note = new QLabel(text, Client());
    note->setWordWrap(true);
    platform::MoveTwips(note, {120, 120, std::max(600, m_place.width - 240), 480});
    return note;
}

void CodeWindow::closeEvent(QCloseEvent* event) {
    if (!m_unloaded && !QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_unloaded) return;
    m_unloaded = true;
    WithdrawClaim(m_code);
    Form_Unload();
    Forget();
    deleteLater();
}
