#include "tools/matching/FrmNet.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Color.h"
#include "run/Results.h"
#include "shell/TypedBoxes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "tools/matching/FrmStb.h"
#include "tools/matching/MatchKeys.h"
#include "tools/matching/lib/HandOver.h"

namespace {

using platform::Ctl;

constexpr long kGreen = 65280;
constexpr int kMatching = 121;
// Columns of the component boxes: source side, middle, antenna side.
constexpr int kCol[4] = {0, 2520, 3660, 4800};
constexpr int kRowTop = 1620, kRowStep = 330;

const platform::ControlRow kRows[] = {
    {"LabZsrc", Ctl::Label, {120, 150, 1560, 255}, "Z-source (rig)"},
    {"TxtZsrc(1)", Ctl::Text, {1700, 120, 900, 300}},
    {"LabJ1", Ctl::Label, {2640, 150, 240, 255}, "+j"},
    {"TxtZsrc(2)", Ctl::Text, {2880, 120, 900, 300}},
    {"LabZant", Ctl::Label, {120, 510, 1560, 255}, "Z-load (antenna)"},
    {"TxtZant(1)", Ctl::Text, {1700, 480, 900, 300}},
    {"LabJ2", Ctl::Label, {2640, 510, 240, 255}, "+j"},
    {"TxtZant(2)", Ctl::Text, {2880, 480, 900, 300}},
    {"LabFr", Ctl::Label, {120, 870, 1560, 255}, "Frequency (MHz)"},
    {"TxtFr", Ctl::Text, {1700, 840, 900, 300}},
    {"LabQn", Ctl::Label, {4200, 150, 1200, 255}, "Q-network"},
    {"TxtQnetw", Ctl::Text, {5460, 120, 900, 300}},
    {"LabQl", Ctl::Label, {4200, 510, 1200, 255}, "Q-coil"},
    {"TxtQcoil", Ctl::Text, {5460, 480, 900, 300}},
    {"LabQc", Ctl::Label, {4200, 870, 1200, 255}, "Q-cap"},
    {"TxtQcapa", Ctl::Text, {5460, 840, 900, 300}},
    {"LabH0", Ctl::Label, {120, 1320, 1500, 255}, "Network"},
    {"LabH1", Ctl::Label, {1700, 1320, 700, 255}, "Q"},
    {"LabH2", Ctl::Label, {2520, 1320, 1100, 255}, "Source side"},
    {"LabH3", Ctl::Label, {3660, 1320, 1100, 255}, "Middle"},
    {"LabH4", Ctl::Label, {4800, 1320, 1100, 255}, "Antenna side"},
    {"LabN(1)", Ctl::Label, {120, 1650, 1500, 255}, "L - low pass"},
    {"LabN(2)", Ctl::Label, {120, 1980, 1500, 255}, "L - high pass"},
    {"LabN(3)", Ctl::Label, {120, 2310, 1500, 255}, "Pi - low pass"},
    {"LabN(4)", Ctl::Label, {120, 2640, 1500, 255}, "Pi - high pass"},
    {"LabN(5)", Ctl::Label, {120, 2970, 1500, 255}, "T - low pass"},
    {"LabN(6)", Ctl::Label, {120, 3300, 1500, 255}, "T - high pass"},
    {"TxtQL", Ctl::Label, {1700, 1650, 760, 255}},
    {"TxtQP", Ctl::Label, {1700, 2310, 760, 255}},
    {"txtQT", Ctl::Label, {1700, 2970, 760, 255}},
    {"TxtLC(12)", Ctl::Text, {3660, 1620, 1080, 300}},
    {"TxtLC(13)", Ctl::Text, {4800, 1620, 1080, 300}},
    {"TxtLC(22)", Ctl::Text, {3660, 1950, 1080, 300}},
    {"TxtLC(23)", Ctl::Text, {4800, 1950, 1080, 300}},
    {"TxtLC(31)", Ctl::Text, {2520, 2280, 1080, 300}},
    {"TxtLC(32)", Ctl::Text, {3660, 2280, 1080, 300}},
    {"TxtLC(33)", Ctl::Text, {4800, 2280, 1080, 300}},
    {"TxtLC(41)", Ctl::Text, {2520, 2610, 1080, 300}},
    {"TxtLC(42)", Ctl::Text, {3660, 2610, 1080, 300}},
    {"TxtLC(43)", Ctl::Text, {4800, 2610, 1080, 300}},
    {"TxtLC(51)", Ctl::Text, {2520, 2940, 1080, 300}},
    {"TxtLC(52)", Ctl::Text, {3660, 2940, 1080, 300}},
    {"TxtLC(53)", Ctl::Text, {4800, 2940, 1080, 300}},
    {"TxtLC(61)", Ctl::Text, {2520, 3270, 1080, 300}},
    {"TxtLC(62)", Ctl::Text, {3660, 3270, 1080, 300}},
    {"TxtLC(63)", Ctl::Text, {4800, 3270, 1080, 300}},
    {"ImgL(0)", Ctl::Image, {6060, 1620, 1500, 630}},
    {"ImgL(1)", Ctl::Image, {6060, 1620, 1500, 630}},
    {"ImgPi", Ctl::Image, {6060, 2280, 1500, 630}},
    {"ImgT", Ctl::Image, {6060, 2940, 1500, 630}},
    {"LabTyp", Ctl::Label, {120, 3780, 1500, 255}, "Use network"},
    {"CmbTyp",
     Ctl::DropList,
     {1700, 3720, 2100, 315},
     "(none)|L - low pass|L - high pass|Pi- low pass|Pi - high pass|T - low pass|T - high pass"},
    {"FraNT", Ctl::Frame, {120, 4200, 7440, 1020}, "NT parameters"},
    {"LabY11", Ctl::Label, {120, 300, 500, 255}, "Y11", "FraNT"},
    {"TxtY11", Ctl::Label, {660, 300, 3000, 255}, "", "FraNT"},
    {"LabY12", Ctl::Label, {3780, 300, 500, 255}, "Y12", "FraNT"},
    {"TxtY12", Ctl::Label, {4320, 300, 3000, 255}, "", "FraNT"},
    {"LabY22", Ctl::Label, {120, 640, 500, 255}, "Y22", "FraNT"},
    {"TxtY22", Ctl::Label, {660, 640, 3000, 255}, "", "FraNT"},
    {"CmdGen", Ctl::Button, {120, 5400, 1800, 400}, "Use Network"},
    {"CmdStb", Ctl::Button, {2100, 5400, 1800, 400}, "Stub match"},
    {"CmdExit", Ctl::Button, {5760, 5400, 1800, 400}, "Exit"},
};

const int kBoxes[] = {12, 13, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61, 62, 63};
// The number boxes and their names in messages.
// The load comes first: the hand-over names the load where the run's feed
// impedance gives networks that are not finite.
const char* const kNumbers[] = {"TxtZant(1)", "TxtZant(2)", "TxtFr",    "TxtZsrc(1)",
                                "TxtZsrc(2)", "TxtQnetw",   "TxtQcoil", "TxtQcapa"};
std::string NumberName(const std::string& box) {
    static const char* const kNames[] = {
        "Z-load (antenna) R", "Z-load (antenna) X", "Frequency (MHz)", "Z-source (rig) R",
        "Z-source (rig) X",   "Q-network",          "Q-coil",          "Q-cap"};
    for (std::size_t i = 0; i < std::size(kNumbers); ++i)
        if (box == kNumbers[i]) return kNames[i];
    return box;
}

// A small schematic: source at the left, antenna at the right, each
// element a box on the top line (series) or across to the ground line
// (shunt); "-" for a position without an element.
QPixmap Schematic(const char* positions) {
    QPixmap pix(100, 42);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.drawLine(4, 8, 96, 8);
    p.drawLine(4, 36, 96, 36);
    p.drawText(QRect(0, 14, 12, 16), Qt::AlignCenter, "S");
    p.drawText(QRect(88, 14, 12, 16), Qt::AlignCenter, "A");
    for (int i = 0; i < 3; ++i) {
        const int x = 26 + i * 24;
        if (positions[i] == 's') {
            p.fillRect(x - 8, 4, 16, 8, Qt::white);
            p.drawRect(x - 8, 4, 16, 8);
        } else if (positions[i] == 'p') {
            p.drawLine(x, 8, x, 36);
            p.fillRect(x - 4, 14, 8, 16, Qt::white);
            p.drawRect(x - 4, 14, 8, 16);
        }
    }
    return pix;
}

}  // namespace

