// The Generate dialog as a user meets it: Enter and Esc in every kind of
// control, the close box, the refusals and field checks with their exact
// texts, the chains the load handler relies on, "test", and every field
// back after an exit, a rewrite of exe/Zemio.ini and a restart. Saves a
// picture of each function's layout in the build folder.
#include "shell/Gen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "run/ChkGen.h"
#include "run/GenStrings.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Typed.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"
#include "support/Nonsense.h"
#include "support/TestRoot.h"
#include "support/TypedBoxWalk.h"

namespace {

std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// The box loses the focus to another control, as after Tab or a click.
void LeaveBox(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

class GenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RootDir = root.path().string() + "/";
        ResetSettings();
        // The shipped settings and the engine table, as at start.
        ASSERT_TRUE(IniFile(-1));
        std::filesystem::current_path(m_oldDir);
        // The frame sizes the main window measures, so that no stored
        // place of zero size fits.
        WinMetrics = {60, 330, 300};
        ResetModelTables();
        ResetResults();
        ResetGenRequest();
        ResetMailbox();
        AngStyle = 0;
        SurfWave = 0;
        GndType = 1;
        Xnda = -9;
        PatKind = -9;
        GenMode = 0;
        Freq = 14.2;
    }
    void TearDown() override {
        Gen::Unload();
        ResetMailbox();
    }
    // Loads the dialog with the function chosen as a user does.
    Gen& Open(int function) {
        Gen& gen = Gen::Load();
        gen.OptFnc[function]->click();
        return gen;
    }
    std::filesystem::path m_oldDir = std::filesystem::current_path();
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

TEST_F(GenTest, EnterGeneratesFromEveryKindOfControl) {
    using Pick = std::function<QWidget*(Gen&)>;
    const std::pair<const char*, Pick> controls[] = {
        {"text box", [](Gen& g) -> QWidget* { return g.TxtRes; }},
        {"combo box", [](Gen& g) -> QWidget* { return g.CmbFr; }},
        {"option button", [](Gen& g) -> QWidget* { return g.Opt[0]; }},
        {"check box", [](Gen& g) -> QWidget* { return g.ChkEfld; }},
        {"button", [](Gen& g) -> QWidget* { return g.CmdXNDA; }},
    };
    for (const auto& [kind, pick] : controls) {
        SCOPED_TRACE(kind);
        SetUp();
        Gen& gen = Open(1);
        gen.TxtRes->setText("5");
        Key(pick(gen), Qt::Key_Return);
        EXPECT_FALSE(Gen::Loaded());
        EXPECT_EQ(KeyQueue[0], 13);
        EXPECT_EQ(GenMode, 2);
        EXPECT_EQ(AngRes, 5);
        EXPECT_EQ(Xnda, 1003);  // full pattern: radiation efficiency averaged
    }
}

// Keys typed after Enter decided, while the dialog is still closing, are
// for the windows that come next: they line up behind the decision.
TEST_F(GenTest, KeysAfterTheDecisionLineUpForTheNextWindows) {
    Gen& gen = Open(1);
    ResetMailbox();
    KeyQueue = {13, 0};
    Key(gen.TxtRes, Qt::Key_F3);
    Key(gen.TxtRes, Qt::Key_F4);
    EXPECT_EQ(KeyQueue, (std::array<int, 2>{13, 114}));
    TakeNext();
    TakeNext();
    EXPECT_EQ(KeyQueue[0], 115);
    KeyQueue = {0, 0};
}

TEST_F(GenTest, EscAndTheCloseBoxStoreNothing) {
    using Pick = std::function<QWidget*(Gen&)>;
    const std::pair<const char*, Pick> ways[] = {
        {"text box", [](Gen& g) -> QWidget* { return g.TxtRes; }},
        {"combo box", [](Gen& g) -> QWidget* { return g.CmbFr; }},
        {"option button", [](Gen& g) -> QWidget* { return g.Opt[1]; }},
        {"check box", [](Gen& g) -> QWidget* { return g.ChkSWav; }},
        {"button", [](Gen& g) -> QWidget* { return g.CmdGen; }},
        {"close box", nullptr},
    };
    for (const auto& [way, pick] : ways) {
        SCOPED_TRACE(way);
        SetUp();
        GenMode = 3;
        PatOpt = 2;
        AngRes = 10;
        Xnda = 1000;
        FwdPhi = 90;
        GridXYZ = {14, 14.35, 0.05, 0, 0, 0, 0, 0, 0};
        Gen& gen = Gen::Load();
        gen.ShowNormal();
        // The user changes a lot, then leaves.
        gen.OptFnc[1]->click();
        gen.Opt[2]->click();
        gen.ChkSWav->setChecked(true);
        gen.TxtRes->setText("3");
        Key(gen.TxtRes, Qt::Key_5);
        if (pick)
            Key(pick(gen), Qt::Key_Escape);
        else
            gen.windowHandle()->close();
        platform::PumpEvents();
        EXPECT_FALSE(Gen::Loaded());
        EXPECT_EQ(KeyQueue[0], 27);
        EXPECT_EQ(GenMode, 3);
        EXPECT_EQ(PatOpt, 2);
        EXPECT_EQ(AngRes, 10);
        EXPECT_EQ(Xnda, 1000);
        EXPECT_EQ(SurfWave, 0);
        EXPECT_EQ(FwdPhi, 90);
        EXPECT_DOUBLE_EQ(GridXYZ[1], 14.35);
        // The fields are kept all the same.
        EXPECT_EQ(GCRP.substr(0, 6), "3,1000");
    }
}

// A refused sweep step is named with its box and is not stored; nor is a
// box's text that the string's reader would refuse or split (put there
// past the check on leaving the box): its field keeps what the string
// held, the other fields are stored.
TEST_F(GenTest, ARefusedBoxIsNotStored) {
    GCRP = "5,1000,0,0,0,0,0";
    GCFR = "14,14.4,.1,90,0,0,0,0,0";
    platform::ScriptedDialogs scripted;
    Gen& gen = Open(2);
    gen.TxtFr[1]->setText("14.6");
    gen.TxtFr[2]->setText("-0.1");
    Key(gen.TxtFr[2], Qt::Key_Return);
    ASSERT_TRUE(Gen::Loaded());
    EXPECT_EQ(scripted.messages(), std::vector<std::string>{NotTakenText("-0.1", FreqTyped("FR Step"))});
    EXPECT_EQ(KeyQueue[0], 0) << "refused: the next key is the dialog's";
    gen.TxtdT[1]->setText("1,5");
    gen.TxtDist->setText("x'y");
    Key(gen.TxtFr[2], Qt::Key_Escape);
    EXPECT_FALSE(Gen::Loaded());
    EXPECT_EQ(GCFR, "14,14.6,.1,90,0,0,0,0,0");
    EXPECT_EQ(ReadGcrp(GCRP).dist, "0");
}

// After Enter was refused (a resolution of "nan"), every key typed in the
// dialog is its own again: Ctrl+A, typing and Backspace edit the box, and
// Enter then generates with what it holds.
TEST_F(GenTest, AfterARefusalTheKeysEditTheBoxesAndEnterGenerates) {
    Gen& gen = Open(1);
    gen.ShowNormal();
    gen.TxtRes->setText("nan");
    gen.TxtRes->setFocus();
    Key(gen.TxtRes, Qt::Key_Return);
    ASSERT_TRUE(Gen::Loaded());
    EXPECT_EQ(dialogs.messages().size(), 1u);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    } typed[] = {{Qt::Key_A, Qt::ControlModifier, ""},
                 {Qt::Key_7, Qt::NoModifier, "7"},
                 {Qt::Key_2, Qt::NoModifier, "2"},
                 {Qt::Key_Backspace, Qt::NoModifier, ""}};
    for (const auto& k : typed) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
        QApplication::sendEvent(gen.TxtRes, &press);
    }
    EXPECT_EQ(Text(gen.TxtRes), "7");
    ASSERT_TRUE(Gen::Loaded());
    Key(gen.TxtRes, Qt::Key_Return);
    EXPECT_FALSE(Gen::Loaded());
    EXPECT_EQ(KeyQueue[0], 13);
    EXPECT_EQ(AngRes, 7);
}

