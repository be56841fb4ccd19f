// The scene export on models run through nec2c: every scene written is
// rendered by real povray, which must read it without an error or a
// warning and draw the wires or the pattern in their template colours.
// The cases that write nothing, the missing template and the missing pov
// folder leave no scene behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "PovRender.h"
#include "platform/core/Process.h"
#include "support/ForkedCopy.h"
#include "support/FullDisk.h"
#include "support/Tools.h"
#include "view3d/View3D.h"
#include "views/geometry/GeoView.h"
#include "views/charts/lib/Touchstone.h"
#include "views/pattern/PatternSupport.h"
#include "views/pattern/lib/PlotData.h"

namespace {

namespace fs = std::filesystem;
using pattest::RunRoot;

constexpr int kShiftG = 271, kShiftR = 282;
// Hues of the template's Geometry and Pattern textures, degrees.
constexpr int kGeometryHue = 0, kPatternHue = 128;

std::string ExampleDeck(const std::string& name) {
    return testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples" / (name + ".nec"));
}

// The deck with each line that starts with one of the card names replaced
// (an empty replacement drops it).
std::string Edited(std::string deck, const std::vector<std::pair<std::string, std::string>>& cards) {
    for (const auto& [card, line] : cards) {
        const std::size_t at = deck.find("\n" + card) + 1;
        const std::size_t end = deck.find('\n', at) + 1;
        deck.replace(at, end - at, line.empty() ? "" : line + "\r\n");
    }
    return deck;
}

// The dipole of examples/ with its symbols worked out (the engine takes
// numbers only), in free space.
const std::string kDipole =
    "CM Half-wave dipole for 14.2 MHz in free space\r\nCE\r\nGW 1 21 0 -5.025 10 0 5.025 10 0.001\r\nGE 0\r\n"
    "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nRP 0 37 73 1000 0 0 5 5\r\nEN\r\n";
const std::string kQuadLoop =
    "CM quad loop of one tag\r\nCE\r\n"
    "GW 1 5 0 -1.25 10 0 1.25 10 .001\r\nGW 1 5 0 1.25 10 0 1.25 12.5 .001\r\n"
    "GW 1 5 0 1.25 12.5 0 -1.25 12.5 .001\r\nGW 1 5 0 -1.25 12.5 0 -1.25 10 .001\r\n"
    "GE 0\r\nEX 0 1 3 0 1 0\r\nFR 0 1 0 0 28.5 0\r\nRP 0 19 37 1000 0 0 5 10\r\nEN\r\n";
const std::string kHelix =
    "CM helix\r\nCE\r\nGH 1 48 0.25 1.0 0.16 0.16 0.16 0.16 0.002\r\nGE 0\r\n"
    "EX 0 1 1 0 1 0\r\nFR 0 1 0 0 300 0\r\nRP 0 19 37 1000 0 0 10 10\r\nEN\r\n";

class PovGenTest : public pattest::PatternTest {
protected:
    void SetUp() override {
        PatternTest::SetUp();
        REQUIRE_TOOL("nec2c");  // every case exports a model nec2c ran
        fs::create_directories(Pov());
    }
    static fs::path Pov() { return RunRoot() / "pov"; }

    // The export as the geometry window calls it, from its default view
    // of the loaded model, with the pattern's lower limit 30 dB below the
    // top. Returns the boxes it showed.
    // shifted: the view moved a quarter to the right (Ctrl+Right).
    std::vector<std::string> Export(int code, bool shifted = false) {
        GeoView v;
        v.Reset();
        if (shifted) v.ShiftQuarter(GeoView::Shift::Right, false);
        const double patSize = 0.7 * v.ViewRad;
        const std::size_t before = dialogs.messages().size();
        KeyQueue[0] = code;
        const double toScene = 100 / v.AxisLen;
        PovGen(FarPat.Ext(3, 3) - 30, v.ViewThe, v.ViewPhi, v.RotOffX * toScene, v.RotOffY * toScene,
               v.RotOffZ * toScene, 1 / v.AxisLen, patSize * 1.2 / v.ViewRad);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stayed";
        KeyQueue[0] = 0;
        const std::vector<std::string> all = dialogs.messages();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    static std::string Generated(const std::string& name) {
        return "Povray export file : 'pov/" + name + ".pov' generated.";
    }

    // Pixels of a strong colour within 15 degrees of the hue.
    static int HuePixels(const QImage& image, int hue) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int d = std::abs(c.hsvHue() - hue);
                n += c.hsvSaturation() > 120 && c.value() > 40 && c.hsvHue() >= 0 &&
                     std::min(d, 360 - d) <= 15;
            }
        return n;
    }
    static void ExpectRendered(const std::string& name, int hue) {
        REQUIRE_TOOL("povray");
        const povtest::Render r = povtest::PovRay(Pov(), name);
        EXPECT_TRUE(povtest::ReadClean(r)) << r.log;
        ASSERT_FALSE(r.image.isNull());
        // Kept for a person to look at.
        const fs::path shots = fs::path(ZEMIO_BUILD_DIR) / "test-output";
        fs::create_directories(shots);
        r.image.save(QString::fromStdString((shots / ("povray_" + name + ".png")).string()));
        fs::copy_file(Pov() / (name + ".pov"), shots / ("povray_" + name + ".pov"),
                      fs::copy_options::overwrite_existing);
        EXPECT_GE(HuePixels(r.image, hue), 5) << "nothing drawn in the texture's colour";
    }
};

