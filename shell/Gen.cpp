#include "shell/Gen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <string>
#include <vector>

#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ChkGen.h"
#include "run/GenRun.h"
#include "run/Results.h"
#include "shell/St.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "views/geometry/G.h"

namespace {

constexpr int kStepMs = 20;
constexpr int kGenerateCode = 13;
constexpr int kBatchCode = 1;
constexpr int kExitCode = 27;
constexpr int kSweepFields = 9;    // GCFR
constexpr int kPatternFields = 7;  // GCRP

using platform::Ctl;
const platform::ControlRow kControls[] = {
    {"OptFnc(0)", Ctl::Option, {240, 180, 3500, 255}, "Use original file"},
    {"OptFnc(1)", Ctl::Option, {240, 600, 3500, 255}, "Far Field pattern"},
    {"OptFnc(2)", Ctl::Option, {240, 840, 3500, 255}, "Frequency sweep"},
    {"LabRes", Ctl::Label, {240, 1260, 700, 255}, "Resol."},
    {"TxtRes", Ctl::Text, {960, 1230, 700, 285}},
    {"LabFwd", Ctl::Label, {240, 1620, 900, 255}, "Forward"},
    {"TxtT(0)", Ctl::Text, {1200, 1590, 700, 285}},
    {"TxtP(0)", Ctl::Text, {1980, 1590, 700, 285}},
    {"LabFr", Ctl::Label, {240, 1980, 900, 255}, "FR :"},
    {"TxtFr(0)", Ctl::Text, {1200, 1950, 700, 285}},
    {"TxtFr(1)", Ctl::Text, {1980, 1950, 700, 285}},
    {"TxtFr(2)", Ctl::Text, {2760, 1950, 700, 285}},
    {"CmdGen", Ctl::Button, {120, 2520, 1200, 375}, "&Generate"},
    {"CmdBat", Ctl::Button, {1440, 2520, 1200, 375}, "&Batch"},
    {"CmdExi", Ctl::Button, {2760, 2520, 1200, 375}, "E&xit"},
};

// Field n (1-based) of a settings string, missing fields as "*".
std::string Field(const std::string& text, int n) { return GetFld(text, -n, ","); }

// The settings string of count fields: the given ones first, the others
// as they stood ("0" where missing).
std::string WithFields(const std::string& old, const std::vector<std::string>& first, int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        const std::string value = n <= static_cast<int>(first.size()) ? first[n - 1] : Field(old, n);
        if (n > 1) text += ',';
        text += value.empty() || value == "*" ? std::string("0") : value;
    }
    return text;
}

QString NumberText(const std::string& text) { return QString::fromStdString(text == "*" ? "0" : text); }

// The XNDA of the run: the deck's, else the stored digits; a stored
// averaging digit of 2 is taken as 3.
int RunXnda() {
    if (Xnda != -9) return Xnda;
    const int x = static_cast<int>(Val(Field(GCRP, 2)));
    return x % 10 == 2 ? x + 1 : x;
}

}  // namespace

Gen::Gen() : SingleWindow(118, QStringLiteral("Generate NEC-data  (F7)"), {5220, 1000, 4095, 3400}) {
    Build(kControls);
    CmdGen = Control<QPushButton>(QStringLiteral("CmdGen"));
    CmdBat = Control<QPushButton>(QStringLiteral("CmdBat"));
    CmdExi = Control<QPushButton>(QStringLiteral("CmdExi"));
    for (int i = 0; i < 3; ++i) {
        OptFnc[i] = Control<QRadioButton>(QStringLiteral("OptFnc(%1)").arg(i));
        TxtFr[i] = Control<QLineEdit>(QStringLiteral("TxtFr(%1)").arg(i));
        TxtFr[i]->setText(NumberText(Field(GCFR, i + 1)));
    }
    TxtFwd[0] = Control<QLineEdit>(QStringLiteral("TxtT(0)"));
    TxtFwd[1] = Control<QLineEdit>(QStringLiteral("TxtP(0)"));
    TxtFwd[0]->setText(QString::fromStdString(FmtDbl(CvtTheta(Val(Field(GCFR, 4))))));
    TxtFwd[1]->setText(QString::fromStdString(FmtDbl(CvtPhi(Val(Field(GCFR, 5))))));
    TxtRes = Control<QLineEdit>(QStringLiteral("TxtRes"));
    TxtRes->setText(QString::fromStdString(FmtDbl(std::max(1.0, Val(Field(GCRP, 1))))));
    // A function this form does not offer (or none chosen yet) starts at 1.
    OptFnc[GenMode >= 1 && GenMode <= 3 ? GenMode - 1 : 0]->setChecked(true);
    CmdGen->setDefault(true);
    connect(CmdGen, &QPushButton::clicked, this, [this] { Choose(kGenerateCode); });
    connect(CmdBat, &QPushButton::clicked, this, [this] { Choose(kBatchCode); });
    connect(CmdExi, &QPushButton::clicked, this, [this] { Choose(kExitCode); });
}

