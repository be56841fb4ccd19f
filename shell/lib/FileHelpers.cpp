#include "shell/lib/FileHelpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// "*" any run of characters, "?" any one; "*.*" also matches names without
// a dot, as directory listings always took it.
bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The entries of path's folder whose names its last part matches.
std::vector<fs::path> MatchingEntries(const fs::path& path, std::error_code& ec) {
    std::vector<fs::path> found;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string pattern = path.filename().string();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (Matches(pattern, it->path().filename().string())) found.push_back(it->path());
    return found;
}

// A missing file, folder or a name that cannot be one: not worth a box.
bool SilentLookupFailure(const std::error_code& ec) {
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory ||
           ec == std::errc::filename_too_long || ec == std::errc::invalid_argument;
}

bool SamePath(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const fs::path pa = fs::weakly_canonical(a, ea), pb = fs::weakly_canonical(b, eb);
    return !ea && !eb && pa == pb;
}

// Copies source over target through the file numbers: the copy is written
// as the safe write's temporary beside target and renamed over it when it
// is whole, so the target is either the old file or the complete copy, and
// no other file is touched. False with the reason on failure.
bool CopyReplace(const std::string& source, const std::string& target, std::string& reason) {
    platform::FileError error;
    const int in = platform::FreeFile();
    if (in == 0 || !platform::OpenNumbered(in, source, platform::FileMode::Input, error)) {
        reason = in == 0 ? "Too many open files" : error.text;
        return false;
    }
    const int out = platform::FreeFile();
    if (out == 0 || !platform::OpenNumbered(out, target, platform::FileMode::Output, error)) {
        platform::CloseFile(in);
        reason = out == 0 ? "Too many open files" : error.text;
        return false;
    }
    std::vector<char> chunk(std::size_t{1} << 20);
    for (std::int64_t left = platform::Lof(in); left > 0;) {
        const auto n =
            static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
        if (!platform::Get(in, chunk.data(), n)) {
            platform::DiscardFile(out);
            reason = platform::CloseFile(in, &error) ? "The file got shorter while it was copied"
                                                     : "Read failed - " + error.text;
            return false;
        }
        platform::Put(out, chunk.data(), n);
        left -= static_cast<std::int64_t>(n);
    }
    platform::CloseFile(in);
    if (platform::CloseFile(out, &error)) return true;
    reason = error.text;
    return false;
}

void MoveCopyBox(const std::string& routine, const std::string& reason, const std::string& source,
                 const std::string& target) {
    ErrorBox(routine + ": " + reason + "\nSource=" + source + "\nDestin=" + target + "\nCurDir=" + CurDir());
}

// The file title chosen in a dialog, split at its last dot.
void TakeChoice(const std::string& path, std::string& folder, std::string& name, std::string& ext) {
    const fs::path chosen(path);
    folder = chosen.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    const std::string title = chosen.filename().string();
    const auto dot = title.rfind('.');
    name = dot == std::string::npos ? title : title.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : title.substr(dot);
}

bool RunDialog(const platform::FileDialogRequest& request, std::string& folder, std::string& name,
               std::string& ext) {
    std::string path;
    const bool chosen = platform::Dialogs().FileDialog(request, path) && !path.empty();
    if (chosen) TakeChoice(path, folder, name, ext);
    std::error_code ignored;
    if (!RootDir.empty()) fs::current_path(RootDir, ignored);
    return chosen;
}

// The open dialog's filter list and the filter selected first.
void OpenFilter(const std::string& ext, std::string& filter, int& index) {
    const std::string up = Upper(ext);
    const std::string head = up.substr(0, 3);
    index = 1;
    if (up == ".PLT") {
        filter = "Plot-files (*.plt)|*.plt|";
    } else if (up == ".PF") {
        filter = "OpenPF-files (*.pf*)|*.pf*|";
    } else if (up == ".GIF" || up == ".BMP" || head == ".IG" || head == ".RG" || head == ".VG") {
        filter =
            "Bitmap files (*.bmp)|*.bmp|ICEPAC plot-files (*.ig*)|*.ig*|REC533 plot-files (*.rg*)|*.rg*|"
            "VOACAP plot-files (*.vg*)|*.vg*|Graphic files (*.gif)|*.gif|";
        index = up == ".GIF" ? 5 : head == ".IG" ? 2 : head == ".RG" ? 3 : head == ".VG" ? 4 : 1;
    } else {
        filter =
            "Nec input-files (*.nec)|*.nec|Nec output-files (*.out)|*.out|EZnec input files (*.ez)|*.ez|"
            "Antenna Optimizer files (*.ant)|*.ant|";
        const std::vector<std::string> known = {".NEC", ".OUT", ".EZ", ".ANT"};
        const auto it = std::find(known.begin(), known.end(), up);
        index = static_cast<int>(it - known.begin()) + 1;
        if (it == known.end()) filter += "*" + ext + " files (*" + ext + ")|*" + up + "|";
    }
    filter += "All files (*.*)|*.*";
}

