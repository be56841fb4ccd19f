/*
 * Keeps the batch run's list of model files: rows are added from files or folders, sorted,
 * deleted, restored and stored as tab-separated lines. Row numbers count from 1 and are also kept
 * as text in each row, so operations that move rows renumber them afterwards. A row's mark is not
 * stored but derived from its status text on reading. The answers about foreign file kinds are
 * shared by all lists until ResetBatchState clears them.
 */
#include "run/BatchList.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "model/ReadInp.h"
#include "model/RunFrequency.h"
#include "platform/core/Dialogs.h"
#include "platform/core/TextOrder.h"
#include "run/RunLimits.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Services.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Typed.h"

int AoAsked = 0, AoAccepted = 0, EzAsked = 0, EzAccepted = 0;
int SortCol = 0, SortAsc = 0;
int RowLoading = 0;

void ResetBatchState() { AoAsked = AoAccepted = EzAsked = EzAccepted = SortCol = SortAsc = RowLoading = 0; }

namespace {

std::string Lower(std::string text) {
    // The unsigned char matters: tolower is undefined for negative values, which bytes above 127
    // may be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool SameNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The pieces of text between the separators.
std::vector<std::string> Split(const std::string& text, char separator) {
    // Empty pieces are kept and there is at least one, so callers may read the first piece even of
    // an empty text.
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return pieces;
        from = at + 1;
    }
}

// Asks once per program run whether files of a kind join the list; true
// when they may (asked now or before, and answered Yes).
bool Accepted(int& asked, int& accepted, const char* kind) {
    if (!asked) {
        // Set before the answer is known, so that a No is remembered as well and the question does
        // not return.
        asked = -1;
        if (AskYesNo("",
                     std::string("Selection contains ") + kind +
                         " files,\ninclude them for automatic conversion ?",
                     platform::MbQuestion))
            accepted = -1;
    }
    return accepted != 0;
}

}  // namespace

BatchMark MarkOf(const std::string& status) {
    return TrimBlanks(status).empty() || status == kBatchDone ? BatchMark::Plain : BatchMark::Failed;
}

// Makes a message fit one cell of the tab-separated list: a tab becomes a blank, a run of line
// ends a single blank, and trailing blanks go. "a\r\n\r\nb\t" gives "a b".
std::string StatusCellText(const std::string& text) {
    std::string cell;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            cell += ' ';
        } else if (c == '\r' || c == '\n') {
            while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
            cell += ' ';
        } else {
            cell += c;
        }
    }
    // For a cell of blanks only, the search returns npos, and npos + 1 is 0, so the whole text is
    // erased.
    cell.erase(cell.find_last_not_of(' ') + 1);
    return cell;
}

std::string FreqCell(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        // One name is added per line, so the index found below is also the line's index; cards
        // after EN do not count.
        names.push_back(CardName(line));
        if (names.back() == "EN") break;
    }
    const int card = RunFrequency::FirstComputedFr(names);
    if (card < 0) return kBatchNoFreq;
    std::string line = lines[static_cast<std::size_t>(card)];
    // "FR0 1 0 0 14.2": the card name runs into its first field.
    if (line.size() > 2 && static_cast<unsigned char>(line[2]) >= '0') line.insert(2, " ");
    const std::string field = GetFld(line, -6, "");
    // A field that is no frequency (a symbol, "1e999") shows as written.
    double value = 0;
    return TypedTakes(field, {"Freq", 0, kLargestTyped, true}, value) ? FmtFix(value, "####0.0") : field;
}

std::string FileFreqCell(const std::string& path) {
    std::vector<std::string> lines;
    if (!LoadLines(path, 1, lines)) return kBatchNoFreq;
    return FreqCell(lines);
}

void BatchList::FromLines(const std::vector<std::string>& lines) {
    rows.clear();
    for (const std::string& line : lines) {
        // A line whose number cell is empty counts as no row. Short lines leave their last cells
        // empty, and surplus cells are dropped.
        if (line.empty() || line[0] == '\t') continue;
        const std::vector<std::string> cells = Split(line, '\t');
        BatchRow row;
        for (int c = 0; c < kBatColumns && c < static_cast<int>(cells.size()); ++c) row[c] = cells[c];
        row.mark = MarkOf(row[kBatStatus]);
        rows.push_back(std::move(row));
    }
}

std::vector<std::string> BatchList::Lines() const {
    std::vector<std::string> lines;
    for (const BatchRow& row : rows) {
        std::string line = row[0];
        for (int c = 1; c < kBatColumns; ++c) line += '\t' + row[c];
        lines.push_back(std::move(line));
    }
    return lines;
}

void BatchList::Read(const std::string& path) {
    std::vector<std::string> lines;
    // A list that cannot be loaded empties the rows rather than leaving the former ones.
    if (!LoadLines(path, 1, lines)) lines.clear();
    FromLines(lines);
}

bool BatchList::Write(const std::string& path) const { return SaveLines(path, Lines()); }