FrmNet::FrmNet() : SingleWindow(kMatching, QStringLiteral("RLC Matching (F10)"), {5220, 1000, 7800, 6300}) {
    Build(kRows);
    // Made smaller, the window would hide values behind its edges.
    LeastSizeToControls();
    Control<QLabel>("ImgL(0)")->setPixmap(Schematic("-sp"));
    Control<QLabel>("ImgL(1)")->setPixmap(Schematic("ps-"));
    Control<QLabel>("ImgPi")->setPixmap(Schematic("psp"));
    Control<QLabel>("ImgT")->setPixmap(Schematic("sps"));
    WireNumbers();
    for (int index : kBoxes) {
        QLineEdit* box = LC(index);
        connect(box, &QLineEdit::textEdited, this, [this, index] { txtLC_test(index, false); });
        // Leaving a box with a value it cannot take says so and keeps the
        // focus there; a click that left it does nothing else.
        connect(box, &QLineEdit::editingFinished, this, [this, index, box] {
            if (txtLC_test(index, true)) KeepRefusedBox(box);
        });
    }
    auto* typ = Control<QComboBox>("CmbTyp");
    connect(typ, &QComboBox::currentIndexChanged, this, [this] { CmbTyp_Click(); });
    typ->installEventFilter(this);
    Control("CmdGen")->installEventFilter(this);
    connect(Control<QPushButton>("CmdGen"), &QPushButton::clicked, this, [this] { CmdGen_Click(); });
    connect(Control<QPushButton>("CmdExit"), &QPushButton::clicked, this, [this] { close(); });
    connect(Control<QPushButton>("CmdStb"), &QPushButton::clicked, this, [this] {
        SwitchTool(*this, []() -> CodeWindow& {
            auto& w = FrmStb::Load();
            w.ShowNormal();
            return w;
        });
    });
    SetKeyPreview([this](QKeyEvent* event) {
        return MatchKey(
            event, *this, [this] { GetMatch(); }, [this] { return FocusedTaken(); });
    });
}

