// The Touchstone files against an independent reader and writer:
// scikit-rf (Debian's python3) reads every export of a real nec2c sweep
// taken through the program, and the program imports what scikit-rf
// writes. The same run leaves a picture of the chart for a person:
// <build>/test-output/smith_dipole_sweep.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "model/ui/FrmWir.h"
#include "platform/ui/PicBox.h"
#include "shell/EngineLoop.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"
#include "views/charts/ImChart.h"
#include "views/charts/lib/SmithGrid.h"
#include "views/charts/lib/SmithOverlay.h"
#include "views/charts/lib/Touchstone.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;
using looptest::Post;
using looptest::Send;

// A key of the running chart: into slot 0 as the window's key handler
// writes it (Send would mark the main loop as the one to wait).
std::function<void()> Key(int code) {
    return [code] { KeyQueue[0] = code; };
}
using looptest::Step;
using looptest::WaitsIn;

constexpr const char* kPython = "/usr/bin/python3";

// Reads each Touchstone file named on the command line (copied to .s1p,
// which this version wants) and writes "MHz Re(Z) Im(Z)" in ohm per point
// to the output file, a "file" line before each. Z files go through the
// Touchstone parser (Network refuses them); S files through Network, with
// Z worked out here from S and the reference.
constexpr const char* kReadScript = R"(
import shutil, sys
import numpy as np
import skrf
from skrf.io.touchstone import Touchstone
out = open(sys.argv[1], 'w')
for name in sys.argv[2:]:
    copy = name + '.s1p'
    shutil.copy(name, copy)
    t = Touchstone(copy)
    if t.parameter.lower() == 'z':
        f, z = t.get_sparameter_arrays()
        z = z[:, 0, 0] * float(t.resistance)
    else:
        n = skrf.Network(copy)
        f, s, z0 = n.f, n.s[:, 0, 0], n.z0[:, 0]
        z = z0 * (1 + s) / (1 - s)
    out.write('file %s\n' % name)
    for fi, zi in zip(f, z):
        out.write('%.12g %.12g %.12g\n' % (fi / 1e6, zi.real, zi.imag))
)";

// Writes one network of known points in each form, unit and reference
// asked for, into the folder given, and the points themselves
// ("MHz Re(Z) Im(Z)" in ohm) into expected.txt there.
constexpr const char* kWriteScript = R"(
import sys
import numpy as np
import skrf
folder = sys.argv[1]
exp = open(folder + '/expected.txt', 'w')
for form in ('ri', 'ma', 'db'):
    for unit in ('hz', 'mhz', 'ghz'):
        for z0 in (50, 75):
            f = skrf.Frequency(14.0, 14.35, 8, 'mhz')
            f.unit = unit
            z = np.array([30 + 5 * k + 1j * (-40 + 11 * k) for k in range(8)])
            s = (z - z0) / (z + z0)
            n = skrf.Network(frequency=f, s=s.reshape(8, 1, 1), z0=z0)
            name = 'skrf_%s_%s_%d' % (form, unit, z0)
            n.write_touchstone(name, dir=folder, form=form)
            exp.write('file %s.s1p %d\n' % (name, z0))
            for fk, zk in zip(f.f, z):
                exp.write('%.12g %.12g %.12g\n' % (fk / 1e6, zk.real, zk.imag))
)";

// A perfect match, a half reflection, an exact open and an exact short at
// 14.0 .. 14.3 MHz on 50 ohm, in the three forms.
constexpr const char* kEdgeScript = R"(
import sys
import numpy as np
import skrf
f = skrf.Frequency(14.0, 14.3, 4, 'mhz')
n = skrf.Network(frequency=f, s=np.array([0, 0.5, 1, -1], dtype=complex).reshape(4, 1, 1), z0=50)
for form in ('db', 'ma', 'ri'):
    n.write_touchstone('edge_' + form, dir=sys.argv[1], form=form)
)";

