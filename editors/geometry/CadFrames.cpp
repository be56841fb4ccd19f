/*
 * Builds the geometry editor's property frames from a table of controls, shows the current item in
 * them and hands the user's edits to the rules that write the model tables. An edit runs from a
 * box's signal through OnText or OnList into a rule; when the rule answers false, Refused puts the
 * stored value back and keeps the focus in the box. In the other direction, Choose opens the frame
 * for an object type and Fill copies the tables into the boxes. The shared flag Filling keeps the
 * two directions apart: while it is set, the handlers may change what is visible but write nothing
 * to the model.
 */
#include "editors/geometry/CadFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

#include "editors/geometry/Cad.h"
#include "editors/geometry/CadFields.h"
#include "model/Tables.h"
#include "shell/TypedBoxes.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TypedAsk.h"
#include "shell/lib/Units.h"

namespace {

constexpr int kRedraw = 13;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
std::string Str(int n) { return std::to_string(n); }

// Splits at "|" and keeps empty items in the middle, so later items hold their index: "a||b" gives
// three items. An empty text gives none, and a final "|" adds none.
std::vector<std::string> SplitPick(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, '|');) out.push_back(item);
    return out;
}

// The radius lists: a value entry, then "#0", "#1", ... for the gauges.
QString RadiusItems() {
    // Entry 0 is the place for a plain number, so gauge "#0" stands at index 1 and "#g" at g + 1.
    // ShowRadius relies on this shift.
    QString items = QStringLiteral(" ");
    for (std::size_t g = 0; g < AwgTab.size(); ++g) items += QStringLiteral("|#%1").arg(g);
    return items;
}

}  // namespace

// True while the user has changed the text and the box still has the focus. An editable list is
// asked through its inner line edit, because either of the two widgets may hold the focus; a list
// without a line edit counts as not typed in.
bool Typing(const QWidget* box) {
    if (const auto* list = qobject_cast<const QComboBox*>(box)) {
        const QLineEdit* edit = list->lineEdit();
        return edit && (list->hasFocus() || edit->hasFocus()) && edit->isModified();
    }
    const auto* edit = qobject_cast<const QLineEdit*>(box);
    return edit && edit->hasFocus() && edit->isModified();
}

namespace {
// A list's typed text is taken once, when it was typed into.
bool Taken(QComboBox* list) {
    // Enter and leaving the box both end an edit. The first one clears the modified flag, so the
    // second finds nothing to take.
    QLineEdit* edit = list->lineEdit();
    if (!edit->isModified()) return false;
    edit->setModified(false);
    return true;
}
}  // namespace

// Keeps a refill from overwriting what the user is in the middle of typing. Where the text is set,
// setText also clears the modified flag, so a shown value is not mistaken for an edit.
void ShowText(QLineEdit* box, const QString& text) {
    if (!Typing(box)) box->setText(text);
}

// The lists need the controls, and the handlers need both. Connecting last also matters because
// adding the first entries to an empty list changes its current index, which would otherwise run
// handlers during construction.
CadFrames::CadFrames(Cad& cad) : QObject(&cad), m_cad(cad) {
    Build();
    ReadLists();
    Connect();
}