// The number boxes. A box's number counts once the box takes its text;
// while it holds another text, the value it took before stays. Negative
// resistances and Q values count by their size.
void FrmNet::WireNumbers() {
    m_boxes = new TypedBoxes(this);
    for (const char* name : kNumbers) {
        m_boxes->Add(Box(name),
                     name == std::string("TxtFr") ? FreqTyped(NumberName(name)) : AnyTyped(NumberName(name)));
        Box(name)->installEventFilter(this);
    }
    // The boxes the networks are designed from, and the unloaded Q of coils
    // and capacitors that gives their loss, take no value with which a
    // network is not finite.
    for (const char* name : {"TxtZant(1)", "TxtZant(2)", "TxtZsrc(1)", "TxtZsrc(2)", "TxtQnetw"})
        m_boxes->Judge(Box(name), [this, name](double v) {
            NetDesign d = m_design;
            const std::string box = name;
            // A reactance counts with its sign, the others by their size.
            double& cell = box == "TxtZant(1)"   ? d.rAnt
                           : box == "TxtZant(2)" ? d.xAnt
                           : box == "TxtZsrc(1)" ? d.rSrc
                           : box == "TxtZsrc(2)" ? d.xSrc
                                                 : d.qNet;
            cell = box.ends_with("(2)") ? v : std::abs(v);
            DesignNets(d);
            return NetsFinite(d, m_qCoil, m_qCap) ? std::string() : std::string(kNotFiniteRule);
        });
    m_boxes->Judge(Box("TxtQcoil"), [this](double v) {
        return NetsFinite(m_design, std::abs(v), m_qCap) ? std::string() : std::string(kNotFiniteRule);
    });
    m_boxes->Judge(Box("TxtQcapa"), [this](double v) {
        return NetsFinite(m_design, m_qCoil, std::abs(v)) ? std::string() : std::string(kNotFiniteRule);
    });
    const auto value = [this](const char* name, double& cell, bool size, bool always) {
        connect(Box(name), &QLineEdit::textChanged, this, [this, name, &cell, size, always] {
            double v = 0;
            if (GivenBack(Box(name)) || (!always && !m_ready) || !m_boxes->Takes(Box(name), v)) return;
            cell = size ? std::abs(v) : v;
            GetMatch();
        });
    };
    // The source takes its values also while the window loads.
    value("TxtZsrc(1)", m_design.rSrc, true, true);
    value("TxtZsrc(2)", m_design.xSrc, false, true);
    value("TxtZant(1)", m_design.rAnt, true, false);
    value("TxtZant(2)", m_design.xAnt, false, false);
    connect(Box("TxtFr"), &QLineEdit::textChanged, this, [this] {
        double f = 0;
        if (GivenBack(Box("TxtFr")) || !m_ready || !m_boxes->Takes(Box("TxtFr"), f)) return;
        m_netFreq = MaxD(0.001, f);
        GetMatch();
    });
    value("TxtQnetw", m_design.qNet, true, true);
    for (const char* name : {"TxtQcoil", "TxtQcapa"})
        connect(Box(name), &QLineEdit::textChanged, this, [this, name] {
            if (!GivenBack(Box(name))) CmbTyp_Click();
        });
}

