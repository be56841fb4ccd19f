// The editor's property frames driven through their real boxes: text typed
// and taken over by Enter or by leaving the box, lists and check boxes
// clicked, and what lands in the tables; refused input keeps the model and
// the focus. Filling the frames from the tables writes nothing.
#include "editors/geometry/CadFrames.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "TypeKeys.h"
#include "editors/geometry/Cad.h"
#include "editors/geometry/CadDeck.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/PicBox.h"
#include "platform/ui/Twips.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/TestRoot.h"

namespace {

using cadtest::Leave;
using cadtest::Type;

class CadFramesTest : public ::testing::Test {
protected:
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;

    void SetUp() override {
        RootDir = root.path().string() + "/";
        ResetMailbox();
        ResetModelTables();
        LengthUnit = 0;
        RadiusUnit = 0;
        WireTab.resize(8);
        WirCap = 8;
        Wire({0, 0, 0}, {0, 0, 1}, 5, 11);
        Wire({0, 0, 1}, {0, 0, 2}, 6, 9);
        ModSize = 2;
        Tol = 1e-4;
        Freq = 14;
        SrcCnt = 1;
        SrcTab.Tag[1] = 5;
        SrcTab.Seg[1] = 6;
        SrcTab.VRe[1] = 1;
        LdCnt = 1;
        LoadTab.Type[1] = 0;
        LoadTab.Tag[1] = 5;
        LoadTab.Seg1[1] = LoadTab.Seg2[1] = 3;
        TlCnt = 1;
        TlTab.Z0[1] = 75;
        TlTab.Tag1[1] = 5;
        TlTab.Seg1[1] = 1;
        TlTab.Tag2[1] = 6;
        TlTab.Seg2[1] = 1;
        TlTab.Len[1] = 5;
        GndType = 2;
        Sig = 0.005;
        Epsr = 13;
        PatKind = 0;
        InputPowerW = -100;
    }
    void TearDown() override {
        dialogs.msgAnswers.assign({platform::AnsNo});
        Cad::Unload();
    }
    static void Wire(VecXYZ a, VecXYZ b, int tag, int segs) {
        const int i = ++WirCnt;
        CadCore::SetEnd(a, i, 1);
        CadCore::SetEnd(b, i, 2);
        WireTab.Tag[i] = tag;
        WireTab.Segs[i] = segs;
        WireTab.Rad[i] = 0.001;
    }
    // The window with type k chosen and its frame filled, wire 1 current.
    Cad& Open(int k) {
        Cad& cad = Cad::Load();
        cad.ShowNormal();
        cad.activateWindow();
        QApplication::processEvents();
        cad.Core().CurWire = 1;
        cad.Core().CurSrc = cad.Core().CurLoad = cad.Core().CurLine = 1;
        cad.CmdTyp_Click(k);
        cad.Frames().Fill();
        DeckDirty = 0;
        KeyQueue[0] = 0;
        return cad;
    }
};

struct Edit {
    int type;                                   // the object type whose frame is shown
    std::function<QLineEdit*(CadFrames&)> box;  // the box typed into
    const char* text;                           // what is typed
    Leave how;
    std::function<bool()> stored;  // the tables after the edit
    const char* message;           // the refusal's message, or ""
    bool accepted = true;          // false: model, DeckDirty and focus kept
    bool zoomedOut = false;        // the zoom bar at its far-out end (Axis 2000 m)
};

TEST_F(CadFramesTest, TypedFieldsWriteTheTablesOrKeepTheFocus) {
    // A box of the window's wire frame that CadFrames does not hold.
    const auto wireBox = [](const char* name) {
        return [name](CadFrames& f) { return f.TxtTag->window()->findChild<QLineEdit*>(name); };
    };
    const std::vector<Edit> edits = {
        // Wire: retag carries the source; another wire's tag or a non-number is refused.
        {1, [](CadFrames& f) { return f.TxtTag; }, "9", Leave::Enter,
         [] { return WireTab.Tag[1] == 9 && SrcTab.Tag[1] == 9 && TlTab.Tag1[1] == 9; }, ""},
        {1, [](CadFrames& f) { return f.TxtTag; }, "6", Leave::FocusOut, [] { return WireTab.Tag[1] == 5; },
         "Duplicate Tag-nr", false},
        {1, [](CadFrames& f) { return f.TxtTag; }, "x7", Leave::Enter, [] { return WireTab.Tag[1] == 5; }, "",
         false},
        {1, [](CadFrames& f) { return f.TxtSeg; }, "21", Leave::Enter, [] { return WireTab.Segs[1] == 21; },
         ""},
        {1, [](CadFrames& f) { return f.TxtSeg; }, "0", Leave::FocusOut, [] { return WireTab.Segs[1] == 11; },
         "", false},
        {1, [](CadFrames& f) { return f.CmbRad->lineEdit(); }, "2", Leave::FocusOut,
         [] { return std::abs(WireTab.Rad[1] - 0.002) < 1e-12; }, ""},
        // Zoomed far out, where the whole wire lies within 2 pixels: a typed
        // length or angle is taken all the same (end 1 is fixed).
        {1, wireBox("TxtLen"), "0.1", Leave::Enter, [] { return std::abs(WireTab.Z2[1] - 0.1) < 1e-12; }, "",
         true, true},
        {1, wireBox("TxtLen"), "1", Leave::FocusOut, [] { return WireTab.Z2[1] == 1 && WireTab.X2[1] == 0; },
         "", true, true},
        {1, wireBox("TxtAng(1)"), "45", Leave::Enter,
         [] { return std::abs(WireTab.Z2[1] - std::sqrt(0.5)) < 1e-9 && WireTab.Z1[1] == 0; }, "", true,
         true},
        // Source: tag and segment checked against the wires.
        {2, [](CadFrames& f) { return f.TxtEXt; }, "6", Leave::Enter, [] { return SrcTab.Tag[1] == 6; }, ""},
        {2, [](CadFrames& f) { return f.TxtEXt; }, "44", Leave::Enter, [] { return SrcTab.Tag[1] == 5; },
         "Tag-number not found.", false},
        {2, [](CadFrames& f) { return f.TxtEXs; }, "12", Leave::FocusOut, [] { return SrcTab.Seg[1] == 6; },
         "Segment-nr not in range.", false},
        {2, [](CadFrames& f) { return f.TxtEXs; }, "0", Leave::Enter, [] { return SrcTab.Seg[1] == 0; }, ""},
        {2, [](CadFrames& f) { return f.TxtUI[1]; }, "1", Leave::Enter,
         [] { return SrcTab.VRe[1] == 1 && SrcTab.VIm[1] == 1; }, ""},
        {2, [](CadFrames& f) { return f.TxtUI[3]; }, "90", Leave::FocusOut,
         [] { return std::abs(SrcTab.VRe[1]) < 1e-3 && SrcTab.VIm[1] == 1; }, ""},
        // Load: unit factor of the type; a tag beyond 16 bits is refused.
        {3, [](CadFrames& f) { return f.TxtRLC[2]; }, "2", Leave::Enter,
         [] { return std::abs(LoadTab.V2[1] - 2e-6) < 1e-15; }, ""},
        {3, [](CadFrames& f) { return f.TxtLDs; }, "4", Leave::Enter,
         [] { return LoadTab.Seg1[1] == 4 && LoadTab.Seg2[1] == 4; }, ""},
        {3, [](CadFrames& f) { return f.TxtLDt; }, "70000", Leave::Enter, [] { return LoadTab.Tag[1] == 5; },
         "", false},
        // Line: end tags checked, Z0 keeps the crossing, a text without a number unsets the length.
        {4, [](CadFrames& f) { return f.TxtTLt[2]; }, "8", Leave::Enter, [] { return TlTab.Tag2[1] == 6; },
         "Tag-number not found.", false},
        {4, [](CadFrames& f) { return f.TxtTLs[2]; }, "9", Leave::Enter, [] { return TlTab.Seg2[1] == 9; },
         ""},
        {4, [](CadFrames& f) { return f.TxtZ0; }, "50", Leave::FocusOut, [] { return TlTab.Z0[1] == 50; },
         ""},
        {4, [](CadFrames& f) { return f.TxtTLen; }, "(3)", Leave::FocusOut, [] { return TlTab.Len[1] <= 0; },
         ""},
        // Ground: typed values, only with the typed-values preset.
        {6, [](CadFrames& f) { return f.TxtGN[1]; }, "7", Leave::FocusOut, [] { return Epsr == 7; }, ""},
    };
    for (const Edit& e : edits) {
        SetUp();
        Cad& cad = Open(e.type);
        CadFrames& f = cad.Frames();
        if (e.type == 6) f.CmbGnd[0]->setCurrentIndex(f.CmbGnd[0]->count() - 1);
        if (e.zoomedOut) {
            cad.ScrSiz->setValue(cad.ScrSiz->minimum());
            cad.Core().SetupView();  // as the loop's redraw does
            ASSERT_EQ(cad.Core().ViewSize, 4000);
            wireBox("TxtAng(2)")(f)->setText("0");  // Phi as the loop shows it for the wire along Z
        }
        DeckDirty = 0;
        QLineEdit* box = e.box(f);
        ASSERT_TRUE(box->isVisibleTo(&cad)) << e.text;
        const std::size_t shown = dialogs.messages().size();
        Type(box, e.text, e.how);
        const std::vector<std::string> messages = dialogs.messages();
        EXPECT_TRUE(e.stored()) << e.text;
        const bool refused = !std::string(e.message).empty();
        if (refused) {
            ASSERT_EQ(messages.size(), shown + 1) << e.text;
            EXPECT_EQ(messages.back(), e.message);
        }
        if (!e.accepted) {
            EXPECT_EQ(DeckDirty, 0) << e.text;
            EXPECT_TRUE(box->hasFocus()) << e.text;
        } else {
            EXPECT_EQ(DeckDirty, -1) << e.text;
            EXPECT_EQ(messages.size(), shown) << e.text << ": " << messages.back();
        }
        TearDown();
    }
}

TEST_F(CadFramesTest, FillingShowsTheTablesAndWritesNothing) {
    LoadTab.Type[1] = 7;  // a coating as a deck may have it: shown as it is
    LoadTab.V1[1] = 50;
    LoadTab.V2[1] = 0.0005;  // below the wire's radius
    TlTab.Z0[1] = -75;
    TlTab.Len[1] = 0;
    TlTab.Shunt[1][2] = 1e12;
    Cad& cad = Open(3);
    CadFrames& f = cad.Frames();
    EXPECT_TRUE(f.CmbLD7->isVisibleTo(&cad));
    EXPECT_FALSE(f.TxtRLC[1]->isVisibleTo(&cad));
    EXPECT_EQ(f.LabRLC[2]->text().toStdString(), "Rad. (mm)");
    EXPECT_EQ(LoadTab.V1[1], 50);
    EXPECT_EQ(LoadTab.V2[1], 0.0005);
    EXPECT_EQ(f.CmbLD7->itemText(0).trimmed().toStdString(), "50");
    EXPECT_EQ(f.TxtRLC[2]->text().trimmed().toStdString(), "0.5");
    EXPECT_TRUE(f.OptLD[0]->isChecked());
    cad.CmdTyp_Click(4);
    cad.Core().CurLine = 1;
    cad.Frames().Fill();
    EXPECT_EQ(f.TxtZ0->text().toStdString(), "75");
    EXPECT_TRUE(f.ChkX->isChecked());
    EXPECT_TRUE(f.ChkSh[2]->isChecked());
    EXPECT_EQ(f.TxtTLen->text().left(1).toStdString(), "(");
    EXPECT_EQ(TlTab.Z0[1], -75);
    EXPECT_EQ(DeckDirty, 0);
    // The item bar: 1 of 1 for the one line; a second source is chosen by it.
    EXPECT_EQ(f.ScrItm->maximum(), 1);
    SrcCnt = 2;
    SrcTab.Tag[2] = 6;
    cad.CmdTyp_Click(2);
    cad.Frames().Fill();
    EXPECT_EQ(f.LabItm->text().toStdString(), "Source");
    EXPECT_EQ(f.ScrItm->maximum(), 2);
    f.ScrItm->setValue(2);
    EXPECT_EQ(cad.Core().CurSrc, 2);
    EXPECT_EQ(KeyQueue[0], 13);
    cad.Frames().Fill();
    EXPECT_EQ(f.TxtEXt->text().toStdString(), "6");
}

// Every box the user types into refuses a value that is no finite number
// in range ("1e999" reads as the largest double) and one outside what the
// box takes, with a message; the model stays as it was and the focus goes
// back into the box.
TEST_F(CadFramesTest, EveryTypedBoxRefusesWhatIsOutOfRange) {
    using Box = std::function<QLineEdit*(Cad&)>;
    const auto frame = [](Box box) { return [box](Cad& cad) { return box(cad); }; };
    const auto in = [](QComboBox* CadFrames::*list) {
        return [list](Cad& cad) { return (cad.Frames().*list)->lineEdit(); };
    };
    const auto at = [](auto array, int k) {
        return [array, k](Cad& cad) { return (cad.Frames().*array)[k]; };
    };
    const auto own = [](auto field) { return [field](Cad& cad) { return cad.Frames().*field; }; };
    struct Case {
        int type;    // the frame
        int ground;  // GndType with the second ground or screen on; -9 none
        Box box;
        const char* text;
        const char* rule;  // the second line of the message; "" for a value out of the double range
        int loadType = 0;
        const char* shown = nullptr;  // what the box shows again after the refusal
    };
    const char* whole = "It takes a whole number from -32768 to 32767 in digits.";
    const char* kNoLength = "The wire's ends would coincide: a wire of length 0 is no wire.";
    const std::vector<Case> cases{
        {6, 0, own(&CadFrames::TxtNRad), "1e999", ""},
        {6, 0, own(&CadFrames::TxtNRad), "-1", "It takes a whole number from 0 to 32767."},
        {6, 0, own(&CadFrames::TxtNRad), "40000", "It takes a whole number from 0 to 32767."},
        {6, 0, own(&CadFrames::TxtRadL), "1e999", ""},
        {6, 0, own(&CadFrames::TxtRadL), "0", "It takes a number above 0, up to 1E+30"},
        {6, 0, in(&CadFrames::CmbRadR), "1e999", ""},
        {6, 0, in(&CadFrames::CmbRadR), "-2", "It takes a number above 0, up to 1E+30"},
        {6, 0, at(&CadFrames::TxtGN, 0), "1e999", ""},
        {6, 0, at(&CadFrames::TxtGN, 0), "-0.1", "It takes a number above 0, up to 1E+30"},
        {6, 2, at(&CadFrames::TxtGN, 1), "1e999", ""},
        {6, 2, at(&CadFrames::TxtGN, 1), "0.5", "It takes a number from 1 to 1E+30"},
        {6, 2, at(&CadFrames::TxtGD, 0), "1e999", ""},
        {6, 2, at(&CadFrames::TxtGD, 0), "0", "It takes a number above 0, up to 1E+30"},
        {6, 2, at(&CadFrames::TxtGD, 1), "1e999", ""},
        {6, 2, at(&CadFrames::TxtGD, 1), "0.2", "It takes a number from 1 to 1E+30"},
        {6, 2, at(&CadFrames::TxtGD, 2), "-1e999", ""},
        {6, 2, at(&CadFrames::TxtGD, 2), "-3", "It takes a number from 0 to 1E+30"},
        {6, 2, at(&CadFrames::TxtGD, 3), "1e999", ""},
        {6, 2, at(&CadFrames::TxtGD, 3), "-1", "It takes a number from 0 to 1E+30"},
        {1, -9, in(&CadFrames::CmbRad), "1e999", ""},
        {1, -9, in(&CadFrames::CmbRad), "0", "It takes a number above 0, up to 1E+30"},
        {1, -9, own(&CadFrames::TxtTag), "40000", whole},
        {1, -9, own(&CadFrames::TxtSeg), "1e999", ""},
        {1, -9, own(&CadFrames::TxtSeg), "0", "It takes a whole number from 1 to 32767 in digits."},
        {1, -9, own(&CadFrames::TxtSeg), "1.5", "It takes a whole number from 1 to 32767 in digits."},
        {1, -9, own(&CadFrames::TxtTag), "1e1", whole},
        {1, -9, frame([](Cad& cad) { return cad.Txt[5]; }), "1e999", ""},
        {1, -9, frame([](Cad& cad) { return cad.TxtLen; }), "-1e999", ""},
        // Ends on one place: a length of 0, end 2 typed onto end 1.
        {1, -9, frame([](Cad& cad) { return cad.TxtLen; }), "0", kNoLength, 0, "1"},
        {1, -9, frame([](Cad& cad) { return cad.Txt[5]; }), "0", kNoLength, 0, "1"},
        {1, -9, frame([](Cad& cad) { return cad.TxtAng[1]; }), "1e999", ""},
        {2, -9, own(&CadFrames::TxtEXt), "-40000", whole},
        {2, -9, own(&CadFrames::TxtEXs), "1e999", ""},
        {2, -9, at(&CadFrames::TxtUI, 2), "1e999", ""},
        {3, -9, own(&CadFrames::TxtLDt), "70000", whole},
        {3, -9, own(&CadFrames::TxtLDs), "1e999", ""},
        {3, -9, at(&CadFrames::TxtRLC, 1), "1e999", ""},
        {3, -9, at(&CadFrames::TxtRLC, 3), "-1e999", ""},
        {3, -9, in(&CadFrames::CmbLD5), "1e999", "", 5},
        {3, -9, in(&CadFrames::CmbLD5), "0", "It takes a number above 0, up to 1E+30", 5},
        {3, -9, in(&CadFrames::CmbLD7), "0.5", "It takes a number from 1 to 1E+30", 7},
        {4, -9, at(&CadFrames::TxtTLt, 2), "1e999", ""},
        {4, -9, at(&CadFrames::TxtTLs, 1), "40000", whole},
        {4, -9, own(&CadFrames::TxtZ0), "0", "It takes a whole number from 1 to 32767."},
        {4, -9, own(&CadFrames::TxtTLen), "1e999", ""},
        {5, -9, frame([](Cad& cad) { return cad.TxtFR[0]; }), "1e999", ""},
        {5, -9, frame([](Cad& cad) { return cad.TxtFR[1]; }), "-1e999", ""},
    };
    // Everything a box could write.
    const auto model = [] {
        std::vector<double> all = CadGround();
        for (int k = 0; k < CadDeck::kKinds; ++k)
            for (const auto& row : CadRows(static_cast<CadDeck::Kind>(k)).Val)
                all.insert(all.end(), row.begin(), row.end());
        all.push_back(Freq);
        return all;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " " + k.text);
        SetUp();
        LoadTab.Type[1] = k.loadType;
        LoadTab.V1[1] = 12.345;  // no material's value
        Cad& cad = Open(k.type);
        CadFrames& f = cad.Frames();
        if (k.ground != -9) {
            f.CmbGN->setCurrentIndex(k.ground + 1);
            if (!f.ChkGD->isChecked()) f.ChkGD->click();
            for (QComboBox* preset : f.CmbGnd) preset->setCurrentIndex(preset->count() - 1);
        }
        const std::vector<double> before = model();
        QLineEdit* box = k.box(cad);
        ASSERT_TRUE(box->isVisibleTo(&cad));
        ASSERT_TRUE(box->isEnabled());
        const std::size_t shown = dialogs.messages().size();
        Type(box, k.text, Leave::FocusOut);
        ASSERT_EQ(dialogs.messages().size(), shown + 1);
        if (k.shown) EXPECT_EQ(box->text().toStdString(), k.shown) << "the old value was not put back";
        // A number beyond the double range is refused with the box's own rule.
        const std::string rule = *k.rule ? k.rule : "It takes ";
        EXPECT_NE(dialogs.messages().back().find(std::string(k.text) + "\n" + rule), std::string::npos)
            << dialogs.messages().back();
        EXPECT_EQ(model(), before);
        EXPECT_TRUE(box->hasFocus() || box->parentWidget()->hasFocus());
        TearDown();
    }
    // The working plane of the plane views, in Add mode.
    SetUp();
    Cad& cad = Open(1);
    cad.CmdPla_Click(1);
    cad.CmdAct_Click(1);
    const std::string plane = cad.Core().TxtPtr[1];
    Type(cad.TxtPtr[1], "1e999", Leave::FocusOut);
    EXPECT_EQ(cad.Core().TxtPtr[1], plane);
    EXPECT_TRUE(cad.TxtPtr[1]->hasFocus());
    EXPECT_EQ(dialogs.messages().back(),
              "Not taken for X: 1e999\nIt takes a number of at most 1E+30 in size.");
}

