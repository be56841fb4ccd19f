// Driving the real main loop in-process: a script of steps, each acting
// (posting a code, clicking a button) once its condition holds. The script
// runs from a zero-time timer, so it acts whenever a wait of the program
// pumps the events; a watchdog ends a run that makes no progress by closing
// the main window, so a broken loop fails its test instead of hanging it.
#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editors/deck/Ed.h"
#include "editors/deck/FrmGrd.h"
#include "editors/geometry/Cad.h"
#include "export/FrmCap.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/EventPump.h"
#include "run/Results.h"
#include "shell/About.h"
#include "shell/FrmBat.h"
#include "shell/FrmCol.h"
#include "shell/Gen.h"
#include "shell/M.h"
#include "shell/ProgramWindows.h"
#include "shell/St.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/ModelChoices.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/WinPos.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/FrmStb.h"
#include "tools/optimizer/Op.h"
#include "view3d/View3D.h"
#include "views/charts/Im.h"
#include "views/charts/Sm.h"
#include "views/geometry/G.h"
#include "views/pattern/P.h"

namespace looptest {

// ActWin as a step leaves it when it posts a code: every display routine
// sets its own code when it is entered, so ActWin tells whether the code
// reached a display routine or left the main loop waiting itself (F1, the
// card editor, the grid editor, the matching tools, the optimizer; the
// batch window, which sets 119 as it loads).
constexpr int kLoopWaits = 999;

struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
};

inline bool Shown(const QWidget* window) { return window && window->isVisible(); }

// The display routine of code (or the main loop, kLoopWaits) waits for a
// code.
inline bool WaitsIn(int code) { return ActWin == code && KeyQueue[0] == 0 && KeyQueue[1] == 0; }

// Writes the code into slot 0, as a handler does, after a click or a key.
inline void Send(int code) {
    ActWin = kLoopWaits;
    KeyQueue[0] = code;
}
inline std::function<void()> Post(int code) {
    return [code] { Send(code); };
}
// The code as a key of a display window gives it (shift × 200 + key code):
// unlike a handler's write, a key that comes while the loop still draws is
// kept for its wait.
inline void Press(int code) {
    ActWin = kLoopWaits;
    PostKey(code % 200, code / 200);
}
inline std::function<void()> Key(int code) {
    return [code] { Press(code); };
}

class Script {
public:
    explicit Script(std::vector<Step> steps) : m_steps(std::move(steps)) {
        m_progress.start();
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }

    // The steps never reached, by name; empty when the script ran through.
    std::string Pending() const {
        std::string names;
        for (std::size_t i = m_next; i < m_steps.size(); ++i) names += "[" + m_steps[i].what + "] ";
        return names;
    }
    bool Stuck() const { return m_stuck; }

private:
    void Tick() {
        if (m_stuck) return;
        if (m_next < m_steps.size() && m_steps[m_next].ready()) {
            const Step& step = m_steps[m_next++];
            m_progress.restart();
            step.act();
            return;
        }
        if (m_progress.elapsed() < kPatienceMs) return;
        // No progress: say where the program stood, then end the run as
        // closing the main window does.
        m_stuck = true;
        std::string shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown += " '" + w->windowTitle().toStdString() + "'";
        const QWidget* active = QApplication::activeWindow();
        std::fprintf(stderr, "stuck before [%s]: ActWin %d, slots %d %d, shown%s, active '%s'\n",
                     m_next < m_steps.size() ? m_steps[m_next].what.c_str() : "", ActWin, KeyQueue[0], KeyQueue[1],
                     shown.c_str(), active ? active->windowTitle().toStdString().c_str() : "");
        if (M* main = M::IfLoaded())
            main->close();
        else
            ActWin = -1;
    }

    static constexpr qint64 kPatienceMs = 120000;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_stuck = false;
    QElapsedTimer m_progress;
    QTimer m_timer;
};

// Frees every window without running the main window's unload (which would
// rewrite the settings), so the next test starts as a fresh program does.
inline void UnloadAllWindows() {
    UnloadEditors();
    G::Unload();
    P::Unload();
    Im::Unload();
    Sm::Unload();
    Unload3DWindow();
    Op::Unload();
    FrmNet::Unload();
    FrmStb::Unload();
    FrmCap::Unload();
    FrmBat::Unload();
    Gen::Unload();
    About::Unload();
    FrmCol::Unload();
    St::Unload();
    if (M* main = M::IfLoaded()) delete static_cast<QObject*>(main);
    platform::PumpEvents();
    SetMainWinHooks({});
    SetIniHooks({});
    ResetDeckView();
}

// The program's cells as a fresh start has them, below root (ending in "/").
inline void FreshStart(const std::string& root) {
    ResetCells();
    ResetMailbox();
    ResetModelTables();
    ResetResults();
    ResetWinPos();
    ResetModelChoices();
    RootDir = root;
}

}  // namespace looptest
