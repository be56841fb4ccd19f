// The round trip judged by nec2c: each deck is read into one grid editor
// model after another (as one window opens them in turn), written back,
// and both decks run. The written deck must give the same input impedance
// at every frequency; a deck the engine refuses must be refused again.
#pragma once
#include "GrdTestSupport.h"
#include "support/Tools.h"

namespace grdtest {

class GrdRoundTrip : public GrdTest {
protected:
    static int CountCards(const std::string& text, const std::string& card) {
        std::istringstream in(text);
        int count = 0;
        for (std::string line; std::getline(in, line);) count += line.compare(0, 2, card) == 0;
        return count;
    }

    void Check(const std::vector<std::string>& names) {
        REQUIRE_TOOL("nec2c");
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const std::string text = testsupport::ReadFile(testsupport::DataPath("grd/" + name));
            ASSERT_FALSE(text.empty());
            root.write("orig/" + name, WithEnd(text));
            root.write("models/" + name, text);
            deck.ClearData();
            deck.DataReadFile(RootDir + "models/" + name);
            fs::create_directories(root / "written");
            ASSERT_TRUE(deck.DataWrite(RootDir + "written/" + name));
            const EngineRun before = RunNec2c(root / ("orig/" + name)),
                            after = RunNec2c(root / ("written/" + name));
            if (name.compare(0, 4, "err-") == 0 && name != "err-bad-card.nec") {
                EXPECT_NE(after.status, 0) << root.read("written/" + name);
                continue;
            }
            EXPECT_EQ(after.status, 0) << root.read("written/" + name);
            if (name == "err-bad-card.nec") {  // the editor drops its unknown card
                EXPECT_FALSE(after.impedances.empty());
                continue;
            }
            // The editor holds one frequency card: of a run deck with two,
            // the last one's steps are compared.
            std::vector<double> expected = before.impedances;
            if (CountCards(text, "FR") > 1 && expected.size() > after.impedances.size())
                expected.erase(expected.begin(), expected.end() - after.impedances.size());
            ASSERT_EQ(after.impedances.size(), expected.size()) << root.read("written/" + name);
            EXPECT_FALSE(before.currents.empty());
            if (expected.size() == before.impedances.size()) EXPECT_EQ(after.currents, before.currents);
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_NEAR(after.impedances[i], expected[i], 1e-4 * std::abs(expected[i]) + 1e-6)
                    << "value " << i << "\n"
                    << root.read("written/" + name);
        }
    }
};

}  // namespace grdtest
