#include "run/adapter/EngineAdapter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "run/adapter/DeckText.h"
#include "run/adapter/ListingFields.h"
#include "run/adapter/ListingFile.h"
#include "run/adapter/ListingRewriter.h"

namespace fs = std::filesystem;

namespace adapter {

namespace {

constexpr std::string_view kUsage = "usage: ZemioNec [--exe FOLDER] gen|som [ENGINE] [NOW]\n";

// nec2c reads the deck from its standard input and prints the listing on
// its standard output: the model's own names never reach nec2c, nec2c
// writes no file, and the listing is rewritten while nec2c prints it.
constexpr const char* kDeckFromInput = "/dev/stdin";
constexpr const char* kListingToOutput = "/dev/stdout";

// The whole file; false when it cannot be read. Plain system calls: the
// adapter starts with every engine run, and the stream library's start-up
// (its locale) would cost more than all its file work.
bool ReadFile(const fs::path& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    text.assign(ok ? static_cast<size_t>(st.st_size) : 0, '\0');
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    close(fd);
    return ok;
}

bool WriteFile(const fs::path& path, std::string_view text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, text);
    return close(fd) == 0 && written;
}

// A message on stderr.
void Say(const std::string& text) { WriteAll(STDERR_FILENO, "ZemioNec: " + text + "\n"); }

// The deck's segments and how it ends, read from the file (left at its
// start for nec2c); false when it cannot be read.
bool ReadDeck(int fd, DeckRows& rows, DeckEnd& end) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    DeckText geometry(fd);
    rows = DeckSegments(geometry);
    if (lseek(fd, 0, SEEK_SET) != 0) return false;
    DeckText text(fd);
    end = ScanDeckEnd(text);
    return lseek(fd, 0, SEEK_SET) == 0;
}

// nec2c's working folder: it writes nothing there.
fs::path EngineFolder() {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : folder;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Options {
    fs::path exeDir;
    std::string mode;  // "gen" or "som", lower case
};

bool ParseArgs(const std::vector<std::string>& args, Options& opt) {
    bool engineSeen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--exe" && i + 1 < args.size()) {
            opt.exeDir = args[++i];
        } else if (a.empty()) {
            // An empty engine name from the program: nothing to take.
        } else if (opt.mode.empty()) {
            if (!SameWord(a, "gen") && !SameWord(a, "som")) return false;
            opt.mode = SameWord(a, "som") ? "som" : "gen";
        } else if (SameWord(a, "NOW")) {
            // The adapter never waits for a key.
        } else if (!engineSeen) {
            engineSeen = true;
        } else {
            return false;
        }
    }
    return !opt.mode.empty();
}

// The two lines of nec2d.tmp: deck and listing, relative to exe/.
bool ReadHandOver(const fs::path& exeDir, fs::path& deck, fs::path& listing) {
    std::string text;
    if (!ReadFile(exeDir / "nec2d.tmp", text)) return false;
    std::vector<std::string_view> lines;
    for (std::string_view rest = text; !rest.empty();) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.size() < 2) return false;
    deck = exeDir / lines[0];
    listing = exeDir / lines[1];
    return true;
}

// In mode "som" the program copies exe/som2d.nec into its ground cache after
// the run. nec2c needs no grid, so the file only records the ground it
// stands for (the line of exe/som2d.tmp).
void WriteGroundMarker(const fs::path& exeDir) {
    std::string ground;
    ReadFile(exeDir / "som2d.tmp", ground);
    std::string_view line = Trim(std::string_view(ground).substr(0, ground.find_first_of("\r\n")));
    WriteFile(exeDir / "som2d.nec", std::string(line) +
                                        "\r\nnec2c computes the Sommerfeld ground at every frequency; "
                                        "this file only marks the ground cache entry.\r\n");
}

std::string EngineProgram() {
    const char* path = std::getenv("ZEMIO_NEC2C");
    return path && *path ? path : "nec2c";
}

// The line the reader shows for a failure; none for an empty text when
// skipEmpty is set.
std::string ErrorLine(std::string_view text, bool skipEmpty = false) {
    return skipEmpty && text.empty() ? std::string() : " ERROR: " + std::string(text) + "\r\n";
}

// What makes the engine's output no listing of nec2c, which the listing
// then holds as the engine printed it; empty for nec2c's listing.
std::string ForeignOutput(const ListingStream& stream, const std::string& program) {
    if (!stream.Rewritten())
        return "the output of " + program + " is not a nec2c listing (no nec2c banner at its start); " +
               "it stands above as printed";
    const size_t count = stream.LongLines();
    if (count == 0) return {};
    return "the output of " + program + " holds " + std::to_string(count) +
           (count == 1 ? " line" : " lines") + " longer than " + std::to_string(ListingStream::kLongLine) +
           " characters, which no nec2c listing holds; split after that many";
}

