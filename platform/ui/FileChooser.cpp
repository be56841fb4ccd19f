/*
 * Shows a file dialog that keeps the text of a name apart from its bytes on disk. Show lists a
 * folder and stores each entry's bytes beside its text; a picked file puts its shown text in the
 * name field. From there accept turns the text back into bytes through Resolve and PathOnDisk,
 * opens the result when it is a folder, and otherwise hands it to Take, which alone sets m_chosen.
 * Relative names are taken from m_folder, which only Show changes and which must end in a slash.
 */
#include "platform/ui/FileChooser.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "platform/ui/QtDialogs.h"

namespace platform {

namespace {

// Both roles sit on column 0. The text there cannot serve as the name, as folders get a slash
// added and bytes that are not UTF-8 are lost in it.
constexpr int kBytesRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

bool Matches(const std::string& name, const std::vector<std::string>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(), [&name](const std::string& pattern) {
        // "*.*" is tested apart because fnmatch would ask for a real dot in it and miss a name
        // such as "README". An empty pattern list matches nothing.
        return pattern == "*" || pattern == "*.*" ||
               fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    });
}

// stat follows links, so a link to a folder counts as a folder; a path that cannot be examined
// does not.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat looks at the link itself, so a link whose target is gone still exists here and saving over
// it asks first.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string WorkingFolder() {
    // With a null buffer getcwd allocates the result itself, hence free as the deleter. Where it
    // fails the root stands in.
    std::unique_ptr<char, decltype(&free)> here(getcwd(nullptr, 0), &free);
    return WithSlash(here ? here.get() : "/");
}

// The folder above folder (both ending in "/"); "/" stays.
std::string Above(const std::string& folder) {
    if (folder.size() <= 1) return "/";
    // The search starts before the closing slash: "/a/b/" has size 5, the search from index 3
    // finds the slash at 2, and "/a/" is returned.
    const auto slash = folder.rfind('/', folder.size() - 2);
    return slash == std::string::npos ? WorkingFolder() : folder.substr(0, slash + 1);
}

// The entry of folder shown as part: where the part holds no U+FFFD, its
// own bytes (only they are shown so); else the one entry shown so, or the
// part's own bytes where none is. False where two or more are.
bool EntryShownAs(const std::string& folder, const QString& part, std::string& bytes) {
    bytes = part.toStdString();
    if (!part.contains(QChar(QChar::ReplacementCharacter))) return true;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be read has nothing to compare with, so the typed bytes stand.
    if (!dir) return true;
    int alike = 0;
    while (const dirent* entry = readdir(dir)) {
        // The loop goes on after a match, since a second one makes the name ambiguous: the names
        // a\xFF and a\xFE are both shown as "a" and U+FFFD, which gives alike = 2.
        if (ShownName(entry->d_name) != part) continue;
        bytes = entry->d_name;
        ++alike;
    }
    closedir(dir);
    return alike < 2;
}

}  // namespace

QString ShownName(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::vector<ListedEntry> ListFolder(const std::string& folder, const std::vector<std::string>& patterns) {
    std::vector<ListedEntry> entries;
    DIR* dir = opendir(folder.c_str());
    // An unreadable folder looks the same to the caller as an empty one.
    if (!dir) return entries;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // This also drops "." and "..", so the way upwards is the Up button or a typed "..".
        if (name.empty() || name[0] == '.') continue;
        const bool isFolder = IsFolder(folder + name);
        if (isFolder || Matches(name, patterns)) entries.push_back({name, isFolder});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
        if (a.folder != b.folder) return a.folder;
        return ShownName(a.bytes).compare(ShownName(b.bytes), Qt::CaseInsensitive) < 0;
    });
    return entries;
}