std::string SaveFilter(const std::string& ext) {
    std::string filter;
    if (ext == ".out")
        filter = "Nec output-files (*.out)|*.out|";
    else if (ext == ".plt")
        filter = "Plot files (*.plt)|*.plt|";
    else if (Upper(ext) == ".NEC")
        filter = "Nec input-files (*.nec)|*.nec|";
    else if (ext == ".bmp")
        filter = "Bitmap-files (*.bmp)|*.bmp|";
    return filter + "All files (*.*)|*.*";
}

std::string WithoutDot(const std::string& ext) { return !ext.empty() && ext[0] == '.' ? ext.substr(1) : ext; }

}  // namespace

std::string CurDir() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

void ErrorBox(const std::string& text) { platform::MsgBox(text, platform::MbExclamation, "ERROR"); }

namespace {

// The one box of a write that did not happen or did not complete: a file
// that was there keeps its text, and none is made where there was none.
void WriteFailedBox(const std::string& path, const std::string& cause) {
    std::error_code ec;
    const bool there = fs::exists(fs::symlink_status(path, ec));
    ErrorBox("Write failed - " + cause +
             (there ? "\nThe file keeps its former contents." : "\nNo file was made.") + "\nFile  =" + path +
             "\nCurDir=" + CurDir());
}

// The one box of a file that could not be read to its end.
void ReadFailedBox(const std::string& path, const std::string& cause) {
    ErrorBox("Read failed - " + cause + "\nThe file could not be read to its end.\nFile  =" + path +
             "\nCurDir=" + CurDir());
}

// Whether two names reach the same file now: the same path once resolved,
// or the same device and inode.
bool SameFileNow(const std::string& a, const std::string& b) {
    if (SamePath(a, b)) return true;
    const platform::FileStamp x = platform::StampOf(a), y = platform::StampOf(b);
    return x.size >= 0 && y.size >= 0 && x.device == y.device && x.inode == y.inode;
}

// The held file a save under way was handed (HeldFile::Save), and whether
// its user kept the other program's text; outer: the save this one runs
// within (a conversion within a window's save), whose version counts too.
struct HeldSave {
    const std::string& path;
    const platform::FileVersion& version;
    const std::string& unsaved;
    HeldSave* outer = nullptr;
    bool declined = false;
};
HeldSave* g_heldSave = nullptr;

// Whether path is the held file of the save under way (or of one it runs
// within) and another program changed it since it was read.
bool HeldFileChanged(const std::string& path) {
    for (const HeldSave* save = g_heldSave; save; save = save->outer)
        if (SameFileNow(path, save->path) && platform::ChangedSince(path, save->version)) return true;
    return false;
}

// Whether the file written through n (an Output) is the held file of the
// save under way and another program changed it since it was read, and the
// user keeps that program's text: what n wrote is then dropped.
bool OtherProgramsTextKept(int n, const std::string& path) {
    if (!g_heldSave || !platform::IsOpenFor(n, platform::FileMode::Output) || !HeldFileChanged(path))
        return false;
    platform::PumpEvents();
    // The file that would be written is named, also where path is a link.
    const std::string written = platform::WrittenFile(path);
    const std::string file = written == path ? path : written + "\n(reached through the link " + path + ")";
    const int answer =
        platform::MsgBox(file +
                             "\n\nwas changed by another program since it was read here.\n"
                             "Save over it?\n\n"
                             "Yes: your text replaces what the other program saved.\n"
                             "No: the file keeps the other program's text; " +
                             g_heldSave->unsaved,
                         platform::MbYesNo + platform::MbExclamation + platform::MbDefaultButton2, "Save");
    if (answer == platform::AnsYes) return false;
    platform::DiscardFile(n);
    for (HeldSave* save = g_heldSave; save; save = save->outer) save->declined = true;
    return true;
}

// The number of bytes, from the places a and b are at and at most count,
// before the first that differs (or either ends).
std::uint64_t SameRun(std::istream& a, std::istream& b, std::uint64_t count) {
    std::vector<char> one(std::size_t{1} << 16), two(one.size());
    std::uint64_t same = 0;
    while (same < count) {
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(one.size(), count - same));
        a.read(one.data(), want);
        b.read(two.data(), want);
        const std::streamsize got = std::min(a.gcount(), b.gcount());
        const auto differs = std::mismatch(one.begin(), one.begin() + got, two.begin()).first;
        same += static_cast<std::uint64_t>(differs - one.begin());
        if (differs != one.begin() + got || got < want) break;
    }
    return same;
}

