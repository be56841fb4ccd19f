// The file dialog of the running program. File names are bytes: a name that
// is not UTF-8 is listed with each byte that is not shown as U+FFFD, and a
// name picked or typed is taken back to the bytes of the one entry of its
// folder shown so. Qt's own dialog leaves such names out and refuses them.
#pragma once
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace platform {

// How a name is shown: its bytes read as UTF-8, each byte that is not
// replaced by U+FFFD.
QString ShownName(const std::string& bytes);

// An entry of a folder as the dialog lists it.
struct ListedEntry {
    std::string bytes;  // the name on disk
    bool folder = false;
};
// The entries of folder (ending in "/"), folders first, each part ordered by
// the shown name without regard to case; names beginning with "." are left
// out. Files only where one of patterns ("*.nec", matched without regard to
// case; "*" and "*.*" match every name) matches.
std::vector<ListedEntry> ListFolder(const std::string& folder, const std::vector<std::string>& patterns);

// The path on disk of a path shown in the dialog, typed or picked:
// absolute, or taken from folder (ending in "/"). Every part is the one entry
// of its folder shown so (that part's own bytes where none is, a new name);
// false, with twoAlike the folder and the name shown, where two entries of
// a folder are shown alike, as the name cannot tell them apart.
bool PathOnDisk(const std::string& folder, const QString& shown, std::string& path, QString& twoAlike);

// The dialog itself, modal; boxes it shows (a file not found, an overwrite,
// two names shown alike) go through the installed dialog layer.
class FileChooser : public QDialog {
public:
    FileChooser(QWidget* owner, const FileDialogRequest& request);
    // The file chosen, by its bytes; empty until the dialog was accepted.
    const std::string& Chosen() const { return m_chosen; }
    // The folder listed (ending in "/") and the name field, for tests.
    const std::string& Folder() const { return m_folder; }
    QLineEdit& NameField() const { return *m_name; }
    QTreeWidget& List() const { return *m_list; }

    // OK, Return and Enter: a folder named or picked is opened, a file is
    // taken when it may be (it exists to open; to save, it is new or the
    // user agrees to replace it).
    void accept() override;

private:
    void Show(const std::string& folder);
    void Picked();
    void Opened();
    bool Resolve(const QString& typed, std::string& path);
    bool Take(const std::string& path);

    FileDialogRequest m_request;
    std::vector<std::vector<std::string>> m_filters;  // the patterns of each filter
    std::string m_folder;
    std::string m_chosen;
    QLineEdit* m_look = nullptr;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_types = nullptr;
};

}  // namespace platform
