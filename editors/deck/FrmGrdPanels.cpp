// The grid editor's option panels: the deck's single cards shown in
// controls, and each control's action handed to the deck model, which
// holds the rules (presets, enabled states, unit conversion).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "editors/deck/FrmGrd.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Grid.h"
#include "shell/TypedBoxes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Units.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void SetText(QLineEdit* box, const std::string& text) {
    if (box->text().toStdString() != text) box->setText(Q(text));
}

void SetCheck(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Every control inside a frame follows the frame's enabled state.
void EnableFrame(QGroupBox* frame, bool on) { frame->setEnabled(on); }

}  // namespace

void FrmGrd::ShowPanels() {
    m_syncing = true;
    const GrdPanels& p = m_deck.Pan;
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker block(OptGS[i]);
        OptGS[i]->setChecked(i == m_deck.GsOption);
    }
    SetText(TxtGS, p.TxtGS);
    TxtGS->setEnabled(p.TxtGSEnabled);
    for (int i = 0; i < 3; ++i) SetText(TxtFr[i], p.TxtFr[i]);
    SetCheck(ChkFr, p.ChkFr);
    LabFr[0]->setText(p.ChkFr ? QStringLiteral("Freq-start") : QStringLiteral("Frequency"));
    for (int i = 1; i <= 2; ++i) {
        LabFr[i]->setEnabled(p.ChkFr);
        TxtFr[i]->setEnabled(p.ChkFr);
    }
    {
        const QSignalBlocker block(CmbGN);
        CmbGN->setCurrentIndex(p.CmbGN);
    }
    SetCheck(ChkGE, p.ChkGE);
    ChkGE->setEnabled(p.ChkGEEnabled);
    EnableFrame(FraGN, p.FraGN);
    EnableFrame(FraGD, p.FraGD);
    EnableFrame(FraScr, p.FraScr);
    SetCheck(ChkScr, p.ChkScr);
    ChkScr->setEnabled(p.ChkScrEnabled);
    SetCheck(ChkGD, p.ChkGD);
    ChkGD->setEnabled(p.ChkGDEnabled);
    for (int i = 0; i < 2; ++i) {
        const QSignalBlocker block(CmbGnd[i]);
        CmbGnd[i]->setCurrentIndex(p.CmbGnd[i]);
        SetText(TxtCond[i], p.TxtCond[i]);
        SetText(TxtDiel[i], p.TxtDiel[i]);
        TxtCond[i]->setEnabled(p.ValuesEnabled[i]);
        TxtDiel[i]->setEnabled(p.ValuesEnabled[i]);
        SetText(TxtGD[i], p.TxtGD[i]);
        LabMtr[i]->setText(IsNum(p.TxtGD[i]) ? Q(LengthUnitText()) : QStringLiteral("Mtr"));
    }
    for (int i = 0; i < 3; ++i) SetText(txtScr[i], p.txtScr[i]);
    LabRadl->setText(IsNum(p.txtScr[1]) ? Q(LengthUnitText()) : QStringLiteral("mtr"));
    LabRadr->setText(IsNum(p.txtScr[2]) ? Q(RadiusUnitText()) : QStringLiteral("mtr"));
    for (int i = 2; i <= 3; ++i) {
        const QSignalBlocker block(OptGD[i]);
        OptGD[i]->setChecked(p.OptGD == i);
    }
    SetCheck(ChkCP, p.ChkCP);
    for (int i = 0; i < 4; ++i) {
        SetText(TxtCP[i], p.TxtCP[i]);
        TxtCP[i]->setEnabled(p.ChkCP);
    }
    SetCheck(ChkKH, p.ChkKH);
    SetText(TxtKH, p.TxtKH);
    TxtKH->setEnabled(p.ChkKH);
    for (int i = 0; i < 2; ++i) SetCheck(ChkGF[i], p.ChkGF[i]);
    SetText(TxtGF, p.TxtGF);
    TxtGF->setEnabled(p.ChkGF[0] || p.ChkGF[1]);
    SetCheck(ChkEK, p.ChkEK);
    for (int k = 1; k <= 10; ++k) SetText(TxtRP[k], p.TxtRP[k]);
    if (TxtCM->toPlainText().toStdString() != p.TxtCM) {
        QString text = Q(p.TxtCM);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        TxtCM->setPlainText(text);
    }
    SetCheck(ChkGC, p.ChkGC);
    SetCheck(ChkEX, p.ChkEX);
    SetCheck(ChkLD, p.ChkLD);
    SetCheck(ChkTL, p.ChkTL);
    m_syncing = false;
}

