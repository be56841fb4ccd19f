/*
 * Runs the geometry editor's window, in which wires, sources, loads and transmission lines are
 * drawn, picked, dragged and saved. Most input ends as a number in slot 0 of KeyQueue: mouse
 * events, buttons, boxes and menu items write it, and the loop in DisWed takes it through WaitKey,
 * Repair and Command. Command edits the shared model tables, largely through m_core, and answers
 * whether to wait, redraw or leave. A press, drag and release share DragState, the anchor point
 * and the copied wire ends, so they have to run in that order. Saving, showing the deck text and
 * handing it to other windows all write through WriteLines.
 */
#include "editors/geometry/Cad.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "editors/geometry/CadFields.h"
#include "editors/geometry/CadFrames.h"
#include "editors/geometry/CadOps.h"
#include "editors/geometry/Pup.h"
#include "export/FrmCap.h"
#include "model/ConvEz.h"
#include "model/CvtAO.h"
#include "model/CvtUnix.h"
#include "model/DeckCheck.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "model/WritNec.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PicBox.h"
#include "platform/ui/Twips.h"
#include "shell/FrmCol.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "views/geometry/G.h"

using namespace Vector;

namespace {

constexpr int kStepMs = 20;
// These codes share KeyQueue with plain key codes, and Command tells them apart in a single
// switch. A new code must therefore match none of its cases, nor fall in 112 to 123, which leave
// the editor.
constexpr int kExit = 27;
constexpr int kGeometry = 114;
constexpr int kRefresh = 13;
constexpr int kHover = 1100, kLeftDown = 1201, kRightDown = 1202, kLeftUp = 1203, kRightUp = 1204;
constexpr int kLeftDrag = 2301, kRightDrag = 2302;
constexpr int kConnect = 867, kDisconnect = 868;
// Measured on the scale PictureHalf sets. With a window half as wide as the screen the picture
// spans 300 units, so 4 units are a little over one hundredth of its width.
constexpr double kPickTol = 4;  // picture units
// Twips right of the picture: the panel's controls are placed for a panel
// kDesignPanel wide and spread over kSidePanel, so that every caption
// shows whole in this system's fonts.
constexpr int kDesignPanel = 2490, kSidePanel = 3200;
constexpr int kPanelPoints = 8;  // the panel's font size
// The least size holds the picture and the whole panel beside it.
constexpr int kMinWidth = 10000, kMinHeight = 8850;  // twips
// 10200 twips are the 7000 of the picture as designed plus the 3200 of kSidePanel.
constexpr int kDefaultWidth = 10200, kDefaultHeight = kMinHeight;
constexpr int kCommentHeight = 900;  // twips: the comment box over the wire grid
constexpr long kPreviewGrey = 0x808080;
constexpr int kWhite = 0xFFFFFF;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A zoom or grid index and the bar position that shows it (and back).
int MirrorSiz(int v) { return CadCore::kSizMin + CadCore::kSizMax - v; }
// Taking the index from the sum of both limits is its own inverse, so one function serves both
// directions: kGrdMin gives kGrdMax, and kGrdMax gives kGrdMin again.
int MirrorGrd(int v) { return CadCore::kGrdMin + CadCore::kGrdMax - v; }

// A pushed button of a group: checked, with a white background.
// The colour goes into the button's palette (a style sheet would also
// change its font); no colour gives the panel's own back.
void ShowBack(QPushButton* button, const QColor& colour = QColor()) {
    QPalette palette;
    if (colour.isValid()) palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
}

void ShowPushed(QPushButton* button, bool pushed) {
    button->setChecked(pushed);
    ShowBack(button, pushed ? QColor(Qt::white) : QColor());
}

// half is the radius of a circle, but half the side of a box, so both are centred on (x, y). A box
// at (10, 20) with half 2.5 runs from (7.5, 17.5) to (12.5, 22.5).
GeoItem PictureItem(GeoItem::Kind kind, double x, double y, double half, long colour) {
    GeoItem item;
    item.kind = kind;
    item.colour = colour;
    if (kind == GeoItem::Circle) {
        item.x1 = x;
        item.y1 = y;
        item.r = half;
    } else {
        item.x1 = x - half;
        item.y1 = y - half;
        item.x2 = x + half;
        item.y2 = y + half;
    }
    return item;
}

}  // namespace

// ---- the form ----

