// A stand-in window program for the window helpers' tests: one top-level
// window that records the keys it receives, one line each, in a file.
//
//   zkeyrecorder TITLE RECORD [--class NAME] [--owned TITLE] [--hidden TITLE] [--enters N]
//                [--quit-on KEY] [--pid no]
//
// A line is the key as typed: the character ("T", "."), else the key's
// name ("Tab", "Up", "Return"), after "Ctrl+" and "Alt+" when those were
// held; a modifier pressed and released alone is written by its name
// ("Alt_L"). --owned adds a dialog owned by the window, --hidden a window
// that is never shown; --enters ends the program after the Nth Enter,
// --quit-on once the key KEY (as recorded: "x") has come; with --pid no the
// windows name no process (_NET_WM_PID), as some programs' windows do.
// Asked to close by the window manager's protocol, the program writes
// "closed" and ends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

Display* g_display = nullptr;
FILE* g_record = nullptr;
bool g_namesPid = true;

Atom AtomNamed(const char* name) { return XInternAtom(g_display, name, False); }

void Record(const std::string& line) {
    std::fprintf(g_record, "%s\n", line.c_str());
    std::fflush(g_record);
}

Window MakeWindow(const std::string& title, const std::string& instance, bool show) {
    const int screen = DefaultScreen(g_display);
    const Window window = XCreateSimpleWindow(g_display, RootWindow(g_display, screen), 50, 50, 300, 120, 1,
                                              BlackPixel(g_display, screen), WhitePixel(g_display, screen));
    XStoreName(g_display, window, title.c_str());
    XChangeProperty(g_display, window, AtomNamed("_NET_WM_NAME"), AtomNamed("UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    const long pid = getpid();
    if (g_namesPid)
        XChangeProperty(g_display, window, AtomNamed("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint hint{const_cast<char*>(instance.c_str()), const_cast<char*>("KeyRecorder")};
    XSetClassHint(g_display, window, &hint);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(g_display, window, &hints);
    Atom deleteWindow = AtomNamed("WM_DELETE_WINDOW");
    XSetWMProtocols(g_display, window, &deleteWindow, 1);
    XSelectInput(g_display, window, KeyPressMask | KeyReleaseMask);
    if (show) XMapWindow(g_display, window);
    return window;
}

std::string KeyText(XKeyEvent& key, KeySym& sym) {
    char text[8] = {};
    XLookupString(&key, text, sizeof text - 1, &sym, nullptr);
    std::string line;
    if (key.state & ControlMask) line += "Ctrl+";
    if (key.state & Mod1Mask) line += "Alt+";
    const char* name = XKeysymToString(sym);
    return line + (sym >= 0x20 && sym <= 0x7e ? std::string(1, static_cast<char>(sym)) : name ? name : "?");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string instance = "keyrecorder", owned, hidden, quitOn;
    int enters = 0;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--class") instance = argv[i + 1];
        if (option == "--owned") owned = argv[i + 1];
        if (option == "--hidden") hidden = argv[i + 1];
        if (option == "--enters") enters = std::atoi(argv[i + 1]);
        if (option == "--quit-on") quitOn = argv[i + 1];
        if (option == "--pid") g_namesPid = std::string(argv[i + 1]) != "no";
    }
    g_display = XOpenDisplay(nullptr);
    g_record = std::fopen(argv[2], "a");
    if (!g_display || !g_record) return 1;
    const Window main = MakeWindow(argv[1], instance, true);
    if (!owned.empty()) XSetTransientForHint(g_display, MakeWindow(owned, instance, true), main);
    if (!hidden.empty()) MakeWindow(hidden, instance, false);
    KeySym pendingModifier = NoSymbol;
    for (;;) {
        XEvent event;
        XNextEvent(g_display, &event);
        if (event.type == ClientMessage &&
            static_cast<Atom>(event.xclient.data.l[0]) == AtomNamed("WM_DELETE_WINDOW")) {
            Record("closed");
            return 0;
        }
        if (event.type != KeyPress && event.type != KeyRelease) continue;
        KeySym sym = NoSymbol;
        const std::string line = KeyText(event.xkey, sym);
        if (IsModifierKey(sym)) {
            if (event.type == KeyPress)
                pendingModifier = sym;
            else if (pendingModifier == sym)
                Record(XKeysymToString(sym));
            continue;
        }
        if (event.type != KeyPress) continue;
        pendingModifier = NoSymbol;
        Record(line);
        if ((sym == XK_Return && --enters == 0) || line == quitOn) return 0;
    }
}
