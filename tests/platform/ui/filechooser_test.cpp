// The program's file dialog on real files in a temporary folder: it lists
// names that are not UTF-8 and gives the caller their bytes, whether
// picked, typed (as shown, U+FFFD for each byte that is not UTF-8) or
// proposed; two names shown alike are refused with a box that says why;
// a file to open must exist, a file to save over is asked about.
#include "platform/ui/FileChooser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <string>

#include "platform/ui/QtDialogs.h"
#include "support/TestRoot.h"

using namespace platform;

namespace {

// The bytes 0xFF and 0xFE never occur in UTF-8. A hex escape takes in every hex digit that follows
// it, so the letter after one must not be a to f; here the n ends it.
const std::string kBad = "bad\xff\xfename.nec";  // a name that is not UTF-8
const std::string kBadFolder = "sub\xff";
// One U+FFFD stands for each bad byte, so the same name with the two bytes swapped is shown
// exactly alike.
const QString kBadShown = QStringLiteral("bad\uFFFD\uFFFDname.nec");

class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first element spells out std::pair so that the list's type can be deduced; the
        // braced ones after it convert to that type.
        for (const auto& [name, text] : {std::pair{kBad, "CM a\r\n"},
                                         {"good.nec", "CM b\r\n"},
                                         {"Other.NEC", "CM c\r\n"},
                                         {".hidden.nec", "CM d\r\n"},
                                         {"notes.txt", "text\n"},
                                         {kBadFolder + "/deck.nec", "CM e\r\n"}})
            Write(name, text);
    }

    void Write(const std::string& name, const char* text) const { m_root.write("models/" + name, text); }
    // Ends in a slash, since the tests append names to it directly.
    std::string Folder() const { return (m_root / "models").string() + "/"; }

    // Runs the dialog through the program's layer; drive acts in it once it
    // waits, and ends it (accept or reject). The chosen path, or nothing.
    std::optional<std::string> Run(FileDialogRequest request,
                                   const std::function<void(FileChooser&)>& drive) {
        request.folder = Folder();
        // Queued before the call below blocks: the timer fires once the dialog's own event loop
        // runs, when the dialog is the active modal widget.
        QTimer::singleShot(0, [&drive] {
            auto* chooser = dynamic_cast<FileChooser*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser);
            drive(*chooser);
            // A drive that leaves the dialog open, or returns early from a failed ASSERT, would
            // otherwise keep FileDialog from returning; rejecting makes Run give nullopt.
            if (chooser->isVisible()) chooser->reject();
        });
        std::string path;
        if (!QtDialogs().FileDialog(request, path)) return std::nullopt;
        return path;
    }

    // Static, so that drive lambdas without captures can call it. The dialog may still be open
    // afterwards, when the name was refused or was a folder.
    static void Type(FileChooser& chooser, const QString& text) {
        chooser.NameField().setFocus();
        chooser.NameField().setText(text);
        chooser.accept();
    }

    testsupport::TempRoot m_root;
    ScriptedDialogs m_boxes;  // the boxes the dialog shows
};

// The folder is left unset, as Run fills it in on its own copy of the request.
FileDialogRequest Open() {
    FileDialogRequest request;
    request.title = "Open File";
    request.filter = "Nec input-files (*.nec)|*.nec|All files (*.*)|*.*";
    return request;
}

// proposed is the name's bytes on disk, not its shown form; the extension is given without a dot.
FileDialogRequest Save(const std::string& proposed) {
    FileDialogRequest request = Open();
    request.save = true;
    request.title = "Save File (As)";
    request.fileName = proposed;
    request.defaultExt = "nec";
    return request;
}

// The folder is listed though it does not match the filter, and Other.NEC matches *.nec whatever
// its case. It also sorts after good.nec, where plain byte order would put the capital O first.
TEST_F(FileChooserTest, ListsFoldersFirstThenFilesOfTheFilterByBytes) {
    const std::vector<ListedEntry> entries = ListFolder(Folder(), {"*.nec"});
    std::vector<std::pair<std::string, bool>> listed;
    for (const ListedEntry& e : entries) listed.emplace_back(e.bytes, e.folder);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, bool>>{
                          {kBadFolder, true}, {kBad, false}, {"good.nec", false}, {"Other.NEC", false}}));
    EXPECT_EQ(ListFolder(Folder(), {"*.*"}).size(), 5u) << "all files, the hidden one left out";
}