void CadFrames::Build() {
    using platform::Ctl;
    const QString radius = RadiusItems();
    // Kept in a local string because two rows of the table point into it with c_str(), and the
    // pointer has to stay valid for the whole call to Build.
    const std::string radiusItems = S(radius);
    // A row gives the control's name, its kind, its rectangle, its caption or "|"-separated
    // entries, and its parent. The FraTyp frames share one rectangle, so two visible at once would
    // cover each other. CmbLD5 and CmbLD7 likewise lie exactly on TxtRLC(1); LoadTypeShown decides
    // which of the three is seen. FraTyp(1) occurs here as a parent without a row of its own.
    m_cad.Build({
        {"LabTag", Ctl::Label, {790, 240, 300, 220}, "Tag", "FraTyp(1)"},
        {"TxtTag", Ctl::Text, {1090, 210, 500, 270}, "", "FraTyp(1)"},
        {"LabSeg", Ctl::Label, {1610, 240, 290, 220}, "Seg", "FraTyp(1)"},
        {"TxtSeg", Ctl::Text, {1920, 210, 340, 270}, "", "FraTyp(1)"},
        {"LabRad", Ctl::Label, {790, 790, 300, 220}, "Rad", "FraTyp(1)"},
        {"CmbRad", Ctl::Combo, {1090, 775, 840, 270}, radiusItems.c_str(), "FraTyp(1)"},
        {"LabMm", Ctl::Label, {1950, 790, 320, 220}, "", "FraTyp(1)"},

        {"FraTyp(0)", Ctl::Frame, {60, 1700, 2300, 1900}, "Comment/Wire-data", "Side"},
        {"TxtCM", Ctl::MultiText, {60, 240, 2180, 1580}, "", "FraTyp(0)"},

        {"FraTyp(2)", Ctl::Frame, {60, 1700, 2300, 1900}, "V/I sources", "Side"},
        {"TxtEX", Ctl::Label, {60, 240, 300, 220}, "", "FraTyp(2)"},
        {"LabEXt", Ctl::Label, {400, 240, 350, 220}, "Tag", "FraTyp(2)"},
        {"TxtEXt", Ctl::Text, {760, 210, 450, 270}, "", "FraTyp(2)"},
        {"LabEXs", Ctl::Label, {1250, 240, 350, 220}, "Seg", "FraTyp(2)"},
        {"TxtEXs", Ctl::Text, {1610, 210, 450, 270}, "", "FraTyp(2)"},
        {"CmbEX", Ctl::DropList, {60, 560, 1200, 285}, "Voltage|Current", "FraTyp(2)"},
        {"TxtUI(0)", Ctl::Text, {60, 920, 700, 270}, "", "FraTyp(2)"},
        {"LabUI(0)", Ctl::Label, {780, 940, 300, 220}, "+  J", "FraTyp(2)"},
        {"TxtUI(1)", Ctl::Text, {1100, 920, 700, 270}, "", "FraTyp(2)"},
        {"LabUI(1)", Ctl::Label, {1820, 940, 400, 220}, "V", "FraTyp(2)"},
        {"TxtUI(2)", Ctl::Text, {60, 1260, 700, 270}, "", "FraTyp(2)"},
        {"LabUI(2)", Ctl::Label, {780, 1280, 300, 220}, "V @", "FraTyp(2)"},
        {"TxtUI(3)", Ctl::Text, {1100, 1260, 700, 270}, "", "FraTyp(2)"},
        {"LabUI(3)", Ctl::Label, {1820, 1280, 400, 220}, "deg.", "FraTyp(2)"},
        {"ChkPow", Ctl::Check, {60, 1600, 2200, 240}, "Fixed power-level", "FraTyp(2)"},

        {"FraTyp(3)", Ctl::Frame, {60, 1700, 2300, 1900}, "Loading", "Side"},
        {"TxtLD", Ctl::Label, {60, 240, 300, 220}, "", "FraTyp(3)"},
        {"CmbLD",
         Ctl::DropList,
         {680, 210, 1400, 285},
         "Ser-RLC|Par-RLC|Ser-Imp.|Par-Imp.|Imped.|Wire-Ld.|LC-Trap|Coating",
         "FraTyp(3)"},
        {"LabLDt", Ctl::Label, {60, 550, 350, 220}, "Tag", "FraTyp(3)"},
        {"TxtLDt", Ctl::Text, {400, 520, 500, 270}, "", "FraTyp(3)"},
        {"LabLDs", Ctl::Label, {1000, 550, 350, 220}, "Seg", "FraTyp(3)"},
        {"TxtLDs", Ctl::Text, {1350, 520, 500, 270}, "", "FraTyp(3)"},
        {"OptLD(0)", Ctl::Option, {60, 840, 1100, 240}, "Spot load", "FraTyp(3)"},
        {"OptLD(1)", Ctl::Option, {1180, 840, 1100, 240}, "Single wire", "FraTyp(3)"},
        {"OptLD(2)", Ctl::Option, {60, 1080, 1200, 240}, "Whole struct.", "FraTyp(3)"},
        {"LabRLC(1)", Ctl::Label, {60, 1340, 720, 220}, "", "FraTyp(3)"},
        {"LabRLC(2)", Ctl::Label, {790, 1340, 720, 220}, "", "FraTyp(3)"},
        {"LabRLC(3)", Ctl::Label, {1520, 1340, 720, 220}, "", "FraTyp(3)"},
        {"TxtRLC(1)", Ctl::Text, {60, 1580, 720, 270}, "", "FraTyp(3)"},
        {"TxtRLC(2)", Ctl::Text, {790, 1580, 720, 270}, "", "FraTyp(3)"},
        {"TxtRLC(3)", Ctl::Text, {1520, 1580, 720, 270}, "", "FraTyp(3)"},
        {"CmbLD5", Ctl::Combo, {60, 1580, 720, 270}, "", "FraTyp(3)"},
        {"CmbLD7", Ctl::Combo, {60, 1580, 720, 270}, "", "FraTyp(3)"},

        {"FraTyp(4)", Ctl::Frame, {60, 1700, 2300, 1900}, "Trans-lines", "Side"},
        {"TxtTL", Ctl::Label, {60, 240, 300, 220}, "", "FraTyp(4)"},
        {"LabTLt", Ctl::Label, {560, 240, 500, 220}, "Tag", "FraTyp(4)"},
        {"LabTLs", Ctl::Label, {1090, 240, 500, 220}, "Seg", "FraTyp(4)"},
        {"Labt(1)", Ctl::Label, {60, 580, 500, 220}, "End-1", "FraTyp(4)"},
        {"TxtTLt(1)", Ctl::Text, {560, 550, 480, 270}, "", "FraTyp(4)"},
        {"TxtTLs(1)", Ctl::Text, {1090, 550, 480, 270}, "", "FraTyp(4)"},
        {"ChkSh(1)", Ctl::Check, {1610, 570, 680, 240}, "Short", "FraTyp(4)"},
        {"Labt(2)", Ctl::Label, {60, 920, 500, 220}, "End-2", "FraTyp(4)"},
        {"TxtTLt(2)", Ctl::Text, {560, 890, 480, 270}, "", "FraTyp(4)"},
        {"TxtTLs(2)", Ctl::Text, {1090, 890, 480, 270}, "", "FraTyp(4)"},
        {"ChkSh(2)", Ctl::Check, {1610, 910, 680, 240}, "Short", "FraTyp(4)"},
        {"LabZ0", Ctl::Label, {60, 1260, 900, 220}, "Char-Imp.", "FraTyp(4)"},
        {"TxtZ0", Ctl::Text, {1000, 1230, 650, 270}, "", "FraTyp(4)"},
        {"ChkX", Ctl::Check, {60, 1580, 1420, 240}, "Cross connection", "FraTyp(4)"},
        {"TxtTLen", Ctl::Text, {1520, 1560, 460, 270}, "", "FraTyp(4)"},
        {"LabTmtr", Ctl::Label, {2000, 1580, 280, 220}, "", "FraTyp(4)"},

        {"FraTyp(6)", Ctl::Frame, {60, 1700, 2300, 1900}, "Ground parameters", "Side"},
        {"CmbGN",
         Ctl::DropList,
         {60, 260, 2180, 285},
         "Free Space|Fast ground|Perf ground|Real ground|MiniNec gnd",
         "FraTyp(6)"},
        {"CmbGnd(0)", Ctl::DropList, {60, 580, 2180, 285}, "", "FraTyp(6)"},
        {"LabGn(0)", Ctl::Label, {60, 940, 1000, 220}, "Conduct.", "FraTyp(6)"},
        {"TxtGN(0)", Ctl::Text, {1100, 910, 900, 270}, "", "FraTyp(6)"},
        {"LabGn(1)", Ctl::Label, {60, 1260, 1000, 220}, "Diel-const.", "FraTyp(6)"},
        {"TxtGN(1)", Ctl::Text, {1100, 1230, 900, 270}, "", "FraTyp(6)"},
        {"ChkGD", Ctl::Check, {60, 1580, 2180, 240}, "Second/far ground", "FraTyp(6)"},

        // The ground's two extra frames stand beside the panel (placed by
        // the window's layout): in it they would cover the view controls.
        {"FraGD", Ctl::Frame, {60, 3650, 2300, 2500}, "Second ground"},
        {"CmbGnd(1)", Ctl::DropList, {60, 260, 2180, 285}, "", "FraGD"},
        {"LabGD(0)", Ctl::Label, {60, 600, 1000, 220}, "Conduct.", "FraGD"},
        {"TxtGD(0)", Ctl::Text, {1100, 570, 900, 270}, "", "FraGD"},
        {"LabGD(1)", Ctl::Label, {60, 920, 1000, 220}, "Diel-const.", "FraGD"},
        {"TxtGD(1)", Ctl::Text, {1100, 890, 900, 270}, "", "FraGD"},
        {"LabGD(2)", Ctl::Label, {60, 1240, 1000, 220}, "Distance", "FraGD"},
        {"TxtGD(2)", Ctl::Text, {1100, 1210, 900, 270}, "", "FraGD"},
        {"LabGD(3)", Ctl::Label, {60, 1560, 1000, 220}, "Depth", "FraGD"},
        {"TxtGD(3)", Ctl::Text, {1100, 1530, 900, 270}, "", "FraGD"},
        {"LabGmtr", Ctl::Label, {2010, 1240, 280, 220}, "", "FraGD"},
        {"OptGD(2)", Ctl::Option, {60, 1880, 2180, 240}, "Perpend. to Y-axis", "FraGD"},
        {"OptGD(3)", Ctl::Option, {60, 2160, 2180, 240}, "Circular boundary", "FraGD"},

        {"FraScr", Ctl::Frame, {60, 3650, 2300, 1300}, "Ground screen"},
        {"LabNRad", Ctl::Label, {60, 260, 1000, 220}, "Nr radials", "FraScr"},
        {"TxtNRad", Ctl::Text, {1100, 230, 900, 270}, "", "FraScr"},
        {"LabRadL", Ctl::Label, {60, 580, 1000, 220}, "Wire length", "FraScr"},
        {"TxtRadL", Ctl::Text, {1100, 550, 900, 270}, "", "FraScr"},
        {"Labwmtr", Ctl::Label, {2010, 580, 280, 220}, "", "FraScr"},
        {"LabRadR", Ctl::Label, {60, 900, 1000, 220}, "Wire radius", "FraScr"},
        {"CmbRadR", Ctl::Combo, {1100, 870, 900, 285}, radiusItems.c_str(), "FraScr"},
        {"Labwmm", Ctl::Label, {2010, 900, 280, 220}, "", "FraScr"},

        {"LabItm", Ctl::Label, {1100, 1680, 480, 220}, "", "Side"},
        {"ScrItm", Ctl::HScroll, {1600, 1680, 760, 220}, "", "Side"},
    });
    const auto at = [](const char* name, int i) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
    };
    // The control type is deduced from the member pointer passed in, so a member and its lookup
    // cannot disagree about the type. The name must match the table above letter for letter.
    const auto ctl = [this]<class T>(T*& field, const QString& name) { field = m_cad.Control<T>(name); };
    ctl(TxtTag, QStringLiteral("TxtTag"));
    ctl(TxtSeg, QStringLiteral("TxtSeg"));
    ctl(CmbRad, QStringLiteral("CmbRad"));
    ctl(LabMm, QStringLiteral("LabMm"));
    ctl(TxtCM, QStringLiteral("TxtCM"));
    ctl(TxtEX, QStringLiteral("TxtEX"));
    ctl(TxtEXt, QStringLiteral("TxtEXt"));
    ctl(TxtEXs, QStringLiteral("TxtEXs"));
    ctl(CmbEX, QStringLiteral("CmbEX"));
    for (int i = 0; i < 4; ++i) {
        ctl(TxtUI[i], at("TxtUI", i));
        ctl(LabUI[i], at("LabUI", i));
    }
    ctl(ChkPow, QStringLiteral("ChkPow"));
    ctl(TxtLD, QStringLiteral("TxtLD"));
    ctl(CmbLD, QStringLiteral("CmbLD"));
    ctl(CmbLD5, QStringLiteral("CmbLD5"));
    ctl(CmbLD7, QStringLiteral("CmbLD7"));
    ctl(TxtLDt, QStringLiteral("TxtLDt"));
    ctl(TxtLDs, QStringLiteral("TxtLDs"));
    // Labels and value boxes count from 1 like the load's values, while the extent options count
    // from 0 like the argument of SetLoadExtent; hence the i - 1.
    for (int i = 1; i <= 3; ++i) {
        ctl(LabRLC[i], at("LabRLC", i));
        ctl(TxtRLC[i], at("TxtRLC", i));
        ctl(OptLD[i - 1], at("OptLD", i - 1));
    }
    ctl(TxtTL, QStringLiteral("TxtTL"));
    for (int e = 1; e <= 2; ++e) {
        ctl(TxtTLt[e], at("TxtTLt", e));
        ctl(TxtTLs[e], at("TxtTLs", e));
        ctl(ChkSh[e], at("ChkSh", e));
        ctl(Labt[e], at("Labt", e));
    }
    ctl(TxtZ0, QStringLiteral("TxtZ0"));
    ctl(TxtTLen, QStringLiteral("TxtTLen"));
    ctl(ChkX, QStringLiteral("ChkX"));
    ctl(LabTmtr, QStringLiteral("LabTmtr"));
    ctl(CmbGN, QStringLiteral("CmbGN"));
    for (int i = 0; i < 2; ++i) {
        ctl(CmbGnd[i], at("CmbGnd", i));
        ctl(TxtGN[i], at("TxtGN", i));
        ctl(LabGn[i], at("LabGn", i));
    }
    ctl(ChkGD, QStringLiteral("ChkGD"));
    for (int i = 0; i < 4; ++i) ctl(TxtGD[i], at("TxtGD", i));
    ctl(OptGD[2], at("OptGD", 2));
    ctl(OptGD[3], at("OptGD", 3));
    ctl(LabGmtr, QStringLiteral("LabGmtr"));
    ctl(Labwmtr, QStringLiteral("Labwmtr"));
    ctl(Labwmm, QStringLiteral("Labwmm"));
    ctl(TxtNRad, QStringLiteral("TxtNRad"));
    ctl(TxtRadL, QStringLiteral("TxtRadL"));
    ctl(CmbRadR, QStringLiteral("CmbRadR"));
    ctl(FraGD, QStringLiteral("FraGD"));
    ctl(FraScr, QStringLiteral("FraScr"));
    ctl(LabItm, QStringLiteral("LabItm"));
    ctl(ScrItm, QStringLiteral("ScrItm"));
    // Items are numbered from 1. Fill widens the range once it knows how many there are.
    ScrItm->setRange(1, 1);
    // The ground's extra frames lie over the picture's edge while the
    // ground type is shown.
    for (QGroupBox* frame : {FraGD, FraScr}) frame->setAutoFillBackground(true);
    for (int k : {0, 2, 3, 4, 6}) Frame(k)->hide();
    FraGD->hide();
    FraScr->hide();
}