// The size of the file at path, -1 when it cannot be looked at.
std::int64_t SizeAt(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

// Whether two files hold the same bytes (both there and read to the end).
bool SameBytes(const std::string& a, const std::string& b) {
    const std::int64_t size = SizeAt(a);
    if (size < 0 || size != SizeAt(b)) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return x && y && SameRun(x, y, static_cast<std::uint64_t>(size)) == static_cast<std::uint64_t>(size);
}

// Whether the file at path holds what a write of newer into a file that
// held older leaves when it is stopped on the way: the start of the new
// text and, after it, the rest of the old one (as long as the longer of
// what was written and the old text). A text saved there since is not.
bool CutBetween(const std::string& path, const std::string& newer, const std::string& older) {
    const std::int64_t size = SizeAt(path), newSize = SizeAt(newer), oldSize = SizeAt(older);
    if (size < 0 || newSize < 0 || oldSize < 0) return false;
    std::ifstream file(path, std::ios::binary), n(newer, std::ios::binary), o(older, std::ios::binary);
    const auto written = static_cast<std::int64_t>(
        SameRun(file, n, static_cast<std::uint64_t>(std::min(size, newSize))));
    if (size != std::max(written, oldSize)) return false;
    file.clear();
    file.seekg(written);
    o.seekg(written);
    const auto rest = static_cast<std::uint64_t>(size - written);
    return rest == 0 || SameRun(file, o, rest) == rest;
}

// Puts the text kept at kept in the file at path, through the safe save
// (its hard links kept); false after the box that says why not.
bool PutKeptText(const std::string& kept, const std::string& path) {
    std::string reason;
    if (CopyReplace(kept, path, reason)) return true;
    MoveCopyBox("Cop_File", reason, kept, path);
    return false;
}

// What the file holds beside the texts a killed save kept.
enum class Holds {
    NewText,    // the text that save was writing: nothing to offer
    OldText,    // the text from before it
    Cut,        // the start of the new text and the rest of the old: that save's write, stopped
    Before,     // a text that save had not yet written over (only the new text kept)
    SavedSince  // a text saved there after that save was stopped
};

Holds WhatTheFileHolds(const std::string& file, const platform::KilledSave& killed) {
    if (!killed.newText.empty() && SameBytes(file, killed.newText)) return Holds::NewText;
    if (!killed.oldText.empty() && SameBytes(file, killed.oldText)) return Holds::OldText;
    if (!killed.oldText.empty())
        return !killed.newText.empty() && !killed.newPerhapsCut && CutBetween(file, killed.newText, killed.oldText)
                   ? Holds::Cut
                   : Holds::SavedSince;
    // Only the new text kept: the save never wrote into the file, so a file
    // changed after that text was made holds a later save.
    return platform::StampOf(file).modified <= platform::StampOf(killed.newText).modified ? Holds::Before
                                                                                        : Holds::SavedSince;
}

// The question about the texts a killed save left beside file (reached as
// path), and what the file holds; yes: the text Yes puts in the file.
int AskAboutKilledSave(const std::string& path, const std::string& file, const platform::KilledSave& killed,
                       Holds holds, const std::string& yes) {
    const char* state = "";
    switch (holds) {
        case Holds::OldText:
            state = "The file holds its text from before that save.\n";
            break;
        case Holds::Cut:
            state = "The file is cut: that save had written only a part of its text into it.\n";
            break;
        case Holds::Before:
            state = "That save had not yet written the file: it holds the text from before it.\n";
            break;
        default:
            state = "The file holds another text, saved there after that save was stopped.\n";
            break;
    }
    std::string text = "A save of\n" + file + (file == path ? "" : "\n(reached through the link " + path + ")") +
                       "\nwas ended before it was done (the program was stopped while it wrote the file).\n" +
                       state +
                       (killed.newText.empty() || killed.oldText.empty() ? "Kept:\n" : "Both texts are kept:\n");
    if (!killed.newText.empty())
        text += killed.newText + (killed.newPerhapsCut ? "  (the text that save was writing, perhaps not to its end)\n"
                                                       : "  (the text that save was writing, whole)\n");
    if (!killed.oldText.empty()) text += killed.oldText + "  (the text from before it, whole)\n";
    const std::string what = yes == killed.newText ? "the text that save was writing" : "the text from before it";
    text += "\nYes: put " + what + " in the file" +
            (holds == Holds::SavedSince ? ", in place of the text saved there since" : "") + ".\nNo: " +
            (holds == Holds::Cut ? "put the text from before back" : "keep the file as it is") +
            " and delete what is kept.\nCancel: leave all as it is (asked again when the program "
            "is next started).";
    return platform::MsgBox(
        text, platform::MbYesNoCancel + platform::MbExclamation + platform::MbDefaultButton3, "Save ended");
}

// Deletes the texts a killed save of file kept, the new one first. Where
// one stays (the folder lets only its owner delete it, or the user may not
// change the folder), those after it stay too, so that what is left is
// offered as it was, and a box names the one that stays and why; false.
// asked: the user answered the offer (else the file held a kept text).
bool DropKeptTexts(const std::string& file, const platform::KilledSave& killed, bool asked) {
    std::string why, stays, failed;
    for (const std::string& kept : {killed.newText, killed.oldText}) {
        if (kept.empty() || (stays.empty() && platform::DropKeptText(kept, why))) continue;
        if (stays.empty()) failed = kept;
        stays += (stays.empty() ? "" : ", ") + kept;
    }
    if (stays.empty()) return true;
    ErrorBox("A text a killed save of\n" + file + "\nkept could not be deleted:\n" + failed + "\n" + why +
             ".\nStill kept: " + stays + "\n" +
             (asked ? "The file is as your answer left it." : "The file holds that text already."));
    return false;
}

// The texts killed saves left that the user chose to leave, as
// "<new>|<old>": not asked about again in this run.
std::set<std::string>& LeftAsTheyAre() {
    static std::set<std::string> left;
    return left;
}

// Names what saves of path killed before they were done left and offers
// the texts kept (see OpenF).
void OfferKilledSaves(const std::string& path) {
    const SaveUnderWay offering;
    const std::string file = platform::WrittenFile(path);
    for (const platform::KilledSave& killed : platform::KilledSaves(path)) {
        const std::string key = killed.newText + "|" + killed.oldText;
        if (LeftAsTheyAre().contains(key)) continue;
        const Holds holds = WhatTheFileHolds(file, killed);
        bool drop = holds == Holds::NewText || (holds == Holds::OldText && killed.newText.empty());
        const bool asked = !drop;
        if (asked) {
            const std::string& yes = killed.newText.empty() ? killed.oldText : killed.newText;
            platform::PumpEvents();
            const int answer = AskAboutKilledSave(path, file, killed, holds, yes);
            if (answer == platform::AnsYes)
                drop = PutKeptText(yes, file);
            else if (answer == platform::AnsNo)
                drop = holds != Holds::Cut || PutKeptText(killed.oldText, file);
            else
                LeftAsTheyAre().insert(key);
        }
        if (drop && !DropKeptTexts(file, killed, asked)) LeftAsTheyAre().insert(key);
    }
    platform::ForgetKeptFolder(path);
}

}  // namespace