// With ZEMIO_ADAPTER_TEST_STOP set the adapter stops itself (SIGSTOP) once
// the listing is complete and before it is moved into place, so that a test
// can end the starter at that moment and let the adapter go on (SIGCONT).
void StopForTest() {
    const char* stop = std::getenv("ZEMIO_ADAPTER_TEST_STOP");
    if (stop && *stop) raise(SIGSTOP);
}

// Says why the run leaves no listing (no engine ran, it printed nothing, it
// was cut off, or its listing could not be written), on stderr and in
// exe/nec2d.err, where the program takes it from for its message.
int Fail(const fs::path& exeDir, const std::string& text, int status) {
    Say(text);
    WriteFile(exeDir / kNoRunFile, text + "\r\n");
    return status;
}

// The last non-blank line of a listing, without its blanks.
std::string_view LastLine(std::string_view text) {
    size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) return {};
    size_t start = text.find_last_of("\r\n", end);
    start = start == std::string_view::npos ? 0 : start + 1;
    return Trim(text.substr(start, end - start + 1));
}

// Text of several lines as one line, the line breaks as "; ".
std::string OneLine(std::string_view text) {
    size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    std::string out;
    for (char c : text.substr(b, e - b + 1)) {
        bool brk = c == '\r' || c == '\n';
        if (brk && !out.empty() && out.back() != ' ') out += "; ";
        if (!brk) out += c;
    }
    return out;
}

// A path as the messages show it: without the "exe/../" of the hand-over.
std::string Shown(const fs::path& path) { return path.lexically_normal().string(); }

bool Exists(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Puts the listing in the place of name (PlaceFile) unless the run was
// aborted meanwhile (the program may have died while the rewrite ran on;
// then the temporary file goes): kRunOk, the abort's status, or kNoListing
// when it cannot be written (said as Fail says it). The abort is checked
// right before the listing is put in place, after the file is closed, so
// that a starter that ends while it closes gets no listing.
int Settle(ListingFile& listing, const fs::path& name, const fs::path& exeDir) {
    StopForTest();
    const bool closed = listing.Close();
    if (int sig = TerminationSignal()) return kAbortedBase + sig;
    std::string why = "it could not be written whole";
    if (closed && listing.PlaceAt(name, why)) return kRunOk;
    return Fail(exeDir, "cannot write the listing " + Shown(name) + ": " + why, kNoListing);
}

std::string SignalText(int sig) {
    const char* name = strsignal(sig);
    return "signal " + std::to_string(sig) + (name ? " (" + std::string(name) + ")" : std::string());
}

// The signal that ended the engine before it finished: one that ended it,
// or a termination request that nec2c catches itself (it says so on stderr
// and exits with the signal's number); 0 when it ended of itself.
int CutSignal(const ProgramRun& run) {
    if (run.signal != 0) return run.signal;
    static constexpr struct {
        int signal;
        std::string_view said;
    } kCaught[] = {{SIGTERM, "termination request"}, {SIGINT, "user interrupt"}};
    for (const auto& caught : kCaught)
        if (run.exitStatus == caught.signal && run.errorText.find(caught.said) != std::string::npos)
            return caught.signal;
    return 0;
}

// Why an engine that printed nothing left no listing, and that the listing
// of the last run (when there is one) stays.
std::string NothingPrinted(const ProgramRun& run, const std::string& program, const fs::path& listing) {
    std::string text = program + " printed no listing; it ";
    if (const int sig = CutSignal(run))
        text += "was ended by " + SignalText(sig) + ".";
    else if (run.exitStatus != 0)
        text += "stopped with exit status " + std::to_string(run.exitStatus) + ".";
    else
        text += "ended without an error.";
    if (const std::string said = OneLine(run.errorText); !said.empty()) text += " It said: " + said;
    if (Exists(listing)) text += "\r\nThe listing of the last run stays as it was: " + Shown(listing);
    return text;
}

// A run cut off before its end: what the engine printed goes beside the
// listing (PartialListing), the listing of the last complete run stays, and
// why is said as Fail says it, naming both files.
int KeepCut(ListingFile& listing, const fs::path& path, const fs::path& exeDir, const std::string& how) {
    const fs::path partial = PartialListing(path);
    if (const int settled = Settle(listing, partial, exeDir); settled != kRunOk) return settled;
    std::string text = how + " before it finished.\r\n";
    text += Exists(path) ? "The listing of the last complete run stays: " + Shown(path)
                         : "There is no listing of an earlier run.";
    return Fail(exeDir, text + "\r\nWhat it printed is in " + Shown(partial), kRunCut);
}

}  // namespace

