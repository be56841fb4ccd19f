#include "shell/HelpWin.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/core/Dialogs.h"
#include "platform/core/Keys.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Fonts.h"
#include "shell/CodeWindow.h"
#include "shell/lib/Mailbox.h"

namespace {

HelpWin* g_help = nullptr;

constexpr int kWidthPx = 760;
constexpr int kHeightPx = 620;

}  // namespace

HelpWin::HelpWin() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zemio help"));
    Text = new QTextBrowser(this);
    Text->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text);
    resize(kWidthPx, kHeightPx);
    connect(Text, &QTextBrowser::anchorClicked, this, &HelpWin::FollowLink);
    Text->installEventFilter(this);
    installEventFilter(this);
}

// The help shows for another window, which a key typed before asked for
// and the window manager has not given the keys yet: the key still waits
// to be acted on (in line, or given by the loop's wait and not yet acted
// on), or the window was asked for since the help last had control. (Over
// a modal dialog no other window takes keys.)
bool HelpWin::ShowsForAnother() {
    if (QApplication::activeModalWidget()) return false;
    return KeyWaiting() || (GivenByUser() && IsHandOver(KeyQueue[0])) || platform::OtherAskedSince(*this);
}

// A function key goes to the window that had the keys (to its control with
// the focus, where that window's key handling sees it), or into the
// mailbox as a key when that window is gone. Every other key typed while
// the help shows for another window goes into the mailbox, behind the code
// that asked for that window (F1 F3 s typed quickly: the s is the geometry
// window's).
bool HelpWin::eventFilter(QObject* watched, QEvent* event) {
    if ((watched != Text && watched != this) || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool functionKey =
        key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12 && !(key->modifiers() & Qt::AltModifier);
    if (!functionKey && !ShowsForAnother()) return false;
    if (functionKey && m_keysFrom && m_keysFrom->isVisible()) {
        QWidget* target = m_keysFrom->focusWidget() ? m_keysFrom->focusWidget() : m_keysFrom.data();
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
        QApplication::sendEvent(target, &copy);
    } else {
        const platform::KeyDown down = platform::TranslateKey(key->key(), key->modifiers());
        PostKey(down.keyCode, down.shift, key->isAutoRepeat());
    }
    return true;
}

HelpWin::~HelpWin() {
    if (g_help == this) g_help = nullptr;
}

HelpWin& HelpWin::Load() {
    if (!g_help) g_help = new HelpWin;
    return *g_help;
}

HelpWin* HelpWin::IfLoaded() { return g_help; }

void HelpWin::Unload() { delete g_help; }

bool HelpWin::ShowDocument(const std::string& path) {
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromUtf8(file.readAll());
    const QFileInfo info(name);
    if (info.suffix().compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0) {
        Text->document()->setDefaultFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 10));
        Text->document()->setHtml(text);
    } else {
        Text->document()->setDefaultFont(platform::DesignFont(QStringLiteral("Courier New"), 10));
        // Through the document: the editor's own call would keep the format
        // at the cursor, which after a click on a link is that link's.
        Text->document()->setPlainText(text);
    }
    Text->moveCursor(QTextCursor::Start);
    m_path = path;
    if (QWidget* active = QApplication::activeWindow(); active && active != this) m_keysFrom = active;
    setWindowTitle(QStringLiteral("Zemio help - ") + info.fileName());
    // Over a modal dialog (F1 in the Generate dialog, in an input box) the
    // help belongs to the dialog, which would keep it from being read and
    // closed otherwise; it stays a window of its own, not modal, so that
    // the user goes back to the dialog by choosing it (a click, Alt+Tab, a
    // pager) and answers it with the help open.
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* over = modal && modal != this ? modal->windowHandle() : nullptr;
    (void)winId();  // (its native window, which is made the dialog's)
    if (windowHandle()->transientParent() != over) {
        hide();
        windowHandle()->setTransientParent(over);
    }
    show();
    // Asked for as the loop asks for its windows: should the window
    // manager give the help the keys only after a key typed meanwhile had
    // the loop ask for another window (F3 F1 F4), that window keeps them.
    platform::AskActivation(*this);
    return true;
}

// Links name files beside the shown one; anchors within a page scroll.
void HelpWin::FollowLink(const QUrl& link) {
    if (link.isRelative() && link.path().isEmpty()) {
        Text->scrollToAnchor(link.fragment());
        return;
    }
    const QString folder = QFileInfo(QString::fromStdString(m_path)).absolutePath();
    const QString target = link.isLocalFile() ? link.toLocalFile() : folder + "/" + link.path();
    if (!ShowDocument(target.toStdString()))
        platform::MsgBox("File not found: " + target.toStdString(), platform::MbExclamation);
}
