#include "shell/CodeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "platform/core/Keys.h"
#include "platform/ui/Activation.h"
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
}  // namespace

bool IsHandOver(int code) {
    return (code >= 112 && code <= 123) || code == kExitCode || code == kOpenCode || code == kSaveOutCode ||
           (code >= kFirstEditorKey && code <= kLastEditorKey);
}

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
    if (event.type() == QEvent::ActivationChange && isActiveWindow() && WindowState() != Minimized &&
        KeyQueue[0] == 0 && ActWin != code && !platform::LateActivation(*this))
        KeyQueue[0] = code;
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
    Form_Unload();
    Forget();
    deleteLater();
}