// Reflections of -6.9 dB around a perfect match at 14.0 .. 14.3 MHz on
// 50 ohm, in dB.
constexpr const char* kMatchedScript = R"(
import sys
import numpy as np
import skrf
f = skrf.Frequency(14.0, 14.3, 4, 'mhz')
n = skrf.Network(frequency=f, s=np.array([0.45, 0, 0.45j, -0.45]).reshape(4, 1, 1), z0=50)
n.write_touchstone('matched', dir=sys.argv[1], form='db')
)";

struct Point {
    double mhz;
    std::complex<double> z;
};

// "file <name> [extra]" headers, each followed by its points.
std::map<std::string, std::vector<Point>> ReadPoints(const fs::path& path,
                                                     std::map<std::string, int>* extra = nullptr) {
    std::map<std::string, std::vector<Point>> files;
    std::ifstream in(path);
    std::string line, current;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (line.rfind("file ", 0) == 0) {
            std::string word;
            int value = 0;
            fields >> word >> current >> value;
            files[current];
            if (extra) (*extra)[current] = value;
            continue;
        }
        // (strtod: scikit-rf's "nan" for a point without a value.)
        std::string mhz, re, im;
        fields >> mhz >> re >> im;
        Point p{std::strtod(mhz.c_str(), nullptr),
                {std::strtod(re.c_str(), nullptr), std::strtod(im.c_str(), nullptr)}};
        files[current].push_back(p);
    }
    return files;
}

bool RunPython(const std::string& script, const fs::path& scriptPath, std::vector<std::string> args) {
    std::ofstream(scriptPath) << script;
    args.insert(args.begin(), {kPython, scriptPath.string()});
    std::string error;
    const int pid = platform::StartProcess({args, "", ""}, error);
    EXPECT_NE(pid, 0) << error;
    EXPECT_TRUE(platform::WaitProcessFor(pid, 120000));
    return platform::ExitCode(pid) == 0;
}

bool HaveScikitRf() {
    std::string error;
    const int pid = platform::StartProcess({{kPython, "-c", "import skrf"}, "", ""}, error);
    return pid != 0 && platform::WaitProcessFor(pid, 60000) && platform::ExitCode(pid) == 0;
}

// The state an import starts from: no sweep, room for 100 steps, source 1,
// a 50 ohm reference.
void FreshImport() {
    ResetResults();
    NrSteps = SmithCnt = 0;
    MaxFreqSteps = 100;
    SrcSel = 1;
    RefImpedance = 50;
}

// A file the script wrote, whole.
std::string Written(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SmithSweepTest : public looptest::EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
        REQUIRE_TOOL(std::string("scikit-rf (python3-skrf) for ") + kPython, HaveScikitRf());
    }
};

