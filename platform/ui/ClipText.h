// Text on the system clipboard.
// Differs from the original platform: clearing and setting are one call.
#pragma once
#include <string>

namespace platform {

// The clipboard's text, empty when it holds none.
std::string ClipboardText();
// Replaces whatever the clipboard holds by the text.
void SetClipboardText(const std::string& text);

}  // namespace platform
