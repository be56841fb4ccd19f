/*
 * Calculates line matches between an antenna impedance and a reference impedance: a series
 * section, a parallel stub or a series stub. Form_Load fills the boxes from the last run's
 * frequency and feed impedance. After that a changed input box leads to GetMatch, which reads the
 * inputs, has StubResults solve them and writes the lengths as texts. The index of CmbAB says
 * which solution is chosen, and the green marking, clicks on result boxes and the hand-over all go
 * by it. CmdGen_Click checks the boxes and passes the texts, edited or not, to UseStub. m_ready
 * holds back calculation while Form_Load is still filling boxes.
 */
#include "tools/matching/FrmStb.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Color.h"
#include "run/Results.h"
#include "shell/TypedBoxes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/MatchKeys.h"
#include "tools/matching/lib/HandOver.h"
#include "tools/matching/lib/LineList.h"

namespace {

using platform::Ctl;

constexpr long kGreen = 65280;
constexpr int kMatching = 121;

// The last field names the frame a control sits in, and its position then counts from that frame.
// LabSect and LabStub(0) share one place, so CmbTyp_Click must show just one of them. The order of
// the CmbTyp entries is the index into kLooks and the kind given to the solver.
const platform::ControlRow kRows[] = {
    {"LabZsrc", Ctl::Label, {120, 150, 1560, 255}, "Z0 (rig/feed)"},
    {"TxtZsrc", Ctl::Text, {1700, 120, 900, 300}},
    {"LabFr", Ctl::Label, {4200, 150, 1560, 255}, "Frequency (MHz)"},
    {"TxtFr", Ctl::Text, {5760, 120, 900, 300}},
    {"LabZant", Ctl::Label, {120, 510, 1560, 255}, "Z-load (antenna)"},
    {"TxtZant(1)", Ctl::Text, {1700, 480, 900, 300}},
    {"LabJ", Ctl::Label, {2640, 510, 240, 255}, "+j"},
    {"TxtZant(2)", Ctl::Text, {2880, 480, 900, 300}},
    {"LabTyp", Ctl::Label, {4200, 510, 1560, 255}, "Match"},
    {"CmbTyp", Ctl::DropList, {5760, 480, 1800, 315}, "Series section|Parallel stub|Series stub"},
    {"FraLin(1)", Ctl::Frame, {120, 960, 3660, 1140}, "Feed-line (L1)"},
    {"CmbLin(1)", Ctl::DropList, {120, 300, 3420, 315}, "", "FraLin(1)"},
    {"LabZ0(1)", Ctl::Label, {120, 720, 400, 255}, "Z0", "FraLin(1)"},
    {"TxtZ0(1)", Ctl::Text, {540, 690, 900, 300}, "", "FraLin(1)"},
    {"LabVF(1)", Ctl::Label, {1800, 720, 400, 255}, "VF", "FraLin(1)"},
    {"TxtVF(1)", Ctl::Text, {2220, 690, 900, 300}, "", "FraLin(1)"},
    {"FraLin(2)", Ctl::Frame, {3900, 960, 3660, 1140}, "Match-line (L2)"},
    {"CmbLin(2)", Ctl::DropList, {120, 300, 3420, 315}, "", "FraLin(2)"},
    {"LabZ0(2)", Ctl::Label, {120, 720, 400, 255}, "Z0", "FraLin(2)"},
    {"TxtZ0(2)", Ctl::Text, {540, 690, 900, 300}, "", "FraLin(2)"},
    {"LabVF(2)", Ctl::Label, {1800, 720, 400, 255}, "VF", "FraLin(2)"},
    {"TxtVF(2)", Ctl::Text, {2220, 690, 900, 300}, "", "FraLin(2)"},
    {"Img", Ctl::Image, {120, 2280, 3660, 1830}},
    {"FraRes", Ctl::Frame, {3900, 2220, 3660, 1890}, "Edit/Select results "},
    {"LabL1", Ctl::Label, {480, 300, 900, 255}, "L1", "FraRes"},
    {"LabSect", Ctl::Label, {1440, 300, 1800, 255}, "Line-length L2", "FraRes"},
    {"LabStub(0)", Ctl::Label, {1440, 300, 1800, 255}, "Stub-length L2", "FraRes"},
    {"LabStub(1)", Ctl::Label, {1440, 600, 900, 255}, "Open", "FraRes"},
    {"LabStub(2)", Ctl::Label, {2400, 600, 900, 255}, "Short", "FraRes"},
    {"LabA", Ctl::Label, {120, 930, 300, 255}, "A", "FraRes"},
    {"TxtL1a", Ctl::Text, {420, 900, 960, 300}, "", "FraRes"},
    {"TxtL2ao", Ctl::Text, {1440, 900, 900, 300}, "", "FraRes"},
    {"TxtL2as", Ctl::Text, {2400, 900, 900, 300}, "", "FraRes"},
    {"LabB", Ctl::Label, {120, 1290, 300, 255}, "B", "FraRes"},
    {"TxtL1b", Ctl::Text, {420, 1260, 960, 300}, "", "FraRes"},
    {"TxtL2bo", Ctl::Text, {1440, 1260, 900, 300}, "", "FraRes"},
    {"TxtL2bs", Ctl::Text, {2400, 1260, 900, 300}, "", "FraRes"},
    {"LabMtrA", Ctl::Label, {3330, 930, 330, 255}, "", "FraRes"},
    {"LabMtrB", Ctl::Label, {3330, 1290, 330, 255}, "", "FraRes"},
    {"LabAB", Ctl::Label, {120, 4290, 1500, 255}, "Use solution"},
    {"CmbAB", Ctl::DropList, {1700, 4230, 2100, 315}},
    {"CmdGen", Ctl::Button, {120, 4800, 1800, 400}, "Use Stub"},
    {"CmdNet", Ctl::Button, {2100, 4800, 1800, 400}, "RLC match"},
    {"CmdExit", Ctl::Button, {5760, 4800, 1800, 400}, "Exit"},
};

// Inputs pairs these names by position with the fields of StubIn, so a change of order here needs
// the same change there.
const char* const kInputs[] = {"TxtFr",    "TxtZsrc",  "TxtZant(1)", "TxtZant(2)",
                               "TxtZ0(1)", "TxtZ0(2)", "TxtVF(1)",   "TxtVF(2)"};
// Same order as the texts array in GetMatch: L1 for A and B, then L2 open for A and B, then L2
// short for A and B.
const char* const kResults[] = {"TxtL1a", "TxtL1b", "TxtL2ao", "TxtL2bo", "TxtL2as", "TxtL2bs"};

// What changes on the window with the kind of match: two frame titles, the button's text and the
// picture, whose path is relative to RootDir.
struct KindLook {
    const char* line1;
    const char* line2;
    const char* button;
    const char* picture;
};
// Indexed by CmbTyp, so the rows must stay in the order of that list.
const KindLook kLooks[] = {
    {"Feed-line (L1)", "Match-line (L2)", "Use Section", "exe/sect.gif"},
    {"Line (antenna to stub)", "Stub (L2)", "Use Stub", "exe/stubP.gif"},
    {"Line (antenna to stub)", "Stub (L2)", "Use Stub", "exe/stubS.gif"},
};

// The second line's impedance for a reference impedance, and the velocity
// factor that goes with a line impedance.
const char* MatchLineZ0(int ref) { return ref < 65 ? "75" : ref < 100 ? "50" : ref < 400 ? "300" : "450"; }
const char* DefaultVf(double z0) { return z0 > 100 ? "0.95" : "0.66"; }

// The result boxes by solution (CmbAB index - 1): L1, then L2.
const char* const kChosen[][2] = {
    {"TxtL1a", "TxtL2ao"}, {"TxtL1b", "TxtL2bo"}, {"TxtL1a", "TxtL2as"}, {"TxtL1b", "TxtL2bs"}};

}  // namespace

