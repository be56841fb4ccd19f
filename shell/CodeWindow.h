// Windows that have a window code (112..123): each takes its place from
// WinPos when it loads and stores it when it unloads, hands its keys to the
// mailbox, and exists at most once. A window is "loaded" while its object
// exists; closing it unloads it, as the program's windows always did.
//
// The display windows hand control to each other through the mailbox: a
// display loop runs until slot 0 holds a hand-over code and leaves it there
// for the main loop.
#pragma once
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"

class QCloseEvent;
class QKeyEvent;
class QLabel;

// The codes on which a display loop hands control back to the main loop:
// the window codes 112..123, Esc 27, Ctrl+O 479, Ctrl+S 483 and
// Ctrl+F1..F4 512..515.
bool IsHandOver(int code);

// A key typed into the display window of code window: one that hands
// control on goes to whichever loop runs (PostKey); the others are given in
// the window (PostKeyIn), so that its own loop acts on them, also when
// typed while another loop runs or the engine does.
void GiveKeyIn(int window, int keyCode, int shift, bool repeat);

// A display window's own wait: WaitKey in steps of stepMs until slot 0
// holds a hand-over code, which stays there. Every other code goes to local
// (when given), then the wait goes on.
void DisplayLoop(int stepMs, const std::function<void(int)>& local = {});

// A display routine whose window shows only what it is: sets ActWin to code
// and, with mode 0, runs the display loop in 20 ms steps, where Ctrl+Q
// (481) shows the colour dialog.
void StandInDisplay(int code, int mode);

// The keys of an editor's wait (the card and grid editors'). Keys typed
// into the window that still had the keys as the editor opened reach the
// wait through the mailbox; they are typed into the editor, as if typed
// there, once the window manager has made it the active window (its focus
// events handled, no key or click handled meanwhile), or after a while
// when it never does. While such a key waits, a key typed into the editor
// itself lines up behind it (also one the editor's handling of a key typed
// in pumps meanwhile).
class KeysTypedIn : public QObject {
public:
    explicit KeysTypedIn(QWidget& editor);
    ~KeysTypedIn() override;
    // After a wait: types in the key the user gave in slot 0 when it hands
    // control to no window, and clears the slot. False (and nothing done)
    // for any other code, or once the editor is closed.
    bool TypeIn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_editor;
    const QEvent* m_typed = nullptr;  // the key being typed in
    // The press looked at last: a press a control leaves unused travels on
    // to its parents as the same event, and is looked at once.
    const QEvent* m_lastPress = nullptr;
    int m_lastKey = 0;
    quint64 m_lastTime = 0;
    QPointer<QWidget> m_lastTarget;
};

class CodeWindow;
// Brings the window forward (restored when minimised) and asks the window
// manager for the keys, then waits until the window has them (the
// activations before it handled, no key or click), or a while when it
// never gets them. While the code the loop acts on stays in slot 0, the
// window that had the keys claims nothing as it gets them back (as a box
// over it closes).
void BringToFrontWithTheKeys(CodeWindow& window);

class CodeWindow : public platform::Form {
    Q_OBJECT
public:
    int Code() const { return m_code; }
    // Shows the window, restoring it when minimised, and brings it forward.
    void ShowNormal();
    // For a window that copies what it shows from the model when it loads:
    // no model was read since (ReadSince false), or no other model file was
    // read since (FileSince false) (shell/lib/ModelChoices.h).
    bool ReadSince() const;
    bool FileSince() const;

protected:
    // place: the default place (twips) when WinPos holds none that fits.
    CodeWindow(int code, const QString& caption, const platform::TwipsRect& place);

    // Load handler: takes the stored place. Called once, right after the
    // window is made.
    virtual void Form_Load();
    // Unload handler: stores the place. Runs once, when the window closes.
    virtual void Form_Unload();
    // Tells the window's single-instance holder that it is gone.
    virtual void Forget() = 0;
    // Asked before the unload; false keeps the window open (a window with
    // unsaved changes whose question was cancelled).
    virtual bool QueryUnload() { return true; }
    // Whether a key pressed while focus has the focus goes to the mailbox as
    // a command. Every key does unless a window keeps the keys typed into
    // its own controls.
    virtual bool KeyIsCommand(const QWidget* focus, const QKeyEvent& key) const;

    // Got focus: a window brought forward (event an activation change, or
    // a change of state of the active window: restored) while nothing waits
    // in slot 0 and its own loop does not run asks to become the running
    // window: slot 0 := code. Not while minimised or once closed (a close
    // withdraws a claim no wait has given yet), nor on the window manager's
    // late echo of the program's own request.
    void ClaimOnActivation(const QEvent& event, int code);

    // A line of text across the top of the window (for windows that show
    // only what they are).
    QLabel* AddNote(const QString& text);

    void closeEvent(QCloseEvent* event) override;

private:
    int m_code;
    platform::TwipsRect m_place;
    bool m_unloaded = false;
    long m_modelReads, m_modelFiles;  // the model reads counted when the window was made
};

// The single instance of window class T (which derives from SingleWindow<T>
// and has a default constructor that SingleWindow may call).
template <class T>
class SingleWindow : public CodeWindow {
public:
    // The loaded window; loads it (hidden) when it is not loaded.
    static T& Load() {
        if (!s_window) {
            s_window = new T;
            s_window->Form_Load();
        }
        return *s_window;
    }
    static bool Loaded() { return s_window != nullptr; }
    // The window when loaded, else null (never loads it).
    static T* IfLoaded() { return s_window; }
    // Runs the unload handler and frees the window; nothing when not loaded.
    // A window may refuse to close (an editor whose user keeps unsaved
    // changes): it then stays loaded and false is returned.
    static bool Unload() {
        if (T* window = s_window) {
            if (!window->close()) return false;
            delete window;
        }
        return true;
    }

protected:
    using CodeWindow::CodeWindow;
    ~SingleWindow() override { Forget(); }
    void Forget() override {
        if (s_window == this) s_window = nullptr;
    }

private:
    static inline T* s_window = nullptr;
};
