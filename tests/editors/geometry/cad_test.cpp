// The editor window's loop driven through the mailbox and the picture's
// mouse handler: the key rows, the mouse-button repair, the selection box
// in a plane view and in 3D, and Esc.
#include "editors/geometry/Cad.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <vector>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"

namespace {

using Action = std::function<void(Cad&)>;

class CadTest : public ::testing::Test {
protected:
    platform::ScriptedDialogs dialogs;
    void SetUp() override {
        ResetMailbox();
        ResetModelTables();
        LengthUnit = 0;
        WireTab.resize(8);
        WirCap = 8;
        Wire({0, -0.5, 0}, {0, 0.5, 0}, 1);
        Wire({0, 0.5, 0}, {0, 0.5, 0.4}, 2);
        ModSize = 1;
        ZMin = 0;
        ZMax = 0.4;
        Tol = 1e-4;
        Freq = 14;
    }
    void TearDown() override {
        dialogs.msgAnswers.assign({platform::AnsNo});
        Cad::Unload();
    }
    static void Wire(VecXYZ a, VecXYZ b, int tag) {
        const int i = ++WirCnt;
        CadCore::SetEnd(a, i, 1);
        CadCore::SetEnd(b, i, 2);
        WireTab.Tag[i] = tag;
        WireTab.Segs[i] = 3;
    }
    // Runs the editor's loop and the actions, one each time the loop waits
    // with an empty mailbox; Esc at the end.
    void Run(std::vector<Action> actions) {
        Cad& cad = Cad::Load();
        cad.ShowNormal();
        // Esc asks about unsaved moves: No drops them.
        actions.push_back([this](Cad&) {
            dialogs.msgAnswers.assign({platform::AnsNo});
            KeyQueue[0] = 27;
        });
        std::size_t next = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (KeyQueue[0] != 0 || KeyQueue[1] != 0 || next >= actions.size() || !Cad::IfLoaded() ||
                !Cad::IfLoaded()->Waiting())
                return;
            actions[next++](*Cad::IfLoaded());
        });
        timer.start();
        int mode = 0;
        cad.DisWed(mode);
        EXPECT_EQ(next, actions.size());
        EXPECT_EQ(KeyQueue[0], 114);
        EXPECT_FALSE(Cad::IfLoaded());
    }
    static Action Key(int code) {
        return [code](Cad&) { KeyQueue[0] = code; };
    }
    static Action Mouse(platform::MouseKind kind, int button, double x, double y, int shift = 0) {
        return [=](Cad& cad) {
            platform::MouseInfo info;
            info.kind = kind;
            info.button = button;
            info.shift = shift;
            info.x = x;
            info.y = y;
            cad.OnMouse(info);
        };
    }
    static Action Check(std::function<void(CadCore&)> check) {
        return [check](Cad& cad) { check(cad.Core()); };
    }
};

TEST_F(CadTest, KeyRows) {
    Run({
        Check([](CadCore& c) {
            EXPECT_EQ(c.ViewPlane, 0);
            EXPECT_EQ(c.ObjType, 1);
            EXPECT_EQ(c.CurWire, 0);
            EXPECT_EQ(EditorOpen, GeometryEditor);
        }),
        Key(38),
        Key(38),
        Key(38),
        Check([](CadCore& c) { EXPECT_EQ(c.ViewTheta, 90); }),
        Key(37),
        Key(37),
        Check([](CadCore& c) { EXPECT_EQ(c.ViewPhi, 270); }),
        [](Cad& cad) {
            cad.Core().ScrSiz = CadCore::kSizMax;
            KeyQueue[0] = 33;
        },
        Check([](CadCore& c) { EXPECT_EQ(c.ScrSiz, CadCore::kSizMax); }),
        Key(34),
        Check([](CadCore& c) { EXPECT_EQ(c.ScrSiz, CadCore::kSizMax + 1); }),
        Key(434),
        Key(434),
        Key(434),
        Check([](CadCore& c) { EXPECT_EQ(c.ScrGrd, CadCore::kGrdMin); }),
        Key(69),
        Check([](CadCore& c) { EXPECT_FALSE(c.Ends); }),
        Key(269),  // Shift+E only redraws
        Check([](CadCore& c) { EXPECT_FALSE(c.Ends); }),
        Key(78),
        Key(84),
        Check([](CadCore& c) {
            EXPECT_TRUE(c.TagNr);
            EXPECT_FALSE(c.WireNr);
        }),
        Key(36),
        Check([](CadCore& c) {
            EXPECT_EQ(c.ViewTheta, 80);
            EXPECT_EQ(c.ViewPhi, 280);
            EXPECT_EQ(c.ScrGrd, 29);
            EXPECT_TRUE(c.Ends);
        }),
        Key(88),
        Check([](CadCore& c) { EXPECT_EQ(c.ViewPlane, 1); }),
        Key(37),  // nothing in a plane view
        Check([](CadCore& c) { EXPECT_EQ(c.ViewPhi, 280); }),
        Key(90),
        Check([](CadCore& c) { EXPECT_EQ(c.ViewPlane, 3); }),
        Key(51),
        Check([](CadCore& c) { EXPECT_EQ(c.ViewPlane, 0); }),
    });
}

