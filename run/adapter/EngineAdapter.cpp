#include "run/adapter/EngineAdapter.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "run/adapter/ListingFields.h"
#include "run/adapter/ListingRewriter.h"

namespace fs = std::filesystem;

namespace adapter {

namespace {

constexpr std::string_view kUsage = "usage: ZemioNec [--exe FOLDER] gen|som [ENGINE] [NOW]";

// nec2c reads the deck from its standard input and prints the listing on
// its standard output: the model's own names never reach nec2c, nec2c
// writes no file, and the listing is rewritten while nec2c prints it.
constexpr const char* kDeckFromInput = "/dev/stdin";
constexpr const char* kListingToOutput = "/dev/stdout";

bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    text.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(in);
}

bool WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// Writes the whole listing under a temporary name beside it and renames it,
// so that the program never reads half a listing, and an aborted run leaves
// no listing at all.
bool WriteListing(const fs::path& path, std::string_view text) {
    fs::path temp = path;
    temp += ".part";
    std::error_code ec;
    if (!WriteFile(temp, text)) return false;
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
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
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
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

std::string ErrorLine(std::string_view text) { return " ERROR: " + std::string(text) + "\r\n"; }

// Writes a listing that holds only the failure, so that the reader shows it
// rather than an older listing, and says it on err too.
int Fail(const fs::path& listing, std::string_view text, int status, std::ostream& err) {
    err << "ZemioNec: " << text << '\n';
    if (!listing.empty()) WriteListing(listing, ErrorLine(text));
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

}  // namespace

std::string DeckWithEnd(std::string_view deck) {
    size_t pos = 0;
    while (pos < deck.size()) {
        if (deck.size() - pos >= 2 && SameWord(deck.substr(pos, 2), "EN")) return std::string(deck);
        size_t nl = deck.find('\n', pos);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    bool crlf = deck.find("\r\n") != std::string_view::npos;
    std::string out(deck);
    if (!out.empty() && out.back() != '\n') out += crlf ? "\r\n" : "\n";
    out += crlf ? "EN\r\n" : "EN\n";
    return out;
}

std::string FailureLine(const ProgramRun& run, std::string_view listing) {
    std::string how;
    if (run.signal != 0)
        how = "nec2c was ended by signal " + std::to_string(run.signal);
    else if (run.exitStatus != 0)
        how = "nec2c stopped with exit status " + std::to_string(run.exitStatus);
    else
        return {};
    std::string said = OneLine(run.errorText);
    if (!said.empty()) return ErrorLine(said + " (" + how + ")");
    if (listing.find("ERROR") != std::string_view::npos) return {};
    std::string_view last = LastLine(listing);
    return ErrorLine(last.empty() ? how : how + " after: " + std::string(last));
}

int AdapterMain(const std::vector<std::string>& args, const fs::path& selfDir, std::ostream& err) {
    Options opt;
    if (!ParseArgs(args, opt)) {
        err << kUsage << '\n';
        return kBadHandOver;
    }
    fs::path exeDir = opt.exeDir.empty() ? selfDir : opt.exeDir;
    fs::path deckPath, listingPath;
    if (!ReadHandOver(exeDir, deckPath, listingPath))
        return Fail({}, "cannot read the deck and listing names from " + (exeDir / "nec2d.tmp").string(),
                    kBadHandOver, err);
    std::string deck;
    if (!ReadFile(deckPath, deck))
        return Fail(listingPath, "cannot read the deck " + deckPath.string(), kBadHandOver, err);
    if (opt.mode == "som") WriteGroundMarker(exeDir);

    ForwardTerminations();
    std::string program = EngineProgram();
    ListingStream stream(deck);
    ProgramRun run =
        RunProgram(program, {program, "-i", kDeckFromInput, "-o", kListingToOutput}, EngineFolder(),
                   {DeckWithEnd(deck), [&stream](std::string_view piece) { stream.Add(piece); }});
    std::string listing = stream.Finish();

    if (int sig = TerminationSignal()) return kAbortedBase + sig;  // aborted: no listing is written
    if (!run.started)
        return Fail(listingPath,
                    "the engine program " + program + " could not be started (" + run.startError +
                        "); install the Debian package nec2c, or set ZEMIO_NEC2C to its path",
                    kNoEngine, err);
    if (!listing.empty() && listing.back() != '\n') listing += "\r\n";
    std::string failure = FailureLine(run, listing);
    listing += failure;
    if (!WriteListing(listingPath, listing))
        return Fail({}, "cannot write the listing " + listingPath.string(), kBadHandOver, err);
    if (run.exitStatus == 0 && run.signal == 0) return kRunOk;
    err << "ZemioNec: nec2c failed; the listing " << listingPath.string() << " says why\n";
    return kEngineFailed;
}

fs::path ProgramDir(const char* argv0) {
    std::error_code ec;
    if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos)
        return fs::absolute(fs::path(argv0), ec).parent_path();
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

}  // namespace adapter
