// The editor window's files: decks opened and saved through the window are
// written again byte for byte; a save that cannot be written keeps the
// changes and the question; a model made only in the editor runs on nec2c.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "editors/geometry/Cad.h"
#include "editors/geometry/CadOps.h"
#include "model/Parser.h"
#include "model/SyConv.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "support/FullDisk.h"
#include "support/Nec2c.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

// Ground screen, second ground, loads of every type, crossed and shorted lines.
constexpr const char* kRich =
    "CM a deck of every card the editor writes\r\n"
    "CE\r\n"
    "GW 1 11 0 0 1 0 0 6 0.001\r\n"
    "GW 2 9 1 0 1 1 0 5 0.002\r\n"
    "GW 3 5 2 0 1 2 0 3 0.001\r\n"
    "GE 1\r\n"
    "%GN%"
    "LD 0 1 2 2 10 1E-06 1E-12\r\n"
    "LD 1 1 3 3 20 2E-06 0\r\n"
    "LD 2 2 0 0 5 0 0\r\n"
    "LD 3 2 4 4 6 1E-07 0\r\n"
    "LD 4 3 1 1 50 25 0\r\n"
    "LD 5 0 0 0 5.8E+07 0 0\r\n"
    "LD 6 1 6 6 200 3E-06 2E-11\r\n"
    "LD 7 2 2 2 3.2 0.003 0\r\n"
    "EX 0 1 6 0 1 0\r\n"
    "TL 1 3 2 5 -75 0 0 0 0 0\r\n"
    "TL 2 2 3 3 50 1.5 1E+12 0 0 0\r\n"
    "FR 0 1 0 0 14 0\r\n"
    "RP 0 19 37 1000 0 0 5 10\r\n"
    "EN\r\n";

std::string Rich(const std::string& ground) {
    std::string deck = kRich;
    deck.replace(deck.find("%GN%"), 4, ground);
    return deck;
}

class CadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMailbox();
        ResetModelTables();
        RootDir = root.path().string() + "/";
        LengthUnit = 0;
        WriteSymbols = 0;
        DistinctXyz = 0;
        FieldSep = " ";
        EditorOpen = 0;
        DeckDirty = 0;
        Reload = 0;
        Symbols();
    }
    // The predefined symbols as the program reads them at start.
    void Symbols() {
        PARSER::Init();
        ReadSymbols((root / "data/symbols.txt").string());
    }
    void TearDown() override {
        dialogs.msgAnswers.assign({platform::AnsNo});
        Cad::Unload();
    }
    // Opens path through the window's File > Open.
    Cad& Open(const fs::path& path) {
        Cad& cad = Cad::Load();
        dialogs.fileAnswers.push_back(path.string());
        cad.Open_Click();
        EXPECT_EQ(ModelName + ModelExt, path.filename().string());
        return cad;
    }
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

TEST_F(CadFileTest, SaveReopenAndSaveAgainIsByteIdentical) {
    struct Case {
        const char* name;
        std::string deck;
        int unit;
        int symbols, xyz;
        const char* comment;
    };
    const fs::path examples = fs::path(ZEMIO_SOURCE_DIR) / "examples";
    std::vector<Case> cases;
    for (const char* e : {"dipole.nec", "yagi.nec", "vertical-radials.nec"})
        cases.push_back({e, testsupport::ReadFile(examples / e), 0, -1, 0, nullptr});  // their SY cards kept
    const std::string screen = "GN 0 16 0 0 13 0.005 2.5 0.001\r\n",
                      second = "GN 2 0 0 0 13 0.005\r\nGD 0 0 0 0 5 0.001 10 -2\r\n";
    cases.push_back({"screen.nec", Rich(screen), 0, 0, 0, nullptr});
    cases.push_back({"second.nec", Rich(second), 2, 0, 0, nullptr});  // feet
    cases.push_back({"wl.nec", Rich(second), 1, 0, 0, "wavelength deck\r\nsecond line"});
    cases.push_back({"sym.nec", Rich(screen), 0, -1, 0, nullptr});
    cases.push_back({"symxyz.nec", Rich(second), 0, -1, -1, nullptr});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ResetModelTables();
        Symbols();
        LengthUnit = k.unit;
        WriteSymbols = k.symbols;
        DistinctXyz = k.xyz;
        const fs::path path = root / k.name;
        root.write(k.name, k.deck);
        Cad& cad = Open(path);
        if (k.comment) cad.SetComment(k.comment);
        ASSERT_EQ(cad.SavNec(), -1);
        const std::string first = testsupport::ReadFile(path);
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first.find("\r\n"), std::string::npos);
        Open(path);
        ASSERT_EQ(Cad::IfLoaded()->SavNec(), -1);
        EXPECT_EQ(testsupport::ReadFile(path), first);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
        Cad::Unload();
    }
}

