// The typed prompts of the geometry editor (the Create shapes' counts and
// helix length, the first-element radius, the density, split and
// resequence prompts) and the boxes of its rotate/move and rescale popup,
// worked through the window's loop, mouse, menus and popup, the prompts
// answered by the scripted dialog layer: a text that is no number the
// prompt or box takes is refused with a message naming it, and the deck
// saved afterwards is the one the good answer alone gives, which nec2c runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editors/geometry/Cad.h"
#include "editors/geometry/Pup.h"
#include "model/DeckTestSupport.h"
#include "model/Parser.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Mouse.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "support/Nec2c.h"
#include "support/Poll.h"
#include "support/TestRoot.h"

namespace {

// A slanting dipole above the X Y plane, where the shapes are drawn.
constexpr const char* kDeck =
    "CM prompts\r\n"
    "CE\r\n"
    "GW 1 21 -4 -3 1 4 3 2 0.001\r\n"
    "GE 0\r\n"
    "EX 0 1 11 0 1 0\r\n"
    "FR 0 1 0 0 14 0\r\n"
    "XQ\r\n"
    "EN\r\n";

using Action = std::function<void(Cad&)>;
using Answer = std::optional<std::string>;
using Answers = std::vector<Answer>;

// What a run leaves: the saved deck and the messages shown.
struct Saved {
    std::string deck;
    std::vector<std::string> messages;
};

int WireCards(const std::string& deck) {
    int n = 0;
    for (const std::string& line : testsupport::TextLines(deck)) n += line.rfind("GW", 0) == 0;
    return n;
}

QAction* MenuItem(Cad& cad, const QString& caption) {
    for (QMenu* menu : cad.findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (item->text() == caption) return item;
    return nullptr;
}

// Types text into a box of the popup as keys, replacing what it holds.
void Type(QLineEdit* box, const std::string& text) {
    box->setFocus();
    box->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(box, &del);
    for (char ch : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
        QApplication::sendEvent(box, &key);
    }
}

void PressEnter(QLineEdit* box) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
}

class CadPromptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RootDir = root.path().string() + "/";
        LengthUnit = 0;
        RadiusUnit = 0;
        SegsPerHalfWave = 10;
        FieldSep = " ";
        WriteSymbols = 0;
        DistinctXyz = 0;
        Reload = 0;
    }
    void TearDown() override {
        dialogs.msgAnswers.assign({platform::AnsNo});
        Cad::Unload();
    }
    // Opens the deck in the editor, runs the actions in its loop (each when
    // the loop waits with an empty mailbox), saves and leaves.
    Saved Run(std::vector<Action> actions) {
        ResetMailbox();
        ResetModelTables();
        PARSER::Init();
        ReadSymbols((root / "data/symbols.txt").string());
        EditorOpen = 0;
        DeckDirty = 0;
        dialogs.calls.clear();
        root.write("prompts.nec", kDeck);
        Cad& cad = Cad::Load();
        dialogs.fileAnswers.push_back((root / "prompts.nec").string());
        cad.Open_Click();
        cad.ShowNormal();
        // A split wire moves the source's place: the save names it, and Yes
        // takes the split as the user asked for it.
        actions.push_back([this](Cad& c) {
            dialogs.msgAnswers.assign({platform::AnsYes});
            EXPECT_EQ(c.SavNec(), -1);
        });
        actions.push_back([](Cad&) { KeyQueue[0] = 27; });
        std::size_t next = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            Cad* loaded = Cad::IfLoaded();
            if (KeyQueue[0] != 0 || next >= actions.size() || !loaded || !loaded->Waiting()) return;
            actions[next++](*loaded);
        });
        timer.start();
        int mode = 0;
        cad.DisWed(mode);
        EXPECT_EQ(next, actions.size());
        return {testsupport::ReadFile(root / "prompts.nec"), dialogs.messages()};
    }
    // A gesture from model point a to b on the X Y plane, with the answers.
    std::function<Saved(const Answers&)> Shape(int shape, VecXYZ a, VecXYZ b, Answers answers, int slot) {
        return [=, this](const Answers& typed) {
            Answers all = answers;
            all.erase(all.begin() + slot);
            all.insert(all.begin() + slot, typed.begin(), typed.end());
            dialogs.inputAnswers.assign(all.begin(), all.end());
            const auto mouse = [](platform::MouseKind kind, VecXYZ at) {
                return [kind, at](Cad& cad) {
                    platform::MouseInfo info;
                    info.kind = kind;
                    info.button = platform::LeftButton;
                    cad.Core().Project(at, info.x, info.y);
                    cad.OnMouse(info);
                };
            };
            return Run({[](Cad&) { KeyQueue[0] = 90; },  // the X Y view
                        [shape](Cad& cad) { cad.cre->actions()[shape - 1]->trigger(); },
                        mouse(platform::MouseDown, a), mouse(platform::MouseMove, b),
                        mouse(platform::MouseUp, b)});
        };
    }
    // A menu command on all wires, with the answers.
    std::function<Saved(const Answers&)> Command(const QString& caption) {
        return [=, this](const Answers& typed) {
            dialogs.inputAnswers.assign(typed.begin(), typed.end());
            return Run({[](Cad& cad) { cad.selw->trigger(); },
                        [caption](Cad& cad) { MenuItem(cad, caption)->trigger(); }});
        };
    }
    // The popup of rotw or scaw on all wires: set fills boxes first, then
    // each text typed goes into the box and is taken by Enter (OK, which a
    // refused one keeps open) or, with leave, by leaving the box, and OK
    // is clicked after the last.
    std::function<Saved(const Answers&)> Popup(QAction* Cad::*command, std::function<QLineEdit*(Pup&)> box,
                                               std::function<void(Pup&)> set = {}, bool leave = false) {
        return [=, this](const Answers& typed) {
            return Run({[](Cad& cad) { cad.selw->trigger(); },
                        [&](Cad& cad) {
                            QTimer script;
                            script.setInterval(5);
                            QObject::connect(&script, &QTimer::timeout, [&] {
                                auto* pup = dynamic_cast<Pup*>(QApplication::activeModalWidget());
                                if (!pup) return;
                                script.stop();
                                // Focus moves within the popup (a box left
                                // is checked) once the X server made it the
                                // active window, later on a busy machine.
                                ASSERT_TRUE(testsupport::PollUntil(
                                    [pup] { return QApplication::activeWindow() == pup; }, 30000));
                                if (set) set(*pup);
                                auto* ok = pup->findChild<QPushButton*>(QStringLiteral("CmdOK"));
                                for (const Answer& text : typed) {
                                    ASSERT_TRUE(pup->isVisible());
                                    Type(box(*pup), *text);
                                    if (leave) {
                                        ok->setFocus();
                                        QApplication::processEvents();
                                    } else {
                                        PressEnter(box(*pup));
                                    }
                                }
                                if (leave) ok->click();
                                EXPECT_FALSE(pup->isVisible());
                            });
                            script.start();
                            (cad.*command)->trigger();
                        }});
        };
    }
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