// Build comes first because the connections and AddBoxes look the controls up by name.
FrmStb::FrmStb() : SingleWindow(kMatching, QStringLiteral("Stub Matching (F10)"), {5220, 1000, 7800, 5700}) {
    Build(kRows);
    // Made smaller, the window would hide values behind its edges.
    LeastSizeToControls();
    // textChanged also fires for setText, so values filled in by code recalculate just as typed
    // ones do. The result boxes are left out, which lets an edited length stand until the next
    // calculation.
    for (const char* name : kInputs)
        connect(Box(name), &QLineEdit::textChanged, this, [this] { GetMatch(); });
    AddBoxes();
    for (const char* name : kResults) Box(name)->installEventFilter(this);
    connect(Control<QComboBox>("CmbTyp"), &QComboBox::currentIndexChanged, this, [this] { CmbTyp_Click(); });
    // activated fires for a choice by the user only, so filling the lists in Form_Load doesn't
    // overwrite the impedances and velocity factors set there.
    for (int i : {1, 2}) {
        connect(Control<QComboBox>(QStringLiteral("CmbLin(%1)").arg(i)), &QComboBox::activated, this,
                [this, i] { CmbLin_Click(i); });
    }
    connect(Control<QComboBox>("CmbAB"), &QComboBox::currentIndexChanged, this, [this] { CmbAB_Click(); });
    connect(Control<QPushButton>("CmdGen"), &QPushButton::clicked, this, [this] { CmdGen_Click(); });
    connect(Control<QPushButton>("CmdExit"), &QPushButton::clicked, this, [this] { close(); });
    // The window stays as it is when LeaveFocused returns false for the box being typed into.
    connect(Control<QPushButton>("CmdNet"), &QPushButton::clicked, this, [this] {
        // The antenna impedance goes over to the other tool.
        if (!m_boxes->LeaveFocused()) return;
        SwitchTool(*this, []() -> CodeWindow& {
            auto& w = FrmNet::Load();
            w.ShowNormal();
            return w;
        });
    });
    SetKeyPreview([this](QKeyEvent* event) {
        return MatchKey(
            event, *this, [this] { GetMatch(); }, [this] { return m_boxes->LeaveFocused(); });
    });
}

