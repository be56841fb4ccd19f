/*
 * Puts one modal list question and turns the marked rows into a string of numbers. Ask builds the
 * window on its own stack, fills it, shows it and pumps events until m_done is set, then returns
 * m_result. OK, Cancel, Enter, Esc and the close box end in Finish, and picks stay in m_result
 * only when CmdOK_Click accepted them. g_current points at the window while its question runs.
 */
#include "shell/FrmInp.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Twips.h"
#include "shell/lib/Format.h"

namespace {

FrmInp* g_current = nullptr;

constexpr int kWidth = 4110;  // twips
constexpr int kHeight = 2100;

using platform::Ctl;
const platform::ControlRow kControls[] = {
    {"LstInp", Ctl::List, {60, 60, 1092, 1815}},
    {"LabTxt", Ctl::Label, {1260, 60, 2652, 792}},
    {"CmdOK", Ctl::Button, {2940, 1140, 1032, 372}, "OK"},
    {"CmdCan", Ctl::Button, {2940, 1620, 1032, 372}, "Cancel"},
};

// The program file's name without its extension.
QString ProgramName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

}  // namespace

FrmInp::FrmInp() {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Form1"));
    setWindowModality(Qt::ApplicationModal);
    Build(kControls);
    LstInp = Control<QListWidget>(QStringLiteral("LstInp"));
    LstInp->setSelectionMode(QAbstractItemView::MultiSelection);
    LabTxt = Control<QLabel>(QStringLiteral("LabTxt"));
    CmdOK = Control<QPushButton>(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    CmdCan = Control<QPushButton>(QStringLiteral("CmdCan"));
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCan, &QPushButton::clicked, this, [this] { Finish(); });
    // Enter and Esc act as the default and cancel buttons wherever the
    // focus is, as they do in a dialog.
    SetKeyPreview([this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CmdOK->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            CmdCan->click();
            return true;
        }
        return false;
    });
    setFixedSize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
}

FrmInp::~FrmInp() {
    // Covers an Ask left by an exception: Current must not hand out a destroyed window.
    if (g_current == this) g_current = nullptr;
}

FrmInp* FrmInp::Current() { return g_current; }

std::string FrmInp::Ask(const std::string& prompt, const std::string& list, int maxPicks) {
    FrmInp form;
    g_current = &form;
    form.LabTxt->setText(QString::fromStdString(prompt));
    form.LstInp->clear();
    // Split keeps empty parts, so ",a" gives an empty first item.
    form.LstInp->addItems(QString::fromStdString(list).split(QLatin1Char(',')));
    // Makes the first item current for the keyboard without marking it; a marked row would count
    // as a pick the user did not make.
    form.LstInp->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    form.CentreOnScreen();
    form.m_result.clear();
    form.m_maxPicks = maxPicks;
    form.setWindowTitle(ProgramName());
    // show returns at once; the loop after it holds Ask here while the handlers run, until Finish
    // sets m_done.
    form.show();
    while (!form.m_done) platform::SleepPumping(15);
    g_current = nullptr;
    return form.m_result;
}

// Needs the final size, which the constructor has fixed. A window 300 wide on a screen 1920 wide
// that starts at 0 goes to x = 810.
void FrmInp::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void FrmInp::CmdOK_Click() {
    m_result.clear();
    int taken = 0;
    for (int row = 0; row < LstInp->count(); ++row) {
        if (!LstInp->item(row)->isSelected()) continue;
        // Tested before the pick is added: with a limit of 2 and items 1, 4 and 5 marked, m_result
        // holds "1,4" when the third is refused, and is emptied again.
        if (taken == m_maxPicks) {
            platform::MsgBox("Max" + Str(m_maxPicks) + " item(s) allowed.");
            m_result.clear();
            return;
        }
        if (!m_result.empty()) m_result += ',';
        m_result += std::to_string(row + 1);
        ++taken;
    }
    Finish();
}

void FrmInp::Finish() {
    m_done = true;
    hide();
}

void FrmInp::closeEvent(QCloseEvent* event) {
    // The close box answers like Cancel: whatever OK had not accepted goes.
    if (!m_done) m_result.clear();
    Finish();
    event->accept();
}