Cad::Cad() : EditorWindow(GeometryEditor, QStringLiteral("Geometry editor  (F6)")) {
    using platform::Ctl;
    // The names are the keys by which Control finds the widgets below, and the last field names
    // the parent, whose own corner the position counts from. FraTyp(1) and FraTyp(5) take the same
    // place in the panel, because CmdTyp_Click shows at most one of them at a time.
    Build({
        {"Pic", Ctl::Picture, {0, 0, 7000, 7000}},
        {"Side", Ctl::Frame, {7000, 0, kDesignPanel, 7000}},
        {"CmdPla(0)", Ctl::Button, {60, 60, 560, 300}, "3D", "Side"},
        {"CmdPla(1)", Ctl::Button, {640, 60, 560, 300}, "Y Z", "Side"},
        {"CmdPla(2)", Ctl::Button, {1220, 60, 560, 300}, "X Z", "Side"},
        {"CmdPla(3)", Ctl::Button, {1800, 60, 560, 300}, "X Y", "Side"},
        {"CmdAct(0)", Ctl::Button, {60, 420, 1150, 300}, "Select object", "Side"},
        {"CmdAct(1)", Ctl::Button, {1220, 420, 1140, 300}, "Add", "Side"},
        {"CmdTyp(0)", Ctl::Button, {60, 780, 760, 280}, "Comment", "Side"},
        {"CmdTyp(1)", Ctl::Button, {830, 780, 760, 280}, "Wires", "Side"},
        {"CmdTyp(2)", Ctl::Button, {1600, 780, 760, 280}, "Sources", "Side"},
        {"CmdTyp(3)", Ctl::Button, {60, 1070, 760, 280}, "Loads", "Side"},
        {"CmdTyp(4)", Ctl::Button, {830, 1070, 760, 280}, "Tr-lines", "Side"},
        {"CmdTyp(5)", Ctl::Button, {1600, 1070, 760, 280}, "Freq.", "Side"},
        {"CmdTyp(6)", Ctl::Button, {60, 1360, 760, 280}, "Ground", "Side"},
        {"CmdDel", Ctl::Button, {1600, 1360, 760, 280}, "Del", "Side"},
        {"FraTyp(1)", Ctl::Frame, {60, 1700, 2300, 1900}, "Wire data", "Side"},
        {"Labe1", Ctl::Label, {60, 240, 700, 220}, "End-1 :", "FraTyp(1)"},
        {"Txt(0)", Ctl::Text, {60, 490, 720, 270}, "", "FraTyp(1)"},
        {"Txt(1)", Ctl::Text, {790, 490, 720, 270}, "", "FraTyp(1)"},
        {"Txt(2)", Ctl::Text, {1520, 490, 720, 270}, "", "FraTyp(1)"},
        {"Labe2", Ctl::Label, {60, 790, 700, 220}, "End-2 :", "FraTyp(1)"},
        {"Txt(3)", Ctl::Text, {60, 1055, 720, 270}, "", "FraTyp(1)"},
        {"Txt(4)", Ctl::Text, {790, 1055, 720, 270}, "", "FraTyp(1)"},
        {"Txt(5)", Ctl::Text, {1520, 1055, 720, 270}, "", "FraTyp(1)"},
        {"LabLen", Ctl::Label, {60, 1350, 700, 220}, "Length", "FraTyp(1)"},
        {"TxtLen", Ctl::Text, {60, 1590, 720, 270}, "", "FraTyp(1)"},
        {"TxtAng(1)", Ctl::Text, {790, 1590, 720, 270}, "", "FraTyp(1)"},
        {"TxtAng(2)", Ctl::Text, {1520, 1590, 720, 270}, "", "FraTyp(1)"},
        {"OptFix(1)", Ctl::Option, {770, 1340, 740, 240}, "Fix E-1", "FraTyp(1)"},
        {"OptFix(2)", Ctl::Option, {1520, 1340, 740, 240}, "Fix E-2", "FraTyp(1)"},
        {"FraTyp(5)", Ctl::Frame, {60, 1700, 2300, 1400}, "", "Side"},
        {"LabFR(0)", Ctl::Label, {60, 240, 1300, 220}, "Frequency (MHz)", "FraTyp(5)"},
        {"TxtFR(0)", Ctl::Text, {1400, 220, 800, 285}, "", "FraTyp(5)"},
        {"LabFR(1)", Ctl::Label, {60, 580, 1300, 220}, "Wavelength (mtr)", "FraTyp(5)"},
        {"TxtFR(1)", Ctl::Text, {1400, 560, 800, 285}, "", "FraTyp(5)"},
        {"ChkEK", Ctl::Check, {40, 940, 2240, 240}, "Use extended thin-wire kernel", "FraTyp(5)"},
        {"ChkEnd", Ctl::Check, {60, 3700, 1150, 240}, "Ends", "Side"},
        {"ChkSegs", Ctl::Check, {1220, 3700, 1150, 240}, "Seg's", "Side"},
        {"ChkNum(0)", Ctl::Check, {60, 3960, 1150, 240}, "Wire-nr", "Side"},
        {"ChkNum(1)", Ctl::Check, {1220, 3960, 1150, 240}, "Tag-nr", "Side"},
        {"ChkSnaG", Ctl::Check, {60, 4220, 2300, 240}, "Snap to grid", "Side"},
        {"ChkSnaW", Ctl::Check, {60, 4480, 2300, 240}, "Snap to wire", "Side"},
        {"ChkCon", Ctl::Check, {60, 4740, 2300, 240}, "Keep connected", "Side"},
        {"Fra2", Ctl::Frame, {60, 5040, 2300, 1900}, "View", "Side"},
        {"LabAxi", Ctl::Label, {60, 240, 500, 220}, "Axis", "Fra2"},
        {"TxtAxi", Ctl::Label, {560, 240, 900, 220}, "", "Fra2"},
        {"LabAmtr", Ctl::Label, {1480, 240, 500, 220}, "mtr", "Fra2"},
        {"LabPtr(1)", Ctl::Label, {60, 500, 500, 220}, "X", "Fra2"},
        {"TxtPtr(1)", Ctl::Text, {560, 480, 900, 270}, "", "Fra2"},
        {"LabPtr(2)", Ctl::Label, {60, 780, 500, 220}, "Theta", "Fra2"},
        {"TxtPtr(2)", Ctl::Text, {560, 760, 900, 270}, "", "Fra2"},
        {"LabPtr(3)", Ctl::Label, {60, 1060, 500, 220}, "Phi", "Fra2"},
        {"TxtPtr(3)", Ctl::Text, {560, 1040, 900, 270}, "", "Fra2"},
        {"CmdRes", Ctl::Button, {1500, 480, 700, 280}, "Res", "Fra2"},
        {"LabSiz", Ctl::Label, {60, 1360, 500, 220}, "Zoom", "Fra2"},
        {"ScrSiz", Ctl::HScroll, {560, 1340, 1640, 240}, "", "Fra2"},
        {"LabGrd", Ctl::Label, {60, 1620, 500, 220}, "Grid", "Fra2"},
        {"ScrGrd", Ctl::HScroll, {560, 1600, 1640, 240}, "", "Fra2"},
        {"CmdGen", Ctl::Button, {60, 7000, 2300, 400}, "Run NEC (using on-screen data)", "Side"},
    });
    Pic = Control<platform::PicBox>(QStringLiteral("Pic"));
    Pic->SetBackColor(kWhite);
    // The picture must be able to take the focus: KeyIsCommand passes its keys to the loop, and
    // TypedTaken moves the focus here to make a text box finish its edit.
    Pic->setFocusPolicy(Qt::StrongFocus);
    Pic->onMouse = [this](const platform::MouseInfo& mouse) { OnMouse(mouse); };
    // Builds the name of a member of a control array: at("CmdPla", 2) gives "CmdPla(2)", as
    // spelled in the list above.
    const auto at = [this](const char* name, int i) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
    };
    for (int i = 0; i < 4; ++i) {
        CmdPla[i] = Control<QPushButton>(at("CmdPla", i));
        CmdPla[i]->setCheckable(true);
        connect(CmdPla[i], &QPushButton::clicked, this, [this, i] { CmdPla_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        CmdAct[i] = Control<QPushButton>(at("CmdAct", i));
        CmdAct[i]->setCheckable(true);
        connect(CmdAct[i], &QPushButton::clicked, this, [this, i] { CmdAct_Click(i); });
    }
    // In button order, which is also the numbering of m_core.ObjType: 0 comment and wire grid, 1
    // wires, 2 sources, 3 loads, 4 lines, 5 frequency, 6 ground.
    static const char* const kTypeTips[] = {"Comment/Wire data", "Wire geometry",      "V/I sources",
                                            "RLC loading",       "Transmission lines", "Frequency",
                                            "Ground params"};
    for (int i = 0; i < 7; ++i) {
        CmdTyp[i] = Control<QPushButton>(at("CmdTyp", i));
        CmdTyp[i]->setToolTip(QString::fromLatin1(kTypeTips[i]));
        CmdTyp[i]->setCheckable(true);
        connect(CmdTyp[i], &QPushButton::clicked, this, [this, i] { CmdTyp_Click(i); });
    }
    CmdDel = Control<QPushButton>(QStringLiteral("CmdDel"));
    CmdDel->setToolTip(QStringLiteral("Delete object"));
    CmdGen = Control<QPushButton>(QStringLiteral("CmdGen"));
    CmdRes = Control<QPushButton>(QStringLiteral("CmdRes"));
    // The buttons do no work themselves but queue the code that Command acts on: 118 lies among
    // the codes that hand the deck over and leave, 36 resets the view and 46 deletes the current
    // item.
    connect(CmdGen, &QPushButton::clicked, this, [] { KeyQueue[0] = 118; });
    connect(CmdRes, &QPushButton::clicked, this, [] { PostCmd(36); });
    connect(CmdDel, &QPushButton::clicked, this, [] { KeyQueue[0] = 46; });
    LabAxi = Control<QLabel>(QStringLiteral("LabAxi"));
    TxtAxi = Control<QLabel>(QStringLiteral("TxtAxi"));
    LabAmtr = Control<QLabel>(QStringLiteral("LabAmtr"));
    Labe1 = Control<QLabel>(QStringLiteral("Labe1"));
    Labe2 = Control<QLabel>(QStringLiteral("Labe2"));
    for (int i = 1; i <= 3; ++i) {
        LabPtr[i] = Control<QLabel>(at("LabPtr", i));
        TxtPtr[i] = Control<QLineEdit>(at("TxtPtr", i));
        connect(TxtPtr[i], &QLineEdit::editingFinished, this, [this, i] {
            if (m_syncing) return;
            // The working plane takes a number in range only; a refused
            // text gives way to the plane's own.
            const std::string text = TxtPtr[i]->text().toStdString();
            double typed = 0;
            // The check is made only for typed text. setText clears the modified flag, so once the
            // plane's own value is back, leaving the box again raises no second refusal.
            if (TxtPtr[i]->isModified() && !TypedValue(text, LabPtr[i]->text().toStdString(), typed)) {
                TxtPtr[i]->setText(Q(m_core.TxtPtr[i]));
                TxtPtr[i]->setFocus();
                return;
            }
            TxtPtr[i]->setModified(false);
            m_core.TxtPtr[i] = text;
            KeyQueue[0] = kRefresh;
        });
    }
    for (int i = 0; i < 6; ++i) Txt[i] = Control<QLineEdit>(at("Txt", i));
    TxtLen = Control<QLineEdit>(QStringLiteral("TxtLen"));
    for (int i = 1; i <= 2; ++i) {
        TxtAng[i] = Control<QLineEdit>(at("TxtAng", i));
        OptFix[i] = Control<QRadioButton>(at("OptFix", i));
    }
    // The wire frame's boxes move an end when left or on Enter, only when
    // typed into (the loop fills them in code).
    const auto moveBox = [this](QLineEdit* box, int index) {
        connect(box, &QLineEdit::editingFinished, this, [this, box, index] {
            if (m_syncing || !box->isModified()) return;
            box->setModified(false);
            // Indexes 0 to 5 are the coordinates of both ends, 6 is the length and 7 stands for
            // either angle. The two angles go together, so whichever was typed, the first is sent
            // as text and the second as the extra argument.
            const std::string text = (index == 7 ? TxtAng[1] : box)->text().toStdString();
            if (MoveWireEnd(m_core, index, text, TxtAng[2]->text().toStdString(), OptFix[2]->isChecked())) {
                und->setEnabled(m_core.UndoEnabled);
                KeyQueue[0] = kRefresh;
            } else {
                // The loop's fill shows the wire's own ends again.
                LoopTop(0);
                box->setFocus();
            }
        });
    };
    for (int i = 0; i < 6; ++i) moveBox(Txt[i], i);
    moveBox(TxtLen, 6);
    moveBox(TxtAng[1], 7);
    moveBox(TxtAng[2], 7);
    for (int i = 0; i < 2; ++i) TxtFR[i] = Control<QLineEdit>(at("TxtFR", i));
    ChkEK = Control<QCheckBox>(QStringLiteral("ChkEK"));
    for (int i = 0; i < 2; ++i)
        connect(TxtFR[i], &QLineEdit::editingFinished, this, [this, i] {
            if (m_syncing || !TxtFR[i]->isModified()) return;
            TxtFR[i]->setModified(false);
            const std::string text = TxtFR[i]->text().toStdString();
            const std::string other = i == 0 ? SetFrequency(text) : SetWavelength(text);
            // An empty answer means the value was refused: the box shows the one still in force
            // and keeps the focus. Otherwise the answer is the text for the partner box, as the
            // two show one quantity in two forms.
            if (other.empty()) {
                TxtFR[i]->setText(Q(FmtNum(i == 0 ? Freq : 299.8 / Freq, 6)));
                TxtFR[i]->setFocus();
                return;
            }
            TxtFR[1 - i]->setText(Q(other));
            if (WirCnt + PatCnt == 0) KeyQueue[0] = kRefresh;
        });
    connect(ChkEK, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when code sets the box, as CmdTyp_Click does on opening the frequency
        // page. Without the m_syncing test, merely looking at that page would mark the deck as
        // changed.
        EkFlag = on ? -1 : 0;
        if (!m_syncing) DeckDirty = -1;
    });
    // One of the two must be chosen from the start, since LoopTop and the boxes' handler read
    // OptFix[2] alone to tell which end stays put.
    OptFix[1]->setChecked(true);
    // The zoom and grid bars hold StepTab indexes whose Min (left end: zoomed
    // out, finest grid) lies above their Max (right end): the bars run over
    // the mirrored index, so that the left arrow and the left end give Min.
    ScrSiz = Control<QScrollBar>(QStringLiteral("ScrSiz"));
    ScrGrd = Control<QScrollBar>(QStringLiteral("ScrGrd"));
    ScrSiz->setRange(CadCore::kSizMax, CadCore::kSizMin);
    ScrGrd->setRange(CadCore::kGrdMax, CadCore::kGrdMin);
    // setValue in SyncControls emits valueChanged as well. The m_syncing test keeps that from
    // queueing a refresh, which would call SyncControls again.
    connect(ScrSiz, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_syncing) return;
        m_core.ScrSiz = MirrorSiz(v);
        KeyQueue[0] = kRefresh;
    });
    connect(ScrGrd, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_syncing) return;
        m_core.ScrGrd = MirrorGrd(v);
        KeyQueue[0] = kRefresh;
    });
    const auto check = [this](const char* name, bool CadCore::*field) {
        auto* box = Control<QCheckBox>(QString::fromLatin1(name));
        // clicked comes from the user alone, not from setChecked, so SyncControls can set these
        // boxes without a guard and without queueing a refresh.
        connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
            m_core.*field = on;
            KeyQueue[0] = kRefresh;
        });
        return box;
    };
    ChkEnd = check("ChkEnd", &CadCore::Ends);
    ChkSegs = check("ChkSegs", &CadCore::Segs);
    ChkSnaG = check("ChkSnaG", &CadCore::SnapGridOn);
    ChkSnaW = check("ChkSnaW", &CadCore::SnapWireOn);
    ChkCon = check("ChkCon", &CadCore::KeepConOn);
    for (int i = 0; i < 2; ++i) {
        ChkNum[i] = Control<QCheckBox>(at("ChkNum", i));
        connect(ChkNum[i], &QCheckBox::clicked, this, [this, i](bool) { ToggleNumbers(i); });
    }
    // The order counts from here on: WidenPanel reaches into m_frames, and SyncControls sets the
    // LD5 menu item, which exists only after BuildMenus.
    m_frames = new CadFrames(*this);
    WidenPanel();
    setMinimumSize(platform::TwipsToPixels(kMinWidth), platform::TwipsToPixels(kMinHeight));
    GrdBuild();
    BuildMenus();
    SyncControls();
}

// The panel and the ground frames beside it (laid out as its part) in the
// panel's font and width.
void Cad::WidenPanel() {
    QWidget* side = Control(QStringLiteral("Side"));
    QFont font = side->font();
    font.setPointSize(kPanelPoints);
    for (QWidget* part :
         {side, static_cast<QWidget*>(m_frames->FraGD), static_cast<QWidget*>(m_frames->FraScr)}) {
        part->setFont(font);
        Spread(part, kDesignPanel, kSidePanel);
    }
}