// Names and values come from the same pick list but are split separately and matched by index
// alone. A ground value holds conductivity and dielectric constant separated by a comma, and the
// last ground entry stands for typed values (see PresetShown).
void CadFrames::ReadLists() {
    const PickList ground = ReadPick("ground.txt");
    for (const std::string& value : SplitPick(ground.Values)) {
        GndCondList.push_back(Val(GetFld(value, -1, ",")));
        GndDielList.push_back(Val(GetFld(value, -2, ",")));
    }
    const QStringList groundNames = Q(ground.Names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (QComboBox* list : CmbGnd) list->addItems(groundNames);
    const auto material = [](const char* file, QComboBox* list, std::vector<double>& values) {
        const PickList pick = ReadPick(file);
        // Index 0 is a placeholder for the "..." entry, where a typed value goes. It keeps
        // values[k] in step with list entry k, so the first material of the file is number 1 in
        // both.
        values.assign(1, 0.0);
        for (const std::string& value : SplitPick(pick.Values)) values.push_back(Val(value));
        list->addItem(QStringLiteral("..."));
        list->addItems(Q(pick.Names).split(QLatin1Char('|'), Qt::SkipEmptyParts));
    };
    material("conduc.txt", CmbLD5, WireCondList);
    material("dielec.txt", CmbLD7, CoatDielList);
}

QWidget* CadFrames::Frame(int k) const { return m_cad.Control(QStringLiteral("FraTyp(%1)").arg(k)); }

// Draws nothing itself: it leaves a request in the first slot of the key queue, replacing what
// stood there. Several calls within one handler therefore amount to one request.
void CadFrames::Redraw() { KeyQueue[0] = kRedraw; }

// Connects a box to a rule. The rule runs when editing ends, provided the user changed the text
// and the frame is not being filled. The flag is cleared before the rule runs, so Enter followed
// by leaving the box applies the text once.
void CadFrames::OnText(QLineEdit* box, std::function<bool(const std::string&)> write) {
    connect(box, &QLineEdit::editingFinished, this, [this, box, write] {
        if (Filling || !box->isModified()) return;
        box->setModified(false);
        if (!write(S(box->text()))) Refused(box);
    });
}

void CadFrames::OnList(QComboBox* list, std::function<bool(const std::string&)> write) {
    // Two ways lead here: a text typed into the list, which must pass Taken, and an entry picked
    // by the user. The signal activated is used for the second because setting the index from code
    // does not raise it.
    const auto take = [this, list, write] {
        if (!Filling && !write(S(list->currentText()))) Refused(list);
    };
    connect(list->lineEdit(), &QLineEdit::editingFinished, this, [list, take] {
        if (Taken(list)) take();
    });
    connect(list, &QComboBox::activated, this, take);
}

// The modified flag has to be cleared before the refill. ShowText and ShowRadius skip a box that
// is being typed in, and this box may still have the focus, so the refused text would otherwise
// stay in view.
void CadFrames::Refused(QWidget* box) {
    if (auto* list = qobject_cast<QComboBox*>(box)) list->lineEdit()->setModified(false);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->setModified(false);
    if (m_cad.Core().ObjType == 6) {
        // The presets and switches stay as they are: the box keeps its place.
        const bool was = Filling;
        Filling = true;
        ShowGroundValues();
        Filling = was;
    } else {
        Fill();
    }
    // The box keeps the focus, at once (a save's check finds it there); a
    // click that left it does nothing else.
    KeepRefusedBox(box);
    box->setFocus();
}

// Two conventions hold below. Handlers that write to the model do nothing while Filling is set,
// since showing a value raises the same signals as editing it. The form "rule && (Redraw(), true)"
// asks for a redraw after a success and passes a refusal on unchanged.
void CadFrames::Connect() {
    CadCore& c = m_cad.Core();
    connect(ScrItm, &QScrollBar::valueChanged, this, [this](int v) { ItemChanged(v); });
    // While the thumb is dragged the frame's number label shows the item.
    connect(ScrItm, &QScrollBar::sliderMoved, this, [this, &c](int v) {
        // The wire frame has no number label, so dragging through wires changes no label.
        QLabel* number = c.ObjType == 2 ? TxtEX : c.ObjType == 3 ? TxtLD : c.ObjType == 4 ? TxtTL : nullptr;
        if (number) number->setText(Q(Str(v)));
    });
    // Wire frame.
    OnText(TxtTag, [this, &c](const std::string& t) {
        // CurWire may be zero or negative (Fill and FillWire take its absolute value). Such a wire
        // is not edited: the answer is false and the box goes back to the stored tag.
        return c.CurWire > 0 && RetagWire(c.CurWire, t) && (Redraw(), true);
    });
    OnText(TxtSeg, [this, &c](const std::string& t) {
        return c.CurWire > 0 && SetWireSegs(c.CurWire, t) && (Redraw(), true);
    });
    OnList(CmbRad, [&c](const std::string& t) { return c.CurWire > 0 && SetWireRadius(c.CurWire, t); });
    // Comment.
    connect(TxtCM, &QPlainTextEdit::textChanged, this, [this] {
        if (!Filling) m_cad.SetComment(S(TxtCM->toPlainText()));
    });
    // Sources.
    OnText(TxtEXt, [this, &c](const std::string& t) { return SetSrcTag(c.CurSrc, t) && (Redraw(), true); });
    OnText(TxtEXs, [this, &c](const std::string& t) { return SetSrcSeg(c.CurSrc, t) && (Redraw(), true); });
    connect(CmbEX, &QComboBox::currentIndexChanged, this, [this, &c](int i) {
        if (Filling || c.CurSrc <= 0) return;
        SetSrcType(c.CurSrc, i);
        Redraw();
    });
    for (int k = 0; k < 4; ++k)
        OnText(TxtUI[k], [this, &c, k](const std::string&) {
            // The rule gets the four texts and the box that was left, and rewrites the texts of
            // the other form. They are copied back after a success alone. Example: typing 3 as the
            // real part of a source whose imaginary part is 4 gives magnitude 5 and an angle of
            // about 53.13 degrees.
            std::string boxes[4];
            for (int i = 0; i < 4; ++i) boxes[i] = S(TxtUI[i]->text());
            if (!SetSrcValue(c.CurSrc, k, boxes)) return false;
            for (int i = 0; i < 4; ++i) TxtUI[i]->setText(Q(boxes[i]));
            return true;
        });
    connect(ChkPow, &QCheckBox::toggled, this, [this](bool on) {
        if (!Filling) SetFixedPower(on);
    });
    // Loads.
    connect(CmbLD, &QComboBox::currentIndexChanged, this, [this, &c](int type) {
        // Runs before the test of Filling because the labels and visible boxes must suit the type
        // when a load is merely shown, too.
        LoadTypeShown(type);
        if (Filling || c.CurLoad <= 0) return;
        SetLoadType(c.CurLoad, type);
        Redraw();
    });
    OnText(TxtLDt, [this, &c](const std::string& t) { return SetLoadTag(c.CurLoad, t) && (Redraw(), true); });
    OnText(TxtLDs, [this, &c](const std::string& t) { return SetLoadSeg(c.CurLoad, t) && (Redraw(), true); });
    for (int k = 1; k <= 3; ++k) {
        connect(TxtRLC[k], &QLineEdit::textChanged, this, [this, &c, k](const QString& text) {
            if (Filling || c.CurLoad <= 0) return;
            // The table follows each change of the text, so the value from before the first one is
            // kept for going back. The test asks whether something is stored, not whether it is
            // zero, so an old value of 0 is kept as well. Example: with 5 stored, typing "12x"
            // leaves 5 here throughout.
            if (!m_loadBefore[k]) m_loadBefore[k] = LoadValue(c.CurLoad, k);
            SetLoadValue(c.CurLoad, k, S(text));
        });
        // What the box took while typed stays when the text as left is a
        // number in range; otherwise the value before the typing is back.
        connect(TxtRLC[k], &QLineEdit::editingFinished, this, [this, &c, k] {
            // Taking the old value out also empties the slot, so the next typing stores a new one
            // and leaving an untouched box does nothing.
            const std::optional<double> before = std::exchange(m_loadBefore[k], std::nullopt);
            double typed = 0;
            // TypedValue shows a message on failure, so it stands last: it is reached only when
            // something was typed and a load is current.
            if (Filling || !before || c.CurLoad <= 0 ||
                TypedValue(S(TxtRLC[k]->text()), S(LabRLC[k]->text()), typed))
                return;
            // Both sides are in the table's unit, so no conversion is needed. The value must be
            // back before Refused, which refills the box from the table.
            LoadValue(c.CurLoad, k) = *before;
            Refused(TxtRLC[k]);
        });
    }
    // Sets up the list shared by wire conductivity and coating material. The handlers hold values
    // by reference, so it must be a member that lives as long as they do; the range is copied, and
    // its name pointer comes from that copy.
    const auto material = [this, &c](QComboBox* list, const std::vector<double>& values, TypedRange typed,
                                     const char* named) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, list, &values, typed, named](int) {
            MaterialShown(list, values, typed.name.c_str(), named);
        });
        OnList(list, [list, &values, &c, typed](const std::string& text) {
            // With no current load the text is dropped without counting as refused, so the focus
            // is not pulled back.
            if (c.CurLoad <= 0) return true;
            // A text typed over the chosen material's name is a value.
            const int k = list->currentIndex();
            double v = 0;
            // The list keeps its index while the user types over the text, so the index alone does
            // not prove a choice. The entry's text must match too; otherwise the text is read as a
            // number and checked against the range.
            if (k > 0 && k < static_cast<int>(values.size()) && text == S(list->itemText(k)))
                v = values[k];
            else if (!TypedAccepted(text, typed, v))
                return false;
            // This handler writes the table directly instead of through a rule in CadFields.h, so
            // it sets DeckDirty itself.
            LoadTab.V1[c.CurLoad] = v;
            DeckDirty = -1;
            return true;
        });
    };
    material(CmbLD5, WireCondList, {"G (S/m)", 0, kLargestTyped, true}, "Material");
    material(CmbLD7, CoatDielList, {"Diel-const", 1}, "Material");
    for (int x = 0; x < 3; ++x)
        connect(OptLD[x], &QRadioButton::toggled, this, [this, &c, x](bool on) {
            // Changing the choice raises toggled twice, once for the option going off and once for
            // the one going on; the first is ignored.
            if (!on || c.CurLoad <= 0) return;
            // A spot load needs tag and segment, a single wire just the tag, the whole structure
            // neither. This precedes the test of Filling so that it also applies when a load is
            // shown.
            TxtLDs->setEnabled(x == 0);
            TxtLDt->setEnabled(x <= 1);
            if (Filling) return;
            SetLoadExtent(c.CurLoad, x);
            Redraw();
        });
    // Transmission lines.
    for (int e = 1; e <= 2; ++e) {
        OnText(TxtTLt[e], [this, &c, e](const std::string& t) {
            return SetLineTag(c.CurLine, e, t) && (Redraw(), true);
        });
        OnText(TxtTLs[e], [this, &c, e](const std::string& t) {
            return SetLineSeg(c.CurLine, e, S(TxtTLt[e]->text()), t) && (Redraw(), true);
        });
        connect(ChkSh[e], &QCheckBox::toggled, this, [this, &c, e](bool on) {
            if (Filling || c.CurLine <= 0) return;
            SetLineShort(c.CurLine, e, on);
            Redraw();
        });
    }
    OnText(TxtZ0, [this, &c](const std::string& t) {
        // The table keeps the crossing as the sign of the impedance, while the box shows its
        // absolute value. The state of the check box is passed along so that a new number does not
        // lose the crossing.
        return SetLineZ0(c.CurLine, t, ChkX->isChecked()) && (Redraw(), true);
    });
    connect(ChkX, &QCheckBox::toggled, this, [this, &c](bool on) {
        if (Filling || c.CurLine <= 0) return;
        SetLineCrossed(c.CurLine, on);
        Redraw();
    });
    OnText(TxtTLen, [this, &c](const std::string& t) {
        if (!SetLineLength(c.CurLine, t)) return false;
        Redraw();
        return true;
    });
    // Ground.
    connect(CmbGN, &QComboBox::currentIndexChanged, this, [this](int x) {
        // May clear the second-ground box for a type that has none. When the user made the choice,
        // that box's own handler then runs at once, before the new type is stored.
        GroundTypeShown(x);
        if (Filling) return;
        // The list starts with free space, type -1, so type is index - 1. The type is set before
        // the second ground, and FillSecond comes last because it reads GndType to choose between
        // ground screen and second ground.
        SetGroundType(x - 1);
        SetSecondGround(ChkGD->isChecked());
        FillSecond();
        Redraw();
    });
    for (int g = 0; g < 2; ++g) {
        // Connected without a test of Filling; PresetShown makes that distinction itself.
        connect(CmbGnd[g], &QComboBox::currentIndexChanged, this, [this, g](int i) { PresetShown(g, i); });
        for (int k = 0; k < 2; ++k) {
            QLineEdit* box = g == 0 ? TxtGN[k] : TxtGD[k];
            OnText(box, [this, g, k](const std::string& t) {
                return SetGroundValue(g, k, t) && (Redraw(), true);
            });
        }
    }
    connect(ChkGD, &QCheckBox::toggled, this, [this](bool on) {
        if (Filling) return;
        SetSecondGround(on);
        FillSecond();
        Redraw();
    });
    for (int k = 2; k < 4; ++k)
        OnText(TxtGD[k],
               [this, k](const std::string& t) { return SetGroundValue(1, k, t) && (Redraw(), true); });
    // The option's index is the stored value: PatKind 2 for the boundary perpendicular to the
    // Y-axis, 3 for the circular one.
    for (int k = 2; k < 4; ++k)
        connect(OptGD[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (!on || Filling) return;
            PatKind = k;
            DeckDirty = -1;
        });
    OnText(TxtNRad, [this](const std::string& t) { return SetScreenRadials(t) && (Redraw(), true); });
    OnText(TxtRadL, [this](const std::string& t) { return SetScreenLength(t) && (Redraw(), true); });
    OnList(CmbRadR, [](const std::string& t) { return SetScreenRadius(t); });
}