// Registers each box with the range it takes and the name it goes by. Where that name can change
// while the window is open, a lambda builds the range, so it follows the current frame title, kind
// of match or length unit.
void FrmStb::AddBoxes() {
    m_boxes = new TypedBoxes(this);
    const auto caption = [this](const QString& name) {
        return Control(name)->property("text").toString().toStdString();
    };
    m_boxes->Add(Box("TxtFr"), TypedRange{caption("LabFr"), 0, kLargestTyped, true});
    // Line impedances are whole ohms of 16 bits on the TL cards.
    m_boxes->Add(Box("TxtZsrc"), TypedRange{caption("LabZsrc"), 1, 32767});
    m_boxes->Add(Box("TxtZant(1)"), AnyTyped(caption("LabZant")));
    m_boxes->Add(Box("TxtZant(2)"), AnyTyped(caption("LabZant") + " " + caption("LabJ")));
    for (int i : {1, 2}) {
        const QString frame = QStringLiteral("FraLin(%1)").arg(i);
        const auto named = [this, frame](const char* label) {
            return Control<QGroupBox>(frame)->title().toStdString() + " " + label;
        };
        // The title of the frame depends on the kind of match: the same box is "Match-line (L2)
        // Z0" for a section and "Stub (L2) Z0" for a stub.
        m_boxes->Add(Box(QStringLiteral("TxtZ0(%1)").arg(i)), [named] {
            return TypedRange{named("Z0"), 1, 32767};
        });
        // A velocity factor shows two decimals: below 0.01 it would read 0.
        QLineEdit* vf = Box(QStringLiteral("TxtVF(%1)").arg(i));
        // The last argument rewrites the text with two decimals, so 0.7 becomes 0.70. That setText
        // runs GetMatch again, and the solutions then belong to the number shown.
        m_boxes->Add(
            vf,
            [named] {
                return TypedRange{named("VF"), 0.01, 1};
            },
            [vf] { vf->setText(QString::fromStdString(FmtDbl(Val(vf->text().toStdString()), "0.00"))); });
    }
    // The lengths of the solutions, in the length unit.
    const std::pair<const char*, const char*> results[] = {
        {"TxtL1a", "L1 A"},  {"TxtL1b", "L1 B"},        {"TxtL2ao", "L2 A"},
        {"TxtL2bo", "L2 B"}, {"TxtL2as", "L2 A short"}, {"TxtL2bs", "L2 B short"}};
    // Only the four-character L2 names get " open" added, and only for stubs: "L2 A" becomes "L2 A
    // open", while "L2 A short" stays. A series section has a single L2 per solution and needs no
    // such word.
    for (const auto& [box, name] : results) {
        const std::string n = name;
        m_boxes->Add(Box(box), [this, n] {
            const bool stub = Control<QComboBox>("CmbTyp")->currentIndex() != kSection;
            const bool open = stub && n.rfind("L2", 0) == 0 && n.size() == 4;
            return TypedRange{n + (open ? " open" : "") + " (" + LengthUnitText() + ")", 0, kLargestTyped};
        });
    }
}