// The five exports of a 14.00 .. 14.35 MHz sweep in 0.05 MHz steps, read
// back by scikit-rf: exact frequencies, impedances within the five
// characters of each value.
TEST_F(SmithSweepTest, ScikitRfReadsEveryExportOfARealSweep) {
    std::vector<Point> sweep;
    std::vector<std::string> exported;
    QImage picture;
    const std::string model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    std::vector<Step> steps = {
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return looptest::Shown(Gen::IfLoaded()); },
         [] {
             looptest::ClickGenerate(looptest::kSweep, [](Gen& dialog) {
                 dialog.TxtRes->setText("5");
                 dialog.TxtFr[0]->setText("14.00");
                 dialog.TxtFr[1]->setText("14.35");
                 dialog.TxtFr[2]->setText("0.05");
             });
         }},
        {"F11", [] { return WaitsIn(114) && OutLoaded == -1; }, Post(122)},
        {"export", [] { return WaitsIn(122); },
         [&] {
             for (int s = 1; s <= NrSteps; ++s)
                 sweep.push_back({FreqTab.StepFreq[s], {FreqTab.ZRe(s, 1), FreqTab.ZIm(s, 1)}});
             for (int form = 0; form <= kSmithGamForm; ++form) {
                 Sm::IfLoaded()->MnuExp_Click(form);
                 exported.push_back(SmithExportName(form, "dipole"));
             }
             dialogs.inputAnswers.push_back("2");
             KeyQueue[0] = 83;
         }},
        {"a point", [] { return WaitsIn(122); },
         [] {
             MousePt = {35, 25};
             KeyQueue[0] = 245;
         }},
    };
    for (int i = 0; i < 8; ++i)
        steps.push_back({"toward the generator", [] { return WaitsIn(122); }, Key(237)});
    steps.push_back({"picture", [] { return WaitsIn(122); },
                     [&] {
                         picture = Sm::IfLoaded()->grab().toImage();
                         Send(114);
                     }});
    steps.push_back(ExitWithYes([] { return WaitsIn(114); }));
    Run(model, std::move(steps));

    ASSERT_EQ(sweep.size(), 8u);
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(QStringLiteral(ZEMIO_BUILD_DIR "/test-output"));
    EXPECT_TRUE(picture.save(QStringLiteral(ZEMIO_BUILD_DIR "/test-output/smith_dipole_sweep.png")));
    EXPECT_EQ(exported, (std::vector<std::string>{"plot/dipole_Z11ri.txt", "plot/dipole_Z11ma.txt",
                                                  "plot/dipole_S11ma.txt", "plot/dipole_S11db.txt",
                                                  "plot/dipole.gam"}));
    EXPECT_TRUE(fs::exists(root / "plot/dipole.gam"));

    std::vector<std::string> args = {(root / "read.txt").string()};
    for (int form = 0; form < 4; ++form) args.push_back((root / exported[form]).string());
    ASSERT_TRUE(RunPython(kReadScript, root / "read.py", args));
    const auto files = ReadPoints(root / "read.txt");
    ASSERT_EQ(files.size(), 4u);
    for (const auto& [name, points] : files) {
        SCOPED_TRACE(name);
        ASSERT_EQ(points.size(), sweep.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i].mhz, 14.0 + 0.05 * i) << "frequencies are exact";
            EXPECT_DOUBLE_EQ(points[i].mhz, sweep[i].mhz);
            // Five characters keep about three significant digits of each value.
            EXPECT_NEAR(std::abs(points[i].z - sweep[i].z), 0, 0.01 * std::abs(sweep[i].z) + 0.05)
                << points[i].z << " against " << sweep[i].z;
        }
    }
}

// Files in every form, unit and reference that scikit-rf writes come in
// as the sweep with the network's points, and set the reference.
TEST(SmithScikitRf, ImportsWhatScikitRfWrites) {
    REQUIRE_TOOL(std::string("scikit-rf (python3-skrf) for ") + kPython, HaveScikitRf());
    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    ResetResults();
    MaxFreqSteps = 100;
    SrcSel = 1;
    ASSERT_TRUE(RunPython(kWriteScript, root / "write.py", {root.path().string()}));
    std::map<std::string, int> refs;
    const auto files = ReadPoints(root / "expected.txt", &refs);
    ASSERT_EQ(files.size(), 18u);
    for (const auto& [name, points] : files) {
        SCOPED_TRACE(name);
        RefImpedance = 50;
        NrSteps = SmithCnt = 4;
        ASSERT_TRUE(ImportSmith((root / name).string(), false, true));
        EXPECT_EQ(RefImpedance, refs[name]);
        ASSERT_EQ(NrSteps, static_cast<int>(points.size()));
        for (int i = 1; i <= NrSteps; ++i) {
            EXPECT_NEAR(FreqTab.StepFreq[i], points[i - 1].mhz, 1e-9);
            EXPECT_NEAR(FreqTab.ZRe(i, 1), points[i - 1].z.real(), 1e-6);
            EXPECT_NEAR(FreqTab.ZIm(i, 1), points[i - 1].z.imag(), 1e-6);
        }
    }
    EXPECT_TRUE(dialogs.messages().empty());
    RefImpedance = 50;
    NrSteps = SmithCnt = 0;
    ResetResults();
}

