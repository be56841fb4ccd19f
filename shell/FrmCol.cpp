#include "shell/FrmCol.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"

int EditMaterial = 0;

namespace {

FrmCol* g_frmCol = nullptr;

constexpr int kDesignWidth = 12900;  // twips; the load shows only the left part
constexpr int kHeight = 2760;
constexpr int kRedraw = 13;         // the running loop's "redraw" code
constexpr int kColourSteps = 16;    // slider range of a colour part in the colour modes
constexpr int kMaterialSteps = 20;  // slider steps of a material value 0..1
constexpr int kPowerMax = 100;      // specular power

using platform::Ctl;
const platform::ControlRow kFrames[] = {
    {"FraMat", Ctl::Frame, {60, 60, 3600, 2620}, "Objects"},
    {"FraCol", Ctl::Frame, {3720, 60, 4200, 1140}, "Color"},
    {"FraRef", Ctl::Frame, {3720, 1260, 4200, 1420}, "Reflection"},
    // Laid out beside the visible part; the load moves the one in use to
    // the place of FraMat.
    {"FraGeo", Ctl::Frame, {8100, 60, 3600, 2620}, "Objects"},
    {"FraPat", Ctl::Frame, {9240, 60, 3600, 2620}, "Objects"},
};

const std::vector<const char*> kMaterials = {"Background", "Axis",     "Groundplane", "Structure",
                                             "Excitation", "Tr-lines", "Loading",     "Pattern"};
const std::vector<const char*> kGeometry = {"Background", "Axis",       "Wires",     "Excitation",
                                            "Tr-lines",   "Spot loads", "Wire Load", "Sel-wire/segm",
                                            "Open ends",  "Junctions",  "Currents",  "Pattern",
                                            "Errors",     "Warnings",   "Gnd-plane"};
const std::vector<const char*> kPattern = {"Major grid",    "Minor grid",  "Main trace", "Trace 2",
                                           "Trace 3",       "Trace 4",     "Trace 5",    "Indicator line",
                                           "Max-gain line", "-3 dB lines", "Structure"};
const char* const kSliderNames[8] = {"",        "Red",       "Green",    "Blue",
                                     "Ambient", "Direction", "Specular", "Sp-powr"};

// Rows built at run time keep their names here while Build reads them.
struct RowTexts {
    std::vector<std::string> names;
    std::vector<platform::ControlRow> rows;
    void Add(const std::string& name, Ctl kind, platform::TwipsRect rect, const char* caption,
             const char* parent) {
        names.push_back(name);
        rows.push_back({nullptr, kind, rect, caption, parent});
    }
    // Points the rows at their names once no name moves any more.
    std::span<const platform::ControlRow> Rows() {
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i].name = names[i].c_str();
        return rows;
    }
};

// An option array in two columns inside its frame.
void AddOptions(RowTexts& t, const char* name, const char* frame, const std::vector<const char*>& captions) {
    const int perColumn = static_cast<int>((captions.size() + 1) / 2);
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        const int left = 120 + (i / perColumn) * 1740;
        const int top = 260 + (i % perColumn) * 290;
        t.Add(std::string(name) + "(" + std::to_string(i) + ")", Ctl::Option, {left, top, 1650, 255},
              captions[i], frame);
    }
}

// Sliders 1..3 in FraCol, 4..7 in FraRef, each with its caption and value.
void AddSliders(RowTexts& t) {
    for (int k = 1; k <= 7; ++k) {
        const char* frame = k <= 3 ? "FraCol" : "FraRef";
        const int top = 300 + ((k <= 3 ? k : k - 3) - 1) * 270;
        const std::string index = "(" + std::to_string(k) + ")";
        t.Add("LabName" + index, Ctl::Label, {120, top, 780, 255}, kSliderNames[k], frame);
        t.Add("ScrCol" + index, Ctl::HScroll, {900, top, 2580, 240}, "", frame);
        t.Add("LabCol" + index, Ctl::Label, {3540, top, 540, 255}, "", frame);
    }
}

// The shortest text that reads back as the same single-precision value.
QString ShortText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, static_cast<int>(end - buffer));
}

int Round(double x) { return static_cast<int>(std::nearbyint(x)); }  // halves to even

// Material value k (1..7) of a slider position: steps of 1/20, the
// specular power in whole steps.
float MaterialValue(int k, int position) {
    return k == 7 ? static_cast<float>(position) : static_cast<float>(position) / kMaterialSteps;
}

}  // namespace