TEST_F(CadFramesTest, ListsAndChecksEditTheModel) {
    Cad& cad = Open(3);
    CadFrames& f = cad.Frames();
    // Whole structure and back restores the numbers.
    f.OptLD[2]->click();
    EXPECT_EQ(LoadTab.Tag[1], -5);
    EXPECT_EQ(LoadTab.Seg1[1], -3);
    f.OptLD[0]->click();
    EXPECT_EQ(LoadTab.Tag[1], 5);
    EXPECT_EQ(LoadTab.Seg1[1], 3);
    // Choosing the coating takes a dielectric constant of 20 at most and an
    // outer radius of at least the wire's.
    LoadTab.V1[1] = 10000;
    f.CmbLD->setCurrentIndex(7);
    EXPECT_EQ(LoadTab.V1[1], 2.5);
    EXPECT_EQ(LoadTab.V2[1], 0.001);
    // A trap is a spot load.
    f.CmbLD->setCurrentIndex(6);
    EXPECT_EQ(LoadTab.Type[1], 6);
    EXPECT_FALSE(f.OptLD[2]->isEnabled());
    // Lines: a short at one end removes the other's; crossing negates Z0.
    cad.CmdTyp_Click(4);
    cad.Frames().Fill();
    f.ChkSh[2]->click();
    f.ChkSh[1]->click();
    EXPECT_EQ(TlTab.Shunt[1][1], 1e12);
    EXPECT_EQ(TlTab.Shunt[1][2], 0);
    f.ChkX->click();
    EXPECT_EQ(TlTab.Z0[1], -75);
    // Ground: the screen's defaults on a fast ground, pattern mode 4.
    cad.CmdTyp_Click(6);
    f.CmbGN->setCurrentIndex(1);
    EXPECT_EQ(GndType, 0);
    EXPECT_EQ(f.ChkGD->text().toStdString(), "Ground screen");
    f.ChkGD->click();
    EXPECT_EQ(NRadl, 16);
    EXPECT_EQ(PatKind, 4);
    EXPECT_TRUE(f.FraScr->isVisibleTo(&cad));
    EXPECT_EQ(f.TxtNRad->text().toStdString(), "16");
    // Perfect ground unchecks it and hides the values.
    f.CmbGN->setCurrentIndex(2);
    EXPECT_FALSE(f.ChkGD->isChecked());
    EXPECT_EQ(NRadl, 0);
    EXPECT_FALSE(f.TxtGN[0]->isVisibleTo(&cad));
    // A preset copies its values and locks the boxes.
    f.CmbGN->setCurrentIndex(3);
    f.CmbGnd[0]->setCurrentIndex(0);
    EXPECT_EQ(Sig, f.GndCondList[0]);
    EXPECT_EQ(Epsr, f.GndDielList[0]);
    EXPECT_FALSE(f.TxtGN[0]->isEnabled());
    // Power switch keeps the number in its sign.
    cad.CmdTyp_Click(2);
    dialogs.msgAnswers.assign({platform::AnsOk});
    f.ChkPow->click();
    EXPECT_EQ(InputPowerW, 100);
    EXPECT_EQ(dialogs.messages().back(), "Input-power= 100 W");
}

