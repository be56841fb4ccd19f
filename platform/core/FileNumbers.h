// Files opened under a caller-chosen number, read by lines or as binary
// records, written with CR LF line ends.
//
// Writing never damages the file that was there: Output writes a temporary
// file beside it (in the same folder, with the old file's permissions),
// which CloseFile flushes to the disk and renames over the old file only
// when every write succeeded; on any failure the old file stays byte for
// byte (or stays missing). Append writes at the end of the file itself, so
// that what was logged stays visible, and cuts the file back to its former
// length when a write or the close fails. A process killed while writing
// leaves the old file whole (Output) or the old file plus whole or partial
// new lines (Append). The temporary file of an Output has no name while it
// is written (a killed Output leaves nothing); once every byte is written
// it is named ".<name>.zemio-new-", six letters or digits and "-" with the
// file's inode, a whole text kept, and only then flushed to the disk and
// put in the file's place: a kill in between leaves the old file whole and
// the new text beside it, which KilledSaves finds and nothing here
// removes. (Where the file system has no unnamed files, the temporary is
// named ".<name>.zemio-save-" with the letters and inode while it is
// written: what a kill leaves under that name may not be whole, and is
// found as such.) A file with other hard links, or one whose owner the new
// file could not be given (another user's file this user may write), is
// not renamed over (that would give the name a file of its own, or take
// the file from its owner): the old text is copied to ".<name>.zemio-old-"
// and the same letters and inode, the file is told the folder they are in
// (an extended attribute, where the file system keeps them), and only then
// is the new text written into the file itself (the old one put back when
// that write fails); the old text's copy goes once the new text is in
// place, then the new one's. A kill during that write leaves the file cut
// but both texts whole beside it, found by every name of the file. No file
// is ever removed here but the save's own texts, and a text another save
// still writes stays: each is locked from its creation until its rename or
// removal, so that two saves of one file at once both succeed.
// A symbolic link is written through: Output replaces the file it leads to
// (WrittenFile), and the link stays; unless the Output is opened with
// Links::Replaced, which gives the name a new file of its own.
// Only regular files are opened: a folder, FIFO, socket or device is
// refused at once (error says which), without waiting on it.
// A file opened for Input is read through a buffer of its own: a line costs
// its own length whichever line end it has, and a read that fails is never
// taken for the end of the file (LineInput, Get and Eof stop there, and
// CloseFile reports it).
// A file its owner marked read-only (no owner write bit) is never written
// by Output or Append, whoever runs the program (also root, whom the
// system's own permission check would let through); nor is a file the
// system gives this user no right to write (another user's file in a
// folder anyone may write), unless the Output gives its name a new file
// of its own (Links::Replaced) and the name was a link. Another user's
// file this user may write is written in place, keeping its owner, also
// by an Output with Links::Replaced where the name is its only one.
// Differs from the original platform: a line read ends at LF, CR LF or CR
// alike, and the failure reasons are the platform's own (errno) texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileMode {
    Input,   // reading text; the file must exist
    Output,  // writing a new content; in place at CloseFile
    Append,  // writing at the end; created when missing
    Binary,  // reading and writing at any place; created when missing
};

struct FileError {
    int code = 0;           // errno value, 0 none
    std::string text;       // the platform's description
    bool readOnly = false;  // a write refused because the file is marked read-only or not the user's to write
    bool reading = false;   // a read failed (not a write)
    // The file or a folder on its path does not exist.
    bool Missing() const;
};

// What an Output does with the links of the name it writes. Kept: a
// symbolic link stays and the file it leads to gets the text, and a file
// with other hard links is written into, so every name shows the new text
// (a user's file). Replaced: the name gets a new file of its own, and the
// file a symbolic link led to or hard links shared keeps its text (a file
// the program names itself, whose links no user asked it to follow).
enum class Links { Kept, Replaced };

// Opens path under number n (1..511). False on failure, error then says why
// (a number already in use is refused). A read-only file asked for in
// Binary mode is opened for reading only. links applies to Output.
bool OpenNumbered(int n, const std::string& path, FileMode mode, FileError& error, Links links = Links::Kept);
bool IsOpen(int n);
// The path n was opened with, empty when n is not open.
std::string OpenPath(int n);
// Closes n. For a file written through n (Output, Append, Binary) false
// when a write, the flush to the disk, the close or the rename failed:
// error (when given) then holds the first cause, and the old file is left
// as it was. For a file opened for Input false when a read failed (error
// then says why, with reading set). Closing a number that is not open does
// nothing (true).
bool CloseFile(int n, FileError* error = nullptr);
// Closes n and drops what was written through it: Output leaves the old
// file, Append cuts the file back to the length it had when opened.
void DiscardFile(int n);
// Closes every open number as CloseFile does.
void CloseAllFiles();
// The lowest number not in use, 0 when all are.
int FreeFile();

