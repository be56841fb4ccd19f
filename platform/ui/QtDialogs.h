// The dialog layer of the running program: message boxes and input boxes
// shown with Qt's own dialogs, and the program's file dialog. Differs from
// the original platform: the file dialog is the program's own
// (FileChooser.h), which lists and gives names by their bytes; a message
// box closed without a button answers Cancel when its set has one, else its
// default button; the default extension is added to a saved name typed
// without one also when the user picked another filter.
#pragma once
#include <QMessageBox>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"

namespace platform {

// The buttons, default button and icon of a message box for its button
// number (MsgButtons: set + icon + default button).
struct MsgBoxLayout {
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
MsgBoxLayout MsgBoxLayoutOf(int buttons);
// The answer code (MsgAnswer) for a pressed button.
int AnswerOf(QMessageBox::StandardButton button);

// "Nec files (*.nec)|*.nec|All files|*.*" to Qt's filters, one per pair:
// "Nec files (*.nec)", "All files (*.*)". A pattern list "*.a;*.b" becomes
// "*.a *.b"; a description that does not show its patterns gets them added.
std::vector<std::string> QtFilters(const std::string& filter);
// The patterns of each of those filters: "*.a;*.b" gives "*.a", "*.b".
std::vector<std::vector<std::string>> FilterPatterns(const std::string& filter);
// A saved file name typed without an extension gets ".ext".
std::string WithDefaultExt(const std::string& path, const std::string& ext);

// Where the boxes find the keys typed before they came up: next() takes
// the next key the user typed that waits in the program's key line and is
// the box's (keyCode + 200 × shift), 0 when none is.
void SetKeysTypedBefore(int (*next)());

class QtDialogs : public DialogLayer {
public:
    int MsgBox(const std::string& text, int buttons, const std::string& title) override;
    bool InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                  std::string& answer) override;
    bool FileDialog(const FileDialogRequest& request, std::string& path) override;
    std::intptr_t ActiveWindowId() override;
};

}  // namespace platform