namespace {
int g_savesUnderWay = 0;
}  // namespace

SaveUnderWay::SaveUnderWay() { ++g_savesUnderWay; }
SaveUnderWay::~SaveUnderWay() { --g_savesUnderWay; }

bool SavesUnderWay() { return g_savesUnderWay > 0 || platform::OutputOpen(); }

void HeldFile::Take(const std::string& path) {
    // What a killed save left is settled first: putting a text back is no
    // other program's change.
    OfferKilledSaves(path);
    m_path = path;
    m_version = platform::VersionOf(path);
}

bool HeldFile::Save(const std::string& path, const std::function<bool()>& write) {
    const SaveUnderWay saving;
    HeldSave save{m_path, m_version, m_unsaved, g_heldSave};
    // The save under way while write runs; the one before it afterwards.
    struct Handed {
        HeldSave* outer = g_heldSave;
        ~Handed() { g_heldSave = outer; }
    } handed;
    if (!m_path.empty() && SameFileNow(path, m_path)) g_heldSave = &save;
    const bool saved = write() && !save.declined;
    if (saved) Take(path);
    return saved;
}

int OpenF(int n, const std::string& path, int mode) {
    platform::FileMode how;
    switch (mode) {
        case 1:
        case -1:
            how = platform::FileMode::Input;
            break;
        case 2:
        case 5:
            how = platform::FileMode::Output;
            break;
        case 3:
            how = platform::FileMode::Append;
            break;
        case 4:
            how = platform::FileMode::Binary;
            break;
        default:
            // A caller's error: nothing is opened, and the caller must not
            // go on to read or write.
            platform::MsgBox("OpenF - Invalid Read/Write argument " + Str(mode), platform::MbOkOnly, "");
            return 0;
    }
    const platform::Links links = mode == 5 ? platform::Links::Replaced : platform::Links::Kept;
    // An export onto a symbolic link replaces the link: what killed saves
    // left beside the file it led to is no business of the export's.
    std::error_code ec;
    const bool ownLink = links == platform::Links::Replaced && fs::is_symlink(fs::symlink_status(path, ec));
    if ((how == platform::FileMode::Input || how == platform::FileMode::Output) && !ownLink)
        OfferKilledSaves(path);
    platform::FileError error;
    if (platform::OpenNumbered(n, path, how, error, links)) return -1;
    platform::PumpEvents();
    if (error.readOnly)
        WriteFailedBox(path, error.text);
    else if (!(mode == 1 && error.Missing()))
        ErrorBox("OpenF -" + error.text + "\nFile  =" + path + "\nCurDir=" + CurDir());
    return 0;
}