// What the stored strings give back at the next opening.
TEST_F(GenTest, StoredFieldsAtTheNextOpening) {
    // A resolution below 1 comes back as 1; phi 270 is stored as -90.
    GCRP = "0.5,1000,0,0,0,0,0";
    GCFR = "14,14.4,.1,0,-90,0,0,0,0";
    Gen& gen = Gen::Load();
    EXPECT_EQ(Text(gen.TxtRes), "1");
    EXPECT_EQ(Text(gen.TxtP[0]), "270");
    Gen::Unload();
    EXPECT_EQ(GCFR, "14,14.4,.1,0,-90,0,0,0,0");
    // A surface-wave deck keeps its request: the stored surface-wave
    // fields are not read.
    PatKind = 1;
    PatDist = 3000;
    GCRP = "5,1000,0,7,0,9,0";
    Gen& wave = Gen::Load();
    EXPECT_TRUE(wave.ChkSWav->isChecked());
    EXPECT_EQ(Text(wave.TxtDist), "3");
    Gen::Unload();
    // After a single-frequency pattern the forward direction offered is
    // that of its maximum.
    PatKind = 0;
    OutLoaded = -1;
    NrSteps = 1;
    PntCnt = 37 * 73;
    GridCnt = {37, 73, 1000};
    FarPat.Ext(3, 1) = 75;
    FarPat.Ext(3, 2) = 180;
    Gen& loaded = Gen::Load();
    EXPECT_EQ(Text(loaded.TxtT[0]), "75");
    EXPECT_EQ(Text(loaded.TxtP[0]), "180");
    EXPECT_EQ(Text(loaded.TxtPhi), "180");
}