std::string DeckWithEnd(std::string_view deck) {
    DeckText text(deck);
    return std::string(deck) + EndCardAfter(ScanDeckEnd(text));
}

std::string FailureLine(const ProgramRun& run, const std::string& program, std::string_view tail,
                        bool holdsError) {
    std::string how;
    if (run.signal != 0)
        how = program + " was ended by signal " + std::to_string(run.signal);
    else if (run.exitStatus != 0)
        how = program + " stopped with exit status " + std::to_string(run.exitStatus);
    else
        return {};
    std::string said = OneLine(run.errorText);
    if (!said.empty()) return ErrorLine(said + " (" + how + ")");
    if (holdsError) return {};
    std::string_view last = LastLine(tail);
    return ErrorLine(last.empty() ? how : how + " after: " + std::string(last));
}

int AdapterMain(const std::vector<std::string>& args, const fs::path& selfDir) {
    Options opt;
    if (!ParseArgs(args, opt)) {
        WriteAll(STDERR_FILENO, kUsage);
        return kBadHandOver;
    }
    ForwardTerminations();
    fs::path exeDir = opt.exeDir.empty() ? selfDir : opt.exeDir;
    fs::path deckPath, listingPath;
    if (!ReadHandOver(exeDir, deckPath, listingPath))
        return Fail(exeDir, "cannot read the deck and listing names from " + (exeDir / "nec2d.tmp").string(),
                    kBadHandOver);
    ListingFile listing(listingPath);
    if (!listing.Open())
        return Fail(exeDir, "cannot write the listing " + listingPath.string(), kBadHandOver);
    // The deck is read a piece at a time (its geometry, then its end) and
    // handed to nec2c as its file: a deck of a gigabyte costs no memory.
    const int deckFile = open(deckPath.c_str(), O_RDONLY | O_CLOEXEC);
    DeckRows rows;
    DeckEnd end;
    const bool read = deckFile >= 0 && ReadDeck(deckFile, rows, end);
    if (!read) {
        if (deckFile >= 0) close(deckFile);
        return Fail(exeDir, "cannot read the deck " + deckPath.string(), kBadHandOver);
    }
    if (opt.mode == "som") WriteGroundMarker(exeDir);

    std::string program = EngineProgram();
    ListingStream stream(std::move(rows));
    const auto write = [&listing](std::string_view text) { listing.Write(text); };
    const auto rewrite = [&](std::string_view piece) {
        if (TerminationSignal() != 0) return;  // aborted: nothing more is kept
        stream.Add(piece);
        stream.TakeOutput(write);
    };
    // nec2c reads the deck file itself; where the deck has no EN card (the
    // program leaves it out) the card follows it.
    const std::string endCard = EndCardAfter(end);
    ProgramIo io{endCard, rewrite};
    io.inputFile = deckFile;
    ProgramRun run =
        RunProgram(program, {program, "-i", kDeckFromInput, "-o", kListingToOutput}, EngineFolder(), io);
    close(deckFile);
    if (!run.started)
        return Fail(exeDir,
                    "the engine program " + program + " could not be started (" + run.startError +
                        "); install the Debian package nec2c, or set ZEMIO_NEC2C to its path",
                    kNoEngine);
    if (int sig = TerminationSignal()) return kAbortedBase + sig;
    listing.Write(stream.Finish());
    if (!listing.HoldsText()) return Fail(exeDir, NothingPrinted(run, program, listingPath), kNoListing);
    if (!listing.Tail().empty() && listing.Tail().back() != '\n') listing.Write("\r\n");
    const std::string failure = FailureLine(run, program, listing.Tail(), listing.HoldsError());
    const std::string foreign = ForeignOutput(stream, program);
    listing.Write(ErrorLine(foreign, true) + failure);
    if (const int cut = CutSignal(run))
        return KeepCut(listing, listingPath, exeDir, program + " was ended by " + SignalText(cut));
    if (int settled = Settle(listing, listingPath, exeDir); settled != kRunOk) return settled;
    if (run.exitStatus == 0 && run.signal == 0 && foreign.empty()) return kRunOk;
    Say(program + " failed; the listing " + Shown(listingPath) + " says why");
    return kEngineFailed;
}

fs::path ProgramDir(const char* argv0) {
    std::error_code ec;
    if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos)
        return fs::absolute(fs::path(argv0), ec).parent_path();
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

}  // namespace adapter
