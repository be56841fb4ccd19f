// The boxes of the network window (F10) as a user types into them: what no
// number box may take, a frequency of 0 and below, and a component value
// that is no number from 0 up with its unit, are refused when the box is
// left, with a message naming the box and what was typed; the box gets back
// its text and the networks stay as they were. Use Network while a box
// holds such a text hands nothing over. The values typed then reach the
// run's deck as the network's NT card, which nec2c computes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/Parser.h"
#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Typed.h"
#include "shell/lib/WinPos.h"
#include "support/Nec2c.h"
#include "support/Nonsense.h"
#include "support/Poll.h"
#include "support/TestRoot.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/lib/NetMath.h"

namespace {

constexpr const char* kDeck =
    "CM dipole\r\nCE\r\nGW 1 21 0 -5.025 10 0 5.025 10 0.001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
    "FR 0 1 0 0 14.2 0\r\nXQ 0\r\nEN\r\n";

// Types text into the box as a user does (replacing what it shows).
void Type(QLineEdit* box, const std::string& text) {
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(box, &del);
    for (char ch : text) {
        // The TAB key moves the focus: a TAB gets into a box pasted.
        if (ch == '\t') {
            box->insert(QStringLiteral("\t"));
            continue;
        }
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
        QApplication::sendEvent(box, &key);
    }
}

// Half a unit of the last digit a number is written with ("-1.0631e-5":
// 5e-10).
double HalfUnit(const std::string& number) {
    const std::size_t e = number.find_first_of("eE"), point = number.find('.');
    const std::string mantissa = number.substr(0, e);
    const int decimals = point == std::string::npos || point > mantissa.size()
                             ? 0
                             : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(number.substr(e + 1));
    return 0.5 * std::pow(10.0, exponent - decimals);
}

class NetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMailbox();
        ResetWinPos();
        ResetResults();
        ResetModelTables();
        RootDir = root.path().string() + "/";
        RefImpedance = 50;
        SrcSel = 1;
        MatchPend = 0;
        PARSER::Init();
        root.write("models/net.nec", kDeck);
        ModelDir = RootDir + "models/";
        ModelName = "net";
        ModelExt = ".nec";
        ASSERT_TRUE(ReadInp(0));
        FreqTab.ZRe(0, 1) = 73.12;
        FreqTab.ZIm(0, 1) = -41.7;
    }
    void TearDown() override {
        FrmNet::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetMailbox();
        ResetWinPos();
        ResetResults();
    }
    FrmNet& Open() {
        FrmNet& w = FrmNet::Load();
        w.ShowNormal();
        QApplication::setActiveWindow(&w);
        platform::PumpEvents();
        w.Control<QComboBox>("CmbTyp")->setCurrentIndex(kPiLow);
        return w;
    }
    // What the window holds of the networks: every component and Y text.
    static std::vector<QString> Networks(FrmNet& w) {
        std::vector<QString> shown;
        for (QLineEdit* box : w.findChildren<QLineEdit*>())
            if (box->objectName().startsWith(QStringLiteral("TxtLC"))) shown.push_back(box->text());
        for (const char* y : {"TxtY11", "TxtY12", "TxtY22", "TxtQP", "txtQT", "TxtQL"})
            shown.push_back(w.Control<QLabel>(y)->text());
        return shown;
    }
    // The box is left for the network list.
    static void Leave(FrmNet& w) {
        w.Control<QComboBox>("CmbTyp")->setFocus();
        QApplication::processEvents();
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

TEST_F(NetWindowTest, EveryBoxRefusesWhatItCannotHold) {
    struct Box {
        const char* control;
        TypedRange range;
        std::vector<std::string> beyond;
        const char* good;
    };
    const Box numbers[] = {
        {"TxtZsrc(1)", AnyTyped("Z-source (rig) R"), {}, "75"},
        {"TxtZsrc(2)", AnyTyped("Z-source (rig) X"), {}, "10"},
        {"TxtZant(1)", AnyTyped("Z-load (antenna) R"), {}, "60"},
        {"TxtZant(2)", AnyTyped("Z-load (antenna) X"), {}, "-20"},
        {"TxtFr", FreqTyped("Frequency (MHz)"), {"0", "-14"}, "14.1"},
        {"TxtQnetw", AnyTyped("Q-network"), {}, "3"},
        {"TxtQcoil", AnyTyped("Q-coil"), {}, "200"},
        {"TxtQcapa", AnyTyped("Q-cap"), {}, "500"},
    };
    FrmNet& w = Open();
    for (const Box& b : numbers) {
        SCOPED_TRACE(b.control);
        QLineEdit* box = w.Control<QLineEdit>(b.control);
        std::vector<std::string> texts = testsupport::NonsenseTyped();
        texts.insert(texts.end(), {"1e", "1e+", "1.5.5", "+", ".", "1 5"});
        texts.insert(texts.end(), b.beyond.begin(), b.beyond.end());
        for (const std::string& text : texts) {
            SCOPED_TRACE("typed '" + text.substr(0, 8) + "'");
            const QString before = box->text();
            const std::vector<QString> networks = Networks(w);
            const std::size_t count = dialogs.messages().size();
            Type(box, text);
            Leave(w);
            ASSERT_EQ(dialogs.messages().size(), count + 1);
            EXPECT_EQ(dialogs.messages().back(), NotTakenText(text, b.range));
            EXPECT_EQ(box->text(), before);
            EXPECT_EQ(Networks(w), networks);
        }
        const std::vector<QString> networks = Networks(w);
        const std::size_t count = dialogs.messages().size();
        Type(box, b.good);
        Leave(w);
        EXPECT_EQ(dialogs.messages().size(), count);
        EXPECT_EQ(box->text().toStdString(), b.good);
        EXPECT_NE(Networks(w), networks);  // the networks for the value typed
    }

    // The component boxes: a number from 0 up and a unit.
    static const char* const kNets[] = {"",
                                        "L - low pass",
                                        "L - high pass",
                                        "Pi - low pass",
                                        "Pi - high pass",
                                        "T - low pass",
                                        "T - high pass"};
    static const char* const kElements[][4] = {
        {"", "", "Xs", "Xp"}, {"", "Xp1", "Xs", "Xp2"}, {"", "Xs1", "Xp", "Xs2"}};
    for (int index : {12, 13, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61, 62, 63}) {
        const int kind = index / 10;
        const std::string name = std::string(kNets[kind]) + " " + kElements[(kind - 1) / 2][index % 10];
        SCOPED_TRACE(name);
        w.Control<QComboBox>("CmbTyp")->setCurrentIndex(kind);
        QLineEdit* box = w.Control<QLineEdit>(QStringLiteral("TxtLC(%1)").arg(index));
        // Without a unit of the four; a number before one that the box
        // does not take (a blank or TAB before it is no number: no unit).
        std::vector<std::pair<std::string, bool>> texts{{"12", false}, {"12 pH", false}, {"-5 nH", true}};
        for (const std::string& text : testsupport::NonsenseTyped())
            texts.emplace_back(text + " pF", text.find_first_not_of(" \t") != std::string::npos);
        for (const auto& [text, number] : texts) {
            SCOPED_TRACE("typed '" + text.substr(0, 8) + "'");
            const QString before = box->text();
            const std::vector<QString> networks = Networks(w);
            const std::size_t count = dialogs.messages().size();
            Type(box, text);
            Leave(w);
            ASSERT_EQ(dialogs.messages().size(), count + 1);
            const std::string message = dialogs.messages().back();
            // Every refusal names the box.
            EXPECT_TRUE(message.starts_with("Not taken for " + name + ": ")) << message;
            if (!number) {
                EXPECT_TRUE(message.ends_with("\nEntered value must end with ' pF, nF, nH or uH'"))
                    << message;
            }
            EXPECT_EQ(box->text(), before);
            EXPECT_EQ(Networks(w), networks);
        }
    }
}

// The load, the source, the network Q and the frequency at their extremes:
// a value with which a network is not finite (a series element that passes
// nothing) is refused when the box is left, naming the box, and the
// networks stay; every value taken shows its networks.
TEST_F(NetWindowTest, ExtremesGiveNoNetworkThatIsNotFinite) {
    struct Case {
        const char* control;
        const char* name;
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {"TxtZant(1)", "Z-load (antenna) R", "1e30", false},
        {"TxtZant(1)", "Z-load (antenna) R", "-1e30", false},
        {"TxtZant(1)", "Z-load (antenna) R", "1e25", false},
        {"TxtZant(1)", "Z-load (antenna) R", "1e6", true},
        {"TxtZant(1)", "Z-load (antenna) R", "1e-30", true},
        {"TxtZant(1)", "Z-load (antenna) R", "-0", true},
        {"TxtZant(1)", "Z-load (antenna) R", "73.12", true},
        {"TxtZant(2)", "Z-load (antenna) X", "1e30", false},
        {"TxtZant(2)", "Z-load (antenna) X", "-1e30", false},
        {"TxtZant(2)", "Z-load (antenna) X", "-1e5", true},
        {"TxtZant(2)", "Z-load (antenna) X", "0", true},
        {"TxtZsrc(1)", "Z-source (rig) R", "1e30", false},
        {"TxtZsrc(2)", "Z-source (rig) X", "-1e30", false},
        {"TxtQnetw", "Q-network", "1e30", false},
        {"TxtQnetw", "Q-network", "1000", true},
        {"TxtQnetw", "Q-network", "0", true},
        {"TxtFr", "Frequency (MHz)", "1e30", true},
        {"TxtFr", "Frequency (MHz)", "0.001", true},
        {"TxtFr", "Frequency (MHz)", "1e-30", true},
        {"TxtFr", "Frequency (MHz)", "29999", true},
        // The unloaded Q of coils and capacitors: so low that a series
        // element's loss passes nothing; high is lossless, as 0 is.
        {"TxtQcoil", "Q-coil", "1e-30", false},
        {"TxtQcoil", "Q-coil", "-1e-30", false},
        {"TxtQcoil", "Q-coil", "1e-12", false},
        {"TxtQcoil", "Q-coil", "1e30", true},
        {"TxtQcoil", "Q-coil", "0", true},
        {"TxtQcoil", "Q-coil", "0.01", true},
        {"TxtQcapa", "Q-cap", "1e-30", false},
        {"TxtQcapa", "Q-cap", "1e30", true},
        {"TxtQcapa", "Q-cap", "5", true},
    };
    FrmNet& w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.text);
        QLineEdit* box = w.Control<QLineEdit>(c.control);
        const QString before = box->text();
        const std::vector<QString> networks = Networks(w);
        const std::size_t count = dialogs.messages().size();
        Type(box, c.text);
        Leave(w);
        if (!c.taken) {
            ASSERT_EQ(dialogs.messages().size(), count + 1);
            const std::string said = dialogs.messages().back();
            EXPECT_TRUE(said.starts_with(std::string("Not taken for ") + c.name + ": " + c.text + "\n"))
                << said;
            EXPECT_NE(said.find("every network is finite"), std::string::npos) << said;
            EXPECT_EQ(box->text(), before);
            EXPECT_EQ(Networks(w), networks);
            continue;
        }
        EXPECT_EQ(dialogs.messages().size(), count);
        for (const QString& shown : Networks(w)) EXPECT_FALSE(shown.isEmpty());
        EXPECT_NE(w.Control<QLabel>("TxtY12")->text(), "0 + j 0");
    }
}