void Cad::BuildMenus() {
    QMenuBar* bar = MenuBar();
    const auto item = [this](QMenu* menu, const char* caption, const char* keys, auto handler) {
        QAction* a = menu->addAction(QString::fromLatin1(caption), this, handler);
        if (keys) a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    item(file, "&New", "Ctrl+N", [this] { New_Click(); });
    item(file, "&Open", "Ctrl+O", [this] { Open_Click(); });
    item(file, "&Save", "Ctrl+S", [this] { SavNec(); });
    item(file, "Save &As", nullptr, [this] { SaveAs_Click(); });
    item(file, "&Print", "Ctrl+P", [] { FrmCap::Load().ShowNormal(); });
    item(file, "Change colors", "Ctrl+Q", [] { FrmCol::Show(); });
    // Exit is queued instead of closing the window here, so that the loop itself unloads the
    // editor and can stay when the user cancels the save question.
    item(file, "E&xit", "Ctrl+Z", [] { KeyQueue[0] = kExit; });

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    QMenu* density = options->addMenu(QStringLiteral("Set &Segmentation"));
    const char* const densities[] = {"&Low (10)", "&Medium (25)", "&High (100)"};
    for (int i = 0; i < 3; ++i) {
        segs[i] = item(density, densities[i], nullptr, [this, i] { segs_Click(i); });
        segs[i]->setCheckable(true);
    }
    stops = item(options, "&No auto-segmentat.", nullptr, [this] { m_core.NoAutoSeg = stops->isChecked(); });
    stops->setCheckable(true);
    item(options, "&Redo segmentation", nullptr, [this] {
        RedoSeg(m_core);
        platform::PumpEvents();
        KeyQueue[0] = kRefresh;
    });
    item(options, "Resequence &Tag-nrs", nullptr, [] {
        platform::PumpEvents();
        ResequenceTags();
        PostCmd(kRefresh);
    });
    QMenu* sep = options->addMenu(QStringLiteral("Set &Field separator"));
    const char* const seps[] = {"", "&TAB", "&Comma", "&Space"};
    for (int i = 1; i <= 3; ++i) {
        MnuS[i] = item(sep, seps[i], nullptr, [this, i] {
            static const char* const texts[] = {"", "\t", ", ", " "};
            FieldSep = texts[i];
            // Choosing a checkable item flips its own mark, so picking the current separator again
            // would clear it. Setting all three marks anew leaves exactly the chosen one checked.
            for (int j = 1; j <= 3; ++j) MnuS[j]->setChecked(j == i);
        });
        MnuS[i]->setCheckable(true);
    }
    SYmb = item(options, "Write S&Ymbols/variables", nullptr, [this] {
        WriteSymbols = SYmb->isChecked() ? -1 : 0;
        dXYZ->setEnabled(SYmb->isChecked());
    });
    dXYZ = item(options, "Distinguish &XYZ coord's", nullptr,
                [this] { DistinctXyz = dXYZ->isChecked() ? -1 : 0; });
    SYmb->setCheckable(true);
    dXYZ->setCheckable(true);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    selw = edit->addAction(QStringLiteral("Select &All"), this, [this] { selw_Click(); });
    selw->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    und = edit->addAction(QStringLiteral("Undo &Move"), this, [this] { und_Click(); });
    copw = item(edit, "&Copy wire(s)", "Ctrl+C", [this] {
        platform::PumpEvents();
        CopyWires(m_core);
        PostCmd(kRefresh);
    });
    Delw = item(edit, "Cu&t/Delete wire(s) ", "Ctrl+X", [this] {
        platform::PumpEvents();
        // Undo delete is offered after a cut that reports success. It is withdrawn again by the
        // undo itself, by a paste and by a view reset in Initialise.
        if (CutWires(m_core)) udel->setEnabled(true);
        PostCmd(kRefresh);
    });
    udel = item(edit, "&Undo delete", nullptr, [this] {
        platform::PumpEvents();
        udel->setEnabled(false);
        UndoDelete(m_core);
        KeyQueue[0] = kRefresh;
    });
    pasw = item(edit, "&Paste wire(s)", "Ctrl+V", [this] {
        platform::PumpEvents();
        udel->setEnabled(false);
        if (PasteWires(m_core) > 0) DeckDirty = -1;
        // Back to Select after a paste, so that the next press picks a wire instead of adding one.
        if (m_core.EditAct == 1) CmdAct_Click(0);
        PostCmd(kRefresh);
    });
    Rev = item(edit, "&Reverse wire", nullptr, [this] {
        platform::PumpEvents();
        ReverseWire(m_core);
        PostCmd(kRefresh);
    });
    MnuSplit = item(edit, "&Split wire", nullptr, [this] {
        platform::PumpEvents();
        SplitWire(m_core);
        PostCmd(kRefresh);
    });
    rotw = item(edit, "Rotate/move wire(s)", "Ctrl+M", [this] { rotw_Click(); });
    scaw = item(edit, "Rescale wire(s)", "Ctrl+F", [this] { scaw_Click(); });
    Del = edit->addAction(QStringLiteral("Delete"), this, [] { KeyQueue[0] = 46; });
    con = edit->addAction(QStringLiteral("C&onnect closest wire"), this, [] { PostCmd(kConnect); });
    dis = edit->addAction(QStringLiteral("&Disconnect end "), this, [] { PostCmd(kDisconnect); });
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    cen = view->addAction(QStringLiteral("Ce&Nter at wire"), this, [this] {
        platform::PumpEvents();
        const int w = m_core.CurWire;
        if (w < 1 || w > WirCnt) return;
        // Panning by minus the wire's midpoint brings that point to the centre. A wire from (0, 0,
        // 10) to (0, 0, 20) has its middle at z = 15, which gives PanZ = -15. The range test
        // before it also covers a CurWire of 0, when no wire is chosen.
        const VecXYZ mid = VecScl(0.5, VecAdd(WirEnd(w, 1), WirEnd(w, 2)));
        m_core.PanX = -mid.x;
        m_core.PanY = -mid.y;
        m_core.PanZ = -mid.z;
        PostCmd(kRefresh);
    });
    hid = view->addAction(QStringLiteral("&Hide wires not in plane"), this, [this] {
        m_core.Hide = hid->isChecked();
        KeyQueue[0] = kRefresh;
    });
    hid->setCheckable(true);
    LD5 = view->addAction(QStringLiteral("Show struc/wire-&Loading"), this, [this] {
        platform::PumpEvents();
        m_core.Ld5 = LD5->isChecked();
        KeyQueue[0] = kRefresh;
    });
    LD5->setCheckable(true);
    view->addAction(QStringLiteral("Set square &Picture"), this, [this] { squar_Click(); });
    cre = bar->addMenu(QStringLiteral("&Create"));
    const char* const shapes[] = {"Rectangle", "Rect-grid", "Circle", "Helix", "Radials"};
    // The shape's number is its place in this list counted from 1, and other code relies on it:
    // Drag previews 3 and up as a circle, and AddRelease asks no radius for 2. Reordering the list
    // means changing those tests.
    for (int i = 1; i <= 5; ++i) item(cre, shapes[i - 1], nullptr, [this, i] { crea_Click(i); });
    item(cre, "Other", nullptr, [] { platform::MsgBox("Any suggestion ?, let me know."); });
    bar->addAction(QStringLiteral("Show &Nec"), this, [this] { ShowNec(); });
    bar->addAction(QStringLiteral("&Segm-info"), this, [this] { info_Click(); });
    // The popups of a right press on a chosen object: other types, wires, comment.
    for (int i = 0; i < 3; ++i) edi[i] = new QMenu(this);
    edi[0]->addAction(Del);
    // The popups hold the same QAction objects as the menus, so enabling or disabling one, as
    // LoopTop does with con and dis, takes effect in both places. Command chooses the popup by
    // object type.
    edi[1]->addActions({copw, Delw, udel, pasw, Rev, MnuSplit, rotw, scaw, con, dis, und, cen});
    GrdMenu(edi[2]);
}

void Cad::Form_Load() {
    SingleWindow<Cad>::Form_Load();
    // A stored place too small for the picture and its panel (held up to
    // the smallest size) gives way to the default size, still on the screen
    // (the card editor's place, which the editors share, lies at its foot).
    if (Width() < kMinWidth || Height() < kMinHeight) {
        Move(Left(), Top(), kDefaultWidth, kDefaultHeight);
        KeepOnScreen(this);
    }
    EditorOpen = GeometryEditor;
    // Makes Initialise, which the loop calls before it draws, drop the old selection and set up
    // the view for this model.
    CadViewReset = -1;
    const std::string separators = "\t, ";
    const std::size_t at = FieldSep.empty() ? std::string::npos : separators.find(FieldSep);
    // The position in the string tells the separator: tab is found at 0, comma with space at 1 and
    // a lone space at 2, which mark items 1, 2 and 3. An empty or unknown separator becomes a tab.
    if (at == std::string::npos) FieldSep = "\t";
    const int mark = at == std::string::npos ? 1 : at == 0 ? 1 : at == 1 ? 2 : 3;
    for (int i = 1; i <= 3; ++i) MnuS[i]->setChecked(i == mark);
    SYmb->setChecked(WriteSymbols != 0);
    dXYZ->setEnabled(WriteSymbols != 0);
    dXYZ->setChecked(DistinctXyz != 0);
    // The limits lie between the three values segs_Click can set (10, 25 and 100), so a value from
    // elsewhere marks the nearest fitting item: 40 shows as Medium, for example.
    const int density = SegsPerHalfWave < 20 ? 0 : SegsPerHalfWave < 70 ? 1 : 2;
    for (int i = 0; i < 3; ++i) segs[i]->setChecked(i == density);
    // Made only now, so Layout, which a resize may call earlier, has to test the pointer first.
    TxtNec = new QPlainTextEdit(Client());
    TxtNec->setObjectName(QStringLiteral("TxtNec"));
    TxtNec->setReadOnly(true);
    TxtNec->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtNec->hide();
    // How many symbols above SymPre the deck brought along. SavNec compares the count at saving
    // with it to see whether symbols have been added or removed.
    m_deckSymCount = SymCnt - SymPre;
    m_comment = CommentBoxText(DeckView.LstComm);
    m_cut = ModelCut();
    // A deck that could not be read whole is not edited: the editor closes
    // rather than save without the cards it could not keep.
    m_held.Take(ModelDir + ModelName + ModelExt);
    // The close is queued, so it runs from the event loop once loading has returned, not in the
    // middle of it.
    if (!KeepDeck()) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

namespace {

std::string ModelExtLower() {
    std::string ext = ModelExt;
    // tolower is defined only for values of unsigned char and EOF, so a plain char that is
    // negative has to be cast first.
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext;
}

// Whether the model file is a deck: other model files are no NEC cards.
bool ModelIsDeck() {
    const std::string ext = ModelExtLower();
    return ext != ".out" && ext != ".ant" && ext != ".ez";
}

}  // namespace

bool Cad::KeepDeck() {
    // Only a deck file is kept.
    const bool deck = ModelIsDeck();
    const std::string path = ModelDir + ModelName + ModelExt;
    std::vector<std::string> lines;
    // Whatever was kept for the former model goes first, so each early return below leaves no deck
    // held. False comes back in one case: the file exists but cannot be loaded. A model without a
    // deck file and a file that is not there both count as fine.
    m_deck.Clear();
    m_handOver.Forget();
    if (!deck || OutLoaded != 0 || ModelName.empty()) return true;
    if (!LoadLines(path, 1, lines)) return FilExist(path) == 0;
    // A file of no card is no deck: the loader read none of its lines, and
    // kept they would turn into cards once the model's own cards stand
    // beside them.
    if (std::none_of(lines.begin(), lines.end(), IsCardLine)) return true;
    // The comment text goes in together with the lines, so m_comment must already belong to this
    // deck. Form_Load and Open_Click both set it before they call here.
    m_deck.Take(std::move(lines), m_comment);
    return true;
}

void Cad::SetComment(const std::string& text) {
    // The same text again is no change, so filling the box with what it already holds does not
    // mark the deck as dirty.
    if (text == m_comment) return;
    m_comment = text;
    DeckDirty = -1;
    setWindowTitle(Q(EdCaption()));
}

// The single source of the deck's text: a held deck writes its own cards, otherwise the cards are
// made from the tables. The saved file, the on-screen text and the deck handed on all come through
// here, and so agree for the same model.
bool Cad::WriteLines(const DeckLineWriter& out) const {
    if (m_deck.Held()) return m_deck.Write(out, m_comment, nullptr);
    return WritNecLines(out, "", m_comment);
}

// Writes the file and, when lines is given, collects the same lines on the way. SavNec passes them
// to m_deck afterwards, so what is held matches what was written without reading the file again.
bool Cad::WriteDeck(const std::string& file, std::vector<std::string>* lines) const {
    return WriteDeckFile(file, [&](const DeckLineWriter& writeLine) {
        return WriteLines([&](const std::string& line) {
            if (lines) lines->push_back(line);
            return writeLine(line);
        });
    });
}

// Closing with unsaved changes asks first; Cancel (or a save that did not
// happen) keeps the window and its changes.
bool Cad::QueryUnload() {
    GrdSync();
    // True lets the window go: either nothing has changed or AskSav has settled the changes.
    return !(DeckDirty && !AskSav());
}

// The main loop reads the deck again, so that changes not saved are dropped.
void Cad::Form_Unload() {
    // Only a 0 is replaced, so the -1 that a Save As has left in Reload survives the closing.
    if (Reload == 0) Reload = 1;
    DeckDirty = 0;
    EditorWindow::Form_Unload();
}

// Returns -1 when saved, or when the model is a .out listing with nothing to write, and 0 when the
// user or a check stopped it. The questions and checks come before the writing, and DeckDirty is
// cleared only after the write has succeeded, so a save that stops half-way still counts as
// unsaved.
int Cad::SavNec() {
    const SaveUnderWay saving;
    // A value still being typed has to reach the tables before they are written. A box that
    // refuses its text stops the save, as the file would otherwise hold the older value in
    // silence.
    if (!TypedTaken()) return 0;
    GrdSync();
    if (ModelExt == ".out") return -1;
    const int own = SymCnt - SymPre;
    // A kept deck keeps its symbols; only a deck written from the tables
    // alone loses them.
    if (own > 0 && !m_saveAsNext && !m_deck.Held()) {
        // With symbols not being written, the user hears that they will be lost. With symbols
        // written, the question comes only if their number changed, say from 3 in the deck to 4
        // now. A Yes to either goes on to the file dialog instead of straight over the old file.
        if (!SYmb->isChecked()) {
            if (!AskYesNo("Zemio", "Original file contains SYmbol info,\nwhich will be lost, Continue ?",
                          platform::MbExclamation))
                return 0;
            m_saveAsNext = true;
        } else if (own != m_deckSymCount) {
            if (!AskYesNo("Zemio", "SYmbol info has changed, Continue ?", platform::MbExclamation)) return 0;
            m_saveAsNext = true;
            m_deckSymCount = own;
        }
    }
    if (ModelExtLower() == ".ant") m_saveAsNext = true;
    // The model as a deck again (a listing's segments are no wires to write);
    // a deck that could not be read whole is not written from its part.
    if (OutLoaded && !ReadInp(0)) return 0;
    // A plain save can be judged now because its target is known. For Save As the same test waits
    // until the dialog has given a path.
    if (!m_saveAsNext && !CutModelMayGo(ModelDir + ModelName + ModelExt)) return 0;
    // Save As asks about the cards the new file lacks as Save does.
    if (!KeepDroppedCards(!m_saveAsNext)) return 0;
    if (m_deck.Held() && !MovedCardsAccepted(m_deck.Moved(m_comment), "Zemio")) return 0;
    std::vector<std::string> written;
    // A deck that could not be written is not saved: the changes stay
    // marked, so the save question still guards them.
    if (m_saveAsNext) {
        m_saveAsNext = false;
        std::string folder = ModelDir, name = ModelName, extension = ModelExt;
        if (!SaveDlg(folder, name, extension) || !MayTake(folder + name + extension)) return 0;
        if (!CutModelMayGo(folder + name + extension)) return 0;
        const std::string path = folder + name + extension;
        if (!m_held.Save(path, [&] { return WriteDeck(path, &written); })) return 0;
        m_cut.clear();
        // The model takes its new name only after the write has succeeded. A cancelled dialog or a
        // failed write leaves the editor on the file it had.
        ModelDir = folder;
        ModelName = name;
        ModelExt = extension;
        EditorOpen = 0;
        Reload = -1;
    } else if (const std::string path = ModelDir + ModelName + ModelExt;
               !m_held.Save(path, [&] { return WriteDeck(path, &written); })) {
        return 0;
    }
    // The file written is the deck the next save keeps.
    if (m_deck.Held()) m_deck.Take(std::move(written), m_comment);
    m_handOver.Forget();
    DeckDirty = 0;
    // With the count back at SymPre, the number of own symbols is 0 at the next save, which then
    // asks no symbol question unless new ones have come in.
    SymCnt = SymPre;
    setWindowTitle(Q(EdCaption()));
    return -1;
}

// A model that stopped short of its deck at a capacity never replaces that
// deck; another file may take it after the user has agreed to what is lost.
bool Cad::CutModelMayGo(const std::string& path) const {
    if (m_cut.empty()) return true;
    const std::string deck = ModelDir + ModelName + ModelExt;
    std::error_code ec;
    // The plain comparison settles the usual case even if the file has gone. equivalent then
    // catches the same file under another spelling or through a link; with an error code passed it
    // returns false on failure instead of throwing.
    if (path == deck || std::filesystem::equivalent(path, deck, ec)) {
        platform::MsgBox("Not saved: reading " + deck +
                             " stopped at a capacity, so the model holds only a part of it:\n\n" + m_cut +
                             "\n\nSaving would replace the deck with that part; the deck is left as it is. "
                             "'Save As' with a new name writes the part to another file.",
                         platform::MbExclamation, "Zemio");
        return false;
    }
    return AskYesNo("Zemio",
                    "Reading " + deck + " stopped at a capacity:\n\n" + m_cut +
                        "\n\nEvery card from the one over the capacity to the end of that deck is missing "
                        "from the model and will not be in " +
                        path + ".\n\nSave anyway ?",
                    platform::MbExclamation);
}

// The text of a file of no card (which the loader read as an empty model)
// gives way to the model once the user agrees (the default keeps it); a
// file of blank lines only loses nothing.
bool Cad::NoDeckMayGo(const std::string& path, const std::vector<std::string>& lines) {
    // The carriage return counts as blank so that lines of a file with CR LF endings pass. all_of
    // is true for no lines at all, so an empty file is replaced without a question.
    const bool blank = std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_not_of(" \t\r") == std::string::npos;
    });
    return blank ||
           AskYesNo("Zemio",
                    path + "\n\nholds no NEC deck: saving replaces its text with the model, Continue ?",
                    platform::MbExclamation + platform::MbDefaultButton2);
}

