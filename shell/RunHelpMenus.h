// The main window's "&Run" and "&Help" menus: they start outside tools and
// open documents; nothing here computes. The entries are RunMenuClick and
// HelpMenuClick (shell/MenuHandlers.h); the toolbar's help buttons run the
// Help entries too.
//
// Tools are started by path below the root folder (exe/build.exe,
// exe/Skyhue.exe) or the ItsHF folder (bin_win/areawin, pointwin,
// hfantwin); where a tool is not installed, a box says so. A tool the menu
// started that is still running is not started a second time. The picture
// viewer is the program's own window (shell/PicView.h), and the OpenGL test
// probes the display the 3D view would draw on.
//
// The documents that ship in the root folder show in the program's help
// window (shell/HelpWin.h), the getting-started text in the text editor;
// the NEC manuals, which do not ship, open with the desktop's program for
// them. A document that is not installed is reported instead.
#pragma once
#include <string>

namespace platform::gl {
struct GlInfo;
}

// Documents of the Help menu, below the root folder.
inline constexpr const char* kHelpDocument = "Zemio.html";
inline constexpr const char* kGetStarted = "_GetStarted.txt";
inline constexpr const char* kReadMeFirst = "_ReadMeFirst.txt";
inline constexpr const char* kNec2Manual = "Nec2.doc";
inline constexpr const char* kNec4Manual = "NEC4UsersMan.pdf";
inline constexpr const char* kCardReference = "Cards.txt";
// What "Check for updates" shows: the notes of this version and how
// updates come.
inline constexpr const char* kVersionNotes = "Versions.txt";

// What the OpenGL test says about a probe: the version and renderer, and
// whether the 3D view can draw with them.
std::string GlReport(const platform::gl::GlInfo& info);
