// Typing into the editor's frames as a person does: xdotool clicks each
// box and types at 200 ms a key through the X server while the editor's
// loop runs. Every value holds ".", "-" or "e", the digit 3, the command
// letters x y z e n t s w (taken back again where a box takes a number
// only), and is edited with Ctrl+A, Home, Del, End and BackSpace; the test
// then finds exactly the typed value stored and nothing else of the model
// or the view changed. One box stands for each way a
// frame takes a value (moving a wire end, an editable list, a checked
// whole number, a source part, a load value taken at every key, the
// frequency, a ground value, the comment box and a wire-grid cell).
// Pictures of each frame are saved to <build>/test-output/cad_frame_*.png.
// Each step waits until xdotool has ended and every key it sent has come
// in. The X pointer and keyboard focus are shared, so it runs alone; the
// display repeats no key meanwhile, as xdotool held up on a busy machine
// holds a key down.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "editors/geometry/Cad.h"
#include "editors/geometry/CadFields.h"
#include "editors/geometry/CadFrames.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "tests/support/KeysIn.h"
#include "tests/support/NoKeyRepeat.h"
#include "tests/support/TestRoot.h"

namespace {

const char* const kLetters = "xyzentsw";

using Command = std::vector<std::string>;  // one xdotool run
using Commands = std::vector<Command>;

Commands At(const QWidget* widget, QPoint local) {
    const QPoint p = widget->mapToGlobal(local);
    return {{"mousemove", std::to_string(p.x()), std::to_string(p.y()), "click", "1"}};
}

Commands Click(const QWidget* widget) { return At(widget, widget->rect().center()); }

// What typing value into a box sends: the old text selected and replaced
// by "3" and the value, the "3" taken out again with Home and Del, a "7"
// typed at the end and taken back with BackSpace, then the letters (taken
// back with BackSpace too, unless they stay: a value box takes one number
// only), then the key that takes the text over ("" none). xdotool's type
// takes the rest of its arguments as text, so each part is a run of its own.
Commands Typing(const std::string& value, const std::string& take, bool selectAll = true,
                bool lettersStay = false) {
    Commands runs;
    if (selectAll) runs.push_back({"key", "--delay", "200", "ctrl+a"});
    runs.push_back({"type", "--delay", "200", "3" + value});
    runs.push_back({"key", "--delay", "200", "Home", "Delete", "End"});
    runs.push_back({"type", "--delay", "200", "7"});
    runs.push_back({"key", "--delay", "200", "BackSpace"});
    runs.push_back({"type", "--delay", "200", kLetters});
    if (!lettersStay) {
        Command back{"key", "--delay", "200"};
        back.insert(back.end(), std::string(kLetters).size(), "BackSpace");
        runs.push_back(back);
    }
    if (!take.empty()) runs.push_back({"key", take});
    return runs;
}

Commands Join(Commands a, const Commands& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The model as the test compares it.
struct Model {
    std::vector<double> wires, sources, loads, lines;
    double freq, sig, epsr;
    int wirCnt, srcCnt, ldCnt, tlCnt, gndType;

    static Model Take() {
        Model m;
        for (int i = 1; i <= WirCnt; ++i)
            m.wires.insert(m.wires.end(),
                           {WireTab.X1[i], WireTab.Y1[i], WireTab.Z1[i], WireTab.X2[i], WireTab.Y2[i],
                            WireTab.Z2[i], WireTab.Rad[i], double(WireTab.Tag[i]), double(WireTab.Segs[i])});
        for (int i = 1; i <= SrcCnt; ++i)
            m.sources.insert(m.sources.end(), {double(SrcTab.Type[i]), double(SrcTab.Tag[i]),
                                               double(SrcTab.Seg[i]), SrcTab.VRe[i], SrcTab.VIm[i]});
        for (int i = 1; i <= LdCnt; ++i)
            m.loads.insert(m.loads.end(),
                           {double(LoadTab.Type[i]), double(LoadTab.Tag[i]), double(LoadTab.Seg1[i]),
                            double(LoadTab.Seg2[i]), LoadTab.V1[i], LoadTab.V2[i], LoadTab.V3[i]});
        for (int i = 1; i <= TlCnt; ++i)
            m.lines.insert(m.lines.end(), {double(TlTab.Z0[i]), double(TlTab.Tag1[i]), double(TlTab.Seg1[i]),
                                           double(TlTab.Tag2[i]), double(TlTab.Seg2[i]), TlTab.Len[i]});
        m.freq = Freq;
        m.sig = Sig;
        m.epsr = Epsr;
        m.wirCnt = WirCnt;
        m.srcCnt = SrcCnt;
        m.ldCnt = LdCnt;
        m.tlCnt = TlCnt;
        m.gndType = GndType;
        return m;
    }
    bool operator==(const Model&) const = default;
};

void SetWire(int i, VecXYZ a, VecXYZ b, int tag, int segs, double rad) {
    CadCore::SetEnd(a, i, 1);
    CadCore::SetEnd(b, i, 2);
    WireTab.Tag[i] = tag;
    WireTab.Segs[i] = segs;
    WireTab.Rad[i] = rad;
}

void SaveFrame(Cad& cad, const std::string& name) {
    QDir().mkpath(QStringLiteral(ZEMIO_BUILD_DIR "/test-output"));
    cad.grab().save(QString::fromStdString(ZEMIO_BUILD_DIR "/test-output/cad_frame_" + name + ".png"));
}

TEST(CadKeys, TypedValuesLandExactlyAndDriveNothingElse) {
    const std::string xdotool = platform::FindProgram("xdotool");
    ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (apt-get install xdotool)";
    const testsupport::NoKeyRepeat noRepeat;
    ASSERT_TRUE(noRepeat.Off()) << "the display's key repeat could not be switched off";
    testsupport::TempRoot root{true};
    RootDir = root.path().string() + "/";
    platform::ScriptedDialogs dialogs;
    ResetMailbox();
    ResetModelTables();
    LengthUnit = 0;
    RadiusUnit = 0;
    WireTab.resize(8);
    WirCap = 8;
    WirCnt = 2;
    SetWire(1, {0, -1.5, 1}, {0, 1.5, 1}, 1, 5, 0.001);
    SetWire(2, {0.5, -1.5, 1}, {0.5, 1.5, 1}, 2, 5, 0.00123456789);
    SrcCnt = 1;
    SrcTab.Type[1] = 0;
    SrcTab.Tag[1] = 1;
    SrcTab.Seg[1] = 2;
    SrcTab.VRe[1] = 1;
    SrcTab.VIm[1] = 0.123456789;
    LdCnt = 1;
    LoadTab.Type[1] = 0;
    LoadTab.Tag[1] = 2;
    LoadTab.Seg1[1] = LoadTab.Seg2[1] = 3;
    LoadTab.V1[1] = 10;
    LoadTab.V2[1] = 2e-6;
    LoadTab.V3[1] = 0;
    TlCnt = 1;
    TlTab.Z0[1] = 50;
    TlTab.Tag1[1] = 1;
    TlTab.Seg1[1] = 1;
    TlTab.Tag2[1] = 2;
    TlTab.Seg2[1] = 1;
    TlTab.Len[1] = 0.5;
    ModSize = 3;
    Tol = 1e-4;
    Freq = 14;
    GndType = 2;
    Sig = 0.0123;
    Epsr = 7.7;
    PatKind = 0;

    Cad& cad = Cad::Load();
    cad.ShowNormal();
    cad.activateWindow();
    cad.Core().NoAutoSeg = true;
    CadFrames& f = cad.Frames();
    Model expected;
    std::string comment;
    int theta = 0, phi = 0;
    bool ends = false, segs = false;

    int xdo = 0;       // the running xdotool
    Commands pending;  // the runs still to start, in order
    const testsupport::KeyReleases released;
    int sent = 0;  // the keys of every run started so far
    const auto start = [&] {
        sent += testsupport::KeysSent(pending.front());
        std::vector<std::string> argv{xdotool};
        argv.insert(argv.end(), pending.front().begin(), pending.front().end());
        pending.erase(pending.begin());
        std::string error;
        xdo = platform::StartProcess({argv, "", ""}, error);
        ASSERT_NE(xdo, 0) << error;
    };
    const auto run = [&](const Commands& runs) {
        pending = runs;
        start();
    };
    const auto type = [&](int objType) { run(Click(cad.CmdTyp[objType])); };
    // The check after each box: the model as expected, the view and the
    // drawing options as they were, the value shown.
    const auto check = [&](const char* box) {
        SCOPED_TRACE(box);
        const Model now = Model::Take();
        EXPECT_EQ(now.wires, expected.wires);
        EXPECT_EQ(now.sources, expected.sources);
        EXPECT_EQ(now.loads, expected.loads);
        EXPECT_EQ(now.lines, expected.lines);
        EXPECT_EQ(now.freq, expected.freq);
        EXPECT_EQ(now.sig, expected.sig);
        EXPECT_EQ(now.epsr, expected.epsr);
        EXPECT_EQ(now.wirCnt, 2);
        EXPECT_EQ(now.srcCnt, 1);
        EXPECT_EQ(now.ldCnt, 1);
        EXPECT_EQ(now.tlCnt, 1);
        EXPECT_EQ(cad.Core().ViewPlane, 0);
        EXPECT_EQ(cad.Core().ViewTheta, theta);
        EXPECT_EQ(cad.Core().ViewPhi, phi);
        EXPECT_EQ(cad.Core().Ends, ends);
        EXPECT_EQ(cad.Core().Segs, segs);
        EXPECT_FALSE(cad.Core().WireNr);
        EXPECT_FALSE(cad.Core().TagNr);
        EXPECT_FALSE(cad.Core().Ld5);
        EXPECT_EQ(cad.Comment(), comment);
    };
    const std::string typed = kLetters;
    std::vector<std::function<void()>> steps{
        [&] {
            // A view other than the reset one, so that Home would show.
            cad.Core().ViewTheta = theta = 60;
            cad.Core().ViewPhi = phi = 300;
            ends = cad.Core().Ends;
            segs = cad.Core().Segs;
            cad.Core().CurWire = 1;
            cad.Core().SetCon(1, 3);
            expected = Model::Take();
            run({{"windowfocus", "--sync", std::to_string(cad.winId())}});
            KeyQueue[0] = 13;
        },
        [&] {
            SaveFrame(cad, "1_wire");
            // A wire end: moved on Enter.
            run(Join(Click(cad.Txt[1]), Typing("-6.25", "Return")));
        },
        [&] {
            expected.wires[1] = -6.25;
            check("Txt(1)");
            EXPECT_EQ(cad.Txt[1]->text(), QStringLiteral("-6.25"));
            // The radius list: typed millimetres, taken when left.
            run(Join(Click(f.CmbRad), Typing("2.5e-1", "Tab")));
        },
        [&] {
            expected.wires[6] = RadIn("2.5e-1");
            check("CmbRad");
            type(2);
        },
        [&] {
            SaveFrame(cad, "2_sources");
            // A checked whole number: the source's segment.
            run(Join(Click(f.TxtEXs), Typing("3", "Return")));
        },
        [&] {
            expected.sources[2] = 3;
            check("TxtEXs");
            // The real part alone changes; the imaginary part keeps all its digits.
            run(Join(Click(f.TxtUI[0]), Typing("-2.5", "Tab")));
        },
        [&] {
            expected.sources[3] = -2.5;
            check("TxtUI(0)");
            type(3);
        },
        [&] {
            SaveFrame(cad, "3_loads");
            // "L (uH)" is taken at every key.
            run(Join(Click(f.TxtRLC[2]), Typing("1.5", "Tab")));
        },
        [&] {
            expected.loads[5] = 1.5 * LoadTypeUnits(0).factor[1];
            check("TxtRLC(2)");
            type(4);
        },
        [&] {
            SaveFrame(cad, "4_lines");
            type(5);
        },
        [&] {
            SaveFrame(cad, "5_frequency");
            run(Join(Click(cad.TxtFR[0]), Typing("3.5e1", "Return")));
        },
        [&] {
            expected.freq = 35;
            check("TxtFR(0)");
            type(6);
        },
        [&] {
            SaveFrame(cad, "6_ground");
            run(Join(Click(f.TxtGN[0]), Typing("3.5e-2", "Tab")));
        },
        [&] {
            expected.sig = 0.035;
            check("TxtGN(0)");
            type(0);
        },
        [&] {
            SaveFrame(cad, "0_comment");
            // The comment takes every key as text.
            run(Join(Click(f.TxtCM), Typing("-3.5e-2 dipole", "", true, true)));
        },
        [&] {
            comment = "-3.5e-2 dipole" + typed;
            check("TxtCM");
            // A cell of the wire grid: X-1 of wire 2, written back when the
            // grid is left.
            QTableWidget* table = cad.GrdE->Table();
            const QRect cell = table->visualItemRect(table->item(2, 3));
            run(Join(At(table->viewport(), cell.center()), Typing("-1.25e-1", "Return", false)));
        },
        [&] {
            EXPECT_EQ(cad.GrdE->TextMatrix(2, 3), QStringLiteral("-1.25e-1"));
            type(1);
        },
        [&] {
            expected.wires[9] = -0.125;
            check("grid X-1");
            // The picture still takes the command keys.
            run(Join(At(cad.Pic, {5, 5}), {{"key", "x"}}));
        },
        [&] {
            EXPECT_EQ(cad.Core().ViewPlane, 1);
            // Alt+C on the picture is the editor's "connect", not the Create menu.
            run({{"key", "alt+c"}});
        },
        [&] { EXPECT_EQ(QApplication::activePopupWidget(), nullptr); },
    };
    std::size_t next = 0;
    QElapsedTimer idle;
    idle.start();
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (xdo != 0) {
            if (!platform::ProcessEnded(xdo)) return;
            xdo = 0;
            if (!pending.empty()) return start();
            idle.restart();
        }
        if (released.Count() < sent) {
            if (idle.elapsed() < 60000) return;
            ADD_FAILURE() << released.Count() << " of " << sent << " keys came in";
            sent = released.Count();
        }
        if (!Cad::IfLoaded() || !cad.Waiting() || KeyQueue[0] != 0 || KeyQueue[1] != 0) {
            idle.restart();
            return;
        }
        if (idle.elapsed() < 300) return;
        if (next < steps.size()) {
            steps[next++]();
        } else {
            dialogs.msgAnswers.assign({platform::AnsNo});
            KeyQueue[0] = 27;
        }
        idle.restart();
    });
    timer.start();
    int mode = 0;
    cad.DisWed(mode);
    EXPECT_EQ(next, steps.size());
}

}  // namespace