bool BatchList::TestDup(const std::string& path) const {
    return std::any_of(rows.begin(), rows.end(), [&](const BatchRow& row) {
        // Folder and file are joined as they are, so the folder has to carry its trailing
        // separator.
        return SameNoCase(row[kBatFolder] + row[kBatFile], path);
    });
}

bool BatchList::AddFile(const std::string& folder, const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = Lower(name.substr(dot));
    // Tested before the file kind, so a file already listed never raises the conversion question.
    if (TestDup(folder + name)) return false;
    bool wanted = false;
    if (ext == ".ant")
        wanted = Accepted(AoAsked, AoAccepted, "AO");
    else if (ext == ".ez")
        wanted = Accepted(EzAsked, EzAccepted, "EZnec");
    else
        wanted = ext == Lower(ModelExt);
    if (!wanted) return false;
    const std::string why =
        NameNotCarried(folder + name, true, "The file name", "the batch list (exe/Batch.log)");
    if (!why.empty()) {
        platform::MsgBox(why + "\nThe file is not added.", platform::MbExclamation);
        return false;
    }
    BatchRow row;
    row[kBatNumber] = std::to_string(Count() + 1);
    row[kBatFolder] = folder;
    row[kBatFile] = name;
    row[kBatFreq] = FileFreqCell(folder + name);
    rows.push_back(std::move(row));
    return true;
}

void BatchList::AddFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
    // The directory is listed in no defined order; sorting by bytes makes the order of the rows
    // repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) AddFile(folder, name);
}

void BatchList::Sort(int column, bool ascending) {
    if (column < 0 || column >= kBatColumns) return;
    std::stable_sort(rows.begin(), rows.end(), [&](const BatchRow& a, const BatchRow& b) {
        const int cmp =
            platform::GenericCompare(QString::fromStdString(a[column]), QString::fromStdString(b[column]));
        // Descending uses its own strict comparison instead of reversing the result, so rows that
        // compare equal keep their order both ways.
        return ascending ? cmp < 0 : cmp > 0;
    });
    Renumber();
}

// Takes row numbers from 1 in either order, clipped to the list, and returns the removed rows as
// text for Undo. Only number, folder and file are in it; frequency and status are lost.
std::string BatchList::Delete(int first, int last) {
    if (first > last) std::swap(first, last);
    first = std::max(first, 1);
    last = std::min(last, Count());
    if (first > last) return {};
    std::string clipboard;
    for (int r = first; r <= last; ++r) {
        const BatchRow& row = Row(r);
        clipboard += row[kBatNumber] + '\t' + row[kBatFolder] + '\t' + row[kBatFile] + "\r\n";
    }
    // Rows 2 to 3 are the indexes 1 and 2: the end iterator, begin + 3, is exclusive.
    rows.erase(rows.begin() + (first - 1), rows.begin() + last);
    Renumber(first);
    return clipboard;
}

// Puts each row back at the number it carries, in the order of the text. With rows 2 and 3 of four
// deleted, 2 goes in before the old row 4 and 3 follows it, which restores the order; ascending
// numbers are needed for this.
void BatchList::Undo(const std::string& clipboard) {
    std::vector<std::string> pieces = Split(clipboard, '\r');
    // Splitting at the carriage return leaves the line feed at the start of the following pieces.
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (!pieces[i].empty() && pieces[i][0] == '\n') pieces[i].erase(0, 1);
    for (const std::string& piece : pieces) {
        const std::vector<std::string> fields = Split(piece, '\t');
        const double value = Val(fields[0]);
        // Also turns away NaN and numbers too large for the conversion to int below.
        if (!(value > 0) || value > Count() + 1.5) continue;
        const int position = static_cast<int>(std::nearbyint(value));
        if (position < 1 || position > Count() + 1) continue;
        BatchRow row;
        for (int c = kBatNumber; c <= kBatFile && c < static_cast<int>(fields.size()); ++c)
            row[c] = fields[c];
        rows.insert(rows.begin() + (position - 1), std::move(row));
    }
    Renumber();
}

// Compares file names without their folders, unlike TestDup, and keeps the first of each. The
// numbers are left as they were, with gaps.
void BatchList::RemoveDuplicates() {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = rows.size() - 1; j > i; --j)
            if (SameNoCase(rows[j][kBatFile], rows[i][kBatFile]))
                rows.erase(rows.begin() + static_cast<long>(j));
}

void BatchList::Renumber(int first) {
    for (int r = std::max(first, 1); r <= Count(); ++r) Row(r)[kBatNumber] = std::to_string(r);
}

// Returns a row number counted from 1; 0 means that no row has a status.
int BatchList::LastWithStatus() const {
    for (int r = Count(); r >= 1; --r)
        if (!TrimBlanks(Row(r)[kBatStatus]).empty()) return r;
    return 0;
}

void BatchList::ClearStatuses() {
    for (BatchRow& row : rows) {
        row[kBatStatus].clear();
        // The mark follows from the status, so both are reset together.
        row.mark = BatchMark::Plain;
    }
}