struct Case {
    std::string name;  // the prompt or box as a refusal names it
    std::function<Saved(const Answers&)> run;
    std::string good;  // a good answer
    Answer empty;      // what an empty answer stands for (nullopt: Cancel)
    int wires;         // the wires of the deck the good answer gives
};

// Every typed prompt and popup box: "1e999", "-1e999", "nan", "inf",
// "1e31", "1,5" and 400 digits are refused with a message naming it, and a
// good answer after them gives the deck it gives alone; an empty answer
// gives what Cancel (or 0) gives, without a message. nec2c runs the decks.
TEST_F(CadPromptsTest, ARefusedAnswerLeavesTheDeckOfTheGoodAnswer) {
    const std::vector<std::string> bad{"1e999", "-1e999", "nan", "inf", "1e31", "1,5", std::string(400, '9')};
    const VecXYZ corner{1, -2, 0}, other{3, -4, 0}, centre{2, -3, 0}, rim{2, -2, 0};
    const std::string radius = "Wire radius first element (mm)";
    const auto gm = [](int i) { return [i](Pup& p) { return p.TxtGM[i]; }; };
    const std::vector<Case> cases{
        {radius, Shape(1, corner, other, {"", "2", "2"}, 0), "2", std::nullopt, 9},
        {"Nr of vertical sections", Shape(1, corner, other, {"1", "", "2"}, 1), "2", std::nullopt, 9},
        {"Nr of horizontal sections", Shape(1, corner, other, {"1", "2", ""}, 2), "2", std::nullopt, 9},
        {radius, Shape(2, corner, other, {"2", "2", ""}, 2), "2", std::nullopt, 13},
        {"Sections (per turn)", Shape(3, centre, rim, {"1", ""}, 1), "8", std::nullopt, 9},
        {"Overall length", Shape(4, centre, rim, {"1", "8", "", "2"}, 2), "1.5", std::nullopt, 17},
        {"Nr of turns", Shape(4, centre, rim, {"1", "8", "1.5", ""}, 3), "2", std::nullopt, 17},
        {"Number of radials", Shape(5, centre, rim, {"1", "", "1"}, 1), "4", std::nullopt, 9},
        {"Number of perimeter wires", Shape(5, centre, rim, {"1", "4", ""}, 2), "2", std::nullopt, 17},
        {"Segments per half-wave", Command("&Redo segmentation"), "30", std::nullopt, 1},
        {"Number of new wires", Command("&Split wire"), "2", std::nullopt, 2},
        {"Start with tag?", Command("Resequence &Tag-nrs"), "5", "1", 1},
        {"Rot-around X-axis", Popup(&Cad::rotw, gm(0)), "30", "0", 1},
        {"Rot-around Y-axis", Popup(&Cad::rotw, gm(1)), "30", "0", 1},
        {"Rot-around Z-axis", Popup(&Cad::rotw, gm(2)), "30", "0", 1},
        {"Move along X-axis", Popup(&Cad::rotw, gm(3)), "1.5", "0", 1},
        {"Move along Y-axis", Popup(&Cad::rotw, gm(4)), "1.5", "0", 1},
        {"Move along Z-axis", Popup(&Cad::rotw, gm(5)), "1.5", "0", 1},
        {"Create (new structs)",
         Popup(
             &Cad::rotw, [](Pup& p) { return p.TxtCnt; },
             [](Pup& p) {
                 p.OptN[1]->click();
                 p.TxtGM[3]->setText("1.5");
             }),
         "2", "0", 3},
        {"New frequency",
         Popup(
             &Cad::scaw, [](Pup& p) { return p.TxtFR; }, {}, true),
         "28", "0", 1},
        {"Scaling factor", Popup(&Cad::scaw, [](Pup& p) { return p.TxtScal; }), "2", "0", 1},
    };
    int runs = 0;
    const auto runsOnEngine = [&](const std::string& deck) {
        const std::string name = "run" + std::to_string(++runs);
        root.write(name + ".nec", deck);
        const std::string listing = testsupport::Nec2cListing(root / (name + ".nec"), root / (name + ".out"));
        EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos) << deck;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Saved good = k.run({k.good}), empty = k.run({k.empty});
        EXPECT_NE(good.deck, kDeck);
        EXPECT_EQ(WireCards(good.deck), k.wires) << good.deck;
        runsOnEngine(good.deck);
        runsOnEngine(empty.deck);
        const Saved blank = k.run({""});
        EXPECT_EQ(blank.deck, empty.deck);
        EXPECT_EQ(blank.messages, empty.messages);
        for (const std::string& text : bad) {
            SCOPED_TRACE("typed " + text.substr(0, 8));
            const Saved refused = k.run({text, k.good});
            EXPECT_EQ(refused.deck, good.deck);
            ASSERT_EQ(refused.messages.size(), good.messages.size() + 1);
            EXPECT_TRUE(refused.messages[0].starts_with("Not taken for " + k.name + ": "))
                << refused.messages[0];
            EXPECT_EQ(std::vector<std::string>(refused.messages.begin() + 1, refused.messages.end()),
                      good.messages);
        }
    }
}

}  // namespace