bool CloseF(int n) { return CloseF(n, {}); }

bool CloseF(int n, const std::function<void()>& beforeBox) {
    const std::string path = platform::OpenPath(n);
    if (OtherProgramsTextKept(n, path)) return false;
    platform::FileError error;
    if (platform::CloseFile(n, &error)) return true;
    if (beforeBox) beforeBox();
    platform::PumpEvents();
    if (error.reading)
        ReadFailedBox(path, error.text);
    else
        WriteFailedBox(path, error.text);
    return false;
}

int FilExist(const std::string& path) {
    if (path.empty()) return 0;
    const fs::path p(path);
    std::error_code ec;
    bool found = false;
    if (HasWildcard(p.filename().string()))
        found = !MatchingEntries(p, ec).empty();
    else
        found = fs::exists(fs::symlink_status(p, ec));
    if (found) return -1;
    if (ec && !SilentLookupFailure(ec))
        ErrorBox("Exist: " + ec.message() + "\nFile=" + path + "\nCurDir=" + CurDir());
    return 0;
}

bool MayOverwrite(const std::string& path, const std::string& shown) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    const std::string written = platform::WrittenFile(path);
    const std::string question = written == path ? "File '" + shown + "' already exists, overwrite ?"
                                                 : "File '" + shown + "' is a link to '" + written +
                                                       "'.\nOverwrite '" + written + "' ?";
    return platform::MsgBox(question, platform::MbOkCancel) == platform::AnsOk;
}

void Ren_File(const std::string& source, const std::string& target) {
    if (SamePath(source, target) && fs::exists(source)) return;
    std::error_code ec;
    // A target with other hard links, or a symbolic link, is written into
    // (through the safe save), so that the links keep leading where they
    // did: a rename would give the name a file of its own. So is a target
    // of another user or marked read-only, which the safe save refuses
    // where this user may not write it: a rename would take it.
    const fs::file_status kind = fs::symlink_status(target, ec);
    if (fs::is_symlink(kind) || (fs::is_regular_file(kind) && (fs::hard_link_count(target, ec) > 1 ||
                                                                !platform::OwnFileToWrite(target))))
        ec = std::make_error_code(std::errc::cross_device_link);
    else
        fs::rename(source, target, ec);
    if (!ec) return;
    std::string reason = ec.message();
    if (ec == std::errc::cross_device_link && CopyReplace(source, target, reason)) {
        fs::remove(source, ec);
        if (!ec) return;
        reason = ec.message();
    }
    MoveCopyBox("Ren_File", reason, source, target);
}