TEST_F(FileChooserTest, AShownPathIsTheBytesOfTheOneEntryShownSo) {
    const std::string dir = Folder();
    struct Case {
        QString shown;
        std::string path;
    };
    // Each part of a path is matched by itself, so a folder shown with U+FFFD can lead to a plain
    // name, and a full path works like a relative one. With no entry to match, U+FFFD stays as its
    // own UTF-8 bytes, EF BF BD.
    const Case cases[] = {
        {kBadShown, dir + kBad},
        {QStringLiteral("sub\uFFFD/deck.nec"), dir + kBadFolder + "/deck.nec"},
        {QString::fromStdString(dir) + kBadShown, dir + kBad},
        {QStringLiteral("sub\uFFFD/../good.nec"), dir + "good.nec"},
        {QStringLiteral("new\uFFFD.nec"), dir + "new\xEF\xBF\xBD.nec"},  // no entry: a new name as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        std::string path;
        QString twoAlike;
        ASSERT_TRUE(PathOnDisk(dir, c.shown, path, twoAlike));
        EXPECT_EQ(path, c.path);
    }
    // The same two bad bytes in the other order: a second file, shown just like kBad, so the
    // lookup that succeeded above now fails.
    Write("bad\xfe\xffname.nec", "CM f\r\n");
    std::string path;
    QString twoAlike;
    EXPECT_FALSE(PathOnDisk(dir, kBadShown, path, twoAlike));
    // The clash is reported as the full path in its shown form, not as bytes.
    EXPECT_EQ(twoAlike, QString::fromStdString(dir) + kBadShown);
}

TEST_F(FileChooserTest, OpenGivesTheBytesOfAFilePickedOrTyped) {
    EXPECT_EQ(Run(Open(),
                  [](FileChooser& chooser) {
                      const auto found = chooser.List().findItems(kBadShown, Qt::MatchExactly);
                      ASSERT_EQ(found.size(), 1);
                      chooser.List().setCurrentItem(found[0]);
                      EXPECT_EQ(chooser.NameField().text(), kBadShown);
                      chooser.accept();
                  }),
              Folder() + kBad);
    EXPECT_EQ(Run(Open(),
                  [](FileChooser& chooser) {
                      Type(chooser, QStringLiteral("sub\uFFFD"));  // a folder typed is opened
                      EXPECT_TRUE(chooser.isVisible());
                      // Found only because the dialog has moved into the subfolder; there is no
                      // deck.nec in the starting folder.
                      Type(chooser, QStringLiteral("deck.nec"));
                  }),
              Folder() + kBadFolder + "/deck.nec");
    EXPECT_TRUE(m_boxes.messages().empty());
}

TEST_F(FileChooserTest, NamesThatCannotBeToldApartOrAreMissingAreRefused) {
    Write("bad\xfe\xffname.nec", "CM f\r\n");
    EXPECT_EQ(Run(Open(),
                  [](FileChooser& chooser) {
                      Type(chooser, kBadShown);
                      Type(chooser, QStringLiteral("missing.nec"));
                      // Both refusals leave the dialog open, so it is Run's reject that ends it
                      // and gives nullopt.
                      EXPECT_TRUE(chooser.isVisible());
                  }),
              std::nullopt);
    const auto messages = m_boxes.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("cannot tell them apart"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("missing.nec\nFile not found"), std::string::npos) << messages[1];
}

TEST_F(FileChooserTest, SaveKeepsTheProposedBytesAddsTheExtensionAndAsksBeforeReplacing) {
    // Used up in order, one for each question: the first accept gets No, the second Yes.
    m_boxes.msgAnswers = {AnsNo, AnsYes};
    EXPECT_EQ(Run(Save(kBad),
                  [](FileChooser& chooser) {
                      EXPECT_EQ(chooser.NameField().text(), kBadShown);
                      chooser.accept();  // No: the dialog stays
                      EXPECT_TRUE(chooser.isVisible());
                      chooser.accept();
                  }),
              Folder() + kBad);
    EXPECT_EQ(m_boxes.messages().size(), 2u);
    EXPECT_NE(m_boxes.messages()[0].find("already exists"), std::string::npos);
    // The folder part becomes its bytes on disk, while the new file's name gains the default
    // extension: new becomes new.nec.
    EXPECT_EQ(Run(Save(kBad), [](FileChooser& chooser) { Type(chooser, QStringLiteral("sub\uFFFD/new")); }),
              Folder() + kBadFolder + "/new.nec");
    // The count runs over both dialogs, so it stays at the two questions of the first.
    EXPECT_EQ(m_boxes.messages().size(), 2u) << "a new file is not asked about";
}

}  // namespace
