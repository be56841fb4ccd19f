// A real mouse drag on the editor picture: xdotool moves the X pointer,
// clicks the wire in the "Y Z" view, hovers over end 2 and drags it
// outwards; WireTab then holds end 2 on the grid further out, and the
// picture is saved to <build>/test-output/cad_drag.png for a person to look
// at. Every window on the display shares the pointer, so it runs alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editors/geometry/Cad.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"
#include "support/Poll.h"
#include "support/Tools.h"

namespace {

// What the picture has seen of the pointer: where it last was and how many
// button presses and releases arrived.
class PointerSeen : public QObject {
public:
    QPoint at;
    int presses = 0, releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            presses += type == QEvent::MouseButtonPress;
            releases += type == QEvent::MouseButtonRelease;
        }
        return false;
    }
};

// Runs xdotool, then waits until the picture has seen what it did: the X
// server delivers the pointer's events in its own time.
void Xdotool(const std::vector<std::string>& args, const std::function<bool()>& seen) {
    std::vector<std::string> argv{platform::FindProgram("xdotool")};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string error;
    const int pid = platform::StartProcess({argv, "", ""}, error);
    ASSERT_NE(pid, 0) << error;
    ASSERT_TRUE(platform::WaitProcessFor(pid, 60000));
    EXPECT_TRUE(testsupport::PollUntil(seen)) << "the picture did not see xdotool " << args.front();
}

TEST(CadDrag, RealPointerDragsEndTwoOntoTheGrid) {
    REQUIRE_TOOL("xdotool");
    platform::ScriptedDialogs dialogs;
    ResetMailbox();
    ResetModelTables();
    LengthUnit = 0;
    WireTab.resize(4);
    WirCap = 4;
    WirCnt = 1;
    CadCore::SetEnd({0, -0.5, 0}, 1, 1);
    CadCore::SetEnd({0, 0.5, 0}, 1, 2);
    WireTab.Tag[1] = 1;
    WireTab.Segs[1] = 5;
    ModSize = 1;
    Tol = 1e-4;
    Freq = 14;

    Cad& cad = Cad::Load();
    cad.ShowNormal();
    ASSERT_TRUE(testsupport::PollUntil([&] { return cad.windowHandle() && cad.windowHandle()->isExposed(); }));
    PointerSeen seen;
    cad.Pic->installEventFilter(&seen);
    // Moves the pointer onto the model point (dx pixels to the right).
    const auto move = [&](const VecXYZ& p, double dx = 0) {
        double sx = 0, sy = 0;
        cad.Core().Project(p, sx, sy);
        const QPoint global = cad.Pic->mapToGlobal(cad.Pic->ToPixels(sx + dx, sy).toPoint());
        Xdotool({"mousemove", std::to_string(global.x()), std::to_string(global.y())},
                [&seen, global] { return seen.at == global; });
    };
    const auto button = [&](const char* what) {
        const int presses = seen.presses, releases = seen.releases;
        const std::string action = what;
        Xdotool({what, "1"}, [&seen, action, presses, releases] {
            return (action == "mousedown" || seen.releases > releases) && (action == "mouseup" || seen.presses > presses);
        });
    };
    double step = 0, scale = 1;
    const VecXYZ end2{0, 0.5, 0};
    std::vector<std::function<void()>> actions{
        [] { KeyQueue[0] = 88; },
        [&] {
            step = cad.Core().GridStep;
            scale = cad.Core().ViewScale;
            move({0, 0.2, 0});
            button("click");
        },
        [&] { move(end2); },
        [&] {
            EXPECT_EQ(cad.HitPart(), 2);
            button("mousedown");
        },
        [&] { move(end2, 15); },
        [&] { move(end2, 30); },
        [&] { button("mouseup"); },
        [&] {
            QDir().mkpath(QStringLiteral(ZEMIO_BUILD_DIR "/test-output"));
            cad.Pic->image().save(QStringLiteral(ZEMIO_BUILD_DIR "/test-output/cad_drag.png"));
        },
    };
    std::size_t next = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!Cad::IfLoaded() || !cad.Waiting() || KeyQueue[0] != 0 || KeyQueue[1] != 0) return;
        if (next < actions.size())
            actions[next++]();
        else {
            dialogs.msgAnswers.assign({platform::AnsNo});  // the save question: drop the drag
            KeyQueue[0] = 27;
        }
    });
    timer.start();
    int mode = 0;
    cad.DisWed(mode);
    EXPECT_EQ(next, actions.size());

    // End 1 stayed; end 2 went outwards along y onto a grid point.
    EXPECT_DOUBLE_EQ(WireTab.Y1[1], -0.5);
    EXPECT_GT(WireTab.Y2[1], 0.5 + 20 / scale);
    EXPECT_LT(WireTab.Y2[1], 0.5 + 40 / scale);
    EXPECT_NEAR(std::remainder(WireTab.Y2[1], step), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(WireTab.Z2[1], 0);
}

}  // namespace
