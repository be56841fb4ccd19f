/*
 * Builds the window of the 3D viewer and links its controls to the drawing code. Handlers draw
 * nothing themselves: they set shared values such as CurPat, ScaleK and CurLogK, then leave a code
 * in KeyQueue[0] or post a command, and mouse drags leave their steps in DragRot, DragPan and
 * DragZoom. ToRecord copies the controls into the shared Ctl3D record, and FromRecord takes back
 * the part that the record's user may change. RefillLists sets up the lists for the results at
 * hand, and Layout shares the window between the picture and the column of frames.
 */
#include "view3d/Frm3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "model/DeckView.h"
#include "model/SegCheck.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/gl/GlDevice.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Twips.h"
#include "run/Results.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/WinPos.h"
#include "view3d/Render3D.h"
#include "view3d/View3D.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/ViewState.h"
#include "views/geometry/G.h"
#include "views/pattern/NearLimits.h"
#include "views/pattern/P.h"

namespace {

using platform::Ctl;

// The window's own code: the base class gets it, ActWin is compared with it, and a press on the
// picture or a resize sends it on.
constexpr int kCode = 120;
// The code that asks for a rebuild. KeyQueue[0] is a single slot, so writing it replaces a code
// still waiting there.
constexpr int kRebuild = 13;
constexpr int kMinSize = 2000;  // twips, either way
// The column's frames are laid out for kDesignColumn twips and spread over
// kColumn, so that every caption shows whole in this system's fonts.
constexpr int kDesignColumn = 1215, kColumn = 1830;
constexpr int kColumnGap = 105;   // twips between the picture's edge and the column
constexpr int kPictureGap = 225;  // twips of the width that are neither picture nor column

// Name, kind, place in twips, text and parent frame; a child's place counts from its frame. The
// names must match the Control lookups in the constructor, and "|" separates the entries of a drop
// list. CmbGeo, CmbPat and CmbCol are empty here because RefillLists fills them.
const platform::ControlRow kControls[] = {
    {"Fra1", Ctl::Frame, {6120, 0, 1215, 4455}},
    {"LabAxis", Ctl::Label, {120, 180, 300, 255}, "Axis", "Fra1"},
    {"TxtAxis", Ctl::Label, {420, 180, 435, 255}, "", "Fra1"},
    {"LabMtr", Ctl::Label, {900, 180, 300, 255}, "mtr", "Fra1"},
    {"LabThe", Ctl::Label, {120, 480, 500, 255}, "Theta", "Fra1"},
    {"TxtThe", Ctl::Label, {120, 720, 435, 255}, "", "Fra1"},
    {"LabPhi", Ctl::Label, {660, 480, 500, 255}, "Phi", "Fra1"},
    {"TxtPhi", Ctl::Label, {660, 720, 435, 255}, "", "Fra1"},
    {"CmdZdn", Ctl::Button, {120, 1080, 255, 255}, "<", "Fra1"},
    {"Label5", Ctl::Label, {420, 1080, 420, 255}, "zoom", "Fra1"},
    {"CmdZup", Ctl::Button, {840, 1080, 255, 255}, ">", "Fra1"},
    {"CmdIden", Ctl::Button, {120, 1440, 495, 255}, "Ident", "Fra1"},
    {"CmdHome", Ctl::Button, {660, 1440, 435, 255}, "Res", "Fra1"},
    {"CmdRot", Ctl::Button, {120, 1740, 495, 255}, "Rotc", "Fra1"},
    {"CmdMat", Ctl::Button, {660, 1740, 435, 255}, "Col", "Fra1"},
    {"ChkRad", Ctl::Check, {120, 2100, 1000, 255}, "True Rad.", "Fra1"},
    {"ScrRad", Ctl::HScroll, {120, 2400, 975, 195}, "", "Fra1"},
    {"Line1", Ctl::Rule, {60, 2700, 1080, 15}, "", "Fra1"},
    {"ChkAxis", Ctl::Check, {120, 2820, 1000, 255}, "Axis", "Fra1"},
    {"ChkGnd", Ctl::Check, {120, 3060, 1000, 255}, "Ground", "Fra1"},
    {"CmbGeo", Ctl::DropList, {120, 3300, 1035, 315}, "", "Fra1"},
    {"CmbPat", Ctl::DropList, {120, 3660, 1035, 315}, "", "Fra1"},
    {"CmbCol", Ctl::DropList, {120, 4020, 1035, 315}, "", "Fra1"},
    {"FraFar", Ctl::Frame, {6120, 4440, 1215, 915}},
    {"ChkLog", Ctl::Check, {60, 180, 1100, 255}, "ARRL style", "FraFar"},
    {"CmbFil", Ctl::DropList, {120, 480, 1035, 315}, "Magnitude|Tilt/Phase|Axial ratio|Sense", "FraFar"},
    {"FraNEH", Ctl::Frame, {7440, 4440, 1215, 1875}},
    {"CmbPlane", Ctl::DropList, {120, 180, 1035, 315}, "XY plane|XZ-plane|YZ-plane", "FraNEH"},
    {"LabPos", Ctl::Label, {120, 600, 450, 255}, "Pos:", "FraNEH"},
    {"TxtPos", Ctl::Label, {600, 600, 555, 255}, "", "FraNEH"},
    {"ScrPos", Ctl::HScroll, {120, 900, 975, 195}, "", "FraNEH"},
    {"Label1", Ctl::Label, {120, 1260, 450, 255}, "Logf", "FraNEH"},
    {"CmdDel", Ctl::Button, {600, 1200, 555, 255}, "Maxi.", "FraNEH"},
    {"ScrLog", Ctl::HScroll, {120, 1560, 975, 195}, "", "FraNEH"},
    {"FraCur", Ctl::Frame, {8700, 4440, 1215, 1095}},
    {"CmbCur", Ctl::DropList, {120, 180, 1035, 315}, "Magnitude|Phase|Both|Magn-color|Phase-color", "FraCur"},
    {"Label3", Ctl::Label, {180, 540, 900, 255}, "Log-factor", "FraCur"},
    {"ScrLogi", Ctl::HScroll, {120, 780, 975, 195}, "", "FraCur"},
    {"FraQA", Ctl::Frame, {6120, 6420, 1215, 1215}},
    {"Label4", Ctl::Label, {120, 150, 900, 200}, "Quality", "FraQA"},
    {"ScrQA", Ctl::HScroll, {120, 360, 975, 195}, "", "FraQA"},
    {"LabFPS", Ctl::Label, {120, 600, 330, 255}, "FPS", "FraQA"},
    {"TxtFPS", Ctl::Label, {120, 840, 330, 255}, "", "FraQA"},
    {"Label2", Ctl::Label, {480, 600, 500, 255}, "Tri's", "FraQA"},
    {"TxtTri", Ctl::Label, {480, 840, 615, 255}, "", "FraQA"},
};

const platform::TwipsRect kPicPlace{60, 60, 6000, 7560};

// The range goes first, since Qt clamps a value to the range in force when it is set.
void SetRange(QScrollBar* bar, int min, int max, int value) {
    bar->setRange(min, max);
    bar->setValue(value);
}

ListCtl ListOf(const QComboBox* box) { return {box->currentIndex(), box->count(), box->isEnabled()}; }

ScrollCtl ScrollOf(const QScrollBar* bar) {
    return {bar->minimum(), bar->maximum(), bar->value(), bar->singleStep(), bar->isEnabled()};
}

// Writes a list's index from code (its handler runs, as a click would).
void SetIndex(QComboBox* box, int index) {
    // An index outside the list, -1 included, is ignored. Qt signals only a change, so setting the
    // index a list already has runs no handler.
    if (index >= 0 && index < box->count()) box->setCurrentIndex(index);
}

}  // namespace

