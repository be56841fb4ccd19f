/*
 * Keeps the installed window links and the current desktop as shared state, and passes the default
 * desktop's calls on to the shell's window helpers.
 */
#include "hfprop/lib/ItsLinks.h"

#include "shell/lib/WinSys.h"

namespace {

ItsLinks g_links;
ItsDesktop g_machine;
// Never null, so Desktop() can dereference it unchecked; an installed desktop must outlive its
// use.
ItsDesktop* g_desktop = &g_machine;

}  // namespace

void SetItsLinks(ItsLinks links) { g_links = std::move(links); }
const ItsLinks& GetItsLinks() { return g_links; }

bool ItsDesktop::Activate(int program, const std::string& title, int tries) {
    return ActivateApp(0, title, tries, program) != 0;
}
bool ItsDesktop::WaitWin(int program, int mode, const std::string& title, int tries) {
    return ::WaitWin(mode, title, tries, program) != 0;
}
bool ItsDesktop::FindWin(int program, const std::string& title) { return FindWinTitle(title, program) != 0; }
// Without the "::" this member would call itself without end.
void ItsDesktop::SendKeys(const std::string& item) { ::SendKeys(item); }

ItsDesktop& Desktop() { return *g_desktop; }
void SetDesktop(ItsDesktop* desktop) { g_desktop = desktop ? desktop : &g_machine; }
