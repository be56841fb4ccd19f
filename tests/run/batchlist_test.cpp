// The batch runner's list without its window: adding files with the filter
// and the one-time questions, the Freq cell, the list file exe/Batch.log,
// sorting, deleting and putting rows back, removing repeated names.
#include "run/BatchList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "support/TestRoot.h"

namespace {

// A list of rows given as "number|folder|file|freq|status".
BatchList ListOf(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    // The row is taken by value because the separators are replaced in place; the caller's strings
    // stay as written.
    for (std::string row : rows) {
        for (char& c : row)
            if (c == '|') c = '\t';
        lines.push_back(row);
    }
    // The rows go in through FromLines and not AddFile, so no filter or question applies and a
    // cell can hold text that AddFile would not produce.
    BatchList list;
    list.FromLines(lines);
    return list;
}

// The rows as "number|folder|file|freq|status".
std::vector<std::string> Shown(const BatchList& list) {
    std::vector<std::string> rows;
    for (std::string line : list.Lines()) {
        for (char& c : line)
            if (c == '\t') c = '|';
        rows.push_back(line);
    }
    return rows;
}

// Gives a test a temporary root folder, scripted answers for the message boxes and freshly reset
// globals. Tests may therefore count boxes and rows from zero.
class BatchListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        // The answers to the one-time questions outlive a BatchList, so without this reset a Yes
        // or No given in one test would decide the next one.
        ResetBatchState();
        // The closing slash is needed here and in folder below: the tests append names such as
        // "exe/Batch.log" directly.
        RootDir = root.path().string() + "/";
        ModelExt = ".nec";
        folder = (root / "models").string() + "/";
    }

    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    std::string folder;
};

// The cases run in order on one list, so later ones depend on earlier ones: "A.NEC" is refused
// because "a.nec" is already in the list, and "d.ant" passes without a box because "b.ant" brought
// the Yes.
TEST_F(BatchListTest, AddFileFiltersByKindAsksOncePerKindAndSkipsListedFiles) {
    // The FR card's 14.2 is what the first row shows in its Freq cell. The other files added hold
    // no FR card or do not exist, and show 299.8.
    root.write("models/a.nec", "CM\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n");
    root.write("models/b.ant", "x\r\n");
    root.write("models/c.ez", "x");
    // The answers are used up in the order of the boxes. "b.ant" comes before "c.ez" in the table,
    // so the first answer goes to AO and the second to EZnec; moving cases around can swap them.
    dialogs.msgAnswers = {platform::AnsYes, platform::AnsNo};  // AO yes, EZnec no
    struct Case {
        std::string folder, name;
        bool added;
    };
    const Case cases[] = {
        {folder, "a.nec", true},
        {folder, "A.NEC", false},         // listed already, in another case
        {folder, "b.ant", true},          // asks about AO files: Yes
        {folder, "d.ant", true},          // accepted without a question (it need not exist)
        {folder, "c.ez", false},          // asks about EZnec files: No
        {folder, "e.ez", false},          // refused without a question
        {folder, "a.out", false},         // not the model's kind
        {folder, "noext", false},         // no extension
        {"", "x.NEC", true},              // the extension compared in lower case; no folder
        {folder, "two.dots.nec", true},   // the extension runs from the last "."
        {folder, "gauge-1.5.ant", true},  // an AO file, asked about already
    };
    BatchList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + c.name);
        EXPECT_EQ(list.AddFile(c.folder, c.name), c.added);
    }
    // Numbers count the rows added, not the files offered: eleven calls give rows 1 to 6. The
    // names keep the case they came in, as "x.NEC" shows.
    EXPECT_EQ(Shown(list),
              (std::vector<std::string>{"1|" + folder + "|a.nec|   14.2|", "2|" + folder + "|b.ant|  299.8|",
                                        "3|" + folder + "|d.ant|  299.8|", "4||x.NEC|  299.8|",
                                        "5|" + folder + "|two.dots.nec|  299.8|",
                                        "6|" + folder + "|gauge-1.5.ant|  299.8|"}));
    // Three AO files and two EZnec files were offered, yet there is one box for each kind.
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{
                  "Selection contains AO files,\ninclude them for automatic conversion ?",
                  "Selection contains EZnec files,\ninclude them for automatic conversion ?"}));
    // TestDup takes folder and name as one string and ignores case. The whole name must match:
    // "b.ant2" merely starts like a listed one.
    EXPECT_TRUE(list.TestDup(folder + "B.Ant"));
    EXPECT_FALSE(list.TestDup(folder + "b.ant2"));
}

