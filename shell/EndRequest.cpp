#include "shell/EndRequest.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <iterator>

#include "platform/core/EventPump.h"
#include "shell/M.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"

namespace {

constexpr int kCloseStepMs = 50;  // boxes coming up once the program ends
constexpr int kWaitStepMs = 10;   // looks whether the work a request waits for is done

// The signal handler writes a byte into a pipe, whose notifier acts on it.
int g_endPipe[2] = {-1, -1};
// The three signals taken as end requests, and what each did before.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previous[std::size(kEndSignals)] {};

// Set once the pipe is watched: until then (start-up) the request is left
// to the program's waits (platform::TerminationRequested) as well.
volatile std::sig_atomic_t g_watched = 0;

extern "C" void OnEndRequest(int signal) {
    const int savedErrno = errno;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        const struct sigaction& previous = g_previous[i];
        if (kEndSignals[i] == signal && !g_watched && previous.sa_handler != SIG_DFL &&
            previous.sa_handler != SIG_IGN)
            previous.sa_handler(signal);
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_endPipe[1], &byte, 1);
    errno = savedErrno;
}

// Set while a request closes the main window, whose own questions (the
// editors' unsaved changes) wait for the user.
bool g_closing = false;

// Closes every modal dialog: a box answers as its way out does.
void CloseModals() {
    for (QWidget *modal = QApplication::activeModalWidget(), *last = nullptr; modal && modal != last;
         last = modal, modal = QApplication::activeModalWidget())
        modal->close();
}

bool MainWindowShown() {
    const M* main = M::IfLoaded();
    return main && main->isVisible();
}

// Whether the windows may close under the program where it stands: in no
// dialog's event loop (the program's own waits pump without one), in no
// save and in no busy time of the loop (a model load).
bool AtRest() { return QThread::currentThread()->loopLevel() == 0 && !SavesUnderWay() && !LoopBusy(); }

QTimer* Timer(int ms, void (*step)()) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, step);
    return timer;
}

// Once the main window has gone, a box that the work under way still shows
// (a loader's message, say) is closed as it comes up, so that the program
// does end.
void CloseWhatComesUp();

QTimer& Closer() {
    static QTimer* closer = Timer(kCloseStepMs, CloseWhatComesUp);
    return *closer;
}

void CloseWhatComesUp() {
    if (ActWin >= 0) return Closer().stop();  // the main window stayed, or a new start
    CloseModals();
}

void Settle();

QTimer& Waiter() {
    static QTimer* waiter = Timer(kWaitStepMs, Settle);
    return *waiter;
}

// Closes the main window (which rewrites the settings and makes every wait
// return Esc) once the program is at rest: a question waiting is closed,
// and the work that asked it (or a save or load under way) goes on to its
// end first. Before the main window has been shown there is nothing
// to save: the program just ends. A main window that stays (its editor's
// user kept the unsaved changes) ends the request.
void Settle() {
    if (!AtRest()) {
        CloseModals();
        Waiter().start();
        return;
    }
    Waiter().stop();
    g_closing = true;
    if (MainWindowShown())
        M::IfLoaded()->close();
    else
        ActWin = -1;
    g_closing = false;
    if (!MainWindowShown()) Closer().start();
}

void EndOnRequest() {
    char bytes[16];
    while (read(g_endPipe[0], bytes, sizeof bytes) > 0) {
    }
    // This road carries the request out; the program's waits need not.
    platform::ClearTerminationRequest();
    if (g_closing) {
        CloseModals();
        return;
    }
    Settle();
}

}  // namespace

void CatchEndRequests() {
    // Both handlers are installed while the signals are blocked, so a
    // request arriving in between reaches both.
    sigset_t ends, previousMask;
    sigemptyset(&ends);
    for (const int signal : kEndSignals) sigaddset(&ends, signal);
    sigprocmask(SIG_BLOCK, &ends, &previousMask);
    platform::CatchTermination();
    if (g_endPipe[0] < 0 && pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction handler {};
        handler.sa_handler = OnEndRequest;
        sigemptyset(&handler.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
            sigaction(kEndSignals[i], nullptr, &g_previous[i]);
            // A hangup ignored by whoever started the program (nohup) stays
            // ignored (CatchTermination left it so).
            if (g_previous[i].sa_handler != SIG_IGN) sigaction(kEndSignals[i], &handler, nullptr);
        }
    }
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

void WatchEndRequests() {
    static bool watched = false;
    if (g_endPipe[0] < 0 || watched) return;
    watched = true;
    auto* notifier = new QSocketNotifier(g_endPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, EndOnRequest);
    g_watched = 1;
}
