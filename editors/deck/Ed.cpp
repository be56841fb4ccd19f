/*
 * Edits an input deck card by card: the list holds the lines as bytes, and the line at the caret
 * is split into boxes, changed there and joined back. SelLine drives this: it stores the boxes
 * into their line, shows the new one, then re-reads the model and redraws the geometry if the deck
 * changed. PendLine is the boxes' line, counted from 1, 0 for none, negative to force a store and
 * a fresh show; EditState is 'U' for an existing line, 'i' then 'I' for an inserted one. Pickers
 * laid over the boxes write into them, not into the list.
 */
#include "editors/deck/Ed.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "export/FrmCap.h"
#include "model/ConvEz.h"
#include "model/CvtAO.h"
#include "model/CvtUnix.h"
#include "model/DeckCheck.h"
#include "model/DeckValue.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SaveCheck.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Keys.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Twips.h"
#include "shell/EditorWindow.h"
#include "shell/ToolIcons.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Typed.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"
#include "views/geometry/G.h"
#include "views/geometry/GeoIdent.h"

// The number LineWire gives for the line at the caret. SelLine sets it to 0 first, and it stays 0
// on a line just inserted and in a model without wires.
int EdWireNr = 0;

namespace {

// Whether the card editor may take the file by its own Open or Save As: the
// check of the main window's keys and menus (EditorMayOpen).
bool MayTake(const std::string& path) { return EditorMayOpen(path, CardEditor); }

// kCode names this editor to its window base, the saved window position, ActWin and the geometry
// window's redraw. The other two are put into KeyQueue[0] for the main loop, one to hand over to
// the geometry window and one to start a run; kGeometryLoop is also compared with ActWin.
constexpr int kCode = 117;
constexpr int kGeometryLoop = 114;
constexpr int kRunCode = 118;
constexpr const char* kCaption = "Edit NEC input-file";
constexpr const char* kTitle = "Zemio";
constexpr int kListTop = 1320;
// The list takes the room below the frames, these margins less (twips).
constexpr int kListRight = 240, kListBelow = 2040;

// The shown text of a line's bytes: UTF-8 when they are valid UTF-8, else
// Latin-1 (old decks carry Latin-1 bytes).
QString Shown(const std::string& bytes) {
    // A stateless decoder counts a sequence cut off at the end as an error instead of waiting for
    // more, so hasError settles the whole line. A lone byte E9 fails here and is shown as an e
    // acute by the Latin-1 fallback, which gives each byte one character and so cannot fail.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Gives UTF-8 whatever the bytes were when loaded: an e acute read as the one byte E9 comes back
// as C3 A9. That is why BoxBytes and CommentBytes hand out the stored bytes for a text that was
// not changed.
std::string Bytes(const QString& text) { return text.toStdString(); }

// Forwards the events of the controls it watches to a handler.
class Watch : public QObject {
public:
    Watch(QObject* parent, std::function<bool(QObject*, QEvent*)> handler)
        : QObject(parent), m_handler(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_handler;
};

// A box selects its whole text when it gets the focus. A click places the
// caret after the focus arrives, so the selection then waits for it; keys
// typed right after a move by key must replace the text at once. The box of
// a window that comes to the front again keeps its caret and selection (a
// key typed in before the window was active stays typed).
void SelectAllOnFocus(QLineEdit* box, Qt::FocusReason reason) {
    if (reason == Qt::ActiveWindowFocusReason) return;
    if (reason == Qt::MouseFocusReason)
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    else
        box->selectAll();
}

// Page Up, Page Down, Up and Down, the keys with which DoKey moves the caret to another line.
// BoxKey and CommKey use this to keep the focus in the same field after such a move.
bool IsArrowOrPage(int k) { return k == 33 || k == 34 || k == 38 || k == 40; }

}  // namespace

Ed::Ed() : SingleWindow(kCode, QString::fromUtf8(kCaption), {0, 0, 11625, 6360}) {
    SetFormFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    BuildForm();
    BuildMenus();
    // The editor has no key preview that posts keys: its controls take
    // their keys and only window codes reach the main loop.
    SetKeyPreview([this](QKeyEvent* event) { return OnKey(event); });
}

// --- form ---

void Ed::BuildForm() {
    using platform::Ctl;
    std::vector<platform::ControlRow> rows;
    std::vector<std::string> names;  // keeps the names alive while the rows are built
    // The rows keep bare pointers into these strings, so the vector must not grow while they are
    // in use: moving a short string moves its characters too and leaves the pointer dangling. 3
    // frames, 27 labels, 27 boxes and 4 option pickers make 61 names, which fit in 80.
    names.reserve(80);
    const auto name = [&names](const char* base, int i) {
        names.push_back(std::string(base) + "(" + std::to_string(i) + ")");
        return names.back().c_str();
    };
    rows.push_back({name("Fra", 1), Ctl::Frame, {60, 0, 9195, 855}, "Comment"});
    rows.push_back({name("Fra", 2), Ctl::Frame, {60, 3000, 11475, 855}, "Geometry"});
    rows.push_back({name("Fra", 3), Ctl::Frame, {60, 3960, 11475, 855}, "Program ctrl"});
    struct BoxPlace {
        int first, last, frame, left, step, width;
    };
    // Each row lays out a run of boxes: first and last index, frame, left edge, step and width in
    // twips. Boxes 1, 3 and 16 begin the three frames and hold the card name, so a box's number
    // within its frame is its index less 0, 2 or 15.
    static const BoxPlace places[] = {
        {1, 1, 1, 120, 0, 375},     {2, 2, 1, 600, 0, 8472},     {3, 3, 2, 120, 0, 375},
        {4, 5, 2, 600, 600, 555},   {6, 15, 2, 1800, 960, 915},  {16, 16, 3, 120, 0, 375},
        {17, 20, 3, 600, 600, 555}, {21, 27, 3, 3060, 960, 915},
    };
    static const char* const labelTexts[] = {
        "",   "Card", "Comment", "Card", "I1", "I2", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
        "F9", "F10",  "Card",    "I1",   "I2", "I3", "I4", "F1", "F2", "F3", "F4", "F5", "F6", "F7"};
    for (const BoxPlace& p : places)
        for (int i = p.first; i <= p.last; ++i) {
            // Box 8 is the third of the run 6 to 15, so it starts at 1800 + 960 * 2 = 3720. Box 15
            // ends at 1800 + 960 * 9 + 915 = 11355, inside the frame's 11475.
            const int left = p.left + p.step * (i - p.first);
            const char* frame = names[static_cast<std::size_t>(p.frame - 1)].c_str();
            rows.push_back({name("lbl", i), Ctl::Label, {left, 240, p.width, 225}, labelTexts[i], frame});
            rows.push_back({name("Txt", i), Ctl::Text, {left, 480, p.width, 315}, "", frame});
        }
    rows.push_back({"TxtC", Ctl::Text, {60, 900, 5295, 315}});
    rows.push_back({"CmdCmnt", Ctl::Button, {5580, 960, 900, 300}, "Comnt"});
    rows.push_back({"Insert", Ctl::Button, {6600, 960, 720, 300}, "Ins"});
    rows.push_back({"Delete", Ctl::Button, {7440, 960, 720, 300}, "Del"});
    rows.push_back({"CmdSave", Ctl::Button, {8400, 900, 420, 390}});
    rows.push_back({"CmdCalc", Ctl::Button, {8880, 900, 420, 390}});
    rows.push_back({"Lst", Ctl::List, {60, kListTop, 11400, 4000}});
    rows.push_back({"CmbCard", Ctl::DropList, {0, 0, 2775, 315}});
    rows.push_back({"CmbTyp", Ctl::DropList, {0, 0, 2775, 315}});
    rows.push_back({"CmbGnd", Ctl::Combo, {0, 0, 1875, 315}});
    rows.push_back({"CmbLD5", Ctl::Combo, {0, 0, 1875, 315}});
    rows.push_back({"CmbLD7", Ctl::Combo, {0, 0, 1875, 315}});
    for (int i = 0; i <= 3; ++i) rows.push_back({name("CmbXnda", i), Ctl::DropList, {0, 0, 1632, 315}});
    Build(rows);

    for (int k = 1; k <= 3; ++k) Fra[k] = Control<QGroupBox>(QStringLiteral("Fra(%1)").arg(k));
    for (int i = 1; i <= 27; ++i) {
        Txt[i] = Control<QLineEdit>(QStringLiteral("Txt(%1)").arg(i));
        lbl[i] = Control<QLabel>(QStringLiteral("lbl(%1)").arg(i));
        lbl[i]->setWordWrap(false);
        // FitLabels widens labels for long captions and needs the width as laid out to come back
        // to for a short one.
        m_labelW[static_cast<std::size_t>(i)] = lbl[i]->width();
    }
    for (int i : {1, 3, 16}) Txt[i]->setAlignment(Qt::AlignCenter);
    TxtC = Control<QLineEdit>(QStringLiteral("TxtC"));
    CmdCmnt = Control<QPushButton>(QStringLiteral("CmdCmnt"));
    Insert = Control<QPushButton>(QStringLiteral("Insert"));
    Delete = Control<QPushButton>(QStringLiteral("Delete"));
    CmdSave = Control<QPushButton>(QStringLiteral("CmdSave"));
    CmdCalc = Control<QPushButton>(QStringLiteral("CmdCalc"));
    CmdCmnt->setToolTip(QStringLiteral("(un)comment current line"));
    Insert->setToolTip(QStringLiteral("Insert new line"));
    Delete->setToolTip(QStringLiteral("Delete current line"));
    CmdSave->setToolTip(QStringLiteral("Save changes to file"));
    CmdCalc->setToolTip(QStringLiteral("Run NEC using on-screen data"));
    CmdSave->setIcon(ToolIcon(14));
    CmdCalc->setIcon(ToolIcon(7));
    Lst = Control<QListWidget>(QStringLiteral("Lst"));
    Lst->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lst->setStyleSheet(QStringLiteral("QListWidget { background: #E0E0E0; }"));
    Lst->setFont(platform::Form::font());
    CmbCard = Control<QComboBox>(QStringLiteral("CmbCard"));
    CmbTyp = Control<QComboBox>(QStringLiteral("CmbTyp"));
    CmbGnd = Control<QComboBox>(QStringLiteral("CmbGnd"));
    CmbLD5 = Control<QComboBox>(QStringLiteral("CmbLD5"));
    CmbLD7 = Control<QComboBox>(QStringLiteral("CmbLD7"));
    CmbLD7->setToolTip(QStringLiteral("See HELP for abbreviations"));
    for (int i = 0; i <= 3; ++i) CmbXnda[i] = Control<QComboBox>(QStringLiteral("CmbXnda(%1)").arg(i));
    // The controls' font is the plain one; the form's bold font is for the
    // frame captions.
    QFont plain = font();
    plain.setBold(false);
    for (QWidget* w : Client()->findChildren<QWidget*>())
        if (!qobject_cast<QGroupBox*>(w)) w->setFont(plain);
    for (QComboBox* c : Pickers()) c->hide();

    connect(CmdCmnt, &QPushButton::clicked, this, [this] { DoKey(213, 0); });
    connect(Insert, &QPushButton::clicked, this, [this] { DoKey(45, 0); });
    connect(Delete, &QPushButton::clicked, this, [this] {
        DoKey(446, 0);
        Lst->setFocus();
    });
    // A box that refused its text keeps the focus.
    connect(CmdSave, &QPushButton::clicked, this, [this] {
        if (Save_Click()) Lst->setFocus();
    });
    // The run takes the deck as shown: a field typed but not yet stored too.
    connect(CmdCalc, &QPushButton::clicked, this, [this] {
        if (StoreLine()) KeyQueue[0] = kRunCode;
    });
    // The activated signal reports a choice by the user, not a setCurrentIndex. Code that sets an
    // index therefore calls CardClick, TypeClick or XndaClick itself. The signal also comes when
    // the current entry is chosen again, which the material pickers count as a choice through
    // m_openChosen.
    connect(CmbCard, &QComboBox::activated, this, [this] { CardClick(); });
    connect(CmbTyp, &QComboBox::activated, this, [this] { TypeClick(); });
    for (QComboBox* picker : {CmbGnd, CmbLD5, CmbLD7})
        connect(picker, &QComboBox::activated, this, [this] { m_openChosen = true; });
    for (int i = 0; i <= 3; ++i)
        connect(CmbXnda[i], &QComboBox::activated, this, [this, i] { XndaClick(i); });
    // On an existing line the card name cannot be typed over: the edit is undone from m_fldOld[1],
    // which serves box 1 of whichever frame is up. setText does not emit textEdited, so this does
    // not call itself.
    connect(Txt[1], &QLineEdit::textEdited, this, [this] {
        if (EditState == 'U') Txt[1]->setText(Shown(m_fldOld[1]));
    });
    for (int i : {3, 16})
        connect(Txt[i], &QLineEdit::textEdited, this, [this, i] {
            if (EditState == 'U') Txt[i]->setText(Shown(m_fldOld[1]));
        });

    // Focus and mouse events of the controls.
    auto* watch = new Watch(this, [this](QObject* watched, QEvent* event) {
        const auto type = event->type();
        if (type == QEvent::FocusIn) {
            for (int i = 1; i <= 27; ++i)
                if (watched == Txt[i]) {
                    if (i - Cur.BoxOfs >= 2)
                        SelectAllOnFocus(Txt[i], static_cast<QFocusEvent*>(event)->reason());
                    BoxFocusIn(i);
                    // A picker opened over the box took the focus: the box
                    // does not take it too, so it shows no caret of its own.
                    if (QApplication::focusWidget() != Txt[i]) return true;
                }
            if (watched == TxtC) {
                Lst->setStyleSheet(QStringLiteral("QListWidget { background: #F0F0F0; }"));
                SelectAllOnFocus(TxtC, static_cast<QFocusEvent*>(event)->reason());
            }
            if (watched == Lst) Lst->setStyleSheet(QStringLiteral("QListWidget { background: #FFFFFF; }"));
        } else if (type == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason) return false;
            for (QComboBox* c : Pickers())
                if (watched == c || (c->lineEdit() && watched == c->lineEdit())) {
                    // An editable picker and its line edit are two widgets, and both are watched.
                    // Focus passing from one to the other is no leaving, so the picker stays open
                    // while the next widget is the picker or lies inside it.
                    QWidget* next = QApplication::focusWidget();
                    if (next && (next == c || c->isAncestorOf(next))) return false;
                    if (c->view() && c->view()->isVisible()) return false;  // its own list dropped down
                    OnFocusOut(c);
                }
        } else if (type == QEvent::MouseButtonRelease && watched == Lst->viewport()) {
            ListPressed();
        }
        return false;
    });
    m_watch = watch;
    for (int i = 1; i <= 27; ++i) Txt[i]->installEventFilter(watch);
    TxtC->installEventFilter(watch);
    Lst->installEventFilter(watch);
    // Mouse events of a list go to its viewport, not to the list itself, so the release that leads
    // to ListPressed is seen here.
    Lst->viewport()->installEventFilter(watch);
    for (QComboBox* c : Pickers()) {
        c->installEventFilter(watch);
        if (c->lineEdit()) c->lineEdit()->installEventFilter(watch);
    }
}

void Ed::BuildMenus() {
    QMenuBar* bar = MenuBar();
    // A key sequence given here becomes a live shortcut of the window. The Edit items pass none:
    // the keys in their captions are plain text, and the keys themselves arrive through OnKey.
    // Their actions call DoKey with a finished code and no shift, such as 213 for Shift+Enter (200
    // + 13).
    const auto item = [this](QMenu* menu, const char* objName, const char* caption, QKeySequence keys,
                             std::function<void()> action) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromUtf8(objName));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, std::move(action));
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    new_ = item(file, "new", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { New_Click(); });
    open = item(file, "open", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Open_Click(); });
    save = item(file, "save", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save_Click(); });
    saveas = item(file, "saveas", "Save &As", {}, [this] { SaveAs_Click(); });
    MnuPrt = item(file, "MnuPrt", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P),
                  [] { FrmCap::Load().ShowNormal(); });
    file->addSeparator();
    exit = item(file, "exit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { close(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    cmnt = item(edit, "cmnt", "(un)Comment   Shift+ Enter", {}, [this] { DoKey(213, 0); });
    cmnt->setCheckable(true);
    edit->addSeparator();
    item(edit, "insl", "New line           Ins", {}, [this] { DoKey(45, 0); });
    item(edit, "dell", "Delete line        Ctrl+Del", {}, [this] { DoKey(446, 0); });
    edit->addSeparator();
    item(edit, "cutl", "Cu&t line(s)        Shift+Del  / Ctrl+X", {}, [this] { DoKey(246, 0); });
    item(edit, "copl", "&Copy line(s)      Ctrl+C", {}, [this] { DoKey(467, 0); });
    item(edit, "pasl", "&Paste line(s)     Shift+Ins  / Ctrl+V", {}, [this] { DoKey(245, 0); });
    edit->addSeparator();
    item(edit, "sall", "Select  all         Ctrl+A", {}, [this] { DoKey(465, 0); });

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    QMenu* sep = options->addMenu(QStringLiteral("Set field &Separator"));
    static const char* const seps[] = {"", "&TAB", "&Comma", "&Space"};
    for (int i = 1; i <= 3; ++i) {
        MnuS[i] =
            item(sep, ("MnuS(" + std::to_string(i) + ")").c_str(), seps[i], {}, [this, i] { MnuS_Click(i); });
        MnuS[i]->setCheckable(true);
    }
}

