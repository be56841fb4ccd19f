// Reads that fail where a test chooses, for the tests of failed reads: the
// reads of the files opened by number for input (those in the given
// folders or the given files, or every one) are counted from the object's
// making, and the one chosen fails with EIO, as a failing disk or a lost
// network file system makes it fail. The object puts the platform's own
// read back. EachReadFails runs a stage of work once to count its reads,
// then again with each of them failing in turn.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"

namespace testsupport {

class FailingReads {
public:
    explicit FailingReads(std::vector<std::filesystem::path> watched = {});
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
    // Counts afresh from now on; the read numbered at (from 1) fails, none
    // for 0.
    void FailAt(int at);
    // The reads counted since the last FailAt (or the making).
    int Count() const { return m_count; }
    // The file whose read failed, empty while none has.
    const std::string& Failed() const { return m_failed; }

private:
    bool Watched(const std::string& path) const;
    std::vector<std::filesystem::path> m_watched;
    int m_count = 0;
    int m_at = 0;
    std::string m_failed;
};

// Work that reads the user's file (and others made from it).
struct ReadStage {
    std::string name;
    std::filesystem::path file;  // the user's file
    std::string text;            // what it holds before each run
    std::function<bool()> run;   // true when the stage went through
};

// Runs the stage once (it must go through) to count its reads of the
// watched files, then once with each of those reads failing. Before each
// run the user's file holds its text again and restart puts the rest in
// place (dialogs' record is cleared). After each failing run the stage has
// not gone through, the user's file holds its text byte for byte, no
// temporary file of a save is left below root (nor there while the box
// shows), and a "Read failed" box names the file whose read failed.
void EachReadFails(const ReadStage& stage, const std::vector<std::filesystem::path>& watched,
                   const std::filesystem::path& root, platform::ScriptedDialogs& dialogs,
                   const std::function<void()>& restart);

// A dipole behind 3000 comment lines (about 130 KB), so that a pass over
// the deck takes several reads; every line ends in end.
std::string DeckOfSeveralReads(const std::string& end);

}  // namespace testsupport