TEST_F(CadTest, SelectionBoxInAPlaneViewAndIn3DOnlyWithAModifier) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Run({
        Key(88),
        [](Cad& cad) {
            cad.Core().CurWire = 1;
            KeyQueue[0] = 13;
        },
        [](Cad& cad) { EXPECT_TRUE(cad.findChild<QWidget*>(QStringLiteral("FraTyp(1)"))->isVisible()); },
        [&](Cad& cad) {
            // A box around wire 1's end 1 only, then one around both wires.
            cad.Core().Project({0, -0.5, 0}, x1, y1);
            cad.Core().Project({0, 0.5, 0.4}, x2, y2);
            Mouse(platform::MouseDown, platform::LeftButton, x1 - 10, y1 - 10)(cad);
        },
        Check([](CadCore& c) { EXPECT_TRUE(c.RubberBand); }),
        [&](Cad& cad) { Mouse(platform::MouseMove, platform::LeftButton, x1 + 10, y1 + 10)(cad); },
        [&](Cad& cad) { Mouse(platform::MouseUp, platform::LeftButton, x1 + 10, y1 + 10)(cad); },
        [](Cad& cad) {
            // No wire is current: the wire frame shows none.
            EXPECT_EQ(cad.Core().WireSel[1], 1);
            EXPECT_EQ(cad.Core().CurWire, 0);
            EXPECT_FALSE(cad.findChild<QWidget*>(QStringLiteral("FraTyp(1)"))->isVisible());
        },
        [&](Cad& cad) { Mouse(platform::MouseDown, platform::LeftButton, x1 - 10, y1 - 10)(cad); },
        [&](Cad& cad) { Mouse(platform::MouseMove, platform::LeftButton, x2 + 10, y2 + 10)(cad); },
        [&](Cad& cad) { Mouse(platform::MouseUp, platform::LeftButton, x2 + 10, y2 + 10)(cad); },
        Check([](CadCore& c) {
            EXPECT_EQ(c.WireSel[1], 3);
            EXPECT_EQ(c.WireSel[2], 3);
            EXPECT_EQ(c.SelCount, 2);
            EXPECT_EQ(c.CurWire, 1);
        }),
        // 3D: a press on empty space turns the view; with Shift it starts a box.
        Key(51),
        Mouse(platform::MouseDown, platform::LeftButton, 200, 200),
        Mouse(platform::MouseMove, platform::LeftButton, 200, 220),
        Check([](CadCore& c) {
            EXPECT_FALSE(c.RubberBand);
            EXPECT_EQ(c.ViewTheta, 90);
        }),
        Mouse(platform::MouseUp, platform::LeftButton, 200, 220),
        Mouse(platform::MouseDown, platform::LeftButton, 200, 200, 1),
        Check([](CadCore& c) { EXPECT_TRUE(c.RubberBand); }),
        Mouse(platform::MouseUp, platform::LeftButton, 200, 200, 1),
    });
}

// Tag 1 on wires 1 and 3 (its segments 1..3 and 4..6): a press on wire 3's
// middle segment picks the source on tag 1's segment 5, not the one on 2.
TEST_F(CadTest, APressPicksTheSourceOnARepeatedTagsSegment) {
    Wire({0.3, -0.5, 0}, {0.3, 0.5, 0}, 1);
    SrcCnt = 2;
    SrcTab.Tag[1] = SrcTab.Tag[2] = 1;
    SrcTab.Seg[1] = 2;
    SrcTab.Seg[2] = 5;
    double x = 0, y = 0;
    Run({
        [](Cad& cad) { cad.CmdTyp_Click(2); },
        [&](Cad& cad) {
            cad.Core().Project({0.3, 0, 0}, x, y);
            Mouse(platform::MouseDown, platform::LeftButton, x, y)(cad);
        },
        [&](Cad& cad) { Mouse(platform::MouseUp, platform::LeftButton, x, y)(cad); },
        Check([](CadCore& c) {
            EXPECT_EQ(c.CurSrc, 2);
            EXPECT_EQ(c.CurWire, 3);
        }),
    });
}