// scikit-rf writes the perfect match as -inf dB: it comes in at the chart's
// centre, the exact open at the open-circuit point, the short at the short.
// Regression: the readouts showed the open as "5e21 + j 0 ohm" and
// "( 5e21 // j 1e99 ohm )", the match as "S11 : 0 @ 90" and "( 50 // j 1e99
// ohm )". Infinite parts read "inf", a zero reflection has no angle.
TEST(SmithScikitRf, AMatchAnOpenAndAShortLandWhereTheyBelong) {
    REQUIRE_TOOL(std::string("scikit-rf (python3-skrf) for ") + kPython, HaveScikitRf());
    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    FreshImport();
    ASSERT_TRUE(RunPython(kEdgeScript, root / "edge.py", {root.path().string()}));
    const std::string text = Written(root / "edge_db.s1p");
    ASSERT_NE(text.find("-inf"), std::string::npos) << "the match is written as -inf dB:\n" << text;
    struct Place {
        double mag, angle;  // |S11| and its angle in degrees
        const char *readout, *series, *parallel;
    };
    const Place places[] = {{0, 0, "S11 : 0", "Imp. : 50 + j 0 ohm", " ( 50 // j inf ohm )"},
                            {0.5, 0, "S11 : 0.5 @ 0 \u00B0", "", ""},
                            {1, 0, "S11 : 1 @ 0 \u00B0", "Imp. : inf + j 0 ohm", " ( inf // j inf ohm )"},
                            {1, 180, "S11 : 1 @ 180 \u00B0", "Imp. : 0 + j 0 ohm", " ( 0 // j 0 ohm )"}};
    for (const char* form : {"db", "ma", "ri"}) {
        SCOPED_TRACE(form);
        NrSteps = SmithCnt = 0;
        ASSERT_TRUE(ImportSmith((root / ("edge_" + std::string(form) + ".s1p")).string(), false, true));
        ASSERT_EQ(NrSteps, 4);
        SmithPass pass;
        pass.points = SmithRows();
        pass.nrSteps = NrSteps;
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            double m, a;
            ZtoRho(FreqTab.ZRe(i, 1) / 50, FreqTab.ZIm(i, 1) / 50, m, a);
            EXPECT_NEAR(m, places[i - 1].mag, 1e-12);
            if (m > 0) EXPECT_NEAR(RhoAngle(a), places[i - 1].angle, 1e-9);
            pass.cur = i;
            SmithReadout readout;
            SmithOverlayItems(pass, readout);
            EXPECT_EQ(readout.r, places[i - 1].readout);
            if (*places[i - 1].series == '\0') continue;
            EXPECT_EQ(readout.z1a, places[i - 1].series);
            EXPECT_EQ(readout.z1b, places[i - 1].parallel);
        }
        EXPECT_EQ(FreqTab.ZRe(1, 1), 50) << "the match reads 50 + j0 ohm, not a short";
        EXPECT_GT(FreqTab.ZRe(3, 1), 1e15) << "the open is an open";
    }
    EXPECT_TRUE(dialogs.messages().empty());
    NrSteps = SmithCnt = 0;
    ResetResults();
}

