// A window laid out the way the program's forms are: controls placed in
// twips from a table of rows, the form's font set explicitly, key preview,
// and the placement and window state in twips that the placement code reads
// and sets. Differs from the original platform: Width and Height are the
// inner size (a menu bar included, the window frame not) and Left and Top
// the frame's corner, because the window system tells the frame's size only
// once a window is shown; the controls live in Client(), below the menu bar.
#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <span>

#include "platform/ui/Twips.h"

class QKeyEvent;
class QKeySequence;
class QMenuBar;

namespace platform {

enum class Ctl {
    Button,     // QPushButton
    Label,      // Label (a QLabel), wrapping its text
    Text,       // QLineEdit
    MultiText,  // QPlainTextEdit
    Check,      // QCheckBox
    Option,     // QRadioButton (grouped by container)
    Frame,      // QGroupBox; the caption is its title
    List,       // QListWidget; a caption "a|b" gives its items
    Combo,      // editable QComboBox; items as for List
    DropList,   // QComboBox without typing; items as for List
    Picture,    // PicBox
    Grid,       // Grid
    HScroll,    // QScrollBar
    VScroll,
    Tabs,   // QTabWidget; a caption "a|b" gives its pages
    Image,  // QLabel showing a picture
    Rule,   // a line, horizontal when wider than high
};

// One control: its name (control arrays as "Lab(0)"), kind, place within
// its container in twips and caption. The container is the form, or a Frame,
// Picture or Tabs control named earlier in the table (with the page of Tabs).
struct ControlRow {
    const char* name;
    Ctl kind;
    TwipsRect rect;
    const char* caption = "";
    const char* parent = "";
    int page = 0;
};

class Form : public QWidget {
    Q_OBJECT
public:
    enum WindowStates { Normal = 0, Minimized = 1, Maximized = 2 };

    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The font of the form, which its controls take over.
    void SetFormFont(const QString& designName, double points, bool bold = false);

    // Creates the controls of the rows, in order (later rows lie on top).
    void Build(std::span<const ControlRow> rows);
    void Build(std::initializer_list<ControlRow> rows) {
        Build(std::span<const ControlRow>(rows.begin(), rows.size()));
    }
    QWidget* Control(const QString& name) const { return m_controls.value(name); }
    // Widens part and the controls inside it, laid out for a width of
    // designTwips, to a width of twips: left edges and widths scale, tops
    // and heights stay. For a panel whose captions need more room in this
    // system's fonts than the design gave them.
    void Spread(QWidget* part, int designTwips, int twips);
    template <class T>
    T* Control(const QString& name) const {
        return qobject_cast<T*>(Control(name));
    }

    // The window's least size, told to the window system: every control of
    // the client area whole, with the margin they keep at the left and top
    // also at the right and bottom (the menu bar comes on top).
    void LeastSizeToControls();

    // Where the controls live, and the menu bar above it (made on first use).
    // A menu of the bar closed with Escape leaves the bar at once: the keys
    // typed next are the window's, as if no menu had been opened (the bar
    // would take a letter for the menu it underlines).
    QWidget* Client() const { return m_client; }
    QMenuBar* MenuBar();

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width, int height);
    // The client area below the menu bar, in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    int WindowState() const;
    // Returns whether it restores the window from its minimised state (at
    // once, or once a minimise under way is carried out).
    bool SetWindowState(int state);

    // Key preview: the handler sees every key press meant for the form or any
    // of its controls before they do, and returns true to consume it.
    // An empty handler ends the preview. Two keys never reach it, in every
    // form, previewing or not: F1 calls the help handler (SetHelpKey) and
    // Alt+F4 closes the form, as the window manager's binding does, so that
    // its F4 is never taken for F4.
    void SetKeyPreview(std::function<bool(QKeyEvent*)> handler);
    // What F1 does in every form (shows the help); the form keeps the
    // focus and its place in the program's loops.
    static void SetHelpKey(std::function<void()> handler);
    // Does what F1 does (the program's dialogs call it for their F1).
    static void Help();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget* Create(const ControlRow& row, QWidget* container);
    void LeaveMenuBar();
    bool MenuClosedUnder(const QWidget& target) const;
    void OpenMenuOfLetter(const QKeySequence& letter);
    QWidget* Container(const ControlRow& row) const;
    void LearnFrame();
    void SetStateDue();

    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QHash<QString, QWidget*> m_controls;
    std::function<bool(QKeyEvent*)> m_keyPreview;
    const QEvent* m_lastKey = nullptr;  // the press last previewed, to know it again on its way up
    int m_lastKeyCode = 0;
    quint64 m_lastKeyTime = 0;
    QPointer<QWidget> m_lastKeyTarget;
    bool m_leavingBar = false;  // the bar's own Escape is being sent
    bool m_frameDue = false;    // LearnFrame is queued
    bool m_destroying = false;  // the focus leaves the form as it is destroyed
    bool m_minimising = false;  // a minimise asked that the window manager has not carried out yet
    int m_stateDue = -1;        // the state asked meanwhile, set once it has
};

}  // namespace platform
