#include "shell/Main.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <memory>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/QtDialogs.h"
#include "shell/M.h"
#include "shell/MainLoop.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr int kCloseStepMs = 50;  // boxes coming up once the program ends

// The root folder is the parent of the folder that holds the program.
std::string ProgramRoot() {
    const QString root = QFileInfo(QCoreApplication::applicationDirPath()).absolutePath();
    return (root.endsWith('/') ? root : root + '/').toStdString();
}

// The model path of the command line. A relative path is taken from the
// folder the program was started in, as every program on this desktop
// does (the program then makes the root folder its working folder).
std::string ModelPathArgument(const QString& startFolder) {
    const QString path =
        QString::fromStdString(CommandLinePath(QCoreApplication::arguments().mid(1).join(' ').toStdString()));
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path.toStdString();
    return QDir(startFolder).absoluteFilePath(path).toStdString();
}

// A termination request from the desktop (SIGTERM, SIGINT) must also end
// the program while a modal dialog runs its own event loop, where no wait of
// the program sees it. The signal handler therefore also writes a byte into
// a pipe, whose notifier ends the program as closing the main window does.
int g_endPipe[2] = {-1, -1};
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};

extern "C" void OnEndRequest(int signal) {
    const int savedErrno = errno;
    const struct sigaction& previous = signal == SIGINT ? g_previousInt : g_previousTerm;
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) previous.sa_handler(signal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_endPipe[1], &byte, 1);
    errno = savedErrno;
}

// Both handlers are installed while the two signals are blocked, so a
// request arriving in between reaches both.
void CatchEndRequests() {
    sigset_t ends, previousMask;
    sigemptyset(&ends);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGINT);
    sigprocmask(SIG_BLOCK, &ends, &previousMask);
    platform::CatchTermination();
    if (pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction handler {};
        handler.sa_handler = OnEndRequest;
        sigemptyset(&handler.sa_mask);
        sigaction(SIGTERM, &handler, &g_previousTerm);
        sigaction(SIGINT, &handler, &g_previousInt);
    }
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

void CloseModals() {
    for (QWidget *modal = QApplication::activeModalWidget(), *last = nullptr; modal && modal != last;
         last = modal, modal = QApplication::activeModalWidget())
        modal->close();
}

bool MainWindowShown() {
    const M* main = M::IfLoaded();
    return main && main->isVisible();
}

// Closes the dialogs that wait for an answer, then the main window (which
// rewrites the settings and makes every wait return Esc). Before the main
// window has been shown there is nothing to save: the program just ends.
// A main window that stays (its editor's user kept the unsaved changes)
// ends the request. Once it has gone, a box that the work under way still
// shows (a loader's message, say) is closed as it comes up, so that the
// program does end.
void EndOnRequest() {
    char bytes[16];
    while (read(g_endPipe[0], bytes, sizeof bytes) > 0) {
    }
    CloseModals();
    if (MainWindowShown())
        M::IfLoaded()->close();
    else
        ActWin = -1;
    if (MainWindowShown()) return;
    static QTimer* closer = nullptr;
    if (!closer) {
        closer = new QTimer(qApp);
        closer->setInterval(kCloseStepMs);
        QObject::connect(closer, &QTimer::timeout, [] {
            if (MainWindowShown()) return closer->stop();
            CloseModals();
        });
    }
    closer->start();
}

}  // namespace

int Main(int argc, char** argv, bool has3DView) {
    // First of all, so that a termination request during start-up also ends
    // the program through the main loop's exit.
    CatchEndRequests();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zemio"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    std::unique_ptr<QSocketNotifier> endRequest;
    if (g_endPipe[0] >= 0) {
        endRequest = std::make_unique<QSocketNotifier>(g_endPipe[0], QSocketNotifier::Read);
        QObject::connect(endRequest.get(), &QSocketNotifier::activated, &app, EndOnRequest);
    }
    platform::QtDialogs dialogs;
    platform::SetDialogLayer(&dialogs);
    Has3DView = has3DView;
    const std::string modelPath = ModelPathArgument(QDir::currentPath());
    RootDir = ProgramRoot();
    if (!QDir::setCurrent(QString::fromStdString(RootDir)))
        platform::MsgBox("Cannot make the root folder the working folder:\n" + RootDir,
                         platform::MbExclamation, "ERROR");
    MainLoop(modelPath);
    platform::SetDialogLayer(nullptr);
    return 0;
}
