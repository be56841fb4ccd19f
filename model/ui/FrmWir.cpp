#include "model/ui/FrmWir.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "model/ReadInp.h"
#include "model/SegCheck.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/core/Keys.h"
#include "platform/ui/Grid.h"
#include "run/Results.h"
#include "shell/SrcGrid.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"

PickPoint MousePt;
int IdentNr = 0;

namespace {

FrmWir* g_frmWir = nullptr;

constexpr int kWidth = 4365;  // twips
constexpr int kHeight = 2220;
constexpr int kCurWidth = 1335;           // twips, the current's box as laid out
constexpr int kMouseDown = 1201;          // the picking window's mouse press
constexpr double kNowhere = 9999;         // a mouse position that reaches no wire
constexpr std::uint8_t kCheckBits = 127;  // bits 0..6
constexpr std::uint8_t kSegCheckBits = 3;
constexpr std::uint8_t kGeoCheckBits = 12;

using platform::Ctl;
const platform::ControlRow kControls[] = {
    {"Lab(0)", Ctl::Label, {120, 120, 375, 255}, "Wire"},
    {"TxtWir", Ctl::Label, {600, 120, 555, 255}, "9999"},
    {"Lab(1)", Ctl::Label, {1440, 120, 315, 255}, "Tag"},
    {"TxtTag", Ctl::Label, {1800, 120, 555, 255}, "9999"},
    {"LabSeg", Ctl::Label, {2760, 60, 435, 255}, "Segm"},
    {"TxtSeg", Ctl::Label, {3240, 60, 675, 255}, "9999"},
    {"LabCur", Ctl::Label, {2580, 360, 315, 255}, "Curr"},
    {"TxtCur", Ctl::Label, {2940, 360, kCurWidth, 255}, "1234 + j 1234 uA"},
    {"Label1", Ctl::Label, {900, 540, 1515, 195}, "X              Y            Z"},
    {"Lab(5)", Ctl::Label, {60, 780, 495, 255}, "End 1"},
    {"Txt1(0)", Ctl::Label, {540, 780, 735, 255}},
    {"Txt1(1)", Ctl::Label, {1320, 780, 735, 255}},
    {"Txt1(2)", Ctl::Label, {2100, 780, 735, 255}},
    {"Lab(2)", Ctl::Label, {2940, 780, 315, 255}, "Rad"},
    {"TxtRad", Ctl::Label, {3300, 780, 735, 255}},
    {"LabMm", Ctl::Label, {4080, 780, 255, 255}, "mm"},
    {"Lab(6)", Ctl::Label, {60, 1020, 495, 255}, "End 2"},
    {"Txt2(0)", Ctl::Label, {540, 1020, 735, 255}},
    {"Txt2(1)", Ctl::Label, {1320, 1020, 735, 255}},
    {"Txt2(2)", Ctl::Label, {2100, 1020, 735, 255}},
    {"Lab(3)", Ctl::Label, {2940, 1020, 375, 255}, "Len"},
    {"TxtLen", Ctl::Label, {3300, 1020, 735, 255}},
    {"LabMtr", Ctl::Label, {4080, 1020, 255, 255}, "mtr"},
    {"GrdDat", Ctl::Grid, {60, 1380, 4275, 795}},
    {"TxtErr", Ctl::MultiText, {60, 1380, 4275, 795}},
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The model's smallest dimension in metres: its thinnest radius or its
// shortest segment; 0 for a model without either.
double SmallestDimension() {
    double least = 0;
    const auto take = [&least](double d) {
        if (d > 0 && (least == 0 || d < least)) least = d;
    };
    for (int row = 1; row <= WirCnt; ++row) {
        take(WireTab.Rad[row]);
        take(WirLen(row) / std::max(1, WireTab.Segs[row]));
    }
    return least;
}

// A length in the user's unit, as every value field shows it. Lengths a
// millionth of the model's smallest dimension and below are rounding left
// over from the geometry (cos 90 degrees is not exactly 0) and show as 0.
QString Len(double metres, double smallest) {
    constexpr double kNoise = 1e-6;
    return Q(FmtNumNear(FromMtr(std::abs(metres) <= kNoise * smallest ? 0 : metres), 6));
}

// A value field: a bordered label in the window colour with centred text.
QLabel* ValueField(QLabel* label) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    return label;
}

// The segment's current in the unit of its own size (a two-character
// field): by the structure's largest current, -0.012 A read "-0" beside a
// 1 A feed. Empty when the listing held no currents.
QString CurrentText(int row) {
    if (CurMax <= 0) return {};
    double re = 0;
    double im = 0;
    ToRect(PowScale * WireTab.CurMag[row], WireTab.CurPha[row], re, im);
    return Q(CurrentStr(re, im, PolarNotation, 2));
}

}  // namespace

