/*
 * Every dialog goes through the layer g_layer points to, which is never null: it starts at the
 * fallback and returns there when a null layer is set. The free functions only forward to that
 * layer, with MsgBox also adding up the time spent waiting. ScriptedDialogs installs itself on
 * construction, records each call, then takes its answer from the front of a queue.
 */
#include "platform/core/Dialogs.h"

#include <cstdio>

namespace platform {

// The low three bits pick the row and the default-button bits the column. MbYesNo + MbQuestion +
// MbDefaultButton2 is 292: 292 & 7 is 4 and bit 256 is set, so answers[4][1] gives AnsNo. Sets
// with fewer than three buttons repeat their last one.
int DefaultAnswer(int buttons) {
    const int set = buttons & 7;
    const int which = (buttons & MbDefaultButton3) ? 3 : (buttons & MbDefaultButton2) ? 2 : 1;
    static const int answers[6][3] = {
        {AnsOk, AnsOk, AnsOk},          {AnsOk, AnsCancel, AnsCancel},
        {AnsAbort, AnsRetry, AnsIgnore}, {AnsYes, AnsNo, AnsCancel},
        {AnsYes, AnsNo, AnsNo},          {AnsRetry, AnsCancel, AnsCancel},
    };
    // The mask also lets 6 and 7 through, which have no row in the table.
    return set < 6 ? answers[set][which - 1] : AnsOk;
}

namespace {

// Without a window system: print the box and take its default answer.
class FallbackDialogs : public DialogLayer {
public:
    int MsgBox(const std::string& text, int buttons, const std::string& title) override {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
        return DefaultAnswer(buttons);
    }
    bool InputBox(const std::string& prompt, const std::string& title, const std::string&,
                  std::string&) override {
        std::fprintf(stderr, "[%s] %s (no answer)\n", title.c_str(), prompt.c_str());
        return false;
    }
    bool FileDialog(const FileDialogRequest& request, std::string&) override {
        std::fprintf(stderr, "[%s] file dialog cancelled\n", request.title.c_str());
        return false;
    }
};

FallbackDialogs g_fallback;
DialogLayer* g_layer = &g_fallback;
std::chrono::steady_clock::duration g_inBoxes{};  // the waits of the boxes shown

}  // namespace

DialogLayer& Dialogs() { return *g_layer; }
// The layer must stay alive while installed, as only its pointer is kept.
void SetDialogLayer(DialogLayer* layer) { g_layer = layer ? layer : &g_fallback; }

int MsgBox(const std::string& text, int buttons, const std::string& title) {
    const auto shown = std::chrono::steady_clock::now();
    const int answer = Dialogs().MsgBox(text, buttons, title);
    g_inBoxes += std::chrono::steady_clock::now() - shown;
    return answer;
}

std::chrono::steady_clock::duration TimeInBoxes() { return g_inBoxes; }

std::intptr_t ActiveWindowId() { return Dialogs().ActiveWindowId(); }

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& initial) {
    std::string answer;
    return Dialogs().InputBox(prompt, title, initial, answer) ? answer : std::string();
}

ScriptedDialogs::ScriptedDialogs() { SetDialogLayer(this); }
ScriptedDialogs::~ScriptedDialogs() {
    // A layer installed since then stays in place.
    if (g_layer == this) SetDialogLayer(nullptr);
}

int ScriptedDialogs::MsgBox(const std::string& text, int buttons, const std::string& title) {
    calls.push_back({'M', title, text, buttons});
    if (msgAnswers.empty()) return DefaultAnswer(buttons);
    const int answer = msgAnswers.front();
    msgAnswers.pop_front();
    return answer;
}

bool ScriptedDialogs::InputBox(const std::string& prompt, const std::string& title, const std::string&,
                               std::string& answer) {
    calls.push_back({'I', title, prompt, 0});
    if (inputAnswers.empty()) return false;
    // Copied before the pop, which destroys the queued element; a queued Cancel is used up too.
    const auto next = inputAnswers.front();
    inputAnswers.pop_front();
    if (!next) return false;
    answer = *next;
    return true;
}

bool ScriptedDialogs::FileDialog(const FileDialogRequest& request, std::string& path) {
    // For a file dialog the buttons field holds 1 for save and 0 for open.
    calls.push_back({'F', request.title, request.folder + request.fileName, request.save ? 1 : 0});
    fileRequests.push_back(request);
    if (fileAnswers.empty()) return false;
    const auto next = fileAnswers.front();
    fileAnswers.pop_front();
    if (!next) return false;
    path = *next;
    return true;
}

std::vector<std::string> ScriptedDialogs::messages() const {
    std::vector<std::string> texts;
    for (const Call& c : calls)
        if (c.kind == 'M') texts.push_back(c.text);
    return texts;
}

}  // namespace platform