TEST_F(GenTest, RefusalsAndFieldChecksKeepTheDialogOpen) {
    struct Case {
        int function;
        std::function<void(Gen&)> fill;
        const char* message;
        const char* box;  // the text the box then holds ("" none checked)
    };
    const auto leave = [](QLineEdit* Gen::*box, const char* text) {
        return [box, text](Gen& g) {
            (g.*box)->setText(text);
            LeaveBox(g.*box);
        };
    };
    // The box is typed into and loses the focus to another window (the
    // message of a refusal); meanwhile the focus is put into another box
    // (the refused one), where it is when the dialog has the keys again.
    const auto leaveWhileAway = [](QLineEdit* Gen::*box, const char* text) {
        return [box, text](Gen& g) {
            g.ShowNormal();
            QApplication::setActiveWindow(&g);
            (g.*box)->setFocus();
            (g.*box)->setText(text);
            QWidget message;
            message.show();
            QApplication::setActiveWindow(&message);
            g.TxtFr[0]->setFocus();
            QApplication::setActiveWindow(&g);
        };
    };
    const Case cases[] = {
        {1, [](Gen& g) { g.TxtRes->setText("0"); }, "Resolution equal zero only allowed for Freq-loop", ""},
        // Enter right after typing skips the check on leaving the box.
        {1, [](Gen& g) { g.TxtRes->setText("200"); }, "0 <= Resolution <= 180", ""},
        {2, [](Gen& g) { g.TxtRes->setText("500"); }, "0 <= Resolution <= 180", ""},
        {1, [](Gen& g) { g.TxtRes->setText(".01"); }, "Total of  18000 exceeds max. of 6000 field points.",
         ""},
        {2, [](Gen& g) { g.TxtFr[2]->setText("0"); },
         "Not taken for FR Step: 0\nIt takes a number above 0, up to 1E+30.", ""},
        {2,
         [](Gen& g) {
             g.TxtFr[2]->setText("1");
             g.TxtFr[1]->setText("500");
         },
         "Total of 487 exceeds max. of 100 freq-steps.", ""},
        {2,
         [](Gen& g) {
             g.TxtFr[2]->setText("1");
             g.TxtRes->setText("5");
             g.TxtP[1]->setText("187");
         },
         "Difference Front- and Backward-\nangle not a resolution-multiple.", ""},
        {3,
         [](Gen& g) {
             g.Txt[0]->setText("0");
             g.Txt[1]->setText("1");
             g.Txt[2]->setText("0");
         },
         "Stepsize too small.", ""},
        {3,
         [](Gen& g) {
             g.Txt[3]->setText("0");
             g.Txt[4]->setText("10");
             g.Txt[5]->setText("-1");
         },
         "Step and Stop - Start differ in sign.", ""},
        {3,
         [](Gen& g) {
             for (int axis = 0; axis < 3; ++axis) {
                 g.Txt[3 * axis]->setText("0");
                 g.Txt[3 * axis + 1]->setText("20");
                 g.Txt[3 * axis + 2]->setText("1");
             }
         },
         "Total of  9261 exceeds max. of 6000 field points.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        GCFR = "14,14.4,.1,90,0,0,0,0,0";
        platform::ScriptedDialogs scripted;
        Gen& gen = Open(c.function);
        c.fill(gen);
        Key(gen.CmdGen, Qt::Key_Return);
        EXPECT_TRUE(Gen::Loaded());
        ASSERT_FALSE(scripted.messages().empty());
        EXPECT_EQ(scripted.messages().back(), c.message);
        Gen::Unload();
    }
    // The checks on leaving a box.
    const Case boxes[] = {
        {1, leave(&Gen::TxtRes, "200"), "0 <= Resolution <= 180", "0"},
        {1, leave(&Gen::TxtRes, "0.05"), "", ".1"},
        {1, leave(&Gen::TxtRes, "7"), "", "7"},
        {2, leaveWhileAway(&Gen::TxtRes, "500"), "0 <= Resolution <= 180", "0"},
    };
    for (const Case& c : boxes) {
        SCOPED_TRACE(&c - boxes);
        SetUp();
        platform::ScriptedDialogs scripted;
        Gen& gen = Open(c.function);
        c.fill(gen);
        EXPECT_EQ(scripted.messages().empty() ? "" : scripted.messages().back(), std::string(c.message));
        EXPECT_EQ(Text(gen.TxtRes), c.box);
        Gen::Unload();
    }
    SetUp();
    platform::ScriptedDialogs scripted;
    Gen& gen = Open(2);
    gen.TxtRes->setText("5");
    gen.TxtdT[0]->setText("95");
    LeaveBox(gen.TxtdT[0]);
    gen.TxtdP[1]->setText("-1");
    LeaveBox(gen.TxtdP[1]);
    ASSERT_EQ(scripted.messages().size(), 2u);
    EXPECT_EQ(scripted.messages()[0], "0 <= delta Theta <= 90");
    EXPECT_EQ(scripted.messages()[1], "0 <= delta Phi <= 90");
    EXPECT_EQ(Text(gen.TxtdT[0]), "0");
    EXPECT_EQ(Text(gen.TxtdP[1]), "0");
    gen.TxtT[0]->setText("200");
    LeaveBox(gen.TxtT[0]);
    EXPECT_EQ(Text(gen.TxtT[0]), "-160");
    EXPECT_EQ(Text(gen.TxtT[1]), "160");  // the backward direction follows (a vertical cut)
    gen.TxtP[0]->setText("-90");
    LeaveBox(gen.TxtP[0]);
    EXPECT_EQ(Text(gen.TxtP[0]), "270");
    EXPECT_EQ(Text(gen.TxtP[1]), "270");
}

// The box gets the focus, as after Tab or a click.
void EnterBox(QWidget* control) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(control, &in);
}