// Every byte count: a line is kept whole.
inline constexpr std::size_t kWholeLine = static_cast<std::size_t>(-1);

// Reads the next line of a file opened for Input, without its line end.
// False at the end of the file (a last line without line end is still
// read), when a read failed (CloseFile then says so) or when n is not open
// for Input. Of a line longer than limit bytes the first limit are kept and
// the rest is passed over; cut (when given) tells whether that happened.
bool LineInput(int n, std::string& line, std::size_t limit = kWholeLine, bool* cut = nullptr);
// True when nothing is left to read, also after a failed read and when n is
// not open.
bool Eof(int n);
// The first CR or LF in [begin, end), else end; found in the time of the
// bytes before it.
const char* LineEnd(const char* begin, const char* end);
// Writes text as it is / followed by CR LF. False when the write failed;
// the first failure is kept for CloseFile, which then keeps the old file.
bool Print(int n, std::string_view text);
bool PrintLine(int n, std::string_view text);

// Binary records at the current place, which then moves past them. Get is
// false when fewer than size bytes were left or a read failed (the rest of
// data is zeroed).
bool Get(int n, void* data, std::size_t size);
bool Put(int n, const void* data, std::size_t size);
// Moves to byte offset pos (0 the first byte). False when n is not open.
bool Seek(int n, std::int64_t pos);
// Length of the file in bytes, -1 when n is not open.
std::int64_t Lof(int n);

// Whether n is open in that mode.
bool IsOpenFor(int n, FileMode mode);

// The file an Output of path replaces: the file a symbolic link leads to,
// else path itself.
std::string WrittenFile(const std::string& path);

// The texts that Outputs of the file at path (as WrittenFile resolves it),
// killed before they were done, left: the new text and the copy of the old
// one an in-place write makes, each a path, empty where that one is not
// there (no in-place write, a kill before the copy was whole, or after it
// was dropped). They are found by the file itself, whatever name the save
// wrote it by: beside it under its own name, beside it under any name by
// its device and inode, and in the folder an in-place write told the file
// (another folder where it has a hard link). A text kept under another
// name counts by device and inode only while that name is still the
// file's, or while the file carries the folder an in-place write told it:
// a file that took the inode of one removed since is not that one. newPerhapsCut: the new text
// is a temporary the save was still writing (a file system without unnamed
// files), perhaps not whole. Those of a save still writing (locked) are
// not listed.
struct KilledSave {
    std::string newText, oldText;
    bool newPerhapsCut = false;
};
std::vector<KilledSave> KilledSaves(const std::string& path);

// Deletes a text a killed save kept (a path of a KilledSave): true when it
// is gone. Where it stays, why says so: the system's cause and, where the
// folder is the reason, which rule (another user's text in a folder where
// only a file's owner may delete one, a folder the user may not change).
bool DropKeptText(const std::string& kept, std::string& why);

// Once no text of the file at path is kept (by a save killed or still
// writing): the file forgets the folder an in-place write told it.
void ForgetKeptFolder(const std::string& path);

// Whether the file at path is this user's own and not marked read-only: a
// rename over it takes nothing from anyone.
bool OwnFileToWrite(const std::string& path);

// Whether a file is open for Output (a save is writing it).
bool OutputOpen();

// The call a test hands to be told each step of a save ("temporary made",
// "new text kept", "new text written", "old text copied", "old text kept",
// "a piece written in place", "old text dropped"), so that a forked copy
// can be killed at each; an empty call stops the telling.
using SaveStepCall = std::function<void(const char* step)>;
void SetSaveStepCall(SaveStepCall call);

// The call through which files opened for Input are read: read(2), unless
// a test has put another in its place to make a chosen read fail. An empty
// call puts read(2) back.
using ReadCall = std::function<std::ptrdiff_t(int fd, void* buffer, std::size_t size)>;
void SetReadCall(ReadCall call);

}  // namespace platform
