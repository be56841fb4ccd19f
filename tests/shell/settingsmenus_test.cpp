// The Settings menu on the real main window with scripted dialog answers:
// every entry's key survives the settings rewrite and a fresh read, every
// number asked refuses what is no number in its range and asks again, the
// restart question of the memory limits, and the entries whose check marks
// or messages follow rules of their own (angles, ItsHF stages, engines,
// folders).
#include "shell/SettingsMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <optional>

#include "MainWindowFixture.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/MainFields.h"
#include "shell/M.h"
#include "shell/MenuHandlers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"
#include "support/Refusals.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using platform::AnsNo;
using platform::AnsYes;

namespace {

using Answers = std::vector<std::optional<std::string>>;  // input boxes; nullopt = Cancel

// Fixture for the tests of the Settings menu. The settings are read before MainWin() is called, so
// the window's check marks are compared with values that came from the settings file; a failed
// read stops the setup there.
class SettingsMenusTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(IniFile(-1));
        MainWin();
    }

    // Runs the entry with the answers given for its input and message boxes.
    void Click(int item, const Answers& inputs = {}, const std::vector<int>& messages = {}) {
        // Both answer scripts are replaced, not appended to, so an answer left over from an
        // earlier click cannot reach this one. When the input script runs out, the next box counts
        // as cancelled: tests that give a single bad answer rely on this to end the asking.
        m_dialogs.inputAnswers.assign(inputs.begin(), inputs.end());
        m_dialogs.msgAnswers.assign(messages.begin(), messages.end());
        // Cleared before the entry runs, so calls and Messages() speak of the latest click alone.
        // A check for no messages after several clicks therefore covers just the last of them.
        m_dialogs.calls.clear();
        SettingsMenuClick(item);
    }
    // Message boxes only. Input boxes are also recorded in m_dialogs.calls, which is why tests
    // look there for a prompt or a title.
    std::vector<std::string> Messages() const { return m_dialogs.messages(); }
};