// --- load and unload ---

bool Ed::ReadCardDescs() {
    // Engine numbers 3 and -3 both load Edit4.txt, any other Edit2.txt. A failed load returns
    // before m_descs and the card picker are touched, and Form_Load then closes the editor.
    const std::string file = std::abs(EngineNo) == 3 ? "data/Edit4.txt" : "data/Edit2.txt";
    std::vector<std::string> lines;
    if (!LoadLines(RootDir + file, -1, lines)) return false;
    m_descs = KeepCardDescs(lines);
    CmbCard->clear();
    for (const std::string& entry : CardPickItems(m_descs)) CmbCard->addItem(Shown(entry));
    return true;
}

void Ed::ReadPickers() {
    const auto fill = [](QComboBox* picker, const char* first, const char* file, std::vector<double>& a,
                         std::vector<double>* b) {
        picker->clear();
        picker->addItem(QString::fromUtf8(first));
        // Entry 0 stands for typed values, so each value list starts with a 0 in that place. A
        // picker index then also finds its values: the file's first preset is entry 1 and element
        // 1.
        a.assign(1, 0);
        if (b) b->assign(1, 0);
        const PickList list = ReadPick(file);
        if (list.Names.empty()) return;
        const QStringList names = Shown(list.Names).split(QLatin1Char('|'));
        const QStringList values = Shown(list.Values).split(QLatin1Char('|'));
        // One value is pushed for each name even where the file gives none, which keeps the value
        // lists as long as the picker. PickedTexts indexes them with the picker's index and no
        // range check.
        for (int k = 0; k < names.size(); ++k) {
            picker->addItem(names[k]);
            const std::string value = k < values.size() ? Bytes(values[k]) : std::string();
            a.push_back(Val(GetFld(value, -1, ",")));
            if (b) b->push_back(Val(GetFld(value, -2, ",")));
        }
    };
    // A ground's first value goes to m_gndCond and its second to m_gndDiel, while the boxes take
    // them the other way round: m_gndDiel fills box 6 and m_gndCond box 7.
    fill(CmbGnd, "<enter values>", "ground.txt", m_gndCond, &m_gndDiel);
    fill(CmbLD5, "<enter value>", "conduc.txt", m_ld5Cond, nullptr);
    fill(CmbLD7, "<enter value>", "dielec.txt", m_ld7Diel, nullptr);
}

// The event filter calls back into this object's members. It goes first because the base classes
// destroy the controls later, and focus events sent then could otherwise reach a half-destroyed
// editor.
Ed::~Ed() { delete m_watch; }

