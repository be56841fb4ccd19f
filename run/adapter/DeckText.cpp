/*
 * Serves two separate passes over a deck: NextLine splits pieces into lines, while ScanDeckEnd
 * takes pieces straight from NextPiece and gathers the three facts EndCardAfter needs. Both use up
 * the source, and ScanDeckEnd does not see what NextLine still holds in m_rest, so each pass needs
 * its own DeckText at the deck's start.
 */
#include "run/adapter/DeckText.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <utility>

namespace adapter {

std::string_view DeckText::NextPiece() {
    if (m_fd < 0) return std::exchange(m_text, {});
    for (;;) {
        const ssize_t n = read(m_fd, m_buffer.data(), m_buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        return {m_buffer.data(), static_cast<size_t>(n)};
    }
}

bool DeckText::NextLine(std::string& line, size_t keep) {
    line.clear();
    if (m_ended) return false;
    bool any = false;
    for (;;) {
        if (m_rest.empty()) {
            m_rest = NextPiece();
            if (m_rest.empty()) {
                m_ended = true;
                // True for a last line without a line end; after a final LF nothing was read, so
                // no extra empty line appears.
                return any;
            }
        }
        any = true;
        const size_t end = m_rest.find_first_of("\r\n");
        const std::string_view part = m_rest.substr(0, end);
        // Bytes past keep are dropped but still consumed, so the next call starts at the next
        // line.
        if (line.size() < keep) line.append(part.substr(0, keep - line.size()));
        if (end == std::string_view::npos) {
            m_rest = {};
            continue;
        }
        m_rest.remove_prefix(end + 1);
        return true;
    }
}

DeckEnd ScanDeckEnd(DeckText& deck) {
    DeckEnd result;
    // The first two bytes of the line being read, upper-cased, and the byte
    // read last (a line end before the first).
    std::string start;
    char last = '\n';
    const auto lineEnd = [&](char before) {
        result.crlf = result.crlf || before == '\r';
        start.clear();
        last = '\n';
    };
    for (std::string_view piece = deck.NextPiece(); !piece.empty(); piece = deck.NextPiece()) {
        for (size_t i = 0; i < piece.size();) {
            if (start.size() < 2) {
                const char c = piece[i++];
                if (c == '\n') {
                    lineEnd(last);
                    continue;
                }
                start += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                result.hasEnd = result.hasEnd || start == "EN";
                last = c;
                continue;
            }
            // The rest of the line matters only by its end.
            const size_t end = piece.find('\n', i);
            if (end == std::string_view::npos) {
                last = piece.back();
                break;
            }
            // An LF at i has its preceding byte in last, perhaps from the previous piece: "EN\r"
            // then "\n" still sets crlf.
            lineEnd(end > i ? piece[end - 1] : last);
            i = end + 1;
        }
    }
    result.endsLine = last == '\n';
    return result;
}

std::string EndCardAfter(const DeckEnd& end) {
    if (end.hasEnd) return {};
    const char* lineEnd = end.crlf ? "\r\n" : "\n";
    // For "GE\r\nXQ" this gives "\r\nEN\r\n"; an empty deck gives "EN\n".
    return std::string(end.endsLine ? "" : lineEnd) + "EN" + lineEnd;
}

}  // namespace adapter