QLineEdit* EditOf(QWidget* control) {
    if (auto* list = qobject_cast<QComboBox*>(control)) return list->lineEdit();
    return static_cast<QLineEdit*>(control);
}

// Every number box of the dialog, in a function that shows it: what no
// number box may take, and numbers beyond the box's range, are refused with
// a message naming the box and what was typed, and the box gets back its
// text, when it is left and when Generate is pressed while it is typed
// into; nothing is stored and the dialog stays. A good value typed then is
// taken as typed.
TEST_F(GenTest, EveryNumberBoxRefusesWhatItCannotHold) {
    using Pick = std::function<QWidget*(Gen&)>;
    struct Box {
        TypedRange range;  // as the message names the box and what it takes
        int function;
        Pick control;
        std::vector<std::string> beyond;  // numbers out of the box's range
        const char* good;
        std::function<bool()> stored;
        std::function<void(Gen&)> prepare = {};  // shows the box
    };
    const auto any = [](const char* name) { return AnyTyped(name); };
    const TypedRange power{"Power", 0, kLargestTyped, true}, ssn{"SSN", 0};
    // The sunspot box takes a number with a month and "manual" chosen.
    const auto manualSsn = [](Gen& g) {
        g.CmbMon->setCurrentIndex(3);
        g.CmbSSN->setCurrentIndex(0);
        g.TxtSSN->setText("50");
    };
    // A near-field grid that every good value below keeps valid.
    static const char* const kGrid[] = {"-1", "1", "0.5", "-2", "2", "1", "1", "3", "1"};
    const auto grid = [](Gen& g) {
        for (int k = 0; k < 9; ++k) g.Txt[k]->setText(kGrid[k]);
    };
    std::vector<Box> boxes{
        {any("Resol."), 1, [](Gen& g) -> QWidget* { return g.TxtRes; }, {}, "5", [] { return AngRes == 5; }},
        {any("Angle Phi"),
         1,
         [](Gen& g) -> QWidget* { return g.TxtAng; },
         {},
         "30",
         [] { return FwdPhi == 30; },
         [](Gen& g) { g.Opt[1]->click(); }},
        {FreqTyped("Freq"),
         1,
         [](Gen& g) -> QWidget* { return g.CmbFr; },
         {"0", "-14"},
         "14.1",
         [] { return GenFreq == 14.1; }},
        {any("Dist. (Km)"),
         1,
         [](Gen& g) -> QWidget* { return g.TxtDist; },
         {},
         "2",
         [] { return PatDist == 2000; },
         [](Gen& g) { g.ChkEfld->setChecked(true); }},
        {any("Z-max (m)"),
         1,
         [](Gen& g) -> QWidget* { return g.TxtZ; },
         {},
         "3",
         [] { return SwZ == 3; },
         [](Gen& g) { g.ChkSWav->setChecked(true); }},
        {FreqTyped("FR Start"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtFr[0]; },
         {"0", "-14"},
         "13.9",
         [] { return GridXYZ[0] == 13.9; }},
        {FreqTyped("FR Stop"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtFr[1]; },
         {"0", "-14"},
         "14.5",
         [] { return GridXYZ[1] == 14.5; }},
        {FreqTyped("FR Step"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtFr[2]; },
         {"0", "-0.1"},
         "0.05",
         [] { return GridXYZ[2] == 0.05; }},
        {any("Forward Theta"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtT[0]; },
         {},
         "80",
         [] { return FwdThe == 80; }},
        {any("Forward Phi"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtP[0]; },
         {},
         "90",
         [] { return FwdPhi == 90; }},
        {any("Backward Theta"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtT[1]; },
         {},
         "100",
         [] { return BackThe == 100; }},
        {any("Backward Phi"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtP[1]; },
         {},
         "270",
         [] { return BackPhi == 270; }},
        {any("Forward d-Thet"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtdT[0]; },
         {},
         "10",
         [] { return SecN[1] == 10; }},
        {any("Backward d-Thet"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtdT[1]; },
         {},
         "10",
         [] { return SecN[3] == 10; }},
        {any("Forward d-Phi"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtdP[0]; },
         {},
         "10",
         [] { return SecN[2] == 10; },
         [](Gen& g) { g.Opt[2]->click(); }},
        {any("Backward d-Phi"),
         2,
         [](Gen& g) -> QWidget* { return g.TxtdP[1]; },
         {},
         "10",
         [] { return SecN[4] == 10; },
         [](Gen& g) { g.Opt[2]->click(); }},
        {any("Phi-max [deg]"),
         4,
         [](Gen& g) -> QWidget* { return g.TxtPhi; },
         {},
         "45",
         [] { return GridXYZ[0] == 45; }},
        {any("Bearing [deg]"),
         4,
         [](Gen& g) -> QWidget* { return g.TxtBeam; },
         {},
         "120",
         [] { return GridXYZ[1] == 120; }},
        {power,
         5,
         [](Gen& g) -> QWidget* { return g.TxtPwr; },
         {"0", "-5"},
         "50",
         [] { return GetFld(ItsSet, -9, ",") == "50"; }},
        {ssn,
         5,
         [](Gen& g) -> QWidget* { return g.TxtSSN; },
         {"-1"},
         "75",
         [] { return GetFld(ItsSet, -8, ",") == "75"; },
         manualSsn},
    };
    static const char* const kAxis[] = {"X ", "Y ", "Z "};
    static const char* const kPart[] = {"Start", "Stop", "Step"};
    static const char* const kGood[] = {"-1.5", "1.5", "0.25", "-3", "3", "2", "0", "2", "0.5"};
    for (int k = 0; k < 9; ++k)
        boxes.push_back({AnyTyped(std::string(kAxis[k / 3]) + kPart[k % 3]),
                         3,
                         [k](Gen& g) -> QWidget* { return g.Txt[k]; },
                         {},
                         kGood[k],
                         [k] { return GridXYZ[k] == std::stod(kGood[k]); },
                         grid});
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.range.name);
        std::vector<std::string> texts = testsupport::NonsenseTyped();
        texts.insert(texts.end(), b.beyond.begin(), b.beyond.end());
        for (const std::string& text : texts) {
            SCOPED_TRACE("typed '" + text.substr(0, 8) + "'");
            SetUp();
            GCFR = "14,14.4,.1,90,0,0,0,0,0";
            platform::ScriptedDialogs scripted;
            Gen& gen = Open(b.function);
            if (b.prepare) b.prepare(gen);
            QWidget* control = b.control(gen);
            QLineEdit* edit = EditOf(control);
            ASSERT_TRUE(control->isVisibleTo(&gen) && control->isEnabled());
            const std::array<double, 9> grid = GridXYZ;
            const double res = AngRes;
            for (const bool generate : {false, true}) {
                EnterBox(control);
                const QString before = edit->text();
                const std::size_t count = scripted.messages().size();
                edit->setText(QString::fromStdString(text));
                if (generate)
                    Key(control, Qt::Key_Return);
                else
                    LeaveBox(control);
                ASSERT_EQ(scripted.messages().size(), count + 1);
                EXPECT_EQ(scripted.messages().back(), NotTakenText(text, b.range));
                EXPECT_EQ(edit->text(), before);
                EXPECT_TRUE(Gen::Loaded());
            }
            EXPECT_EQ(GridXYZ, grid);
            EXPECT_EQ(AngRes, res);
            Gen::Unload();
        }
        SetUp();
        GCFR = "14,14.4,.1,90,0,0,0,0,0";
        platform::ScriptedDialogs scripted;
        Gen& gen = Open(b.function);
        if (b.prepare) b.prepare(gen);
        QWidget* control = b.control(gen);
        const std::size_t count = scripted.messages().size();
        EnterBox(control);
        EditOf(control)->setText(b.good);
        Key(control, Qt::Key_Return);
        EXPECT_EQ(scripted.messages().size(), count) << scripted.messages().back();
        EXPECT_FALSE(Gen::Loaded());
        EXPECT_TRUE(b.stored());
    }
}

