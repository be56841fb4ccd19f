// Waiting in a test for a state that another process, the X server or the
// window manager brings about: the test polls for the state itself and
// never assumes it after a fixed time.
#pragma once
#include <QElapsedTimer>
#include <functional>

#include "platform/core/EventPump.h"

namespace testsupport {

// Pumps events until ready() holds or limitMs have passed; returns ready().
inline bool PollUntil(const std::function<bool()>& ready, int limitMs = 60000) {
    QElapsedTimer waited;
    waited.start();
    while (!ready()) {
        if (waited.elapsed() > limitMs) return ready();
        platform::SleepPumping(20);
    }
    return true;
}

}  // namespace testsupport
