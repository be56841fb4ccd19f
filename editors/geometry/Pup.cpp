#include "editors/geometry/Pup.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/Tables.h"
#include "platform/ui/TextLine.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"

namespace {

constexpr int kLoaded = 1001, kOk = 1000;

QString Q(const std::string& text) { return QString::fromStdString(text); }
double Num(const QLineEdit* box) { return Val(box->text().toStdString()); }

}  // namespace

Pup::Pup(QWidget* parent, Face face) : QDialog(parent), m_face(face) {
    KeyQueue[0] = kLoaded;
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    if (face == Text) {
        setWindowTitle(QStringLiteral("Structure/segment info"));
        TxtInf = new QPlainTextEdit(this);
        TxtInf->setReadOnly(true);
        QFont mono(QStringLiteral("Courier"));
        mono.setStyleHint(QFont::TypeWriter);
        mono.setPointSizeF(9.75);
        TxtInf->setFont(mono);
        TxtInf->setMinimumSize(480, 220);
        layout->addWidget(TxtInf);
    } else if (face == Move) {
        setWindowTitle(QStringLiteral("Rotate and move"));
        auto* form = new QFormLayout;
        TxtWir = new QLabel(this);
        form->addRow(QStringLiteral("Nr of wires selected:"), TxtWir);
        form->addRow(new QLabel(QStringLiteral("Rot-around (deg)"), this));
        const char* const axes[] = {"X-axis", "Y-axis", "Z-axis"};
        for (int i = 0; i < 6; ++i) {
            TxtGM[i] = new platform::TextLine(i < 3 ? QStringLiteral("0") : QStringLiteral("0.0"), this);
            TxtGM[i]->setObjectName(QStringLiteral("TxtGM(%1)").arg(i));
            if (i == 3) form->addRow(new QLabel(Q("Move along (" + LengthUnitText() + ")"), this));
            form->addRow(QString::fromLatin1(axes[i % 3]), TxtGM[i]);
        }
        OptN[0] = new QRadioButton(QStringLiteral("Rotate and Move"), this);
        OptN[1] = new QRadioButton(QStringLiteral("Create"), this);
        OptN[0]->setChecked(true);
        TxtCnt = new platform::TextLine(QStringLiteral("0"), this);
        TxtCnt->setObjectName(QStringLiteral("TxtCnt"));
        TxtCnt->setEnabled(false);
        auto* create = new QHBoxLayout;
        create->addWidget(OptN[1]);
        create->addWidget(TxtCnt);
        create->addWidget(new QLabel(QStringLiteral("new structs"), this));
        form->addRow(OptN[0]);
        form->addRow(create);
        connect(OptN[1], &QRadioButton::toggled, this, [this](bool on) {
            TxtCnt->setEnabled(on);
            if (!on) TxtCnt->setText(QStringLiteral("0"));
        });
        layout->addLayout(form);
        layout->addWidget(
            new QLabel(QStringLiteral("Order : Rot-X, Rot-Y, Rot-Z followed by move (X,Y,Z)"), this));
    } else {
        setWindowTitle(QStringLiteral("Rescale wire(s)"));
        auto* form = new QFormLayout;
        LabWir = new QLabel(this);
        LabFR = new QLabel(Q(FmtNum(Freq, 5)), this);
        TxtFR = new platform::TextLine(LabFR->text(), this);
        TxtScal = new platform::TextLine(QStringLiteral("1.0"), this);
        TxtFR->setObjectName(QStringLiteral("TxtFR"));
        TxtScal->setObjectName(QStringLiteral("TxtScal"));
        form->addRow(QStringLiteral("Wires selected"), LabWir);
        form->addRow(QStringLiteral("Old frequency"), LabFR);
        form->addRow(QStringLiteral("New frequency"), TxtFR);
        form->addRow(QStringLiteral("Scaling factor"), TxtScal);
        connect(TxtFR, &QLineEdit::editingFinished, this, [this] { FreqLeft(); });
        connect(TxtScal, &QLineEdit::editingFinished, this, [this] { ScalLeft(); });
        layout->addLayout(form);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    if (face != Text) buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Boxes left by Enter take their value before the answer.
        if (m_face == Scale) {
            if (TxtFR->hasFocus()) FreqLeft();
            if (TxtScal->hasFocus()) ScalLeft();
        }
        KeyQueue[0] = kOk;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool Pup::Run() {
    exec();
    return KeyQueue[0] == kOk;
}

// The factor is old / new frequency: lengths scale inversely with it.
void Pup::FreqLeft() {
    const double old = Val(LabFR->text().toStdString());
    double f = Num(TxtFR);
    if (f < 0.001) {
        f = old;
        TxtFR->setText(LabFR->text());
    }
    TxtScal->setText(Q(FmtNum(old / f, 5)));
}

void Pup::ScalLeft() {
    const double old = Val(LabFR->text().toStdString());
    double f = Num(TxtScal);
    if (f == 0) {
        f = 1;
        TxtScal->setText(QStringLiteral("1.0"));
    }
    TxtFR->setText(Q(FmtNum(old / f, 5)));
}