// A click on Generate while a box holds a text it refuses: the box's
// message and nothing else (no run, nothing stored, the dialog stays), and
// the box keeps the focus; then a good value typed, the click generates
// with it.
TEST_F(GenTest, AClickOnGenerateAfterARefusedTextDoesOnlyRefuse) {
    GCFR = "14,14.4,.1,90,0,0,0,0,0";
    Gen& gen = Open(1);
    testsupport::ShowActive(gen);
    const double freq = GenFreq;
    testsupport::TypeOver(gen.CmbFr, "0x10");
    KeyQueue[0] = 0;
    QTest::mouseClick(gen.CmdGen, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0], NotTakenText("0x10", FreqTyped("Freq")));
    EXPECT_NE(KeyQueue[0], 13) << "no run";
    ASSERT_TRUE(Gen::Loaded());
    EXPECT_TRUE(testsupport::PollUntil([&] {
        return gen.CmbFr->hasFocus() || EditOf(gen.CmbFr)->hasFocus();
    })) << "the box keeps the focus";
    EXPECT_EQ(GenFreq, freq);

    testsupport::TypeOver(gen.CmbFr, "14.1");
    QTest::mouseClick(gen.CmdGen, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_FALSE(Gen::Loaded());
    EXPECT_EQ(KeyQueue[0], 13);
    EXPECT_EQ(GenFreq, 14.1);
}

