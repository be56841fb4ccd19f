// What the output reader takes from a listing: its keyword dispatch, skip
// counts and field columns, reduced to a list of records with the raw text
// of every field it reads. Two listings that give the same records (numbers
// equal to printed precision) read the same.
#pragma once
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace readerview {

// Turns a listing's text into a flat list of tagged, uninterpreted fields in one forward pass.
// Reader splits the text into lines, then shows each line to GroupA and after it to GroupB, which
// choose a handler by a word at a fixed column; a handler that reads a table moves the shared
// position on. What earlier sections leave behind steers later ones: the segment table sets how
// many current rows are read, cards choose the pattern layout, and a power budget shortens the
// budgets after it. The order of the sections therefore matters.
struct Record {
    std::string kind;                 // e.g. "SEG", "PAT", "CARD EX"
    std::vector<std::string> fields;  // raw field text as the reader cuts it
    // Taken when the record is added, so a record built from several lines carries the number of
    // the last one read.
    int line = 0;                     // 1-based line of the listing
};

// Columns count from 1, and column 0 must not be passed, since column - 1 would wrap around. A
// line that ends inside the field gives the shorter text, one that ends before it an empty view.
inline std::string_view Cut(std::string_view line, size_t column, size_t width) {
    if (line.size() < column) return {};
    return line.substr(column - 1, width);
}

// A line cut off inside the word does not match, because Cut then returns fewer characters than
// the word has.
inline bool At(std::string_view line, size_t column, std::string_view word) {
    return Cut(line, column, word.size()) == word;
}

// The reader's lenient number: blanks ignored, the longest number at the
// start, 0 when there is none.
inline double Number(std::string_view field) {
    // Blanks go even between digits, so "1 2" reads as 12.
    std::string s;
    for (char c : field)
        if (c != ' ' && c != '\t') s += c;
    double best = 0;
    // Tries ever shorter heads until strtod consumes one whole: "12.5*" fails at five characters
    // and gives 12.5 at four.
    for (size_t n = s.size(); n > 0; --n) {
        std::string head = s.substr(0, n);
        // strtod does not know the Fortran exponent letter: "1.5D+02" becomes "1.5E+02" and gives
        // 150.
        for (char& c : head)
            if (c == 'D') c = 'E';
        char* end = nullptr;
        double v = std::strtod(head.c_str(), &end);
        // The digit test keeps out words such as "INF" and "NAN", which strtod would accept.
        if (end == head.c_str() + head.size() && head.find_first_of("0123456789") != std::string::npos) {
            best = v;
            break;
        }
    }
    return best;
}

class Reader {
public:
    explicit Reader(std::string_view text) {
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            // Without this a blank line of a CR LF listing would hold one character, and the
            // empty() tests that end the tables would miss it.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            m_lines.emplace_back(line);
            pos = end + 1;
        }
    }

    std::vector<Record> Read() {
        std::string line;
        while (Next(line) && !m_stop) {
            // The line is passed by reference: when a GroupA handler reads on, GroupB tests the
            // last line that handler read, not the heading that started it.
            GroupA(line);
            if (m_stop) break;
            GroupB(line);
        }
        return m_records;
    }

private:
    // At the end of the listing line keeps its old text, so handlers must go by the result
    // wherever they would otherwise take that text for a new row.
    bool Next(std::string& line) {
        if (m_pos >= m_lines.size()) return false;
        line = m_lines[m_pos++];
        return true;
    }
    void Add(std::string kind, std::vector<std::string> fields) {
        m_records.push_back({std::move(kind), std::move(fields), static_cast<int>(m_pos)});
    }
    static std::string F(std::string_view line, size_t column, size_t width) {
        return std::string(Cut(line, column, width));
    }

    void GroupA(std::string& line) {
        if (At(line, 2, "Enha") || At(line, 69, "NEC-4")) return Add("LAYOUT", {});
        if (At(line, 46, "COMM")) return Comments(line);
        if (At(line, 4, "GROUND")) return Add("GROUND", {});
        if (At(line, 4, "WHERE"))
            return Add("WHERE", {line.find("INTERPOL") != std::string::npos ? "INTERPOL" : ""});
        if (At(line, 9, "NUMER")) return Add("NGF", {});
        if (At(line, 3, "WIRE")) return Structure(line);
        if (At(line, 66, "AREA")) return Areas(line);
        if (At(line, 2, "JUNC")) return Junctions(line);
        if (At(line, 8, "INPU") || At(line, 8, "DATA")) return Card(line);
        if (At(line, 49, "ENVI")) return Environment(line);
        if (At(line, 36, "CURR") && !m_currents) return Currents(line);
        if (At(line, 4, "AVER") && !m_average) {
            m_average = true;
            return Add("AVER", {F(line, 23, 12), F(line, 73, 7)});
        }
    }

    void GroupB(std::string& line) {
        if (At(line, 42, "SEGMENTAT")) return Segments(line);
        if (At(line, 37, "FREQ")) return Add("FREQ", {F(line, 48, 10)});
        if (At(line, 51, "NETW")) return Network(line);
        if (At(line, 57, "IN")) return Inputs(line);
        if (At(line, 47, "POWER")) return Power(line);
        // One column separates the two "METERS" headings: at column 6 the table goes to Pattern,
        // at column 7 to Near.
        if (line.substr(0, 9).find("DEGREES") != std::string::npos || At(line, 6, "METERS"))
            return Pattern(line);
        if (At(line, 7, "METERS")) return Near(line);
        if (At(line, 25, "FILL")) return Add("FILL", {});
        if (At(line, 2, "RUN")) return Add("RUN", {});
        if (At(line, 46, "EXCEE") || At(line, 11, "NO SEG") || line.find("ERROR") != std::string::npos)
            return Add("MSG", {});
    }

    void Comments(std::string& line) {
        Next(line);
        Next(line);
        while (Next(line)) {
            if (At(line, 40, "STRU") || line.substr(0, 7) == "     **") return;
            if (At(line, 27, "forw:")) {
                Add("FORW", {F(line, 27, line.size())});
            } else if (line.find_first_not_of(' ') != std::string::npos) {
                // Only the presence of a comment line is recorded, so listings whose comments
                // differ in wording alone still agree.
                Add("COMMENT", {});
            }
        }
    }

    void Structure(std::string& line) {
        Next(line);
        while (Next(line) && !line.empty()) {
            if (At(line, 17, "SCALED")) {
                Add("GS", {F(line, 33, 10)});
            } else if (At(line, 25, "ABOUT")) {
                Add("GR", {F(line, 70, 5), F(line, 37, 3)});
            } else if (At(line, 30, "MOVED")) {
                // The heading carries no values here; they stand on the line below.
                Next(line);
                Add("GM", {F(line, 5, 5), F(line, 10, 5), F(line, 15, 10), F(line, 25, 10), F(line, 35, 10),
                           F(line, 45, 10), F(line, 55, 10), F(line, 65, 10), F(line, 75, 10)});
            } else if (At(line, 17, "REFLEC")) {
                Add("GX", {F(line, 42, 1), F(line, 44, 1), F(line, 46, 1)});
            } else if (At(line, 34, "COMPUT")) {
                // Index 6 is column 7. The letter is tested only after the keywords, and the size
                // check guards the access.
                Add("COMPUT", {F(line, 64, 5)});
            } else if (line.size() >= 7 && std::string_view("PRTQ").find(line[6]) != std::string_view::npos) {
                Patch(line);
            } else if (Number(Cut(line, 1, 6)) > 0) {
                Add("WIRE", {F(line, 1, 6), F(line, 96, 5), F(line, 102, 5), F(line, 110, 5)});
            }
        }
    }

    void Patch(std::string& line) {
        char shape = line[6];
        std::vector<std::string> f{std::string(1, shape), F(line, 89, 3), F(line, 95, 3)};
        for (size_t c : {8, 19, 30, 42, 53, 64}) f.push_back(F(line, c, 10));
        // Shapes other than P continue on a second line with six more fields, making 15 instead of
        // 9. If the listing ends first, the record stays at 9.
        if (shape != 'P' && Next(line))
            for (size_t c : {8, 19, 30, 42, 53, 64}) f.push_back(F(line, c, 10));
        Add("PATCH", f);
    }

    void Areas(std::string& line) {
        while (Next(line) && !line.empty()) Add("AREA", {F(line, 61, 10)});
    }

    void Junctions(std::string& line) {
        bool lastEmpty = false;
        while (Next(line)) {
            if (line.empty()) {
                // A single blank line may stand inside the table; two in a row end it.
                if (lastEmpty) return;
                lastEmpty = true;
                continue;
            }
            lastEmpty = false;
            std::vector<std::string> entries;
            // Up to 20 entries of five columns, from 12 to 107; the first blank or zero entry ends
            // the row.
            for (size_t c = 12; c <= 107; c += 5) {
                std::string e = F(line, c, 5);
                if (Number(e) == 0) break;
                entries.push_back(e);
            }
            if (!entries.empty()) Add("JUNC", entries);  // "NONE" marks nothing
        }
    }

    void Card(std::string& line) {
        std::string name = F(line, 27, 2);
        std::vector<std::string> f{F(line, 29, 4), F(line, 34, 5), F(line, 40, 5), F(line, 46, 5)};
        for (size_t c : {52, 65, 78, 91, 105, 117}) f.push_back(F(line, c, 12));
        // The first FR card with a count above 1 is noted, the second stops the reading. That
        // second card is still recorded, as the last record.
        if (name == "FR" && Number(f[1]) > 1) {
            if (m_sweep) m_stop = true;
            m_sweep = true;
        }
        // Once a pattern table has been read, later RP cards no longer change the kind.
        if (name == "RP" && !m_pattern) m_patKind = static_cast<int>(Number(f[0]));
        // Adds to the kind held at this moment: 1 becomes 5, which Pattern no longer reads as a
        // surface-wave table. An RP card after it, before the first pattern, sets the kind anew.
        if (name == "GN" && Number(f[1]) > 0) m_patKind += 4;
        Add("CARD " + name, f);
    }

    void Environment(std::string& line) {
        Next(line);
        // Once a budget with a positive second value has been read, further blocks give no record.
        if (m_budget) return;
        int count = 0;
        for (int i = 0; i < 10; ++i) {
            if (!Next(line)) {
                // A listing that breaks off inside the block ends the reading, but the lines
                // counted so far are still recorded.
                m_stop = true;
                break;
            }
            if (line.empty()) break;
            ++count;
        }
        Add("ENVI", {std::to_string(count)});
    }

    void Currents(std::string& line) {
        for (int i = 0; i < 6; ++i) Next(line);
        // The limit comes from Segments, so without an earlier segment table no row is read. Rows
        // without a positive number are skipped but use up the count.
        for (int k = 0; k < m_segments && Next(line); ++k) {
            if (Number(Cut(line, 1, 6)) <= 0) continue;
            Add("CUR", {F(line, 1, 6), F(line, 74, 11), F(line, 86, 8)});
            // Set by a real row, not by the heading, so a table without rows does not keep a later
            // one from being read.
            m_currents = true;
        }
    }

    void Segments(std::string& line) {
        for (int i = 0; i < 8; ++i) Next(line);
        // Counts afresh for each segment table, so Currents goes by the latest one.
        m_segments = 0;
        while (Next(line) && !line.empty()) {
            ++m_segments;
            std::vector<std::string> f;
            for (size_t c : {7, 17, 27, 37, 48, 58, 68}) f.push_back(F(line, c, 10));
            f.push_back(F(line, 79, 5));
            f.push_back(F(line, 89, 5));
            f.push_back(F(line, 95, 6));
            Add("SEG", f);
        }
    }

    void Network(std::string& line) {
        for (int i = 0; i < 4; ++i) Next(line);
        while (Next(line) && !line.empty()) Add("NETW", {F(line, 5, 5), F(line, 11, 5), F(line, 23, 5)});
    }

    void Inputs(std::string& line) {
        for (int i = 0; i < 3; ++i) Next(line);
        while (Next(line) && !line.empty()) {
            std::vector<std::string> f{F(line, 2, 5)};
            for (size_t c : {13, 25, 37, 49, 61, 73, 85, 97}) f.push_back(F(line, c, 12));
            Add("IN", f);
        }
    }

    void Power(std::string& line) {
        Next(line);
        Next(line);
        std::vector<std::string> f{F(line, 59, 11)};
        // Until a budget counts as read, a record has up to five values; after that just the
        // first, and the remaining lines go back to the main loop.
        if (!m_budget) {
            for (int i = 0; i < 4 && Next(line); ++i) f.push_back(F(line, 59, 11));
            m_budget = Number(f.size() > 1 ? f[1] : "") > 0;
        }
        Add("POWER", f);
    }

    bool TableEnd(const std::string& line) { return line.empty() || line.substr(0, 3) == " **"; }

    void Pattern(std::string& line) {
        m_pattern = true;
        // The kind from the cards decides the layout, not the heading's wording. Kind 1 has one
        // more line to skip before its rows.
        if (m_patKind == 1) {
            Next(line);
            while (Next(line) && !TableEnd(line))
                Add("SURF", {F(line, 3, 10), F(line, 15, 7), F(line, 26, 7), F(line, 36, 12), F(line, 50, 7),
                             F(line, 59, 12), F(line, 73, 7), F(line, 82, 12), F(line, 96, 7)});
            return;
        }
        while (Next(line) && !TableEnd(line))
            Add("PAT", {F(line, 2, 6), F(line, 11, 6), F(line, 21, 8), F(line, 29, 8), F(line, 37, 8),
                        F(line, 49, 7), F(line, 58, 7), F(line, 67, 2), F(line, 76, 12), F(line, 90, 7),
                        F(line, 100, 12), F(line, 114, 7)});
    }

    void Near(std::string& line) {
        // Only the first near-field table is recorded.
        if (m_near) return;
        m_near = true;
        while (Next(line) && !TableEnd(line)) {
            if (line.substr(0, 5) == " STEP") continue;
            // Columns 51 to 62, 74 to 85 and those past 96 are not taken, so differences there do
            // not show in the records.
            Add("NEAR", {F(line, 4, 10), F(line, 15, 10), F(line, 26, 10), F(line, 40, 11), F(line, 63, 11),
                         F(line, 86, 11)});
        }
    }

    std::vector<std::string> m_lines;
    // Index of the next unread line, which is also the 1-based number of the line just read.
    size_t m_pos = 0;
    std::vector<Record> m_records;
    bool m_stop = false, m_sweep = false, m_budget = false, m_currents = false, m_average = false;
    bool m_pattern = false, m_near = false;
    // Matches no layout test, so without an RP card a pattern is read in the twelve-field form.
    int m_patKind = -9;
    int m_segments = 0;
};

inline std::vector<Record> Read(std::string_view listing) { return Reader(listing).Read(); }

}  // namespace readerview
