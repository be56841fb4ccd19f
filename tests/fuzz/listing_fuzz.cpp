// libFuzzer target: random text as a nec2c listing and the deck nec2c ran,
// through the engine adapter's rewrite into the standard layout. The
// rewrite of the whole text at once must give the same bytes as the same
// text fed piece by piece, as the adapter takes it from nec2c's output
// (each piece's rewritten lines handed out before the next arrives): byte
// by byte, and in pieces of the sizes that the input's first line names.
// A difference aborts the target; so does any crash, hang or sanitizer
// report.
//
// Input: a first line of piece sizes (numbers between blanks, each taken as
// 1..65536, used in turn), then the deck up to a line "==", then the
// listing. Without a line "==" the rest is the listing, without a deck.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "run/adapter/ListingRewriter.h"

namespace {

constexpr size_t kLargestPiece = 65536;

// The piece sizes of the first line; empty when it names none.
std::vector<size_t> PieceSizes(std::string_view line) {
    std::vector<size_t> sizes;
    for (size_t pos = 0; pos < line.size();) {
        size_t value = 0;
        const auto [end, error] = std::from_chars(line.data() + pos, line.data() + line.size(), value);
        if (error == std::errc()) sizes.push_back(value % kLargestPiece + 1);
        pos = error == std::errc() ? static_cast<size_t>(end - line.data()) : pos + 1;
    }
    return sizes;
}

// The listing fed in pieces of the sizes in turn, the output taken after
// every piece.
std::string InPieces(std::string_view listing, std::string_view deck, const std::vector<size_t>& sizes) {
    adapter::ListingStream stream(deck);
    std::string out;
    for (size_t pos = 0, k = 0; pos < listing.size(); ++k) {
        const size_t n = sizes[k % sizes.size()];
        stream.Add(listing.substr(pos, n));
        stream.TakeOutput([&out](std::string_view text) { out.append(text); });
        pos += n;
    }
    return out + stream.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t firstEnd = std::min(input.find('\n'), input.size());
    const std::vector<size_t> sizes = PieceSizes(input.substr(0, firstEnd));
    std::string_view rest = input.substr(std::min(firstEnd + 1, input.size()));
    std::string_view deck;
    if (const size_t mark = rest.starts_with("==\n") ? 0 : rest.find("\n==\n"); mark != std::string_view::npos) {
        deck = rest.substr(0, mark);
        rest.remove_prefix(std::min(rest.size(), mark + (mark == 0 ? 3 : 4)));
    }
    const std::string whole = adapter::RewriteListing(rest, deck);
    if (InPieces(rest, deck, {1}) != whole) std::abort();
    if (!sizes.empty() && InPieces(rest, deck, sizes) != whole) std::abort();
    return 0;
}