TEST_F(BatchListTest, AddFolderTakesTheFilesOfTheFolderInNameOrder) {
    // Written out of name order on purpose, so that the sorted result can't come from the order of
    // creation.
    for (const char* name : {"z.nec", "b.out", "a.nec", "c.ant", "d.ez", "e.ant"})
        root.write(std::string("models/") + name, "");
    // A model in a subfolder; it is missing from the result, so AddFolder does not descend.
    root.write("models/sub/f.nec", "");
    // The AO answer comes first because "c.ant" is reached before "d.ez". The No drops both
    // "c.ant" and "e.ant", and the Yes lets "d.ez" in.
    dialogs.msgAnswers = {platform::AnsNo, platform::AnsYes};  // AO no, EZnec yes
    BatchList list;
    list.AddFolder(folder);
    std::vector<std::string> files;
    for (const BatchRow& row : list.rows) files.push_back(row[kBatNumber] + " " + row[kBatFile]);
    EXPECT_EQ(files, (std::vector<std::string>{"1 a.nec", "2 d.ez", "3 z.nec"}));
    EXPECT_EQ(dialogs.calls.size(), 2u);
    // A folder that does not exist adds nothing and leaves the three rows as they were.
    list.AddFolder(folder + "missing/");
    EXPECT_EQ(list.Count(), 3);
}

// A TAB separates the list file's cells and a line break its rows: a path
// holding one is refused with a box naming it, so the list file keeps one
// row a line. Blanks and other characters are kept.
TEST_F(BatchListTest, NamesTheListFileCannotCarryAreRefused) {
    struct Case {
        std::string folder, name;
        // The words the message uses for the character, or nullptr where the name is accepted and
        // no box may appear.
        const char* character;  // nullptr: added
    };
    const Case cases[] = {
        {folder, "tab\there.nec", "a TAB"},
        {folder, "line\nfeed.nec", "a line feed"},
        {folder, "carriage\rreturn.nec", "a carriage return"},
        {"/with\ttab/", "plain.nec", "a TAB"},
        {folder, "blank and 'quote'.nec", nullptr},
    };
    BatchList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialogs object serves all cases, so the calls of the previous case must go before
        // this one's single message can be counted.
        dialogs.calls.clear();
        EXPECT_EQ(list.AddFile(c.folder, c.name), c.character == nullptr);
        if (!c.character) {
            EXPECT_TRUE(dialogs.calls.empty());
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), 1u);
        // Matches the message from " holds " onwards; the path in front of it is not compared
        // here.
        EXPECT_NE(dialogs.messages()[0].find(std::string(" holds ") + c.character +
                                             " character, which the batch "
                                             "list (exe/Batch.log) cannot carry.\nThe file is not added."),
                  std::string::npos)
            << dialogs.messages()[0];
    }
    // Of the five names just the one with blanks and quotes got in. Writing and reading it back
    // shows that such characters survive the list file.
    ASSERT_EQ(list.Count(), 1);
    ASSERT_TRUE(list.Write(RootDir + "exe/Batch.log"));
    BatchList read;
    read.Read(RootDir + "exe/Batch.log");
    EXPECT_EQ(Shown(read), Shown(list));
}

TEST_F(BatchListTest, AQuestionAnsweredOnceHoldsForTheWholeRun) {
    // A single answer is scripted for two files in two lists. The second AddFile has to manage
    // with the remembered Yes.
    dialogs.msgAnswers = {platform::AnsYes};
    BatchList first;
    EXPECT_TRUE(first.AddFile(folder, "a.ant"));
    BatchList reopened;  // the window closed and opened again
    EXPECT_TRUE(reopened.AddFile(folder, "b.ant"));
    EXPECT_EQ(dialogs.calls.size(), 1u);
}