// Clicks through the whole table first, then rewrites the settings, forgets them, reads them back
// and checks each row. The rows share one set of settings, so each expected value is the one left
// after the last click, not the one right after its own row.
TEST_F(SettingsMenusTest, EveryEntryChangesItsKeyAndTheRewriteSavesIt) {
    // The predicate saved runs only in the second loop, after the fresh read; key serves as the
    // trace label.
    struct Case {
        const char* key;
        int item;
        Answers inputs;
        std::vector<int> messages;
        std::function<bool()> saved;
    };
    // The order of rows matters. NWPDIR comes before SRAD because stepped radius is refused
    // without that folder. ENGINE picks 2 and the later waiting row turns it into -2, so both rows
    // expect -2. MNSEGS by hand makes the count negative, and the 1000 typed afterwards is stored
    // as -1000. Optimizer steps are typed in percent and stored as fractions: 50 becomes 0.5 and 1
    // becomes 0.01. Folders lose the blanks around them and gain a closing slash if they have
    // none.
    const Case cases[] = {
        {"NOTEP", SetEdi + 2, {}, {}, [] { return EditorChoice == 2; }},
        {"ASEG, SEGS", SetAseg, {"120"}, {}, [] { return AutoSeg == -1 && SegsPerHalfWave == 120; }},
        {"NWPDIR", SetNwp, {" /opt/NecWin "}, {}, [] { return Nec32Dir == "/opt/NecWin/"; }},
        {"SRAD", SetSrad, {}, {}, [] { return SteppedRadius == -1; }},
        {"POWER", SetPwer, {"250"}, {}, [] { return InputPowerW == 250; }},
        {"Z0", SetZ0i, {"75"}, {}, [] { return RefImpedance == 75; }},
        {"RHCP", SetShCP, {}, {}, [] { return CircPol == -1; }},
        {"AZIM", SetAng + 1, {}, {}, [] { return AngStyle == -1; }},
        {"ULEN", SetMtr + 2, {}, {}, [] { return LengthUnit == 2; }},
        {"URAD", SetMm + 1, {}, {}, [] { return RadiusUnit == 1; }},
        {"ENGINE", SetEngi + 2, {}, {}, [] { return EngineNo == -2; }},       // then "wait" below
        {"MNSEGS by hand", SetMan, {}, {}, [] { return MinSegs == -1000; }},  // then "mns" below
        {"MNSEGS count", SetMns, {"1000"}, {}, [] { return MinSegs == -1000; }},
        {"ENGINE waiting", SetWait, {}, {}, [] { return EngineNo == -2; }},
        {"MXPNTS", SetMxl, {"7000"}, {AnsYes}, [] { return IniCaps.Points == 7000; }},
        {"MXFREQ", SetMxf, {"500"}, {AnsYes}, [] { return IniCaps.FreqSteps == 500; }},
        {"MXPATC", SetMxp, {"200"}, {AnsYes}, [] { return IniCaps.Patches == 200; }},
        {"MXLD", SetMld, {"40"}, {AnsYes}, [] { return IniCaps.Loads == 40; }},
        {"MXTL", SetMtl, {"50"}, {AnsYes}, [] { return IniCaps.TrLines == 50; }},
        {"MXEX", SetMex, {"200"}, {AnsYes}, [] { return IniCaps.Sources == 200; }},
        {"MXVBUF", SetMx3, {"20000"}, {AnsYes}, [] { return IniCaps.Vertices == 20000; }},
        {"MXSY", SetMxSY, {"100"}, {AnsYes}, [] { return IniCaps.Symbols == 100; }},
        {"ABSS", SetAstp, {}, {}, [] { return OptLinStep == -1; }},
        {"MAXS", SetIstp, {"50"}, {}, [] { return OptMaxStep == 0.5; }},
        {"MINS", SetFstp, {"1"}, {}, [] { return OptMinStep == 0.01; }},
        {"ITSTYP", SetIts + 2, {}, {}, [] { return ItsPrg == 2; }},
        {"AREA", SetArea + 3, {}, {}, [] { return ItsArea == 3; }},
        {"PTOP", SetPtp + 2, {}, {}, [] { return ItsPtop == 2; }},
        {"REDRAW", SetFast, {}, {}, [] { return FastRedraw == -1; }},
        {"MNLIN", SetMnlin, {"-40"}, {}, [] { return MinLin == -40; }},
        {"MNLOG", SetMnlog, {"-100"}, {}, [] { return MinLog == -100; }},
        {"NPAD", SetNotep, {"/usr/bin/Gedit"}, {}, [] { return NotepadExe == "/usr/bin/Gedit"; }},
        {"WPAD", SetWpad, {"/usr/bin/Mousepad"}, {}, [] { return WordpadExe == "/usr/bin/Mousepad"; }},
        {"ITSDIR", SetItsd, {"  /opt/Its  "}, {}, [] { return ItsDir == "/opt/Its/"; }},
        {"GPLDIR", SetGplot, {"/usr/"}, {}, [] { return GplDir == "/usr/"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Click(c.item, c.inputs, c.messages);
    }
    // Only the settings file carries the values over: a fresh read after the rewrite.
    ASSERT_TRUE(IniFile(0));
    // Without this reset the variables would still hold what the clicks put there, and the checks
    // below would pass even if the rewrite had dropped a key.
    ResetSettings();
    ASSERT_TRUE(IniFile(-1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // EXPECT and not ASSERT, so one run names every key that was lost.
        EXPECT_TRUE(c.saved());
    }
}

// Every number the menu asks: what no box takes and the values beyond the
// setting's range are refused with a message naming the prompt, and asked
// again; the good answer that follows is taken. An empty or blank answer
// keeps the setting.
TEST_F(SettingsMenusTest, NumbersAskedTakeOnlyNumbersInTheirRange) {
    // The text in good is both the answer typed and, read as a number, the value expected
    // afterwards, so value must return the setting in the unit the user types. restart marks the
    // entries that put a question after a good answer.
    struct Case {
        int item;
        const char* name;
        std::vector<std::string> outside;
        std::string good;
        std::function<double()> value;
        bool restart = false;
    };
    // Most rows try the values just past the ends of the range, such as 0 and 513 for 1 to 512.
    // The two optimizer rows depend on each other: 0.01 % equals the stored final step 0.0001 and
    // is refused because the first step must be larger. The first row then leaves 50 %, so 50 is
    // refused as a final step in the next row. Swapping them would change which answers are valid.
    const Case cases[] = {
        // A whole-number setting takes a fraction neither rounded nor cut.
        {SetPwer,
         "Power for current/near-field calculation",
         {"-1", "1000001", "1.5", "2.5", "0.4", "99.99"},
         "250",
         [] { return InputPowerW; }},
        {SetZ0i, "Characteristic impedance", {"0", "32768", "50.5"}, "75", [] { return RefImpedance; }},
        {SetMns,
         "Number of seg's to set 'smallest' Nec-2 engine",
         {"0", "11001", "600.5"},
         "1000",
         [] { return MinSegs; }},
        {SetAseg,
         "Segments per half-wave (10 < segs < 500)",
         {"4", "501", "20.5"},
         "120",
         [] { return SegsPerHalfWave; }},
        {SetMxl,
         "Max-nr calculation points for far/near field",
         {"0", "600001"},
         "7000",
         [] { return IniCaps.Points; },
         true},
        {SetMxf,
         "Max steps frequency/evaluation loop",
         {"0", "513"},
         "500",
         [] { return IniCaps.FreqSteps; },
         true},
        {SetMxp, "Max-nr of patches", {"0", "11001"}, "200", [] { return IniCaps.Patches; }, true},
        {SetMld, "Max-nr LD cards", {"0", "1025"}, "40", [] { return IniCaps.Loads; }, true},
        {SetMtl, "Max-nr TL cards", {"0", "257"}, "50", [] { return IniCaps.TrLines; }, true},
        {SetMex, "Max-nr EX cards", {"0", "257"}, "200", [] { return IniCaps.Sources; }, true},
        {SetMx3,
         "Max-nr of points for 3D-viewer",
         {"0", "600001"},
         "20000",
         [] { return IniCaps.Vertices; },
         true},
        {SetMxSY, "Max-nr of SYmbols", {"0", "1000", "99.9"}, "100", [] { return IniCaps.Symbols; }, true},
        // MAXS 0.1 and MINS 0.0001 from the settings file: the first step
        // stays above the final one.
        {SetIstp,
         "Maximimum size (first) optimizer step(s) [%]",
         {"0.01", "-3"},
         "50",
         [] { return OptMaxStep * 100; }},
        {SetFstp,
         "Final stepsize [%] to decide optimization done",
         {"0", "50"},
         "2",
         [] { return OptMinStep * 100; }},
        {SetMnlin, "Low-value LIN scale", {"-32769", "32768", "-55.5"}, "-40", [] { return MinLin; }},
        {SetMnlog, "Low-value LOG scale", {"-32769", "32768", "-0.5"}, "-100", [] { return MinLog; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Automatic segmentation asks for its number only when it is being switched on. Left on by
        // an earlier click, the entry would switch off without reading any of the answers.
        AutoSeg = 0;
        const double before = c.value();
        for (const char* blank : {"", "\t", " "}) {
            Click(c.item, {blank});
            EXPECT_EQ(c.value(), before) << "a blank answer keeps it";
        }
        // All the bad answers go into a single click. Each refusal opens the input box again,
        // which takes the next answer, and the good one at the end finishes the entry.
        const std::vector<std::string> refused = testsupport::RefusedAnswers(c.outside);
        Answers answers(refused.begin(), refused.end());
        answers.push_back(c.good);
        // One OK for each refusal message, in the order they appear, and then Yes for the restart
        // question. A missing OK would let the Yes be used up by a refusal.
        std::vector<int> buttons(refused.size(), platform::AnsOk);
        if (c.restart) buttons.push_back(AnsYes);
        Click(c.item, answers, buttons);
        // The step sizes are stored as fractions and multiplied by 100 here, so the comparison
        // allows for rounding.
        EXPECT_DOUBLE_EQ(c.value(), std::stod(c.good));
        std::vector<std::string> said = Messages();
        if (c.restart) said.resize(refused.size());  // the restart question and notice follow
        testsupport::ExpectRefusals(said, c.name, refused);
        // A good answer can leave a key waiting, such as 27 after a memory limit or 113 after the
        // power. It must not carry over to the next case.
        KeyQueue[0] = 0;
    }
}

// A new limit goes to IniCaps, which is what gets saved, while the tables in use keep their size.
// Three paths are covered: Yes stores the limit and queues the exit key, No drops it, and a value
// out of range never reaches the question.
TEST_F(SettingsMenusTest, MemoryLimitsAskForARestart) {
    Click(SetMex, {"256"}, {AnsYes});
    EXPECT_EQ(IniCaps.Sources, 256);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Are you sure ?", "Please restart Zemio"}));
    // calls[0] is the input box for the number, so the question is calls[1].
    EXPECT_EQ(m_dialogs.calls[1].title, "ZEMIO memory settings");
    EXPECT_EQ(m_dialogs.calls[1].buttons, platform::MbYesNo + platform::MbExclamation);
    EXPECT_EQ(KeyQueue[0], 27) << "the exit path starts";
    EXPECT_EQ(MaxSources, 30) << "the running tables keep their size until the restart";

    // Emptied so that the zero expected below shows that No queued nothing, and is not mixed up
    // with the 27 from the Yes above.
    KeyQueue[0] = 0;
    Click(SetMld, {"90"}, {AnsNo});
    EXPECT_EQ(IniCaps.Loads, 30);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Are you sure ?"});
    EXPECT_EQ(KeyQueue[0], 0);

    // Only one answer is given: 0 is refused, the box opens again and is cancelled, and the limit
    // stays at 6000.
    Click(SetMxl, {"0"});
    EXPECT_EQ(IniCaps.Points, 6000);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Not taken for Max-nr calculation points for far/near field: "
                                       "0\nIt takes a whole number from 1 to 600000."})
        << "an answer below 1 asks no restart";
}

// The entry is a switch, with -1 for on. Switching on needs a number, and cancelling the box
// leaves both the switch and the count as they were.
TEST_F(SettingsMenusTest, AutoSegmentationAsksOnlyWhenSwitchedOn) {
    const struct {
        std::optional<std::string> answer;
        int aseg, segs;
    } cases[] = {{"5", -1, 5}, {"500", -1, 500}, {"50", -1, 50}, {std::nullopt, 0, 0}};
    // 5 and 500 are the two ends of the range; the range test has 4 and 501 refused. Both
    // variables start at 0 in each round, so the Cancel row shows that nothing was stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(Cancel)"));
        AutoSeg = 0;
        SegsPerHalfWave = 0;
        Click(SetAseg, {c.answer});
        EXPECT_EQ(AutoSeg, c.aseg);
        EXPECT_EQ(SegsPerHalfWave, c.segs);
        EXPECT_EQ(MainWin().aseg->isChecked(), c.aseg != 0);
    }
    // No answers are scripted, and calls must stay empty, which rules out input boxes as well as
    // messages.
    AutoSeg = -1;
    Click(SetAseg);
    EXPECT_EQ(AutoSeg, 0);
    EXPECT_TRUE(m_dialogs.calls.empty()) << "switching off asks nothing";
}

// Changes that affect computed results set Reload to -1 and queue key 113. Zero is a valid power
// that brings a notice, whereas a negative one is refused and asked again.
TEST_F(SettingsMenusTest, PowerAndCircularPolarisationReloadTheModel) {
    Click(SetPwer, {"0"});
    EXPECT_EQ(InputPowerW, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Power value <= 0 defaults to specified V/I source(s)"});
    EXPECT_EQ(Reload, -1);
    EXPECT_EQ(KeyQueue[0], 113);

    Reload = 0;
    Click(SetPwer, {"-20"});
    EXPECT_EQ(InputPowerW, 0) << "a negative answer is refused, Cancel then keeps the power";
    Click(SetPwer, {"100"});
    EXPECT_EQ(InputPowerW, 100);
    EXPECT_TRUE(Messages().empty());

    // Reload and the key are both cleared, since the power clicks above set them too; otherwise
    // the checks below would prove nothing about circular polarisation.
    Reload = 0;
    KeyQueue[0] = 0;
    Click(SetShCP);
    EXPECT_EQ(CircPol, -1);
    EXPECT_TRUE(MainWin().shCP->isChecked());
    EXPECT_EQ(Reload, -1);
    EXPECT_EQ(KeyQueue[0], 113);

    // ChartReset becomes -1 even though the answer is refused and the impedance stays at 50, so it
    // does not show that the value changed.
    ChartReset = 0;
    Click(SetZ0i, {"0"});
    EXPECT_EQ(RefImpedance, 50) << "an impedance below 1 is refused";
    EXPECT_EQ(ChartReset, -1);
}

// The first step must stay strictly above the final one, and each entry checks its answer against
// the other's stored value. 0.005 % is 0.00005, below the final 0.0001. 10 % is 0.1, equal to the
// first step and so refused as well. 2 % lies between them and is stored as 0.02.
TEST_F(SettingsMenusTest, OptimizerStepsKeepTheFirstAboveTheFinal) {
    // MAXS 0.1 and MINS 0.0001 from the settings file.
    Click(SetIstp, {"0.005"});
    EXPECT_EQ(OptMaxStep, 0.1) << "0.005 % is not above the final step";
    Click(SetFstp, {"10"});
    EXPECT_EQ(OptMinStep, 0.0001) << "10 % is not below the first step";
    Click(SetIstp, {"-3"});
    Click(SetFstp, {"abc"});
    EXPECT_EQ(OptMaxStep, 0.1);
    EXPECT_EQ(OptMinStep, 0.0001);
    Click(SetFstp, {"2"});
    EXPECT_EQ(OptMinStep, 0.02);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SettingsMenusTest, EitherAngleEntrySwitchesTheStyle) {
    M& m = MainWin();
    ASSERT_TRUE(m.ang[0]->isChecked()) << "the load ticks the stored style";
    ASSERT_FALSE(m.ang[1]->isChecked());
    // The actions themselves are triggered here, so the link from menu entry to handler is tested
    // too. Choosing the entry that is already ticked still switches to the other style.
    m.ang[0]->trigger();  // the ticked "Theta/Phi"
    EXPECT_EQ(AngStyle, -1);
    EXPECT_TRUE(m.ang[1]->isChecked());
    EXPECT_FALSE(m.ang[0]->isChecked());
    EXPECT_EQ(ThetaLabel(), "Elev.");
    EXPECT_EQ(PhiLabel(), "Azi.");
    // The same entry again, now unticked, switches back: the two entries act as one toggle, and
    // which of them is clicked does not matter.
    m.ang[0]->trigger();
    EXPECT_EQ(AngStyle, 0);
    EXPECT_EQ(ThetaLabel(), "Theta");
    EXPECT_EQ(PhiLabel(), "Phi");
    EXPECT_TRUE(m.ang[0]->isChecked());
}

TEST_F(SettingsMenusTest, UnitEntriesTickOneEntryAndSetTheTexts) {
    M& m = MainWin();
    const char* const lengths[] = {"mtr", "WL", "ft", "in"};
    // The index of an entry is also the value stored in LengthUnit. The mixed order makes the tick
    // move both up and down the list, and all four ticks are checked after each move.
    for (int n : {3, 1, 0, 2}) {
        SCOPED_TRACE(n);
        m.mtr[n]->trigger();
        EXPECT_EQ(LengthUnit, n);
        EXPECT_EQ(LengthUnitText(), lengths[n]);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(m.mtr[k]->isChecked(), k == n);
    }
    m.mm[1]->trigger();
    EXPECT_EQ(RadiusUnitText(), "in");
    EXPECT_FALSE(m.mm[0]->isChecked());
    m.mm[0]->trigger();
    EXPECT_EQ(RadiusUnitText(), "mm");
    EXPECT_TRUE(m.mm[0]->isChecked());
    EXPECT_FALSE(m.mm[1]->isChecked());
    m.edi[3]->trigger();
    EXPECT_EQ(EditorChoice, 3);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.edi[k]->isChecked(), k == 3);
}

// The stored number is the count of leading stages that are ticked. Clicking an unticked stage n
// ticks 1 to n; clicking a ticked one removes it and those after it. So 1 and then 3 gives three
// ticks, and clicking 2 leaves only the first.
TEST_F(SettingsMenusTest, ItsHfStagesAreAlwaysTheFirstOnes) {
    M& m = MainWin();
    // Starts at 1 because the stages are numbered from 1, with 0 standing for none.
    const auto ticks = [&m] {
        std::vector<bool> t;
        for (int k = 1; k <= 3; ++k) t.push_back(m.area[k]->isChecked());
        return t;
    };
    Click(SetArea + 1);
    EXPECT_EQ(ItsArea, 1);
    Click(SetArea + 3);
    EXPECT_EQ(ItsArea, 3);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, true, true}));
    Click(SetArea + 2);
    EXPECT_EQ(ItsArea, 1);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false}));
    Click(SetPtp + 1);
    Click(SetPtp + 1);
    EXPECT_EQ(ItsPtop, 0) << "unticking the first stage leaves none";
    // The ItsHF programs, unlike the stages, exclude each other: ticking the third leaves the
    // first unticked.
    Click(SetIts + 3);
    EXPECT_EQ(ItsPrg, 3);
    EXPECT_TRUE(m.its[3]->isChecked());
    EXPECT_FALSE(m.its[1]->isChecked());
}

