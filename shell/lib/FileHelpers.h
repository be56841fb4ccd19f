// The file helpers every subsystem uses, and the open and save dialogs.
// They never pass a failure on as an error: the expected failures are
// silent, the others show a box titled "ERROR" that names the helper, the
// file and the current folder, and the helper returns.
//
// Files opened by OpenF are read and written through platform/core/
// FileNumbers.h (LineInput, PrintLine, Get, Put, Eof, CloseFile ...).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/FileStamp.h"

// Opens path under number n. Modes: 1 read text (silent when the file or
// its folder is missing), -1 read text, 2 write (created or emptied),
// 3 append (created when missing), 4 binary read and write (created when
// missing), 5 write a file the program names itself (an export): as 2, but
// the name gets a new file of its own where it was a symbolic link or had
// other hard links, and the file they shared keeps its text. Returns -1
// opened, 0 not opened (also for any other mode).
// A file marked read-only is refused for modes 2 and 3 with the box a
// failed write shows (see CloseF), and left as it was.
int OpenF(int n, const std::string& path, int mode);
// The mode of an export's write (5).
inline constexpr int kExportMode = 5;

// Before a file is opened (modes 1, -1 and 2), what saves of it killed
// before they were done left (platform::KilledSaves: found by the file
// itself, whatever name it is opened by) is named in one question, which
// names the file (the one a link leads to) and what it holds, and offers
// the texts kept: Yes puts the text that save was writing in the file (in
// place of a text saved there since, where the question says so), No
// keeps the file (or, where that save cut it, puts the text from before
// back) and deletes the texts kept, Cancel (the default) leaves all as it
// is until the program is next started. Texts kept of which the file
// holds one already go without a word; nothing else removes them.
//
// Closes number n. What was written through it (modes 2, 3 and 4) is then
// on the disk: a file written in mode 2 replaces the old one only now.
// When a write, the flush or the close failed, one box titled "ERROR"
// names the file and the cause, the old file is left as it was, and the
// result is false. Every writer closes its files through CloseF and passes
// the result on, so that nothing unsaved is taken as saved. A file read
// through n (modes 1 and -1) whose read failed gives one box "Read failed"
// naming the file and the cause, and false: what was read is only a part.
bool CloseF(int n);
// CloseF, with beforeBox run first when there is a failure to show: a
// stage that writes what it reads drops its temporary file before the box.
bool CloseF(int n, const std::function<void()>& beforeBox);

// A save under way, for as long as the object lives (nested ones count):
// an end request (logout, SIGTERM) and the closing of the main window wait
// until none is, so that no window is closed and no other file written
// from inside a save. Every writer of a user's file that asks questions
// on its way (the editors' saves, the LF conversion, HeldFile::Save, the
// offer of a killed save's texts) holds one from its first question on.
class SaveUnderWay {
public:
    SaveUnderWay();
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;
};
// Whether a SaveUnderWay lives or a file is open for output.
bool SavesUnderWay();

// The version of a user's file that a window holds the text of, taken when
// it read the file and handed to its saves, so that no save writes over
// what another program (another copy of this one, a text editor, a script)
// saved there since.
class HeldFile {
public:
    // unsaved: what the question about another program's change says
    // becomes of this window's text when the file keeps the other text.
    explicit HeldFile(std::string unsaved =
                          "yours stays here, unsaved (Save As writes it under another name; opening the "
                          "file again reads the other text).")
        : m_unsaved(std::move(unsaved)) {}
    // Takes the version of the file at path now, after the texts a killed
    // save left beside it were offered (see OpenF). Called before the file
    // is read: a change while it is read counts as a change since.
    void Take(const std::string& path);
    // Runs write, which saves the file at path (Save, or Save As under any
    // name). Where that is the file held, under any of its names, and
    // another program changed it since it was taken, CloseF asks before the
    // file is replaced, naming the file written (the one a link leads to); the default No keeps the other
    // program's text and the save returns false (the window keeps its text, unsaved). After a save that
    // succeeded the file saved is the one held.
    bool Save(const std::string& path, const std::function<bool()>& write);

private:
    std::string m_unsaved;
    std::string m_path;  // empty: no file held (a new deck)
    platform::FileVersion m_version;
};

// -1 when a file or folder of that name exists, or when a "*"/"?" pattern
// in the last part of the path matches any entry of its folder; else 0.
int FilExist(const std::string& path);

// Whether a file the user did not name may be written at path: true when
// nothing is there, else the user's answer to "File '<shown>' already
// exists, overwrite ?" (OK or Cancel); where path is a symbolic link, the
// question names the file it leads to, which is the one written. A file
// the user named in the save dialog was asked about there already.
bool MayOverwrite(const std::string& path, const std::string& shown);

// Moves source to target, replacing the target only once the moved file is
// in place (so a failure loses neither file); across file systems, onto a
// target with other hard links and onto a symbolic link (the links keep
// leading where they did: the file the link leads to gets the text) it
// copies through the safe save, then removes the source. A move onto the
// same path is done.
void Ren_File(const std::string& source, const std::string& target);

// Copies source over target; the target is replaced only by a complete copy.
void Cop_File(const std::string& source, const std::string& target);

// Deletes the file, or every plain file that a "*"/"?" pattern in the last
// part of the path matches; every failure is ignored.
void KillFile(const std::string& path);

// Whether bytes look like the text of a deck: no NUL byte, and control
// characters other than TAB, LF, CR, FF and Ctrl-Z (an old end-of-file
// mark) at most one in twenty bytes. Bytes above 127 count as text (UTF-8
// or a single-byte code page).
bool LooksLikeText(std::string_view bytes);

// Whether the file at path looks like text, judged on its first 64 KB.
// When it does not, one box names the file and says it is not read; so
// does the box of a read that failed (CloseF). A file that cannot be
// opened counts as text here (its reader reports that).
bool TextFileOrSay(const std::string& path);

// The first eight characters of name, trimmed, blanks replaced by "_": the
// base of the engine's working files in out/.
std::string ShortName(const std::string& name);

// The open and save dialogs. folder (ending in "/"), name (before the last
// dot) and ext (from the last dot, dot included) give the start and, on
// OK, the chosen file; a chosen name without a dot gives an empty ext.
// Cancel leaves them unchanged. Afterwards the working folder is RootDir.
// A name chosen to save under that is a symbolic link is named with the
// file it leads to, which a save writes, in a question (OK or Cancel); on
// OK the dialog gives that file, on Cancel nothing.
bool OpenDlg(std::string& folder, std::string& name, std::string& ext);
bool SaveDlg(std::string& folder, std::string& name, std::string& ext);

// The current folder as the "CurDir=" lines of the error boxes show it.
std::string CurDir();

// A box titled "ERROR" with the exclamation icon and OK.
void ErrorBox(const std::string& text);