// The order matters: Build makes the controls, the lookups fetch them, the start values are set,
// and Connect comes last so that those start values run no handler.
Frm3D::Frm3D() : SingleWindow(kCode, QStringLiteral("Viewer (F9)"), {0, 0, 9930, 7770}) {
    SetFormFont(QStringLiteral("MS Sans Serif"), 8.25);
    Build(kControls);
    Fra1 = Control<QGroupBox>("Fra1");
    FraFar = Control<QGroupBox>("FraFar");
    FraNEH = Control<QGroupBox>("FraNEH");
    FraCur = Control<QGroupBox>("FraCur");
    FraQA = Control<QGroupBox>("FraQA");
    for (QGroupBox* frame : {Fra1, FraFar, FraNEH, FraCur, FraQA}) Spread(frame, kDesignColumn, kColumn);
    LabAxis = Control<QLabel>("LabAxis");
    TxtAxis = Control<QLabel>("TxtAxis");
    LabMtr = Control<QLabel>("LabMtr");
    LabThe = Control<QLabel>("LabThe");
    TxtThe = Control<QLabel>("TxtThe");
    LabPhi = Control<QLabel>("LabPhi");
    TxtPhi = Control<QLabel>("TxtPhi");
    TxtPos = Control<QLabel>("TxtPos");
    TxtFPS = Control<QLabel>("TxtFPS");
    TxtTri = Control<QLabel>("TxtTri");
    for (QLabel* box : {TxtAxis, TxtThe, TxtPhi, TxtPos, TxtFPS, TxtTri}) box->setFrameShape(QFrame::Box);
    CmdZdn = Control<QPushButton>("CmdZdn");
    CmdZup = Control<QPushButton>("CmdZup");
    for (QPushButton* b : {CmdZdn, CmdZup}) {
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
    }
    CmdIden = Control<QPushButton>("CmdIden");
    CmdHome = Control<QPushButton>("CmdHome");
    CmdRot = Control<QPushButton>("CmdRot");
    CmdMat = Control<QPushButton>("CmdMat");
    CmdDel = Control<QPushButton>("CmdDel");
    ChkRad = Control<QCheckBox>("ChkRad");
    ChkAxis = Control<QCheckBox>("ChkAxis");
    ChkGnd = Control<QCheckBox>("ChkGnd");
    ChkLog = Control<QCheckBox>("ChkLog");
    ScrRad = Control<QScrollBar>("ScrRad");
    ScrPos = Control<QScrollBar>("ScrPos");
    ScrLog = Control<QScrollBar>("ScrLog");
    ScrLogi = Control<QScrollBar>("ScrLogi");
    ScrQA = Control<QScrollBar>("ScrQA");
    CmbGeo = Control<QComboBox>("CmbGeo");
    CmbPat = Control<QComboBox>("CmbPat");
    CmbCol = Control<QComboBox>("CmbCol");
    CmbFil = Control<QComboBox>("CmbFil");
    CmbPlane = Control<QComboBox>("CmbPlane");
    CmbCur = Control<QComboBox>("CmbCur");
    ChkAxis->setChecked(true);
    ChkGnd->setChecked(true);
    SetRange(ScrRad, 0, 2, 1);
    SetRange(ScrPos, 0, 2, 1);
    SetRange(ScrLog, 1, 5, 1);
    SetRange(ScrLogi, 1, 5, 1);
    SetRange(ScrQA, 0, 2, 1);
    // Qt's default page step of 10 would throw these short bars from one end to the other on a
    // click beside the thumb.
    for (QScrollBar* bar : {ScrRad, ScrPos, ScrLog, ScrLogi, ScrQA}) bar->setPageStep(1);
    FraFar->hide();
    FraNEH->hide();
    FraCur->hide();

    // OpenGL only where a context can be made: elsewhere (the offscreen
    // platform) making one would crash, and the viewer says it is not
    // available instead.
    if (platform::gl::ProbeGl().ok) {
        m_view = new platform::gl::GlView(Client());
        Pic3D = m_view;
    } else {
        // A plain widget stands in for the GL view, so code that moves, focuses or measures Pic3D
        // needs no case of its own.
        Pic3D = new QWidget(Client());
    }
    platform::MoveTwips(Pic3D, kPicPlace);
    // (The picture's events reach eventFilter as the form's filter on the
    // application sees them, once: a filter on the picture as well would
    // preview each key twice, and the loop act on it twice.)
    Pic3D->lower();
    Connect();
}