// FreqCell works on the lines of a model, and FileFreqCell does the same for a file on disk. Which
// FR card counts depends on the cards that start a run (RP, XQ), begin another structure (NX) or
// end the input (EN).
TEST_F(BatchListTest, FreqCellTakesTheSixthFieldOfTheFrCardComputedFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // A number is right-aligned in seven characters with one decimal, so 14.2 gets three
        // blanks in front. Zero and text that is no usable number appear as written, and a missing
        // field appears as "*".
        std::string cell;
    };
    // Halves round up as written in decimal: 7.05 gives 7.1 and 144.25 gives 144.3, where a plain
    // printf with one decimal would typically give 7.0 and 144.2. Text longer than seven
    // characters loses its end, so 123456.7 becomes "123456.". With FR 3.5, RP, FR 7 the cell
    // shows 3.5, since RP already ran with it; with XQ after both cards the later one, 7, holds.
    const Case cases[] = {
        {"plain", {"CM", "GW 1 5 0 0 0 0 0 1 .001", "FR 0 1 0 0 14.2 0"}, "   14.2"},
        {"name runs into the field", {"FR0 1 0 0 14.2"}, "   14.2"},
        {"lower case, commas", {"fr,0,1,0,0,7.05,0"}, "    7.1"},
        {"rounded to one decimal", {"FR 0 1 0 0 144.25"}, "  144.3"},
        {"wider than the mask: cut", {"FR 0 1 0 0 123456.7"}, "123456."},
        {"a symbol", {"FR 0 1 0 0 Fr1"}, "Fr1"},
        {"missing field", {"FR 0 1"}, "*"},
        {"zero", {"FR 0 1 0 0 0"}, "0"},
        {"beyond any frequency", {"FR 0 1 0 0 1e999"}, "1e999"},
        {"no number to the engine's reader", {"FR 0 1 0 0 nan 0"}, "nan"},
        {"only a number's start", {"FR 0 1 0 0 14.2MHz"}, "14.2MHz"},
        {"comment cut", {"FR 0 1 0 0 ' 14.2"}, "*"},
        {"the first run's FR card", {"FR 0 1 0 0 3.5", "RP 0 1 1 1000 90 0", "FR 0 1 0 0 7"}, "    3.5"},
        {"an FR card replaced before the run", {"FR 0 1 0 0 3.5", "FR 0 1 0 0 7", "XQ"}, "    7.0"},
        {"XQ before any FR card", {"XQ", "FR 0 1 0 0 7"}, "  299.8"},
        {"NX: the next structure's", {"FR 0 1 0 0 3.5", "NX", "FR 0 1 0 0 7"}, "    7.0"},
        {"not after EN", {"EN", "FR 0 1 0 0 7"}, "  299.8"},
        {"no FR card", {"CM", "GW 1 5 0 0 0 0 0 1 .001", "EN"}, "  299.8"},
        {"FR shorter than a card", {"F", "FRx"}, "*"},
        {"empty file", {}, "  299.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FreqCell(c.lines), c.cell);
    }
    // An unreadable file gives the same cell as a model without an FR card, and no box appears.
    EXPECT_EQ(FileFreqCell(folder + "missing.nec"), "  299.8");
    EXPECT_TRUE(dialogs.calls.empty());
    // Lines ending in a bare line feed are split as well as those ending in CR LF.
    root.write("models/lf.nec", "CM\nFR 0 1 0 0 28.5 0\nEN\n");
    EXPECT_EQ(FileFreqCell(folder + "lf.nec"), "   28.5");
}

