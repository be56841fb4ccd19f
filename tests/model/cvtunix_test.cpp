// The LF-only conversion: which files it finds, what it asks, and that the
// rewritten file holds every line of the original with CR LF line ends.
#include "model/CvtUnix.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ConvertSupport.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"

namespace {

class CvtUnixTest : public convtest::ConvertTest {};

TEST_F(CvtUnixTest, FindsBareLineFeedsAndAsksOnce) {
    struct Case {
        std::string name, text;
        int ask;
        std::optional<int> answer;  // none: no question expected
        double result;
        std::string after;  // the file afterwards
    };
    const std::string lfDeck = "CM lf\nCE\nGW 1 9 0 0 0 0 0 1 .001\nGE 0\nEN\n";
    const std::string crLfDeck = "CM lf\r\nCE\r\nGW 1 9 0 0 0 0 0 1 .001\r\nGE 0\r\nEN\r\n";
    const std::vector<Case> cases = {
        {"CR LF deck", crLfDeck, -1, std::nullopt, 0, crLfDeck},
        {"CR only deck", "CM a\rEN\r", -1, std::nullopt, 0, "CM a\rEN\r"},
        {"empty file", "", -1, std::nullopt, 0, ""},
        {"LF deck, Yes", lfDeck, -1, platform::AnsYes, -1, crLfDeck},
        {"LF deck, No", lfDeck, -1, platform::AnsNo, -1, lfDeck},
        {"LF deck, silent", lfDeck, 0, std::nullopt, -1, lfDeck},
        {"plot cards", "PL 1\npp 2\nPT 3\n", -1, platform::AnsYes, -1, "'PL 1\r\n'pp 2\r\nPT 3\r\n"},
        // The text after the last LF and the lines of a mixed file used to be
        // dropped from the rewritten deck.
        {"last line without LF", "CE\nGE 0\nEN", -1, platform::AnsYes, -1, "CE\r\nGE 0\r\nEN\r\n"},
        {"mixed line ends", "CM crlf\r\nCE\r\nGW\nGE\r\n\nEN", -1, platform::AnsYes, -1,
         "CM crlf\r\nCE\r\nGW\r\nGE\r\n\r\nEN\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model(c.text, "deck", ".nec");
        dialogs.calls.clear();
        if (c.answer) dialogs.msgAnswers = {*c.answer};
        EXPECT_EQ(CvtUnix(c.ask), c.result);
        EXPECT_EQ(ModelFile("deck.nec"), c.after);
        EXPECT_FALSE(ModelFileExists("deck.tmp"));
        ASSERT_EQ(dialogs.calls.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(dialogs.calls[0].text, "Input file is Unix/Linux format, convert it ?");
            EXPECT_EQ(dialogs.calls[0].title, "Zemio");
        }
        EXPECT_EQ(ModelName, "deck");
        EXPECT_EQ(ModelExt, ".nec");
    }
}

// A line longer than a line is held (1 MiB) could not be written whole:
// the file is not converted, and a box says so.
TEST_F(CvtUnixTest, ALineTooLongToHoldLeavesTheFileAsItIs) {
    const std::string deck = "CM " + std::string(std::size_t{1} << 20, 'c') + "\nCE\nEN\n";
    Model(deck, "long", ".nec");
    dialogs.msgAnswers = {platform::AnsYes};
    EXPECT_EQ(CvtUnix(-1), -1);
    EXPECT_EQ(ModelFile("long.nec"), deck);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].text, RootDir +
                                         "models/long.nec\n\nholds a line longer than 1048576 bytes; it is "
                                         "not converted and stays as it is.");
    EXPECT_EQ(testsupport::FolderNames(root / "models"), std::vector<std::string>{"long.nec"});
}

TEST_F(CvtUnixTest, LeavesEzAndMissingFilesAlone) {
    Model("binary\nwith\nline feeds\n", "m", ".EZ");
    EXPECT_EQ(CvtUnix(-1), 0);
    EXPECT_EQ(ModelFile("m.EZ"), "binary\nwith\nline feeds\n");
    Model("", "gone", ".nec");
    decktest::fs::remove(root / "models/gone.nec");
    EXPECT_EQ(CvtUnix(-1), 0);
    EXPECT_TRUE(dialogs.calls.empty());
}

}  // namespace