// Regression: the -inf dB point of a perfect match stretched the line
// chart's reflection pane from 0 down to "-1.e5", flattening the -6.9 dB
// points onto its top line. The range comes from the finite points and
// the floor; the match is drawn at the bottom and reads "-inf".
TEST(SmithScikitRf, AMatchedPointKeepsTheReflectionRangeFinite) {
    REQUIRE_TOOL(std::string("scikit-rf (python3-skrf) for ") + kPython, HaveScikitRf());
    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    FreshImport();
    ASSERT_TRUE(RunPython(kMatchedScript, root / "matched.py", {root.path().string()}));
    const std::string text = Written(root / "matched.s1p");
    ASSERT_NE(text.find("-inf"), std::string::npos) << text;
    ASSERT_TRUE(ImportSmith((root / "matched.s1p").string(), false, true));
    ASSERT_EQ(NrSteps, 4);
    ImDisplay& s = ImState();
    ImReset(s);
    ChartGeometry(9000, 3000);
    const ImPicture picture = DrawImp(s);
    const double lo = s.CurveLo[7], hi = s.CurveHi[7];
    EXPECT_EQ(lo, -100) << "the -60 dB floor on the scale's 1-2-5 steps";
    EXPECT_EQ(hi, -5) << "above the -6.9 dB points";
    std::vector<double> drawn;
    for (const ChartItem& item : picture.Box[1])
        if (item.kind == ChartItem::Circle) drawn.push_back(lo + item.y1 / DrwScaleY * (hi - lo));
    ASSERT_EQ(drawn.size(), 4u);
    const double own = 20 * std::log10(0.45);
    for (const int i : {0, 2, 3}) EXPECT_NEAR(drawn[static_cast<std::size_t>(i)], own, 1e-6) << i;
    EXPECT_DOUBLE_EQ(drawn[1], lo) << "the match at the bottom";
    for (const ChartItem& item : picture.Box[1])
        if (item.kind == ChartItem::Text && !item.text.empty() && (std::isdigit(item.text.back()) != 0))
            EXPECT_GE(Val(item.text), lo) << item.text;
    s.CursorStep = 2;
    EXPECT_EQ(DrawImp(s).Lab[4].text, "-inf ");
    EXPECT_TRUE(dialogs.messages().empty());
    NrSteps = SmithCnt = 0;
    ResetResults();
}

// Values that give no impedance are left out with one message; an infinite
// impedance is the open circuit.
TEST(SmithTouchstone, NotANumberAndInfinityReadAsWhatTheyMean) {
    struct Case {
        const char* line;
        bool kept;
        double r, x;  // normalised
    };
    const Case cases[] = {
        {"# MHz S DB R 50", true, 0, 0},   {"14 -inf 0", true, 1, 0},   {"14 -INF 33", true, 1, 0},
        {"14 inf 0", false, 0, 0},          {"14 nan 0", false, 0, 0},   {"14 0 nan", false, 0, 0},
        {"# MHz S MA R 50", true, 0, 0},   {"14 1 0", true, kOpenResistance, 0},
        {"14 0.5 inf", false, 0, 0},        {"nan 0.5 0", false, 0, 0}, {"# MHz Z RI R 50", true, 0, 0},
        {"14 +Infinity 3", true, kOpenResistance, 0}, {"14 -inf 0", false, 0, 0},
        {"# MHz Z MA R 50", true, 0, 0},   {"14 inf 45", true, kOpenResistance, 0}, {"14 2 inf", false, 0, 0},
    };
    std::vector<std::string> lines;
    std::vector<const Case*> kept;
    int skipped = 0;
    for (const Case& c : cases) {
        lines.push_back(c.line);
        if (c.line[0] == '#') continue;
        if (c.kept)
            kept.push_back(&c);
        else
            ++skipped;
    }
    const SmithFileRead read = ReadTouchstone(lines, 50);
    EXPECT_EQ(read.skipped, skipped);
    ASSERT_EQ(read.rows.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i]->line);
        EXPECT_DOUBLE_EQ(read.rows[i].r, 50 * kept[i]->r);
        EXPECT_NEAR(read.rows[i].x, 50 * kept[i]->x, 1e-9);
    }
    const SmithFileRead gam = ReadGam({"50", "14", "0.5", "nan", "14.1", "1", "0"}, 50);
    EXPECT_EQ(gam.skipped, 1);
    ASSERT_EQ(gam.rows.size(), 1u);
    EXPECT_EQ(gam.rows[0].r, 50 * kOpenResistance);

    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    ResetResults();
    MaxFreqSteps = 100;
    SrcSel = 1;
    RefImpedance = 50;
    std::ofstream(root / "some.txt") << "# MHz S DB R 50\n14 nan 0\n14.1 -inf 0\n";
    ASSERT_TRUE(ImportSmith((root / "some.txt").string(), false, true));
    EXPECT_EQ(SmithCnt, 1);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("1 data point(s) skipped"), std::string::npos) << dialogs.messages()[0];
    NrSteps = SmithCnt = 0;
    ResetResults();
}