TEST_F(BatchListTest, TheListFileRoundTripsByteForByte) {
    // Five cells separated by TABs, each row ended by CR LF. Empty cells keep their TABs, so the
    // third row has two in a row for its empty folder and one before its empty status.
    const std::string file =
        "1\t/home/u/m/\tdipole.nec\t   14.2\tDone.\r\n"
        "2\t/home/u/m/\tyagi.nec\tFr1\tGeometry-error\r\n"
        "3\t\tdropped.nec\t  299.8\t\r\n";
    root.write("exe/Batch.log", file);
    BatchList list;
    list.Read(RootDir + "exe/Batch.log");
    ASSERT_EQ(list.Count(), 3);
    // The mark is derived from the status on reading: "Done." and an empty status are Plain, while
    // "Geometry-error" is Failed.
    EXPECT_EQ(list.Row(1).mark, BatchMark::Plain);
    EXPECT_EQ(list.Row(2).mark, BatchMark::Failed);
    EXPECT_EQ(list.Row(3).mark, BatchMark::Plain);
    ASSERT_TRUE(list.Write(RootDir + "exe/Batch2.log"));
    EXPECT_EQ(root.read("exe/Batch2.log"), file);

    BatchList empty;
    // A list without rows writes a file of no bytes, not an empty line.
    ASSERT_TRUE(empty.Write(RootDir + "exe/Batch3.log"));
    EXPECT_EQ(root.read("exe/Batch3.log"), "");
    empty.Read(RootDir + "exe/none.log");
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(BatchListTest, ReadingSkipsRowsWithoutANumberAndKeepsCellsAsWritten) {
    BatchList list;
    // The first line has an empty number cell and the second is empty, so both are skipped. A
    // number cell need not be numeric: "x" is kept. Three cells are filled up to five, and a
    // sixth, "extra", is dropped.
    list.FromLines({"\t/m/\tnonumber.nec\t\t", "", "7\t/m/\ta.nec", "x\t/m/\tb.nec\t 1.0\t odd \textra",
                    "2\t/m/\tc.nec\t\t   "});
    EXPECT_EQ(Shown(list),
              (std::vector<std::string>{"7|/m/|a.nec||", "x|/m/|b.nec| 1.0| odd ", "2|/m/|c.nec||   "}));
    EXPECT_EQ(list.Row(2).mark, BatchMark::Failed);
    // A status of blanks keeps its text but counts as no status, which is also why LastWithStatus
    // stops at row 2.
    EXPECT_EQ(list.Row(3).mark, BatchMark::Plain);
    EXPECT_EQ(list.LastWithStatus(), 2);
    list.ClearStatuses();
    // Rows count from 1, so 0 means that no row has a status.
    EXPECT_EQ(list.LastWithStatus(), 0);
}

TEST_F(BatchListTest, SortUsesTheGenericOrderAndRenumbers) {
    const BatchList start = ListOf({"1|/b/|yagi.nec|   14.2|", "2|/a/|dipole.nec|    7.1|Done.",
                                    "3|/c/|loop.nec|Fr1|Geometry-error", "4|/a/|quad.nec|  144.3|"});
    struct Case {
        int column;
        bool ascending;
        std::vector<std::string> files;
    };
    // The last case shows that a descending sort does not reverse equal keys: yagi and quad both
    // have an empty status and stay in their starting order, behind the two rows with text.
    const Case cases[] = {
        {kBatFreq, true, {"dipole.nec", "yagi.nec", "quad.nec", "loop.nec"}},  // numbers by value, then text
        {kBatFreq, false, {"loop.nec", "quad.nec", "yagi.nec", "dipole.nec"}},
        {kBatFolder,
         true,
         {"dipole.nec", "quad.nec", "yagi.nec", "loop.nec"}},  // equal keys keep their order
        {kBatFile, true, {"dipole.nec", "loop.nec", "quad.nec", "yagi.nec"}},
        {kBatStatus, false, {"loop.nec", "dipole.nec", "yagi.nec", "quad.nec"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Sorting a fresh copy keeps the cases independent; sorting on from the last result would
        // change the order of equal keys.
        BatchList list = start;
        list.Sort(c.column, c.ascending);
        std::vector<std::string> files;
        for (int r = 1; r <= list.Count(); ++r) {
            files.push_back(list.Row(r)[kBatFile]);
            EXPECT_EQ(list.Row(r)[kBatNumber], std::to_string(r));
        }
        EXPECT_EQ(files, c.files);
    }
    BatchList list = start;
    list.Sort(kBatFreq, true);
    EXPECT_EQ(list.Row(4).mark, BatchMark::Failed);  // the colour goes with its row

    // "NaN" (and "inf") is no number: it goes with the texts, after every
    // number, whatever order the rows came in.
    for (const auto& rows : {std::vector<std::string>{"1|/m/|a.nec|NaN|", "2|/m/|b.nec| 7.1|",
                                                      "3|/m/|c.nec| 3.5|", "4|/m/|d.nec| 14|"},
                             std::vector<std::string>{"1|/m/|b.nec| 7.1|", "2|/m/|c.nec| 3.5|",
                                                      "3|/m/|a.nec|NaN|", "4|/m/|d.nec| 14|"}}) {
        // An ordinary less-than is false for NaN on either side, so a sort relying on it could
        // give a result that depends on the input order. Both inputs must end as 3.5, 7.1, 14,
        // NaN.
        BatchList mixed = ListOf(rows);
        mixed.Sort(kBatFreq, true);
        std::vector<std::string> files;
        for (int r = 1; r <= mixed.Count(); ++r) files.push_back(mixed.Row(r)[kBatFile]);
        EXPECT_EQ(files, (std::vector<std::string>{"c.nec", "b.nec", "d.nec", "a.nec"}));
    }
}

TEST_F(BatchListTest, DeletedRowsComeBackAtTheirPlacesWithEmptyFreqAndStatus) {
    BatchList list = ListOf({"1|/m/|a.nec| 1.0|Done.", "2|/m/|b.nec| 2.0|Done.", "3|/m/|c.nec| 3.0|x",
                             "4|/m/|d.nec| 4.0|", "5|/m/|e.nec| 5.0|"});
    // Current row 4, selection up to row 2: the rows between, either way round.
    const std::string clipboard = list.Delete(4, 2);
    // The clipboard text carries number, folder and file but neither Freq nor Status, which is why
    // Undo can't bring those two back.
    EXPECT_EQ(clipboard, "2\t/m/\tb.nec\r\n3\t/m/\tc.nec\r\n4\t/m/\td.nec\r\n");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"1|/m/|a.nec| 1.0|Done.", "2|/m/|e.nec| 5.0|"}));
    // The saved numbers are the places to insert at: b, c and d go in at 2, 3 and 4, and e.nec
    // moves from 2 back to 5.
    list.Undo(clipboard);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"1|/m/|a.nec| 1.0|Done.", "2|/m/|b.nec||",
                                                     "3|/m/|c.nec||", "4|/m/|d.nec||", "5|/m/|e.nec| 5.0|"}));
    EXPECT_EQ(list.Delete(9, 7), "");  // below the list: the empty last row is never removed
    // Row 6 lies just past the end; the range is cut to row 5 and that row is deleted.
    EXPECT_EQ(list.Delete(5, 6), "5\t/m/\te.nec\r\n");
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(BatchListTest, UndoIgnoresLinesNoDeletionMade) {
    BatchList list = ListOf({"1|/m/|a.nec||", "2|/m/|b.nec||"});
    // Lines are taken in turn against the list as it then stands. With two rows, place 3 is just
    // behind the last and is accepted, while 9 is out of range. The final line needs no line
    // break; its place 1 pushes the others down, so end.nec finishes as row 4. The extra cells 9.9
    // and "Done." are dropped.
    list.Undo(
        "0\t/x/\tzero.nec\r\n"
        "-1\t/x/\tneg.nec\r\n"
        "9\t/x/\tbeyond.nec\r\n"
        "1e300\t/x/\thuge.nec\r\n"
        "text\t/x/\tnone.nec\r\n"
        "\r\n"
        "3\t/x/\tend.nec\t 9.9\tDone.\r\n"
        "1\t/x/\tfirst.nec");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"1|/x/|first.nec||", "2|/m/|a.nec||", "3|/m/|b.nec||",
                                                     "4|/x/|end.nec||"}));
    BatchList none;
    none.Undo("");
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(BatchListTest, RemoveDuplicatesKeepsTheFirstOfEachNameAndItsNumber) {
    BatchList list =
        ListOf({"1|/a/|x.nec||", "2|/b/|y.nec||", "3|/b/|X.NEC||", "4|/c/|z.nec||", "5|/c/|y.nec||"});
    // Names are compared without folder and case, so "/b/X.NEC" goes because of "/a/x.nec". Unlike
    // Delete and Sort, this leaves the numbers alone: 1, 2 and 4 remain.
    list.RemoveDuplicates();
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"1|/a/|x.nec||", "2|/b/|y.nec||", "4|/c/|z.nec||"}));
}

// A run of TABs and line breaks becomes one blank, and one at the end disappears. Left in, they
// would split the row when the list file is read again.
TEST_F(BatchListTest, StatusTextFitsOneCellOfOneLine) {
    EXPECT_EQ(StatusCellText("No nec2c to use for 12000 segments\r\navailable in /r/exe"),
              "No nec2c to use for 12000 segments available in /r/exe");
    EXPECT_EQ(StatusCellText("a\tb\n\nc\r"), "a b c");
    EXPECT_EQ(StatusCellText("Geometry-error"), "Geometry-error");
}

}  // namespace