bool FrmNet::FocusedTaken() {
    if (!m_boxes->LeaveFocused()) return false;
    for (int index : kBoxes)
        if (LC(index)->hasFocus()) return !txtLC_test(index, true);
    return true;
}

bool FrmNet::TypedTaken() {
    if (!m_boxes->LeaveFocused()) return false;
    for (const char* name : kNumbers)
        if (!m_boxes->Holds(Box(name))) return false;
    for (int index : kBoxes) {
        if (!txtLC_test(index, false)) continue;
        txtLC_test(index, true);
        LC(index)->setFocus();
        return false;
    }
    return true;
}

std::string FrmNet::LcName(int index) const {
    static const char* const kElements[][4] = {
        {"", "", "Xs", "Xp"}, {"", "Xp1", "Xs", "Xp2"}, {"", "Xs1", "Xp", "Xs2"}};
    const int kind = index / 10;
    return Control<QLabel>(QStringLiteral("LabN(%1)").arg(kind))->text().toStdString() + " " +
           kElements[(kind - 1) / 2][index % 10];
}

QLineEdit* FrmNet::Box(const QString& name) const { return Control<QLineEdit>(name); }
QLineEdit* FrmNet::LC(int index) const { return Box(QStringLiteral("TxtLC(%1)").arg(index)); }