void Ed::Form_Load() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenH = screen ? platform::PixelsToTwips(screen->availableGeometry().height()) : 6360;
    GetPos(kCode, this, 6360, 11625, std::max(0, screenH - 6360), 0);
    // Without its card descriptions the editor cannot show a line, without
    // the whole deck it holds only a part: it closes rather than offer a
    // list that Save would write back empty or cut.
    if (!ReadCardDescs() || !LoadDeck(ModelDir, ModelName, ModelExt)) {
        // The close is queued because the window is still loading. m_loaded stays false, which
        // lets QueryUnload agree without storing or asking and makes Form_Unload leave EditorOpen
        // and Reload alone.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // A file that does not exist loads as nothing, so the list may be empty here. The end line has
    // to be there: the caret needs a row to stand on, and EndRow and Lines leave the last row out
    // as not part of the deck.
    if (Lst->count() == 0) new QListWidgetItem(Lst);  // the end line
    // KeepLeastSize and ApplyFrame read these widths, so they are set before either runs. They are
    // twips; 8472 is the width box 2 was laid out with.
    m_narrowW = 9195;
    m_wideW = 11475;
    m_commW = 8472;
    // The three frames share one place, and ApplyFrame shows the one the line needs.
    for (int k = 2; k <= 3; ++k) Fra[k]->move(Fra[1]->pos());
    KeepLeastSize();
    ReadPickers();
    // A separator other than a tab, a comma with a space or a single space is replaced with a tab,
    // so that one of the three menu marks is set.
    const int k = FieldSep == "\t" ? 1 : FieldSep == ", " ? 2 : FieldSep == " " ? 3 : 0;
    if (k == 0) FieldSep = "\t";
    for (int i = 1; i <= 3; ++i) MnuS[i]->setChecked(i == std::max(k, 1));
    CurLine = 1;
    FocusBox = 1;
    PendLine = 0;
    EditState = 'U';
    Anchor = 0;
    EditorOpen = 1;
    SetCardEditorDeck([this] { return Lines(); });
    // A wire identified in the geometry window selects its line; the line is
    // shown as the list's click shows it while the geometry loop runs.
    SetCardEditorSelect([this](int item) {
        if (item < 0 || item >= EndRow()) return;
        Lst->item(Caret())->setSelected(false);
        Lst->setCurrentRow(item, QItemSelectionModel::NoUpdate);
        Lst->item(item)->setSelected(true);
        SelLine();
    });
    SetCaret(0);
    m_loaded = true;
    ShowLine();  // the first line's frame, before the window is first activated
}

bool Ed::QueryUnload() {
    if (!m_loaded) return true;
    // The boxes are stored first, since that may turn DeckDirty on; a refused text keeps the
    // window open. A changed deck then asks, and a false from AskSave keeps the window open too.
    if (!StoreLine()) return false;
    return !(DeckDirty && !AskSave());
}

void Ed::Form_Unload() {
    if (WindowState() == Normal) CodeWindow::Form_Unload();
    // The main loop waits for a code while the editor is open; the geometry
    // window takes over, and the loop re-reads the deck.
    if (KeyQueue[0] == 0) KeyQueue[0] = kGeometryLoop;
    // The hooks given out in Form_Load hold this object, so they are withdrawn before it goes. A
    // window that did not finish loading has set neither them nor EditorOpen.
    if (!m_loaded) return;
    SetCardEditorDeck({});
    SetCardEditorSelect({});
    EditorOpen = 0;
    Reload = 1;
}

void Ed::resizeEvent(QResizeEvent* event) {
    CodeWindow::resizeEvent(event);
    if (WindowState() == Minimized) return;
    const int width = std::max(0, ScaleWidth() - kListRight);
    const int height = std::max(0, Height() - kListBelow);
    platform::MoveTwips(Lst, {60, kListTop, width, height});
}

// Told to the window system: every control whole (the widest frame, which
// holds ten boxes, and the buttons, with the left margin also at the right)
// and a list of a few lines (at 320 x 200 the buttons ran off the right
// edge, at 50 x 50 every box was cut).
void Ed::KeepLeastSize() {
    constexpr int kListLines = 4;
    const int margin = Fra[1]->x();
    int right = Fra[1]->x() + platform::TwipsToPixels(m_wideW);
    for (QWidget* w : std::initializer_list<QWidget*>{TxtC, CmdCmnt, Insert, Delete, CmdSave, CmdCalc})
        right = std::max(right, w->geometry().right() + 1);
    // resizeEvent takes kListBelow off the full window height, so it includes what lies outside
    // the client area, such as the menu bar. The minimum is set on the client area, so that part
    // is taken off again.
    const int menu = platform::TwipsToPixels(Height() - ScaleHeight());
    const int list = kListLines * Lst->fontMetrics().height() + 2 * Lst->frameWidth();
    Client()->setMinimumSize(right + margin, list + platform::TwipsToPixels(kListBelow) - menu);
}

void Ed::changeEvent(QEvent* event) {
    CodeWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_loaded ||
        platform::LateActivation(*this))
        return;
    if (WindowState() != Minimized && ActWin != kCode) ClaimControl(kCode, platform::ChosenByUser(*this));
    // Set before the queued SelLine runs: with ActWin still at the geometry loop's code, SelLine
    // would show the line but neither re-read the model nor redraw.
    ActWin = kCode;
    // The line is stored and the geometry window redrawn once the window
    // system's activation is handled: the redraw serves events, and one of
    // them (the program's end, the editors unloaded) may free the editor,
    // which must not happen under the activation still going on.
    QMetaObject::invokeMethod(
        qApp,
        [editor = QPointer<Ed>(this)] {
            if (editor) editor->SelLine();
            if (editor) editor->Lst->setFocus();
        },
        Qt::QueuedConnection);
}

// --- the list ---