// A save would lose the cards of the model's deck that the editor cannot
// hold: the user is asked first, naming them; No keeps the file as it is.
// over: the save replaces the model's deck itself.
bool Cad::KeepDroppedCards(bool over) const {
    std::vector<std::string> dropped;
    if (m_deck.Held()) {
        // Without a held deck the file itself is read to name what would be lost. A model that is
        // no deck is looked at only when the save would replace its own file.
        dropped = m_deck.Named(m_comment);
    } else if (over || ModelIsDeck()) {
        // A deck that is there but could not be read (a box has said why)
        // is not replaced: what it holds is not known.
        const std::string path = ModelDir + ModelName + ModelExt;
        std::vector<std::string> deck;
        // An unreadable file stops only the save that would replace it. Save As may go on, since
        // the old file stays, and so may a save where no file exists yet.
        if (!LoadLines(path, 1, deck)) return !over || FilExist(path) == 0;
        if (std::none_of(deck.begin(), deck.end(), IsCardLine)) return !over || NoDeckMayGo(path, deck);
        dropped = DroppedCards(deck);
    }
    if (dropped.empty()) return true;
    std::string names;
    for (const std::string& name : dropped) names += (names.empty() ? "" : ", ") + name;
    // The default answer keeps the file as it is.
    return AskYesNo("Zemio",
                    "The geometry editor cannot keep these cards of the file: " + names +
                        ".\nSaving drops or changes them, Continue ?",
                    platform::MbExclamation + platform::MbDefaultButton2);
}

void Cad::SaveAs_Click() {
    m_saveAsNext = true;
    SavNec();
}

bool Cad::AskSav() {
    return ChangesSettled("NEC input-file has changed, save changes ? ", "", [this] { return SavNec() != 0; });
}

void Cad::New_Click() {
    if (DeckDirty && !AskSav()) return;
    m_saveAsNext = true;
    m_deckSymCount = 0;
    m_cut.clear();
    DeckDirty = -1;
    KeyQueue[0] = 0;
    ModelName.clear();
    ReadInp(0);
    GrdRefresh();
    // 9999 marks the tolerance as not worked out yet; AddPress replaces it at the first press once
    // a frequency is known.
    Tol = 9999;
    ModelName = "_new";
    CmdPla_Click(2);
    CmdAct_Click(0);
    // The frequency page comes up first because CmdAct_Click refuses Add while Freq is still
    // 299.8.
    CmdTyp_Click(5);
    m_comment.clear();
    m_deck.Clear();
    setWindowTitle(Q(EdCaption()));
    // The three click handlers above have each queued a refresh. This replaces it with the code
    // that resets the view, which ends in a redraw as well.
    KeyQueue[0] = 36;
}

void Cad::Open_Click() {
    if (DeckDirty && !AskSav()) return;
    for (;;) {
        std::string folder = ModelDir, name = ModelName, ext = ModelExt;
        if (!OpenDlg(folder, name, ext) || !MayTake(folder + name + ext)) return;
        ModelDir = folder;
        ModelName = name;
        ModelExt = ext;
        platform::PumpEvents();
        CvtUnix(-1);
        // A file that cannot be converted brings the dialog up again, and so does one that ReadInp
        // rejects below. The loop ends with a readable model or with Cancel.
        if (CvtAO(-1) != -1 || !ConvEz(-1)) continue;
        KeyQueue[0] = 0;
        DeckDirty = 0;
        EditorOpen = 0;
        // The tables no longer hold the deck kept before.
        m_deck.Clear();
        m_held.Take(ModelDir + ModelName + ModelExt);
        if (ReadInp(0)) break;
    }
    int redraw = kEditorCode;
    G::Load().DisGeo(redraw);
    GrdRefresh();
    m_deckSymCount = SymCnt - SymPre;
    // This has to precede KeepDeck, which hands m_comment to the held deck together with the
    // file's lines.
    m_comment = CommentBoxText(DeckView.LstComm);
    m_cut = ModelCut();
    if (!KeepDeck()) {
        close();
        return;
    }
    m_saveAsNext = false;
    CadViewReset = -1;
    EditorOpen = GeometryEditor;
    setWindowTitle(Q(EdCaption()));
    KeyQueue[0] = kRefresh;
}

std::string Cad::NecText() const {
    std::string text;
    WriteLines([&text](const std::string& line) {
        text += line + "\r\n";
        return true;
    });
    return text;
}

void Cad::ShowNec() {
    // The picture's visibility is the state of the toggle: visible now means the deck text is to
    // be shown. The text is made at this moment and does not follow later edits. The popups act on
    // the picture, so they are disabled while it is hidden.
    const bool show = Pic->isVisible();
    Pic->setVisible(!show);
    TxtNec->setGeometry(Pic->geometry());
    TxtNec->setVisible(show);
    if (show) {
        TxtNec->setPlainText(Q(NecText()));
        TxtNec->setFocus();
    } else {
        PostCmd(kRefresh);
        Pic->setFocus();
    }
    for (QMenu* m : edi) m->setEnabled(!show);
}

void Cad::segs_Click(int i) {
    // As with the separators, all three marks are set because the click has already flipped the
    // chosen one.
    for (int j = 0; j < 3; ++j) segs[j]->setChecked(j == i);
    SegsPerHalfWave = i == 1 ? 25 : i == 2 ? 100 : 10;
}

void Cad::crea_Click(int i) {
    m_core.CreateShape = i;
    m_core.Cursor = 10;
    ShowCursor();
    if (m_core.EditAct == 0) CmdAct_Click(1);
    // Type 5 is left alone on purpose. When no frequency has been entered, CmdAct_Click opens the
    // frequency page and returns without switching to Add, and that page must stay up. CreateShape
    // remains set, so pushing Add afterwards still draws the chosen shape.
    if (m_core.ObjType != 1 && m_core.ObjType != 5) CmdTyp_Click(1);
}

void Cad::rotw_Click() {
    platform::PumpEvents();
    // With the grid shown, the rows selected in it are transformed.
    const bool grid = m_core.ObjType == 0;
    const auto [first, last] = grid ? GrdSelRows() : std::pair<int, int>{0, 0};
    GrdSync();
    CadCore& c = m_core;
    if (!grid && c.SelCount == 0 && c.CurWire == 0) {
        platform::MsgBox("No wire(s) selected");
    } else {
        Pup pup(this, Pup::Move);
        // Both ends of the row range count: rows 3 to 5 are 3 wires. max turns an empty range,
        // whose last row lies before its first, into 0.
        pup.TxtWir->setText(QString::number(grid ? std::max(0, last - first + 1) : c.SelCount));
        if (pup.Run()) RotMoveWires(c, pup.Moves(), first, last);
    }
    GrdRefresh();
    platform::PumpEvents();
    PostCmd(kRefresh);
}

void Cad::scaw_Click() {
    platform::PumpEvents();
    CadCore& c = m_core;
    if (c.SelCount == 0 && c.CurWire == 0) {
        platform::MsgBox("No wire(s) selected");
        PostCmd(kRefresh);
        return;
    }
    if (c.SelCount != WirCnt) platform::MsgBox("Note: Not all wires selected.");
    Pup pup(this, Pup::Scale);
    pup.LabWir->setText(QString::number(c.SelCount));
    if (pup.Run()) RescaleWires(c, pup.Factor());
    platform::PumpEvents();
    PostCmd(kRefresh);
}

void Cad::info_Click() {
    Pup pup(this, Pup::Text);
    pup.TxtInf->setPlainText(Q(SegmInfo(m_core, EkFlag != 0)));
    pup.Run();
    KeyQueue[0] = 0;
    PostCmd(kRefresh);
}

// A new size gives the picture its scale anew and redraws it.
void Cad::resizeEvent(QResizeEvent* event) {
    CodeWindow::resizeEvent(event);
    Layout();
    // Before the window is shown a resize only places the controls; there is no picture to scale
    // or redraw yet.
    if (!isVisible()) return;
    m_core.PicHalf = PictureHalf();
    KeyQueue[0] = kRefresh;
}

// Half the width of the picture's scale, in proportion to the window's share of the screen. A
// window of 960 pixels on a screen of 1920 gives 150, so the picture runs from -150 to 150. A
// wider window thus gets more units instead of larger ones. max avoids a division by zero.
double Cad::PictureHalf() const {
    const double screenTwips = platform::PixelsToTwips(screen()->geometry().width());
    return Width() / std::max(1.0, screenTwips) * 300;
}

// Makes the picture square: the window's width follows its height (a
// maximised window first becomes a normal one as high as the screen,
// centred across it).
void Cad::squar_Click() {
    const bool maximised = WindowState() == Maximized;
    SetWindowState(Normal);
    const QRect screenArea = screen()->availableGeometry();
    const int frameHeight = frameGeometry().height() - geometry().height();
    const int height = maximised ? screenArea.height() - frameHeight : this->height();
    const int picture = height - MenuBar()->height();
    // The picture fills the height below the menu bar, so its width must equal that. With a height
    // of 800 pixels and a menu bar of 24 it is 776, and the panel's width is added beside it.
    resize(picture + platform::TwipsToPixels(kSidePanel), height);
    if (maximised)
        move(screenArea.left() + (screenArea.width() - frameGeometry().width()) / 2, screenArea.top());
}