void Cop_File(const std::string& source, const std::string& target) {
    std::error_code ec;
    if (SamePath(source, target) && fs::is_regular_file(source, ec)) return;
    std::string reason;
    if (!CopyReplace(source, target, reason)) MoveCopyBox("Cop_File", reason, source, target);
}

void KillFile(const std::string& path) {
    if (path.empty()) return;
    const fs::path p(path);
    std::error_code ec;
    std::vector<fs::path> victims;
    if (HasWildcard(p.filename().string()))
        victims = MatchingEntries(p, ec);
    else
        victims.push_back(p);
    for (const fs::path& v : victims)
        if (!fs::is_directory(fs::symlink_status(v, ec))) fs::remove(v, ec);
}

bool LooksLikeText(std::string_view bytes) {
    std::size_t controls = 0;
    for (const unsigned char c : bytes) {
        if (c == 0) return false;
        if ((c < 32 || c == 127) && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 26) ++controls;
    }
    return controls * 20 <= bytes.size();
}

bool TextFileOrSay(const std::string& path) {
    constexpr std::int64_t kJudged = 65536;
    // Through the file numbers: what is no regular file (a FIFO) is refused
    // there at once instead of blocking this read.
    const int n = platform::FreeFile();
    platform::FileError error;
    if (n == 0 || !platform::OpenNumbered(n, path, platform::FileMode::Input, error)) return true;
    std::string bytes(static_cast<std::size_t>(std::clamp<std::int64_t>(platform::Lof(n), 0, kJudged)), '\0');
    const bool read = platform::Get(n, bytes.data(), bytes.size());
    if (!CloseF(n)) return false;  // a read failed: the box names the file
    if (!read || LooksLikeText(bytes)) return true;
    MsgOut(path + "\n\nis not a text file (it holds binary data, not the lines of a model); it is not read.",
           platform::MbCritical, "ERROR");
    return false;
}

std::string ShortName(const std::string& name) {
    // Eight characters, not bytes: a UTF-8 sequence is never cut.
    std::size_t end = 0;
    for (int chars = 0; end < name.size() && chars < 8; ++chars) {
        ++end;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    }
    std::string piece = name.substr(0, end);
    const auto first = piece.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    piece = piece.substr(first, piece.find_last_not_of(' ') - first + 1);
    std::replace(piece.begin(), piece.end(), ' ', '_');
    return piece;
}

bool OpenDlg(std::string& folder, std::string& name, std::string& ext) {
    platform::FileDialogRequest request;
    request.title = "Open File";
    request.folder = folder;
    request.defaultExt = WithoutDot(ext);
    OpenFilter(ext, request.filter, request.filterIndex);
    return RunDialog(request, folder, name, ext);
}

bool SaveDlg(std::string& folder, std::string& name, std::string& ext) {
    platform::FileDialogRequest request;
    request.save = true;
    request.title = "Save File (As)";
    request.folder = folder;
    request.fileName = name + ext;
    request.defaultExt = WithoutDot(ext);
    request.filter = SaveFilter(ext);
    std::string chosenFolder = folder, chosenName = name, chosenExt = ext;
    if (!RunDialog(request, chosenFolder, chosenName, chosenExt)) return false;
    const std::string chosen = chosenFolder + chosenName + chosenExt;
    const std::string written = platform::WrittenFile(chosen);
    if (written != chosen) {
        // The dialog asked about the link's name; the save writes the file
        // it leads to, and says so before.
        if (platform::MsgBox(
                "'" + chosen + "' is a link to\n'" + written + "'.\nThe save writes that file. Go on?",
                platform::MbOkCancel + platform::MbExclamation, "Save") != platform::AnsOk)
            return false;
        TakeChoice(written, chosenFolder, chosenName, chosenExt);
    }
    folder = chosenFolder;
    name = chosenName;
    ext = chosenExt;
    return true;
}
