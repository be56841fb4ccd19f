// The deck as the adapter reads it: from its file a piece at a time, so
// that a deck of a gigabyte (millions of comment lines) costs the adapter no
// more memory than a piece, or from a text in memory. nec2c reads the file
// itself; the adapter only looks at it.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace adapter {

class DeckText {
public:
    // A text in memory, handed out as one piece.
    explicit DeckText(std::string_view text) : m_text(text) {}
    // The file fd from its current place on; the caller keeps it open.
    explicit DeckText(int fd) : m_fd(fd) {}
    DeckText(const DeckText&) = delete;
    DeckText& operator=(const DeckText&) = delete;

    // The next bytes, valid until the next call; empty at the end (also at
    // a read error: the deck then ends there for the adapter, while nec2c
    // reads the file itself).
    std::string_view NextPiece();

    // The next line without its line end, where each CR and each LF ends a
    // line (a CR LF gives an empty line after the line); of a longer line
    // only its first keep bytes. False at the end.
    bool NextLine(std::string& line, size_t keep);

private:
    static constexpr size_t kPiece = 64 * 1024;
    std::string_view m_text;
    int m_fd = -1;
    std::array<char, kPiece> m_buffer{};
    std::string_view m_rest;  // of the last piece, not yet split into lines
    bool m_ended = false;
};

// How a deck ends, as nec2c sees its lines (each ended by LF): whether a
// line starts with the EN card (in either case), whether the deck uses CR
// LF line ends anywhere, and whether its last byte ends a line.
struct DeckEnd {
    bool hasEnd = false;
    bool crlf = false;
    bool endsLine = true;
};
DeckEnd ScanDeckEnd(DeckText& deck);

// The text nec2c must read after the deck so that its run ends: empty when
// the deck has its EN card, else a line end where the last line has none
// and the card "EN", in the deck's own line ends.
std::string EndCardAfter(const DeckEnd& end);

}  // namespace adapter