// A component typed into a series place that passes nothing (a capacitor
// of 0 pF is open, and the message says so; one of 1e-30 pF nearly so, a
// coil of 1e30 uH) is refused naming the box, and so is a Q typed and not
// left before Use Network: nothing is handed over. In a shunt place 0 pF
// is no element; a coil of 0 there shorts the network, and the message
// says so.
TEST_F(NetWindowTest, NoNetworkThatPassesNothingIsHandedOver) {
    FrmNet& w = Open();
    struct Case {
        int index;
        const char* name;
        const char* text;
        bool taken;
        const char* why = "every network is finite";  // in the message of a refusal
    };
    const char* shorts = "\nA coil of 0 in a shunt place is a short: nothing would reach the antenna.";
    const char* opens = "\nA capacitor of 0 in a series place is an open: nothing would reach the antenna.";
    const Case cases[] = {
        {22, "L - high pass Xs", "0 pF", false, opens},   {51, "T - low pass Xs1", "0 nF", false, opens},
        {22, "L - high pass Xs", "1e-30 pF", false},      {12, "L - low pass Xs", "1e30 uH", false},
        {51, "T - low pass Xs1", "1e30 nH", false},       {31, "Pi - low pass Xp1", "0 pF", true},
        {22, "L - high pass Xs", "100 pF", true},         {12, "L - low pass Xs", "0 nH", true},
        {31, "Pi - low pass Xp1", "0 nH", false, shorts}, {13, "L - low pass Xp", "0 uH", false, shorts},
        {52, "T - low pass Xp", "0 nH", false, shorts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        w.Control<QComboBox>("CmbTyp")->setCurrentIndex(c.index / 10);
        QLineEdit* box = w.Control<QLineEdit>(QStringLiteral("TxtLC(%1)").arg(c.index));
        const QString before = box->text();
        const QString y12 = w.Control<QLabel>("TxtY12")->text();
        const std::size_t count = dialogs.messages().size();
        Type(box, c.text);
        Leave(w);
        if (c.taken) {
            EXPECT_EQ(dialogs.messages().size(), count);
            EXPECT_NE(w.Control<QLabel>("TxtY12")->text(), "0 + j 0");
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), count + 1);
        const std::string said = dialogs.messages().back();
        EXPECT_TRUE(said.starts_with(std::string("Not taken for ") + c.name + ": " + c.text + "\n")) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
        EXPECT_EQ(box->text(), before);
        EXPECT_EQ(w.Control<QLabel>("TxtY12")->text(), y12);
    }
    w.Control<QComboBox>("CmbTyp")->setCurrentIndex(kLLow);
    for (const char* q : {"TxtQcoil", "TxtQcapa"}) {
        SCOPED_TRACE(q);
        QLineEdit* box = w.Control<QLineEdit>(q);
        const QString before = box->text();
        dialogs.calls.clear();
        Type(box, "1e-30");
        w.Control<QPushButton>("CmdGen")->click();
        EXPECT_EQ(MatchPend, 0);
        EXPECT_NE(KeyQueue[0], 118);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].starts_with("Not taken for Q-c")) << dialogs.messages()[0];
        EXPECT_EQ(box->text(), before);
        // The network held is one of the Q given back, which passes.
        const double y12 = std::hypot(NetTab.Y12[1][1], NetTab.Y12[1][2]);
        EXPECT_TRUE(std::isfinite(y12));
        EXPECT_GT(y12, 1e-3);
    }
}