// A step the results hold no value for (nec2c's -NAN) is written as
// "nan", which scikit-rf and the program's own import take as a point
// without a value; the steps beside it keep theirs, and the user is told.
TEST(SmithScikitRf, StepsWithoutAValueAreWrittenAsNan) {
    REQUIRE_TOOL(std::string("scikit-rf (python3-skrf) for ") + kPython, HaveScikitRf());
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<SmithPoint> rows;  // row 0 is not written
        const char* note;
    };
    const Case cases[] = {
        {"one among good ones",
         {{}, {140, 30, -20}, {142, kNan, kNan}, {144, 75, 10}},
         "1 of 3 points have no value in the results: written as nan (no value to a reader)."},
        {"all", {{}, {140, kNan, kNan}, {142, kNan, kNan}}, "2 of 2 points have no value"},
        {"none", {{}, {140, 30, -20}}, ""},
    };
    testsupport::TempRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string note = NoValueNote(c.rows);
        EXPECT_EQ(note.substr(0, std::string(c.note).size()), c.note) << note;
        std::vector<std::string> args{(root / "read.txt").string()};
        for (int form = 0; form <= kSmithGamForm; ++form) {
            SCOPED_TRACE(form);
            const std::vector<std::string> lines = SmithExportLines(form, c.rows, 50);
            const SmithFileRead read = form == kSmithGamForm ? ReadGam(lines, 50) : ReadTouchstone(lines, 50);
            EXPECT_EQ(read.error, "");
            std::size_t good = 0;
            for (std::size_t i = 1; i < c.rows.size(); ++i) {
                if (std::isnan(c.rows[i].r)) continue;
                ASSERT_LT(good, read.rows.size());
                EXPECT_NEAR(read.rows[good].r, c.rows[i].r, 0.5);
                EXPECT_NEAR(read.rows[good++].x, c.rows[i].x, 0.5);
            }
            EXPECT_EQ(read.rows.size(), good);
            EXPECT_EQ(read.skipped, static_cast<int>(c.rows.size() - 1 - good));
            if (form == kSmithGamForm) continue;
            // Both columns, so that no reader of one column alone takes it for a value.
            for (std::size_t i = 1; i < c.rows.size(); ++i)
                if (std::isnan(c.rows[i].r)) {
                    std::istringstream fields(lines[i]);
                    std::string freq, a, b;
                    fields >> freq >> a >> b;
                    EXPECT_EQ(a + " " + b, "nan nan") << lines[i];
                }
            const fs::path file = root / ("form" + std::to_string(form) + ".txt");
            std::ofstream out(file);
            for (const std::string& line : lines) out << line << "\n";
            args.push_back(file.string());
        }
        ASSERT_TRUE(RunPython(kReadScript, root / "read.py", args));
        const auto files = ReadPoints(root / "read.txt");
        ASSERT_EQ(files.size(), 4u);
        for (const auto& [name, points] : files) {
            SCOPED_TRACE(name);
            ASSERT_EQ(points.size(), c.rows.size() - 1);
            for (std::size_t i = 0; i < points.size(); ++i) {
                const SmithPoint& row = c.rows[i + 1];
                EXPECT_DOUBLE_EQ(points[i].mhz, row.freq);
                if (std::isnan(row.r)) {
                    EXPECT_TRUE(std::isnan(points[i].z.real())) << points[i].z;
                    continue;
                }
                EXPECT_NEAR(std::abs(points[i].z - std::complex<double>(row.r, row.x)), 0, 0.5) << points[i].z;
            }
        }
    }
}

}  // namespace