TEST_F(PovGenTest, StructuresRender) {
    struct Case {
        const char* name;
        std::string deck;
        int cylinders;
        bool shifted;
    };
    // A wire thinner than a pixel on the picture's middle falls between
    // pixel centres at this size: the vertical is looked at off the middle.
    const Case cases[] = {
        {"dipole", kDipole, 1, false},
        {"yagi", ExampleDeck("yagi"), 3, false},
        {"vertical-radials", ExampleDeck("vertical-radials"), 1, true},
        {"quad", kQuadLoop, 4, false},
        {"helix", kHelix, 48, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.name, c.deck);
        ASSERT_EQ(Export(kShiftG, c.shifted), std::vector<std::string>{Generated(c.name)});
        std::string scene = testsupport::ReadFile(Pov() / (std::string(c.name) + ".pov"));
        for (std::size_t at; (at = scene.find('\r')) != std::string::npos;) scene.erase(at, 1);
        EXPECT_EQ(scene.rfind(testsupport::ReadFile(RunRoot() / "data/default.pov"), 0), 0u)
            << "the template heads the scene";
        std::size_t cylinders = 0;
        for (std::size_t at = 0; (at = scene.find("\ncylinder {", at)) != std::string::npos; ++at)
            ++cylinders;
        EXPECT_EQ(cylinders, static_cast<std::size_t>(c.cylinders));
        ExpectRendered(c.name, kGeometryHue);
    }
}

TEST_F(PovGenTest, AModelNameWithBlanksAndAnApostrophe) {
    Load("quad", kQuadLoop);
    ModelName = "my quad's loop";
    ASSERT_EQ(Export(kShiftG), std::vector<std::string>{Generated(ModelName)});
    ExpectRendered(ModelName, kGeometryHue);
}

TEST_F(PovGenTest, PatternsRender) {
    struct Case {
        const char* name;
        std::string deck;
        int triangles;
    };
    const Case cases[] = {
        // Theta -180..180 covers the sphere twice: the first 37 phi columns.
        {"dipole-sphere", Edited(kDipole, {{"RP", "RP 0 37 73 1000 -180 0 10 5"}}), 2 * 36 * 36},
        {"yagi-upper", Edited(ExampleDeck("yagi"), {{"RP", "RP 0 19 73 1000 0 0 5 5"}}), 2 * 18 * 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.name, c.deck);
        ASSERT_EQ(Export(kShiftR), std::vector<std::string>{Generated(c.name)});
        const std::string scene = testsupport::ReadFile(Pov() / (std::string(c.name) + ".pov"));
        std::size_t triangles = 0;
        for (std::size_t at = 0; (at = scene.find("\ntriangle {", at)) != std::string::npos; ++at)
            ++triangles;
        EXPECT_EQ(triangles, static_cast<std::size_t>(c.triangles));
        ExpectRendered(c.name, kPatternHue);
    }
}

TEST_F(PovGenTest, NothingIsWrittenWithoutAFarFieldGrid) {
    const std::string cut = Edited(ExampleDeck("yagi"), {{"RP", "RP 0 1 73 1000 90 0 0 5"}});
    const std::string near = Edited(ExampleDeck("yagi"), {{"RP", "NE 0 5 5 1 -2 -2 12 1 1 0"}});
    for (const auto& [name, deck] : {std::pair{"single-cut", cut}, std::pair{"near-field", near}}) {
        SCOPED_TRACE(name);
        Load(name, deck);
        ASSERT_GE(PntCnt, 1);
        EXPECT_TRUE(Export(kShiftR).empty());
        EXPECT_FALSE(fs::exists(Pov() / (std::string(name) + ".pov")));
    }
}