FrmCol::FrmCol() {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Color properties"));
    Build(kFrames);
    RowTexts t;
    AddOptions(t, "Opt", "FraMat", kMaterials);
    AddOptions(t, "OptG", "FraGeo", kGeometry);
    AddOptions(t, "OptP", "FraPat", kPattern);
    AddSliders(t);
    Build(t.Rows());

    FraMat = Control<QGroupBox>(QStringLiteral("FraMat"));
    FraGeo = Control<QGroupBox>(QStringLiteral("FraGeo"));
    FraPat = Control<QGroupBox>(QStringLiteral("FraPat"));
    FraCol = Control<QGroupBox>(QStringLiteral("FraCol"));
    FraRef = Control<QGroupBox>(QStringLiteral("FraRef"));
    const auto item = [](const char* name, int i) { return QStringLiteral("%1(%2)").arg(name).arg(i); };
    for (int i = 0; i < 8; ++i) {
        Opt[i] = Control<QRadioButton>(item("Opt", i));
        connect(Opt[i], &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });
    }
    for (int i = 0; i < 15; ++i) {
        OptG[i] = Control<QRadioButton>(item("OptG", i));
        connect(OptG[i], &QRadioButton::clicked, this, [this, i] { OptG_Click(i); });
    }
    for (int i = 0; i < 11; ++i) {
        OptP[i] = Control<QRadioButton>(item("OptP", i));
        connect(OptP[i], &QRadioButton::clicked, this, [this, i] { OptP_Click(i); });
    }
    for (int k = 1; k <= 7; ++k) {
        LabName[k] = Control<QLabel>(item("LabName", k));
        LabCol[k] = Control<QLabel>(item("LabCol", k));
        LabCol[k]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        ScrCol[k] = Control<QScrollBar>(item("ScrCol", k));
        ScrCol[k]->setRange(0, k == 7 ? kPowerMax : kMaterialSteps);
        ScrCol[k]->setPageStep(1);
        connect(ScrCol[k], &QScrollBar::valueChanged, this, [this, k] { ScrCol_Change(k); });
    }
    resize(platform::TwipsToPixels(kDesignWidth), platform::TwipsToPixels(kHeight));
}

FrmCol::~FrmCol() {
    if (g_frmCol == this) g_frmCol = nullptr;
}

FrmCol& FrmCol::Show() {
    if (!g_frmCol) {
        g_frmCol = new FrmCol;
        g_frmCol->Form_Load();
    }
    // An open dialog comes to the front; a new one is shown on top anyway.
    if (g_frmCol->isVisible()) g_frmCol->raise();
    g_frmCol->show();
    return *g_frmCol;
}

FrmCol* FrmCol::IfLoaded() { return g_frmCol; }

void FrmCol::Unload() { delete g_frmCol; }

void FrmCol::closeEvent(QCloseEvent* event) {
    event->accept();
    if (g_frmCol == this) g_frmCol = nullptr;
    deleteLater();
}

void FrmCol::Form_Load() {
    // Only the objects frame and the colour frames show.
    const platform::TwipsRect col = platform::RectTwips(FraCol);
    setFixedSize(platform::TwipsToPixels(col.left + col.width + 160), platform::TwipsToPixels(kHeight));

    m_mode = ActWin == 114 || ActWin == 117 ? GeometryMode : ActWin == 115 ? PatternMode : MaterialMode;
    FraMat->setVisible(m_mode == MaterialMode);
    FraRef->setVisible(m_mode == MaterialMode);
    FraGeo->setVisible(m_mode == GeometryMode);
    FraPat->setVisible(m_mode == PatternMode);
    const platform::TwipsRect place = platform::RectTwips(FraMat);
    platform::MoveTwips(FraGeo, place);
    platform::MoveTwips(FraPat, place);

    const int top = m_mode == MaterialMode ? kMaterialSteps : kColourSteps;
    for (int k = 1; k <= 3; ++k) ScrCol[k]->setRange(0, top);

    switch (m_mode) {
        case GeometryMode:
            OptG[0]->setChecked(true);
            OptG_Click(0);
            break;
        case PatternMode:
            OptP[0]->setChecked(true);
            OptP_Click(0);
            break;
        case MaterialMode:
            Opt[0]->setChecked(true);
            Opt_Click(0);
            break;
    }
    for (int k = 1; k <= 7; ++k) ShowValue(k);
    m_loaded = true;
}

// Sliders 1..3 from the colour of the slot: each part divided by divisor,
// rounded (halves to even).
void FrmCol::ShowColour(int slot, double divisor) {
    m_slot = slot;
    const long colour = WinCol[slot - 1];
    const int parts[3] = {platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour)};
    for (int k = 1; k <= 3; ++k) ScrCol[k]->setValue(Round(parts[k - 1] / divisor));
}

void FrmCol::OptG_Click(int i) { ShowColour(i + 1, 16.0); }

void FrmCol::OptP_Click(int i) { ShowColour(i + 17, 255.0 / 16.0); }

void FrmCol::Opt_Click(int i) {
    EditMaterial = i;
    for (int k = 1; k <= 6; ++k) ScrCol[k]->setValue(Round(MatTab[i][k - 1] * kMaterialSteps));
    ScrCol[7]->setValue(Round(MatTab[i][6]));
}

// The value label of slider k: the material value, or the colour part
// (slider x 16, 0..256).
void FrmCol::ShowValue(int k) {
    const int v = ScrCol[k]->value();
    if (m_mode == MaterialMode) {
        LabCol[k]->setText(ShortText(MaterialValue(k, v)));
    } else {
        LabCol[k]->setText(QString::number(v * 16));
    }
}

void FrmCol::ScrCol_Change(int k) {
    ShowValue(k);
    if (!m_loaded) return;
    if (m_mode == MaterialMode) {
        MatTab[EditMaterial][k - 1] = MaterialValue(k, ScrCol[k]->value());
    } else {
        // The top position 16 gives 256, which counts as 255.
        WinCol[m_slot - 1] = static_cast<std::int32_t>(
            platform::RGB(ScrCol[1]->value() * 16, ScrCol[2]->value() * 16, ScrCol[3]->value() * 16));
    }
    KeyQueue[0] = kRedraw;
}