// A click on a wire and a second click on it, now selected, moved nothing:
// the second marked the deck changed all the same, and Esc asked to save.
TEST_F(CadTest, ASecondClickOnTheSelectedWireChangesNothing) {
    double x = 0, y = 0;
    DeckDirty = 0;
    std::vector<Action> actions{[&](Cad& cad) { cad.Core().Project({0, 0.2, 0}, x, y); }};
    for (int click = 0; click < 2; ++click) {
        actions.push_back([&](Cad& cad) { Mouse(platform::MouseDown, platform::LeftButton, x, y)(cad); });
        actions.push_back([&](Cad& cad) { Mouse(platform::MouseUp, platform::LeftButton, x, y)(cad); });
        actions.push_back(Check([](CadCore& c) {
            EXPECT_EQ(c.CurWire, 1);
            EXPECT_EQ(DeckDirty, 0);
        }));
    }
    Run(actions);
    // Esc asked nothing.
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(CadTest, LostPressAndReleaseAreRepairedFromTheMovements) {
    double x = 0, y = 0;
    Run({
        Key(88),
        [&](Cad& cad) {
            cad.Core().Project({0, 0.2, 0}, x, y);
            // A quick click: press and release before the loop takes either.
            Mouse(platform::MouseDown, platform::LeftButton, x, y)(cad);
            Mouse(platform::MouseUp, platform::LeftButton, x, y)(cad);
        },
        Check([](CadCore& c) { EXPECT_EQ(c.CurWire, 1); }),
        [&](Cad& cad) {
            // The press, overwritten by the movement before the loop took it.
            Mouse(platform::MouseDown, platform::LeftButton, x, y)(cad);
            Mouse(platform::MouseMove, platform::LeftButton, x, y + 30)(cad);
        },
        Check([](CadCore& c) { EXPECT_EQ(c.DragState, 1); }),
        Mouse(platform::MouseMove, platform::LeftButton, x, y + 60),
        Check([](CadCore& c) { EXPECT_EQ(c.DragState, 3); }),
        [&](Cad& cad) {
            // The release, overwritten by a movement without a button.
            Mouse(platform::MouseUp, platform::LeftButton, x, y + 60)(cad);
            Mouse(platform::MouseMove, 0, x, y + 61)(cad);
        },
        Check([](CadCore& c) {
            EXPECT_EQ(c.DragState, 0);
            EXPECT_GT(WireTab.Z1[1], 0.1);  // the whole wire moved up
            EXPECT_DOUBLE_EQ(WireTab.Z1[1], WireTab.Z2[1]);
            EXPECT_EQ(DeckDirty, -1);
        }),
    });
}

}  // namespace

namespace {

QAction* MenuItem(Cad& cad, const QString& menu, const QString& caption) {
    for (QAction* top : cad.findChild<QMenuBar*>()->actions())
        if (top->text() == menu && top->menu())
            for (QAction* item : top->menu()->actions())
                if (item->text() == caption) return item;
    return nullptr;
}

}  // namespace

// The window's controls: the zoom bar zooms out at its left, "Set square
// Picture" makes the picture square, the menu items, captions and tooltips
// the editor shows, and Add green only while it adds.
TEST_F(CadTest, WindowControls) {
    Run({
        [](Cad& cad) {
            const int before = cad.Core().ScrSiz;
            cad.ScrSiz->triggerAction(QAbstractSlider::SliderSingleStepSub);
            EXPECT_EQ(cad.Core().ScrSiz, before + 1);  // one step zoomed out
            cad.ScrSiz->setValue(cad.ScrSiz->minimum());
            EXPECT_EQ(cad.Core().ScrSiz, CadCore::kSizMin);
        },
        [](Cad& cad) {
            cad.resize(1000, 600);
            cad.squar_Click();
            QApplication::processEvents();
            EXPECT_NEAR(cad.Pic->width(), cad.Pic->height(), 1);
            QAction* print = MenuItem(cad, QStringLiteral("&File"), QStringLiteral("&Print"));
            ASSERT_TRUE(print);
            EXPECT_EQ(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
            EXPECT_TRUE(MenuItem(cad, QStringLiteral("&View"), QStringLiteral("Set square &Picture")));
            EXPECT_EQ(cad.CmdDel->text(), QStringLiteral("Del"));
            EXPECT_EQ(cad.CmdDel->toolTip(), QStringLiteral("Delete object"));
            EXPECT_EQ(cad.CmdTyp[3]->toolTip(), QStringLiteral("RLC loading"));
            EXPECT_EQ(cad.findChild<QGroupBox*>(QStringLiteral("FraTyp(1)"))->title(),
                      QStringLiteral("Wire data"));
        },
        [](Cad& cad) {
            cad.CmdAct_Click(1);
            const QColor green(128, 255, 128);
            EXPECT_EQ(cad.CmdAct[1]->palette().color(QPalette::Button), green);
            cad.CmdTyp_Click(0);
            EXPECT_EQ(cad.Core().EditAct, 0);
            EXPECT_NE(cad.CmdAct[1]->palette().color(QPalette::Button), green);
            EXPECT_EQ(cad.CmdTyp[0]->palette().color(QPalette::Button), QColor(Qt::white));
            EXPECT_EQ(cad.CmdTyp[1]->font(), cad.CmdTyp[2]->font());
        },
    });
}