FrmWir::FrmWir() {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Wire/Segment info"));
    Build(kControls);
    for (const int i : {0, 1, 2, 3, 5, 6}) Lab[i] = Control<QLabel>(QStringLiteral("Lab(%1)").arg(i));
    TxtWir = ValueField(Control<QLabel>(QStringLiteral("TxtWir")));
    TxtTag = ValueField(Control<QLabel>(QStringLiteral("TxtTag")));
    LabSeg = Control<QLabel>(QStringLiteral("LabSeg"));
    TxtSeg = ValueField(Control<QLabel>(QStringLiteral("TxtSeg")));
    LabCur = Control<QLabel>(QStringLiteral("LabCur"));
    TxtCur = ValueField(Control<QLabel>(QStringLiteral("TxtCur")));
    Label1 = Control<QLabel>(QStringLiteral("Label1"));
    // The three captions stand on one line, which the wider stand-in font
    // would cut short at the label's laid-out width.
    Label1->setWordWrap(false);
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());
    for (int i = 0; i < 3; ++i) {
        Txt1[i] = ValueField(Control<QLabel>(QStringLiteral("Txt1(%1)").arg(i)));
        Txt2[i] = ValueField(Control<QLabel>(QStringLiteral("Txt2(%1)").arg(i)));
    }
    TxtRad = ValueField(Control<QLabel>(QStringLiteral("TxtRad")));
    LabMm = Control<QLabel>(QStringLiteral("LabMm"));
    TxtLen = ValueField(Control<QLabel>(QStringLiteral("TxtLen")));
    LabMtr = Control<QLabel>(QStringLiteral("LabMtr"));
    GrdDat = Control<platform::Grid>(QStringLiteral("GrdDat"));
    TxtErr = Control<QPlainTextEdit>(QStringLiteral("TxtErr"));
    TxtErr->setReadOnly(true);
    TxtErr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFixedSize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
    // Keys typed here belong to the display loop of the window that picked.
    SetKeyPreview([](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        PostKey(key.keyCode, key.shift, event->isAutoRepeat());
        return false;
    });
}

void FrmWir::FitCaptions() {
    const int gap = platform::TwipsToPixels(45);
    const auto fit = [](QLabel* label) {
        label->setWordWrap(false);
        label->resize(label->sizeHint().width(), label->height());
    };
    // The current's box holds a current of four-digit parts with their
    // signs in this font, as its design text does in the design's narrower
    // one; a wider current is marked as cut.
    const int current = TxtCur->fontMetrics().horizontalAdvance(QStringLiteral("-1234 - j 1234 uA")) +
                        2 * TxtCur->frameWidth() + gap;
    TxtCur->resize(std::max(platform::TwipsToPixels(kCurWidth), current), TxtCur->height());
    for (const auto& [caption, box] : {std::pair{LabSeg, TxtSeg}, std::pair{LabCur, TxtCur}}) {
        fit(caption);
        caption->move(box->x() - gap - caption->width(), caption->y());
    }
    int right = std::max(platform::TwipsToPixels(kWidth), TxtCur->x() + TxtCur->width() + gap);
    for (const auto& [unit, box] : {std::pair{LabMm, TxtRad}, std::pair{LabMtr, TxtLen}}) {
        fit(unit);
        unit->move(box->x() + box->width() + gap, unit->y());
        right = std::max(right, unit->x() + unit->width() + gap);
    }
    setFixedSize(right, platform::TwipsToPixels(kHeight));
}