// Two signs carry meaning here. A negative EngineNo is the waiting variant of that engine, and a
// negative MinSegs is a size set by hand. The steps build on each other, so their order cannot be
// changed.
TEST_F(SettingsMenusTest, AnEngineWithoutExecutableKeepsThePreviousOne) {
    M& m = MainWin();
    Click(SetEngi + 2);
    Click(SetWait);
    ASSERT_EQ(EngineNo, -2);
    ASSERT_TRUE(m.wait->isChecked());

    // No Nec4D executables lie in exe/: the choice goes back to Quorvex,
    // without the waiting variant.
    Click(SetEngi + 3);
    // Going back also drops the sign: the engine was -2 before the failed choice and is 2 after
    // it.
    EXPECT_EQ(EngineNo, 2);
    EXPECT_FALSE(m.wait->isChecked());
    EXPECT_TRUE(m.engi[2]->isChecked());
    EXPECT_FALSE(m.engi[3]->isChecked());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("No Nec4D.exe to use for 512 segments", 0), 0u) << Messages()[0];

    // Sized by hand, Nec4D takes any size; choosing it ends the manual size.
    Click(SetMan);
    // The size itself is kept and only its sign turns, from 512 to -512; the caption of the count
    // entry follows the sign.
    EXPECT_EQ(MinSegs, -512);
    EXPECT_EQ(m.mns->text(), "Nr of segments");
    Click(SetEngi + 3);
    EXPECT_EQ(EngineNo, 3);
    EXPECT_EQ(MinSegs, 512);
    EXPECT_FALSE(m.man->isChecked());
    EXPECT_EQ(m.mns->text(), "Min-nr segments");

    // Manual with Nec4D asks for its executable, kept as typed.
    Click(SetMan, {"Nec4D2K.exe"});
    EXPECT_EQ(EngineExe, "Nec4D2K.exe");
    EXPECT_EQ(m_dialogs.calls[0].text, "Name of Nec-4 executable");
    // The size is typed without a sign and stored negative while the manual mode is on. The prompt
    // also differs by mode: 'smallest' appears only when the size is not set by hand.
    Click(SetMns, {"11000"});
    EXPECT_EQ(MinSegs, -11000);
    EXPECT_EQ(m_dialogs.calls[0].text, "Number of seg's to set Nec-2 engine");
    // This switches the manual mode off again. The blank answer that follows keeps the 11000, now
    // positive, and is there only to bring up the other prompt.
    Click(SetMan);
    Click(SetMns, {""});
    EXPECT_EQ(MinSegs, 11000);
    EXPECT_EQ(m_dialogs.calls[0].text, "Number of seg's to set 'smallest' Nec-2 engine");
}