// ---- showing ----

void CadFrames::ShowRadius(QComboBox* list, QLabel* unit, double radius) {
    if (Typing(list)) return;
    int gauge = 0;
    // RadOut returns the number to show and sets gauge to the list index of a matching gauge, or 0
    // for none. With gauge 3 the entry "#2" is selected and the unit label is blank; with 0 the
    // number just put into entry 0 is shown with its unit.
    const double v = RadOut(radius, gauge);
    list->setItemText(0, Q(FmtNum(v, 5)));
    list->setCurrentIndex(gauge);
    list->setEditText(list->itemText(gauge));
    unit->setText(gauge > 0 ? QString() : Q(RadiusUnitText()));
}

void CadFrames::LoadTypeShown(int type) {
    const LoadUnits& units = LoadTypeUnits(std::clamp(type, 0, 7));
    for (int i = 1; i <= 3; ++i) {
        LabRLC[i]->setText(QString::fromLatin1(units.label[i - 1]));
        // A load type with fewer than three values has empty captions, and a box without a caption
        // is hidden.
        TxtRLC[i]->setVisible(!LabRLC[i]->text().isEmpty());
    }
    CmbLD5->setVisible(type == 5);
    CmbLD7->setVisible(type == 7);
    // Must follow the loop, which shows the first box again whenever its caption is not empty. For
    // these two types a list takes its place.
    if (type == 5 || type == 7) TxtRLC[1]->setVisible(false);
    OptLD[1]->setEnabled(type != 6);
    OptLD[2]->setEnabled(type != 6);
    // An LC trap can only be a spot load. When the user picks this type, checking the option also
    // runs its handler, which stores the extent in the table.
    if (type == 6) OptLD[0]->setChecked(true);
    // Called after the captions are set because it replaces the first one, depending on whether a
    // material or a typed value is chosen.
    if (type == 5) MaterialShown(CmbLD5, WireCondList, "G (S/m)", "Material");
    if (type == 7) MaterialShown(CmbLD7, CoatDielList, "Diel-const", "Material");
}