// Handlers that check ActWin ignore changes made while another window is the active one; the
// others act at any time.
void Frm3D::Connect() {
    auto rebuild = [this] { Rebuild(); };
    connect(ChkAxis, &QCheckBox::toggled, this, rebuild);
    connect(ChkGnd, &QCheckBox::toggled, this, rebuild);
    connect(CmbCur, &QComboBox::currentIndexChanged, this, rebuild);
    connect(ScrPos, &QScrollBar::valueChanged, this, rebuild);
    connect(ScrQA, &QScrollBar::valueChanged, this, rebuild);
    connect(ChkLog, &QCheckBox::toggled, this, [this] { ChkLogClick(); });
    connect(ChkRad, &QCheckBox::toggled, this, [this](bool on) {
        ScrRad->setEnabled(on);
        Rebuild();
    });
    connect(ScrRad, &QScrollBar::valueChanged, this, [this](int value) {
        ChkRad->setText(value > ScrRad->minimum() ? QStringLiteral("Rel.rad.") : QStringLiteral("True rad."));
        Rebuild();
    });
    connect(ScrLogi, &QScrollBar::valueChanged, this, [this](int value) {
        // Positions 1 to 5 give 0.5 down to 0.1, so moving the bar to the right lowers the factor.
        // NfLogK below follows the same rule.
        CurLogK = (6 - value) / 10.0;
        Rebuild();
    });
    connect(ScrLog, &QScrollBar::valueChanged, this, [this](int value) {
        NfLogK = (6 - value) / 10.0;
        Rebuild();
    });
    connect(CmbCol, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (ActWin != kCode) return;
        // CurPat counts from 1, the list from 0.
        CurPat = index + 1;
        if (PatKind != 1 && CmpPatCnt == 0) {
            // Columns 1 to 3 want the box ticked, 4 and 5 want it clear. ScaleK must be worked out
            // again in either case, but a box already in the wanted state sends no signal, so
            // ChkLogClick is then called directly.
            const bool tick = CurPat <= 3;
            if (ChkLog->isChecked() == tick)
                ChkLogClick();
            else
                ChkLog->setChecked(tick);  // its handler runs
        }
        Rebuild();
    });
    connect(CmbFil, &QComboBox::currentIndexChanged, this, [this](int index) {
        KeyQueue[0] = kRebuild;
        // With PatKind 1 only the first two entries can be chosen. Setting index 0 runs this
        // handler again, and that inner call moves the focus, so the outer one just returns.
        if (PatKind == 1 && index > 1) {
            CmbFil->setCurrentIndex(0);
            return;
        }
        // A filter other than the first needs the "Multi-color" pattern, entry 2. The handler of
        // CmbPat clears the filter for every entry except 2, so the two lists settle instead of
        // calling each other in a circle.
        if (index > 0) SetIndex(CmbPat, 2);
        FocusPicture();
    });
    connect(CmbGeo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (ActWin != kCode) return;
        // Entry 7, "Junctions", is in the list only when RefillLists found OutLoaded at -1; its
        // check runs before the rebuild is asked for.
        if (index == 7) SegCheck(7);
        // Only entry 5, "Currents", keeps the choice in CmbCur; any other puts it back to
        // "Magnitude".
        if (index != 5) SetIndex(CmbCur, 0);
        IdentNr = 0;
        Rebuild();
    });
    connect(CmbPat, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (ActWin != kCode) return;
        if (index != 2) SetIndex(CmbFil, 0);
        Rebuild();
    });
    connect(CmbPlane, &QComboBox::currentIndexChanged, this, [this] {
        if (ActWin == kCode) Rebuild();
    });
    // Makes a click handler for one code. The code is captured by value because the parameter is
    // gone by the time the button is clicked.
    auto write = [this](int code) {
        return [this, code] {
            KeyQueue[0] = code;
            FocusPicture();
        };
    };
    connect(CmdDel, &QPushButton::clicked, this, write(46));
    connect(CmdHome, &QPushButton::clicked, this, write(36));
    connect(CmdRot, &QPushButton::clicked, this, write(836));
    connect(CmdIden, &QPushButton::clicked, this, [] { PostCmd(191); });
    connect(CmdZdn, &QPushButton::clicked, this, [] { PostCmd(34); });
    connect(CmdZup, &QPushButton::clicked, this, [] { PostCmd(33); });
    connect(CmdMat, &QPushButton::clicked, this, [] {
        platform::MsgBox(
            "Use Ctrl+Q to change color settings,\nUse Alt+0 to Alt+9 to change color scheme,\n\nUse F1 to "
            "get "
            "additional Help-info.");
    });
}

