// The listing while the adapter writes it: under a temporary name beside
// its place (<listing>.part), streamed as the rewrite makes it, and put in
// place once it is complete, so that the program never reads half a
// listing, the adapter's memory does not grow with the listing, and a run
// that leaves none (aborted, or an engine that printed nothing) leaves the
// earlier listing as it was (the temporary file goes with this object).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace adapter {

class ListingFile {
public:
    explicit ListingFile(std::filesystem::path path);
    ~ListingFile();
    ListingFile(const ListingFile&) = delete;
    ListingFile& operator=(const ListingFile&) = delete;

    // Creates the temporary file, in place of one an earlier killed run
    // left (removed first: a link there leads nowhere else).
    bool Open();
    void Write(std::string_view text);
    // Closes the temporary file; false when the text was not all written.
    bool Close();
    // Puts the closed temporary file in the place of name (PlaceFile);
    // false with why set when it cannot be put there.
    bool PlaceAt(const std::filesystem::path& name, std::string& why);

    bool HoldsError() const { return m_error; }
    // Whether anything but blanks and line ends was written.
    bool HoldsText() const { return m_text; }
    // The last 2 KiB or more of the text: room for its last line.
    std::string_view Tail() const { return m_tail; }

private:
    static constexpr size_t kTail = 2048;
    void Remember(std::string_view text);

    std::filesystem::path m_temp;
    int m_fd = -1;
    bool m_placed = false;
    bool m_failed = false;
    bool m_error = false;
    bool m_text = false;
    std::string m_tail;
};

// Puts the complete file temp in the place of name, whole: renamed over
// it (the old file is never removed first, so that a kill at any moment
// leaves the old or the new file under the name). Where name is a symbolic
// link, the file it leads to is replaced and the link stays as it was;
// where that file has other hard links, the new text is written into it,
// so that every name shows it (a failure of that write, past its start,
// renames temp over it instead: the name then holds the new text whole and
// the other names keep the file). A name that leads to something other
// than a file is refused. False with why (the cause, in words) when temp
// could not be put there; temp is gone after a success.
bool PlaceFile(const std::filesystem::path& temp, const std::filesystem::path& name, std::string& why);

// Writes all of text to fd (again after an interruption); false on a
// failure.
bool WriteAll(int fd, std::string_view text);

// The name under which a run cut off before its end leaves what the engine
// printed, beside the listing: "<name>.partial.out" for the listing
// "<name>.out" (any other name gets ".partial" added).
std::filesystem::path PartialListing(const std::filesystem::path& listing);

}  // namespace adapter
