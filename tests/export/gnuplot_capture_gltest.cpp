// Real gnuplot's qt graph beside "Plotting-options" on the test run's X
// display: the Screen capture is saved as build/screens/gnuplot-capture.bmp
// for a person to look at, and the Window capture finds gnuplot's window
// through the window manager's active-window property.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "export/FrmCap.h"
#include "export/FrmGpl.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

struct X11 {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

X11 Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    return {x11->connection(), xcb_setup_roots_iterator(xcb_get_setup(x11->connection())).data->root};
}

xcb_atom_t Atom(const X11& x, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        x.connection, xcb_intern_atom(x.connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

// The top-level window whose name is title (no window manager: the
// top-level windows are the root's children); 0 when there is none.
xcb_window_t FindWindow(const X11& x, const std::string& title) {
    xcb_window_t found = 0;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, x.root), nullptr);
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            x.connection,
            xcb_get_property(x.connection, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
        if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                xcb_get_property_value_length(name)) == title)
            found = children[i];
        std::free(name);
    }
    std::free(tree);
    return found;
}

QSize WindowSize(const X11& x, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, window), nullptr);
    const QSize size = geometry ? QSize(geometry->width, geometry->height) : QSize();
    std::free(geometry);
    return size;
}

TEST(GnuplotCapture, ScreenAndWindowCaptureOfTheRealGraph) {
    const X11 x = Connection();
    if (!x.connection) GTEST_SKIP() << "no X11 display";
    if (platform::FindProgram("gnuplot").empty()) GTEST_SKIP() << "gnuplot is not installed";
    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    root.write("plot/Plot.txt", "# seg\tI\n1\t.5\n2\t.9\n3\t1\n4\t.8\n5\t.4\n");
    RootDir = root.path().string() + "/";
    GplDir.clear();
    ModelDir = RootDir;
    ModelName = "yagi";
    FrmGpl::Install();

    GnuPlot(0, "yagi: current", "'plot/Plot.txt' u 1:2 ti 'current'", "Segment", "Amps", "");
    FrmGpl& options = FrmGpl::Load();
    QElapsedTimer waited;
    waited.start();
    xcb_window_t graph = 0;
    while (!(graph = FindWindow(x, "gnuplot graph")) && waited.elapsed() < 30000) platform::SleepPumping(100);
    ASSERT_NE(graph, 0u) << "gnuplot's qt window did not appear";
    // Beside the graph, which the qt terminal puts at the top-left corner.
    options.move(QGuiApplication::primaryScreen()->geometry().width() - options.frameGeometry().width() - 20,
                 40);
    platform::SleepPumping(1500);  // gnuplot draws the plot

    FrmCap& capture = FrmCap::Load();
    capture.ShowNormal();
    // Below both, so that neither is covered.
    const QRect whole = QGuiApplication::primaryScreen()->geometry();
    capture.move(whole.width() - capture.frameGeometry().width() - 20,
                 whole.height() - capture.frameGeometry().height() - 20);
    // The options window as it draws itself, and how many of its sampled
    // pixels a screen picture shows at its place.
    const QImage own = options.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int all = 0;
    const auto same = [&](const QImage& picture) {
        const QPoint at = options.mapToGlobal(QPoint(0, 0));
        int n = 0;
        all = 0;
        for (int y = 0; y < own.height(); y += 4)
            for (int x = 0; x < own.width(); x += 4, ++all)
                n += (own.pixel(x, y) & 0xFFFFFF) == (picture.pixel(at.x() + x, at.y() + y) & 0xFFFFFF);
        return n;
    };
    // A loaded X server moves and exposes the windows late: wait for it.
    for (int tries = 0; tries < 50; ++tries) {
        const QImage now = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        if (same(now) > all * 9 / 10) break;
        platform::SleepPumping(200);
    }
    capture.CmdCap(1);
    ASSERT_EQ(capture.ImgCount(), 1);
    const QImage screen = capture.Image(0);
    EXPECT_EQ(screen.size(), whole.size());
    EXPECT_GT(same(screen), all * 9 / 10) << "the options window is on it";
    const QSize graphSize = WindowSize(x, graph);
    const QImage graphPart = screen.copy(0, 0, graphSize.width(), graphSize.height());
    EXPECT_GT(graphPart.convertToFormat(QImage::Format_Indexed8).colorCount(), 2) << "the plot is drawn";
    fs::create_directories(ZEMIO_BUILD_DIR "/screens");
    EXPECT_TRUE(screen.save(ZEMIO_BUILD_DIR "/screens/gnuplot-capture.bmp", "BMP"));

    // A window manager names gnuplot's window as the active one.
    const xcb_atom_t active = Atom(x, "_NET_ACTIVE_WINDOW");
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, x.root, active, XCB_ATOM_WINDOW, 32, 1, &graph);
    xcb_flush(x.connection);
    capture.CmdCap(2);
    xcb_delete_property(x.connection, x.root, active);
    xcb_flush(x.connection);
    ASSERT_EQ(capture.ImgCount(), 2);
    EXPECT_EQ(capture.Image(1).size(), graphSize);
    EXPECT_EQ(dialogs.calls.front().text,
              "Please select Window to capture\rwithin 2 sec's after closing this dialog.");

    FrmCap::Unload();
    options.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetPlotWindow({});
}

}  // namespace