TEST_F(SettingsMenusTest, SteppedRadiusAndTheSpecialEngineNeedTheNecWinFolder) {
    M& m = MainWin();
    EXPECT_FALSE(m.engi[4]->isEnabled());
    // Refused with a message while no folder is set, and the switch stays off.
    Click(SetSrad);
    EXPECT_EQ(SteppedRadius, 0);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Step-radius conversion not available\nSet NW-plus folder."});
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbOkOnly);

    // An answer of blanks only leaves the folder empty, so the special engine's entry stays
    // disabled. The next click shows that it is enabled as soon as a folder is stored, without a
    // restart.
    Click(SetNwp, {"  "});
    EXPECT_EQ(Nec32Dir, "");
    EXPECT_FALSE(m.engi[4]->isEnabled());
    Click(SetNwp, {"/opt/NecWin/"});
    EXPECT_EQ(Nec32Dir, "/opt/NecWin/") << "no second slash";
    EXPECT_TRUE(m.engi[4]->isEnabled());

    Click(SetSrad);
    EXPECT_EQ(SteppedRadius, -1);
    EXPECT_TRUE(m.srad->isChecked());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Step-rad conversion: For logging click\n\"View > "
                                                   "Step-rad. log\" ('K') in the geometry window."});
    // Switching on shows the hint about the log, switching off says nothing.
    Click(SetSrad);
    EXPECT_EQ(SteppedRadius, 0);
    EXPECT_TRUE(Messages().empty());

    Click(SetNotep, {std::nullopt});
    Click(SetGplot, {""});
    EXPECT_EQ(NotepadExe, "notepad.exe");
    EXPECT_EQ(GplDir, "");
    EXPECT_EQ(m_dialogs.calls[0].title, "gnuplot");
}