// Reads the eight input boxes and the kind into in. With say it goes through Holds, as the
// hand-over does; without it through Takes, as GetMatch does while the user types. It stops at the
// first box that fails and leaves in partly filled, so callers must not use in after false.
bool FrmStb::Inputs(StubIn& in, bool say) {
    double* const values[] = {&in.freq, &in.zsrc, &in.ra, &in.xa, &in.z1, &in.z2, &in.vf1, &in.vf2};
    for (int i = 0; i < 8; ++i) {
        QLineEdit* box = Box(kInputs[i]);
        if (!(say ? m_boxes->Holds(box, *values[i]) : m_boxes->Takes(box, *values[i]))) return false;
    }
    in.kind = Control<QComboBox>("CmbTyp")->currentIndex();
    return true;
}

QLineEdit* FrmStb::Box(const QString& name) const { return Control<QLineEdit>(name); }
// Reads the text without a range check; CmdGen_Click runs Inputs first when a solution is chosen.
double FrmStb::Num(const QString& name) const { return Val(Box(name)->text().toStdString()); }

void FrmStb::Form_Load() {
    CodeWindow::Form_Load();
    setWindowTitle(QString::fromStdString(WithRun("Stub Matching (F10)")));  // the run whose feed it matches
    // Each set below fires textChanged. With m_ready at 0, GetMatch returns at once and never
    // solves a mix of old and new values.
    m_ready = 0;
    auto set = [this](const char* name, const std::string& text) {
        Box(name)->setText(QString::fromStdString(text));
    };
    set("TxtFr", FmtNumNear(Freq, 5));
    set("TxtZsrc", std::to_string(RefImpedance));
    set("TxtZant(1)", FmtNumNear(FreqTab.ZRe(0, SrcSel), 4));  // "inf" for a source that draws no current
    set("TxtZant(2)", FmtNumNear(FreqTab.ZIm(0, SrcSel), 4));
    set("TxtZ0(1)", Box("TxtZsrc")->text().toStdString());
    set("TxtZ0(2)", MatchLineZ0(RefImpedance));
    set("TxtVF(1)", DefaultVf(Num("TxtZ0(1)")));
    set("TxtVF(2)", DefaultVf(Num("TxtZ0(2)")));
    ShowUnits();
    MatchTool = 2;
    // Nonzero opens GetMatch. This must come before the kind is set below, since that step makes
    // the first calculation.
    m_ready = -1;
    auto* typ = Control<QComboBox>("CmbTyp");
    // setCurrentIndex sends no signal when the index is already 1, as when the window is loaded
    // again, so the handler is then called directly. Either way it runs once and refills the
    // solutions.
    if (typ->currentIndex() == 1)
        CmbTyp_Click();
    else
        typ->setCurrentIndex(1);
    const std::vector<std::string> entries = LoadCoax();
    for (int i : {1, 2}) {
        auto* lin = Control<QComboBox>(QStringLiteral("CmbLin(%1)").arg(i));
        lin->clear();
        lin->addItem(QStringLiteral("(user specified)"));
        for (const std::string& e : entries) lin->addItem(QString::fromStdString(e));
        lin->setCurrentIndex(0);
    }
}

