// A read that fails while a deck is converted, loaded, prepared for a run or
// rewritten for the engine, or while a listing is read, is never taken for
// the end of the file: each read of the stage fails in turn (a disk error,
// EIO), and every time the user's file stays byte for byte, no temporary
// file is left, and a box names the file that could not be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "RunRootSupport.h"
#include "model/CvtUnix.h"
#include "model/ReadInp.h"
#include "platform/core/Dialogs.h"
#include "run/GenRun.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "support/FailingReads.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace fs = std::filesystem;

namespace {

using testsupport::DeckOfSeveralReads;

class ReadFailures : public ::testing::Test {
protected:
    void SetUp() override {
        runtest::PrepareRunRoot(root);
        fs::create_directories(root / "models");
        ModelDir = RootDir + "models/";
        ModelName = "deck";
        ModelExt = ".nec";
        // The engine: a stand-in that counts the lines it is given.
        root.write("engine.sh", "#!/bin/sh\nexec awk 'END { print NR }'\n");
        fs::permissions(root / "engine.sh", fs::perms::owner_all);
    }

    // The stage on models/<name>, each of its reads of the models and of
    // the working files failing in turn; the working files go before each
    // run, and a question is answered Yes.
    void EachReadFails(const std::string& name, const std::string& file, const std::string& text,
                       const std::function<bool()>& run) {
        testsupport::EachReadFails({name, root / file, text, run}, {root / "models", root / "out"},
                                   root.path(), dialogs, [this] {
                                       fs::remove_all(root / "out");
                                       fs::create_directories(root / "out");
                                       dialogs.msgAnswers = {platform::AnsYes};
                                   });
    }

    testsupport::WorkingFolder folder;
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

TEST_F(ReadFailures, TheConversionKeepsTheDeck) {
    EachReadFails("LF to CR LF conversion, answered Yes", "models/deck.nec", DeckOfSeveralReads("\n"),
                  [this] {
                      CvtUnix(-1);
                      return root.read("models/deck.nec") == DeckOfSeveralReads("\r\n");
                  });
}

TEST_F(ReadFailures, TheLoaderReadsNoPartOfAModel) {
    EachReadFails("loader", "models/deck.nec", DeckOfSeveralReads("\r\n"), [] { return ReadInp(0); });
}

// Auto-segmentation makes the run preparation rewrite the working deck.
TEST_F(ReadFailures, TheRunPreparationAndTheControlCardRewriteKeepTheDeck) {
    testsupport::EnvVar engine("ZEMIO_NEC2C", (root / "engine.sh").c_str());
    AutoSeg = -1;
    GenMode = 2;
    PatOpt = 3;
    Xnda = 1000;
    AngRes = 10;
    const std::string deck = DeckOfSeveralReads("\r\n");
    EachReadFails("run preparation", "models/deck.nec", deck, [] { return ReadInp(GenMode); });
    EachReadFails("control-card rewrite and launch", "models/deck.nec", deck, [] { return GenRun() == -1; });
}

// A listing the engine left (nec2c's, in the standard layout) read as
// the model: the reader takes none of it when a read fails.
TEST_F(ReadFailures, TheListingReaderTakesNoPartOfAListing) {
    REQUIRE_TOOL("nec2c");
    ASSERT_TRUE(runtest::RunDeck(
        root, "deck", testsupport::ReadFile(fs::path(ZEMIO_TEST_DATA) / "adapter/time-sweep30.nec")));
    const std::string listing = root.read("out/deck.out");
    ModelExt = ".out";
    EachReadFails("listing reader", "models/deck.out", listing, [] {
        ForgetListing();
        return ReadOut(0) == -1 && NrSteps == 30;
    });
}

}  // namespace