// Only asks for a rebuild; the drawing happens later, when the code in KeyQueue[0] is taken up.
void Frm3D::Rebuild() {
    KeyQueue[0] = kRebuild;
    FocusPicture();
}

void Frm3D::FocusPicture() {
    if (isVisible()) Pic3D->setFocus();
}

// ScaleK is set even while another window is active; only the rebuild depends on ActWin. With the
// box ticked, PatKind 0 and CurPat 2 give 0.89, CurPat 4 gives 0.2; with it clear the result is
// 0.5 whatever the pattern.
void Frm3D::ChkLogClick() {
    if (ChkLog->isChecked())
        ScaleK = (PatKind == 1 || CurPat > 3) ? 0.2 : 0.89;
    else
        ScaleK = 0.5;
    if (ActWin == kCode) {
        FocusPicture();
        KeyQueue[0] = kRebuild;
    }
}

// Switches between two entries: from a it goes to b, from anywhere else to a. With a = 0 and b =
// 1, index 0 becomes 1, while 1 and 3 both become 0. A disabled list or an entry beyond its end
// changes nothing.
void Frm3D::SetCmb(QComboBox* box, int a, int b) {
    if (!box->isEnabled()) return;
    const int to = box->currentIndex() == a ? b : a;
    if (to < box->count()) box->setCurrentIndex(to);
}

