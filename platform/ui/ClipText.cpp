/*
 * Moves text between the clipboard and UTF-8 strings through Qt, so both directions need the
 * QGuiApplication to exist already.
 */
#include "platform/ui/ClipText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

void SetClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
}

}  // namespace platform
