// Tags that several wires bear (two GW cards of one tag, GM copies that
// keep the tag): the source, the load and the transmission line's ends that
// the geometry window draws, and the absolute segments the tag numbers are
// looked up as, against the segments nec2c takes for them in its listing,
// both from the deck and from the engine's listing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/DeckTestSupport.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "run/ReadOut.h"
#include "views/geometry/GeoOverlay.h"

namespace {

using decktest::CrLf;
using decktest::ListedSegment;

constexpr int kExcitation = 3, kTrLines = 4, kSpotLoads = 5;

// The segments nec2c names for the cards: the fed segment, the line's ends
// and the loaded one.
struct EngineSegments {
    int source = 0, lineFrom = 0, lineTo = 0, load = 0;
};

EngineSegments FromListing(const std::string& listing, double loadOhms) {
    EngineSegments e;
    e.source = decktest::FedSegment(listing);
    const auto ends = decktest::TableRows(listing, "EXCITATION DATA AT NETWORK CONNECTION POINTS");
    if (ends.size() == 2) {
        e.lineFrom = static_cast<int>(ends[0][1]);
        e.lineTo = static_cast<int>(ends[1][1]);
    }
    e.load = decktest::LoadedSegment(listing, loadOhms);
    return e;
}

struct Deck {
    const char* what;
    std::vector<std::string> lines;
    // The cards' tag and segment numbers.
    int srcTag, srcSeg, loadTag, loadSeg, lineTag1, lineSeg1, lineTag2, lineSeg2;
    double loadOhms;
};

const Deck kDecks[] = {
    {"a GM copy keeps tag 1",
     {"CM x", "CE", "GW 1 7 0 -1 0 0 1 0 0.001", "GM 0 1 0 0 0 0.5 0 0 1", "GW 2 7 1.5 -1 0 1.5 1 0 0.001",
      "GE 0", "LD 4 1 9 9 300 100", "EX 0 2 4 0 1 0", "TL 1 11 2 3 50 0.3 0 0 0 0", "FR 0 1 0 0 150 0", "XQ",
      "EN"},
     2, 4, 1, 9, 1, 11, 2, 3, 300},
    {"two GW cards of tag 1 with tag 2 between them",
     {"CM x", "CE", "GW 1 5 0 -1 0 0 1 0 0.001", "GW 2 5 0.5 -1 0 0.5 1 0 0.001",
      "GW 1 5 1.5 -1 0 1.5 1 0 0.001", "GE 0", "LD 4 1 8 8 300 100", "EX 0 1 7 0 1 0",
      "TL 1 4 2 3 50 0.3 0 0 0 0", "FR 0 1 0 0 150 0", "XQ", "EN"},
     1, 7, 1, 8, 1, 4, 2, 3, 300},
    {"a GM copy of two wires keeps both tags",
     {"CM x", "CE", "GW 1 5 0 -1 0 0 1 0 0.001", "GW 2 5 0.4 -1 0 0.4 1 0 0.001", "GM 0 1 0 0 0 1 0 0 1",
      "GE 0", "LD 4 1 7 7 200 0", "EX 0 2 8 0 1 0", "TL 2 2 1 9 75 0.5 0 0 0 0", "FR 0 1 0 0 150 0", "XQ",
      "EN"},
     2, 8, 1, 7, 2, 2, 1, 9, 200},
};

class RepeatedTagsTest : public decktest::DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        ResetResults();
        WinCol = {};
        for (int i = 0; i < 32; ++i) WinCol[i] = 0x010101 * (i + 1);
    }
    void TearDown() override {
        WinCol = {};
        OutLoaded = 0;
        DeckTest::TearDown();
    }

    // The listed segment whose centre lies nearest the drawn point (x, y).
    int Nearest(const GeoView& view, double x, double y) const {
        int best = 0;
        double d = std::numeric_limits<double>::max();
        for (const ListedSegment& s : m_segments) {
            const UserPt p = view.Proj3D({s.x, s.y, s.z});
            const double e = std::hypot(p.x - x, p.y - y);
            if (e < d) best = s.seg, d = e;
        }
        return best;
    }

    // The drawn source, load and line against the engine's segments, and the
    // cards' numbers looked up as absolute segments.
    void Check(const Deck& d, const EngineSegments& e) {
        EXPECT_EQ(TagToSeg(d.srcTag, d.srcSeg), e.source);
        EXPECT_EQ(TagToSeg(d.loadTag, d.loadSeg), e.load);
        EXPECT_EQ(TagToSeg(d.lineTag1, d.lineSeg1), e.lineFrom);
        EXPECT_EQ(TagToSeg(d.lineTag2, d.lineSeg2), e.lineTo);
        GeoView view;
        view.Reset();
        GeoShow show;
        GeoList list(view);
        AddFeeds(list, show);
        std::vector<GeoItem> circles, boxes, rungs;
        for (const GeoItem& i : list.Items()) {
            if (i.kind == GeoItem::Circle && i.colour == WinCol[kExcitation]) circles.push_back(i);
            if (i.kind == GeoItem::Box && i.colour == WinCol[kSpotLoads]) boxes.push_back(i);
            if (i.kind == GeoItem::Line && i.colour == WinCol[kTrLines]) rungs.push_back(i);
        }
        ASSERT_EQ(circles.size(), 1u);
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(rungs.size(), 2u);
        EXPECT_EQ(Nearest(view, circles[0].x1, circles[0].y1), e.source);
        EXPECT_EQ(Nearest(view, (boxes[0].x1 + boxes[0].x2) / 2, (boxes[0].y1 + boxes[0].y2) / 2), e.load);
        // The rungs join the ends of the two segments: their middles are the
        // segments' centres.
        EXPECT_EQ(Nearest(view, (rungs[0].x1 + rungs[1].x1) / 2, (rungs[0].y1 + rungs[1].y1) / 2), e.lineFrom);
        EXPECT_EQ(Nearest(view, (rungs[0].x2 + rungs[1].x2) / 2, (rungs[0].y2 + rungs[1].y2) / 2), e.lineTo);
    }

    std::vector<ListedSegment> m_segments;
};

TEST_F(RepeatedTagsTest, SourcesLoadsAndLinesSitOnTheSegmentsTheEngineTakes) {
    for (const Deck& d : kDecks) {
        SCOPED_TRACE(d.what);
        ResetModelTables();
        ResetResults();
        WorkDeck(CrLf(d.lines));
        const std::string listing = RunEngine("test");
        if (listing.empty()) return;
        m_segments = decktest::ListedSegments(listing);
        const EngineSegments e = FromListing(listing, d.loadOhms);
        ASSERT_NE(e.source * e.load * e.lineFrom * e.lineTo, 0) << listing;
        {
            SCOPED_TRACE("read from the deck");
            OutLoaded = 0;
            ASSERT_TRUE(ReadInp(0));
            Check(d, e);
        }
        {
            SCOPED_TRACE("read from the engine's listing");
            ResetModelTables();
            EXPECT_EQ(ReadOut(0), -1);
            ASSERT_EQ(OutLoaded, -1);
            Check(d, e);
        }
    }
}

}  // namespace