// The menu and the settings file take the same power: what one refuses
// the other refuses, what one takes the other reads as the same watts.
TEST_F(SettingsMenusTest, InputPowerAgreesWithTheSettingsFile) {
    // Covers fractions, whole numbers written in other ways (2.0, 1e3, +7), both ends of the
    // range, a negative number and a decimal comma.
    for (const char* typed : {"1.5", "2.5", "0.4", "2", "2.0", "1e3", "+7", "0", "1000000", "-3", "1,5"}) {
        SCOPED_TRACE(typed);
        InputPowerW = 100;
        // The Cancel closes the box that opens again after a refusal. The OK serves whichever
        // message comes, the refusal or the notice for 0.
        Click(SetPwer, {typed, std::nullopt}, {platform::AnsOk});
        const std::vector<std::string> said = Messages();
        // A message alone does not mean a refusal, since 0 is taken with a notice; only the
        // opening words tell them apart.
        const bool menuTook = said.empty() || said[0].rfind("Not taken for ", 0) != 0;
        const int fromMenu = InputPowerW;
        // Set back to 100 so that the settings line is judged by itself and not by what the menu
        // has just stored.
        InputPowerW = 100;
        std::vector<SettingProblem> problems;
        ReadSettingLines({std::string("POWER=") + typed}, problems);
        // The menu asks for 0 and more; the file also keeps the geometry
        // editor's negative "not fixed" power.
        EXPECT_EQ(menuTook, problems.empty() && InputPowerW >= 0);
        // Compared only when the menu took the answer. For -3 the values rightly differ: the menu
        // keeps 100 while the file reads -3.
        if (menuTook) {
            EXPECT_EQ(fromMenu, InputPowerW);
        }
        KeyQueue[0] = 0;
    }
}