void FrmStb::Form_Unload() {
    MatchUnloaded();
    CodeWindow::Form_Unload();
}

// ActivationChange comes both on gaining and on losing activation, hence the test for the active
// window. Reading the unit again here lets the labels follow a unit set in the meantime.
void FrmStb::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ShowUnits();
    SingleWindow::changeEvent(event);
}

void FrmStb::ShowUnits() {
    const QString unit = QString::fromStdString(LengthUnitText());
    Control<QLabel>("LabMtrA")->setText(unit);
    Control<QLabel>("LabMtrB")->setText(unit);
}

// The press is only observed and then passed on, so a click that selects a solution can still
// place the cursor for editing.
bool FrmStb::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) ResultClicked(watched);
    return SingleWindow::eventFilter(watched, event);
}

// Computed only from inputs that are numbers in their ranges: while a box
// holds a text on its way to one, or one it will refuse, the solutions
// stay those of the last numbers.
void FrmStb::GetMatch() {
    StubIn in;
    if (!m_ready || !Inputs(in, false)) return;
    const StubTexts t = StubResults(in);
    const std::string* texts[] = {&t.l1a, &t.l1b, &t.l2ao, &t.l2bo, &t.l2as, &t.l2bs};
    // Overwrites lengths edited by hand as well. These boxes aren't connected to GetMatch, so
    // writing them doesn't start another calculation.
    for (int i = 0; i < 6; ++i) Box(kResults[i])->setText(QString::fromStdString(*texts[i]));
}

// Adapts the window to the kind of match, recalculates and selects the first solution. The signals
// of CmbAB are blocked during the refill so that CmbAB_Click doesn't run for the passing states of
// the list.
void FrmStb::CmbTyp_Click() {
    const int k = std::clamp(Control<QComboBox>("CmbTyp")->currentIndex(), 0, 2);
    const KindLook& look = kLooks[k];
    auto* ab = Control<QComboBox>("CmbAB");
    {
        const QSignalBlocker quiet(ab);
        ab->clear();
        ab->addItem(QStringLiteral("(none)"));
        // The order of the entries is a rule: odd is A, even is B, and above 2 is a short stub.
        // CmbAB_Click, ResultClicked and kChosen depend on it.
        if (k == kSection)
            ab->addItems({"Solution A", "Solution B"});
        else
            ab->addItems({"A: open stub", "B: open stub", "A: short stub", "B: short stub"});
    }
    Control<QGroupBox>("FraLin(1)")->setTitle(look.line1);
    Control<QGroupBox>("FraLin(2)")->setTitle(look.line2);
    Control<QPushButton>("CmdGen")->setText(look.button);
    const QPixmap picture(QString::fromStdString(RootDir + look.picture));
    // An unreadable picture costs only a message; the previous picture stays and the rest of the
    // switch goes on.
    if (picture.isNull()) {
        platform::MsgBox("LoadPic: cannot read " + RootDir + look.picture +
                             "\nCurDir=" + QDir::currentPath().toStdString(),
                         platform::MbExclamation, "ERROR");
    } else {
        Control<QLabel>("Img")->setPixmap(picture);
    }
    GetMatch();
    // The refill left the index at 0, so this is a real change and runs CmbAB_Click, which marks
    // the boxes of solution 1.
    ab->setCurrentIndex(1);
    // A section shows its L2 in the two boxes that hold the open lengths for stubs, so only the
    // short column and the stub headings are hidden.
    const bool stub = k != kSection;
    Control("LabSect")->setVisible(!stub);
    for (const char* name : {"LabStub(0)", "LabStub(1)", "LabStub(2)", "TxtL2as", "TxtL2bs"})
        Control(name)->setVisible(stub);
}

