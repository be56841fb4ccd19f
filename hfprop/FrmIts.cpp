/*
 * Shows one modal window with three uses, chosen by the face's mode: 0 edits signal, noise and
 * extra frequencies, 1 picks a place, and other values pick an antenna. Open builds the form on
 * its stack, shows it and pumps events until Finish sets m_done. In the list modes CmbSel_Click
 * reads the chosen file or folder into m_rows and FillGrid copies that to the grid, so grid row r
 * is m_rows[r - 1] below the heading. Results reach the target only through CmdOK_Click or
 * ChooseRow; closing or Escape leaves it unchanged.
 */
#include "hfprop/FrmIts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "model/Tables.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Gen.h"
#include "shell/TypedBoxes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"

namespace {

// Points at the form on Open's stack, so it is valid only while Open waits. It is set after
// construction, and the destructor clears it too, in case Open is left early.
FrmIts* g_current = nullptr;

constexpr int kWidth = 5205;  // twips
constexpr int kHeight = 4395;
constexpr int kWaitMs = 15;
constexpr int kAntennaLines = 4;

using platform::Ctl;
// Positions and sizes are in twips. The list controls and the frame cover the same area, and
// LoadFace shows one set or the other. The constructor finds controls by these names, with TxtFr
// counted from 1.
const platform::ControlRow kControls[] = {
    {"LabSel", Ctl::Label, {120, 180, 1300, 255}},
    {"CmbSel", Ctl::Combo, {1440, 120, 3732, 288}},
    {"GrdList", Ctl::Grid, {60, 600, 5112, 3732}},
    {"FraIts", Ctl::Frame, {60, 60, 5112, 4272}, "ItsHF settings"},
    {"LabMode", Ctl::Label, {300, 660, 1200, 480}, "Mode of Operation", "FraIts"},
    {"CmbSNR", Ctl::DropList, {1560, 780, 1272, 315}, "", "FraIts"},
    {"LabSNR", Ctl::Label, {3900, 780, 492, 255}, "", "FraIts"},
    {"LabSNRU", Ctl::Label, {4440, 720, 660, 480}, "SNR in dB", "FraIts"},
    {"LabNoise", Ctl::Label, {300, 1200, 1200, 480}, "Noise Level at Receiver", "FraIts"},
    {"CmbNois", Ctl::DropList, {1560, 1320, 1272, 315}, "", "FraIts"},
    {"LabNois", Ctl::Label, {3900, 1320, 492, 255}, "", "FraIts"},
    {"LabNoisU", Ctl::Label, {4440, 1260, 660, 480}, "in dBw/Hz", "FraIts"},
    {"LabFr",
     Ctl::Label,
     {540, 1920, 1620, 855},
     "Extra frequencies for Area-, Time- and Distance plots",
     "FraIts"},
    {"LabMHz", Ctl::Label, {3900, 1980, 500, 255}, "MHz", "FraIts"},
    {"TxtFr(1)", Ctl::Text, {2220, 1920, 675, 285}, "", "FraIts"},
    {"TxtFr(2)", Ctl::Text, {2220, 2280, 675, 285}, "", "FraIts"},
    {"TxtFr(3)", Ctl::Text, {2220, 2640, 675, 285}, "", "FraIts"},
    {"TxtFr(4)", Ctl::Text, {2220, 3000, 675, 285}, "", "FraIts"},
    {"TxtFr(5)", Ctl::Text, {3000, 1920, 675, 285}, "", "FraIts"},
    {"TxtFr(6)", Ctl::Text, {3000, 2280, 675, 285}, "", "FraIts"},
    {"TxtFr(7)", Ctl::Text, {3000, 2640, 675, 285}, "", "FraIts"},
    {"TxtFr(8)", Ctl::Text, {3000, 3000, 675, 285}, "", "FraIts"},
    {"CmdHam", Ctl::Button, {300, 2880, 900, 480}, "HAM\nbands", "FraIts"},
    {"CmdBC", Ctl::Button, {1260, 2880, 900, 480}, "Broad-\ncast", "FraIts"},
    {"CmdOK", Ctl::Button, {4080, 3780, 732, 312}, "OK", "FraIts"},
};

// The list entries with their item data: required S/N and noise level.
const std::pair<const char*, int> kSnr[] = {
    {"<default>", 0}, {"Broadcast", 67}, {"RTTY", 55}, {"S.S.B.", 45}, {"C.W.", 30}};
// The numbers serve only the label beside the list, which puts the minus sign in front. The target
// receives the entry's index, so reordering either list changes what a stored setting means.
const std::pair<const char*, int> kNoise[] = {
    {"<default>", 0}, {"Industrial", 140}, {"Residential", 145}, {"Rural", 150}, {"Remote", 164}};
// In MHz. Presets takes arrays of exactly eight, one value for each frequency box.
constexpr double kHamBands[8] = {1.84, 3.6, 7.04, 10.1, 14.1, 21.15, 24.95, 28.5};
constexpr double kBroadcast[8] = {6.075, 7.2, 9.7, 11.85, 13.7, 15.35, 17.725, 21.65};

const char* const kPlaceFolders[] = {"geoCity", "geoNatio", "geoState"};

// Entries of a folder in listing order; files only or every entry.
QStringList Entries(const std::string& folder, QDir::Filters filters) {
    QDir dir(QString::fromStdString(folder));
    // Unsorted leaves the order to the file system. Antenna rows are sorted after loading, but the
    // entries of CmbSel appear in this order.
    return dir.entryList(filters | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FrmIts::FrmIts(ItsSettingsTarget& target, const ItsFace& face) : m_target(target), m_face(face) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Settings"));
    setWindowModality(Qt::ApplicationModal);
    // Creates the controls, so it has to run before the first Control lookup.
    Build(kControls);
    FraIts = Control<QGroupBox>(QStringLiteral("FraIts"));
    QFont bold = FraIts->font();
    bold.setBold(true);
    FraIts->setFont(bold);
    // Children inherit the frame's bold font; giving them the form's own font keeps the bold to
    // the frame's caption.
    for (QWidget* child : FraIts->findChildren<QWidget*>()) child->setFont(font());
    CmbSNR = Control<QComboBox>(QStringLiteral("CmbSNR"));
    LabSNR = Control<QLabel>(QStringLiteral("LabSNR"));
    CmbNois = Control<QComboBox>(QStringLiteral("CmbNois"));
    LabNois = Control<QLabel>(QStringLiteral("LabNois"));
    for (QLabel* box : {LabSNR, LabNois}) box->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_boxes = new TypedBoxes(this);
    for (int i = 0; i < 8; ++i) {
        TxtFr[i] = Control<QLineEdit>(QStringLiteral("TxtFr(%1)").arg(i + 1));
        TxtFr[i]->setAlignment(Qt::AlignCenter);
        m_boxes->Add(TxtFr[i], TypedRange{"Extra frequency " + std::to_string(i + 1), 0});
    }
    CmdHam = Control<QPushButton>(QStringLiteral("CmdHam"));
    CmdBC = Control<QPushButton>(QStringLiteral("CmdBC"));
    CmdOK = Control<QPushButton>(QStringLiteral("CmdOK"));
    LabSel = Control<QLabel>(QStringLiteral("LabSel"));
    LabSel->setFont(bold);
    CmbSel = Control<QComboBox>(QStringLiteral("CmbSel"));
    CmbSel->setEditable(false);
    GrdList = Control<platform::Grid>(QStringLiteral("GrdList"));
    GrdList->setToolTip(QStringLiteral("Click top-row to sort, double-click to select"));
    for (const auto& [text, data] : kSnr) CmbSNR->addItem(text, data);
    for (const auto& [text, data] : kNoise) CmbNois->addItem(text, data);
    // Connected after the entries are added, because the first addItem already selects entry 0.
    // The labels are filled later, when LoadFace sets the indexes.
    connect(CmbSNR, &QComboBox::currentIndexChanged, this,
            [this](int i) { LabSNR->setText(Q(FmtDbl(CmbSNR->itemData(i).toInt()))); });
    connect(CmbNois, &QComboBox::currentIndexChanged, this,
            [this](int i) { LabNois->setText(Q("-" + FmtDbl(CmbNois->itemData(i).toInt()))); });
    connect(CmdHam, &QPushButton::clicked, this, [this] { Presets(kHamBands); });
    connect(CmdBC, &QPushButton::clicked, this, [this] { Presets(kBroadcast); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmbSel, &QComboBox::currentIndexChanged, this, [this] { CmbSel_Click(); });
    // Row() stays on a data row when the heading is double-clicked, so the mouse row is tested to
    // keep that from choosing a row.
    GrdList->onDblClick = [this] {
        if (GrdList->MouseRow() > 0) ChooseRow(GrdList->Row());
    };
    GrdList->onClick = [this] {
        if (GrdList->MouseRow() == 0) HeaderClick(GrdList->MouseCol());
    };
    // Returning true marks the key as used here; others are left to the grid. Letters are passed
    // on in upper case.
    GrdList->onKeyDown = [this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Escape) {
            Finish();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ChooseRow(GrdList->Row());
            return true;
        }
        if (!key->text().isEmpty() && key->text()[0].isPrint()) {
            JumpTo(key->text().toUpper()[0].unicode());
            return true;
        }
        return false;
    };
    resize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
    LoadFace();
}

FrmIts::~FrmIts() {
    if (g_current == this) g_current = nullptr;
}

FrmIts* FrmIts::Current() { return g_current; }

// Returns only when the window is done, so the target must live that long. Other events of the
// program are handled during the wait.
void FrmIts::Open(ItsSettingsTarget& target, const ItsFace& face) {
    FrmIts form(target, face);
    g_current = &form;
    form.move(platform::TwipsToPixels(face.left), platform::TwipsToPixels(face.top));
    form.show();
    // Focus is set here because the grid was filled while the form was still hidden, when
    // CmbSel_Click leaves the focus alone.
    if (form.m_face.mode != 0) form.GrdList->setFocus();
    while (!form.m_done) platform::SleepPumping(kWaitMs);
    g_current = nullptr;
}

void FrmIts::LoadFace() {
    const bool settings = m_face.mode == 0;
    FraIts->setVisible(settings);
    for (QWidget* list :
         {static_cast<QWidget*>(LabSel), static_cast<QWidget*>(CmbSel), static_cast<QWidget*>(GrdList)})
        list->setVisible(!settings);
    if (settings) {
        // Entry 0 is already current after filling, and choosing it again would send no change
        // signal. Going through -1 makes sure both labels are written. Values outside the list are
        // clamped: 7 becomes 4.
        CmbSNR->setCurrentIndex(-1);
        CmbNois->setCurrentIndex(-1);
        CmbSNR->setCurrentIndex(std::clamp(m_face.snr, 0, CmbSNR->count() - 1));
        CmbNois->setCurrentIndex(std::clamp(m_face.noise, 0, CmbNois->count() - 1));
        for (int i = 0; i < 8; ++i) TxtFr[i]->setText(Q(m_face.freqs[i]));
        // Only the settings face has a fixed size; the list faces can be resized and FitGrid
        // follows.
        setFixedSize(size());
        return;
    }
    GrdList->SetCols(4);
    GrdList->SetRows(1);
    GrdList->SetFixedRows(1);
    GrdList->SetFixedCols(0);
    static const char* const placeHeads[] = {"City", "Nation", "Lattitude", "Longitude"};
    static const int placeWidths[] = {1500, 1500, 800, 800};
    static const char* const antHeads[] = {"File", "Type", "", "Description"};
    static const int antWidths[] = {1200, 500, 1000, 3400};
    const bool places = m_face.mode == 1;
    for (int c = 0; c < 4; ++c) {
        GrdList->SetTextMatrix(0, c, places ? placeHeads[c] : antHeads[c]);
        GrdList->SetColWidth(c, places ? placeWidths[c] : antWidths[c]);
        GrdList->SetColAlignment(c, 1);
        GrdList->SetFixedAlignment(c, 1);
    }
    // Holds until the function ends, so neither adding entries nor selecting the first loads a
    // file. CmbSel_Click is then called once, directly, when there is an entry.
    QSignalBlocker quiet(CmbSel);
    if (places) {
        setWindowTitle(QStringLiteral("Select location"));
        LabSel->setText(QStringLiteral("Choose file"));
        for (const char* folder : kPlaceFolders) {
            const std::string path = ItsDir + folder;
            // The first missing folder ends the search with one message; files from folders before
            // it stay in the list.
            if (!QDir(Q(path)).exists()) {
                MsgOut(ItsDirMissing(), platform::MbCritical);
                break;
            }
            for (const QString& file : Entries(path, QDir::Files)) CmbSel->addItem(Q(folder) + "/" + file);
        }
    } else {
        setWindowTitle(QStringLiteral("Select antenna"));
        LabSel->setText(QStringLiteral("Choose folder"));
        CmbSel->addItem(QStringLiteral("<Current>"));
        // A name without a dot is taken for a folder. A plain file with no extension is listed as
        // well, and a folder with a dot in its name is not.
        for (const QString& entry : Entries(ItsDir + "antennas/", QDir::AllEntries))
            if (!entry.contains('.')) CmbSel->addItem(entry);
    }
    FitGrid();
    if (CmbSel->count() > 0) {
        CmbSel->setCurrentIndex(0);
        CmbSel_Click();
    }
}

void FrmIts::CmbSel_Click() {
    // Cleared first, so a file that can't be loaded shows an empty list instead of the previous
    // one's rows.
    m_rows.clear();
    const std::string item = CmbSel->currentText().toStdString();
    if (m_face.mode == 1) {
        std::vector<std::string> lines;
        if (LoadLines(ItsDir + item, -1, lines)) m_rows = GeoRows(lines);
    } else if (item == "<Current>") {
        // The antenna in use comes from the program's own model, not from a folder. Choosing it
        // still hands "<Current>/" to setAntDir, so the receiver has to know that name.
        m_rows.push_back({"<Current>", Str(GenMode), ModelName + ModelExt, "Current Zemio antenna"});
    } else {
        const std::string folder = ItsDir + "antennas/" + item + "/";
        for (const QString& file : Entries(folder, QDir::Files)) {
            // Names starting with an underscore are left out, and a file that fails to load costs
            // only its own row.
            if (file.startsWith('_')) continue;
            std::vector<std::string> lines;
            if (!LoadLines(folder + file.toStdString(), -1, lines)) continue;
            // Only the first four lines describe the antenna. The minimum keeps resize from
            // padding a shorter file with empty lines, so AntennaRow may get fewer than four.
            lines.resize(std::min<std::size_t>(lines.size(), kAntennaLines));
            m_rows.push_back(AntennaRow(file.toStdString(), lines));
        }
        // Recorded along with the sort, so that the next click on the File heading reverses the
        // order instead of repeating it.
        m_sortCol = 0;
        m_ascending = true;
        SortRows(m_rows, 0, true);
    }
    FillGrid();
    if (isVisible()) GrdList->setFocus();
}

// The whole grid is replaced, so the headings are read back first and sent along as row 0. Cells
// go row by row, four to a row: two entries make 3 rows and 12 texts. An empty list leaves just
// the headings and no selection.
void FrmIts::FillGrid() {
    std::vector<QString> texts;
    for (int c = 0; c < 4; ++c) texts.push_back(GrdList->TextMatrix(0, c));
    for (const ItsRow& row : m_rows)
        for (const std::string& cell : row) texts.push_back(Q(cell));
    GrdList->SetTexts(static_cast<int>(m_rows.size()) + 1, texts);
    if (!m_rows.empty()) {
        GrdList->SetRow(1);
        GrdList->SetCol(m_sortCol);
        GrdList->SetTopRow(1);
    }
}

// A second click on the same column reverses the order; another column starts ascending. The rows
// themselves are sorted, not just the display, so ChooseRow's index stays right.
void FrmIts::HeaderClick(int col) {
    if (col < 0 || col > 3 || m_rows.empty()) return;
    m_ascending = col != m_sortCol ? true : !m_ascending;
    m_sortCol = col;
    SortRows(m_rows, col, m_ascending);
    FillGrid();
    GrdList->SetCol(col);
}

// Searches the current column, comparing case-sensitively with the cell's first byte. It tries the
// next different value below, then the first match from the top. With Bern, Bern, Bonn, Cork and
// the cursor on row 1, B goes to row 3; pressed again it meets Cork and returns to row 1.
void FrmIts::JumpTo(int key) {
    const int current = GrdList->Row(), col = GrdList->Col();
    const int rows = static_cast<int>(m_rows.size());
    if (rows == 0 || col < 0 || col > 3) return;
    const auto begins = [&](int r) {
        const std::string& cell = m_rows[r - 1][col];
        return !cell.empty() && static_cast<unsigned char>(cell[0]) == key;
    };
    int candidate = 0;
    for (int r = current + 1; r <= rows && candidate == 0; ++r)
        if (current < 1 || m_rows[r - 1][col] != m_rows[current - 1][col]) candidate = r;
    if (candidate == 0 || !begins(candidate)) {
        candidate = 0;
        for (int r = 1; r <= rows && candidate == 0; ++r)
            if (begins(r)) candidate = r;
    }
    if (candidate == 0) return;  // no row begins with the key: stay
    GrdList->SetRow(candidate);
    GrdList->SetTopRow(candidate);
}

void FrmIts::ChooseRow(int row) {
    // Row 0 is the heading, and Enter in an empty list lands here too; in both cases the window
    // stays open.
    if (row < 1 || row > static_cast<int>(m_rows.size())) return;
    const ItsRow& r = m_rows[row - 1];
    const int site = m_face.circuit;
    // The columns mean different things by mode. For a place, 2 and 3 are latitude and longitude;
    // for an antenna the folder comes from CmbSel, not from the row.
    if (m_face.mode == 1) {
        m_target.SetLocCaption(site, ItsCaption(r[0]));
        m_target.setLatLon(site, LocationText(r[2], r[3]));
    } else {
        m_target.SetAntCaption(site, ItsCaption(r[0]));
        m_target.setAntDir(site, CmbSel->currentText().toStdString() + "/");
    }
    Finish();
}

// Overwrites all eight boxes, including typed values, but nothing reaches the target before OK.
void FrmIts::Presets(const double (&values)[8]) {
    for (int i = 0; i < 8; ++i) TxtFr[i]->setText(Q(FmtDbl(values[i])));
}

void FrmIts::CmdOK_Click() {
    // Every box holds a frequency it takes, the one being typed into first.
    if (!m_boxes->LeaveFocused()) return;
    std::array<float, 8> freqs{};
    // All boxes are checked before the target is touched, so one bad entry keeps the window open
    // with no setting half applied.
    for (int i = 0; i < 8; ++i) {
        double mhz = 0;
        if (!m_boxes->Holds(TxtFr[i], mhz)) return;
        freqs[i] = static_cast<float>(mhz);
    }
    m_target.SetCircuit(CmbSNR->currentIndex(), CmbNois->currentIndex(), freqs);
    Finish();
}

// Only ends the wait. The form must not be deleted here: it lives on Open's stack and goes when
// Open returns.
void FrmIts::Finish() {
    m_done = true;
    hide();
}

void FrmIts::closeEvent(QCloseEvent* event) {
    // Without this, closing by the title bar would leave m_done false and Open would wait forever.
    Finish();
    event->accept();
}

void FrmIts::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    FitGrid();
}

void FrmIts::FitGrid() {
    // A resize can arrive before the constructor has looked up the grid, and in settings mode
    // there is nothing to fit.
    if (m_face.mode == 0 || !GrdList) return;
    const int w = Width(), h = Height();
    // The 1440 here and the 600 taken off the height below are the left edge of CmbSel and the top
    // of GrdList in kControls; change them together.
    CmbSel->resize(platform::TwipsToPixels(std::max(600, w - 120 - 1440)), CmbSel->height());
    const int gridW = std::max(600, w - 120), gridH = std::max(600, h - 600 - 120);
    GrdList->resize(platform::TwipsToPixels(gridW), platform::TwipsToPixels(gridH));
    if (m_face.mode == 1) {
        // City and nation share what the coordinate columns leave, less 360 twips held back. For w
        // = 5205 the grid is 5085 wide, and with both coordinates at 800 each gets (5085 - 1600 -
        // 360) / 2 = 1562.
        const int each = (gridW - GrdList->ColWidth(2) - GrdList->ColWidth(3) - 360) / 2;
        GrdList->SetColWidth(0, std::max(300, each));
        GrdList->SetColWidth(1, std::max(300, each));
    } else {
        // Here the description alone takes the rest: at the same width, 5085 - 1200 - 500 - 1000 -
        // 360 = 2025. The floor of 300 keeps it visible in a narrow window.
        GrdList->SetColWidth(3, std::max(300, gridW - GrdList->ColWidth(0) - GrdList->ColWidth(1) -
                                                  GrdList->ColWidth(2) - 360));
    }
}