void Cad::Layout() {
    // What remains beside the panel, but at least 1000 twips, so the picture keeps a positive
    // width in a very narrow window.
    const int width = std::max(1000, ScaleWidth() - kSidePanel), height = ScaleHeight();
    Pic->setGeometry(0, 0, platform::TwipsToPixels(width), platform::TwipsToPixels(height));
    Control(QStringLiteral("Side"))
        ->setGeometry(platform::TwipsToPixels(width), 0, platform::TwipsToPixels(kSidePanel),
                      platform::TwipsToPixels(height));
    // The Comment/Wire-data frame lies over the picture: the comment box
    // across its top, the wire grid below filling the rest.
    QWidget* page = Control(QStringLiteral("FraTyp(0)"));
    if (page && m_frames && GrdE) {
        page->setGeometry(Pic->geometry());
        platform::MoveTwips(m_frames->TxtCM, {60, 240, width - 240, kCommentHeight});
        platform::MoveTwips(GrdE->parentWidget(), {60, 240 + kCommentHeight + 60, width - 120,
                                                   std::max(600, height - kCommentHeight - 480)});
        GrdE->setGeometry(GrdE->parentWidget()->rect());
    }
    if (TxtNec) TxtNec->setGeometry(Pic->geometry());
    // The ground's extra frames stand over the picture's right edge, level
    // with the ground frame beside them.
    if (m_frames) {
        const int top = Control(QStringLiteral("FraTyp(6)"))->y();
        for (QWidget* frame : {m_frames->FraGD, m_frames->FraScr}) {
            // QRect::right() is the last pixel inside, one less than left plus width, hence the +
            // 1. The frames end 60 twips short of the picture's edge and are raised so that the
            // picture does not cover them.
            frame->move(Pic->geometry().right() + 1 - frame->width() - platform::TwipsToPixels(60), top);
            frame->raise();
        }
    }
}

// Keys reach the loop from the picture, the deck text (all but its
// scrolling keys), and buttons and check boxes; keys typed into a text box,
// list, option or grid stay there. F1..F12 choose windows from anywhere.
bool Cad::KeyIsCommand(const QWidget* focus, const QKeyEvent& key) const {
    const int code = platform::TranslateKey(key.key(), key.modifiers()).keyCode;
    if (code >= 112 && code <= 123) return true;
    if (focus == Pic) return true;
    if (focus == TxtNec) return code != 33 && code != 34 && (code < 37 || code > 40);
    return qobject_cast<const QPushButton*>(focus) || qobject_cast<const QCheckBox*>(focus);
}

// Alt+C on the picture connects the chosen end to the closest wire instead
// of opening the Create menu.
bool Cad::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Pic && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::AltModifier) {
            // Accepting a ShortcutOverride tells Qt that the widget wants the key itself. It then
            // arrives as an ordinary key press instead of opening the menu with that mnemonic.
            event->accept();
            return true;
        }
    }
    return EditorWindow::eventFilter(watched, event);
}

// Activating the window while another window's loop runs hands control back.
void Cad::changeEvent(QEvent* event) {
    CodeWindow::changeEvent(event);
    ClaimOnActivation(*event, kEditorCode);
}

void Cad::SyncControls() {
    // Setting the bars emits their change signals, and the flag makes the handlers ignore them. It
    // must be cleared again before returning, or the bars and boxes would stop responding to the
    // user.
    m_syncing = true;
    ScrSiz->setValue(MirrorSiz(m_core.ScrSiz));
    ScrGrd->setValue(MirrorGrd(m_core.ScrGrd));
    ChkEnd->setChecked(m_core.Ends);
    ChkSegs->setChecked(m_core.Segs);
    ChkNum[0]->setChecked(m_core.WireNr);
    ChkNum[1]->setChecked(m_core.TagNr);
    ChkSnaG->setChecked(m_core.SnapGridOn);
    ChkSnaW->setChecked(m_core.SnapWireOn);
    ChkCon->setChecked(m_core.KeepConOn);
    LD5->setChecked(m_core.Ld5);
    // The box being typed in is skipped, or a redraw would wipe out half-typed text.
    for (int i = 1; i <= 3; ++i)
        if (!TxtPtr[i]->hasFocus()) TxtPtr[i]->setText(Q(m_core.TxtPtr[i]));
    m_syncing = false;
}

void Cad::ToggleNumbers(int i) {
    bool& mine = i == 0 ? m_core.WireNr : m_core.TagNr;
    mine = ChkNum[i]->isChecked();
    // Wire and tag numbers exclude each other, so switching one on switches the other off, while
    // both may be off. SyncControls then shows the result in the two boxes.
    if (mine) (i == 0 ? m_core.TagNr : m_core.WireNr) = false;
    SyncControls();
    KeyQueue[0] = kRefresh;
}

// ---- buttons and menu items ----

void Cad::CmdPla_Click(int i) {
    for (int j = 0; j < 4; ++j) ShowPushed(CmdPla[j], j == i);
    LabPtr[1]->setVisible(i > 0);
    TxtPtr[1]->setVisible(i > 0);
    if (i > 0) {
        LabPtr[1]->setText(QStringLiteral("X"));
        LabPtr[2]->setText(QStringLiteral("Y (-)"));
        LabPtr[3]->setText(QStringLiteral("Z"));
        // The plane's number is also that of the coordinate it holds fixed: X Y is 3, so the Z box
        // starts at 0.0 and the work is done in the plane z = 0. In 3D there is no such
        // coordinate, and two boxes serve for the view angles.
        m_core.TxtPtr[i] = "0.0";
    } else {
        LabPtr[2]->setText(Q(ThetaLabel()));
        LabPtr[3]->setText(Q(PhiLabel()));
    }
    hid->setEnabled(m_core.EditAct > 0 && i > 0);
    cre->setEnabled(i > 0);
    ChkSnaG->setEnabled(m_core.ObjType == 1 && i > 0);
    ChkSnaW->setEnabled(m_core.ObjType == 1 && i > 0);
    m_core.ViewPlane = i;
    if (ActWin == kEditorCode && Pic->isVisible()) Pic->setFocus();
    KeyQueue[0] = kRefresh;
}

void Cad::CmdAct_Click(int i) {
    // A frequency of exactly 299.8 is taken as not entered yet. Adding is refused then, since
    // AddPress derives its tolerance from the frequency; the frequency page opens and EditAct
    // stays at Select.
    if (i == 1 && Freq == 299.8) {
        platform::MsgBox("Please, enter frequency first", platform::MbOkOnly);
        CmdTyp_Click(5);
        platform::PumpEvents();
        m_core.EditAct = 0;
        return;
    }
    for (int j = 0; j < 2; ++j) {
        ShowPushed(CmdAct[j], j == i);
        platform::PumpEvents();
    }
    m_core.EditAct = i;
    if (i == 1) {
        // Types 0, 5 and 6 have nothing to add, so the editor moves to wires. CmdTyp_Click in turn
        // calls CmdAct_Click(0) for these same types. Neither call leads back to the other, so the
        // pair cannot recurse without end.
        if (m_core.ObjType == 0 || m_core.ObjType == 5 || m_core.ObjType == 6) CmdTyp_Click(1);
        if (m_core.ViewPlane > 0) m_core.TxtPtr[m_core.ViewPlane] = "0.0";
        ShowBack(CmdAct[1], QColor(128, 255, 128));
        Pic->setCursor(Qt::CrossCursor);
    } else {
        m_core.CreateShape = 0;
        Pic->setCursor(Qt::ArrowCursor);
    }
    hid->setEnabled(m_core.ViewPlane > 0 && m_core.EditAct > 0);
    KeyQueue[0] = kRefresh;
    if (Pic->isVisible()) Pic->setFocus();
}

void Cad::CmdTyp_Click(int i) {
    for (int j = 0; j < 7; ++j) ShowPushed(CmdTyp[j], j == i);
    GrdShow(i == 0);
    m_core.ObjType = i;
    Control(QStringLiteral("FraTyp(1)"))->setVisible(i == 1);
    Control(QStringLiteral("FraTyp(5)"))->setVisible(i == 5);
    if (i == 5) {
        m_syncing = true;
        TxtFR[0]->setText(Q(FmtNum(Freq, 6)));
        // Wavelength in metres from MHz: 14.99 gives 299.8 / 14.99 = 20.
        TxtFR[1]->setText(Q(FmtNum(299.8 / Freq, 6)));
        ChkEK->setVisible(std::abs(EngineNo) != 3);
        ChkEK->setChecked(EkFlag != 0);
        m_syncing = false;
    }
    ChkSnaG->setEnabled(i == 1 && m_core.ViewPlane > 0);
    ChkSnaW->setEnabled(i == 1 && m_core.ViewPlane > 0);
    m_frames->Choose(i);
    KeyQueue[0] = kRefresh;
    // Comment, frequency and ground add nothing: the editor returns to Select.
    if ((i == 0 || i == 5 || i == 6) && m_core.EditAct == 1) CmdAct_Click(0);
    if (i == 0)
        m_frames->TxtCM->setFocus();
    else if (Pic->isVisible())
        Pic->setFocus();
}

void Cad::und_Click() {
    platform::PumpEvents();
    m_core.UndoMove();
    und->setEnabled(m_core.UndoEnabled);
    PostCmd(kRefresh);
}

void Cad::selw_Click() {
    platform::PumpEvents();
    m_core.ResizeSel();
    // WireSel is a mask with 1 for the first end and 2 for the second, so 3 selects the whole
    // wire. SelCount counts the wires that hold 3.
    for (int i = 1; i <= WirCnt; ++i) m_core.WireSel[i] = 3;
    m_core.SelCount = WirCnt;
    if (m_core.CurWire == 0) m_core.CurWire = 1;
    KeyQueue[0] = kRefresh;
}

// ---- mouse ----

void Cad::OnMouse(const platform::MouseInfo& mouse) {
    CadCore& c = m_core;
    const int shift = mouse.shift * 200;
    switch (mouse.kind) {
        case platform::MouseDown:
            // While another window's loop runs, a press does not act on the model. It queues this
            // editor's own code to bring its loop back, provided the window is not minimised and
            // no other code is waiting.
            if (ActWin == kEditorCode) {
                if (mouse.button == platform::LeftButton) KeyQueue[0] = kLeftDown;
                if (mouse.button == platform::RightButton) KeyQueue[0] = kRightDown;
            } else if (WindowState() != Minimized && KeyQueue[0] == 0) {
                KeyQueue[0] = kEditorCode;
            }
            c.MouseShift = shift;
            c.MouseX = mouse.x;
            c.MouseY = mouse.y;
            break;
        case platform::MouseMove: {
            // A movement must not overwrite a waiting window change or exit, and it means nothing
            // while another loop runs.
            if (KeyQueue[0] == kEditorCode || KeyQueue[0] == kExit || ActWin != kEditorCode) break;
            if (std::abs(mouse.x - c.MouseX) < 0.01 && std::abs(mouse.y - c.MouseY) < 0.01) break;
            int code = kHover;
            if (mouse.button == platform::LeftButton) {
                code = kLeftDrag;
                if (c.ViewPlane == 0) {
                    // Two picture units make one degree: moving 10 units since the last event
                    // turns the view by 5. The distance is taken from the stored position, so it
                    // has to be worked out before MouseX and MouseY are replaced below.
                    m_dragRotT = static_cast<int>(std::nearbyint((mouse.y - c.MouseY) / 2));
                    m_dragRotP = static_cast<int>(std::nearbyint((mouse.x - c.MouseX) / 2));
                }
            } else if (mouse.button == platform::RightButton) {
                code = kRightDrag;
                m_dragPanX = mouse.x - c.MouseX;
                m_dragPanY = mouse.y - c.MouseY;
            }
            KeyQueue[0] = code;
            c.MouseShift = shift;
            c.MouseX = mouse.x;
            c.MouseY = mouse.y;
            break;
        }
        case platform::MouseUp: {
            // A quick click brings press and release within one wait: the
            // release then queues behind the press instead of erasing it.
            const int code = mouse.button == platform::LeftButton    ? kLeftUp
                             : mouse.button == platform::RightButton ? kRightUp
                                                                     : 0;
            if (code == 0) break;
            if (KeyQueue[0] == kLeftDown || KeyQueue[0] == kRightDown)
                KeyQueue[1] = code;
            else
                KeyQueue[0] = code;
            c.MouseShift = shift;
            break;
        }
        default:
            break;
    }
    platform::PumpEvents();
}

// ---- the loop ----