bool PathOnDisk(const std::string& folder, const QString& shown, std::string& path, QString& twoAlike) {
    // Leading, doubled and closing slashes give empty parts, which the loop skips: "/a//b" splits
    // into "", "a", "", "b".
    const QStringList parts = shown.split(QLatin1Char('/'));
    path = shown.startsWith(QLatin1Char('/')) ? "/" : WithSlash(folder);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            // Going up works on the text of the path, not on the disk: after a link to a folder it
            // leads back to the folder holding the link.
            path = Above(path);
            continue;
        }
        std::string bytes;
        if (!EntryShownAs(path, part, bytes)) {
            twoAlike = ShownName(path) + part;
            return false;
        }
        path += bytes;
        // The slash makes path a folder again for looking up the next part. "sub/" keeps its
        // slash, because its last part is the empty one.
        if (i + 1 < parts.size()) path += '/';
    }
    return true;
}

FileChooser::FileChooser(QWidget* owner, const FileDialogRequest& request)
    : QDialog(owner), m_request(request) {
    setWindowTitle(QString::fromStdString(request.title));
    m_look = new QLineEdit(this);
    auto* up = new QPushButton(tr("Up"), this);
    // Push buttons in a dialog are auto-default, so Return could otherwise press Up instead of the
    // accepting button.
    up->setAutoDefault(false);
    m_list = new QTreeWidget(this);
    m_list->setHeaderLabels({tr("Name"), tr("Size"), tr("Modified")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(false);
    m_name = new QLineEdit(ShownName(request.fileName), this);
    m_types = new QComboBox(this);
    for (const std::string& caption : QtFilters(request.filter))
        m_types->addItem(QString::fromStdString(caption));
    m_filters = FilterPatterns(request.filter);
    // filterIndex counts from 1, so 1 selects row 0; an index out of range leaves the selection
    // alone. This runs before the signals are connected, so it does not list a folder while
    // m_folder is still empty.
    if (request.filterIndex >= 1 && request.filterIndex <= m_types->count())
        m_types->setCurrentIndex(request.filterIndex - 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(request.save ? tr("Save") : tr("Open"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Look in:"), this), 0, 0);
    grid->addWidget(m_look, 0, 1);
    grid->addWidget(up, 0, 2);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->addWidget(new QLabel(tr("File name:"), this), 2, 0);
    grid->addWidget(m_name, 2, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Files of type:"), this), 3, 0);
    grid->addWidget(m_types, 3, 1, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 3);
    resize(640, 420);

    connect(buttons, &QDialogButtonBox::accepted, this, &FileChooser::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FileChooser::reject);
    connect(up, &QPushButton::clicked, this, [this] { Show(Above(m_folder)); });
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { Show(m_folder); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, &FileChooser::Picked);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &FileChooser::Opened);
    const std::string start = request.folder.empty() ? WorkingFolder() : WithSlash(request.folder);
    Show(IsFolder(start) ? start : WorkingFolder());
    m_name->setFocus();
}

void FileChooser::Show(const std::string& folder) {
    m_folder = folder;
    m_look->setText(ShownName(folder));
    m_list->clear();
    const int type = m_types->currentIndex();
    const std::vector<std::string> all{"*"};
    // The index is -1 when there are no filters; every file is listed then.
    const auto& patterns = type >= 0 && type < static_cast<int>(m_filters.size()) ? m_filters[type] : all;
    const QLocale locale;
    for (const ListedEntry& entry : ListFolder(folder, patterns)) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, ShownName(entry.bytes) + (entry.folder ? QStringLiteral("/") : QString()));
        item->setData(0, kBytesRole, QByteArray::fromStdString(entry.bytes));
        item->setData(0, kFolderRole, entry.folder);
        struct stat st {};
        // The row stays, without size and date, when the entry cannot be examined, as with a link
        // whose target is gone.
        if (stat((folder + entry.bytes).c_str(), &st) != 0) continue;
        if (!entry.folder) item->setText(1, locale.formattedDataSize(st.st_size));
        item->setText(
            2, QDateTime::fromSecsSinceEpoch(st.st_mtime).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    }
}

// A file picked in the list is the name taken.
void FileChooser::Picked() {
    const QTreeWidgetItem* item = m_list->currentItem();
    // Picking a folder leaves the name field alone, so a name typed for saving survives a walk
    // through folders. There may be no current item, as in an empty list.
    if (item && !item->data(0, kFolderRole).toBool()) m_name->setText(item->text(0));
}

// A double click opens a folder, takes a file.
void FileChooser::Opened() {
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item) return;
    if (item->data(0, kFolderRole).toBool())
        Show(m_folder + item->data(0, kBytesRole).toByteArray().toStdString() + "/");
    else
        accept();
}

void FileChooser::accept() {
    const QTreeWidgetItem* item = m_list->currentItem();
    // With the list focused, Return on a folder opens it whatever the name field holds. Opened
    // calls accept only for files, so the two do not call each other endlessly.
    if (focusWidget() == m_list && item && item->data(0, kFolderRole).toBool()) return Opened();
    const bool look = focusWidget() == m_look;
    const QString typed = look ? m_look->text() : m_name->text();
    // Trimming serves this test only; a name is used with the spaces typed. A blank field leaves
    // the dialog open.
    if (typed.trimmed().isEmpty()) return;
    std::string path;
    // An untouched proposal skips Resolve, so its bytes are kept even where another entry is shown
    // alike.
    if (!look && !m_request.fileName.empty() && typed == ShownName(m_request.fileName))
        path = m_folder + m_request.fileName;  // the name proposed, as it was
    else if (!Resolve(typed, path))
        return;
    // Tested before the default extension is added, so typing the name of an existing folder opens
    // it when saving too.
    if (IsFolder(path)) {
        Show(WithSlash(path));
        if (!look) m_name->clear();
        return;
    }
    if (look) {
        MsgBox(typed.toStdString() + "\nis no folder.", MbOkOnly + MbExclamation, m_request.title);
        m_look->setText(ShownName(m_folder));
        return;
    }
    // A name to save typed without an extension gets the default one.
    const std::string withExt = WithDefaultExt(typed.toStdString(), m_request.defaultExt);
    // The extension makes it another name, so its bytes are looked up afresh and replace the path
    // found for the shorter one.
    if (m_request.save && withExt != typed.toStdString() && !Resolve(ShownName(withExt), path)) return;
    // The base class closes the dialog; when Take refuses, it stays open for another try.
    if (Take(path)) QDialog::accept();
}

// The path on disk of a path typed; false, after a box, where a part
// cannot tell two entries apart.
bool FileChooser::Resolve(const QString& typed, std::string& path) {
    QString twoAlike;
    if (PathOnDisk(m_folder, typed, path, twoAlike)) return true;
    MsgBox("Two names in the folder are shown as\n" + twoAlike.toStdString() +
               "\n(bytes that are not UTF-8 are shown as \xEF\xBF\xBD): this name cannot tell them apart. "
               "Rename one of them to open it.",
           MbOkOnly + MbExclamation, m_request.title);
    return false;
}

// Whether path may be taken: to open, it exists; to save, it is new or the
// user agrees to replace it.
bool FileChooser::Take(const std::string& path) {
    // The box gets the shown form, which is valid UTF-8 even when the path is not.
    const std::string shown = ShownName(path).toStdString();
    if (!m_request.save && !Exists(path)) {
        MsgBox(shown + "\nFile not found. Check the name and try again.", MbOkOnly + MbExclamation,
               m_request.title);
        return false;
    }
    // Any answer but yes refuses the path and leaves m_chosen unset.
    if (m_request.save && Exists(path) &&
        MsgBox(shown + " already exists.\nDo you want to replace it?",
               MbYesNo + MbExclamation + MbDefaultButton2, m_request.title) != AnsYes)
        return false;
    m_chosen = path;
    return true;
}

}  // namespace platform