// Takes a snapshot of the controls, so that code working on Ctl3D needs no widgets. Lists are
// stored with index, count and enabled state, bars with range, value and step.
void Frm3D::ToRecord() {
    Ctl3D.CmbGeo = ListOf(CmbGeo);
    Ctl3D.CmbCur = ListOf(CmbCur);
    Ctl3D.CmbPat = ListOf(CmbPat);
    Ctl3D.CmbCol = ListOf(CmbCol);
    Ctl3D.CmbFil = ListOf(CmbFil);
    Ctl3D.CmbPlane = ListOf(CmbPlane);
    Ctl3D.ChkAxis = ChkAxis->isChecked();
    Ctl3D.ChkGnd = ChkGnd->isChecked();
    Ctl3D.ChkGndEnabled = ChkGnd->isEnabled();
    Ctl3D.ChkLog = ChkLog->isChecked();
    Ctl3D.ChkRad = ChkRad->isChecked();
    Ctl3D.ChkRadCaption = ChkRad->text().toStdString();
    Ctl3D.ScrRad = ScrollOf(ScrRad);
    // A range the builder must set up again is kept as a negative minimum.
    if (m_radRangeReset) Ctl3D.ScrRad.Min = -1;
    Ctl3D.ScrQA = ScrollOf(ScrQA);
    Ctl3D.ScrPos = ScrollOf(ScrPos);
    Ctl3D.ScrLog = ScrollOf(ScrLog);
    Ctl3D.ScrLogi = ScrollOf(ScrLogi);
    Ctl3D.TxtPos = TxtPos->text().toStdString();
    Ctl3D.PicWidth = Pic3D->width();
    Ctl3D.PicHeight = Pic3D->height();
    Ctl3D.IdentNr = IdentNr;
    Ctl3D.CurLogK = CurLogK;
}

// Sets fewer controls than ToRecord reads. Signals are not blocked, so a value that differs from
// the control's runs its handler and asks for a rebuild, while an equal value runs nothing.
void Frm3D::FromRecord() {
    ChkGnd->setEnabled(Ctl3D.ChkGndEnabled);
    if (ChkRad->isChecked() != Ctl3D.ChkRad) ChkRad->setChecked(Ctl3D.ChkRad);
    const ScrollCtl& rad = Ctl3D.ScrRad;
    // A negative minimum means the range has not been set up yet; the bar and m_radRangeReset then
    // stay as they are, and the next ToRecord passes the request on again.
    if (rad.Min >= 0) {
        m_radRangeReset = false;
        ScrRad->setRange(rad.Min, std::max(rad.Min, rad.Max));
        ScrRad->setValue(rad.Value);
        ScrRad->setSingleStep(rad.SmallChange);
    }
    // Must follow the setting of ChkRad, whose handler also enables or disables this bar; the
    // record has the last word.
    ScrRad->setEnabled(rad.Enabled);
    ScrQA->setValue(Ctl3D.ScrQA.Value);
    // The range goes before the value, or the value would be clamped to the old range. A maximum
    // below the minimum leaves a single position: 1 and 0 become 1 to 1.
    ScrPos->setRange(Ctl3D.ScrPos.Min, std::max(Ctl3D.ScrPos.Min, Ctl3D.ScrPos.Max));
    ScrPos->setValue(Ctl3D.ScrPos.Value);
    TxtPos->setText(QString::fromStdString(Ctl3D.TxtPos));
}

