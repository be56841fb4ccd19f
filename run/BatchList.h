// The batch runner's list of model files without its window: the rows with
// their numbers, folders, file names, frequencies and statuses, the list
// file exe/Batch.log, and the operations of the window's menus (adding with
// its filter and questions, sorting, deleting into clipboard text and
// putting those rows back, removing repeated names).
//
// Rows are numbered 1..n as the window's grid shows them below its header;
// the grid's empty last row is the window's own and never part of the list.
#pragma once
#include <string>
#include <vector>

// The columns of a row.
enum BatchColumn { kBatNumber, kBatFolder, kBatFile, kBatFreq, kBatStatus, kBatColumns };

// How a row's status cell is coloured.
enum class BatchMark {
    Plain,    // not run, "Done." or cleared: the window background
    Running,  // green while the row runs
    Failed,   // yellow: the row ended with any other status
};

struct BatchRow {
    std::string cells[kBatColumns];  // number, folder (ending in "/"), file, Freq, status
    BatchMark mark = BatchMark::Plain;

    const std::string& operator[](int column) const { return cells[column]; }
    std::string& operator[](int column) { return cells[column]; }
};

// The status of a row that ran through.
inline constexpr const char* kBatchDone = "Done.";
// The Freq cell of a file without an FR card (or one that cannot be read).
inline constexpr const char* kBatchNoFreq = "  299.8";

// State kept for the whole program run (closing the window keeps it): the
// one-time questions about AO (.ant) and EZnec (.ez) files and their
// answers, the column of the last sort and its direction, and the loading
// of a row's model. Flags hold -1 (set) or 0.
extern int AoAsked, AoAccepted, EzAsked, EzAccepted;
extern int SortCol, SortAsc;
extern int RowLoading;
// Clears the state above, as a fresh start has it.
void ResetBatchState();

// The colour a status read back from the list file gets: plain for an
// empty status and "Done.", yellow for any other text.
BatchMark MarkOf(const std::string& status);

// A text reported for the status cell, made fit for one cell of one line of
// the list file: TABs and line breaks become blanks (a run of CR and LF one
// blank), trailing blanks are dropped.
std::string StatusCellText(const std::string& text);

// The Freq cell of a model file from its lines: the sixth field of the FR
// card nec2c computes at first (model/RunFrequency.h; a card name that runs
// into its first field is split first), as "####0.0" when it is one number
// above 0 (Typed.h), else as written (a symbol name, "1e999", "*" when
// missing); "  299.8" where no FR card is in force there.
std::string FreqCell(const std::vector<std::string>& lines);
// The same for the file at path; a file that cannot be opened gives
// "  299.8" (silently when it is missing).
std::string FileFreqCell(const std::string& path);

class BatchList {
public:
    std::vector<BatchRow> rows;

    int Count() const { return static_cast<int>(rows.size()); }
    // Row r, 1-based.
    BatchRow& Row(int r) { return rows[static_cast<std::size_t>(r - 1)]; }
    const BatchRow& Row(int r) const { return rows[static_cast<std::size_t>(r - 1)]; }

    // The list file's lines: each line a row's five cells joined by TABs.
    // Reading skips lines without a number (empty, or beginning with a TAB)
    // and takes every cell as written; a line of fewer cells leaves the
    // others empty, cells beyond the fifth are dropped.
    void FromLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;
    // exe/Batch.log and the like: a missing file gives an empty list, a
    // file that cannot be written is reported (false, nothing saved).
    void Read(const std::string& path);
    bool Write(const std::string& path) const;

    // Whether some row's folder and file, joined, equal path without regard
    // to case.
    bool TestDup(const std::string& path) const;

    // Appends the file unless it is listed already or filtered out: the
    // extension (from the name's first "." on, in lower case) must be the
    // current model's, or ".ant" / ".ez" with the one-time question about
    // their kind answered Yes; a name without "." is ignored. True when a
    // row was added; its number is the row count, its Freq cell read from
    // the file. A path holding a TAB or a line break, which the list file
    // cannot carry, is refused with a box naming the character.
    bool AddFile(const std::string& folder, const std::string& name);
    // Passes every file of the folder (not its subfolders) to AddFile, in
    // the order of their names.
    void AddFolder(const std::string& folder);

    // Sorts by the column in the generic order (numbers by value, other
    // texts as texts; rows of equal keys keep their order), then numbers
    // the rows 1..n.
    void Sort(int column, bool ascending);

    // Removes the rows first..last (clamped to the list) and numbers the
    // rows from first on by their positions. Returns the clipboard text that
    // puts them back: per row number, TAB, folder, TAB, file and CR LF;
    // empty when nothing was removed.
    std::string Delete(int first, int last);

    // Puts back the rows of clipboard text made by Delete: each line whose
    // first field has a value above 0 becomes a row at that position with
    // its number, folder and file (Freq and status empty); then the rows
    // are numbered 1..n. Lines whose position lies outside 1..n + 1 (text
    // that no deletion made) are ignored.
    void Undo(const std::string& clipboard);

    // Removes every row whose file name (not folder) repeats an earlier
    // row's without regard to case. The numbers are left as they were.
    void RemoveDuplicates();

    // Numbers the rows from row first on by their positions.
    void Renumber(int first = 1);

    // The last row whose status, trimmed of blanks, is not empty; 0 when
    // none has one.
    int LastWithStatus() const;

    // Empties every status and its colour.
    void ClearStatuses();
};