void Cad::DisWed(int& mode) {
    // Commands posted before the loop starts are thrown away, so they cannot act on the model now
    // shown.
    DropPosted();
    ActWin = kEditorCode;
    m_core.ResizeSel();
    Initialise();
    // The window may close while the loop waits or a command runs (its close
    // box, or the main window closing with its changes settled): its unload
    // has run and left Esc, and the loop then leaves as on Esc, touching
    // nothing of the window.
    const QPointer<Cad> self(this);
    const auto closed = [&self] {
        if (self) return false;
        // A window key the user gave meanwhile is acted on.
        if (KeyQueue[0] == kExit || !IsHandOver(KeyQueue[0])) KeyQueue[0] = kGeometry;
        return true;
    };
    int last = 0;
    for (;;) {
        if (CadViewReset != 0) Initialise();
        Redraw();
        // A non-zero mode asks for a single drawing, without waiting for input.
        if (mode != 0) return;
        for (;;) {
            LoopTop(last);
            m_waiting = true;
            WaitKey(kStepMs);
            // This test must come before m_waiting is written: the window may have been destroyed
            // during the wait, and then the member no longer exists.
            if (closed()) return;
            m_waiting = false;
            last = Repair(KeyQueue[0]);
            const Then then = Command(last);
            // A command can open a menu or a dialog that runs events of its own, so the window may
            // be gone by now. Leave is tested first because it returns without touching a member.
            if (then == Then::Leave || closed()) return;
            if (then == Then::Redraw) break;
        }
    }
}

void Cad::Initialise() {
    DropPosted();
    ActWin = kEditorCode;
    m_core.PicHalf = PictureHalf();
    if (CadViewReset != 0) {
        CadCore& c = m_core;
        c.CurWire = c.CurSeg = 0;
        m_hitPart = 0;
        // Row 1 if the table has rows, otherwise 0, which stands for no current item. The same
        // holds for loads and lines.
        c.CurSrc = std::min(1, SrcCnt);
        c.CurLoad = std::min(1, LdCnt);
        c.CurLine = std::min(1, TlCnt);
        c.UndoDepth = 0;
        c.UndoEnabled = false;
        udel->setEnabled(false);
        und->setEnabled(false);
        c.SetCon(0, 0);
        CmdAct_Click(0);
        if (c.ViewPlane == -1) CmdPla_Click(0);
        GrdRefresh();
        CmdTyp_Click(WirCnt > 0 ? 1 : 5);
        // The click handlers above have queued a refresh. Dropping it saves a second drawing, as
        // the loop redraws after this in any case.
        KeyQueue[0] = 0;
        c.InitView();
        // Wire ends are switched off at the start for a model of more than 500 wires; the user can
        // switch them on again.
        c.Ends = WirCnt <= 500;
        if (Pic->isVisible()) Pic->setFocus();
        EditorOpen = GeometryEditor;
        CadViewReset = 0;
    }
    Pic->Scale(-m_core.PicHalf, m_core.PicHalf, m_core.PicHalf, -m_core.PicHalf);
    SyncControls();
}

void Cad::Redraw() {
    // -1 means that no view was chosen yet and is drawn as 3D, number 0.
    m_core.ViewPlane = std::max(0, m_core.ViewPlane);
    // DragState is 2 for the first redraw after a drag has begun. It is read before m_core.Redraw,
    // which may move it on, because the decision to freeze the background is needed after that
    // call.
    const bool storing = m_core.DragState == 2;
    m_core.Redraw(m_drawn);
    Pic->Scale(-m_core.PicHalf, m_core.PicHalf, m_core.PicHalf, -m_core.PicHalf);
    Pic->SetAutoRedraw(true);
    Pic->Cls();
    PaintItems(*Pic, m_drawn);
    // During a drag the picture just drawn stays as the background the
    // previews are drawn over.
    if (storing) Pic->SetAutoRedraw(false);
    Pic->Refresh();
    const bool flat = m_core.ViewPlane > 0;
    LabAxi->setText(flat ? QStringLiteral("Grid") : QStringLiteral("Axis"));
    TxtAxi->setText(Q(FmtNum(FromMtr(flat ? m_core.GridStep : m_core.ViewSize / 2), flat ? 6 : 5)));
    LabAmtr->setText(Q(LengthUnitText()));
    setWindowTitle(Q(EdCaption()));
    SyncControls();
    m_frames->Fill();
}

void Cad::PaintPreview() {
    // Refresh brings back the stored picture and so erases the previous preview. The new items go
    // on top without being stored, as Redraw has switched auto-redraw off for the drag.
    Pic->Refresh();
    PaintItems(*Pic, m_preview);
}

void Cad::LoopTop(int lastCode) {
    CadCore& c = m_core;
    // An edit of a box that draws nothing anew shows in the caption too.
    const QString caption = Q(EdCaption());
    if (windowTitle() != caption) setWindowTitle(caption);
    if (c.ObjType == 1) {
        const bool endChosen = (m_hitPart == 1 || m_hitPart == 2) && Del->isEnabled();
        dis->setEnabled(endChosen);
        con->setEnabled(endChosen);
        if (c.CurWire >= 1 && c.CurWire <= WirCnt) {
            const VecXYZ e1 = WirEnd(c.CurWire, 1), e2 = WirEnd(c.CurWire, 2);
            // Hovering changes no coordinates, so the boxes are refilled after other codes only.
            if (lastCode != kHover) {
                const double v[] = {e1.x, e1.y, e1.z, e2.x, e2.y, e2.z};
                for (int i = 0; i < 6; ++i) ShowText(Txt[i], Q(FmtNum(FromMtr(v[i]), 7)));
            }
            bool recompute = lastCode != kHover;
            // When end 1 is chosen, end 2 is the one to hold, so a typed length or angle moves the
            // chosen end. Choosing end 2 does the reverse.
            if (m_hitPart == 1 && !OptFix[2]->isChecked()) {
                OptFix[2]->setChecked(true);
                recompute = true;
            }
            if (m_hitPart == 2 && !OptFix[1]->isChecked()) {
                OptFix[1]->setChecked(true);
                recompute = true;
            }
            QFont normal = Labe1->font(), apart = normal;
            normal.setBold(false);
            apart.setBold(true);
            Labe1->setFont(m_hitPart == 1 ? apart : normal);
            Labe2->setFont(m_hitPart == 2 ? apart : normal);
            if (recompute) {
                // The vector runs from the held end to the movable one. The first ToPolar gives
                // its length in the x-y plane and phi, the second takes z and that length and
                // gives the full length and the angle from the z axis. For (3, 0, 4) that is 3 and
                // 0, then 5 and about 36.9 degrees.
                const VecXYZ d = OptFix[2]->isChecked() ? VecSub(e1, e2) : VecSub(e2, e1);
                double r = 0, phi = 0, len = 0, theta = 0;
                ToPolar(d.x, d.y, r, phi);
                ToPolar(d.z, r, len, theta);
                ShowText(TxtAng[2], Q(FmtNum(CvtPhi(phi), 5)));
                ShowText(TxtAng[1], Q(FmtNum(CvtTheta(theta), 5)));
                ShowText(TxtLen, Q(FmtNum(FromMtr(len), 7)));
            }
        }
    }
    if (c.ViewPlane > 0) {
        c.PointerReadout();
        m_syncing = true;
        for (int i = 1; i <= 3; ++i)
            if (!TxtPtr[i]->hasFocus()) TxtPtr[i]->setText(Q(c.TxtPtr[i]));
        m_syncing = false;
    }
}

// A press or release that a later movement overwrote in slot 0 comes back
// from that movement.
int Cad::Repair(int code) {
    // Slot 0 holds one code, so a quick movement can replace a press the loop has not seen. A left
    // drag while m_leftHeld is still false must have begun with such a press and is returned as
    // one; the next movement then counts as the drag. In the same way a hover while the button is
    // held stands for a lost release.
    if (code == kHover && m_leftHeld) {
        m_leftHeld = false;
        code = kLeftUp;
    } else if (code == kHover && m_rightHeld) {
        m_rightHeld = false;
        code = kRightUp;
    } else if (code == kLeftDrag && !m_leftHeld) {
        m_leftHeld = true;
        code = kLeftDown;
    } else if (code == kRightDrag && !m_rightHeld) {
        m_rightHeld = true;
        code = kRightDown;
    }
    KeyQueue[0] = code;
    return code;
}

// Carries out one code. Wait goes back to waiting with the picture as it is, Redraw draws first,
// and Leave ends the loop with the next code for the main loop in KeyQueue[0].
Cad::Then Cad::Command(int code) {
    CadCore& c = m_core;
    const bool is3D = c.ViewPlane == 0;
    switch (code) {
        case kHover:
            // Keeps m_hitPart up to date: 1 or 2 for an end of the current wire, 3 for its body, 0
            // for nothing. The next press, right click, connect and disconnect all go by this
            // value.
            m_hitPart = c.PickWire(c.CurWire, c.CurSeg, kPickTol, true);
            if (m_hitPart > 0 && c.Cursor == 5 && c.SelCount > 1) c.Cursor = 6;
            ShowCursor();
            return Then::Wait;
        case kLeftDown:
            return Press();
        case kLeftDrag:
            return Drag();
        case kLeftUp:
            return Release();
        case kRightDown:
            if (m_hitPart > 0) edi[c.ObjType == 1 ? 1 : c.ObjType == 0 ? 2 : 0]->exec(QCursor::pos());
            return Then::Redraw;
        case kRightDrag:
            c.Pan(m_dragPanX, m_dragPanY);
            m_dragPanX = m_dragPanY = 0;
            return Then::Redraw;
        case kConnect:
            return c.ConnectEnd(m_hitPart) ? Then::Redraw : Then::Wait;
        case kDisconnect:
            return c.DisconnectEnd(m_hitPart) ? Then::Redraw : Then::Wait;
        case 37:
        case 39:
            // Only the 3D view turns, by 5 degrees a key. Theta is held between -90 and 90 while
            // phi runs on freely.
            if (is3D) c.ViewPhi += code == 37 ? -5 : 5;
            return Then::Redraw;
        case 38:
            if (is3D) c.ViewTheta = std::min(90, c.ViewTheta + 5);
            return Then::Redraw;
        case 40:
            if (is3D) c.ViewTheta = std::max(-90, c.ViewTheta - 5);
            return Then::Redraw;
        case 33:
            // kSizMax is the smaller number of the two, so max() is what stops the index at its
            // lower limit. The grid index below works the same way.
            c.ScrSiz = std::max(CadCore::kSizMax, c.ScrSiz - 1);
            return Then::Redraw;
        case 34:
            c.ScrSiz = std::min(CadCore::kSizMin, c.ScrSiz + 1);
            return Then::Redraw;
        case 233:
        case 433:
            c.ScrGrd = std::max(CadCore::kGrdMax, c.ScrGrd - 1);
            return Then::Redraw;
        case 234:
        case 434:
            c.ScrGrd = std::min(CadCore::kGrdMin, c.ScrGrd + 1);
            return Then::Redraw;
        case 36:
            // The loop runs Initialise before the next drawing when this is set, so the reset
            // itself happens there.
            CadViewReset = -1;
            return Then::Redraw;
        case kRefresh:
            CntSegs();
            platform::PumpEvents();
            return Then::Redraw;
        case 51:
            CmdPla_Click(0);
            return Then::Redraw;
        case 88:
        case 89:
        case 90:
            // X, Y and Z have the codes 88 to 90, which become planes 1 to 3: each key chooses the
            // plane at right angles to its axis, X giving Y Z.
            CmdPla_Click(code - 87);
            return Then::Redraw;
        case 69:
            c.Ends = !c.Ends;
            return Then::Redraw;
        case 78:
        case 84: {
            const int i = code == 78 ? 0 : 1;
            // ToggleNumbers reads the box, so a key has to flip the box first, as a click would
            // have done.
            ChkNum[i]->setChecked(!ChkNum[i]->isChecked());
            ToggleNumbers(i);
            return Then::Redraw;
        }
        case 83:
            c.Segs = !c.Segs;
            return Then::Redraw;
        case 87:
            c.Ld5 = !c.Ld5;
            return Then::Redraw;
        case 479:
        case 480:
        case 483:
            KeyQueue[0] = 0;
            return Then::Redraw;
        case 481:
            FrmCol::Show();
            return Then::Redraw;
        case kExit:
            // Cancel at the save question keeps the editor.
            if (!Unload()) {
                KeyQueue[0] = 0;
                return Then::Redraw;
            }
            // Set after Unload, so that whatever the closing left in the slot does not reach the
            // main loop.
            KeyQueue[0] = kGeometry;
            return Then::Leave;
        case 46:
            DeleteItem();
            return Then::Redraw;
        default:
            if (code >= 112 && code <= 123) return HandOver(code);
            return Then::Redraw;
    }
}

// Leaving towards the main loop: the on-screen model goes to out/temp.nec,
// which Generate and the other windows read while the editor is open. When
// it cannot be written, the editor stays, so no older deck gets computed.
Cad::Then Cad::HandOver(int code) {
    if (!HandsOn()) {
        KeyQueue[0] = 0;
        return Then::Wait;
    }
    // HandsOn can make a text box finish its edit, and the box's handler queues a refresh. The
    // window's code is written again so that the main loop sees it and not that refresh.
    KeyQueue[0] = code;
    return Then::Leave;
}