// F7 typed while a component box holds a text it refuses says so once:
// the message box, taking the focus as it opens, made the box check its
// text again and say it twice.
TEST_F(NetWindowTest, F7WithARefusedComponentSaysSoOnce) {
    struct FocusTaking : platform::ScriptedDialogs {
        int MsgBox(const std::string& text, int buttons, const std::string& title) override {
            if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
            return ScriptedDialogs::MsgBox(text, buttons, title);
        }
    };
    FrmNet& w = Open();
    w.Control<QComboBox>("CmbTyp")->setCurrentIndex(kLHigh);
    QLineEdit* box = w.Control<QLineEdit>("TxtLC(22)");
    const QString before = box->text();
    box->setFocus();
    Type(box, "0 pF");
    FocusTaking boxes;
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(box, &f7);
    EXPECT_EQ(boxes.messages().size(), 1u) << ::testing::PrintToString(boxes.messages());
    EXPECT_EQ(box->text(), before);
    EXPECT_NE(KeyQueue[0], 118);
}

// A run whose feed impedance gives networks that are not finite shows no
// component values and hands nothing over: Use Network names the load box.
TEST_F(NetWindowTest, ALoadFromTheRunBeyondMatchingIsRefusedAtTheHandOver) {
    FreqTab.ZRe(0, 1) = 1e30;
    FrmNet& w = Open();
    for (const QString& shown : Networks(w)) EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
    w.Control<QPushButton>("CmdGen")->click();
    EXPECT_EQ(MatchPend, 0);
    EXPECT_NE(KeyQueue[0], 118);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].starts_with("Not taken for Z-load (antenna) R: "))
        << dialogs.messages()[0];
    EXPECT_TRUE(testsupport::PollUntil([&] { return w.Control<QLineEdit>("TxtZant(1)")->hasFocus(); }));
    Type(w.Control<QLineEdit>("TxtZant(1)"), "73");
    Leave(w);
    EXPECT_FALSE(w.Control<QLineEdit>("TxtLC(32)")->text().isEmpty());
    ResetMailbox();
    w.Control<QPushButton>("CmdGen")->click();
    EXPECT_EQ(MatchPend, 2);
    EXPECT_EQ(KeyQueue[0], 118);
}

