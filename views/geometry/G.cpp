#include "views/geometry/G.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/CurRange.h"
#include "model/DeckView.h"
#include "model/GeoFields.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PicBox.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "views/geometry/GeoField.h"
#include "views/geometry/GeoOverlay.h"
#include "views/pattern/NearLimits.h"

MouseRotation MouseRot;
MouseShift MousePan;
double MouseZoom = 0;
double CurLogK = 0.5;

namespace {

constexpr int kCode = 114;
constexpr int kPatternRedraw = 115;
constexpr int kEditorRedraw = 117;
constexpr int kOptimizerRedraw = 123;
constexpr int kMouseLeft = 1201;
constexpr int kMouseRight = 1202;
constexpr int kMouseDrag = 1100;

constexpr int kMinSide = 2000;          // twips: the window springs back to at least this size
constexpr double kDragDegrees = 1.5;    // degrees of rotation per user unit dragged
constexpr double kDragDeadZone = 0.01;  // user units: smaller moves are ignored

// Default placement: the height follows the screen width up to this (twips).
constexpr double kDefaultHeightShare = 0.65;
constexpr double kDefaultHeightMax = 11000;

// The first reset's values of the state kept outside the view.
constexpr double kCurHeightShare = 0.1;  // of ViewRad
constexpr double kPatSizeShare = 0.7;    // of ViewRad
constexpr double kNearDotSize = 0.33333;
constexpr int kNearTotal = 4;  // CurPat of the total near field
constexpr int kNoSlice = -999;

// Label places in twips of the client area.
constexpr int kLabelMargin = 120;
constexpr int kRightMargin = 200;
constexpr int kTopRow = 60;
constexpr int kBottomRow = 240;
constexpr int kCurrentRow = 480;
constexpr int kFreqWidth = 1812;

int Px(double twips) { return platform::TwipsToPixels(twips); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool NearFieldModel() { return PatKind == -1 || PatKind == -2; }

// The window's own colours, whatever the desktop's theme.
void SetTextColour(QLabel* label, Qt::GlobalColor colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

GeoDisplay& G::State() {
    static GeoDisplay state;
    return state;
}

// ---- the form ----

G::G() : SingleWindow(kCode, QStringLiteral("Geometry   (F3)"), {}) {
    using platform::Ctl;
    // The labels lie on the picture; the resize handler places them.
    Build({
        {"Pic", Ctl::Picture, {0, 0, 7200, 7185}},
        {"TxtFile", Ctl::Label, {kLabelMargin, kTopRow, 1200, 195}, "", "Pic"},
        {"TxtFreq", Ctl::Label, {5000, kTopRow, kFreqWidth, 195}, "", "Pic"},
        {"txtPat", Ctl::Label, {3000, kTopRow, 1200, 195}, "", "Pic"},
        {"txtCur", Ctl::Label, {0, 6000, 7200, 195}, "", "Pic"},
        {"txtThe", Ctl::Label, {kLabelMargin, 6500, 1200, 195}, "", "Pic"},
        {"txtAxis", Ctl::Label, {3000, 6500, 1200, 195}, "", "Pic"},
        {"txtPhi", Ctl::Label, {5000, 6500, 1200, 195}, "", "Pic"},
    });
    Pic = Control<platform::PicBox>(QStringLiteral("Pic"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Pic);
    Pic->SetBackColor(kGeoWhite);
    Pic->SetForeColor(0);
    Pic->onMouse = [this](const platform::MouseInfo& mouse) { OnMouse(mouse); };

    const std::pair<QLabel**, const char*> labels[] = {
        {&TxtFile, "TxtFile"}, {&TxtFreq, "TxtFreq"}, {&txtPat, "txtPat"}, {&txtCur, "txtCur"},
        {&txtThe, "txtThe"},   {&txtAxis, "txtAxis"}, {&txtPhi, "txtPhi"},
    };
    const QFont bold = platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    for (const auto& [label, name] : labels) {
        *label = Control<QLabel>(QString::fromLatin1(name));
        (*label)->setWordWrap(false);
        (*label)->setFont(bold);
        SetTextColour(*label, Qt::black);
        // Clicks and drags over a caption belong to the picture below it.
        (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    TxtFreq->setAlignment(Qt::AlignRight | Qt::AlignTop);
    txtPhi->setAlignment(Qt::AlignRight | Qt::AlignTop);
    txtPat->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    txtAxis->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    txtCur->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    txtCur->setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    SetTextColour(txtCur, Qt::blue);

    BuildMenus();
}

void G::Form_Load() {
    // The top right corner of the screen, the client area about square.
    const int screenWidth = platform::PixelsToTwips(screen()->geometry().width());
    const int height =
        static_cast<int>(std::nearbyint(std::min(kDefaultHeightShare * screenWidth, kDefaultHeightMax)));
    const int width = height - (WinMetrics.CaptionHeight + WinMetrics.MenuHeight);
    // The places are the window's inner size: the frame comes off the
    // default outer size.
    const int frameWidth = 2 * WinMetrics.BorderWidth;
    const int frameHeight = WinMetrics.CaptionHeight + 2 * WinMetrics.BorderWidth;
    GetPos(kCode, this, height - frameHeight, width - frameWidth, 0, screenWidth - width);
}

// Besides storing the place: a redraw request the window posted for itself
// (a resize just before it closed) must not open it again.
void G::Form_Unload() {
    CodeWindow::Form_Unload();
    for (int& slot : KeyQueue)
        if (slot == kCode) slot = 0;
}

void G::resizeEvent(QResizeEvent* event) {
    CodeWindow::resizeEvent(event);
    Form_Resize();
}

void G::Form_Resize() {
    if (WindowState() == Minimized) return;
    // Whole pixels: the smallest that is not below the limit.
    const int least =
        platform::PixelsToTwips((kMinSide + platform::kTwipsPerPixel - 1) / platform::kTwipsPerPixel);
    if (Height() < kMinSide || Width() < kMinSide)
        Move(Left(), Top(), std::max(least, Width()), std::max(least, Height()));
    PlaceLabels();
    if (isVisible()) PostCmd(kCode);
}

// The captions in twips of the client area, whatever the picture's scale:
// the labels are widgets over it, so drawing never has to change scale.
void G::PlaceLabels() {
    const int width = ScaleWidth(), height = ScaleHeight();
    for (QLabel* label : {TxtFile, txtPat, txtThe, txtAxis, txtPhi}) label->adjustSize();
    TxtFile->move(Px(kLabelMargin), Px(kTopRow));
    TxtFreq->setGeometry(Px(width - kFreqWidth - kRightMargin), Px(kTopRow), Px(kFreqWidth),
                         TxtFreq->sizeHint().height());
    txtPat->move((Px(width) - txtPat->width()) / 2, Px(kTopRow));
    txtCur->setGeometry(0, Px(height - kCurrentRow), Px(width), txtCur->sizeHint().height());
    txtThe->move(Px(kLabelMargin), Px(height - kBottomRow));
    txtAxis->move((Px(width) - txtAxis->width()) / 2, Px(height - kBottomRow));
    txtPhi->move(Px(width - kRightMargin) - txtPhi->width(), Px(height - kBottomRow));
}

// GotFocus: a window brought forward while nothing waits in the mailbox
// asks to become the running window. While its own loop runs it already
// is: the window system activates it again after every input box it shows.
void G::changeEvent(QEvent* event) {
    CodeWindow::changeEvent(event);
    ClaimOnActivation(*event, kCode);
}

// A mouse position in user units of the view as it stands, worked out from
// the pixel under the mouse: the same unit whatever scale the picture was
// last set to.
UserPt G::ToUser(double x, double y) const {
    const GeoView& view = State().View;
    const QPointF pixel = Pic->ToPixels(x, y);
    const double side = 2 * view.ViewRad;
    return {view.Left() + pixel.x() / std::max(1, Pic->width()) * side,
            view.Top() - pixel.y() / std::max(1, Pic->height()) * side};
}

void G::OnMouse(const platform::MouseInfo& mouse) {
    const UserPt at = ToUser(mouse.x, mouse.y);
    if (mouse.kind == platform::MouseDown) {
        MousePt = {at.x, at.y};
        if (ActWin == kCode) {
            if (mouse.button == platform::LeftButton) KeyQueue[0] = kMouseLeft;
            if (mouse.button == platform::RightButton) KeyQueue[0] = kMouseRight;
        } else if (WindowState() != Minimized && KeyQueue[0] == 0) {
            KeyQueue[0] = kCode;  // a click into the window activates it
            platform::PumpEvents();
        }
        return;
    }
    if (mouse.kind != platform::MouseMove || mouse.button == 0) return;
    const double dx = at.x - MousePt.x, dy = at.y - MousePt.y;
    if (std::abs(dx) < kDragDeadZone && std::abs(dy) < kDragDeadZone) return;
    const bool both = (mouse.button & 3) == 3;
    if (mouse.shift == 0 && mouse.button == platform::LeftButton) {
        MouseRot = {static_cast<int>(std::nearbyint(dy * kDragDegrees)),
                    static_cast<int>(std::nearbyint(dx * kDragDegrees))};
    } else if (mouse.shift == platform::CtrlBit || mouse.button == platform::RightButton) {
        MousePan = {-dx, dy};
    } else if (both) {
        MouseZoom += -dy - dx;
    }
    if (KeyQueue[0] != kCode) KeyQueue[0] = kMouseDrag;
    MousePt = {at.x, at.y};
}

void G::rgb_Click(int i) {
    const int k = std::abs(i);
    rgb[k]->setChecked(!rgb[k]->isChecked());
    rgb[3 - k]->setChecked(false);
    if (i > 0) PostGivenIn(kCode, 13);
}

void G::Frgb_Click(int i) {
    const int k = std::abs(i);
    const bool tick = !Frgb[k]->isChecked();
    for (int j = 1; j <= 4; ++j) Frgb[j]->setChecked(j == k && tick);
    if (PatKind == 1 && k > 2) Frgb[k]->setChecked(false);  // a surface wave has no polarisation
    if (i > 0) PostGivenIn(kCode, 13);
}

void G::mnu_Ageo_Click() {
    mnu_Ageo->setChecked(!mnu_Ageo->isChecked());
    AutoGeo = mnu_Ageo->isChecked() ? -1 : 0;
}

// ---- DisGeo ----

void G::DisGeo(int& mode) {
    // Marks keep about the same size on the screen whatever the window's width.
    m_markUnit = platform::PixelsToTwips(screen()->geometry().width()) / (2.0 * std::max(1, Width()));
    const Entry entry = Dispatch(mode);
    if (entry == Entry::Return) return;
    if (entry == Entry::Reset) {
        State().FullDraw = -1;
        if (WindowState() == Minimized) {
            if (mode != 0) return;
            SetWindowState(Normal);
        }
        if (GeoViewReset != 0) ViewReset();
        if (!Refresh()) return;
    }
    if (!Draw(mode, true)) return;
    if (mode == kPatternRedraw) State().FullDraw = 0;
    if (mode != 0) return;
    State().FullDraw = -1;
    RunLoop();
}

G::Entry G::Dispatch(int mode) {
    GeoDisplay& s = State();
    switch (mode) {
        case kPatternRedraw:
            if (!pattern->isChecked()) {
                s.PatShown = 0;
                return Entry::Return;
            }
            if (GeoViewReset != 0) return Entry::Reset;
            s.FullDraw = CurPat != s.PatShown ? -1 : 0;
            s.PatShown = CurPat;
            // The mesh follows the plane the pattern window shows.
            if (s.GridMode == 1 && CurSlice[2] != 0) {
                s.GridMode = 2;
                s.FullDraw = -1;
            } else if (s.GridMode == 2 && CurSlice[2] == 0) {
                s.GridMode = 1;
                s.FullDraw = -1;
            }
            return Entry::Redraw;
        case kEditorRedraw:
            if (OutLoaded != 0) return Entry::Return;
            s.SelWire = EdWireNr;
            return GeoViewReset == -1 ? Entry::Reset : Entry::Redraw;
        case kOptimizerRedraw:
            pattern->setChecked(false);
            s.SelWire = 0;
            if (AngRes > 0 && GenMode < 13) {
                pattern->setChecked(true);
                PatIdx(CurSlice[0], CurSlice[1]);
                s.GridMode = CurSlice[2] != 0 ? 2 : 1;
            }
            return Entry::Reset;
        default:
            if (mode == 0) ActWin = kCode;
            return Entry::Reset;
    }
}

void G::ViewReset() {
    GeoDisplay& s = State();
    s.SelWire = 0;
    s.NfPlaneIdx = 1;
    s.CurMode = 0;
    for (QAction* item : {fre, junc, pattern, ends, segments, loads, rgb[1], rgb[2]}) item->setChecked(false);
    for (int i = 1; i <= 4; ++i) Frgb[i]->setChecked(false);
    mnu_Ageo->setChecked(AutoGeo != 0);
    s.LineStep = 1;
    s.GridMode = CurSlice[2] != 0 ? 2 : 1;
    s.PatShown = 0;
    s.View.Reset();
    CurLogK = 0.5;
    s.CurHeight = kCurHeightShare * s.View.ViewRad;
    s.PatSize = kPatSizeShare * s.View.ViewRad;
    if (NearFieldModel()) {
        s.GridMode = 0;
        CurPat = kNearTotal;
        s.PatSize = kNearDotSize;
    }
    NfMaxCap = 1e6;
    CurSlice[0] = CurSlice[1] = kNoSlice;
    GeoViewReset = 0;
}

// The per-entry refresh: what is enabled and ticked, the captions that
// depend on the model, the wire information, the zoom limits and the
// current scale. False when the window went away while events ran.
bool G::Refresh() {
    GeoDisplay& s = State();
    const bool output = OutLoaded != 0;
    for (QAction* item : {rgb[1], rgb[2], ends, junc, Ch[4], Ch[5], Ch[6], cart, ShR})
        item->setEnabled(output);
    m_cur->menuAction()->setEnabled(output);
    for (int i = 1; i <= 4; ++i) Frgb[i]->setEnabled(output && (PatKind != 1 || i < 3));
    gpl->menuAction()->setEnabled(CurMax > 0);
    for (int i = 1; i <= 5; ++i) curr[i]->setChecked(i == s.CurMode);
    GeoFields.TxtFile.clear();  // back to the model file's name
    txtCur->clear();
    TxtFreq->setText(Q(FreqCaption(pattern->isChecked(), DeckView.TxtFreq)));
    cart->setChecked(PolarNotation == 0);
    far->menuAction()->setEnabled(false);
    Near->menuAction()->setEnabled(false);
    pattern->setEnabled(PntCnt > 0);
    if (pattern->isChecked() && PntCnt >= 1) {
        far->menuAction()->setEnabled(PatKind >= 0);
        Near->menuAction()->setEnabled(NearFieldModel());
    }
    DeckView.txtPat = PatCaption(pattern->isChecked(), std::string(), DeckView.txtPat);

    QPointer<G> self(this);
    FrmWir* info = FrmWir::IfLoaded();
    if (s.SelWire != 0) {
        if (EditorOpen != 1 || output) {
            ShowWire(*this, s.SelWire);
            info = FrmWir::IfLoaded();
            // Where the information cannot stand beside this window it keeps the focus.
            if (info && info->Width() >= Left())
                info->activateWindow();
            else if (isVisible())
                platform::AskActivation(*this);
            platform::PumpEvents();
            if (!self) return false;
        }
    } else if (info && info->isVisible()) {
        info->hide();
    }

    s.View.LimitAxis();
    txtAxis->setText(Q(AxisCaption(s.View)));
    s.CurScale = CurMax > 0 ? s.CurHeight / (s.View.ViewRad / s.View.AxisLen * CurMax) : 0;
    return true;
}

// The colour scale of the field overlay.
void G::OverlayRange() {
    GeoDisplay& s = State();
    const auto top = [](int column) { return FarPat.Ext(std::clamp(column, 1, 5), 3); };
    if (PatKind == 1)
        s.PatHigh = top(CurPat);
    else if (CurPat == 4 || CurPat == 5)
        s.PatHigh = std::max(top(4), top(5));
    else
        s.PatHigh = std::max({top(1), top(2), top(3)});
    if (PatKind == 1 || (CurPat > 3 && CmpCount == 0))
        s.PatLow = 0;
    else
        s.PatLow = s.PatHigh + (ScaleK != 0.5 ? MinLog : MinLin);
}

void G::AddOverlay(GeoList& list, const GeoShow& show, bool full) {
    GeoDisplay& s = State();
    if (!show.Pattern || PntCnt < 1) return;
    const GeoView& view = s.View;
    if (PatKind >= 0) {
        FarMeshArgs args;
        args.Low = s.PatLow;
        args.High = s.PatHigh;
        args.Radius = s.PatSize;
        args.ViewThe = view.ViewThe;
        args.ViewPhi = view.ViewPhi;
        args.OffX = view.RotOffX * view.PixPerMtr;
        args.OffY = view.RotOffY * view.PixPerMtr;
        args.OffZ = view.RotOffZ * view.PixPerMtr;
        args.GridMode = s.GridMode;
        args.Scale = view.PixPerMtr;
        args.FullDraw = full;
        args.FarColour = show.FarColour;
        args.Background = GeoBackColour(show);
        GeoFarPat(list, args, s.LineStep);
    } else if (PatKind >= -8) {
        NearDotArgs args;
        args.ViewThe = view.ViewThe;
        args.ViewPhi = view.ViewPhi;
        args.OffX = view.RotOffX;
        args.OffY = view.RotOffY;
        args.OffZ = view.RotOffZ;
        args.GridMode = s.GridMode;
        args.Plane = s.NfPlaneIdx;
        args.Scale = view.PixPerMtr;
        args.DotFactor = s.PatSize;
        args.Mpe = MPE->isChecked();
        if (const auto caption = GeoNearPnt(list, args)) txtCur->setText(Q(*caption));
    }
}

// The check menus and captions that the model's checks and the deck loader
// keep in their records, and the wire menu's title: segments once results
// are loaded (also in a window loaded again after it was closed).
void G::SyncChecks() {
    MnuWir->setTitle(OutLoaded != 0 ? QStringLiteral("S&egm.") : QStringLiteral("Wir&e"));
    for (int i = 0; i < 8; ++i) Ch[i]->setChecked(GeoFields.Ch[i]);
    mnu_Rgeo->setEnabled(GeoFields.RgeoEnabled);
    mnu_Sgeo->setEnabled(GeoFields.SgeoEnabled);
    mnu_Sgeo->setChecked(GeoFields.SgeoChecked);
    if (GeoFields.WaitCursor)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    // With the run of a listing of several whose currents and fields show.
    TxtFile->setText(Q(GeoFields.TxtFile.empty() ? WithRun(DeckView.TxtFile) : GeoFields.TxtFile));
    txtPat->setText(Q(DeckView.txtPat));
}

GeoShow G::Switches() const {
    const GeoDisplay& s = State();
    GeoShow show;
    show.WireNumbers = MnuNum[0]->isChecked();
    show.TagNumbers = MnuNum[1]->isChecked();
    show.Ends = ends->isChecked();
    show.Junc = junc->isChecked();
    show.Segments = segments->isChecked();
    show.GeoCheck = GeoFields.SgeoChecked;
    show.Pattern = pattern->isChecked();
    show.MagColour = rgb[1]->isChecked();
    show.PhaColour = rgb[2]->isChecked();
    for (int i = 1; i <= 4; ++i)
        if (Frgb[i]->isChecked()) show.FarColour = i;
    show.SelWire = s.SelWire;
    show.MarkUnit = m_markUnit;
    show.CurLogK = CurLogK;
    show.PatLow = s.PatLow;
    show.PatHigh = s.PatHigh;
    show.CurMode = s.CurMode;
    show.Orient = MnuOri->isChecked();
    show.Traditional = MnuTrad->isChecked();
    show.CurScale = s.CurScale;
    show.Loads = loads->isChecked();
    return show;
}

// The redraw. full: background, legend and everything; otherwise (fast
// drawing) the kept background is shown again and the view drawn over it.
// False when the window went away while events ran.
bool G::Draw(int mode, bool full) {
    GeoDisplay& s = State();
    OverlayRange();
    // A pattern-window request that only re-marks the slice paints that
    // over the picture as it stands, without clearing it.
    if (mode == kPatternRedraw && s.FullDraw == 0) {
        GeoList marks(s.View);
        const GeoShow show = Switches();
        AddOverlay(marks, show, false);
        // Near-field dots are drawn whole: the structure goes over them again.
        if (PatKind < 0) {
            AddFeeds(marks, show);
            AddStructure(marks, show);
        }
        PaintItems(*Pic, marks.Items());
        m_drawn.insert(m_drawn.end(), marks.Items().begin(), marks.Items().end());
        return true;
    }
    SyncChecks();
    const GeoShow show = Switches();
    GeoView& view = s.View;
    if (full || !m_fastFrame) {
        Pic->SetAutoRedraw(true);
        GeoList frame(view);
        AddFrame(frame, ChooseLegend(show));
        PaintGeo(*Pic, view, frame.Items(), GeoBackColour(show));
        m_frame = frame.Items();
        QPointer<G> self(this);
        platform::PumpEvents();
        if (!self) return false;
        // Fast drawing keeps the background in the persistent picture and
        // draws the rest on the screen only.
        m_fastFrame = FastRedraw != 0;
        if (m_fastFrame) {
            Pic->SetAutoRedraw(false);
            Pic->Refresh();
        }
    } else {
        Pic->Refresh();
        Pic->Scale(view.Left(), view.Top(), view.Right(), view.Bottom());
    }
    txtThe->setText(Q(ThetaCaption(view)));
    txtPhi->setText(Q(PhiCaption(view)));
    view.UpdateTerms();
    // The drawn list is the kept background and the rest after it, built in
    // the memory of the last one.
    std::vector<GeoItem> drawn = std::move(m_drawn);
    drawn.assign(m_frame.begin(), m_frame.end());
    GeoList rest(view, std::move(drawn));
    AddAxes(rest);
    AddGround(rest);
    AddOverlay(rest, show, true);
    AddFeeds(rest, show);
    AddStructure(rest, show);
    PaintItems(*Pic, std::span(rest.Items()).subspan(m_frame.size()));
    Pic->SetFillStyle(platform::PicBox::FillTransparent);
    m_drawn = std::move(rest).Take();
    PlaceLabels();
    return true;
}