void FrmNet::Form_Load() {
    CodeWindow::Form_Load();
    setWindowTitle(QString::fromStdString(WithRun("RLC Matching (F10)")));  // the run whose feed it matches
    m_ready = 0;
    m_design.rAnt = FreqTab.ZRe(0, SrcSel);
    m_design.xAnt = FreqTab.ZIm(0, SrcSel);
    m_netFreq = Freq;
    auto set = [this](const char* name, const std::string& text) {
        Box(name)->setText(QString::fromStdString(text));
    };
    set("TxtZsrc(1)", FmtNumNear(RefImpedance, 4));
    set("TxtZsrc(2)", FmtNum(0, 4));
    set("TxtZant(1)", FmtNumNear(m_design.rAnt, 4));  // "inf" for a source that draws no current
    set("TxtZant(2)", FmtNumNear(m_design.xAnt, 4));
    set("TxtFr", FmtNumNear(m_netFreq, 5));
    set("TxtQnetw", "0");
    set("TxtQcoil", "250");
    set("TxtQcapa", "1000");
    MatchTool = 1;
    m_ready = -1;
    GetMatch();
}

void FrmNet::Form_Unload() {
    MatchUnloaded();
    CodeWindow::Form_Unload();
}

bool FrmNet::eventFilter(QObject* watched, QEvent* event) {
    // The form sees the events of every window: only a focus within this
    // one is its own (the main window's focus, as the user clicks it, is
    // not a claim of this window).
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && widget && widget->window() == this) {
        // The list and the hand-over button claim the main loop's attention
        // (not while the window is hidden: a focus handed back to it then
        // asks for a run); a number box keeps its text and the values it
        // stands for.
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            m_entered = Values();
            m_enteredBox = box;
            m_enteredText = box->text();
        } else if (isVisible() && WindowState() != Minimized && !platform::LateActivation(*this)) {
            ClaimControl(kMatching, platform::ChosenByUser(*this));
        }
    }
    return SingleWindow::eventFilter(watched, event);
}

FrmNet::Inputs FrmNet::Values() const {
    const NetDesign& d = m_design;
    return {d.rSrc, d.xSrc, d.rAnt, d.xAnt, d.qNet, m_netFreq, m_qCoil, m_qCap};
}

bool FrmNet::GivenBack(const QLineEdit* box) {
    if (!m_ready || box != m_enteredBox || box->text() != m_enteredText) return false;
    if (Values() == m_entered) return true;
    NetDesign& d = m_design;
    const Inputs& e = m_entered;
    d.rSrc = e.rSrc, d.xSrc = e.xSrc, d.rAnt = e.rAnt, d.xAnt = e.xAnt, d.qNet = e.qNet;
    m_netFreq = e.freq, m_qCoil = e.qCoil, m_qCap = e.qCap;
    GetMatch();
    return true;
}

void FrmNet::GetMatch() {
    if (MatchTool == 0) return;
    m_ready = 0;
    DesignNets(m_design);
    const auto& p = m_design.pos;
    ShowPictures();
    // Networks that are not finite (a run's feed impedance far beyond the
    // source's) show nothing rather than values they do not have.
    m_finite = NetsFinite(m_design, m_qCoil, m_qCap);
    if (!m_finite) {
        for (const char* name : {"TxtQL", "TxtQP", "txtQT"}) Control<QLabel>(name)->clear();
        for (int index : kBoxes) LC(index)->clear();
        CmbTyp_Click();
        m_ready = -1;
        return;
    }
    Control<QLabel>("TxtQL")->setText(QString::fromStdString(FmtNumNear(m_design.qL, 4)));
    Control<QLabel>("TxtQP")->setText(QString::fromStdString(FmtNumNear(m_design.qP, 4)));
    Control<QLabel>("txtQT")->setText(QString::fromStdString(FmtNumNear(m_design.qT, 4)));
    const bool hl = m_design.orient == "HL";
    for (int k = kLLow; k <= kTHigh; ++k) {
        const double x[4] = {0, p.XPos1[k], p.XPos2[k], hl && k <= kLHigh ? p.XPos1[k] : p.XPos3[k]};
        for (int pos = k <= kLHigh ? 2 : 1; pos <= 3; ++pos)
            LC(10 * k + pos)->setText(QString::fromStdString(PutLC(x[pos], m_netFreq)));
    }
    CmbTyp_Click();
    m_ready = -1;
}