bool Cad::HandsOn() {
    // A value the box being typed into refuses keeps the editor.
    if (!TypedTaken()) return false;
    GrdSync();
    CntSegs();
    if (m_deck.Held()) {
        // Handed on, every card is judged by the check, and the cards the
        // save's own question names (copies written out, a count the
        // auto-segmentation set) are named with them.
        std::vector<std::string> lines;
        WriteLines([&lines](const std::string& line) {
            lines.push_back(line);
            return true;
        });
        if (!HandOverAccepted(m_handOver, lines, [this] { return HandOverNamed(); }, "Zemio")) return false;
    }
    return WriteDeck(EditorDeckPath());
}

std::vector<std::string> Cad::HandOverNamed() const {
    std::vector<std::string> named = m_deck.Moved(m_comment, false);
    // The two lists are joined without repeats: A, B moved and B, C named give A, B, C.
    for (const std::string& card : m_deck.Named(m_comment))
        if (std::find(named.begin(), named.end(), card) == named.end()) named.push_back(card);
    return named;
}

bool Cad::TypedTaken() {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == Pic || !isAncestorOf(focus) || !Pic->isVisible()) return true;
    // Taking the focus away makes the box emit editingFinished, and its handler sets the focus
    // back when it refuses the text. If the focus is still on the picture afterwards, the value
    // was taken. The test above returns early when no box of this window has the focus or the
    // picture is hidden and cannot take it.
    Pic->setFocus();
    return QApplication::focusWidget() == Pic;
}

// ---- picking and dragging ----

// The pointer shape the hit tests chose: over an end, over a wire, while
// dragging, or the arrow.
void Cad::ShowCursor() {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (m_core.Cursor) {
        case 2:
            shape = Qt::CrossCursor;
            break;
        case 5:
            shape = Qt::SizeAllCursor;
            break;
        case 6:
            shape = Qt::SizeBDiagCursor;
            break;
        case 10:
            shape = Qt::UpArrowCursor;
            break;
        default:
            break;
    }
    if (Pic->cursor().shape() != shape) Pic->setCursor(shape);
}

Cad::Then Cad::Press() {
    // Tells Repair that the press has been handled, so the drags that follow pass through
    // unchanged.
    m_leftHeld = true;
    if (m_core.EditAct == 1) return AddPress();
    // m_hitPart comes from the last hover: with nothing under the pointer the press looks for
    // something to pick, otherwise it takes hold of what is already chosen.
    if (m_hitPart == 0) {
        const Then then = Pick();
        ShowCursor();
        return then;
    }
    Grab();
    ShowCursor();
    return Then::Wait;
}

Cad::Then Cad::Pick() {
    CadCore& c = m_core;
    bool hit = false, found = false;
    int wire = 0, seg = 0;
    for (int i = 1; i <= WirCnt && !hit; ++i) {
        int s = 0;
        // The first wire under the pointer wins when wires are picked. For sources, loads and
        // lines, a wire whose segment carries none is passed over and the search goes on.
        if (c.PickWire(i, s, kPickTol, false) <= 0) continue;
        // References count the segments over all the wires of the tag.
        const int tag = WireTab.Tag[i], ts = TagSegOf(i, s);
        switch (c.ObjType) {
            case 1:
                c.CurWire = i;
                c.CurSeg = s;
                m_hitPart = 3;
                if (c.MouseShift == 0) c.SetCon(0, 0);
                ++c.SelCount;
                c.WireSel[i] = 3;
                hit = true;
                continue;
            case 2:
                // Counts down, so of two sources on the same segment the one added last is picked.
                for (int k = SrcCnt; k >= 1 && !found; --k)
                    if (SrcTab.Tag[k] == tag && SrcTab.Seg[k] == ts) {
                        c.CurSrc = k;
                        found = true;
                    }
                break;
            case 3: {
                int exact = 0, wholeWire = 0, wholeAll = 0;
                for (int k = LdCnt; k >= 1; --k) {
                    // A load on the very segment goes before one on the whole wire, and that
                    // before one on the whole structure. With load 1 on everything and load 2 on
                    // segment 4 of tag 3, a press on that segment picks 2 and a press elsewhere
                    // picks 1.
                    if (LoadTab.Tag[k] == tag && LoadTab.Seg1[k] <= ts && ts <= LoadTab.Seg2[k] && !exact)
                        exact = k;
                    if (LoadTab.Tag[k] == tag && LoadTab.Seg1[k] < 1) wholeWire = k;
                    if (LoadTab.Tag[k] < 1 && LoadTab.Seg1[k] < 1) wholeAll = k;
                }
                const int chosen = exact ? exact : wholeWire ? wholeWire : wholeAll;
                if (chosen) {
                    c.CurLoad = chosen;
                    found = true;
                }
                break;
            }
            case 4:
                for (int k = TlCnt; k >= 1 && !found; --k) {
                    if (TlTab.Tag1[k] == tag && TlTab.Seg1[k] == ts)
                        c.LineEnd = 1;
                    else if (TlTab.Tag2[k] == tag && TlTab.Seg2[k] == ts)
                        c.LineEnd = 2;
                    else
                        continue;
                    c.CurLine = k;
                    found = true;
                }
                break;
            default:
                break;
        }
        if (found) {
            c.Cursor = 5;
            wire = i;
            seg = s;
            hit = true;
        }
    }
    // A line can also be picked away from its ends, on the stretch drawn between them. PickLine
    // then supplies the wire and segment along with the end.
    if (c.ObjType == 4 && !found)
        for (int k = TlCnt; k >= 1 && !found; --k) {
            const int r = c.PickLine(k, wire, seg, kPickTol);
            if (r > 0) {
                c.CurLine = k;
                c.LineEnd = r;
                found = hit = true;
            }
        }
    if (found) {
        c.CurWire = wire;
        c.CurSeg = seg;
        m_hitPart = 3;
    }
    // An empty spot starts a selection box in a plane view, but in 3D only with a shift key,
    // because a plain drag there turns the model.
    if (c.ObjType == 1 && !hit && (c.ViewPlane > 0 || c.MouseShift != 0)) {
        c.SetCon(0, 0);
        c.RubberBand = true;
        m_anchorX = c.MouseX;
        m_anchorY = c.MouseY;
        c.DragState = 1;
        return Then::Wait;
    }
    return Then::Redraw;
}

void Cad::Grab() {
    CadCore& c = m_core;
    c.Cursor = 2;
    m_anchorX = c.MouseX;
    m_anchorY = c.MouseY;
    if (c.ObjType == 1 && c.CurWire >= 1) {
        // Both ends as they were at the press. Drag and Release put them back before they move the
        // wire, so a move is measured from the anchor and the steps of a drag do not add up.
        m_copy1 = WirEnd(c.CurWire, 1);
        m_copy2 = WirEnd(c.CurWire, 2);
        if (c.SelCount > 1)
            c.KeepCon();
        else
            c.SetCon(c.CurWire, m_hitPart);
        const VecXYZ m = c.ScrToMod(c.MouseX, c.MouseY);
        c.DragEnd = VecLen(VecSub(m_copy1, m)) < VecLen(VecSub(m_copy2, m)) ? 1 : 2;
    } else if (c.ObjType == 4 && c.CurLine >= 1) {
        int w = 0, s = 0;
        CadCore::LineEndSeg(c.CurLine, c.LineEnd, w, s);
        // Segment s lies between points s - 1 and s. Drag draws a line from each of the two to the
        // pointer.
        m_linePt1 = SegPnt(w, s - 1);
        m_linePt2 = SegPnt(w, s);
    }
    // 0 means no drag, 1 a press without movement, 2 the first movement, whose redraw stores the
    // background, and above 2 that previews can be painted over it.
    c.DragState = 1;
}

Cad::Then Cad::Drag() {
    CadCore& c = m_core;
    if (c.EditAct == 0 && c.ViewPlane == 0 && c.MouseShift == 0 && m_hitPart == 0) {
        if (m_dragRotT != 0 || m_dragRotP != 0) {
            c.ViewTheta = std::max(-90, std::min(90, c.ViewTheta + m_dragRotT));
            c.ViewPhi += m_dragRotP % 360;
            // The turn has been used up; left in place, it would be applied again by a drag code
            // that brings no new one.
            m_dragRotT = m_dragRotP = 0;
            return Then::Redraw;
        }
        return c.DragState > 2 ? Then::Wait : Then::Redraw;
    }
    if (c.DragState == 0) return Then::Wait;
    if (c.DragState == 1) c.DragState = 2;
    m_preview.clear();
    if (m_shapeDrag) {
        SnappedPicture(c.MouseX, c.MouseY);
        constexpr long kRed = 0x0000FF;
        // Shapes 3 to 5 are round and previewed by their radius: a press at (0, 0) with the
        // pointer at (30, 40) gives 50. The others are previewed as a box between two corners.
        if (c.CreateShape >= 3) {
            m_preview.push_back(PictureItem(GeoItem::Circle, m_pressX, m_pressY,
                                            Hypot(c.MouseX - m_pressX, c.MouseY - m_pressY), kRed));
        } else {
            GeoItem box;
            box.kind = GeoItem::Box;
            box.x1 = m_pressX;
            box.y1 = m_pressY;
            box.x2 = c.MouseX;
            box.y2 = c.MouseY;
            box.colour = kRed;
            m_preview.push_back(box);
        }
    } else if (c.RubberBand && m_hitPart == 0) {
        GeoItem box;
        box.kind = GeoItem::Box;
        box.x1 = m_anchorX;
        box.y1 = m_anchorY;
        box.x2 = c.MouseX;
        box.y2 = c.MouseY;
        box.colour = kPreviewGrey;
        m_preview.push_back(box);
    } else if (c.ObjType == 1 && c.CurWire >= 1) {
        CadCore::SetEnd(m_copy1, c.CurWire, 1);
        CadCore::SetEnd(m_copy2, c.CurWire, 2);
        c.MoveSel(c.ScrToMod(m_anchorX, m_anchorY), c.ScrToMod(c.MouseX, c.MouseY), c.ViewPlane > 0, false,
                  &m_preview);
    } else if (c.ObjType == 2) {
        m_preview.push_back(PictureItem(GeoItem::Circle, c.MouseX, c.MouseY, 2.5, WinCol[3]));
    } else if (c.ObjType == 3) {
        m_preview.push_back(PictureItem(GeoItem::Box, c.MouseX, c.MouseY, 2.5, WinCol[5]));
    } else if (c.ObjType == 4) {
        const VecXYZ p = c.ScrToMod(c.MouseX, c.MouseY);
        c.Line3(m_preview, m_linePt1, p, WinCol[4]);
        c.Line3(m_preview, m_linePt2, p, WinCol[4]);
    }
    // The first movement asks for a full redraw to store the background. After that only the
    // preview is painted, which keeps a drag quick in a large model.
    if (c.DragState > 2) {
        PaintPreview();
        return Then::Wait;
    }
    return Then::Redraw;
}

