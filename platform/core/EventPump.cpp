#include "platform/core/EventPump.h"

#include <QCoreApplication>
#include <QEvent>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>

namespace platform {

namespace {
volatile std::sig_atomic_t g_terminate = 0;
extern "C" void OnTerminate(int) { g_terminate = 1; }
}  // namespace

void PumpEvents() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PumpWhileBusy() {
    // The clock is read on every 256th call only: a call per line stays cheap.
    static unsigned calls = 0;
    if (++calls % 256 != 0) return;
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last = Clock::now();
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::milliseconds(40)) return;
    last = now;
    PumpEvents();
}

bool SleepPumping(int ms) {
    PumpEvents();
    if (ms <= 0) return true;
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0) {
        if (errno != EINTR) return false;
        if (g_terminate) break;  // a signal cut the sleep short: let the caller see it
    }
    return true;
}

void CatchTermination() {
    struct sigaction sa {};
    sa.sa_handler = OnTerminate;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // A hangup ignored by whoever started the program (nohup) stays ignored.
    struct sigaction hangup {};
    if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN) sigaction(SIGHUP, &sa, nullptr);
}

bool TerminationRequested() { return g_terminate != 0; }
void ClearTerminationRequest() { g_terminate = 0; }

}  // namespace platform