void FrmNet::ShowPictures() {
    const bool hl = m_design.orient == "HL";
    Control("ImgL(0)")->setVisible(!hl);
    Control("ImgL(1)")->setVisible(hl);
    // The shunt box of the L networks stands in the column of its side.
    for (int index : {13, 23}) {
        QLineEdit* box = LC(index);
        platform::TwipsRect r = platform::RectTwips(box);
        r.left = hl ? kCol[1] : kCol[3];
        platform::MoveTwips(box, r);
    }
}

double* FrmNet::Element(NetDesign& d, int index) {
    const int kind = index / 10, pos = index % 10;
    auto& p = d.pos;
    if (pos == 1) return &p.XPos1[kind];
    if (pos == 2) return &p.XPos2[kind];
    if (pos == 3) return d.orient == "HL" && kind <= kLHigh ? &p.XPos1[kind] : &p.XPos3[kind];
    return nullptr;
}

bool FrmNet::txtLC_test(int index, bool withMessage) {
    if (!m_ready) return false;
    double* x = Element(m_design, index);
    if (!x) return false;
    // The text the component shows as stands for its value unrounded: a box
    // only passed through, or given back its text, moves no network.
    const std::string text = LC(index)->text().toStdString();
    if (text == PutLC(*x, m_netFreq)) return false;
    double typed = *x;
    std::string refusal = LcRefusal(text, m_netFreq, LcName(index), typed);
    if (refusal.empty()) {
        // A series element typed open ("0 pF") or too large for the network
        // to pass anything, its loss included, is refused as well.
        NetDesign trial = m_design;
        *Element(trial, index) = typed;
        if (NetFinite(trial, index / 10, m_qCoil, m_qCap))
            *x = typed;
        else
            refusal = NotFiniteText(text, LcName(index), index, typed);
    }
    const bool rejected = !refusal.empty();
    if (rejected && withMessage) {
        // (Not checked again while the message shows: the box's focus
        // leaving for the message box would say it all once more.)
        m_ready = 0;
        platform::MsgBox(refusal, platform::MbCritical);
        LC(index)->setText(QString::fromStdString(PutLC(*x, m_netFreq)));
        m_ready = -1;
    }
    const int k = Control<QComboBox>("CmbTyp")->currentIndex();
    if (k > 0) CmbTyp_Click();
    return rejected;
}

void FrmNet::CmbTyp_Click() {
    const int k = Control<QComboBox>("CmbTyp")->currentIndex();
    const char* ys[] = {"TxtY11", "TxtY12", "TxtY22"};
    // The Q values count once their boxes take them, also while no network
    // is chosen: the other boxes judge their networks with them.
    double q = 0;
    if (m_boxes->Takes(Box("TxtQcoil"), q)) m_qCoil = std::abs(q);
    if (m_boxes->Takes(Box("TxtQcapa"), q)) m_qCap = std::abs(q);
    if (k > 0 && m_finite) {
        const auto& p = m_design.pos;
        const NetY y = GetYxx(k > kPiHigh, p.XPos1[k], p.XPos2[k], p.XPos3[k], m_qCoil, m_qCap);
        const double* values[] = {y.y11, y.y12, y.y22};
        for (int i = 0; i < 3; ++i)
            Control<QLabel>(ys[i])->setText(
                QString::fromStdString(CplxStr(values[i][0], values[i][1], "", 7, PolarNotation)));
    } else {
        for (const char* name : ys) Control<QLabel>(name)->clear();
    }
    for (int index : kBoxes) {
        QPalette pal = Box("TxtQnetw")->palette();
        if (static_cast<int>(std::lround(index / 10.0)) == k)
            pal.setColor(QPalette::Base, platform::ToQColor(kGreen));
        LC(index)->setPalette(pal);
    }
}

void FrmNet::CmdGen_Click() {
    if (TypedTaken()) UseNetwork(Control<QComboBox>("CmbTyp")->currentIndex());
}