TEST_F(GenTest, LoadChains) {
    // A deck's XNDA shows the expert combos; a frequency that is no preset
    // goes on top of the list, selected.
    Xnda = 1103;
    GenMode = 4;
    PatOpt = 2;
    Freq = 14.2;
    ItsSet = "<,0,0,0,0,0,*,*,*,manual,M,0,0,0";
    Gen& gen = Gen::Load();
    EXPECT_TRUE(gen.OptFnc[3]->isChecked());
    EXPECT_FALSE(gen.FraNEH->isHidden());
    EXPECT_TRUE(gen.FraRP->isHidden());
    EXPECT_TRUE(gen.Opt[1]->isChecked());  // "E-fld"
    EXPECT_FALSE(gen.xnda[0]->isHidden());
    EXPECT_TRUE(gen.CmdXNDA->isHidden());
    EXPECT_EQ(gen.xnda[1]->currentIndex(), 1);
    EXPECT_EQ(gen.CmbFr->currentIndex(), 0);
    EXPECT_EQ(gen.CmbFr->currentText(), "14.2");
    EXPECT_EQ(gen.CmbFr->count(), 13);
    // Month "<file>" empties and locks the sunspot box; "manual" frees it.
    EXPECT_FALSE(gen.TxtSSN->isEnabled());
    gen.CmbMon->setCurrentIndex(3);
    EXPECT_TRUE(gen.TxtSSN->isEnabled());
    // A year without the record: the lookup says so (the functions are
    // those of the propagation frame, so the frame must show).
    gen.OptFnc[4]->click();
    gen.CmbSSN->setCurrentIndex(2);
    EXPECT_FALSE(gen.TxtSSN->isEnabled());
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_NE(dialogs.messages().back().find("sunspot.txt"), std::string::npos);
    // A record in the data folder gives the month's number.
    root.write("data/sunspot.txt", "2003 81.2 78.4 74.3 70.8 68 65 62 60 59 58 57 56\n2004 49 46 44\n");
    gen.CmbSSN->setCurrentIndex(1);
    EXPECT_EQ(Text(gen.TxtSSN), "74");
    gen.CmbSSN->setCurrentIndex(3);  // not in the record: unchanged
    EXPECT_EQ(Text(gen.TxtSSN), "74");
    // Choosing the function already chosen changes nothing: it stays
    // chosen, whichever function it is.
    PatOpt = 1;
    gen.OptFnc[4]->click();
    EXPECT_EQ(PatOpt, 1);
    EXPECT_EQ(gen.CmdBatch->text(), "MORE");
    for (int i : {0, 1, 3, 4}) {
        gen.OptFnc[i]->click();
        gen.OptFnc[i]->click();
        EXPECT_TRUE(gen.OptFnc[i]->isChecked()) << i;
    }
}

// A tick of the pattern frame acts only where the frame shows: kept from a
// far-field run, the surface-wave and E-field ticks do nothing to a later
// "Use original file" run. With the expert combos shown the surface-wave
// height moves below them instead of covering them.
TEST_F(GenTest, PatternTicksActOnlyWhereTheyShow) {
    GndType = 1;
    Gen& far = Open(1);
    far.ChkSWav->setChecked(true);
    far.CmdXNDA->click();
    far.ShowNormal();
    platform::PumpEvents();
    for (QWidget* box : {static_cast<QWidget*>(far.xnda[2]), static_cast<QWidget*>(far.xnda[3])})
        for (QWidget* covering : {static_cast<QWidget*>(far.TxtZ), static_cast<QWidget*>(far.LabZ),
                                  static_cast<QWidget*>(far.TxtDist), static_cast<QWidget*>(far.LabDist)})
            EXPECT_FALSE(box->geometry().intersects(covering->geometry()))
                << covering->objectName().toStdString() << " covers " << box->objectName().toStdString();
    EXPECT_LE(far.TxtZ->geometry().bottom(), far.FraRP->height()) << "the moved row lies inside its frame";
    EXPECT_LE(far.FraRP->geometry().bottom(), far.CmdGen->geometry().top());
    far.CmdGen->click();
    EXPECT_EQ(SurfWave, -1);

    GndType = -1;  // another deck, in free space
    Gen& original = Gen::Load();
    EXPECT_TRUE(original.OptFnc[1]->isChecked());
    original.OptFnc[0]->click();
    EXPECT_TRUE(original.ChkSWav->isChecked()) << "the tick is kept for the next far-field run";
    EXPECT_NE(original.LabT->text().toStdString(), "Hgh");
    original.CmdGen->click();
    EXPECT_EQ(SurfWave, 0);
    EXPECT_EQ(PatDist, 0);
    EXPECT_EQ(ReadGcrp(GCRP).surfWave, 0) << "nor through the stored far-field settings";
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
}

