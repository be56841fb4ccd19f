#include "platform/core/Viewers.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Notepad or WordPad: "notepad.exe" in any folder (either slash) or case,
// or the bare name without a folder; a program of that name in a folder
// here is taken as it is.
bool NamesWindowsEditor(const std::string& setting) {
    const std::string whole = Lower(setting);
    const std::size_t slash = whole.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    return name == "notepad.exe" || name == "wordpad.exe" || whole == "notepad" || whole == "wordpad";
}

}  // namespace

std::string TextEditorFor(const std::string& setting) {
    return setting.empty() || NamesWindowsEditor(setting) ? kTextEditor : setting;
}

}  // namespace platform