// Fills the structure, pattern and column lists to suit the loaded results, then chooses their
// entries. With optimizerCall set, the pattern choice survives the refill; otherwise it returns to
// "Hide patt.".
void Frm3D::RefillLists(bool optimizerCall) {
    const QString caption =
        QStringLiteral("Viewer (F9)     [ ") + QString::fromStdString(WithRun(DeckView.TxtFile)) + " ]";
    setWindowTitle(caption);
    // Emptying and filling a list is no choice of the user: its handler
    // runs only for the index set at the end.
    QSignalBlocker geo(CmbGeo), pat(CmbPat), col(CmbCol);
    CmbGeo->clear();
    CmbGeo->addItems({"Hide struct.", "Structure", "Wire-LD5", "Err/warn's"});
    if (OutLoaded == -1)
        CmbGeo->addItems({"Segments", "Currents", "open Ends", "Junctions"});
    else
        CmbGeo->addItem("Wires");
    CmbGeo->setEnabled(true);
    const bool near = PatKind < 0;
    // Read before clear(), which loses the index.
    const int patIndex = CmbPat->currentIndex();
    CmbPat->setEnabled(PntCnt > 0);
    CmbPat->clear();
    CmbPat->addItems({"Hide patt.", "Pattern", "Multi-color", "Transparent"});
    if (near)
        CmbPat->addItem("Flat-view");
    else
        CmbPat->addItems({"2D-slice", "2D Mult-col"});
    // The old index is kept only if the new list still has it: 5, "2D Mult-col", has no place
    // among the five near-field entries and falls back to 0.
    const int patChoice = optimizerCall && patIndex >= 0 && patIndex < CmbPat->count() ? patIndex : 0;
    CmbCol->setEnabled(PntCnt > 0);
    CmbCol->clear();
    if (near) {
        const QString field = PatKind == -2 ? "H-" : "E-";
        for (const char* part : {"(x) fld", "(y) fld", "(z) fld", "tot fld"}) CmbCol->addItem(field + part);
    } else if (CmpPatCnt > 0 && P::IfLoaded()) {
        // When patterns are being compared, the column list names them, at most five, from the
        // texts of the pattern window. If that window is not loaded, the ordinary captions are
        // used.
        for (int i = 0; i < CmpPatCnt && i < 5; ++i) CmbCol->addItem(P::IfLoaded()->txtMin[i]->text());
    } else {
        const auto& captions = PatColText[PatKind == 1 ? 1 : 0];
        for (int i = 1; i <= 5; ++i) CmbCol->addItem(QString::fromStdString(captions[i]));
    }
    // Qt selects entry 0 by itself when an empty list is filled. Going back to -1 while signals
    // are still blocked makes each choice below a real change, entry 0 included, so that its
    // handler runs.
    CmbGeo->setCurrentIndex(-1);
    CmbPat->setCurrentIndex(-1);
    CmbCol->setCurrentIndex(-1);
    geo.unblock();
    pat.unblock();
    col.unblock();
    SetIndex(CmbGeo, 1);
    SetIndex(CmbPat, patChoice);
    SetIndex(CmbCol, CurPat - 1);
    if (near) {
        // Starts with the plane across the axis that has the fewest points; count i belongs to
        // entry 2 - i. Counts of 21, 1 and 21 first choose entry 2, then entry 1, "XZ-plane", and
        // stay there. Among equal counts the first wins.
        int best = 999999;
        for (int i = 0; i < 3; ++i) {
            const int count = static_cast<int>(std::lround(std::atof(DeckView.txtCount[i].c_str())));
            if (count < best) {
                best = count;
                SetIndex(CmbPlane, 2 - i);
            }
        }
    }
    SetIndex(CmbCur, 0);
}

void Frm3D::Form_Load() {
    const QRect screenRect = screen()->geometry();
    const int screenWidth = platform::PixelsToTwips(screenRect.width());
    // The height is 0.65 of the screen's width, at most 11000 twips: a screen 15360 twips wide
    // gives 9984. The width is less by the caption's height, and the left edge is worked out so
    // that the window ends at the screen's right edge.
    const int height = static_cast<int>(std::lround(std::min(0.65 * screenWidth, 11000.0)));
    const int width = height - WinMetrics.CaptionHeight;
    GetPos(kCode, this, height, width, 0, screenWidth - width);
    View3DReset = -1;
}

void Frm3D::Form_Unload() {
    SingleWindow::Form_Unload();
    // The GL objects go with the widget: the next F9 starts the view again.
    ReleaseD3D();
}

void Frm3D::resizeEvent(QResizeEvent* event) {
    SingleWindow::resizeEvent(event);
    Layout();
}