TEST_F(PovGenTest, MissingTemplateOrFolderLeavesNoScene) {
    Load("yagi", ExampleDeck("yagi"));
    ModelName = "lost";
    const fs::path tmpl = RunRoot() / "data/default.pov";
    fs::rename(tmpl, RunRoot() / "data/default.sav");
    EXPECT_EQ(Export(kShiftG),
              std::vector<std::string>{"Open failure on povray default scene file: data/default.pov"});
    fs::rename(RunRoot() / "data/default.sav", tmpl);
    EXPECT_FALSE(fs::exists(Pov() / "lost.pov"));

    fs::remove_all(Pov());
    const std::vector<std::string> said = Export(kShiftG);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("OpenF -", 0), 0u) << said[0];
    EXPECT_EQ(dialogs.calls.back().title, "ERROR");
    EXPECT_EQ(platform::FreeFile(), 1) << "a file stayed open";
}

}  // namespace

namespace {

TEST_F(PovGenTest, AFullDiskLeavesTheOldSceneAndSaysWhy) {
    Load("yagi", ExampleDeck("yagi"));
    testsupport::FullDisk disk(Pov());
    const std::string old = "// the scene before\r\n";
    {
        std::ofstream(Pov() / "yagi.pov", std::ios::binary) << old;
    }
    disk.Fill();
    const std::vector<std::string> said = Export(kShiftG);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].starts_with("Write failed - ")) << said[0];
    EXPECT_NE(said[0].find("yagi.pov"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(Pov() / "yagi.pov"), old);
    EXPECT_EQ(disk.Names(), "yagi.pov");
}

// The exports the program names itself go through one safe write, the
// scene and the Touchstone file as the plot data: over another user's file
// the user may not write (0644) each is refused with the box naming its
// owner, and the file keeps its text; over one anyone may write (0666)
// each writes into it, so that it keeps its owner and inode, and leaves
// nothing beside it. As root, which can make the file another user's and
// export as a third.
TEST_F(PovGenTest, AnExportOverAnotherUsersFileKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file another user's";
    constexpr uid_t kOwner = 4321, kUser = 65534;
    Load("yagi", ExampleDeck("yagi"));
    struct Road {
        const char* name;
        std::string file;
        std::function<void()> write;
    };
    const Road roads[] = {
        {"the scene", "pov/yagi.pov", [this] { Export(kShiftG); }},
        {"the Touchstone file", SmithExportName(0, "yagi"), [] { ExportSmith(0); }},
        {"the plot data", kPlotFile, [] { WritePlotFile({"14.2 1 2"}); }},
    };
    const fs::path root = RunRoot().path();
    for (const fs::path& folder : {root, root / "pov", root / "plot"}) fs::permissions(folder, fs::perms::all);
    const std::string old = "the user's own\r\n";
    for (const Road& road : roads) {
        for (const mode_t mode : {0644, 0666}) {
            SCOPED_TRACE(std::string(road.name) + (mode == 0644 ? ", 0644" : ", 0666"));
            const fs::path file = root / road.file;
            { std::ofstream(file, std::ios::binary) << old; }
            ASSERT_EQ(chown(file.c_str(), kOwner, kOwner), 0);
            ASSERT_EQ(chmod(file.c_str(), mode), 0);
            struct stat before {};
            ASSERT_EQ(stat(file.c_str(), &before), 0);
            const std::optional<std::string> said = testsupport::TextOfCopyAs(kUser, [&] {
                fs::current_path(root);
                dialogs.calls.clear();
                road.write();
                std::string text;
                for (const std::string& message : dialogs.messages()) text += message + "\n";
                return text;
            });
            ASSERT_TRUE(said) << "the copy did not end well";
            const bool refused =
                said->find("You have no right to write the file: it belongs to the user of id 4321") != std::string::npos;
            EXPECT_EQ(refused, mode == 0644) << *said;
            EXPECT_EQ(testsupport::ReadFile(file) == old, mode == 0644) << testsupport::ReadFile(file);
            struct stat after {};
            ASSERT_EQ(stat(file.c_str(), &after), 0);
            EXPECT_EQ(after.st_uid, kOwner);
            EXPECT_EQ(after.st_ino, before.st_ino);
            for (const std::string& name : testsupport::FolderNames(file.parent_path()))
                EXPECT_EQ(name.find(".zemio-"), std::string::npos) << name;
            fs::remove(file);
        }
    }
    fs::permissions(root, fs::perms::owner_all);
}

}  // namespace
