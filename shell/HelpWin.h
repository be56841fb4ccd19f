// The program's document window: shows the help page and the other
// documents that ship in the root folder, read-only. HTML pages show with
// their links (a link to another file of the root folder opens it in the
// same window); other files show as plain text in a fixed-pitch font. One
// window serves every document; a new document replaces the shown one and
// the window comes to the front. The main loop does not wait for it. A
// function key typed in it goes on to the window that had the keys as the
// document was shown, as if typed there (F3 typed right after F1 shows the
// geometry window); so does every other key typed while it shows for the
// window such a key asked for, which has not got the keys yet. Over a
// modal dialog it is the dialog's, not modal: the user goes back and forth.
#pragma once
#include <QPointer>
#include <QWidget>
#include <string>

class QTextBrowser;

class HelpWin : public QWidget {
    Q_OBJECT
public:
    static HelpWin& Load();
    static HelpWin* IfLoaded();
    static void Unload();

    // Shows the file and brings the window to the front; false (nothing
    // changed) when the file cannot be read.
    bool ShowDocument(const std::string& path);
    // The file shown ("" before the first).
    const std::string& Document() const { return m_path; }

    QTextBrowser* Text = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpWin();
    ~HelpWin() override;
    void FollowLink(const QUrl& link);
    bool ShowsForAnother();

    std::string m_path;
    QPointer<QWidget> m_keysFrom;  // the window that had the keys before the help
};