void FrmStb::CmbLin_Click(int i) {
    auto* lin = Control<QComboBox>(QStringLiteral("CmbLin(%1)").arg(i));
    // Entry 0, "(user specified)", leaves the typed values alone.
    if (lin->currentIndex() <= 0) return;
    std::string z0, vf;
    LineChoice(lin->currentText().toStdString(), z0, vf);
    // Each setText that changes its box recalculates, so the solutions may briefly combine the new
    // impedance with the old velocity factor until the next line.
    Box(QStringLiteral("TxtZ0(%1)").arg(i))->setText(QString::fromStdString(z0));
    Box(QStringLiteral("TxtVF(%1)").arg(i))->setText(QString::fromStdString(vf));
}

// Clears the marking from all edit boxes, then colours the L1 and L2 boxes of the chosen solution.
// TxtZsrc is never coloured here, so its palette serves as the plain one.
void FrmStb::CmbAB_Click() {
    const QPalette plain = Box("TxtZsrc")->palette();
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->setPalette(plain);
    const int s = Control<QComboBox>("CmbAB")->currentIndex();
    if (s > 0) {
        // Index 3 is odd and above 2, so it marks TxtL1a and TxtL2as; index 4 marks TxtL1b and
        // TxtL2bs.
        const bool isB = s % 2 == 0, isShort = s > 2;
        QPalette green = plain;
        green.setColor(QPalette::Base, platform::ToQColor(kGreen));
        Box(isB ? "TxtL1b" : "TxtL1a")->setPalette(green);
        Box(isShort ? (isB ? "TxtL2bs" : "TxtL2as") : (isB ? "TxtL2bo" : "TxtL2ao"))->setPalette(green);
    }
    platform::PumpEvents();
}

// Turns a click on a result box into a solution. An L1 box serves both open and short stubs, so it
// switches between A and B and keeps the stub's end: at 4, a click on TxtL1a gives 3. An L2 box
// settles both. From "(none)", an L1 click picks the open stub, 1 or 2.
void FrmStb::ResultClicked(QObject* box) {
    auto* ab = Control<QComboBox>("CmbAB");
    int s = ab->currentIndex();
    const QString name = box->objectName();
    if (name == "TxtL1a") {
        if (s == 0) s = 1;
        if (s % 2 == 0) s -= 1;
    } else if (name == "TxtL1b") {
        if (s == 0) s = 1;
        if (s % 2 == 1) s += 1;
    } else {
        const char* l2[] = {"TxtL2ao", "TxtL2bo", "TxtL2as", "TxtL2bs"};
        for (int i = 0; i < 4; ++i)
            if (name == l2[i]) s = i + 1;
    }
    // A series section has only three entries, so an index beyond them is dropped.
    if (s < ab->count()) ab->setCurrentIndex(s);
}

void FrmStb::CmdGen_Click() {
    StubChoice c;
    c.kind = Control<QComboBox>("CmbTyp")->currentIndex();
    c.ab = Control<QComboBox>("CmbAB")->currentIndex();
    // The hand-over takes the lengths of the chosen solution, edited or
    // not, and the lines' impedances and velocity factors.
    StubIn in;
    // With "(none)" chosen the checks are skipped and UseStub is called directly. Otherwise a
    // refused box ends the hand-over; in serves only for the check, as the numbers are read again
    // below.
    if (c.ab > 0 && (!m_boxes->LeaveFocused() || !Inputs(in, true))) return;
    // "None" in TxtL1a is not a length, so the length check is left out for whichever solution is
    // chosen and the texts go on as they are.
    if (c.ab > 0 && Box("TxtL1a")->text().trimmed() != QStringLiteral("None"))
        for (const char* name : kChosen[c.ab - 1])
            if (!m_boxes->Holds(Box(name))) return;
    auto text = [this](const char* name) { return Box(name)->text().toStdString(); };
    c.texts = {text("TxtL1a"),  text("TxtL1b"),  text("TxtL2ao"),
               text("TxtL2bo"), text("TxtL2as"), text("TxtL2bs")};
    c.zsrc = Num("TxtZsrc");
    c.z0Line = Num("TxtZ0(1)");
    c.vfLine = Num("TxtVF(1)");
    c.z0Match = Num("TxtZ0(2)");
    c.vfMatch = Num("TxtVF(2)");
    UseStub(c);
}
