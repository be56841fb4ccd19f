#include "shell/HelpWin.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/core/Dialogs.h"
#include "platform/core/Keys.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Fonts.h"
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

// A function key goes to the window that had the keys (to its control with
// the focus, where that window's key handling sees it), or into the
// mailbox as a key when that window is gone.
bool HelpWin::eventFilter(QObject* watched, QEvent* event) {
    if ((watched != Text && watched != this) || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F12 || (key->modifiers() & Qt::AltModifier))
        return false;
    if (m_keysFrom && m_keysFrom->isVisible()) {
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
    // Over a modal dialog (F1 in the Generate dialog) the help is modal
    // too, or the dialog would keep it from being read and closed; it goes
    // back to the dialog when closed.
    const bool overModal = QApplication::activeModalWidget() && QApplication::activeModalWidget() != this;
    if (overModal != isModal()) {
        hide();
        setWindowModality(overModal ? Qt::ApplicationModal : Qt::NonModal);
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