// A panel text box: its text goes into the deck as typed. A value box
// (range: what it takes as a number) is checked when it is left (before
// what leaving it does otherwise).
void FrmGrd::PanelText(QLineEdit* box, std::string& cell, std::optional<TypedRange> range) {
    connect(box, &QLineEdit::textEdited, this, [this, box, &cell](const QString& text) {
        if (m_syncing) return;
        cell = text.toStdString();
        m_deck.Changed();
        if (box == TxtGD[0] || box == TxtGD[1] || box == txtScr[0] || box == txtScr[1] || box == txtScr[2])
            ShowPanels();
    });
    if (!range) return;
    box->setProperty("value", true);
    box->installEventFilter(this);
    connect(box, &QLineEdit::editingFinished, this,
            [this, box, &cell, range = *range] { LeaveBox(box, cell, range); });
}

// A typed text that the deck could not read as one value (two numbers
// apart would be two fields to the engine), a number out of range or an
// emptied box is refused with a message, and the box gets back what it
// held when it got the focus and keeps it (a click that left it does
// nothing else).
void FrmGrd::LeaveBox(QLineEdit* box, std::string& cell, const TypedRange& range) {
    if (m_syncing) return;
    const std::string refusal = m_deck.ValueRefusal(cell, range, m_boxBefore);
    if (refusal.empty()) return;
    cell = m_boxBefore;
    m_boxRefused = true;
    ShowPanels();
    platform::MsgBox(refusal, platform::MbOkOnly | platform::MbExclamation, "");
    KeepRefusedBox(box);
}

// A box still being typed into when the deck is saved or handed over
// counts as left.
bool FrmGrd::LeaveFocusedBox() {
    auto* box = qobject_cast<QLineEdit*>(focusWidget());
    m_boxRefused = false;
    if (box && box->property("value").isValid()) Q_EMIT box->editingFinished();
    return !m_boxRefused && CloseEdit(m_deck.CurGrid);
}

void FrmGrd::WirePanels() {
    GrdPanels& p = m_deck.Pan;
    // A value box is named in its messages by its label; counts, tags,
    // segments and the pattern's mode, counts and XNDA digits are whole.
    const auto caption = [this](const char* label, int i) {
        const auto* text = findChild<QLabel*>(QStringLiteral("%1(%2)").arg(QLatin1String(label)).arg(i));
        return text ? text->text().toStdString() : std::string(label);
    };
    PanelText(TxtGS, p.TxtGS, AnyTyped(Control<QLabel>(QStringLiteral("LabGS"))->text().toStdString()));
    for (int i = 0; i < 3; ++i) {
        const std::string fr = caption("LabFr", i);
        PanelText(TxtFr[i], p.TxtFr[i], i == 0 ? FreqTyped(fr) : i == 1 ? IntFieldTyped(fr) : AnyTyped(fr));
        PanelText(txtScr[i], p.txtScr[i],
                  i == 0 ? IntFieldTyped(caption("LabScr", i), 0) : AnyTyped(caption("LabScr", i)));
    }
    for (int i = 0; i < 2; ++i) {
        PanelText(TxtCond[i], p.TxtCond[i], AnyTyped(caption("LabCond", i)));
        PanelText(TxtDiel[i], p.TxtDiel[i], AnyTyped(caption("LabDiel", i)));
        PanelText(TxtGD[i], p.TxtGD[i], AnyTyped(caption("LabGD", i)));
    }
    for (int i = 0; i < 4; ++i) PanelText(TxtCP[i], p.TxtCP[i], IntFieldTyped(caption("LabCP", i)));
    PanelText(TxtKH, p.TxtKH, AnyTyped(FraKH->title().toStdString()));
    PanelText(TxtGF, p.TxtGF, std::nullopt);
    for (int k = 1; k <= 10; ++k)
        PanelText(TxtRP[k], p.TxtRP[k],
                  k <= 4 ? IntFieldTyped(caption("LabRP", k)) : AnyTyped(caption("LabRP", k)));
    connect(TxtCM, &QPlainTextEdit::textChanged, this, [this] {
        if (m_syncing) return;
        QString text = TxtCM->toPlainText();
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        if (text.toStdString() == m_deck.Pan.TxtCM) return;
        m_deck.Pan.TxtCM = text.toStdString();
        m_deck.Changed();
    });
    connect(TxtGS, &QLineEdit::editingFinished, this, [this] { LeaveScale(); });
    connect(TxtFr[0], &QLineEdit::editingFinished, this, [this] { LeaveFreq(); });

    // Clicks run the deck's handler, then the panels show its result.
    auto click = [this](QAbstractButton* button, std::function<void(bool)> act) {
        connect(button, &QAbstractButton::clicked, this, [this, act](bool on) {
            if (m_syncing) return;
            act(on);
            ShowPanels();
        });
    };
    for (int i = 0; i < 5; ++i)
        click(OptGS[i], [this, i](bool) {
            m_deck.ChooseScale(i);
            ShowGrid(1);
        });
    click(ChkFr, [this](bool on) { m_deck.CheckSweep(on); });
    click(ChkGE, [this](bool on) {
        m_deck.Pan.ChkGE = on;
        m_deck.Changed();
    });
    click(ChkScr, [this](bool on) { m_deck.CheckScreen(on); });
    click(ChkGD, [this](bool on) { m_deck.CheckSecondGround(on); });
    click(ChkCP, [this](bool on) {
        m_deck.Pan.ChkCP = on;
        m_deck.Changed();
    });
    click(ChkKH, [this](bool on) {
        m_deck.Pan.ChkKH = on;
        m_deck.Changed();
    });
    click(ChkEK, [this](bool on) {
        m_deck.Pan.ChkEK = on;
        m_deck.Changed();
    });
    for (int i = 0; i < 2; ++i) click(ChkGF[i], [this, i](bool on) { m_deck.CheckGeoFile(i, on); });
    for (int i = 2; i <= 3; ++i)
        click(OptGD[i], [this, i](bool) {
            m_deck.Pan.OptGD = i;
            m_deck.Changed();
        });
    click(ChkGC, [this](bool on) {
        m_deck.CheckTaper(on);
        ShowHeadings(1);
        Layout();
    });
    for (QCheckBox* box : {ChkEX, ChkLD, ChkTL})
        click(box, [this, box](bool on) {
            if (box == ChkEX) m_deck.Pan.ChkEX = on;
            if (box == ChkLD) m_deck.Pan.ChkLD = on;
            if (box == ChkTL) m_deck.Pan.ChkTL = on;
            PageChange();
        });
    connect(CmbGN, &QComboBox::activated, this, [this](int index) {
        m_deck.ChooseGround(index);
        ShowPanels();
    });
    for (int i = 0; i < 2; ++i)
        connect(CmbGnd[i], &QComboBox::activated, this, [this, i](int index) {
            m_deck.ChoosePreset(i, index);
            ShowPanels();
        });
    connect(SSTab, &QTabWidget::currentChanged, this, [this] { PageChange(); });
}

