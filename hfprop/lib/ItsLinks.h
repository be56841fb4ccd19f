// What the propagation link needs of the windows, installed by them: the
// busy pointer, the capture window that collects the area maps, and the
// desktop whose windows the package's plot programs open. Without the
// windows (tests of the writers) every link is empty and skipped.
#pragma once
#include <functional>
#include <string>

struct ItsLinks {
    // Shows (true) or restores (false) the busy pointer for the whole screen.
    std::function<void(bool)> busy;
    // Hides the capture window and adds the picture on the clipboard to its
    // list, a new list when clearFirst is set, with the caption given.
    std::function<void(bool clearFirst, const std::string& caption)> addClipboardMap;
    // Fits the capture window to its first picture and shows it modeless.
    std::function<void()> showCapture;
};
void SetItsLinks(ItsLinks links);
const ItsLinks& GetItsLinks();

// The desktop seen by the window scripts: windows of the plot program
// (program, its process id) found and activated by the beginning of their
// title, and key lists typed into the window in front. A window that names
// another program's process, or none at all, is never taken, so that no
// key meant for the plot program reaches another program's window of a
// like title. The
// installed desktop is the X display's (shell/lib/WinSys.h); tests of the
// scripts install a scripted one.
class ItsDesktop {
public:
    virtual ~ItsDesktop() = default;
    // Brings a window whose title begins with title to the front, up to
    // tries attempts 100 ms apart; true when it did.
    virtual bool Activate(int program, const std::string& title, int tries);
    // Polls up to tries times, 100 ms apart, until a window with that title
    // shows (mode 0) or none is left (other modes); true when it happened.
    virtual bool WaitWin(int program, int mode, const std::string& title, int tries);
    // Whether a window whose title begins with title is there.
    virtual bool FindWin(int program, const std::string& title);
    // Types one key item ("%(V)", "{Tab}", "N") into the window in front.
    virtual void SendKeys(const std::string& item);
};
ItsDesktop& Desktop();
// Installs a desktop (not owned); nullptr restores the one of this machine.
void SetDesktop(ItsDesktop* desktop);