// Every frame the panel shows, the ground's second ground and radial
// screen included, leaves each control reachable and each caption whole,
// at the default size and at the least size, below which the window does
// not go. The pictures are saved in the build folder for a look.
TEST_F(CadFramesTest, NoFrameCoversAControlAtTheDefaultOrTheLeastSize) {
    Cad& cad = Open(1);
    const QSize least = cad.minimumSize();
    EXPECT_EQ(least, QSize(platform::TwipsToPixels(10000), platform::TwipsToPixels(8850)));
    cad.resize(100, 100);
    EXPECT_EQ(cad.size(), least);
    struct Shown {
        const char* name;
        int type;
        int ground;  // GndType, -9: as it is
    };
    const Shown shown[] = {{"wires", 1, -9},   {"sources", 2, -9}, {"loads", 3, -9},
                           {"lines", 4, -9},   {"frequency", 5, -9}, {"second ground", 6, 2},
                           {"ground screen", 6, 0}, {"comment", 0, -9}};
    CadFrames& f = cad.Frames();
    const std::set<const QWidget*> surfaces{static_cast<const QWidget*>(cad.Pic), static_cast<const QWidget*>(cad.TxtNec)};
    for (const QSize size : {QSize(platform::TwipsToPixels(10200), platform::TwipsToPixels(8850)), least}) {
        cad.resize(size);
        for (const Shown& s : shown) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            cad.CmdTyp_Click(s.type);
            if (s.ground != -9) {
                f.CmbGN->setCurrentIndex(s.ground + 1);
                if (!f.ChkGD->isChecked()) f.ChkGD->click();
            }
            cad.Frames().Fill();
            QApplication::processEvents();
            if (s.type == 6) EXPECT_TRUE((s.ground == 2 ? f.FraGD : f.FraScr)->isVisible());
            const std::vector<std::string> faults = testsupport::Overlaps(&cad, surfaces);
            EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
            const std::vector<std::string> cut = testsupport::CutCaptions(&cad);
            EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
            cad.grab().save(QString::fromStdString(std::string(ZEMIO_BUILD_DIR) + "/cad-" + s.name + "-" +
                                                   std::to_string(size.width()) + ".png"));
        }
    }
}

}  // namespace