void CadFrames::MaterialShown(QComboBox* list, const std::vector<double>& values, const char* typed,
                              const char* named) {
    // Entry 0, no entry, or an index beyond the values means a typed number, and the caption names
    // the quantity. For a material the caption changes and its number is put into entry 0, so that
    // switching to that entry starts from the material's value.
    const int k = list->currentIndex();
    if (k <= 0 || k >= static_cast<int>(values.size())) {
        LabRLC[1]->setText(QString::fromLatin1(typed));
        return;
    }
    LabRLC[1]->setText(QString::fromLatin1(named));
    list->setItemText(0, Q(FmtNum(values[k], 6)));
}

void CadFrames::GroundTypeShown(int index) {
    const int t = index - 1;
    // Here t is the ground type, -1 for free space. Types 0, 2 and 3 are described by conductivity
    // and dielectric constant; free space and perfect ground are not.
    const bool values = t == 0 || t == 2 || t == 3;
    CmbGnd[0]->setVisible(values);
    for (int i = 0; i < 2; ++i) {
        TxtGN[i]->setVisible(values);
        LabGn[i]->setVisible(values);
    }
    // One check box serves two purposes: the ground screen for type 0 and the second ground for
    // type 2. For type 3 it is hidden but keeps its state.
    ChkGD->setText(t == 0 ? QStringLiteral("Ground screen") : QStringLiteral("Second/far ground"));
    ChkGD->setVisible(t == 0 || t == 2);
    if (t == -1 || t == 1) ChkGD->setChecked(false);
}

