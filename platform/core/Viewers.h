// The programs that show files on this system. Differs from the original
// platform: Notepad and WordPad do not exist here. Settings name them
// ("notepad.exe", as the shipped settings do, or a Windows path to them);
// those names, and an empty setting, stand for the text editor that the
// set-up installs (l3afpad, a small editor that needs no desktop session
// and runs until its window closes, so a caller can wait for the edit).
// Documents of other kinds go to the desktop's opener (xdg-open).
#pragma once
#include <string>

namespace platform {

inline constexpr const char* kTextEditor = "l3afpad";
inline constexpr const char* kDesktopOpener = "xdg-open";
// The Debian packages that install them, for the messages that say how.
inline constexpr const char* kTextEditorPackage = "l3afpad";
inline constexpr const char* kDesktopOpenerPackage = "xdg-utils";

// The program a text-editor setting stands for: kTextEditor for an empty
// setting, for "notepad.exe" or "wordpad.exe" in any folder and case, and
// for the bare names "notepad" and "wordpad"; the setting itself otherwise.
std::string TextEditorFor(const std::string& setting);

}  // namespace platform
