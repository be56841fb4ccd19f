// The adapter reads the deck from its file a piece at a time: what it finds
// (the segments, the EN card, the line ends) must be what the whole text
// gives, also where a line, a CR LF or the card's two letters lie across
// the pieces' boundary.
#include "run/adapter/DeckText.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run/adapter/DeckGeometry.h"
#include "support/TestRoot.h"

namespace {

constexpr size_t kPiece = 64 * 1024;  // the reader's piece

// Comment lines in front of tail, so that tail begins at byte at.
std::string At(size_t at, const std::string& tail) {
    std::string text;
    while (text.size() + 80 < at) text += "CM a comment line of a long deck .....\r\n";
    text += "CM " + std::string(at - text.size() - 5, '.') + "\r\n";
    return text + tail;
}

class DeckTextTest : public ::testing::Test {
protected:
    // The file holding text, opened for reading.
    int Open(const std::string& text) {
        m_root.write("deck.inp", text);
        m_fd = open((m_root / "deck.inp").c_str(), O_RDONLY | O_CLOEXEC);
        return m_fd;
    }
    void TearDown() override {
        if (m_fd >= 0) close(m_fd);
    }
    testsupport::TempRoot m_root;
    int m_fd = -1;
};

TEST_F(DeckTextTest, TheEndOfTheDeckAcrossPieces) {
    struct Case {
        const char* name;
        std::string text;
        std::string endCard;  // what follows the deck for nec2c
    } cases[] = {
        {"an EN card", "CE\r\nGW 1 1 0 0 0 0 0 1 .001\r\nEN\r\n", ""},
        {"en in lower case", "CE\nen\n", ""},
        {"none, CR LF", "CE\r\nGE 0\r\n", "EN\r\n"},
        {"none, LF", "CE\nGE 0\n", "EN\n"},
        {"none, no last line end", "CE\r\nGE 0", "\r\nEN\r\n"},
        {"empty", "", "EN\n"},
        {"EN inside a line only", "CE\nCM EN\n GE EN\n", "EN\n"},
        {"E and N across the boundary", At(kPiece - 1, "EN\n"), ""},
        {"CR and LF across the boundary", At(kPiece - 5, "GE 0\r\n"), "EN\r\n"},
        {"the last line across the boundary", At(kPiece - 2, "GE 0"), "\r\nEN\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adapter::DeckText whole(c.text);
        EXPECT_EQ(adapter::EndCardAfter(adapter::ScanDeckEnd(whole)), c.endCard);
        ASSERT_GE(Open(c.text), 0);
        adapter::DeckText file(m_fd);
        EXPECT_EQ(adapter::EndCardAfter(adapter::ScanDeckEnd(file)), c.endCard);
        close(m_fd);
        m_fd = -1;
    }
}

// Lines from the file are those of the text: each CR and LF ends one, a
// long line is cut to what the caller keeps, also across pieces.
TEST_F(DeckTextTest, LinesAcrossPiecesAreTheTextsLines) {
    const std::string text = At(kPiece - 3, "GW 1\r\n" + std::string(200000, 'x') + "\rGE\nEN");
    const auto lines = [](adapter::DeckText& deck) {
        std::vector<std::string> out;
        for (std::string line; deck.NextLine(line, 133);) out.push_back(line);
        return out;
    };
    adapter::DeckText whole(text);
    const std::vector<std::string> expected = lines(whole);
    ASSERT_GE(expected.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(expected.end() - 5, expected.end()),
              (std::vector<std::string>{"GW 1", "", std::string(133, 'x'), "GE", "EN"}));
    ASSERT_GE(Open(text), 0);
    adapter::DeckText file(m_fd);
    EXPECT_EQ(lines(file), expected);
}

// A deck of a hundred thousand comment lines before its geometry (more than
// a piece's worth): the segments read from its file are those of its text.
TEST_F(DeckTextTest, SegmentsFromTheFileAreThoseOfTheText) {
    std::string deck;
    for (int i = 0; i < 100000; ++i) deck += "CM comment " + std::to_string(i) + "\r\n";
    deck += "CE\r\nGW 1 21 0 0 -5 0 0 5 .001\r\nGW 2 5 1 0 0 2 0 0 .002\r\nGR 10 4\r\nGE 0\r\nEN\r\n";
    const adapter::DeckRows expected = adapter::DeckSegments(deck);
    ASSERT_EQ(expected.geometry, adapter::DeckGeometry::Followed);
    ASSERT_EQ(expected.segments.size(), 104u);
    ASSERT_GE(Open(deck), 0);
    adapter::DeckText file(m_fd);
    const adapter::DeckRows rows = adapter::DeckSegments(file);
    EXPECT_EQ(rows.geometry, adapter::DeckGeometry::Followed);
    ASSERT_EQ(rows.segments.size(), expected.segments.size());
    for (size_t i = 0; i < rows.segments.size(); ++i) {
        EXPECT_EQ(rows.segments[i].z, expected.segments[i].z) << i;
        EXPECT_EQ(rows.segments[i].tag, expected.segments[i].tag) << i;
    }
}

}  // namespace
