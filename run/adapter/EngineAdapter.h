// The engine adapter: stands where the engine batch file stands, reads the
// engine's file answers from exe/nec2d.tmp, runs nec2c on the deck (read a
// piece at a time, never whole) and leaves the listing, rewritten into the
// standard layout, where the program reads it.
//
// Command line:  ZemioNec [--exe FOLDER] MODE [ENGINE] [NOW]
//   MODE    "gen" runs the engine; "som" also leaves exe/som2d.nec behind
//           for the program's Sommerfeld ground cache (nec2c computes the
//           ground itself at every frequency, so the file is only a marker).
//   ENGINE  the size-class executable name the program chose; every class
//           runs nec2c, so the name is accepted and not used.
//   NOW     accepted as the batch file's "do not wait for a key" word; the
//           adapter never waits.
//   --exe   the folder holding nec2d.tmp (default: the adapter's own folder).
// nec2d.tmp holds two lines, the deck and the listing, relative to exe/.
// Only an engine that ran to its end, or stopped on an error it printed,
// replaces the listing; when none ran, it printed nothing, or it was ended
// before it finished, why is said on stderr and in exe/nec2d.err.
// nec2c is the program named by the environment variable ZEMIO_NEC2C, or
// "nec2c" found on PATH.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "run/adapter/Process.h"

namespace adapter {

// Exit statuses of the adapter program.
enum AdapterStatus {
    kRunOk = 0,          // nec2c ran and ended normally
    kEngineFailed = 1,   // nec2c ended with an error; the listing holds it
    kBadHandOver = 2,    // bad command line, or nec2d.tmp or the deck unreadable
    kNoListing = 3,      // nec2c printed nothing, or the listing could not be written
    kRunCut = 4,         // nec2c was ended before it finished; what it printed lies
                         // beside the listing (PartialListing), which stays
    kNoEngine = 127,     // nec2c could not be started
    kAbortedBase = 128,  // plus the signal that ended the run
};

// The file in exe/ that says why no engine ran or no listing was made
// (statuses kBadHandOver, kNoListing, kRunCut and kNoEngine), in one or a
// few lines; the listing of an earlier run then stays as it was.
inline constexpr const char* kNoRunFile = "nec2d.err";

// The deck as nec2c needs it: an EN card appended when no card line starts
// with "EN" (nec2c takes the card name in either case).
std::string DeckWithEnd(std::string_view deck);

// The line holding "ERROR" that is appended to the listing after a failed
// run, so that the output reader shows the failure; empty after a good run
// or when the listing already holds an "ERROR" line of the engine
// (holdsError). It names the program that ran (nec2c, or the one
// ZEMIO_NEC2C names). tail is the listing's end, holding its last line.
std::string FailureLine(const ProgramRun& run, const std::string& program, std::string_view tail,
                        bool holdsError);

// The whole adapter: args without the program name, selfDir the folder
// holding the adapter. Messages go to stderr. Returns an AdapterStatus.
int AdapterMain(const std::vector<std::string>& args, const std::filesystem::path& selfDir);

// The folder of the running program: that of argv0 when it names a path,
// else the folder of /proc/self/exe.
std::filesystem::path ProgramDir(const char* argv0);

}  // namespace adapter
