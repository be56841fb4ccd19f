// The matching tools end to end, as a user works them: a plain Generate
// run, F10, a network or a stub chosen and handed over, Generate again; the
// real main loop runs nec2c through the engine adapter, and the impedance
// the main window then shows must be what the rig wants. The antenna's own
// impedance comes from nec2c's listing of the bare deck, read here; which
// solutions to try is decided from it, never from the program's results.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <complex>
#include <map>
#include <sstream>

#include "shell/EngineLoop.h"
#include "shell/lib/Cells.h"
#include "tools/matching/lib/StubMath.h"
#include "support/Tools.h"
#include "support/TypedBoxWalk.h"

using namespace looptest;

namespace {

using cd = std::complex<double>;

std::string Deck(double freq, bool ground) {
    std::ostringstream d;
    d << "CM dipole\r\nCE\r\n";
    if (ground)
        d << "GW 1 21 0 -5.025 2 0 5.025 2 0.001\r\nGE 1\r\nGN 1\r\n";
    else
        d << "GW 1 21 0 -5.025 10 0 5.025 10 0.001\r\nGE 0\r\n";
    d << "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 " << freq << " 0\r\nXQ 0\r\nEN\r\n";
    return d.str();
}

// Source 1's impedance in nec2c's own listing.
cd OwnImpedance(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("ANTENNA INPUT PARAMETERS") == std::string::npos) continue;
        for (int header = 0; header < 3; ++header) std::getline(in, line);
        std::istringstream row(line);
        double tag, seg, vr, vi, ir, ii, zr, zi;
        if (row >> tag >> seg >> vr >> vi >> ir >> ii >> zr >> zi) return {zr, zi};
    }
    return {};
}

// The impedance "R + j X" or "R - j X" the main window shows.
cd ShownImpedance() {
    std::istringstream in(M::IfLoaded()->TxtImp->text().toStdString());
    double r = 0, x = 0;
    std::string sign, j;
    in >> r >> sign >> j >> x;
    return {r, sign == "-" ? -x : x};
}

double Swr(cd z) {
    const double rho = std::abs((z - 50.0) / (z + 50.0));
    return (1 + rho) / (1 - rho);
}

// One element to hand over and what must follow.
struct Choice {
    std::string what;
    std::function<void()> set;  // fills the window's boxes and lists
    double maxSwr = 0;          // 0: the run must only succeed
    bool refused = false;       // the hand-over says "No solution possible"
    bool network = false;
};

struct Outcome {
    std::string what;
    cd z;
    double maxSwr;
    bool network, present;
};

class MatchingLoopTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
    }

    cd Bare(const std::string& deck) { return OwnImpedance(OwnListing(deck)); }

    static std::vector<Choice> Networks() {
        std::vector<Choice> c;
        for (const auto& [qCoil, qCap, tol] : {std::tuple{"0", "0", 1.01}, std::tuple{"250", "1000", 1.05}}) {
            for (int k = 1; k <= 6; ++k) {
                c.push_back({"network " + std::to_string(k) + " Q " + qCoil,
                             [=, qCoil = std::string(qCoil), qCap = std::string(qCap)] {
                                 FrmNet& w = *FrmNet::IfLoaded();
                                 w.Control<QLineEdit>("TxtQcoil")->setText(QString::fromStdString(qCoil));
                                 w.Control<QLineEdit>("TxtQcapa")->setText(QString::fromStdString(qCap));
                                 w.Control<QComboBox>("CmbTyp")->setCurrentIndex(k);
                             },
                             tol, false, true});
            }
        }
        return c;
    }

    // The stub window's settings for the bare antenna z (the window takes
    // the impedance of the last run, which may have had an element), a
    // kind, line 2 and solution.
    static std::function<void()> StubSet(cd z, int kind, int z2, int ab) {
        return [=] {
            if (FrmNet* net = FrmNet::IfLoaded()) net->Control<QPushButton>("CmdStb")->click();
            FrmStb& w = *FrmStb::IfLoaded();
            w.Control<QLineEdit>("TxtZant(1)")->setText(QString::number(z.real()));
            w.Control<QLineEdit>("TxtZant(2)")->setText(QString::number(z.imag()));
            w.Control<QComboBox>("CmbTyp")->setCurrentIndex(kind);
            w.Control<QLineEdit>("TxtZ0(2)")->setText(QString::number(z2));
            w.Control<QLineEdit>("TxtVF(2)")->setText("0.66");
            w.Control<QComboBox>("CmbAB")->setCurrentIndex(ab);
        };
    }

    // Stub and section solutions for the antenna z at freq MHz; those with
    // L1 below a hundredth wavelength are left out (their wire hangs
    // centimetres from the feed segment, and the coupling decides).
    static std::vector<Choice> Stubs(cd z, double freq, std::vector<int> stubZ, std::vector<int> sectZ) {
        std::vector<Choice> c;
        auto add = [&](int kind, int z2, int ab) {
            StubIn in;
            in.kind = kind, in.ra = z.real(), in.xa = z.imag(), in.z2 = z2, in.vf2 = 0.66, in.freq = freq;
            const StubAngles a = kind == kSection ? GetSect(in) : getstub(in);
            const std::string what = (kind == kSection ? "section " : "stub ") + std::to_string(z2) +
                                     " solution " + std::to_string(ab);
            if (a.none) {
                c.push_back({what, StubSet(z, kind, z2, ab), 0, true});
                return;
            }
            if (LineMetres(a.l1[(ab - 1) % 2], 0.66, freq) / 0.66 < 299.8 / freq / 100) return;
            c.push_back({what, StubSet(z, kind, z2, ab), 1.1});
        };
        for (int z2 : stubZ)
            for (int ab = 1; ab <= 4; ++ab) add(kParallelStub, z2, ab);
        for (int z2 : sectZ)
            for (int ab = 1; ab <= 2; ++ab) add(kSection, z2, ab);
        return c;
    }

    // The session: a plain run, F10, every choice in turn (each handed
    // over and run, the window coming back after the run), then Exit and a
    // plain F7 again, whose impedance must be the bare antenna's.
    void Session(const std::string& name, const std::string& deck, const std::vector<Choice>& choices,
                 cd bare) {
        root.write("models/" + name + ".nec", deck);
        const fs::path out = root / ("out/" + name + ".out");
        fs::file_time_type last;
        std::vector<Outcome> outcomes;
        bool expectRun = false;
        const Choice* pending = nullptr;
        // The run's results are in once the loop has waited, with the
        // matching window back, for a while without anything changing.
        QElapsedTimer settled;
        auto ranAgain = [&] {
            const bool idle = fs::exists(out) && fs::last_write_time(out) != last &&
                              !Shown(Gen::IfLoaded()) && KeyQueue[0] == 0 && KeyQueue[1] == 0 &&
                              MatchTool > 0 && OutLoaded == -1 && WirCnt > 0;
            if (!idle) {
                settled.invalidate();
                return false;
            }
            if (!settled.isValid()) settled.start();
            return settled.elapsed() > 300;
        };
        auto record = [&] {
            if (!pending || pending->refused) return;
            bool present = false;
            for (const std::string& line : DeckView.LstEnvi) present |= line == "MATCHING NETWORK PRESENT";
            outcomes.push_back({pending->what, ShownImpedance(), pending->maxSwr, pending->network, present});
        };
        std::vector<Step> steps = {
            {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
            {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
            {"bare results", [] { return WaitsIn(114) && OutLoaded == -1; }, Post(121)},
        };
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const Choice* choice = &choices[i];
            steps.push_back(
                {choice->what,
                 [&, i] {
                     if (i == 0) return Shown(FrmNet::IfLoaded()) && KeyQueue[0] == 0;
                     return expectRun ? ranAgain() : KeyQueue[0] == 0 && MatchTool > 0;
                 },
                 [&, choice] {
                     record();
                     pending = choice;
                     expectRun = !choice->refused;
                     last = fs::last_write_time(out);
                     choice->set();
                     CodeWindow* w = FrmNet::IfLoaded() ? static_cast<CodeWindow*>(FrmNet::IfLoaded())
                                                        : FrmStb::IfLoaded();
                     dialogs.msgAnswers.push_back(platform::AnsOk);
                     w->Control<QPushButton>("CmdGen")->click();
                     dialogs.msgAnswers.clear();
                     if (choice->refused) {
                         const auto m = dialogs.messages();
                         EXPECT_EQ(m.empty() ? "" : m.back(), "No solution possible")
                             << choice->what << " L1a "
                             << FrmStb::IfLoaded()->Control<QLineEdit>("TxtL1a")->text().toStdString()
                             << " kind " << FrmStb::IfLoaded()->Control<QComboBox>("CmbTyp")->currentIndex()
                             << " ab " << FrmStb::IfLoaded()->Control<QComboBox>("CmbAB")->currentIndex();
                     }
                 }});
            if (!choice->refused)
                steps.push_back({choice->what + ", Generate", [] { return Shown(Gen::IfLoaded()); },
                                 [] { ClickGenerate(kOriginalFile); }});
        }
        steps.push_back({"Exit", [&] { return expectRun ? ranAgain() : KeyQueue[0] == 0 && MatchTool > 0; },
                         [&] {
                             record();
                             last = fs::last_write_time(out);
                             FrmStb* stb = FrmStb::IfLoaded();
                             CodeWindow* w = stb ? static_cast<CodeWindow*>(stb) : FrmNet::IfLoaded();
                             w->Control<QPushButton>("CmdExit")->click();
                         }});
        steps.push_back({"plain F7", [] { return WaitsIn(114); }, Post(118)});
        steps.push_back(
            {"plain Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }});
        cd plain;
        steps.push_back(ExitWithYes([&] {
            if (!(WaitsIn(114) && fs::last_write_time(out) != last)) return false;
            plain = ShownImpedance();
            return true;
        }));
        Run((root / ("models/" + name + ".nec")).string(), std::move(steps));
        for (const std::string& m : dialogs.messages())
            EXPECT_TRUE(m == "No solution possible" || m.rfind("Althoug", 0) == 0 ||
                        m.rfind("Do you want to exit", 0) == 0)
                << m;

        EXPECT_NEAR(plain.real(), bare.real(), 0.01 * std::abs(bare) + 0.1);
        EXPECT_NEAR(plain.imag(), bare.imag(), 0.01 * std::abs(bare) + 0.1);
        std::size_t expected = 0;
        for (const Choice& c : choices) expected += !c.refused;
        EXPECT_EQ(outcomes.size(), expected);
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(name + ": " + o.what);
            EXPECT_GT(o.z.real(), 0);
            if (o.maxSwr > 0) EXPECT_LE(Swr(o.z), o.maxSwr) << o.z;
            if (o.network) EXPECT_TRUE(o.present);
        }
    }
};

}  // namespace

