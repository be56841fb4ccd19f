// What the benchmarks share: whole files read and written, a temporary
// folder of their own that goes with the run, listings in the standard
// layout made as exe/ZemioNec makes them (nec2c runs the deck, the engine
// adapter's rewrite turns its listing into the standard layout), and the
// program's state for reading such a listing.
//
// Header only: a benchmark links what the helpers it calls need (the
// listing helpers zadapter, the reader's state zrun).
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/Results.h"
#include "run/adapter/EngineAdapter.h"
#include "run/adapter/ListingRewriter.h"
#include "run/adapter/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"

namespace benchsupport {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The process's peak resident memory (VmHWM) in KiB; writing "5" to
// /proc/self/clear_refs starts it afresh.
inline long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// A fresh folder with the given subfolders under the system's temporary
// folder, removed again when the object goes.
class BenchRoot {
public:
    explicit BenchRoot(std::initializer_list<const char*> folders) {
        std::string pattern = (fs::temp_directory_path() / "zemio-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        for (const char* folder : folders) fs::create_directories(m_path / folder);
    }
    ~BenchRoot() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    BenchRoot(const BenchRoot&) = delete;
    BenchRoot& operator=(const BenchRoot&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// nec2c on dir/deck.nec, its listing in dir/raw.out.
inline adapter::ProgramRun RunNec2c(const fs::path& dir) {
    return adapter::RunProgram("nec2c", {"nec2c", "-i", "deck.nec", "-o", "raw.out"}, dir);
}

// The listing in the standard layout for deck (EN added when missing), run
// in dir; throws when nec2c fails.
inline std::string StandardListing(const fs::path& dir, const std::string& deck) {
    WriteFile(dir / "deck.nec", adapter::DeckWithEnd(deck));
    const adapter::ProgramRun run = RunNec2c(dir);
    if (!run.started || run.exitStatus != 0) throw std::runtime_error("nec2c failed: " + run.errorText);
    return adapter::RewriteListing(ReadFile(dir / "raw.out"));
}

// The program's state as after start-up in the root folder root, every
// dialog answered at once.
inline void StartState(const fs::path& root) {
    static platform::ScriptedDialogs dialogs;
    RootDir = root.string() + "/";
    ResetSettings();
    BuildEngTab();
    ResetModelTables();
    ResetResults();
}

// A root folder for the output reader: the listings out/<name>.out in the
// standard layout, one for each (name, deck), and the two smallest engine
// size classes in exe/.
class ListingRoot : public BenchRoot {
public:
    explicit ListingRoot(std::initializer_list<std::pair<const char*, std::string>> decks)
        : BenchRoot({"exe", "out", "run"}) {
        for (const char* exe : {"exe/Nec2d.exe", "exe/Nec2d11k.exe"}) WriteFile(path() / exe, "");
        for (const auto& [name, deck] : decks)
            WriteFile(path() / "out" / (std::string(name) + ".out"), StandardListing(path() / "run", deck));
    }
    std::uintmax_t Size(const std::string& name) const {
        return fs::file_size(path() / "out" / (name + ".out"));
    }
    // The program's state as after start-up (StartState), with out/<name>.out
    // the listing of the current model.
    void Open(const std::string& name) const {
        StartState(path());
        ModelDir = RootDir;
        ModelName = name;
        ModelExt = ".nec";
    }
};

}  // namespace benchsupport
