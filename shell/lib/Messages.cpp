/*
 * Routes messages, status lines and progress to whichever receivers are installed. Both view
 * pointers start at one shared do-nothing object, so callers need no test for a missing window.
 */
#include "shell/lib/Messages.h"

#include <cstdio>

#include "shell/lib/Cells.h"

namespace {

class NoStatus : public StatusView {
public:
    void ClearBar() override {}
    void DrawBar(double) override {}
    void AddLine(const std::string&) override {}
    void SetMemory(const std::string&) override {}
};

NoStatus g_noStatus;
StatusView* g_status = &g_noStatus;
ProgressView* g_optimizerBar = &g_noStatus;
std::function<void(const std::string&)> g_batchSink;

}  // namespace

int MsgOut(const std::string& text, int buttons, const std::string& title) {
    // In batch mode the buttons and title are dropped; the text alone goes to the sink or stderr.
    if (BatchMode) {
        if (g_batchSink)
            g_batchSink(text);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
        return 0;
    }
    return platform::MsgBox(text, buttons, title);
}

void StatAdd(const std::string& text) {
    if (OptNVar > 0) return;
    StatusWindow().AddLine(text);
}

void SetBatchMessageSink(std::function<void(const std::string&)> sink) { g_batchSink = std::move(sink); }

StatusView& StatusWindow() { return *g_status; }
// Only the pointer is kept: a view must be replaced, or taken out with nullptr, before it is
// destroyed.
void SetStatusWindow(StatusView* view) { g_status = view ? view : &g_noStatus; }

ProgressView& OptimizerBar() { return *g_optimizerBar; }
void SetOptimizerBar(ProgressView* view) { g_optimizerBar = view ? view : &g_noStatus; }