TEST_F(GenTest, SpansFollowThePlotKind) {
    GenMode = 13;
    ItsSet = "<,0,0,0,0,9,*,*,*,manual,M,0,0,0";
    Gen& gen = Gen::Load();
    EXPECT_EQ(gen.CmbSpan->currentText(), "6*1 month");
    gen.OptMap[2]->click();
    EXPECT_EQ(gen.CmbSpan->count(), 8);
    EXPECT_EQ(gen.CmbSpan->currentText(), "single step");
    EXPECT_EQ(PatOpt, 2);
    EXPECT_TRUE(gen.CmbTim->isEnabled());
    EXPECT_FALSE(gen.CmbMap->isEnabled());
    gen.OptMap[0]->click();
    EXPECT_EQ(gen.CmbSpan->count(), 11);
    EXPECT_TRUE(gen.CmbMap->isEnabled());
    gen.OptMap[3]->click();
    EXPECT_FALSE(gen.CmbPar->isEnabled());
    EXPECT_FALSE(gen.CmbTim->isEnabled());
}

TEST_F(GenTest, RunNecTickFollowsTheAntennaFile) {
    ItsDir = root.path().string() + "/its/";
    ModelDir = root.path().string() + "/models/";
    ModelName = "my dipole";
    ModelExt = ".nec";
    root.write("models/my dipole.nec", "CM\r\n");
    root.write("its/antennas/Zemio/my_dipol.n13", "x\r\n");
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(root / "models/my dipole.nec", now - std::chrono::hours(1));
    OutLoaded = -1;
    PntCnt = 32760;
    GenMode = 13;
    Gen& gen = Gen::Load();
    EXPECT_FALSE(gen.ChkNec->isChecked());  // the earlier run's antenna file will do
    gen.CmbFr->setEditText("7.05");
    EXPECT_TRUE(gen.ChkNec->isChecked());
    gen.ChkNec->setChecked(false);
    gen.TxtPhi->setText("45");
    EXPECT_TRUE(gen.ChkNec->isChecked());
    gen.ChkNec->setChecked(false);
    gen.TxtBeam->setText("10");  // the bearing counts in function 14 only
    EXPECT_FALSE(gen.ChkNec->isChecked());
    KeyQueue[0] = 13;
    gen.TakeSettings();
    EXPECT_EQ(GridXYZ[2], 0);
    EXPECT_EQ(GridXYZ[0], 45);
    EXPECT_EQ(GridXYZ[1], 10);
    EXPECT_EQ(GenFreq, 7.05);
    EXPECT_TRUE(dialogs.messages().empty());
    // A model changed after the antenna file: the engine runs again.
    std::filesystem::last_write_time(root / "models/my dipole.nec", now + std::chrono::hours(1));
    EXPECT_TRUE(Gen::Load().ChkNec->isChecked());
}

TEST_F(GenTest, TestTakesTheModelsOwnWires) {
    // A dipole 10 m up, and the port wire of a current source far away.
    DimArrays(11001, 0);
    WirCnt = 2;
    WireTab.Tag[1] = 1;
    WireTab.Y1[1] = -5.1;
    WireTab.Y2[1] = 5.1;
    WireTab.Z1[1] = WireTab.Z2[1] = 10;
    WireTab.Tag[2] = 9901;
    WireTab.X1[2] = WireTab.X2[2] = 9901;
    WireTab.Z1[2] = WireTab.Z2[2] = 9901;
    Gen& gen = Open(3);
    gen.Cmdtry->click();
    const std::vector<std::string> want{"0", "0", "0", "-10", "10", "0.8", "0", "20", "0.8"};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(Text(gen.Txt[k]), want[k]) << k;
    EXPECT_EQ(gen.LabTot->text(), "676");
    // All three steps 0 with start = stop: one point.
    for (QLineEdit* box : gen.Txt) box->setText("0");
    Key(gen.Txt[8], Qt::Key_Return);
    EXPECT_FALSE(Gen::Loaded());
    EXPECT_EQ(GridXYZ[2], 1);
    EXPECT_EQ(GridXYZ[8], 1);
}