TEST_F(CadFileTest, FailedSaveKeepsTheChanges) {
    root.write("gone/dipole.nec", testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec"));
    Cad& cad = Open(root / "gone/dipole.nec");
    WireTab.Z2[1] = 7.5;
    DeckDirty = -1;
    fs::remove_all(root / "gone");
    EXPECT_EQ(cad.SavNec(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_NE(EdCaption().find("(file changed)"), std::string::npos);
    // Closing asks; Yes tries to save again, fails, and counts as Cancel.
    dialogs.msgAnswers.assign({platform::AnsYes});
    EXPECT_FALSE(Cad::Unload());
    dialogs.msgAnswers.assign({platform::AnsCancel});
    EXPECT_FALSE(Cad::Unload());
    ASSERT_TRUE(Cad::IfLoaded());
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_DOUBLE_EQ(WireTab.Z2[1], 7.5);
    EXPECT_EQ(dialogs.messages().back(), "NEC input-file has changed, save changes ? ");
}

TEST_F(CadFileTest, EditorMadeModelRunsOnTheEngine) {
    Cad& cad = Cad::Load();
    ResetModelTables();
    Freq = 14;
    SegsPerHalfWave = 10;
    CadCore& c = cad.Core();
    c.ViewPlane = 2;  // "X Z"
    c.ScrSiz = 31;
    c.SetupView();
    c.ResizeSel();
    c.MaxTag = 0;
    dialogs.inputAnswers.assign({"4", "4", "2"});  // Rect-grid 4 x 4, radius 2 mm
    ASSERT_EQ(DrawShape(c, 2, -100, 20, 100, 120, 0), 40);
    dialogs.inputAnswers.assign({"12", "1.5", "4"});  // Helix
    ASSERT_EQ(DrawShape(c, 4, 0, -150, 0, -130, 0), 48);
    c.ViewPlane = 3;
    c.SetupView();
    dialogs.inputAnswers.assign({"8", "1"});  // Radials
    ASSERT_EQ(DrawShape(c, 5, 150, 150, 150, 250, 0), 16);
    ASSERT_TRUE(NewSource(1));
    SrcCnt = 1;
    SrcTab.Tag[1] = WireTab.Tag[41];
    SrcTab.Seg[1] = 1;
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(NewLoad(i));
        LdCnt = i;
        LoadTab.Tag[i] = WireTab.Tag[i];
        LoadTab.Seg1[i] = LoadTab.Seg2[i] = 1;
    }
    GndType = -1;
    DeckDirty = -1;
    ModelDir = root.path().string() + "/";
    ModelName = "made";
    ModelExt = ".nec";
    ASSERT_EQ(cad.SavNec(), -1);
    EditorOpen = 0;  // the saved file, not the editor's hand-over deck
    ASSERT_TRUE(SyConv(ModelDir, "made.nec", "made.inp"));
    const std::string listing = testsupport::Nec2cListing(root / "out/made.inp", root / "out/made.out");
    if (listing.empty()) return;  // reported by Nec2cListing
    EXPECT_EQ(listing.find("ERROR"), std::string::npos);
    EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos);
}

}  // namespace

// On a really full disk a save says once which file and why, leaves the
// deck byte for byte, and keeps the changes unsaved.
TEST_F(CadFileTest, ASaveOnAFullDiskKeepsTheDeckAndTheChanges) {
    testsupport::FullDisk disk(root / "full");
    const std::string deck = testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    root.write("full/dipole.nec", deck);
    WriteSymbols = -1;  // its SY cards are kept
    Cad& cad = Open(root / "full/dipole.nec");
    WireTab.Z2[1] = 7.5;
    DeckDirty = -1;
    disk.Fill();
    EXPECT_EQ(cad.SavNec(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].starts_with("Write failed - ")) << dialogs.messages()[0];
    EXPECT_NE(dialogs.messages()[0].find("full/dipole.nec"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(root / "full/dipole.nec"), deck);
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_EQ(disk.Names(), "dipole.nec");
}

// A model whose read stopped at a capacity never replaces its deck; Save As
// writes it under another name only after a warning naming the capacity.
TEST_F(CadFileTest, AModelCutAtACapacityIsNotSavedOverItsDeck) {
    // One wire more than the loader's capacity.
    std::string deck = "CM 11002 wires\r\nCE\r\n";
    for (int i = 1; i <= 11002; ++i) deck += "GW " + std::to_string(i) + " 1 0 " + std::to_string(i) + " 0 1 " +
                                             std::to_string(i) + " 0 0.001\r\n";
    deck += "GE 0\r\nEX 0 1 1 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";
    root.write("cut.nec", deck);
    Cad& cad = Open(root / "cut.nec");
    ASSERT_EQ(WirCnt, 11001);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const std::string capacity = dialogs.messages()[0];
    EXPECT_TRUE(capacity.starts_with("Max-number of 11001 segments exceeded")) << capacity;
    dialogs.calls.clear();
    DeckDirty = -1;
    EXPECT_EQ(cad.SavNec(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].starts_with("Not saved: reading ")) << dialogs.messages()[0];
    EXPECT_NE(dialogs.messages()[0].find(capacity), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(root / "cut.nec"), deck);
    EXPECT_EQ(DeckDirty, -1);
    // Save As onto the deck itself is refused the same way.
    dialogs.fileAnswers = {(root / "cut.nec").string()};
    cad.SaveAs_Click();
    EXPECT_EQ(testsupport::ReadFile(root / "cut.nec"), deck);
    // Another name: No keeps everything, Yes writes the part there.
    for (const int answer : {platform::AnsNo, platform::AnsYes}) {
        dialogs.calls.clear();
        dialogs.fileAnswers = {(root / "part.nec").string()};
        dialogs.msgAnswers = {answer};
        cad.SaveAs_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_NE(dialogs.messages()[0].find(capacity), std::string::npos);
        EXPECT_NE(dialogs.messages()[0].find("part.nec"), std::string::npos);
        EXPECT_EQ(fs::exists(root / "part.nec"), answer == platform::AnsYes);
    }
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_EQ(testsupport::ReadFile(root / "cut.nec"), deck);
}