// A folder or program the settings file cannot keep as it is (a ' would
// start a comment there) is refused with the word why; the setting stays.
TEST_F(SettingsMenusTest, FoldersTheSettingsFileCannotKeepAreRefused) {
    struct Case {
        int item;
        const char* answer;
        std::string* setting;
        const char* name;
    };
    // The characters tried are the quote, the exclamation mark, the tab and the equals sign. The
    // tab stands at the end of its answer and is still refused, not trimmed off.
    const Case cases[] = {
        {SetGplot, "~/it's gp/", &GplDir, "Gnuplot home/main folder"},
        {SetItsd, "/opt/it's/", &ItsDir, "ItsFH home/main folder"},
        {SetNwp, "/opt/nw!/", &Nec32Dir, "NecWinplus home/main folder"},
        {SetNotep, "gedit\t", &NotepadExe, "Notepad folder+executable name"},
        {SetWpad, "pad=x", &WordpadExe, "Wordpad folder+executable name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string before = *c.setting;
        Click(c.item, {c.answer});
        EXPECT_EQ(*c.setting, before);
        ASSERT_EQ(Messages().size(), 1u);
        // Only the start is compared, because the answer and the reason follow it in the same
        // message.
        EXPECT_EQ(Messages()[0].rfind(std::string("Not taken for ") + c.name + ": ", 0), 0u) << Messages()[0];
        EXPECT_NE(Messages()[0].find("settings file"), std::string::npos) << Messages()[0];
    }
    // The same path without the quote is taken: spaces inside a folder are allowed, the ~ is
    // stored as typed and the closing slash is added.
    Click(SetGplot, {"~/it is gp"});
    EXPECT_EQ(GplDir, "~/it is gp/");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SettingsMenusTest, PredefinedSymbolsOpenInTheEditorThenAskForARestart) {
    m_root.write("editor.sh", "#!/bin/sh\necho \"$1\" > '" + RootDir + "opened.txt'\n");
    fs::permissions(m_root / "editor.sh", fs::perms::owner_all);
    NotepadExe = RootDir + "editor.sh";
    Click(SetSym);
    // Read straight after the click, so this relies on the entry waiting until the editor has
    // ended. The line break at the end comes from echo.
    EXPECT_EQ(m_root.read("opened.txt"), RootDir + "data/symbols.txt\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please restart"});
}

TEST_F(SettingsMenusTest, ScaleLowValuesTakeAnyNumberWithinTheStoredRange) {
    Click(SetMnlin, {"-55"});
    EXPECT_EQ(MinLin, -55);
    // An empty answer keeps the -55 just stored and does not go back to the starting value.
    Click(SetMnlin, {""});
    EXPECT_EQ(MinLin, -55);
    // Beyond the 16-bit cell the value is refused, neither held nor wrapped.
    Click(SetMnlog, {"-99999"});
    EXPECT_EQ(MinLog, -120);
}

}  // namespace