void CadFrames::PresetShown(int ground, int index) {
    // The last entry stands for typed values. With six pairs read, n is 5: entries 0 to 4 are
    // presets, and entry 5 keeps the present values and opens the boxes for typing. With empty
    // lists n is -1 and nothing is done.
    const int n = static_cast<int>(GndCondList.size()) - 1;
    if (index < 0 || n < 0) return;
    // These are references to the model's own values, so the assignments below change the chosen
    // ground directly.
    double& sig = ground == 0 ? Sig : Sig2;
    double& epsr = ground == 0 ? Epsr : Epsr2;
    // Only a preset the user chooses replaces the values; showing the frame
    // selects the nearest preset without rounding the model to it.
    if (index < n && !Filling) {
        sig = GndCondList[index];
        epsr = GndDielList[index];
    }
    QLineEdit* cond = ground == 0 ? TxtGN[0] : TxtGD[0];
    QLineEdit* diel = ground == 0 ? TxtGN[1] : TxtGD[1];
    cond->setText(Q(FmtDbl(sig)));
    diel->setText(Q(FmtDbl(epsr)));
    // With a preset chosen the two boxes just display its values; typing is possible in the last
    // entry.
    cond->setEnabled(index == n);
    diel->setEnabled(index == n);
    if (!Filling) {
        DeckDirty = -1;
        Redraw();
    }
}

// The item bar moved: the chosen item becomes current (a wire wholly
// selected) and the frame follows at the redraw.
void CadFrames::ItemChanged(int value) {
    if (Filling) return;
    CadCore& c = m_cad.Core();
    int* item = c.ObjType == 1   ? &c.CurWire
                : c.ObjType == 2 ? &c.CurSrc
                : c.ObjType == 3 ? &c.CurLoad
                : c.ObjType == 4 ? &c.CurLine
                                 : nullptr;
    // A bar set to the item that is already current changes nothing, so a wire's selection and
    // current segment are kept.
    if (item && *item == value) return;
    if (item) *item = value;
    if (c.ObjType == 1) {
        c.CurSeg = 1;
        c.SetCon(value, 3);
    }
    Redraw();
}

