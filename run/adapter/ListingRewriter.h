// Rewrites the listing that nec2c prints into the standard NEC-2 listing
// layout that the output reader reads by fixed columns: keyword lines at
// their columns, the header lines the reader skips, data rows at the reader's
// field columns, times in seconds, CR LF line ends.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "run/adapter/DeckGeometry.h"

namespace adapter {

// True when text is a listing in nec2c's own layout (its banner with its own
// section titles, or its card echo, in the first 4 KiB), false for a
// listing already in the standard layout, also one that the rewrite made,
// and for any other text.
bool IsNec2cListing(std::string_view text);

// The listing in the standard layout, every line (the last one too) ended by
// CR LF. A listing already in the standard layout comes back unchanged, byte
// for byte. With the deck nec2c ran, the segmentation rows carry the deck's
// centres, lengths, angles and radii (DeckSegments) where nec2c's rounded
// numbers agree with them, in as many digits as their fields hold.
std::string RewriteListing(std::string_view text, std::string_view deck = {});

// The same rewrite of a listing that arrives piece by piece, as nec2c prints
// it. The text's head (its first 4 KiB) tells whether it is nec2c's: a
// nec2c listing, known by its banner, is rewritten line by line while it
// comes, so the rewrite runs alongside the engine; any other text is passed
// on unchanged as it comes once its head has shown that. A line longer than
// kLongLine bytes (nec2c's are shorter than 200) is rewritten as a line of
// its first kLongLine bytes, the rest of it passed on as it came, up to its
// line end. So the stream holds no more than a head or a line of that
// length, whatever the text. Finish gives what RewriteListing gives for the
// whole text, less what TakeOutput has handed out before.
class ListingStream {
public:
    static constexpr size_t kLongLine = size_t{64} << 10;

    explicit ListingStream(std::string_view deck = {});
    // With the deck's segments computed already (DeckSegments of its file).
    explicit ListingStream(DeckRows deck);
    ~ListingStream();
    ListingStream(const ListingStream&) = delete;
    ListingStream& operator=(const ListingStream&) = delete;
    void Add(std::string_view piece);
    // Hands the text rewritten (or passed on) so far to write and forgets
    // it: a caller that writes it away after every Add keeps no more than
    // the line being read in memory, however long the listing grows.
    void TakeOutput(const std::function<void(std::string_view)>& write);
    std::string Finish();
    // After Finish: whether the text was taken for nec2c's listing and
    // rewritten, and how many of its lines were longer than kLongLine.
    bool Rewritten() const { return m_lines != nullptr; }
    size_t LongLines() const { return m_longLines; }
    // How far the deck's geometry was followed for the segmentation rows.
    DeckGeometry Deck() const { return m_deck.geometry; }

private:
    struct Lines;
    bool Decide(bool atEnd);
    void AddLines(std::string_view piece);
    size_t FeedLines(std::string_view text, bool last);
    void FeedLine(std::string_view line);
    void StartLongLine();
    std::string_view LongLineRest(std::string_view piece);
    std::string m_pending;           // the head while undecided, then the line being read
    std::string m_passed;            // text that is not nec2c's, not taken yet
    std::unique_ptr<Lines> m_lines;  // once the text is known as nec2c's
    DeckRows m_deck;                 // the deck's segments, for the segmentation rows
    bool m_undecided = true;
    bool m_inLongLine = false;  // the rest of a long line is passed on
    size_t m_longLines = 0;
};

// Whether a line passed through as it is would be taken by the output reader
// for one of its keywords, table ends or structure entries, which it finds at
// fixed columns. Such lines are shifted right by blanks until they are not.
bool HitsKeyword(std::string_view line);

}  // namespace adapter
