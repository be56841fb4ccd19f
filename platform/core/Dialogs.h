// Message boxes, input boxes and file dialogs behind one replaceable layer.
// Differs from the original platform: the program installs a Qt layer at
// start, tests install ScriptedDialogs, and with neither a box is printed to
// stderr and answered with its default button, so nothing can block.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Button sets and icons of a message box; a caller adds one of each.
enum MsgButtons {
    MbOkOnly = 0,
    MbOkCancel = 1,
    MbAbortRetryIgnore = 2,
    MbYesNoCancel = 3,
    MbYesNo = 4,
    MbRetryCancel = 5,
    MbCritical = 16,
    MbQuestion = 32,
    MbExclamation = 48,
    MbInformation = 64,
    MbDefaultButton2 = 256,
    MbDefaultButton3 = 512,
};

// The button a message box returns.
enum MsgAnswer { AnsOk = 1, AnsCancel = 2, AnsAbort = 3, AnsRetry = 4, AnsIgnore = 5, AnsYes = 6, AnsNo = 7 };

// The answer a box gives when nobody is there to press a button: the
// default button of its set.
int DefaultAnswer(int buttons);

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string folder;     // start folder, ending in "/"
    std::string fileName;   // proposed name, may be empty
    // Filter pairs, caption and pattern: "Nec files|*.nec|All files|*.*".
    std::string filter;
    int filterIndex = 1;    // 1-based pair chosen first
    std::string defaultExt; // without the dot; added to a name typed without one
};

class DialogLayer {
public:
    virtual ~DialogLayer() = default;
    // Shows a message; returns a MsgAnswer.
    virtual int MsgBox(const std::string& text, int buttons, const std::string& title) = 0;
    // Asks for a text; false when cancelled (answer is then left alone).
    virtual bool InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                          std::string& answer) = 0;
    // Asks for a file; false when cancelled, else path holds the full path.
    virtual bool FileDialog(const FileDialogRequest& request, std::string& path) = 0;
    // The id of the program's active window, which some outside tools are
    // given to report back to; 0 when there is none (headless).
    virtual std::intptr_t ActiveWindowId() { return 0; }
};

DialogLayer& Dialogs();
// Installs a layer (not owned); nullptr restores the fallback layer.
void SetDialogLayer(DialogLayer* layer);

// Shorthands through the installed layer.
int MsgBox(const std::string& text, int buttons = MbOkOnly, const std::string& title = "");
// How long the boxes shown through MsgBox have waited for their answers,
// all together: work that is timed leaves it out, as a box answered after
// a minute is no minute of work.
std::chrono::steady_clock::duration TimeInBoxes();
// Returns the typed text, or an empty text when cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = "", const std::string& initial = "");
// The installed layer's ActiveWindowId.
std::intptr_t ActiveWindowId();

// A layer for tests: records every dialog and answers from queues; an empty
// queue gives the default button, a cancelled input box or file dialog.
class ScriptedDialogs : public DialogLayer {
public:
    struct Call {
        char kind;  // 'M' message box, 'I' input box, 'F' file dialog
        std::string title;
        std::string text;  // message, prompt, or the dialog's start folder + name
        int buttons = 0;
    };

    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs() override;  // restores the fallback layer

    int MsgBox(const std::string& text, int buttons, const std::string& title) override;
    bool InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                  std::string& answer) override;
    bool FileDialog(const FileDialogRequest& request, std::string& path) override;

    std::deque<int> msgAnswers;
    std::deque<std::optional<std::string>> inputAnswers;  // nullopt = Cancel
    std::deque<std::optional<std::string>> fileAnswers;   // nullopt = Cancel
    std::vector<Call> calls;
    std::vector<FileDialogRequest> fileRequests;

    // Texts of the message boxes shown so far, in order.
    std::vector<std::string> messages() const;
};

}  // namespace platform