void CadFrames::Choose(int k) {
    const bool was = Filling;
    Filling = true;
    static const char* const words[] = {"", "Wire", "Source", "Load", "Tr-line"};
    LabItm->setVisible(k >= 1 && k <= 4);
    ScrItm->setVisible(k >= 1 && k <= 4);
    if (k >= 1 && k <= 4) LabItm->setText(QString::fromLatin1(words[k]));
    // Just the comment and ground frames open here. Source, load and line frames stay hidden until
    // Fill finds a current item to show in them.
    for (int i : {0, 2, 3, 4, 6}) Frame(i)->setVisible(i == k && (k == 0 || k == 6));
    FraGD->hide();
    FraScr->hide();
    if (k == 0) TxtCM->setPlainText(Q(m_cad.Comment()));
    // The sign of the power setting holds the switch. Filling is set here, so showing the state
    // neither changes the setting nor brings up the message of SetFixedPower.
    if (k == 2) ChkPow->setChecked(InputPowerW > 0);
    CadCore& c = m_cad.Core();
    if (c.CurWire >= 1 && c.CurWire <= WirCnt) {
        const int tag = WireTab.Tag[c.CurWire];
        // Looks for the first item attached to the current wire's tag, so that moving from a wire
        // to its sources, loads or lines opens a related one. A line matches with either end.
        // Items are counted from 1, which leaves 0 free for "none found".
        const auto first = [tag](int count, auto matches) {
            for (int i = 1; i <= count; ++i)
                if (matches(i)) return i;
            return 0;
        };
        int found = 0;
        if (k == 2) found = first(SrcCnt, [tag](int i) { return SrcTab.Tag[i] == tag; });
        if (k == 3) found = first(LdCnt, [tag](int i) { return LoadTab.Tag[i] == tag; });
        if (k == 4)
            found = first(TlCnt, [tag](int i) { return TlTab.Tag1[i] == tag || TlTab.Tag2[i] == tag; });
        // The conditional picks which current-item member is assigned. Without a match the earlier
        // choice stays.
        if (found > 0) (k == 2 ? c.CurSrc : k == 3 ? c.CurLoad : c.CurLine) = found;
    }
    if (k == 6) FillGround();
    Filling = was;
}

// Shows the current item of the current object type. Filling is off on return whatever it was
// before, unlike in Choose and FillSecond, so a caller that is itself filling would lose its
// protection here.
void CadFrames::Fill() {
    const CadCore& c = m_cad.Core();
    Filling = true;
    // Comment and ground have no current item and get -1, which hides the four item frames.
    const int item = c.ObjType == 1   ? std::abs(c.CurWire)
                     : c.ObjType == 2 ? c.CurSrc
                     : c.ObjType == 3 ? c.CurLoad
                     : c.ObjType == 4 ? c.CurLine
                                      : -1;
    // The frame of an item type shows only while an item is current.
    for (int k : {1, 2, 3, 4}) Frame(k)->setVisible(k == c.ObjType && item > 0);
    FraScr->setVisible(c.ObjType == 6 && ChkGD->isChecked() && GndType == 0);
    FraGD->setVisible(c.ObjType == 6 && ChkGD->isChecked() && GndType == 2);
    const int count = c.ObjType == 1 ? WirCnt : c.ObjType == 2 ? SrcCnt : c.ObjType == 3 ? LdCnt : TlCnt;
    const int current = c.ObjType == 1 ? std::abs(c.CurWire) : item;
    if (c.ObjType >= 1 && c.ObjType <= 4) {
        // The maximum is set before the value because the bar limits a value to its range. It
        // covers the current number even if that exceeds the count, and is at least 1 for an empty
        // table.
        ScrItm->setMaximum(std::max({1, current, count}));
        ScrItm->setValue(std::max(1, current));
    }
    switch (c.ObjType) {
        case 1:
            FillWire();
            break;
        case 2:
            FillSource();
            break;
        case 3:
            FillLoad();
            break;
        case 4:
            FillLine();
            break;
        default:
            break;
    }
    Filling = false;
}

void CadFrames::FillWire() {
    const int w = std::abs(m_cad.Core().CurWire);
    if (w < 1 || w > WirCnt) return;
    ShowText(TxtTag, Q(Str(WireTab.Tag[w])));
    ShowText(TxtSeg, Q(Str(WireTab.Segs[w])));
    ShowRadius(CmbRad, LabMm, WireTab.Rad[w]);
}

void CadFrames::FillSource() {
    const int i = m_cad.Core().CurSrc;
    if (i < 1 || i > SrcCnt) return;
    TxtEX->setText(Q(Str(i)));
    ShowText(TxtEXt, Q(Str(SrcTab.Tag[i])));
    ShowText(TxtEXs, Q(Str(SrcTab.Seg[i])));
    // Folds the stored type onto the two entries: 0 or less is "Voltage", anything above is
    // "Current". A stored 6 thus becomes entry 1, and the same 6 selects the unit "A" below.
    CmbEX->setCurrentIndex(std::min(1, std::max(0, SrcTab.Type[i])));
    double mag = 0, ang = 0;
    ToPolar(SrcTab.VRe[i], SrcTab.VIm[i], mag, ang);
    // The order matches the boxes: real, imaginary, magnitude, angle. The last two are worked out
    // for display from the stored parts.
    const double shown[] = {SrcTab.VRe[i], SrcTab.VIm[i], mag, ang};
    for (int k = 0; k < 4; ++k) ShowText(TxtUI[k], Q(FmtNum(shown[k], 5)));
    const QString unit = SrcTab.Type[i] == 6 ? QStringLiteral("A") : QStringLiteral("V");
    LabUI[1]->setText(unit);
    LabUI[2]->setText(unit + QStringLiteral(" @"));
}