// Use Network with a refused text in a box hands nothing over; with the
// values typed, the run's deck holds the network they give, exactly, and
// nec2c computes it.
TEST_F(NetWindowTest, TheValuesTypedReachTheRunsDeck) {
    FrmNet& w = Open();
    Type(w.Control<QLineEdit>("TxtFr"), "14.1");
    Type(w.Control<QLineEdit>("TxtZant(1)"), "60");
    Type(w.Control<QLineEdit>("TxtZant(2)"), "-20");
    Type(w.Control<QLineEdit>("TxtQcoil"), "200");
    Type(w.Control<QLineEdit>("TxtLC(32)"), "120 pF");
    Leave(w);
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
    // Typed into and not left: the hand-over checks the box first. Clicked,
    // the button takes the focus from the box: the click then does nothing
    // but the refusal, and the box keeps the focus.
    QPushButton* use = w.Control<QPushButton>("CmdGen");
    for (const bool mouse : {false, true})
        for (const char* control : {"TxtZant(1)", "TxtLC(31)"}) {
            SCOPED_TRACE(std::string(control) + (mouse ? " clicked" : ""));
            QLineEdit* box = w.Control<QLineEdit>(control);
            const QString before = box->text();
            Type(box, "nan pF");
            if (mouse)
                QTest::mouseClick(use, Qt::LeftButton);
            else
                use->click();
            EXPECT_EQ(MatchPend, 0);
            EXPECT_NE(KeyQueue[0], 118);
            ASSERT_FALSE(dialogs.messages().empty());
            EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for ")) << dialogs.messages().back();
            EXPECT_EQ(box->text(), before);
            EXPECT_TRUE(testsupport::PollUntil([&] { return box->hasFocus(); }));
        }
    ResetMailbox();
    use->click();
    EXPECT_EQ(MatchPend, 2);
    EXPECT_EQ(KeyQueue[0], 118);

    // The network the values typed give: the design for the typed
    // impedances and frequency, with the middle capacitor typed.
    NetDesign d;
    d.rSrc = 50;
    d.rAnt = 60;
    d.xAnt = -20;
    DesignNets(d);
    const double x2 = -1e6 / (120 * 2 * std::numbers::pi * 14.1);
    const NetY y = NetAdmittances(false, d.pos.XPos1[kPiLow], x2, d.pos.XPos3[kPiLow], 200, 1000);

    ASSERT_TRUE(ReadInp(2));
    const std::string deck = root.read("out/net.inp");
    std::string nt;
    for (const std::string& line : testsupport::TextLines(deck))
        if (line.starts_with("NT") && GetFld(line, 2, " ") == "9999") nt = line;
    ASSERT_FALSE(nt.empty()) << deck;
    // The hand-over holds them exactly; the card writes them to its digits.
    const double want[] = {y.y11[0], y.y11[1], y.y12[0], y.y12[1], y.y22[0], y.y22[1]};
    const double held[] = {NetTab.Y11[1][1], NetTab.Y11[1][2], NetTab.Y12[1][1],
                           NetTab.Y12[1][2], NetTab.Y22[1][1], NetTab.Y22[1][2]};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(held[k], want[k], 1e-12 * std::abs(want[k]));
        const std::string field = GetFld(nt, 6 + k, " ");
        EXPECT_NEAR(Val(field), want[k], HalfUnit(field)) << nt;
    }
    const std::string listing = testsupport::Nec2cListing(root / "out/net.inp", root / "out/net.lst");
    EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("ERROR"), std::string::npos) << listing;
}

}  // namespace
