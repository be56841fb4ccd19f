#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "platform/ui/Form.h"

namespace platform {

namespace {

using Button = QMessageBox::StandardButton;

QString Title(const std::string& title) {
    return title.empty() ? QCoreApplication::applicationName() : QString::fromStdString(title);
}

// While it lives, F1 typed in the dialog does what it does in every form:
// it shows the help.
class HelpKeyIn : public QObject {
public:
    explicit HelpKeyIn(QWidget& dialog) : m_dialog(&dialog) { qApp->installEventFilter(this); }
    ~HelpKeyIn() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !m_dialog) return false;
        auto* target = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!target || (target != m_dialog && !m_dialog->isAncestorOf(target)) || key->key() != Qt::Key_F1 ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat()) Form::Help();
        return true;
    }

private:
    QPointer<QWidget> m_dialog;
};

// Keys typed right after the key that opened a box, before the window
// manager gives the box the keys, reach the window that had them, which the
// box blocks: Qt drops them there. While it lives and until the box has
// been active, each such key press is handed to the box, as typed in it.
class KeysBeforeActive : public QObject {
public:
    explicit KeysBeforeActive(QWidget& box) : m_box(&box) { qApp->installEventFilter(this); }
    ~KeysBeforeActive() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_box || m_reached) return false;
        if (m_box->isActiveWindow()) {
            m_reached = true;
            return false;
        }
        // (A blocked window is offered each press as a ShortcutOverride
        // before the press itself is dropped.)
        auto* target = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::ShortcutOverride || !event->spontaneous() || !target ||
            target->window() == m_box || QApplication::activeModalWidget() != m_box)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                        static_cast<quint16>(key->count()));
        QWidget* control = m_box->focusWidget() ? m_box->focusWidget() : m_box.data();
        QApplication::sendEvent(control, &press);
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> m_box;
    bool m_reached = false;
};

}  // namespace

MsgBoxLayout MsgBoxLayoutOf(int buttons) {
    static const std::vector<Button> sets[] = {
        {Button::Ok},
        {Button::Ok, Button::Cancel},
        {Button::Abort, Button::Retry, Button::Ignore},
        {Button::Yes, Button::No, Button::Cancel},
        {Button::Yes, Button::No},
        {Button::Retry, Button::Cancel},
    };
    MsgBoxLayout layout;
    const int set = buttons & 7;
    layout.buttons = set < 6 ? sets[set] : sets[0];
    const std::size_t which = (buttons & MbDefaultButton3) ? 2 : (buttons & MbDefaultButton2) ? 1 : 0;
    layout.defaultButton = layout.buttons[std::min(which, layout.buttons.size() - 1)];
    switch (buttons & 0x70) {
        case MbCritical:
            layout.icon = QMessageBox::Critical;
            break;
        case MbQuestion:
            layout.icon = QMessageBox::Question;
            break;
        case MbExclamation:
            layout.icon = QMessageBox::Warning;
            break;
        case MbInformation:
            layout.icon = QMessageBox::Information;
            break;
        default:
            layout.icon = QMessageBox::NoIcon;
            break;
    }
    return layout;
}

int AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case Button::Ok:
            return AnsOk;
        case Button::Cancel:
            return AnsCancel;
        case Button::Abort:
            return AnsAbort;
        case Button::Retry:
            return AnsRetry;
        case Button::Ignore:
            return AnsIgnore;
        case Button::Yes:
            return AnsYes;
        case Button::No:
            return AnsNo;
        default:
            return 0;
    }
}

std::vector<std::string> QtFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    std::vector<std::string> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        if (description.isEmpty() && patterns.isEmpty()) continue;
        const bool shown = description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('));
        filters.push_back(
            (shown ? description : description + QStringLiteral(" (") + patterns + QLatin1Char(')'))
                .toStdString());
    }
    return filters;
}

std::string WithDefaultExt(const std::string& path, const std::string& ext) {
    if (ext.empty() || std::filesystem::path(path).filename().string().find('.') != std::string::npos)
        return path;
    return path + "." + ext;
}

int QtDialogs::MsgBox(const std::string& text, int buttons, const std::string& title) {
    const MsgBoxLayout layout = MsgBoxLayoutOf(buttons);
    // On the heap: the program ending while the box waits unloads the window
    // that owns it, which deletes it with its children.
    const QPointer<QMessageBox> box = new QMessageBox(layout.icon, Title(title), QString::fromStdString(text),
                                                      QMessageBox::NoButton, QApplication::activeWindow());
    for (const Button b : layout.buttons) box->addButton(b);
    box->setDefaultButton(layout.defaultButton);
    const KeysBeforeActive keys(*box);
    box->exec();
    const int answer = box ? AnswerOf(box->standardButton(box->clickedButton())) : 0;
    delete box;
    if (answer != 0) return answer;
    const bool hasCancel =
        std::find(layout.buttons.begin(), layout.buttons.end(), Button::Cancel) != layout.buttons.end();
    return hasCancel ? AnsCancel : AnswerOf(layout.defaultButton);
}

bool QtDialogs::InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                         std::string& answer) {
    // On the heap, as MsgBox's box: its owner may be unloaded while it waits.
    const QPointer<QInputDialog> box = new QInputDialog(QApplication::activeWindow());
    box->setWindowTitle(Title(title));
    box->setLabelText(QString::fromStdString(prompt));
    box->setTextValue(QString::fromStdString(initial));
    const HelpKeyIn help(*box);
    const KeysBeforeActive keys(*box);
    const bool ok = box->exec() == QDialog::Accepted && box;
    if (ok) answer = box->textValue().toStdString();
    delete box;
    return ok;
}

bool QtDialogs::FileDialog(const FileDialogRequest& request, std::string& path) {
    // On the heap, as MsgBox's box: its owner may be unloaded while it waits.
    const QPointer<QFileDialog> owned = new QFileDialog(QApplication::activeWindow(), Title(request.title),
                                                        QString::fromStdString(request.folder));
    QFileDialog& dialog = *owned;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    // Qt's dialog matches the patterns without regard to case, as the
    // original platform's file system did.
    QStringList filters;
    for (const std::string& filter : QtFilters(request.filter)) filters << QString::fromStdString(filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    const bool accepted = dialog.exec() == QDialog::Accepted && owned && !owned->selectedFiles().isEmpty();
    const std::string chosen = accepted ? owned->selectedFiles().first().toStdString() : std::string();
    delete owned;
    if (!accepted) return false;
    path = request.save ? WithDefaultExt(chosen, request.defaultExt) : chosen;
    return true;
}

std::intptr_t QtDialogs::ActiveWindowId() {
    const QWidget* window = QApplication::activeWindow();
    return window ? static_cast<std::intptr_t>(window->winId()) : 0;
}

}  // namespace platform