TEST_F(MatchingLoopTest, NetworksStubsAndSectionsInFreeSpace) {
    for (double freq : {13.0, 13.6, 14.8}) {
        const std::string deck = Deck(freq, false);
        const cd bare = Bare(deck);
        ASSERT_GT(bare.real(), 1) << freq;
        std::vector<Choice> choices = Networks();
        for (Choice& c : Stubs(bare, freq, {50, 75}, {35, 75, 100})) choices.push_back(std::move(c));
        if (freq == 13.6) choices.push_back({"series stub", StubSet(bare, kSeriesStub, 50, 3), 0});
        const std::string name = "fs" + std::to_string(static_cast<int>(freq * 10));
        Session(name, deck, choices, bare);
        UnloadAllWindows();
        FreshStart(root.path().string() + "/");
    }
}

TEST_F(MatchingLoopTest, StubsAndSectionsOverPerfectGround) {
    const std::string deck = Deck(14.2, true);
    const cd bare = Bare(deck);
    ASSERT_GT(bare.real(), 1);
    Session("gnd", deck, Stubs(bare, 14.2, {50, 75}, {25, 100}), bare);
}

// Lengths and velocity factors typed into the stub window reach the run's
// deck exactly (each length over its line's velocity factor, as the
// hand-over puts it on the TL card); the refused texts typed before them
// change nothing, and nec2c runs the deck with the stub.
TEST_F(MatchingLoopTest, TypedStubLengthsReachTheRunDeck) {
    root.write("models/typed.nec", Deck(14.2, false));
    const fs::path out = root / "out/typed.out";
    fs::file_time_type last;
    QElapsedTimer settled;
    std::string deck, listing;
    std::vector<Step> steps = {
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
        {"bare results", [] { return WaitsIn(114) && OutLoaded == -1; }, Post(121)},
        {"the stub", [] { return Shown(FrmNet::IfLoaded()) && KeyQueue[0] == 0; },
         [&] {
             FrmNet::IfLoaded()->Control<QPushButton>("CmdStb")->click();
             FrmStb& w = *FrmStb::IfLoaded();
             testsupport::ShowActive(w);
             const auto box = [&w](const char* name) {
                 return w.Control<QLineEdit>(QString::fromLatin1(name));
             };
             testsupport::WalkBox(dialogs, box("TxtVF(1)"), "Line (antenna to stub) VF", {"0", "1.5"}, "0.5");
             testsupport::WalkBox(dialogs, box("TxtVF(2)"), "Stub (L2) VF", {"-0.5"}, "0.5");
             w.Control<QComboBox>("CmbAB")->setCurrentIndex(1);
             ASSERT_NE(box("TxtL1a")->text().toStdString(), "None");
             testsupport::WalkBox(dialogs, box("TxtL1a"), "L1 A (mtr)", {"-1"}, "2.5");
             testsupport::WalkBox(dialogs, box("TxtL2ao"), "L2 A open (mtr)", {"-1"}, "1.5");
             last = fs::last_write_time(out);
             w.Control<QPushButton>("CmdGen")->click();
         }},
        {"Generate with the stub", [] { return Shown(Gen::IfLoaded()); },
         [] { ClickGenerate(kOriginalFile); }},
        {"the stub's run",
         [&] {
             // Done once the loop waits with the stub window back for a while
             // (the listing is moved into place while the engine runs).
             std::error_code missing;
             const fs::file_time_type written = fs::last_write_time(out, missing);
             if (missing || written == last || Shown(Gen::IfLoaded()) || KeyQueue[0] != 0 ||
                 KeyQueue[1] != 0 || MatchTool != 2 || OutLoaded != -1) {
                 settled.invalidate();
                 return false;
             }
             if (!settled.isValid()) settled.start();
             return settled.elapsed() > 300;
         },
         [&] {
             deck = root.read("out/typed.inp");
             listing = root.read("out/typed.out");
             FrmStb::IfLoaded()->Control<QPushButton>("CmdExit")->click();
         }},
        ExitWithYes([] { return WaitsIn(114) && MatchTool == 0; }),
    };
    Run((root / "models/typed.nec").string(), std::move(steps));
    // The TL cards: tags and segments, the impedance, then the length.
    std::map<std::string, double> lengths;
    std::istringstream lines(deck);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream card(line);
        std::string name, tag1, seg1, tag2, seg2, z0, len;
        if (card >> name >> tag1 >> seg1 >> tag2 >> seg2 >> z0 >> len && name == "TL")
            lengths[tag2] = std::stod(len);
    }
    EXPECT_EQ(lengths["999"], 5) << deck;
    EXPECT_EQ(lengths["998"], 3) << deck;
    EXPECT_NE(listing.find("TRANSMISSION LINE"), std::string::npos);
    EXPECT_GT(ShownImpedance().real(), 0);
}
