// Real gnuplot's qt graph beside "Plotting-options" on the test run's X
// display: the Screen capture is saved as build/screens/gnuplot-capture.bmp
// for a person to look at, and the Window capture finds gnuplot's window
// through the window manager's active-window property. It holds with and
// without a (reparenting) window manager on the display.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/FrmCap.h"
#include "export/FrmGpl.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "support/Poll.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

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

// The 32-bit values of a window property; empty when it is missing.
std::vector<std::uint32_t> Cardinals(const X11& x, xcb_window_t window, const char* name, xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x.connection, xcb_get_property(x.connection, 0, window, Atom(x, name), type, 0, 16), nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

std::string WindowName(const X11& x, xcb_window_t window) {
    xcb_get_property_reply_t* name = xcb_get_property_reply(
        x.connection, xcb_get_property(x.connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
    std::string text;
    if (name) text.assign(static_cast<const char*>(xcb_get_property_value(name)), xcb_get_property_value_length(name));
    std::free(name);
    return text;
}

// The mark this test gives its processes (gnuplot, and the qt terminal
// that gnuplot starts as a process of its own): other tests on the display
// may show gnuplot graphs too.
const std::string kMark = "ZEMIO_GNUPLOT_CAPTURE_TEST=" + std::to_string(getpid());

bool OurProcess(long pid) {
    std::ifstream environ("/proc/" + std::to_string(pid) + "/environ");
    for (std::string entry; std::getline(environ, entry, '\0');)
        if (entry == kMark) return true;
    return false;
}

// The window named title that a process of this test shows, searched
// through the whole tree (a reparenting window manager puts the program's
// window inside a frame of its own); 0 when there is none.
xcb_window_t FindWindow(const X11& x, const std::string& title, xcb_window_t parent) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, parent), nullptr);
    if (!tree) return 0;
    xcb_window_t found = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        const std::vector<std::uint32_t> pid = Cardinals(x, children[i], "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (WindowName(x, children[i]) == title && !pid.empty() && OurProcess(pid[0]))
            found = children[i];
        else
            found = FindWindow(x, title, children[i]);
    }
    std::free(tree);
    return found;
}

// The window's place on the screen, without the frame a window manager
// draws around it.
QRect ScreenRect(const X11& x, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, window), nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        x.connection, xcb_translate_coordinates(x.connection, window, x.root, 0, 0), nullptr);
    const QRect rect = geometry && place ? QRect(place->dst_x, place->dst_y, geometry->width, geometry->height) : QRect();
    std::free(geometry);
    std::free(place);
    return rect;
}

// A screen picture now.
QImage Screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool HasWindowManager(const X11& x) {
    return !Cardinals(x, x.root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty();
}

bool IsActive(const X11& x, xcb_window_t window) {
    const std::vector<std::uint32_t> now = Cardinals(x, x.root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return !now.empty() && now[0] == window;
}

// Makes the window the active one: a window manager is asked to activate
// it (it then names it in _NET_ACTIVE_WINDOW); without one the property is
// set directly.
void Activate(const X11& x, xcb_window_t window) {
    const xcb_atom_t active = Atom(x, "_NET_ACTIVE_WINDOW");
    if (!HasWindowManager(x)) {
        xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, x.root, active, XCB_ATOM_WINDOW, 32, 1, &window);
    } else {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = active;
        request.data.data32[0] = 2;  // asked by a pager: honoured whatever has the focus
        request.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x.connection, 0, x.root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&request));
    }
    xcb_flush(x.connection);
}