Cad::Then Cad::Release() {
    CadCore& c = m_core;
    m_leftHeld = false;
    if (c.DragState == 0) return Then::Wait;
    if (c.EditAct == 1) return AddRelease();
    if (c.RubberBand) {
        c.RubberBand = false;
        // True when v lies between a and b in either order, so the box may be pulled in any
        // direction. With a = 10 and b = 0, 5 is below one limit only and counts as inside, while
        // 12 is below neither.
        const auto between = [](double v, double a, double b) { return (v < a) != (v < b); };
        int first = 0;
        bool currentInside = false;
        for (int i = 1; i <= WirCnt; ++i) {
            for (int e = 1; e <= 2; ++e) {
                double x = 0, y = 0;
                c.Project(WirEnd(i, e), x, y);
                // Each end inside the box adds its own bit, so a wire with one end inside is
                // marked at that end alone. Only wires with both ends inside are counted below.
                if (between(x, m_anchorX, c.MouseX) && between(y, m_anchorY, c.MouseY)) c.WireSel[i] |= e;
            }
            if (c.WireSel[i] == 3) {
                ++c.SelCount;
                if (!first) first = i;
                if (i == c.CurWire) currentInside = true;
            }
        }
        // The current wire stays current if the box holds it; otherwise the first wire inside
        // takes over, or 0 when there is none.
        if (!currentInside) c.CurWire = first;
    } else if (c.EditAct == 0 && c.CurWire > 0) {
        // The wire dragged comes back to where the press found it; a click
        // that moves and places nothing (a second click on the selected
        // wire) leaves the deck unchanged.
        if (c.ObjType == 1) {
            CadCore::SetEnd(m_copy1, c.CurWire, 1);
            CadCore::SetEnd(m_copy2, c.CurWire, 2);
        }
        // Taken after the ends are put back, so the changes made for the previews do not count.
        // The comparison at the end then marks the deck only if the release itself changed a row.
        const std::vector<CadDeck::Rows> before = EditedRows();
        const bool moved = Hypot(c.MouseX - m_anchorX, c.MouseY - m_anchorY) > 3;
        // More than 3 units count as a move. With grid snapping on in a plane view an unmoved wire
        // is acted on too, so a plain click can bring it onto the grid.
        const bool act = moved || (c.SnapGridOn && c.ViewPlane > 0);
        int w = 0, s = 0;
        const bool onSeg = c.ObjType >= 2 && c.ObjType <= 4 && c.SnapSeg(c.MouseX, c.MouseY, w, s) && act;
        switch (c.ObjType) {
            case 1:
                if (act &&
                    c.MoveSel(c.ScrToMod(m_anchorX, m_anchorY), c.ScrToMod(c.MouseX, c.MouseY), true, true))
                    und->setEnabled(true);
                // The wire has moved under the pointer, so what the pointer hits is worked out
                // anew for the next press.
                m_hitPart = c.PickWire(c.CurWire, c.CurSeg, kPickTol, true);
                break;
            case 2:
                if (onSeg && c.CurSrc >= 1) {
                    c.CurWire = w;
                    c.CurSeg = s;
                    SrcTab.Tag[c.CurSrc] = WireTab.Tag[w];
                    SrcTab.Seg[c.CurSrc] = TagSegOf(w, s);
                    MarkPlaced(CadDeck::kSources, c.CurSrc);
                }
                break;
            case 3:
                // A whole-structure or whole-wire load keeps its extent.
                if (onSeg && c.CurLoad >= 1) {
                    if (LoadTab.Tag[c.CurLoad] > 0) LoadTab.Tag[c.CurLoad] = WireTab.Tag[w];
                    if (LoadTab.Seg1[c.CurLoad] > 0) LoadTab.Seg1[c.CurLoad] = TagSegOf(w, s);
                    // The load ends up on a single segment: one on segments 3 to 6 of tag 2,
                    // dropped on segment 9 of tag 4, becomes tag 4, segments 9 to 9. Where Seg1 is
                    // 0, Seg2 becomes 0 as well.
                    LoadTab.Seg2[c.CurLoad] = LoadTab.Seg1[c.CurLoad];
                    MarkPlaced(CadDeck::kLoads, c.CurLoad);
                }
                break;
            case 4:
                if (onSeg && c.CurLine >= 1) {
                    MarkPlaced(CadDeck::kLines, c.CurLine);
                    if (c.LineEnd == 2) {
                        TlTab.Tag2[c.CurLine] = WireTab.Tag[w];
                        TlTab.Seg2[c.CurLine] = TagSegOf(w, s);
                    } else {
                        TlTab.Tag1[c.CurLine] = WireTab.Tag[w];
                        TlTab.Seg1[c.CurLine] = TagSegOf(w, s);
                    }
                }
                break;
            default:
                break;
        }
        if (EditedRows() != before) DeckDirty = -1;
    }
    c.DragState = 0;
    // Redraw switched this off during the drag. It goes on again so that later drawing is stored.
    Pic->SetAutoRedraw(true);
    ShowCursor();
    return Then::Redraw;
}

// The wire, source, load and line rows a drag in the picture edits.
std::vector<CadDeck::Rows> Cad::EditedRows() {
    std::vector<CadDeck::Rows> rows;
    for (const CadDeck::Kind kind : {CadDeck::kWires, CadDeck::kSources, CadDeck::kLoads, CadDeck::kLines})
        rows.push_back(CadRows(kind));
    return rows;
}

// ---- adding objects ----

// The picture point (x, y) snapped to a wire end or the grid, in place;
// returns the model point.
VecXYZ Cad::SnappedPicture(double& x, double& y) const {
    VecXYZ p = m_core.ScrToMod(x, y);
    // A wire end takes precedence; the grid is tried only when no end is near enough.
    if (!m_core.SnapWire(0, p)) m_core.SnapGrid(p);
    m_core.Project(p, x, y);
    return p;
}

Cad::Then Cad::AddPress() {
    CadCore& c = m_core;
    // One thousandth of a segment's length. At 29.98 MHz with 10 segments per half wave, the
    // wavelength is 10 m and a segment 0.5 m, which gives 0.0005 m.
    if (Tol == 9999 && Freq > 0) Tol = 299.8 / (Freq * SegsPerHalfWave * 2000);
    m_pressX = m_anchorX = c.MouseX;
    m_pressY = m_anchorY = c.MouseY;
    m_shapeDrag = false;
    if (c.CreateShape > 0) {
        c.SetCon(0, 0);
        m_shapeDrag = true;
        SnappedPicture(m_pressX, m_pressY);
        c.DragState = 1;
        return Then::Wait;
    }
    switch (c.ObjType) {
        case 1: {
            VecXYZ p = c.ScrToMod(c.MouseX, c.MouseY);
            if (!c.SnapWire(WirCnt + 1, p)) c.SnapGrid(p);
            // The new wire starts with both ends at the same point and is already counted in
            // WirCnt. End 2 is then marked as the one the drag moves, and AddRelease takes the
            // wire out again if it was not pulled out.
            if (!AddWires(c, p, p, 1, 0)) return Then::Redraw;
            c.CurWire = WirCnt;
            c.CurSeg = 1;
            m_hitPart = 2;
            c.SetCon(0, 0);
            c.WireSel[c.CurWire] = 2;
            c.DragEnd = 2;
            m_copy1 = m_copy2 = p;
            break;
        }
        case 2:
            if (!NewSource(SrcCnt + 1)) return Then::Redraw;
            c.CurWire = 0;
            // The row is filled but not counted yet: with 3 sources, CurSrc is 4 while SrcCnt
            // stays 3. AddRelease raises the count once the source lands on a segment. Loads and
            // lines work the same way.
            c.CurSrc = SrcCnt + 1;
            break;
        case 3:
            if (!NewLoad(LdCnt + 1)) return Then::Redraw;
            c.CurWire = 0;
            c.CurLoad = LdCnt + 1;
            break;
        case 4: {
            int w = 0, seg = 0;
            // A line has to begin on a segment. Elsewhere the press does nothing, and as DragState
            // stays 0 the movement and release that follow are ignored.
            if (!c.SnapSeg(c.MouseX, c.MouseY, w, seg)) return Then::Wait;
            if (!NewLine(TlCnt + 1, WireTab.Tag[w], TagSegOf(w, seg), RefImpedance)) return Then::Redraw;
            c.CurWire = 0;
            c.CurLine = TlCnt + 1;
            c.LineEnd = 2;
            m_linePt1 = SegPnt(w, seg - 1);
            m_linePt2 = SegPnt(w, seg);
            break;
        }
        default:
            break;
    }
    c.DragState = 1;
    return Then::Wait;
}

Cad::Then Cad::AddRelease() {
    CadCore& c = m_core;
    double radius = 0.001, answered = 0;
    // The radius is asked for at the start of a model only. The limit is 1 and not 0 because the
    // wire drawn by hand was already counted at the press.
    const bool ask = WirCnt <= 1 && !c.RubberBand && (m_shapeDrag || (c.ObjType == 1 && c.CurWire > 0));
    if (ask && !(m_shapeDrag && c.CreateShape == 2)) {
        answered = radius = AskRadius(radius);
        if (WirCnt == 1) WireTab.Rad[1] = radius;
    }
    if (m_shapeDrag) {
        double xe = c.MouseX, ye = c.MouseY;
        SnappedPicture(xe, ye);
        c.MouseX = xe;
        c.MouseY = ye;
        m_shapeDrag = false;
        const int added = DrawShape(c, c.CreateShape, m_pressX, m_pressY, xe, ye, answered);
        m_hitPart = added > 0 ? 3 : 0;
        // Back to Select after one shape, which also clears CreateShape; DrawShape above had to
        // read it first.
        CmdAct_Click(0);
    } else {
        DeckDirty = -1;
        const bool moved = Hypot(c.MouseX - m_pressX, c.MouseY - m_pressY) > 3;
        int w = 0, seg = 0;
        const bool placed =
            c.ObjType >= 2 && c.ObjType <= 4 && c.SnapSeg(c.MouseX, c.MouseY, w, seg) && moved;
        switch (c.ObjType) {
            case 1:
                if (c.CurWire < 1) break;
                CadCore::SetEnd(m_copy1, c.CurWire, 1);
                CadCore::SetEnd(m_copy2, c.CurWire, 2);
                if (moved &&
                    c.MoveSel(c.ScrToMod(m_pressX, m_pressY), c.ScrToMod(c.MouseX, c.MouseY), true, true)) {
                    c.WireSel[c.CurWire] = 3;
                } else {
                    // The wire was added last, so lowering the count removes it without shifting
                    // other rows.
                    --WirCnt;
                    c.CurWire = 0;
                    m_hitPart = 0;
                }
                break;
            case 2:
                if (placed) {
                    c.CurWire = w;
                    c.CurSeg = seg;
                    ++SrcCnt;
                    SrcTab.Tag[c.CurSrc] = WireTab.Tag[w];
                    SrcTab.Seg[c.CurSrc] = TagSegOf(w, seg);
                } else {
                    // Falls back to the last counted source, from 4 to 3 in a model of 3. The row
                    // filled at the press lies past the count and is overwritten by the next one.
                    --c.CurSrc;
                }
                break;
            case 3:
                if (placed) {
                    c.CurWire = w;
                    c.CurSeg = seg;
                    ++LdCnt;
                    if (LoadTab.Tag[c.CurLoad] != 0) LoadTab.Tag[c.CurLoad] = WireTab.Tag[w];
                    if (LoadTab.Seg1[c.CurLoad] != 0) LoadTab.Seg1[c.CurLoad] = TagSegOf(w, seg);
                    LoadTab.Seg2[c.CurLoad] = LoadTab.Seg1[c.CurLoad];
                } else {
                    --c.CurLoad;
                }
                break;
            case 4:
                if (placed) {
                    c.CurWire = w;
                    c.CurSeg = seg;
                    ++TlCnt;
                    TlTab.Tag2[c.CurLine] = WireTab.Tag[w];
                    TlTab.Seg2[c.CurLine] = TagSegOf(w, seg);
                } else {
                    --c.CurLine;
                }
                break;
            default:
                break;
        }
    }
    c.DragState = 0;
    Pic->SetAutoRedraw(true);
    ShowCursor();
    return Then::Redraw;
}

// Deletes the current source, load or line (wires: cut/delete); the item
// before it becomes current.
void Cad::DeleteItem() {
    platform::PumpEvents();
    CadCore& c = m_core;
    // Row cur of a table whose columns are given goes; the rows below move up.
    const auto drop = [](int& cur, int& count, auto&... columns) {
        if (cur < 1 || cur > count) return false;
        // A row is spread over parallel arrays, so each column of the table must be passed, or the
        // one left out would slip against the rest. Deleting row 2 of 4 moves rows 3 and 4 to 2
        // and 3, leaves a count of 3 and makes row 1 current; deleting row 1 leaves 0, no current
        // row.
        for (int i = cur; i < count; ++i) ((columns[i] = columns[i + 1]), ...);
        --cur;
        --count;
        return true;
    };
    bool dropped = false;
    switch (c.ObjType) {
        case 1:
            if (CutWires(c)) udel->setEnabled(true);
            return;
        case 2:
            // Has to come before drop, which lowers CurSrc and so loses the number of the deleted
            // row.
            PlacedRowDropped(CadDeck::kSources, c.CurSrc);
            dropped = drop(c.CurSrc, SrcCnt, SrcTab.Type, SrcTab.Tag, SrcTab.Seg, SrcTab.VRe, SrcTab.VIm);
            break;
        case 3:
            PlacedRowDropped(CadDeck::kLoads, c.CurLoad);
            dropped = drop(c.CurLoad, LdCnt, LoadTab.Type, LoadTab.Tag, LoadTab.Seg1, LoadTab.Seg2,
                           LoadTab.V1, LoadTab.V2, LoadTab.V3);
            break;
        case 4:
            PlacedRowDropped(CadDeck::kLines, c.CurLine);
            dropped = drop(c.CurLine, TlCnt, TlTab.Z0, TlTab.Tag1, TlTab.Seg1, TlTab.Tag2, TlTab.Seg2,
                           TlTab.Len, TlTab.Shunt);
            break;
        default:
            return;
    }
    if (!dropped) return;
    DeckDirty = -1;
}
