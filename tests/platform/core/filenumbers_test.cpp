// Files by number: lines with any line end, CR LF on output, appending,
// binary records, and the failures a caller must be told about.
#include "platform/core/FileNumbers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/FailingReads.h"
#include "support/ForkedCopy.h"
#include "support/TestRoot.h"

namespace {

using namespace platform;

// Numbers stay open after a test body ends, so TearDown closes them all. A test that stops early
// at a failed ASSERT then can't leave its number in use for the next one. The tests pick fixed
// numbers and count on finding them free.
class FileNumbersTest : public ::testing::Test {
protected:
    void TearDown() override { CloseAllFiles(); }

    std::string Path(const std::string& rel) const { return (m_root / rel).string(); }
    // ASSERT_TRUE returns only from this helper. A refused open marks the test as failed, but the
    // calling test carries on with the number closed.
    void Open(int n, const std::string& rel, FileMode mode) {
        FileError error;
        ASSERT_TRUE(OpenNumbered(n, Path(rel), mode, error)) << error.text;
    }
    // Borrows number 1, so the caller must not have it open. The loop ends at the first LineInput
    // that returns false, and the result of the close is dropped: a failed read would look like a
    // shorter file here, which is why the failure test closes the number itself.
    std::vector<std::string> ReadLines(const std::string& rel) {
        std::vector<std::string> lines;
        Open(1, rel, FileMode::Input);
        for (std::string line; LineInput(1, line);) lines.push_back(line);
        CloseFile(1);
        return lines;
    }