TEST(GnuplotCapture, ScreenAndWindowCaptureOfTheRealGraph) {
    const X11 x = Connection();
    REQUIRE_TOOL("an X display (xvfb-run)", x.connection != nullptr);
    REQUIRE_TOOL("gnuplot");
    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    root.write("plot/Plot.txt", "# seg\tI\n1\t.5\n2\t.9\n3\t1\n4\t.8\n5\t.4\n");
    RootDir = root.path().string() + "/";
    GplDir.clear();
    ModelDir = RootDir;
    ModelName = "yagi";
    FrmGpl::Install();
    testsupport::EnvVar mark("ZEMIO_GNUPLOT_CAPTURE_TEST", kMark.substr(kMark.find('=') + 1).c_str());

    GnuPlot(0, "yagi: current", "'plot/Plot.txt' u 1:2 ti 'current'", "Segment", "Amps", "");
    FrmGpl& options = FrmGpl::Load();
    xcb_window_t graph = 0;
    ASSERT_TRUE(testsupport::PollUntil([&] { return (graph = FindWindow(x, "gnuplot graph", x.root)) != 0; }, 30000))
        << "gnuplot's qt window did not appear";
    // Beside the graph, which the qt terminal puts at the top-left corner.
    options.move(QGuiApplication::primaryScreen()->geometry().width() - options.frameGeometry().width() - 20,
                 40);
    const auto drawn = [&](const QImage& picture) {
        const QImage part = picture.copy(ScreenRect(x, graph));
        return !part.isNull() && part.convertToFormat(QImage::Format_Indexed8).colorCount() > 2;
    };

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
    // The X server (and a window manager) move and expose the windows, and
    // gnuplot draws its plot, in their own time: wait until the screen shows
    // both. Other programs on the display may cover the options window for
    // a while: then the capture is taken again.
    const auto shows = [&](const QImage& picture) { return same(picture) > all * 9 / 10 && drawn(picture); };
    for (int tries = 0; tries < 5; ++tries) {
        options.raise();
        EXPECT_TRUE(testsupport::PollUntil([&] { return shows(Screen()); }));
        capture.CmdCap(5);  // Clear
        capture.CmdCap(1);
        if (capture.ImgCount() == 1 && shows(capture.Image(0))) break;
    }
    ASSERT_EQ(capture.ImgCount(), 1);
    const QImage screen = capture.Image(0);
    EXPECT_EQ(screen.size(), whole.size());
    EXPECT_GT(same(screen), all * 9 / 10) << "the options window is on it";
    EXPECT_TRUE(drawn(screen)) << "the plot is drawn";
    fs::create_directories(ZEMIO_BUILD_DIR "/screens");
    EXPECT_TRUE(screen.save(ZEMIO_BUILD_DIR "/screens/gnuplot-capture.bmp", "BMP"));

    // The user selects gnuplot's window within the two seconds the capture
    // waits and keeps it selected. Another program on the display that
    // opens a window meanwhile may take the focus for a moment: then the
    // capture is taken again.
    bool lost = false;
    QTimer keep;
    QObject::connect(&keep, &QTimer::timeout, [&] {
        if (IsActive(x, graph)) return;
        lost = true;
        Activate(x, graph);
    });
    for (int tries = 0; tries < 5; ++tries) {
        Activate(x, graph);
        ASSERT_TRUE(testsupport::PollUntil([&] { return IsActive(x, graph); }));
        lost = false;
        keep.start(20);
        capture.CmdCap(2);
        keep.stop();
        if (!lost && IsActive(x, graph)) break;
    }
    if (!HasWindowManager(x)) xcb_delete_property(x.connection, x.root, Atom(x, "_NET_ACTIVE_WINDOW"));
    xcb_flush(x.connection);
    ASSERT_GE(capture.ImgCount(), 2);
    // The window with the frame the window manager draws around it.
    std::vector<std::uint32_t> frame = Cardinals(x, graph, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    frame.resize(4, 0);
    const QSize graphSize = ScreenRect(x, graph).size();
    EXPECT_EQ(capture.Image(capture.ImgCount() - 1).size(),
              QSize(graphSize.width() + static_cast<int>(frame[0] + frame[1]),
                    graphSize.height() + static_cast<int>(frame[2] + frame[3])));
    EXPECT_EQ(dialogs.calls.front().text,
              "Please select Window to capture\rwithin 2 sec's after closing this dialog.");

    FrmCap::Unload();
    options.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetPlotWindow({});
}

}  // namespace