FrmWir::~FrmWir() {
    if (g_frmWir == this) g_frmWir = nullptr;
}

FrmWir& FrmWir::Load() {
    if (!g_frmWir) g_frmWir = new FrmWir;
    return *g_frmWir;
}

FrmWir* FrmWir::IfLoaded() { return g_frmWir; }

void FrmWir::Unload() {
    if (g_frmWir) g_frmWir->close();
}

void FrmWir::Form_Unload() {
    MousePt = {kNowhere, kNowhere};
    IdentNr = 0;
    PostCmd(kMouseDown);
}

void FrmWir::closeEvent(QCloseEvent* event) {
    event->accept();
    if (g_frmWir != this) return;
    g_frmWir = nullptr;
    Form_Unload();
    deleteLater();
}

void ShowWire(const platform::Form& caller, int row) {
    if (row < 1 || row > WirCnt) return;
    FrmWir& w = FrmWir::Load();
    w.LabMtr->setText(QString::fromStdString(LengthUnitText()));
    w.LabMm->setText(QString::fromStdString(RadiusUnitText()));
    w.TxtWir->setText(QString::number(WireTab.Orig[row]));
    w.TxtTag->setText(QString::number(WireTab.Tag[row]));
    int gauge = 0;
    const double rad = RadOut(WireTab.Rad[row], gauge);
    w.TxtRad->setText(Q(FmtNumNear(rad, 6)));
    if (gauge > 0) {
        w.LabMm->clear();
        w.TxtRad->setText(QStringLiteral("#%1").arg(gauge - 1));
    }
    const double smallest = SmallestDimension();
    w.TxtLen->setText(Len(WirLen(row), smallest));
    const double end1[] = {WireTab.X1[row], WireTab.Y1[row], WireTab.Z1[row]};
    const double end2[] = {WireTab.X2[row], WireTab.Y2[row], WireTab.Z2[row]};
    for (int i = 0; i < 3; ++i) {
        w.Txt1[i]->setText(Len(end1[i], smallest));
        w.Txt2[i]->setText(Len(end2[i], smallest));
    }
    const bool segmentMode = OutLoaded != 0;
    w.LabCur->setVisible(segmentMode);
    w.TxtCur->setVisible(segmentMode);
    if (segmentMode) {
        w.LabSeg->setText(QStringLiteral("Segm."));
        w.TxtSeg->setText(QString::number(row));
        w.TxtCur->setText(CurrentText(row));
    } else {
        w.LabSeg->setText(QStringLiteral("Seg's"));
        w.TxtSeg->setText(QString::number(WireTab.Segs[row]));
    }
    w.FitCaptions();
    // The grid gets its headers when the window is about to appear and is
    // only refreshed while it is open.
    const bool visible = w.isVisible();
    FillExLd(*w.GrdDat, row, visible ? 0 : -1);
    const std::uint8_t flags = WireTab.Flags[row];
    w.GrdDat->setVisible((flags & kCheckBits) == 0);
    w.TxtErr->setVisible((flags & kCheckBits) != 0);
    if (flags & kSegCheckBits) {
        SegCheck(-row);
        w.TxtErr->setPlainText(Q(SegRowFindings).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (flags & kGeoCheckBits) {
        w.TxtErr->setPlainText(
            QStringLiteral("Geometry error/warning, run 'Validate > Run geometry check' ('Q')."));
    }
    if (visible) return;
    w.SetLeft(std::max(0, caller.Left() - w.Width()));
    w.SetTop(std::max(0, caller.Top() + 2 * (WinMetrics.CaptionHeight + WinMetrics.MenuHeight)));
    w.show();
}
