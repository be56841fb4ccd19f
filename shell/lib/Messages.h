// The two routes by which long operations tell the user something: message
// boxes (MsgOut, which in batch mode writes into the batch list instead of
// stopping the run) and the status window's lines and progress bar.
//
// Nothing here needs widgets: the status window (shell/St.h) and the batch
// window install themselves through the links below; until then status
// lines and progress go nowhere and batch messages go to stderr.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Dialogs.h"

// Shows text with the buttons and icon given (platform::MsgButtons added
// together) and returns the button pressed. An empty title gives the
// program's name. In batch mode (BatchMode set) the text replaces the
// batch grid's current cell instead and the answer is 0, which is neither
// Yes nor No, so callers take their default branch.
int MsgOut(const std::string& text, int buttons = platform::MbOkOnly, const std::string& title = "");

// Appends a line to the status window and scrolls it into view; does
// nothing while the optimizer runs with variables (OptNVar > 0).
void StatAdd(const std::string& text);

// Where MsgOut writes in batch mode: the batch window sets the text of its
// grid's current cell. An empty function removes the link.
void SetBatchMessageSink(std::function<void(const std::string&)> sink);

// A progress bar over 0..100 %.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void ClearBar() = 0;
    // Fills the bar from 0 to percent (0..100).
    virtual void DrawBar(double percent) = 0;
};

// The status window as the services see it. Each call loads the window
// (hidden) when it is not loaded.
class StatusView : public ProgressView {
public:
    virtual void AddLine(const std::string& text) = 0;
    // The memory use label (percent as a plain number).
    virtual void SetMemory(const std::string& text) = 0;
};

// The installed status window, or a stand-in that drops everything.
StatusView& StatusWindow();
// Installs the status window (not owned); nullptr restores the stand-in.
void SetStatusWindow(StatusView* view);

// The optimizer window's progress bar, which runs draw on while OptNVar is
// non-zero; a stand-in that draws nothing until the optimizer installs it.
ProgressView& OptimizerBar();
void SetOptimizerBar(ProgressView* view);