std::string Ed::LineAt(int row) const {
    // The bytes under UserRole are the line; the item's text is just their readable form. A row
    // outside the list and the end line, which carries no bytes, both give an empty string.
    const QListWidgetItem* it = Lst->item(row);
    if (!it) return {};
    const QByteArray bytes = it->data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void Ed::SetLine(int row, const std::string& bytes) {
    QListWidgetItem* it = Lst->item(row);
    if (!it) return;
    it->setText(Shown(bytes));
    it->setData(Qt::UserRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void Ed::InsertLine(int row, const std::string& bytes) {
    Lst->insertItem(row, QString());
    SetLine(row, bytes);
    // Has to follow each insertion: without it PendLine would name a neighbouring line and the
    // boxes would be written over that one.
    LinesInserted(row, 1);
}

// currentRow is -1 when no row is current, and callers get 0 then. An empty list has no row 0
// either, so code that uses the item at the caret relies on the end line being there.
int Ed::Caret() const { return std::max(0, Lst->currentRow()); }

void Ed::SetCaret(int row) {
    if (Lst->count() == 0) return;
    row = std::clamp(row, 0, Lst->count() - 1);
    // NoUpdate moves the caret without touching the selection: rows marked before stay marked, and
    // this one is added. A caller that wants a single marked row clears the others with RemSel.
    Lst->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    Lst->item(row)->setSelected(true);
}

// The row of the end line, and so also the number of deck lines. With no items at all it is -1,
// which gives loops that run below it nothing to do.
int Ed::EndRow() const { return Lst->count() - 1; }

std::array<QComboBox*, 9> Ed::Pickers() const {
    return {CmbCard, CmbTyp, CmbGnd, CmbLD5, CmbLD7, CmbXnda[0], CmbXnda[1], CmbXnda[2], CmbXnda[3]};
}

std::vector<std::string> Ed::Lines() const {
    std::vector<std::string> lines;
    for (int row = 0; row < EndRow(); ++row) lines.push_back(LineAt(row));
    return lines;
}

// The boxes show line |PendLine|; keeps that number on the same line when
// lines are added above it.
void Ed::LinesInserted(int row, int count) {
    // PendLine counts from 1 and rows from 0, so the boxes' line moves down when pending > row.
    // With PendLine 5 an insertion at row 4 makes it 6, and one at row 5 leaves it. A negative
    // number keeps its sign: -5 becomes -6.
    const int pending = std::abs(PendLine);
    if (pending > row) PendLine += PendLine > 0 ? count : -count;
}

// Lines removed: the boxes of a removed line are dropped, and the number
// follows the line otherwise, so that unstored edits never land on another line.
void Ed::LinesRemoved(const std::vector<int>& rows) {
    const int pending = std::abs(PendLine);
    if (pending == 0) return;
    // The rows are numbered as before the removal. With PendLine 5, removed rows 1 and 2 lie above
    // row 4, so it becomes 3. Removed row 4 is the boxes' own line and makes it 0, after which
    // StoreLine writes to no line.
    int above = 0;
    for (int row : rows) {
        if (row == pending - 1) {
            PendLine = 0;
            return;
        }
        if (row < pending - 1) ++above;
    }
    PendLine += PendLine > 0 ? -above : above;
}

void Ed::RemSel() { Lst->clearSelection(); }

bool Ed::LoadDeck(const std::string& folder, const std::string& name, const std::string& ext) {
    std::vector<std::string> lines;
    const std::string path = folder + name + ext;
    HeldFile read;
    // Take comes before the read, and m_held takes the result over once the lines are in, so a
    // failed load leaves the list, the held file and DeckDirty as they were. A file that FilExist
    // does not find returns true and leaves them untouched as well.
    read.Take(path);
    if (!LoadLines(path, 1, lines)) return FilExist(path) == 0;
    m_held = read;
    Lst->clear();
    for (const std::string& line : lines) {
        new QListWidgetItem(Lst);
        SetLine(Lst->count() - 1, line);
    }
    new QListWidgetItem(Lst);  // the end line
    TakeAsRead();
    DeckDirty = 0;
    return true;
}

// The role of an item's index in the deck as read.
constexpr int kReadRole = Qt::UserRole + 1;

void Ed::TakeAsRead() {
    m_readLines = Lines();
    // The index stays on the item through insertions, removals and changes of its text, so Moved
    // can tell where each line stood when the deck was read. Items added later carry none and
    // count as -1 there.
    for (int row = 0; row < EndRow(); ++row) Lst->item(row)->setData(kReadRole, row);
    m_handOver.Forget();
}

std::vector<std::string> Ed::Moved() const {
    std::vector<int> from;
    for (int row = 0; row < EndRow(); ++row) {
        const QVariant at = Lst->item(row)->data(kReadRole);
        from.push_back(at.isValid() ? at.toInt() : -1);
    }
    return MovedCards(m_readLines, LinesFrom(m_readLines, Lines(), from));
}

bool Ed::HandsOn() {
    // StoreLine comes first so that Lines includes a field typed but not yet stored. When it
    // refuses, the hand-over is not asked about.
    return StoreLine() && m_handOver.Accepted(Lines(), [this] { return Moved(); }, kTitle);
}

// --- showing a line ---

void Ed::ShowLine() {
    // The order matters: Cur names the frame, ApplyFrame then cuts Cur.BoxCnt to the boxes this
    // card uses, and FillBoxes fills that many.
    Cur = SplitLine(m_descs, LineAt(Caret()));
    ApplyFrame();
    FillBoxes(LineAt(Caret()));
}

void Ed::ApplyFrame() {
    for (int k = 1; k <= 3; ++k) Fra[k]->setVisible(k == Cur.FrameCls);
    if (Cur.FrameCls < 0) {
        TxtC->hide();
        return;
    }
    TxtC->show();
    const FrameView view = ShowFrame(m_descs, Cur);
    Fra[Cur.FrameCls]->setTitle(Shown(view.Caption));
    // Runs over the count from before the cut, so that boxes past the card's last one are hidden.
    // Cur.BoxCnt becomes view.Last afterwards.
    for (int i = 1; i <= Cur.BoxCnt; ++i) {
        const bool shown = i < static_cast<int>(view.Labels.size()) && !view.Labels[i].empty();
        Label(i)->setVisible(shown);
        Box(i)->setVisible(shown);
        if (shown) Label(i)->setText(Shown(view.Labels[i]));
    }
    Cur.BoxCnt = view.Last;
    Fra[Cur.FrameCls]->resize(platform::TwipsToPixels(view.Wide ? m_wideW : m_narrowW),
                              Fra[Cur.FrameCls]->height());
    FitLabels();
}

// A caption wider than its label takes the room up to the next caption
// shown, then a narrower face of the font ("Ground" read "Grounc").
void Ed::FitLabels() {
    QWidget* frame = Fra[Cur.FrameCls];
    const int gap = platform::TwipsToPixels(45);
    for (int i = 1; i <= Cur.BoxCnt; ++i) {
        QLabel* label = Label(i);
        if (!label->isVisibleTo(frame)) continue;
        // In the control frame boxes 2, 3 and 4 start 600 twips apart. Label 2 has 600 - 45 = 555
        // of room while label 3 is shown, and 1200 - 45 = 1155 when label 3 is hidden and label 4
        // shown. The last label shown may use the frame up to its right edge.
        int room = frame->width() - label->x() - gap;
        for (int j = i + 1; j <= Cur.BoxCnt; ++j)
            if (Label(j)->isVisibleTo(frame)) {
                room = Label(j)->x() - label->x() - gap;
                break;
            }
        const int laid = m_labelW[static_cast<std::size_t>(Cur.BoxOfs + i)];
        QFont plain = label->font();
        plain.setStretch(QFont::Unstretched);
        const int needs = QFontMetrics(plain).horizontalAdvance(label->text());
        label->resize(std::max(laid, std::min(needs, room)), label->height());
        platform::FitCaption(label);
    }
}

void Ed::FillBoxes(const std::string& line) {
    const LineFields f = FillFields(Cur, Cur.BoxCnt, line);
    // m_commTxt and m_fldOld are what the boxes are later compared with to find an edit, so they
    // are set together with the texts. They hold bytes, while the boxes hold the readable form.
    m_commTxt = f.Comment;
    m_padCnt = f.PadCnt;
    TxtC->setText(Shown(m_commTxt));
    m_fldOld[1] = Cur.CardName;
    if (Cur.FrameCls < 0) return;
    Box(1)->setText(Shown(Cur.CardName));
    cmnt->setChecked(Cur.CardName == "' ");
    // A line just inserted shows what it holds too: fields left in the
    // boxes from another line would be written into it.
    for (int i = 2; i <= Cur.BoxCnt; ++i) {
        m_fldOld[i] = f.Fields[i];
        Box(i)->setText(Shown(f.Fields[i]));
    }
    // FocusBox is the field the user was in, carried from line to line but held within this card's
    // boxes. On GE and the control cards 2 becomes 1, because focus on box 2 goes to
    // OpenTypePicker, and a walk through the lines could open a picker at each step.
    FocusBox = std::min(FocusBox, Cur.BoxCnt);
    if ((Cur.CardName == "GE" || Cur.FrameCls == kControlFrame) && FocusBox == 2) FocusBox = 1;
}

bool Ed::BoxShown(int n) const {
    return n >= 1 && n <= Cur.BoxCnt && Cur.FrameCls > 0 && Box(n)->isVisible();
}

void Ed::FocusBoxN(int n) {
    if (!BoxShown(n)) return;
    QLineEdit* box = Box(n);
    const bool kept = box->hasFocus();
    box->setFocus();
    // A box that keeps the focus (Up or Down to a line of the same frame)
    // gets no focus event: boxes 2 and beyond select their whole text as
    // they do on one.
    if (kept && n >= 2) box->selectAll();
}

// A box's text as bytes: the bytes it was filled with while it shows them
// unchanged, so an untouched field keeps its encoding.
std::string Ed::BoxBytes(int n) const {
    const QString text = Box(n)->text();
    if (n < static_cast<int>(m_fldOld.size()) && text == Shown(m_fldOld[static_cast<std::size_t>(n)]))
        return m_fldOld[static_cast<std::size_t>(n)];
    return Bytes(text);
}

std::string Ed::CommentBytes() const {
    return TxtC->text() == Shown(m_commTxt) ? m_commTxt : Bytes(TxtC->text());
}

void Ed::UpdateCaption() { setWindowTitle(QString::fromStdString(EdCaption())); }

// --- line operations ---

void Ed::SelLine() {
    // Makes the line at the caret the edited one. StoreLine has to run before Cur, the boxes and
    // EditState change, because it works with those of the line being left.
    CurLine = Caret() + 1;
    // True when the boxes already show this line. A negative PendLine cannot equal CurLine, which
    // is at least 1, so it forces a store and a fresh show although the caret stands still.
    if (CurLine == PendLine) return;
    if (!StoreLine()) {
        // The line whose box refused its text stays the one shown.
        CurLine = std::abs(PendLine);
        if (CurLine > 0) Lst->setCurrentRow(CurLine - 1, QItemSelectionModel::ClearAndSelect);
        return;
    }
    // InsertNew sets 'i'. The SelLine that shows the new line makes it 'I', and the one that
    // leaves it makes it 'U'. The StoreLine call above therefore still sees 'I' for an inserted
    // line and builds it anew.
    if (EditState == 'i')
        EditState = 'I';
    else if (EditState == 'I')
        EditState = 'U';
    // Works with the Cur of the line being left, so it has to precede ShowLine.
    ShowBoxes();  // the widths of boxes a picker covered
    for (QComboBox* c : CmbXnda) c->hide();
    CmbTyp->hide();
    ShowLine();
    // While the geometry loop has control the line is shown, but the model is not read and the
    // view not redrawn from here. NeedRead stays set for a later call.
    if (ActWin == kGeometryLoop) return;
    EdWireNr = 0;
    // A line just inserted waits: NeedRead stays set, and the deck is re-read when the caret
    // leaves the line or Enter stores it.
    if (EditState == 'I') return;
    // A model without wires is still re-read: a deck that gets its first
    // wire lines must reach the geometry window.
    if (WirCnt > 0) EdWireNr = LineWire(Lines(), Caret());
    if (NeedRead) {
        DeckDirty = -1;
        UpdateCaption();
        NeedRead = 0;
        ReadInp(0);
        if (WirCnt > 0 && EdWireNr == 0) EdWireNr = LineWire(Lines(), Caret());
    }
    Redraw();
}

void Ed::Redraw() {
    GeoViewReset = 0;
    int mode = kCode;
    G::Load().DisGeo(mode);
}

bool Ed::BoxesShowLine() const {
    bool same = TxtC->text() == Shown(m_commTxt);
    for (int n = 1; n <= Cur.BoxCnt && same; ++n)
        same = Box(n)->text() == Shown(m_fldOld[static_cast<std::size_t>(n)]);
    return same;
}

std::vector<std::string> Ed::HeldFields() const {
    // Reads what the line itself holds, split by the present Cur, which a picker may have changed
    // since the boxes were filled. Without a pending line, or on the end line, m_fldOld stands in.
    // The result gets m_fldOld's size, so box numbers index both alike.
    const int row = std::abs(PendLine) - 1;
    if (PendLine == 0 || row >= EndRow()) return {m_fldOld.begin(), m_fldOld.end()};
    std::vector<std::string> held = FillFields(Cur, Cur.BoxCnt, LineAt(row)).Fields;
    held.resize(m_fldOld.size());
    return held;
}

// Checks the free texts: the comment beside the card, and box 2 of the comment frame. A refusal
// puts the kept text back and the focus into the box before it returns false, so the caller just
// has to stop.
bool Ed::TextsTaken() {
    const bool text = Cur.FrameCls == kCommentFrame && Cur.BoxCnt >= 2;
    const auto refuse = [this](QLineEdit* box, const std::string& kept, const std::string& why) {
        platform::MsgBox(why, platform::MbExclamation, kTitle);
        box->setText(Shown(kept));
        box->setFocus();
        return false;
    };
    const auto broken = [](QLineEdit* box) {
        return box->text().contains(QLatin1Char('\n')) || box->text().contains(QLatin1Char('\r'));
    };
    const std::string lineBreak =
        "The text holds a line break: what follows it would be read as a card of its own.\nIt is not taken.";
    if (broken(TxtC)) return refuse(TxtC, m_commTxt, lineBreak);
    if (!text) return true;
    const std::vector<std::string> held = HeldFields();
    const std::string kept = held.size() > 2 ? held[2] : std::string();
    if (broken(Box(2))) return refuse(Box(2), kept, lineBreak);
    // Other cards of the comment frame take any text without a line break. An SY text that was
    // changed is checked as a whole line against the deck's symbols, and a Box of 0 in the answer
    // means it is taken.
    if (Cur.CardName != "SY" || BoxBytes(2) == kept) return true;
    const std::string line = "SY " + BoxBytes(2);
    const LineRefusalAt refusal = LineRefusal(m_descs, line, DeckSymbols(Lines()));
    if (refusal.Box == 0) return true;
    return refuse(Box(2), kept, refusal.Message + "\n" + line + "\nThe line keeps what it held.");
}

bool Ed::BoxesTaken() {
    if (!TextsTaken()) return false;
    if (Cur.FrameCls != kGeometryFrame && Cur.FrameCls != kControlFrame) return true;
    if (Box(1)->text().startsWith(QLatin1Char('\''))) return true;  // a commented-out line is text
    // Boxes that show what they showed store nothing.
    if (BoxesShowLine()) return true;
    const FrameView view = ShowFrame(m_descs, Cur);
    const std::vector<SyAssignment> symbols = DeckSymbols(Lines());
    const std::vector<std::string> held = HeldFields();
    for (int n = 2; n <= Cur.BoxCnt && n < static_cast<int>(view.Labels.size()); ++n) {
        const std::string& kept = held[static_cast<std::size_t>(n)];
        QLineEdit* box = Box(n);
        // A tab can separate fields in a deck line, so one left inside a box could split its text
        // into two fields once the line is joined.
        if (box->text().contains(QLatin1Char('\t')))
            box->setText(box->text().replace(QLatin1Char('\t'), QLatin1Char(' ')));
        // Fields left alone are not judged, so a line that already holds a value the check would
        // refuse can still be edited in its other fields.
        if (box->text() == Shown(kept)) continue;
        const std::string refusal = BoxRefusal(Cur.FrameCls, n, view.Labels[n], BoxBytes(n), kept, symbols);
        if (refusal.empty()) continue;
        platform::MsgBox(refusal, platform::MbExclamation, kTitle);
        box->setText(Shown(kept));
        FocusBoxN(n);
        return false;
    }
    return true;
}

bool Ed::StoreLine() {
    // Edits of no pending line (dropped by a comment toggle) are not checked.
    if (PendLine != 0 && Cur.FrameCls > 0 && !BoxesTaken()) return false;
    // With PendLine 3 and CurLine 4 the boxes go into row 2 and PendLine becomes 4. A refusal
    // returns before this, so PendLine still names the boxes' line and SelLine can bring the caret
    // back to it. At 0 the boxes belong to no line and are not written.
    const int a = PendLine;
    PendLine = CurLine;
    if (Cur.FrameCls <= 0 || BoxesShowLine()) return true;
    DeckDirty = -1;
    NeedRead = -1;
    UpdateCaption();
    std::vector<std::string> boxes(static_cast<std::size_t>(Cur.BoxCnt) + 1);
    for (int n = 1; n <= Cur.BoxCnt; ++n) boxes[static_cast<std::size_t>(n)] = BoxBytes(n);
    // A line just inserted is made anew with the chosen separator; any
    // other keeps what the boxes leave as it stands.
    if (a != 0 && std::abs(a) - 1 < EndRow()) {
        // The sign just says that the store was forced: 3 and -3 both mean row 2. The end line
        // lies at EndRow and is kept out by the test above.
        const int row = std::abs(a) - 1;
        SetLine(row, EditState == 'I' ? StoreText(Cur.FrameCls, boxes, CommentBytes(), m_padCnt, FieldSep)
                                      : EditText(Cur, LineAt(row), boxes, CommentBytes(), FieldSep));
    }
    // The boxes now show what the line holds.
    for (int n = 1; n <= Cur.BoxCnt; ++n)
        m_fldOld[static_cast<std::size_t>(n)] = boxes[static_cast<std::size_t>(n)];
    m_commTxt = CommentBytes();
    Lst->setCurrentRow(CurLine - 1, QItemSelectionModel::NoUpdate);
    return true;
}

// Carries out a list command, whether it was typed, clicked or chosen in a menu. s is the shift
// state, passed negative when the key was typed in a text box. True means the focused control
// should not get the key as well.
bool Ed::DoKey(int k, int s) {
    // Each step of the shift state adds 200: Shift+Down is 40 + 200 = 240, Ctrl+Del 46 + 400 =
    // 446. Menu items pass such a sum as k with s 0; being above 199, it is not caught by the
    // range test below, which leaves letters and digits to the focused control.
    int ch = std::abs(s) * 200 + k;
    if ((k == 16 || k == 17 || k == 18) && s != 0) ch = 0;
    if (k >= 48 && k <= 199 && (k < 112 || k > 123)) return false;
    if (ch == 0 || Lst->count() == 0) return false;
    bool consumed = false;
    const int end = EndRow();
    switch (ch) {
        case 240:
        case 238: {
            const int caret = Caret();
            const bool down = ch == 240;
            // Going back towards the anchor gives up the row left behind. With Anchor 5 and the
            // caret on 8, Shift+Up unmarks 8 and moves to 7. From 5 upwards it unmarks nothing, so
            // the marked block grows.
            if (down ? caret < Anchor : caret > Anchor) Lst->item(caret)->setSelected(false);
            const int next = down ? (caret < end ? caret + 1 : caret) : (caret > 0 ? caret - 1 : caret);
            Lst->setCurrentRow(next, QItemSelectionModel::NoUpdate);
            Lst->item(next)->setSelected(true);
            SelLine();
            return true;
        }
        case 465:
            for (int row = 0; row < end; ++row) Lst->item(row)->setSelected(true);
            Lst->setFocus();
            SelLine();
            return true;
        case 246:
        case 446:
        case 467:
            // From a text box with a shift key held (s < 0) these keys belong to the text. While
            // an inserted line is open, lines cannot be cut or copied either. The menus pass s 0,
            // so they act on lines wherever the focus is.
            if (s < 0 || EditState != 'U') return false;
            CutCopy(ch);
            consumed = true;
            break;
        case 245:
            if (s < 0) return false;
            Paste();
            consumed = true;
            break;
        case 45:
            InsertNew();
            consumed = true;
            break;
        default: {
            RemSel();
            const int lineH = std::max(1, Lst->fontMetrics().height());
            // One line less than fits, so a line of the old page stays in sight: 200 pixels at 20
            // a line give 10 - 1 = 9.
            const int page = std::max(0, Lst->viewport()->height() / lineH - 1);
            const int caret = Caret();
            switch (ch) {
                case 13:
                    // The negative number makes the SelLine at the end store and show the line
                    // again although the caret has not moved.
                    PendLine = -CurLine;
                    break;
                case 27:
                    close();
                    return true;
                case 33:
                    Lst->setCurrentRow(std::max(0, caret - page), QItemSelectionModel::NoUpdate);
                    break;
                case 34:
                    Lst->setCurrentRow(std::min(end, caret + page), QItemSelectionModel::NoUpdate);
                    break;
                case 38:
                    if (caret > 0) Lst->setCurrentRow(caret - 1, QItemSelectionModel::NoUpdate);
                    break;
                case 40:
                    if (caret < end) Lst->setCurrentRow(caret + 1, QItemSelectionModel::NoUpdate);
                    break;
                case 213:
                    ToggleComment();
                    break;
                default:
                    // Another window takes over only from a line whose boxes hold
                    // what they take.
                    if (ch >= 112 && ch <= 123 && BoxesTaken()) PostGiven(ch);
                    break;
            }
        }
    }
    const int caret = Caret();
    // The anchor for Shift+Up and Shift+Down follows the caret but does not go to the end line.
    if (caret != EndRow()) Anchor = caret;
    Lst->item(caret)->setSelected(true);
    SelLine();
    // After Ins the focus goes to box 1, where BoxFocusIn opens the card picker, the new line now
    // being in state 'I'. Ctrl+Ins gives 445, which no case takes, so it inserts nothing and just
    // moves to box 1.
    if (k == 45 && (s == 0 || std::abs(s) == 2) && Cur.FrameCls > 0) FocusBoxN(1);
    return consumed;
}

void Ed::CutCopy(int code) {
    std::vector<int> rows;
    for (int row = 0; row < EndRow(); ++row)
        if (Lst->item(row)->isSelected()) rows.push_back(row);
    std::string bytes;
    QString text;
    for (int row : rows) {
        // Lines are gathered twice, as bytes and as readable text. The clipboard gets the text,
        // and Paste goes back to the bytes if the clipboard still holds that same text.
        bytes += LineAt(row) + "\r\n";
        text += Lst->item(row)->text() + QStringLiteral("\r\n");
    }
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    if (code != 467 && !rows.empty()) {
        const int first = rows.front();
        // Taken out from the bottom up, so the rows still to go keep their numbers. takeItem hands
        // the item over to the caller, hence the delete.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete Lst->takeItem(*it);
        LinesRemoved(rows);
        Lst->setCurrentRow(std::min(first, EndRow()), QItemSelectionModel::NoUpdate);
    }
    m_clipBytes = bytes;
    m_clipText = text;
    clip->setText(text);
    NeedRead = -1;
}

void Ed::Paste() {
    const QString text = QApplication::clipboard()->text();
    // Lines this editor put on the clipboard come back with their own bytes.
    const std::vector<std::string> pieces = SplitPaste(text == m_clipText ? m_clipBytes : Bytes(text));
    // The lines are checked together before the first is inserted, so a refusal leaves the deck as
    // it was.
    if (!LinesTaken(pieces, "Nothing is pasted.")) return;
    EditState = 'U';
    for (const std::string& piece : pieces) {
        const int caret = Caret();
        // A line goes in above the caret, which then steps down past it, so the order is kept: two
        // lines pasted at row 3 become rows 3 and 4, and the line that was at 3 is now at 5 under
        // the caret.
        InsertLine(caret, piece);
        Lst->setCurrentRow(caret + 1, QItemSelectionModel::NoUpdate);
    }
    NeedRead = -1;
    RemSel();
}

void Ed::InsertNew() {
    // Focus on the list makes an open picker close through OnFocusOut, so its choice reaches the
    // boxes before the new line is made.
    Lst->setFocus();
    Lst->item(Caret())->setSelected(false);
    std::string name = Cur.CardName;
    std::string type = Cur.CardType;
    const bool onEnd = Caret() == EndRow();
    // On the end line the new card takes after the last line of the deck: the caret steps up and
    // SelLine shows that line to get its card and type. An empty deck has no such line and starts
    // with a CM card.
    if (onEnd) {
        if (Lst->count() < 2) {
            name = "CM";
            type = "*";
        } else {
            Lst->setCurrentRow(Caret() - 1, QItemSelectionModel::NoUpdate);
            SelLine();
            name = Cur.CardName;
            type = Cur.CardType;
        }
    }
    const std::string text = InsertText(m_descs, name, type);
    // With four lines and the end line at row 4, the caret has stepped up to row 3, so the new
    // line goes in at 4 and the end line moves to 5. In an empty deck it goes in at row 0, before
    // the end line.
    const int row = onEnd && Lst->count() < 2 ? Caret() : Caret() + 1;
    InsertLine(row, text);
    Lst->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    InsCard = name;
    InsType = type;
    EditState = 'i';
    NeedRead = -1;
    RemSel();
}

void Ed::ToggleComment() {
    const int caret = Caret();
    if (caret == EndRow()) return;
    const std::string line = LineAt(caret);
    const bool commented = !line.empty() && line[0] == '\'';
    // Taking the quote away turns text into a card, so the bare line is checked first; adding a
    // quote needs no check. On a refusal the mark is set again, since choosing the menu item has
    // already flipped it.
    if (commented && !LinesTaken({line.substr(1)}, "The line stays commented out.")) {
        cmnt->setChecked(true);
        return;
    }
    // 0 cuts the boxes off from the line. The SelLine that follows in DoKey would otherwise write
    // their old texts over the toggled line.
    PendLine = 0;
    NeedRead = -1;
    SetLine(caret, commented ? line.substr(1) : "'" + line);
    cmnt->setChecked(!commented);
}

bool Ed::LinesTaken(const std::vector<std::string>& lines, const std::string& closing) {
    std::vector<std::string> deck = Lines();
    // The new lines join the deck for the symbol table, so a pasted line may use a symbol that
    // another pasted line defines.
    deck.insert(deck.end(), lines.begin(), lines.end());
    const std::vector<SyAssignment> symbols = DeckSymbols(deck);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineRefusalAt refusal = LineRefusal(m_descs, lines[i], symbols);
        if (refusal.Box == 0) continue;
        const std::string which = lines.size() > 1 ? "Line " + std::to_string(i + 1) + ": " : "";
        platform::MsgBox(refusal.Message + "\n" + which + VisibleText(lines[i]) + "\n" + closing,
                         platform::MbExclamation, kTitle);
        return false;
    }
    return true;
}

// --- files ---

bool Ed::WriteDeck(const std::string& folder, const std::string& name, const std::string& ext) {
    const std::string path = folder + name + ext;
    // The leading :: picks the free function that writes lines to a path. The member of the same
    // name would come back here.
    return m_held.Save(path, [&] { return ::SaveDeck(path, Lines()); });
}

bool Ed::SaveDeck() {
    const SaveUnderWay saving;
    std::string ext = ModelExt;
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".out") {
        platform::MsgBox("Not saved: " + ModelName + ModelExt + " is an engine listing.",
                         platform::MbExclamation, kTitle);
        return false;
    }
    // An .ant name is not written back directly: the dialog asks for a name first.
    if (ext == ".ant") AskName = -1;
    if (!MovedCardsAccepted(Moved(), kTitle)) return false;
    if (AskName) {
        AskName = 0;
        // The dialog works on copies. ModelDir, ModelName and ModelExt change once the file is
        // written, so a cancel or a failed write leaves the open deck's name as it was.
        std::string folder = ModelDir, name = ModelName, chosenExt = ModelExt;
        if (!SaveDlg(folder, name, chosenExt) || !MayTake(folder + name + chosenExt)) return false;
        if (!WriteDeck(folder, name, chosenExt)) return false;
        ModelDir = folder;
        ModelName = name;
        ModelExt = chosenExt;
        Reload = -1;
    } else if (!WriteDeck(ModelDir, ModelName, ModelExt)) {
        return false;
    }
    // What was saved becomes the new base, so lines moved before this save are no longer measured
    // against the older deck.
    TakeAsRead();
    DeckDirty = 0;
    UpdateCaption();
    return true;
}

bool Ed::AskSave() {
    return ChangesSettled("Nec input file has changed, save changes ? ", kTitle, [this] { return SaveDeck(); });
}

bool Ed::Save_Click() {
    // False means that a box refused its text, which the Save button uses to leave the focus
    // there. A cancelled or failed save still returns true.
    if (!StoreLine()) return false;
    SaveDeck();
    return true;
}

void Ed::SaveAs_Click() {
    if (!StoreLine()) return;
    AskName = -1;
    SaveDeck();
}

void Ed::MnuS_Click(int i) {
    static const char* const seps[] = {"", "\t", ", ", " "};
    FieldSep = seps[i];
    for (int j = 1; j <= 3; ++j) MnuS[j]->setChecked(j == i);
}

void Ed::New_Click() {
    if (!StoreLine() || (DeckDirty && !AskSave())) return;
    AskName = -1;
    DeckDirty = -1;
    NeedRead = -1;
    Lst->clear();
    new QListWidgetItem(Lst);
    m_readLines.clear();
    m_handOver.Forget();
    KeyQueue[0] = 0;
    // The boxes still show a line of the old deck; 0 keeps SelLine from writing them into the new
    // list.
    PendLine = 0;
    ModelName = "_new";
    SetCaret(0);
    SelLine();
    ReadInp(0);
    Redraw();
    DoKey(45, 0);
}

void Ed::Open_Click() {
    if (!StoreLine() || (DeckDirty && !AskSave())) return;
    // Goes round again with the dialog when a conversion or the reading of the model fails. A
    // cancelled dialog, or a file that MayTake refuses, ends it.
    for (;;) {
        std::string folder = ModelDir, name = ModelName, ext = ModelExt;
        if (!OpenDlg(folder, name, ext) || !MayTake(folder + name + ext)) return;
        ModelDir = folder;
        ModelName = name;
        ModelExt = ext;
        CvtUnix(-1);
        if (CvtAO(-1) != -1 || !ConvEz(-1)) continue;
        // A deck that could not be read whole is not edited: the editor
        // closes rather than save the list it held under the deck's name.
        if (!LoadDeck(ModelDir, ModelName, ModelExt)) {
            close();
            return;
        }
        KeyQueue[0] = 0;
        PendLine = 0;
        SetCaret(0);
        SelLine();
        // Cleared after SelLine, which sets DeckDirty when a re-read was still due from the old
        // deck.
        DeckDirty = 0;
        AskName = 0;
        UpdateCaption();
        if (ReadInp(0)) {
            // Another model: the geometry window starts afresh (view and
            // captions), as the loader asked, rather than redrawing the
            // old view as a line edit does.
            int mode = kCode;
            G::Load().DisGeo(mode);
            return;
        }
    }
}

// --- keys ---

bool Ed::OnKey(QKeyEvent* event) {
    const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
    const int k = key.keyCode, s = key.shift;
    // The window's own control with the keys: also a key typed in by the
    // main loop before the window is active acts on it.
    QWidget* focus = focusWidget();
    if (focus == Lst) return ListKey(k, s);
    for (int i = 1; i <= 27; ++i)
        if (focus == Txt[i]) return BoxKey(i, k, s);
    if (focus == TxtC) return CommKey(k, s);
    for (QComboBox* c : Pickers())
        if (focus == c || (c->lineEdit() && focus == c->lineEdit())) return PickKey(c, k, s);
    // With the focus elsewhere the key is carried out and still passed on to the control.
    DoKey(k, s);
    return false;
}

bool Ed::ListKey(int k, int s) {
    // Ctrl+X, C, V and A act on lines, as the Edit menu's captions say.
    static const std::pair<int, int> ctrlKeys[] = {{'X', 246}, {'C', 467}, {'V', 245}, {'A', 465}};
    if (s == platform::CtrlBit)
        for (const auto& [letter, code] : ctrlKeys)
            if (k == letter) {
                DoKey(code, 0);
                return true;
            }
    // The result is not used: the key counts as taken either way, so the list's own key handling
    // does not move the caret a second time.
    DoKey(k, s);
    if (Cur.FrameCls > 0) {
        if (k == 39) FocusBoxN(1);
        if (k == 37) TxtC->setFocus();
    }
    return true;
}

bool Ed::BoxKey(int i, int k, int s) {
    // Set before DoKey, because a move to another line reads FocusBox in FillBoxes. Txt(18) in the
    // control frame, whose boxes begin at 16, is box 3.
    FocusBox = i - Cur.BoxOfs;
    const bool consumed = DoKey(k, -s);
    if (Cur.FrameCls <= 0 || !isVisible()) return consumed;
    QLineEdit* box = Txt[i];
    const int n = FocusBox;
    if (k == 13 && s == 0) {
        PendLine = -CurLine;
        StoreLine();
    } else if (k == 39 && s == 0) {
        // Right leaves the box from the end of its text, or when the selection starts at the first
        // character, as it does after arriving by key. Past the last box comes the comment box,
        // and Right at its end leads to box 1.
        if (box->cursorPosition() == box->text().size() ||
            (box->hasSelectedText() && box->selectionStart() == 0)) {
            if (n >= Cur.BoxCnt)
                TxtC->setFocus();
            else
                FocusBoxN(n + 1);
            return true;
        }
    } else if (k == 37 && s == 0) {
        // With the whole text selected, Left is given to the box, which drops the selection and
        // puts the caret into the text. Left at position 0 then goes to the box before.
        const bool all =
            box->hasSelectedText() && box->selectedText() == box->text() && !box->text().isEmpty();
        if (!all && box->cursorPosition() == 0) {
            if (n <= 1)
                TxtC->setFocus();
            else
                FocusBoxN(n - 1);
            return true;
        }
    } else if (IsArrowOrPage(k)) {
        FocusBoxN(BoxShown(FocusBox) ? FocusBox : 1);
        return true;
    }
    return consumed;
}

bool Ed::CommKey(int k, int s) {
    const bool consumed = DoKey(k, -s);
    if (!isVisible()) return consumed;
    if (k == 13 && s == 0) {
        PendLine = -CurLine;
        StoreLine();
    } else if (IsArrowOrPage(k)) {
        if (Cur.FrameCls > 0) TxtC->setFocus();
        return true;
    } else if (k == 39 && s == 0 && TxtC->cursorPosition() == TxtC->text().size()) {
        FocusBoxN(1);
        return true;
    } else if (k == 37 && s == 0 && TxtC->cursorPosition() == 0 &&
               !(TxtC->hasSelectedText() && TxtC->selectedText() == TxtC->text() &&
                 !TxtC->text().isEmpty())) {
        FocusBoxN(Cur.BoxCnt);
        return true;
    }
    return consumed;
}

void Ed::ListPressed() {
    if (Lst->count() < 2) return;
    // A click on the end line counts as one on the last line of the deck. With the end line alone
    // there is no such line, hence the return above.
    if (Caret() == EndRow()) {
        Lst->item(Caret())->setSelected(false);
        Lst->setCurrentRow(EndRow() - 1, QItemSelectionModel::NoUpdate);
        Lst->item(Caret())->setSelected(true);
    }
    SelLine();
}

// --- pickers ---

void Ed::BoxFocusIn(int i) {
    Lst->setStyleSheet(QStringLiteral("QListWidget { background: #F0F0F0; }"));
    if (Cur.FrameCls <= 0) return;
    const int n = i - Cur.BoxOfs;
    if (n < 1 || n > Cur.BoxCnt) return;
    FocusBox = n;
    // The option pickers belong to box 5; focus on another box ends them before that box may open
    // a picker of its own.
    if (CmbXnda[0]->isVisible() && n != 5) CloseXnda();
    const std::string& card = Cur.CardName;
    const int type = static_cast<int>(std::lround(Val(Cur.CardType)));
    // The picker depends on the box and the card. Box 1 opens one for an inserted line, since an
    // existing line keeps its card. Box 2 tries the type picker, box 5 of RP and EX opens the
    // option pickers, and box 6 opens the ground list for GN and GD and the material list for LD
    // types 5 and 7.
    if (n == 1) {
        if (EditState == 'i' || EditState == 'I')
            OpenCardPicker();
        else if (Cur.FrameCls == kCommentFrame)
            Txt[2]->resize(platform::TwipsToPixels(m_commW), Txt[2]->height());
    } else if (n == 2) {
        OpenTypePicker();
    } else if (n == 5 && (card == "RP" || card == "EX")) {
        OpenXnda();
    } else if (n == 6 && (card == "GN" || card == "GD")) {
        OpenMaterial(CmbGnd);
    } else if (n == 6 && card == "LD" && (type == 7 || type == 5)) {
        OpenMaterial(type == 7 ? CmbLD7 : CmbLD5);
    }
}

void Ed::HideBoxes(int p, const QString& caption) {
    m_pickBox = p + Cur.BoxOfs;
    QLineEdit* box = Txt[static_cast<std::size_t>(m_pickBox)];
    // Box p is shrunk, not hidden: it still counts as visible in BoxShown, so FocusBoxN can move
    // the focus to it. A box already shrunk is 1 wide, and the test keeps that from replacing the
    // width to restore.
    if (box->width() > 1) m_pickW = box->width();
    box->resize(1, box->height());
    for (int n = p; n <= Cur.BoxCnt; ++n) Label(n)->hide();
    for (int n = p + 1; n <= Cur.BoxCnt; ++n) Box(n)->hide();
    if (!caption.isEmpty() && p > 1) Label(p - 1)->setText(caption);
}

void Ed::ShowBoxes() {
    if (m_pickBox <= 0) return;
    QLineEdit* box = Txt[static_cast<std::size_t>(m_pickBox)];
    box->resize(m_pickW, box->height());
    // Shows the whole rest of the row, boxes without a label too; the ApplyFrame that callers run
    // afterwards hides those again. The range comes from Cur, so this has to run before Cur gets
    // another frame.
    for (int n = m_pickBox - Cur.BoxOfs; n <= Cur.BoxCnt; ++n) {
        Label(n)->show();
        Box(n)->show();
    }
    m_pickBox = 0;
}

// Lays the picker over the row of boxes, from box's left plus dx twips.
void Ed::PlacePicker(QComboBox* picker, int box, int dx) {
    // The box sits in a frame and the picker in the client area, so the position is mapped from
    // one to the other.
    const QPoint at = Box(box)->mapTo(Client(), QPoint(0, 0));
    picker->move(at.x() + platform::TwipsToPixels(dx), at.y());
    picker->raise();
    picker->show();
}

void Ed::OpenCardPicker() {
    // An empty old name differs from what box 1 shows, so StoreLine sees a change and stores the
    // inserted line even when its fields are left as they are.
    m_fldOld[1].clear();
    HideBoxes(2, {});
    PlacePicker(CmbCard, 1, 60);
    const int index = FindItem(
        [this] {
            std::vector<std::string> items;
            for (int i = 0; i < CmbCard->count(); ++i) items.push_back(Bytes(CmbCard->itemText(i)));
            return items;
        }(),
        Cur.CardName, false);
    CmbCard->setCurrentIndex(index);
    CardClick();
    CmbCard->setFocus();
}

void Ed::CardClick() {
    if (!CmbCard->isVisible() || CmbCard->currentIndex() < 0) return;
    const std::string item = Bytes(CmbCard->currentText());
    const std::size_t colon = item.find(':');
    // One character stands between the name and the colon: in "GW : text" the colon is at 3, and
    // the first 2 characters are the name. Without a colon, or with one before position 2, the
    // name is empty.
    const std::string name =
        colon == std::string::npos || colon < 2 ? std::string() : item.substr(0, colon - 1);
    if (Box(1)->text() == Shown(name)) return;
    // A made-up line with the name and the type * is split like a deck line to learn the card's
    // frame. A name without a frame leaves boxes and Cur as they are.
    const LineClass chosen = SplitLine(m_descs, name + ",*");
    if (chosen.FrameCls <= 0) return;
    // The chosen card's frame, with the picker over its boxes from box 2.
    ShowBoxes();
    Cur = chosen;
    ApplyFrame();
    HideBoxes(2, {});
    Box(1)->setText(Shown(name));
    PlacePicker(CmbCard, 1, 60);
    CmbCard->setFocus();
}

void Ed::CloseCardPicker() {
    ShowBoxes();
    ApplyFrame();
    CmbCard->hide();
    // The texts were filled in for the card InsertNew chose. Under another card they would mean
    // something else, so they are emptied; CloseTypePicker does the same from box 3 on for another
    // type.
    if (EditState == 'I' && Cur.CardName != InsCard)
        for (int n = 2; n <= Cur.BoxCnt; ++n) Box(n)->clear();
}

void Ed::OpenTypePicker() {
    // DescIdx counts from 1, and a value below that means no description. A type key of * marks a
    // card without types, whose box 2 is left as an ordinary field.
    if (Cur.DescIdx < 1 || DescTypeKey(m_descs[static_cast<std::size_t>(Cur.DescIdx - 1)]) == "*") return;
    HideBoxes(3, {});
    const std::vector<std::string> items = FillTypes(m_descs, Cur.CardName);
    CmbTyp->clear();
    for (const std::string& entry : items) CmbTyp->addItem(Shown(entry));
    if (items.empty()) return;
    PlacePicker(CmbTyp, 2, 60);
    CmbTyp->setCurrentIndex(FindItem(items, Cur.CardType, true));
    TypeClick();
    CmbTyp->setFocus();
}

void Ed::TypeClick() {
    if (!CmbTyp->isVisible() || CmbTyp->currentIndex() < 0) return;
    const std::string item = Bytes(CmbTyp->currentText());
    // The key is what stands before the colon, without the spaces around it: " 5 : text" gives
    // "5". Without a colon the whole entry is the key.
    std::string key = item.substr(0, item.find(':'));
    key.erase(0, key.find_first_not_of(' '));
    while (!key.empty() && key.back() == ' ') key.pop_back();
    if (EditState != 'I' && Box(2)->text() == Shown(key)) return;
    // The fields depend on the type as well as on the card, so the line is split again with the
    // chosen key. ApplyFrame brings back boxes under the picker, and they are hidden here
    // directly; m_pickW still has the width that HideBoxes stored when the picker opened.
    Cur = SplitLine(m_descs, Cur.CardName + "," + key);
    ApplyFrame();
    for (int n = 3; n <= Cur.BoxCnt; ++n) Label(n)->hide();
    for (int n = 4; n <= Cur.BoxCnt; ++n) Box(n)->hide();
    Box(3)->resize(1, Box(3)->height());
    m_pickBox = 3 + Cur.BoxOfs;
    Box(2)->setText(Shown(key));
}

void Ed::CloseTypePicker() {
    ShowBoxes();
    ApplyFrame();
    CmbTyp->hide();
    const std::string type = Bytes(Box(2)->text());
    if (EditState == 'I' && type != InsType)
        for (int n = 3; n <= Cur.BoxCnt; ++n) Box(n)->clear();
}

void Ed::OpenMaterial(QComboBox* picker) {
    const bool ground = picker == CmbGnd;
    HideBoxes(7, ground ? QStringLiteral("Ground") : QStringLiteral("Material"));
    PlacePicker(picker, 6, 0);
    // Only plain numbers are matched with a preset: a symbol or an
    // expression stays the typed value, which closing the picker keeps.
    const std::string b = BoxBytes(6), c = BoxBytes(7);
    int index = 0;
    if (ground) {
        // Entry 0 repeats the present values, so the picker shows what the line holds even when no
        // preset matches and the index stays 0.
        picker->setItemText(0, Box(6)->text() + QStringLiteral(", ") + Box(7)->text());
        if (IsNum(b) && IsNum(c)) index = GndPreset(m_gndDiel, m_gndCond, Val(b), Val(c));
    } else {
        if (IsNum(b)) index = MatPreset(picker == CmbLD7 ? m_ld7Diel : m_ld5Cond, Val(b));
        if (!Box(6)->text().isEmpty()) picker->setItemText(0, Box(6)->text());
    }
    picker->setCurrentIndex(index);
    m_openPicker = picker;
    m_openIndex = index;
    m_openText = picker->currentText();
    m_openChosen = false;
    picker->setFocus();
}

// The open ground or material picker's choice into boxes 6 (and 7).
void Ed::ApplyMaterial(QComboBox* picker) {
    if (m_openPicker != picker) return;
    const std::vector<PickedText> texts = PickedTexts(picker);
    // Cleared before the check, because a refusal opens a message box that takes the focus. That
    // focus loss can call this method again, and the test at the top then returns at once.
    m_openPicker = nullptr;
    if (!texts.empty() && PickedTaken(texts)) WritePicked(picker, texts);
    ShowBoxes();
    ApplyFrame();
    picker->hide();
}

std::vector<Ed::PickedText> Ed::PickedTexts(QComboBox* picker) const {
    const QString text = picker->currentText();
    // Text typed over a preset's name stands for typed values.
    int k = picker->currentIndex();
    if (k > 0 && text != picker->itemText(k)) k = 0;
    // Only a choice changes the boxes: the picker opened on the values and
    // left as it was keeps them as written.
    if (!m_openChosen && k == m_openIndex && text == m_openText) return {};
    const std::string typed = Bytes(text);
    const auto preset = [k](const std::vector<double>& values) {
        return FmtDbl(values[static_cast<std::size_t>(k)]);
    };
    // A ground gives two texts, so WritePicked may read texts[1]. Typed text is split at the
    // comma: "13,0.005" gives 13 for box 6 and 0.005 for box 7. PickedTaken and WritePicked look
    // for "*" as the sign of a missing part.
    if (picker == CmbGnd)
        return {{6, k > 0 ? preset(m_gndDiel) : GetFld(typed, -1, ",")},
                {7, k > 0 ? preset(m_gndCond) : GetFld(typed, -2, ",")}};
    if (k <= 0 && text == QStringLiteral("<enter value>")) return {};
    return {{6, k > 0 ? preset(picker == CmbLD7 ? m_ld7Diel : m_ld5Cond) : typed}};
}

bool Ed::PickedTaken(const std::vector<PickedText>& texts) {
    // Typed ground values that miss one get the picker's own message.
    for (const PickedText& picked : texts)
        if (picked.text == "*") return true;
    const FrameView view = ShowFrame(m_descs, Cur);
    const std::vector<SyAssignment> symbols = DeckSymbols(Lines());
    for (const auto& [n, text] : texts) {
        const std::string label = n < static_cast<int>(view.Labels.size()) ? view.Labels[n] : "";
        // An emptied picker would leave the field 0, which it never offers.
        if (text.find_first_not_of(" \t") == std::string::npos) {
            platform::MsgBox(
                "Not taken for " + label + ": the picker holds no value.\nThe line keeps what it held.",
                platform::MbExclamation, kTitle);
            return false;
        }
        const std::string refusal = BoxRefusal(Cur.FrameCls, n, label, text, BoxBytes(n), symbols);
        if (refusal.empty()) continue;
        platform::MsgBox(refusal, platform::MbExclamation, kTitle);
        return false;
    }
    return true;
}

void Ed::WritePicked(QComboBox* picker, const std::vector<PickedText>& texts) {
    for (const auto& [n, text] : texts)
        // A plain number is written in the general format; a symbol or an
        // expression stays as typed.
        Box(n)->setText(picker != CmbGnd && IsNum(text) && !text.empty()
                            ? QString::fromStdString(FmtDbl(Val(text)))
                            : Shown(text));
    // Entry 0 is brought in line with the boxes. The other pickers give a single text, so they are
    // handled here, before texts[1] is read for a ground.
    if (picker != CmbGnd) {
        picker->setItemText(0, Box(6)->text());
    } else if (texts[0].text == "*" || texts[1].text == "*") {
        platform::MsgBox("Enter Diel-constant and Conductivity separated by a ','.", platform::MbOkOnly,
                         kTitle);
        picker->setItemText(0, QStringLiteral("13, 005"));
    } else {
        picker->setItemText(0, Box(6)->text() + QStringLiteral(", ") + Box(7)->text());
    }
}

int Ed::XndaType() const {
    // 9 is the number used for RP in OnFocusOut and PickKey, where it means a row of four pickers.
    // EX gives its own type, of which 0 and 5 have two pickers there and others one. -1 stands for
    // any other card.
    if (Cur.CardName == "RP") return 9;
    if (Cur.CardName == "EX") return static_cast<int>(std::lround(Val(Cur.CardType)));
    return -1;
}

int Ed::XndaShown() const { return XndaDigits(Cur.CardName, Cur.CardType); }

void Ed::OpenXnda() {
    HideBoxes(6, {});
    const auto lists = FillXnda(Cur.CardName);
    const int n = XndaShown();
    // The field is padded for the number of pickers shown, so that each finds its digit. It is
    // then read again, since the digits below must come from the padded text.
    Box(5)->setText(Shown(PadOptions(BoxBytes(5), n)));
    const std::string digits = BoxBytes(5);
    for (int i = 0; i < 4; ++i) {
        QComboBox* c = CmbXnda[static_cast<std::size_t>(i)];
        c->clear();
        for (const std::string& entry : lists[static_cast<std::size_t>(i)]) c->addItem(Shown(entry));
        if (i >= n) continue;
        // The pickers start 60, 1740, 3420 and 5100 twips from the left of box 5. Each is 1632
        // wide, which leaves a gap of 48.
        PlacePicker(c, 5, 60 + 1680 * i);
        const std::string digit =
            i < static_cast<int>(digits.size()) ? digits.substr(static_cast<std::size_t>(i), 1) : "";
        c->setCurrentIndex(FindItem(lists[static_cast<std::size_t>(i)], digit, true));
        XndaClick(i);
    }
    CmbXnda[0]->setFocus();
}

void Ed::XndaClick(int i) {
    QComboBox* c = CmbXnda[static_cast<std::size_t>(i)];
    if (!c->isVisible() || c->currentIndex() < 0) return;
    Box(5)->setText(Shown(SetOptionDigit(BoxBytes(5), i, Bytes(c->currentText()))));
}

void Ed::CloseXnda() {
    ShowBoxes();
    ApplyFrame();
    for (QComboBox* c : CmbXnda) c->hide();
}

// Closes a picker with the focus on the list meanwhile: hiding the focused
// picker would hand the focus to the next box of the window, which may open
// a picker of its own.
void Ed::ClosePicker(QComboBox* picker) {
    Lst->setFocus();
    // Moving the focus has already closed a picker that held it. This call covers one that did
    // not, and returns at once for a hidden picker.
    OnFocusOut(picker);
}

void Ed::OnFocusOut(QComboBox* picker) {
    if (!picker->isVisible()) return;
    if (picker == CmbCard) {
        CloseCardPicker();
    } else if (picker == CmbTyp) {
        CloseTypePicker();
    } else if (picker == CmbGnd || picker == CmbLD5 || picker == CmbLD7) {
        ApplyMaterial(picker);
    } else {
        const int a = XndaType();
        // Index of the last picker in the row. Leaving an earlier one usually means going to the
        // next, so the row closes here when the last is left; BoxFocusIn closes it when another
        // box gets the focus.
        const int last = a == 9 ? 3 : (a == 0 || a == 5) ? 1 : 0;
        if (picker == CmbXnda[static_cast<std::size_t>(last)]) CloseXnda();
    }
}

bool Ed::PickKey(QComboBox* picker, int k, int s) {
    if (k == 38 || k == 40) return false;  // Down and Up move in the picker
    const bool plainEnter = k == 13 && s == 0;
    // StoreLine sets PendLine to CurLine once the texts are taken. If it refuses them, the
    // negative number stays, and the next SelLine tries again.
    const auto store = [this] {
        PendLine = -CurLine;
        StoreLine();
    };
    if (picker == CmbCard) {
        if (!plainEnter && k != 37 && k != 39) return false;
        if (plainEnter) CardClick();
        // Right and Left move only to a shown box; Enter always applies the card.
        if (!plainEnter && !(k == 37 ? TxtC->isVisible() : BoxShown(2))) return true;
        // Closing comes before storing: it gives the boxes back their places and may empty them
        // for a changed card, and StoreLine has to read the result.
        ClosePicker(picker);
        if (plainEnter) store();
        if (k == 37)
            TxtC->setFocus();
        else
            FocusBoxN(2);
        return true;
    }
    if (picker == CmbTyp) {
        if (!plainEnter && k != 37 && k != 39) return DoKey(k, s);
        if (plainEnter) TypeClick();
        ClosePicker(picker);
        if (plainEnter) store();
        FocusBoxN(k == 37 ? 1 : 3);
        return true;
    }
    if (picker == CmbGnd || picker == CmbLD5 || picker == CmbLD7) {
        if (!plainEnter && k != 37 && k != 39) return DoKey(k, s);
        // The choice is checked while the picker is open: the message box
        // takes the focus from it meanwhile, which closes nothing. A refused
        // text closes it on the values it opened on, which leaves the boxes
        // as they were, and opens it again over box 6.
        m_openPicker = nullptr;
        const bool taken = PickedTaken(PickedTexts(picker));
        m_openPicker = picker;
        if (!taken) {
            picker->setCurrentIndex(m_openIndex);
            picker->setEditText(m_openText);
            m_openChosen = false;
            ClosePicker(picker);
            FocusBoxN(6);
            return true;
        }
        ClosePicker(picker);
        if (plainEnter) store();
        if (k == 37)
            FocusBoxN(5);
        else if (BoxShown(7))
            FocusBoxN(7);
        else
            TxtC->setFocus();
        return true;
    }
    // The search stops at 3, so the last option picker is found without a test of its own.
    int i = 0;
    while (i < 3 && CmbXnda[static_cast<std::size_t>(i)] != picker) ++i;
    const int a = XndaType();
    if (plainEnter || k == 39) {
        if (plainEnter) store();
        // Enter and Right walk through the pickers in use, two for EX types 0 and 5 and four for
        // RP, and then go on to box 6, which is shrunk beneath them but can still take the focus.
        if (i == 0 && (a == 0 || a == 5))
            CmbXnda[1]->setFocus();
        else if (i < 3 && a == 9)
            CmbXnda[static_cast<std::size_t>(i + 1)]->setFocus();
        else
            FocusBoxN(6);
        return true;
    }
    if (k == 37) {
        // Left walks back the same way. From the first picker it goes to box 4, whose BoxFocusIn
        // closes the row.
        if (i >= 1 && (a == 0 || a == 5 || a == 9))
            CmbXnda[static_cast<std::size_t>(i - 1)]->setFocus();
        else
            FocusBoxN(4);
        return true;
    }
    return DoKey(k, s);
}
