/*
 * Connects the propagation code to the windows through callbacks: the wait cursor, the capture
 * window and the settings window are each handed over as a function. InstallItsLinks must run
 * before those callbacks are needed.
 */
#include "hfprop/ItsWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QImage>

#include "export/FrmCap.h"
#include "hfprop/FrmIts.h"
#include "hfprop/lib/ItsLinks.h"
#include "shell/Gen.h"

namespace {

bool g_busy = false;

void Busy(bool on) {
    // Qt stacks override cursors, so a repeated request must not push a second one. A single
    // Busy(false) thus undoes several Busy(true) calls.
    if (on == g_busy) return;
    g_busy = on;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

// The map on the clipboard joins the capture window's list; the window
// stays hidden while the maps are collected.
void AddClipboardMap(bool clearFirst, const std::string& caption) {
    FrmCap& capture = FrmCap::Load();
    capture.hide();
    capture.AddImage(QApplication::clipboard()->image(), clearFirst, caption);
}

}  // namespace

void InstallItsLinks() {
    ItsLinks links;
    links.busy = Busy;
    links.addClipboardMap = AddClipboardMap;
    links.showCapture = [] {
        FrmCap& capture = FrmCap::Load();
        capture.FullSize();
        capture.ShowNormal();
    };
    SetItsLinks(std::move(links));
    SetItsWindow([](ItsSettingsTarget& target, const ItsFace& face) { FrmIts::Open(target, face); });
}