void Gen::Choose(int code) {
    KeyQueue[0] = code;
    if (code == kExitCode || TakeSettings()) close();
}

bool Gen::TakeSettings() {
    GenFreq = 0;  // the deck's own frequency
    int mode = 1;
    for (int i = 0; i < 3; ++i)
        if (OptFnc[i]->isChecked()) mode = i + 1;
    GenMode = mode;
    FwdThe = FwdPhi = BackThe = BackPhi = 0;
    SecN[1] = SecN[2] = SecN[3] = 0;
    Xnda = RunXnda();
    AngRes = Val(TxtRes->text().toStdString());
    PatDist = 0;
    // A deck that asks for a surface wave keeps it, with its stored height
    // and distance.
    SurfWave = PatKind == 1 ? -1 : 0;
    if (SurfWave != 0) {
        SwZ = std::max(0.0, Val(Field(GCRP, 6)));
        PatDist = std::max(1.0, Val(Field(GCRP, 4)) * 1000);
    }
    PatKind = static_cast<int>(GetPatTyp(GenMode));
    // The full pattern in function 2, a vertical cut through the forward
    // direction in a sweep.
    PatOpt = GenMode == 3 ? 2 : 3;
    if (GenMode == 2 && AngRes <= 0) {
        platform::MsgBox("Resolution equal zero only allowed for Freq-loop", platform::MbInformation);
        return false;
    }
    if (GenMode == 3) {
        FwdThe = CvtTheta(Val(TxtFwd[0]->text().toStdString()));
        FwdPhi = CvtPhi(Val(TxtFwd[1]->text().toStdString()));
        double backThe = 0, backPhi = 0;
        BackDir(PatOpt != 2, FwdThe, FwdPhi, backThe, backPhi);
        GenFields fields;
        fields.resEnabled = true;
        fields.dT = {Field(GCFR, 6), Field(GCFR, 8)};
        fields.dP = {Field(GCFR, 7), Field(GCFR, 9)};
        fields.backT = FmtDbl(CvtTheta(backThe));
        fields.backP = FmtDbl(CvtPhi(backPhi));
        for (int i = 0; i < 3; ++i) fields.fr[i] = TxtFr[i]->text().toStdString();
        if (ChkGen(fields, PatOpt) != -1) return false;
    }
    return true;
}

void Gen::Form_Unload() {
    GCRP = WithFields(GCRP, {TxtRes->text().toStdString()}, kPatternFields);
    std::vector<std::string> sweep;
    for (QLineEdit* box : TxtFr) sweep.push_back(box->text().toStdString());
    sweep.push_back(FmtDbl(CvtTheta(Val(TxtFwd[0]->text().toStdString()))));
    sweep.push_back(FmtDbl(CvtTheta(Val(TxtFwd[1]->text().toStdString()))));
    GCFR = WithFields(GCFR, sweep, kSweepFields);
    if (KeyQueue[0] == 0) KeyQueue[0] = kExitCode;
    SingleWindow::Form_Unload();
}

void Gen::ShowModal() {
    Gen& dialog = Load();
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.ShowNormal();
    while (Loaded()) Delay(kStepMs);
}

void InstallGenRunLink() {
    GenRunLink link;
    link.showStatus = [] { St::Load().show(); };
    link.unloadStatus = [] { St::Unload(); };
    link.redrawGeometry = [] {
        int mode = -1;
        G::Load().DisGeo(mode);
    };
    SetGenRunLink(std::move(link));
}

namespace {
// The pipeline runs only from the main loop, which links this dialog.
[[maybe_unused]] const bool g_genRunLinked = (InstallGenRunLink(), true);
}  // namespace