void FrmGrd::PageChange() {
    CloseEdit(m_deck.CurGrid);
    const int page = SSTab->currentIndex();
    // The wavelength unit needs a frequency; without one the grid is in metres.
    OptGS[1]->setEnabled(m_deck.WavelengthAllowed());
    if (!m_deck.WavelengthAllowed() && m_deck.GsOption == 1) {
        m_deck.ChooseScale(0);
        ShowGrid(1);
    }
    if (m_deck.GsOption < 4)
        LabSC->setText(Q("(Scaling=" + GrdDeck::ScaleCaption(m_deck.GsOption) + " )"));
    else
        LabSC->setText(Q("(Scaling=" + m_deck.Pan.TxtGS + " )"));
    if (page == 2 && !m_deck.Pan.ChkTL && !m_deck.Pan.ChkLD) m_deck.Pan.ChkEX = true;
    ShowPanels();
    FraRP->setVisible(!m_deck.Pan.TxtRP[1].empty());
    Layout();
    int grid = -1;
    if (page == 0 || page == 1) grid = page;
    if (page == 2) grid = m_deck.Pan.ChkEX ? 2 : m_deck.Pan.ChkLD ? 3 : 4;
    if (grid >= 0 && Grd[grid]->isVisible()) {
        Grd[grid]->setFocus();
        if (grid != m_deck.CurGrid) {
            m_deck.CurGrid = grid;
            EnterCell(grid);
        }
    }
    platform::PumpEvents();
    CmdIns->setEnabled(grid >= 0);
    CmdDel->setEnabled(grid >= 0);
}

void FrmGrd::LeaveScale() {
    if (m_deck.LeaveScaleBox())
        platform::MsgBox("Structure is resized", platform::MbOkOnly | platform::MbInformation, "");
}

void FrmGrd::LeaveFreq() {
    if (!m_deck.LeaveFreqBox()) return;
    ShowPanels();  // the scale factor follows the frequency
    platform::MsgBox("Structure is resized", platform::MbOkOnly | platform::MbInformation, "");
}