void CadFrames::FillLoad() {
    const int i = m_cad.Core().CurLoad;
    if (i < 1 || i > LdCnt) return;
    const int type = std::clamp(LoadTab.Type[i], 0, 7);
    TxtLD->setText(Q(Str(i)));
    CmbLD->setCurrentIndex(type);
    // Called directly as well, because setting the list to the type it already shows raises no
    // signal. Two loads of one type in succession would otherwise miss this step.
    LoadTypeShown(type);
    ShowText(TxtLDt, Q(Str(std::max(0, LoadTab.Tag[i]))));
    ShowText(TxtLDs, Q(Str(std::max(0, LoadTab.Seg1[i]))));
    if (type == 5 && !Typing(CmbLD5)) {
        CmbLD5->setCurrentIndex(MaterialIndex(WireCondList, LoadTab.V1[i]));
        // A material matches within 1 %, and selecting it puts the material's own number into
        // entry 0. This line comes afterwards to put the load's exact value there: with a material
        // of 100 and a load of 100.5, entry 0 reads 100.5.
        CmbLD5->setItemText(0, Q(FmtNum(LoadTab.V1[i], 6)));
    } else if (type == 7 && !Typing(CmbLD7)) {
        CmbLD7->setCurrentIndex(MaterialIndex(CoatDielList, LoadTab.V1[i]));
        CmbLD7->setItemText(0, Q(FmtNum(LoadTab.V1[i], 6)));
    } else if (type != 5 && type != 7) {
        ShowText(TxtRLC[1], Q(FmtNum(LoadTab.V1[i], 6)));
    }
    // Showing a load writes nothing: its values are shown as the deck has them.
    const bool rlc = type <= 3 || type == 6;
    const double v2 = LoadTab.V2[i];
    // Converts from the table's unit to the displayed one: 2.5e-6 shows as 2.5 for types 0 to 3
    // and 6, and 0.002 as 2 for a coating. Typed values go the other way through SetLoadValue, so
    // these factors and those of LoadTypeUnits must agree.
    ShowText(TxtRLC[2], Q(FmtNum(rlc ? v2 * 1e6 : type == 7 ? v2 * 1000 : v2, 6)));
    ShowText(TxtRLC[3], Q(FmtNum(rlc ? LoadTab.V3[i] * 1e12 : LoadTab.V3[i], 6)));
    // Reads the extent back from tag and segment. Tag 4 with segment 3 is a spot load (0), tag 4
    // with segment 0 a single wire (1), and both at 0 or below the whole structure (2). A segment
    // without a tag still counts as a spot load.
    const int extent = LoadTab.Seg1[i] > 0 || LoadTab.Tag[i] > 0 ? (LoadTab.Seg1[i] < 1 ? 1 : 0) : 2;
    OptLD[extent]->setChecked(true);
    // Repeated here because checking an option that is already checked raises no signal, so its
    // handler cannot be relied on.
    TxtLDs->setEnabled(extent == 0);
    TxtLDt->setEnabled(extent <= 1);
}

void CadFrames::FillLine() {
    const CadCore& c = m_cad.Core();
    const int i = c.CurLine;
    if (i < 1 || i > TlCnt) return;
    TxtTL->setText(Q(Str(i)));
    // The unused first element lets both arrays be indexed by the end number, 1 or 2, like the
    // boxes.
    const int tags[] = {0, TlTab.Tag1[i], TlTab.Tag2[i]}, segs[] = {0, TlTab.Seg1[i], TlTab.Seg2[i]};
    QFont normal = Labt[1]->font(), apart = normal;
    normal.setBold(false);
    apart.setBold(true);
    for (int e = 1; e <= 2; ++e) {
        ShowText(TxtTLt[e], Q(Str(tags[e])));
        ShowText(TxtTLs[e], Q(Str(segs[e])));
        // A shunt value of 0.5 or more shows as a short: 0.5 rounds to 1, 0.4 to 0. Capping at 1
        // first keeps a very large value within what lround can return.
        ChkSh[e]->setChecked(std::lround(std::min(1.0, TlTab.Shunt[i][e])) == 1);
        // The chosen end has a bold caption; with no end chosen (0) that is end 1.
        Labt[e]->setFont(e == std::max(1, c.LineEnd) ? apart : normal);
    }
    // The stored sign means crossed: -50 shows as 50 with the cross box checked.
    ShowText(TxtZ0, Q(Str(std::abs(TlTab.Z0[i]))));
    ChkX->setChecked(TlTab.Z0[i] < 0);
    LabTmtr->setText(Q(LengthUnitText()));
    ShowText(TxtTLen, Q(LineLengthText(i)));
}

void CadFrames::FillGround() {
    // The reverse of the list handler's index - 1, with anything below free space shown as free
    // space.
    CmbGN->setCurrentIndex(std::max(0, GndType + 1));
    GroundTypeShown(CmbGN->currentIndex());
    // A ground without values shows an average ground's, which become the
    // model's only when the user chooses a ground with values.
    const bool unset = Sig <= 0;
    const double sig = unset ? 0.005 : Sig, epsr = unset ? 13 : Epsr;
    const int i = GroundPreset(GndCondList, GndDielList, sig, epsr);
    if (CmbGnd[0]->count() > 1) {
        CmbGnd[0]->setCurrentIndex(i);
        PresetShown(0, i);
    }
    // Follows PresetShown, which writes the model's raw values into the boxes. For a ground
    // without values this puts the average figures in their place.
    ShowGroundValues();
    ChkGD->setChecked(PatKind >= 1 && (GndType == 0 || GndType == 2));
    FillSecond();
}

void CadFrames::ShowGroundValues() {
    // A ground without values shows an average ground's.
    const bool unset = Sig <= 0;
    // Set directly rather than with ShowText, so a text being typed is replaced as well. Refused
    // depends on that to bring the old values back.
    TxtGN[0]->setText(Q(FmtNum(unset ? 0.005 : Sig, 5)));
    TxtGN[1]->setText(Q(FmtNum(unset ? 13 : Epsr, 5)));
    const double shown[] = {Sig2, Epsr2, FromMtr(Clt), FromMtr(Cht)};
    for (int k = 0; k < 4; ++k) TxtGD[k]->setText(Q(FmtNum(shown[k], 5)));
    TxtNRad->setText(Q(Str(NRadl)));
    TxtRadL->setText(Q(FmtNum(FromMtr(RadLen), 5)));
    ShowRadius(CmbRadR, Labwmm, RadRad);
}

// The second-ground or ground-screen values after "Second/far ground" or
// "Ground screen" was switched on (the model's defaults already applied).
void CadFrames::FillSecond() {
    // With the box cleared there is nothing to fill in; Fill hides the two frames, since it tests
    // the same box.
    if (!ChkGD->isChecked()) return;
    const bool was = Filling;
    Filling = true;
    if (GndType != 0) {
        // PatKind 2 selects the boundary along the Y-axis option, any other value the circular
        // one. The option's handler writes nothing while Filling is set, which is why a PatKind of
        // 0 is turned into 3 separately below.
        OptGD[PatKind == 2 ? 2 : 3]->setChecked(true);
        const int i = GroundPreset(GndCondList, GndDielList, Sig2, Epsr2);
        LabGmtr->setText(Q(LengthUnitText()));
        if (i > 0) {
            CmbGnd[1]->setCurrentIndex(i);
            PresetShown(1, i);
        }
        if (PatKind == 0) PatKind = 3;
    } else {
        Labwmtr->setText(Q(LengthUnitText()));
    }
    // Comes after the preset so that the boxes end up with five-digit figures and with distances
    // in the display unit.
    ShowGroundValues();
    Filling = was;
    // The type alone is not enough: these frames stand outside the side panel, so they must also
    // stay hidden while another object type is being edited.
    FraScr->setVisible(GndType == 0 && m_cad.Core().ObjType == 6);
    FraGD->setVisible(GndType == 2 && m_cad.Core().ObjType == 6);
}