    testsupport::TempRoot m_root;
};

TEST_F(FileNumbersTest, LineInputTakesEveryLineEnd) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
    };
    // In the "empty lines kept" text the ends pair up as CR LF, CR LF, LF, CR, which gives three
    // empty lines between a and b. In the split case 65535 letters and the CR fill the first 65536
    // bytes exactly, so the LF opens the second piece. It must still count as part of the same
    // line end, or an extra empty line would appear before b.
    const Case cases[] = {
        {"CR LF", "GW 1\r\nGE 0\r\n", {"GW 1", "GE 0"}},
        {"LF", "GW 1\nGE 0\n", {"GW 1", "GE 0"}},
        {"CR", "GW 1\rGE 0\r", {"GW 1", "GE 0"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines kept", "a\r\n\r\n\n\rb\r\n", {"a", "", "", "", "b"}},
        {"last line without end", "CM x\r\nEN", {"CM x", "EN"}},
        {"CR at the very end", "x\r", {"x"}},
        {"empty file", "", {}},
        {"TABs and blanks kept", " a\tb \r\n", {" a\tb "}},
        // The file is read ahead 64 KiB at a time.
        {"CR LF split between two pieces",
         std::string(65535, 'a') + "\r\nb\r",
         {std::string(65535, 'a'), "b"}},
        {"line across pieces", std::string(70000, 'a') + "\rb", {std::string(70000, 'a'), "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_root.write("in.txt", c.text);
        EXPECT_EQ(ReadLines("in.txt"), c.lines);
    }
}

TEST_F(FileNumbersTest, EofBeforeAndAfterTheLastLine) {
    m_root.write("in.txt", "one\r\ntwo");
    Open(1, "in.txt", FileMode::Input);
    std::string line;
    // Eof turns true only once the last line has been taken, even when that line has no line end.
    // A loop that tests Eof before each LineInput therefore still gets "two".
    EXPECT_FALSE(Eof(1));
    EXPECT_TRUE(LineInput(1, line));
    EXPECT_FALSE(Eof(1));
    EXPECT_TRUE(LineInput(1, line));
    EXPECT_EQ(line, "two");
    EXPECT_TRUE(Eof(1));
    EXPECT_FALSE(LineInput(1, line));
    EXPECT_TRUE(Eof(7)) << "a number that is not open";
}

// A line longer than the caller holds keeps its first bytes; the rest is
// passed over up to its line end, whichever it is.
TEST_F(FileNumbersTest, ALongLineIsHeldToItsLimit) {
    // The first line spans several read-ahead pieces, so passing over its other 199990 bytes has
    // to continue across reads until the CR. The next call must then start exactly at "next", with
    // the cut flag set back to false.
    m_root.write("in.txt", std::string(200000, 'c') + "\rnext\r\n" + std::string(30, 'd'));
    Open(1, "in.txt", FileMode::Input);
    std::string line;
    bool cut = false;
    EXPECT_TRUE(LineInput(1, line, 10, &cut));
    EXPECT_EQ(line, std::string(10, 'c'));
    EXPECT_TRUE(cut);
    EXPECT_TRUE(LineInput(1, line, 10, &cut));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(cut);
    EXPECT_TRUE(LineInput(1, line, 30, &cut));
    EXPECT_EQ(line, std::string(30, 'd'));
    EXPECT_FALSE(cut) << "a line of exactly the limit is whole";
    EXPECT_FALSE(LineInput(1, line, 30, &cut));
    EXPECT_TRUE(CloseFile(1));
}

// A read that fails ends reading there and is no end of file: the number
// reads nothing more, and its close says why.
TEST_F(FileNumbersTest, AFailedReadIsReportedAtTheClose) {
    // The file holds 100008 bytes: one read of 65536, one of 34472, and a third that finds the
    // end. A failure at read 1 or 2 leaves the first line incomplete, so no line is handed over.
    // At read 3 both lines are already whole, hence the 2.
    m_root.write("in.txt", std::string(100000, 'x') + "\r\nlast\r\n");
    testsupport::FailingReads reads;
    // The reads: the two pieces of the first line, then the end.
    for (const auto [at, whole] : {std::pair{1, 0u}, {2, 0u}, {3, 2u}}) {
        SCOPED_TRACE("read " + std::to_string(at) + " fails");
        reads.FailAt(at);
        Open(1, "in.txt", FileMode::Input);
        std::vector<std::string> lines;
        for (std::string line; LineInput(1, line);) lines.push_back(line);
        EXPECT_EQ(lines.size(), whole) << "only lines read whole are handed over";
        EXPECT_TRUE(Eof(1));
        // Starts as a value other than zero, so the check below proves that a refused Get clears
        // the caller's buffer instead of leaving it alone.
        char byte = 'y';
        EXPECT_FALSE(Get(1, &byte, 1));
        EXPECT_EQ(byte, 0);
        FileError error;
        // LineInput and Eof look the same here as at a normal end of file. Only the close tells
        // the two apart, so a caller that must not take a partial file for a complete one has to
        // check its result.
        EXPECT_FALSE(CloseFile(1, &error));
        EXPECT_TRUE(error.reading);
        EXPECT_EQ(error.text, "Input/output error");
        EXPECT_EQ(reads.Failed(), Path("in.txt"));
    }
    // Zero makes no read fail, and setting it starts the count again: the three reads counted
    // below belong to this one pass over the file.
    reads.FailAt(0);
    EXPECT_EQ(ReadLines("in.txt").size(), 2u);
    EXPECT_EQ(reads.Count(), 3);
}

TEST_F(FileNumbersTest, PrintWritesCrLfAndAppendAddsAtTheEnd) {
    Open(8, "out.txt", FileMode::Output);
    EXPECT_TRUE(PrintLine(8, "GW 1 9"));
    // Print adds no line end, so this text and the next PrintLine form the single line "GE 0".
    EXPECT_TRUE(Print(8, "GE"));
    EXPECT_TRUE(PrintLine(8, " 0"));
    CloseFile(8);
    EXPECT_EQ(m_root.read("out.txt"), "GW 1 9\r\nGE 0\r\n");

    Open(8, "out.txt", FileMode::Append);
    EXPECT_TRUE(PrintLine(8, "EN"));
    CloseFile(8);
    EXPECT_EQ(m_root.read("out.txt"), "GW 1 9\r\nGE 0\r\nEN\r\n");

    Open(8, "out.txt", FileMode::Output);  // output empties the file
    CloseFile(8);
    EXPECT_EQ(m_root.read("out.txt"), "");

    Open(8, "new.log", FileMode::Append);  // append creates a missing file
    EXPECT_TRUE(PrintLine(8, "x"));
    CloseFile(8);
    EXPECT_EQ(m_root.read("new.log"), "x\r\n");
    EXPECT_FALSE(PrintLine(8, "closed")) << "writing to a closed number";
}

TEST_F(FileNumbersTest, BinaryRecordsAtAnyPlace) {
    Open(2, "pat.pf", FileMode::Binary);  // created when missing
    // The record is 2 bytes of header and three 4-byte floats, 14 in all. Positions count from 0,
    // so values[1] starts at 2 + 4 = 6 and values[2] at 10.
    const std::int16_t header = 1304;
    const float values[3] = {1.5f, -2.0f, 3.25f};
    EXPECT_TRUE(Put(2, &header, sizeof header));
    EXPECT_TRUE(Put(2, values, sizeof values));
    EXPECT_EQ(Lof(2), 14);

    EXPECT_TRUE(Seek(2, 6));
    float second = 0;
    EXPECT_TRUE(Get(2, &second, sizeof second));
    EXPECT_EQ(second, -2.0f);
    const float replaced = 9.0f;
    // The Get before it moved the position from 6 to 10, so this replaces values[2], 3.25, with 9.
    // No Seek comes between the two: reading and writing share one position, and switching between
    // them needs no extra step from the caller.
    EXPECT_TRUE(Put(2, &replaced, sizeof replaced));  // a write right after a read
    EXPECT_TRUE(Seek(2, 0));
    std::int16_t back = 0;
    EXPECT_TRUE(Get(2, &back, sizeof back));
    EXPECT_EQ(back, 1304);

    // Only 4 of the 14 bytes remain from here while 8 are asked for. The Get fails but still
    // delivers the first float. The array starts with sevens so that the zeroed second half shows.
    EXPECT_TRUE(Seek(2, 10));
    float tail[2] = {7, 7};
    EXPECT_FALSE(Get(2, tail, sizeof tail)) << "a record beyond the end";
    EXPECT_EQ(tail[0], 9.0f);
    EXPECT_EQ(tail[1], 0.0f) << "the part beyond the end is zeroed";
    EXPECT_TRUE(Eof(2));
    CloseFile(2);

    // Read after the close and not through the number, so this checks what really reached the
    // file. The size also shows that the replacement overwrote bytes and did not add any.
    const std::string bytes = m_root.read("pat.pf");
    ASSERT_EQ(bytes.size(), 14u);
    float third = 0;
    std::memcpy(&third, bytes.data() + 10, 4);
    EXPECT_EQ(third, 9.0f);
}

TEST_F(FileNumbersTest, FailuresSayWhy) {
    m_root.write("busy.txt", "x");
    Open(3, "busy.txt", FileMode::Input);
    struct Case {
        const char* name;
        int n;
        std::string rel;
        FileMode mode;
        bool missing;
    };
    // Missing() covers a path that doesn't lead to a file, including one that runs through a
    // regular file. A folder in place of a file, or a bad number, is a refusal of another kind.
    // The last two cases name a file that can be read, so only the number can be the reason, and
    // they too must give a code and a text.
    const Case cases[] = {
        {"missing file", 1, "none.txt", FileMode::Input, true},
        {"missing folder", 1, "nodir/none.txt", FileMode::Input, true},
        {"missing folder for output", 1, "nodir/x.txt", FileMode::Output, true},
        {"file used as a folder", 1, "busy.txt/x", FileMode::Input, true},
        {"a folder", 1, "out", FileMode::Input, false},
        {"number in use", 3, "busy.txt", FileMode::Input, false},
        {"number out of range", 0, "busy.txt", FileMode::Input, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileError error;
        EXPECT_FALSE(OpenNumbered(c.n, Path(c.rel), c.mode, error));
        EXPECT_NE(error.code, 0);
        EXPECT_FALSE(error.text.empty());
        EXPECT_EQ(error.Missing(), c.missing);
    }
    EXPECT_TRUE(IsOpen(3)) << "a refused open must not close the number in use";
}

// A FIFO (with no program at its other end) or a device in place of a file
// is refused at once in every mode, saying what it is, and left as it was.
// The opens run in a copy of the test that an alarm ends, so that an open
// that waits fails the test instead of hanging it.
TEST_F(FileNumbersTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::string fifo = Path("pipe.nec");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path;
        FileMode mode;
        const char* text;
    };
    const Case cases[] = {
        {fifo, FileMode::Input, "Not a regular file: a FIFO (named pipe)"},
        {fifo, FileMode::Output, "Not a regular file: a FIFO (named pipe)"},
        {fifo, FileMode::Append, "Not a regular file: a FIFO (named pipe)"},
        {fifo, FileMode::Binary, "Not a regular file: a FIFO (named pipe)"},
        {"/dev/null", FileMode::Input, "Not a regular file: a device"},
    };
    // A failed expectation inside the copy would not reach this process, so the copy returns its
    // results as bits, one for each case. With five cases the full value is 31; a result of 27
    // would mean that case 2, the append, went wrong.
    const auto copy = testsupport::ReportOfCopy([&] {
        // The alarm covers all the opens together and its signal ends only the copy. The report
        // then never arrives, which the check of copy.reported turns into a failure.
        alarm(30);
        unsigned refused = 0;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            FileError error;
            if (!OpenNumbered(1, cases[i].path, cases[i].mode, error) && error.text == cases[i].text &&
                !error.Missing())
                refused |= 1u << i;
        }
        return refused;
    });
    ASSERT_GT(copy.pid, 0);
    ASSERT_TRUE(copy.reported) << "an open waited";
    EXPECT_EQ(copy.report, (1u << std::size(cases)) - 1) << "bits of the cases refused as expected";
    struct stat st {};
    // lstat looks at the name itself, so this also shows that the output open did not put a
    // regular file in the FIFO's place.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    for (const std::string& name : testsupport::FolderNames(m_root.path()))
        EXPECT_FALSE(name.starts_with(".pipe.nec")) << "a temporary was left: " << name;
}

TEST_F(FileNumbersTest, FreeFileTakesTheLowestUnusedNumber) {
    m_root.write("a.txt", "");
    EXPECT_EQ(FreeFile(), 1);
    Open(1, "a.txt", FileMode::Input);
    Open(2, "a.txt", FileMode::Input);
    EXPECT_EQ(FreeFile(), 3);
    // Leaves a gap below number 2, which is still open, so the next FreeFile must return 1 and not
    // 3. FreeFile only reports a number and does not reserve it: number 1 is still closed at the
    // end of the test.
    CloseFile(1);
    EXPECT_EQ(FreeFile(), 1);
    CloseFile(1);  // closing twice does nothing
    EXPECT_FALSE(IsOpen(1));
}

}  // namespace