// Runs on every resize. A minimised window keeps its layout, as its size then says nothing about
// the picture.
void Frm3D::Layout() {
    if (WindowState() == Minimized) return;
    if (Width() < kMinSize || Height() < kMinSize) {
        // Growing the window brings a new resize event, which does the layout at the allowed size;
        // hence the return.
        Move(Left(), Top(), std::max(kMinSize, Width()), std::max(kMinSize, Height()));
        return;
    }
    const int inner = ScaleHeight(), wide = ScaleWidth();
    // With an inner width of 9930 twips the picture is 7875 wide and ends at 7935, and PlaceColumn
    // starts the column at 7995. Both places use kColumn, so they must change together.
    platform::MoveTwips(Pic3D, {kPicPlace.left, kPicPlace.top, wide - kColumn - kPictureGap, inner - 120});
    PlaceColumn();
    // Resize events that come before the window is shown post nothing.
    if (isVisible()) PostCmd(kCode);
}

// Stacks the frames from the top; a hidden frame is moved too but takes up no height. It relies on
// the picture's place, so Layout moves the picture first.
void Frm3D::PlaceColumn() {
    const int left = platform::TwipsToPixels(ScaleWidth() - kColumn - kColumnGap);
    Fra1->move(left, 0);
    // QRect::bottom() is the last pixel row inside the rectangle, so the next free row is one
    // further.
    int top = Fra1->geometry().bottom() + 1;
    for (QGroupBox* frame : {FraFar, FraNEH, FraCur}) {
        frame->move(left, top);
        // isHidden() gives the frame's own state. isVisible() would be false for all of them until
        // the window itself is shown.
        if (!frame->isHidden()) top += frame->height();
    }
    const int foot = Pic3D->geometry().bottom() + 1 - FraQA->height();
    // The quality frame lines up with the picture's lower edge unless the frames above reach
    // further down: with foot 420 and top 450 it goes to 450.
    FraQA->move(left, std::max(top, foot));
}

// Watches the picture's events without consuming them: each one still goes on to the base class.
bool Frm3D::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Pic3D) {
        const bool normal = WindowState() != Minimized;
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // The drag starts here, so the first move is measured from the point of the press.
                m_last = mouse->position().toPoint();
                // A press asks for the window's own code only when the slot is empty, so a waiting
                // code is not lost.
                if (normal && KeyQueue[0] == 0 && ActWin < kCode) KeyQueue[0] = kCode;
                break;
            }
            case QEvent::MouseMove:
                MouseDrag(static_cast<QMouseEvent*>(event));
                break;
            case QEvent::FocusIn:
                if (normal && !platform::LateActivation(*this))
                    ClaimControl(kCode, platform::ChosenByUser(*this));
                break;
            default:
                break;
        }
    }
    return SingleWindow::eventFilter(watched, event);
}

// Turns a mouse move into one step of rotation, shift or zoom. The left button alone rotates; the
// right button, or Ctrl as the only modifier with any button, shifts; other combinations, such as
// the middle button or Shift with the left, zoom.
void Frm3D::MouseDrag(QMouseEvent* event) {
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons == Qt::NoButton) return;
    const QPoint at = event->position().toPoint();
    // A move that finds no movement (a repeated report) must not cancel
    // the drag.
    if (at == m_last) return;
    // Other modifier bits, such as the keypad's, are masked out because the tests below compare
    // for equality.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (buttons == Qt::LeftButton && mods == Qt::NoModifier) {
        // Two pixels make one unit, the vertical part first: 10 pixels up and 6 to the right give
        // 5 and 3. lround rounds halves away from zero, so a single pixel still counts as 1. The
        // step is assigned, not added, and so replaces one not yet used.
        DragRot = {static_cast<int>(std::lround((m_last.y() - at.y()) / 2.0)),
                   static_cast<int>(std::lround((at.x() - m_last.x()) / 2.0))};
    } else if (mods == Qt::ControlModifier || buttons == Qt::RightButton) {
        // 27 pixels to the right give 0.2; upward is positive.
        DragPan = {(at.x() - m_last.x()) / 135.0f, (m_last.y() - at.y()) / 135.0f};
    } else {
        // Down and left count as positive and add up: 20 pixels down and 20 left give 1.0, while
        // 20 down and 20 right cancel out.
        DragZoom = (at.y() - m_last.y()) / 40.0f + (m_last.x() - at.x()) / 40.0f;
    }
    // Each step is measured from the previous move, not from the press.
    m_last = at;
}