// Every field after Exit, the settings file rewritten and read again, and
// the dialog opened afresh.
TEST_F(GenTest, FieldsComeBackAfterARestart) {
    GenMode = 13;
    Gen& gen = Gen::Load();
    gen.TxtRes->setText("7.5");
    gen.CmdXNDA->click();
    gen.xnda[0]->setCurrentIndex(1);
    gen.xnda[1]->setCurrentIndex(4);
    gen.xnda[2]->setCurrentIndex(1);
    gen.ChkSWav->setChecked(true);
    gen.TxtDist->setText("2.5");
    gen.TxtZ->setText("12");
    for (int i = 0; i < 3; ++i) gen.TxtFr[i]->setText(i == 1 ? "" : std::to_string(10 + i).c_str());
    gen.TxtT[0]->setText("35");
    gen.TxtP[0]->setText("270");
    gen.TxtdT[0]->setText("10");
    gen.TxtdP[1]->setText("");
    for (int k = 0; k < 9; ++k) gen.Txt[k]->setText(QString::number(k - 4));
    gen.OptMap[1]->click();
    gen.CmbPar->setCurrentIndex(3);
    gen.CmbMap->setCurrentIndex(5);
    gen.CmbMon->setCurrentIndex(7);
    gen.CmbTim->setCurrentIndex(14);
    gen.CmbSpan->setCurrentIndex(4);
    gen.TxtBeam->setText("");  // empty: the sunspot number must stay in its place
    gen.TxtSSN->setText("88");
    gen.ChkFixed->setChecked(true);
    gen.SetCircuit(3, 2, {1.5f, 7.1f, 40, 0, 0, 0, 0, 0});
    gen.setLatLon(0, " 52.37N     4.90E");
    gen.setLatLon(1, " 33.92S    18.42E");
    gen.TxtBeam->setText("");
    gen.SetLocCaption(0, "amsterdam");
    gen.setAntDir(1, "MyYagi/");
    gen.SetAntCaption(1, "5 el Yagi");
    // The surface-wave tick is stored only where it shows: Exit from a
    // far-field function.
    gen.OptFnc[1]->click();
    Key(gen.TxtRes, Qt::Key_Escape);
    ASSERT_FALSE(Gen::Loaded());

    // Exit writes the settings file; the next start reads it.
    ASSERT_TRUE(IniFile(0));
    EXPECT_NE(root.read("exe/Zemio.ini").find("MyYagi/"), std::string::npos);
    ResetSettings();
    ASSERT_TRUE(IniFile(-1));
    std::filesystem::current_path(m_oldDir);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();

    Gen& again = Gen::Load();
    EXPECT_EQ(Text(again.TxtRes), "7.5");
    EXPECT_EQ(again.xnda[0]->currentIndex(), 1);
    EXPECT_EQ(again.xnda[1]->currentIndex(), 4);
    EXPECT_EQ(again.xnda[2]->currentIndex(), 1);
    EXPECT_TRUE(again.ChkSWav->isChecked());
    EXPECT_EQ(Text(again.TxtDist), "2.5");
    EXPECT_EQ(Text(again.TxtZ), "12");
    EXPECT_EQ(Text(again.TxtFr[0]), "10");
    EXPECT_EQ(Text(again.TxtFr[1]), "");
    EXPECT_EQ(Text(again.TxtFr[2]), "12");
    EXPECT_EQ(Text(again.TxtT[0]), "35");
    EXPECT_EQ(Text(again.TxtP[0]), "270");
    EXPECT_EQ(Text(again.TxtdT[0]), "10");
    EXPECT_EQ(Text(again.TxtdP[1]), "0");  // a sector never set is none
    for (int k = 0; k < 9; ++k) EXPECT_EQ(again.Txt[k]->text(), QString::number(k - 4)) << k;
    EXPECT_TRUE(again.OptMap[1]->isChecked());
    EXPECT_EQ(again.CmbPar->currentIndex(), 3);
    EXPECT_EQ(again.CmbMap->currentIndex(), 5);
    EXPECT_EQ(again.CmbMon->currentIndex(), 7);
    EXPECT_EQ(again.CmbTim->currentIndex(), 14);
    EXPECT_EQ(again.CmbSpan->currentIndex(), 4);
    EXPECT_EQ(Text(again.TxtBeam), "0");  // an empty bearing stands for north
    EXPECT_EQ(Text(again.TxtSSN), "88");
    EXPECT_TRUE(again.ChkFixed->isChecked());
    EXPECT_EQ(again.SnrIdx, 3);
    EXPECT_EQ(again.NoiseIdx, 2);
    const std::array<float, 8> freqs{7.1f, 30, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(again.CircFreq, freqs);
    EXPECT_EQ(again.LocStr[1], "33.92S    18.42E");
    EXPECT_EQ(again.CmdLoc[0]->text(), "amsterdam");
    EXPECT_EQ(again.AntStr[1], "MyYagi/");
    EXPECT_EQ(again.CmdAnt[1]->text(), "5 el yagi");
    EXPECT_EQ(again.LabBear[0]->text(), "169");
    EXPECT_EQ(again.LabBear[1]->text(), "352");
}

TEST_F(GenTest, PicturesOfEveryLayout) {
    const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
    QDir().mkpath(folder);
    for (int function = 0; function < 6; ++function) {
        Gen& gen = Open(function);
        gen.ShowNormal();
        platform::PumpEvents();
        // Everything the function uses lies inside the window.
        EXPECT_LE(gen.CmdGen->geometry().bottom(), gen.height());
        EXPECT_TRUE(gen.grab().save(folder + QStringLiteral("/gen_function%1.png").arg(function)));
        Gen::Unload();
    }
}

}  // namespace
