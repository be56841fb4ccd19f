// Acting inside a wait of the code under test (a run, a window's loop): a
// timer of the event loop that the wait pumps runs the action once what it
// waits for holds, never after a fixed time, which a busy machine overruns.
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

namespace testsupport {

// Runs act once ready() holds, looked at every 10 ms while events are
// pumped; the timer is the caller's (one action at a time) and stops then.
inline void WhenReady(QTimer& timer, std::function<bool()> ready, std::function<void()> act) {
    QObject::disconnect(&timer, &QTimer::timeout, nullptr, nullptr);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&timer, ready = std::move(ready), act = std::move(act)] {
        if (!ready()) return;
        timer.stop();
        act();
    });
    timer.start();
}

// A shell command that waits until the file exists, a minute at most: a
// child program that is to run until the test has seen something.
inline std::string AwaitFileCommand(const std::string& path) {
    return "i=0; while [ ! -e '" + path + "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done";
}

}  // namespace testsupport
