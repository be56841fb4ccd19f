/*
 * Builds one of three dialog layouts in the constructor and turns its boxes into numbers the
 * caller reads back after Run. Only the widgets of the chosen face are created, so the pointers of
 * the other faces stay null. OK first runs the conversion for the face, if it has one (MoveTaken,
 * or FreqLeft then ScalLeft), and closes the dialog only when that succeeds. In the rescale face
 * the frequency and factor boxes rewrite each other, with m_factor as the one value behind both.
 */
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

#include "editors/geometry/CadFields.h"
#include "model/Tables.h"
#include "platform/ui/TextLine.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"

namespace {

constexpr int kLoaded = 1001, kOk = 1000;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The number in box (0 when empty); false after a message naming the box,
// which gets the focus with its text selected.
bool BoxTakes(QLineEdit* box, const TypedRange& range, double& value) {
    if (TypedOrZero(box->text().toStdString(), range, value)) return true;
    box->setFocus();
    box->selectAll();
    return false;
}

}  // namespace

Pup::Pup(QWidget* parent, Face face) : QDialog(parent), m_face(face) {
    // Cancel and the close box write nothing, so this value stays in the slot and Run tells them
    // from OK by it. It is set at construction, not in Run.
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
        // One loop fills both halves: i 0 to 2 are angles, 3 to 5 distances, and i % 3 picks the
        // axis, so i = 4 is the move along Y. MoveTaken relies on this order.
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
        // MoveTaken reads TxtCnt whichever button is on, so going back to the first button must
        // zero it; a 3 typed under Create would otherwise still ask for three copies.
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
        // Text set by code does not count as an edit, so an untouched dialog keeps m_factor at
        // exactly 1, however this text was rounded.
        LabFR = new QLabel(Q(FmtNum(Freq, 5)), this);
        TxtFR = new platform::TextLine(LabFR->text(), this);
        TxtScal = new platform::TextLine(QStringLiteral("1.0"), this);
        TxtFR->setObjectName(QStringLiteral("TxtFR"));
        TxtScal->setObjectName(QStringLiteral("TxtScal"));
        form->addRow(QStringLiteral("Wires selected"), LabWir);
        form->addRow(QStringLiteral("Old frequency"), LabFR);
        form->addRow(QStringLiteral("New frequency"), TxtFR);
        form->addRow(QStringLiteral("Scaling factor"), TxtScal);
        // A box left by Enter is taken by OK, the default button, which
        // stays open when the box is refused.
        connect(TxtFR, &QLineEdit::editingFinished, this, [this] {
            if (!TxtFR->hasFocus()) FreqLeft();
        });
        connect(TxtScal, &QLineEdit::editingFinished, this, [this] {
            if (!TxtScal->hasFocus()) ScalLeft();
        });
        layout->addLayout(form);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    if (face != Text) buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A box typed in and not yet left takes its value before the answer.
        if (m_face == Move && !MoveTaken()) return;
        // FreqLeft goes first: its setText on TxtScal clears that box's modified flag, so with
        // both boxes edited the frequency decides and ScalLeft passes at once.
        if (m_face == Scale && !(FreqLeft() && ScalLeft())) return;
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

// Collects all seven values in locals and assigns m_move only at the end, so a refusal at the
// fourth box, say, leaves the former numbers whole and the later boxes unread.
bool Pup::MoveTaken() {
    static const char* const names[] = {"Rot-around X-axis", "Rot-around Y-axis", "Rot-around Z-axis",
                                        "Move along X-axis", "Move along Y-axis", "Move along Z-axis"};
    double v[6] = {}, count = 0;
    for (int i = 0; i < 6; ++i)
        if (!BoxTakes(TxtGM[i], AnyTyped(names[i]), v[i])) return false;
    if (!BoxTakes(TxtCnt, WholeTyped("Create (new structs)", 0), count)) return false;
    // Angles stay in degrees, distances go from the user's unit to metres. The values are matched
    // to the members of RotMove by position.
    m_move = {v[0], v[1], v[2], ToMtr(v[3]), ToMtr(v[4]), ToMtr(v[5]), static_cast<int>(count)};
    return true;
}

// The factor is old / new frequency: lengths scale inversely with it. A
// new frequency below 0.001 (an empty box too) gives way to the old one, a
// factor of 0 to 1.
bool Pup::FreqLeft() {
    // Typing sets this flag and setText clears it, so text written by ScalLeft is not read back;
    // its rounding would otherwise creep into m_factor.
    if (!TxtFR->isModified()) return true;
    // Cleared before the check because a message box takes the focus and can bring editingFinished
    // again; that second call then returns at once.
    TxtFR->setModified(false);
    double f = 0;
    if (!BoxTakes(TxtFR, AnyTyped("New frequency"), f)) {
        // m_factor still holds the last accepted value: at Freq 14 and factor 2 the box goes back
        // to 7.
        TxtFR->setText(Q(FmtNum(Freq / m_factor, 5)));
        return false;
    }
    // Catches negative entries too, and keeps a typed zero out of the division below.
    if (f < 0.001) {
        f = Freq;
        TxtFR->setText(LabFR->text());
    }
    // With Freq 14 and 7 typed this is 14 / 7 = 2: half the frequency, twice the length.
    m_factor = Freq / f;
    TxtScal->setText(Q(FmtNum(m_factor, 5)));
    return true;
}

// The mirror of FreqLeft, with the same handling of the modified flag: the typed factor is kept as
// it is and the frequency text follows, so 0.5 at Freq 14 shows 28.
bool Pup::ScalLeft() {
    if (!TxtScal->isModified()) return true;
    TxtScal->setModified(false);
    double f = 0;
    if (!BoxTakes(TxtScal, {"Scaling factor", 0}, f)) {
        TxtScal->setText(Q(FmtNum(m_factor, 5)));
        return false;
    }
    if (f == 0) {
        f = 1;
        TxtScal->setText(QStringLiteral("1.0"));
    }
    m_factor = f;
    TxtFR->setText(Q(FmtNum(Freq / f, 5)));
    return true;
}
