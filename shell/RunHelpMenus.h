// The main window's "&Run" and "&Help" menus: they start outside tools and
// open documents; nothing here computes. The entries are RunMenuClick and
// HelpMenuClick (shell/MenuHandlers.h); the toolbar's help buttons run the
// Help entries too.
//
// Tools are started by path below the root folder (exe/build.exe,
// exe/view.exe, exe/Skyhue.exe, exe/Gfxprobe.exe) or the ItsHF folder
// (bin_win/areawin, pointwin, hfantwin); where a tool is not installed, a
// box says so. A tool the menu started that is still running is not
// started a second time. Documents open with the desktop's program for
// them; a help document that is not installed is reported instead.
#pragma once

// Documents of the Help menu, below the root folder.
inline constexpr const char* kHelpDocument = "Zemio.html";
inline constexpr const char* kGetStarted = "_GetStarted.txt";
inline constexpr const char* kNec2Manual = "Nec2.doc";
inline constexpr const char* kNec4Manual = "NEC4UsersMan.pdf";
inline constexpr const char* kCardReference = "Cards.doc";
// The web page of "Check for updates".
inline constexpr const char* kUpdatesPage = "https://zemio.example.org/updates";
