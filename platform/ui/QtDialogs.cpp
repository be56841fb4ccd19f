#include "platform/ui/QtDialogs.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "platform/core/Keys.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/Form.h"
#include "platform/ui/HeldKeys.h"

namespace platform {

namespace {

int (*g_keysTypedBefore)() = nullptr;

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

// The keys the user typed on after the key that opened a box belong to the
// box. Those the program's key line holds already (typed before the box
// came up) are typed into it first, once it runs; then those the X server
// hands the window that had the keys, which the box blocks, until the
// window manager gives the box the keys (Qt drops a key sent to a blocked
// window without a trace). While it lives.
class KeysBeforeActive : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeysBeforeActive(QWidget& box)
        : m_box(&box), m_held(box, [this] { return QApplication::activeModalWidget() == m_box; }) {
        QTimer::singleShot(0, this, [this] { TypeKeysWaiting(); });
        qApp->installNativeEventFilter(this);
    }
    ~KeysBeforeActive() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        return type == "xcb_generic_event_t" && m_box &&
               m_held.Filter(*static_cast<xcb_generic_event_t*>(message));
    }

private:
    // The keys the key line holds for the box, typed into it as typed there,
    // until one closes it.
    void TypeKeysWaiting() {
        while (g_keysTypedBefore && m_box && m_box->isVisible()) {
            const int code = g_keysTypedBefore();
            if (code == 0) return;
            const QtKeyPress key = QtKeyOf(code % 200, code / 200);
            if (key.qtKey == 0) continue;
            const QString text = key.text != 0 ? QString(QChar(key.text)) : QString();
            QKeyEvent press(QEvent::KeyPress, key.qtKey, key.modifiers, text);
            QApplication::sendEvent(m_box->focusWidget() ? m_box->focusWidget() : m_box.data(), &press);
        }
    }

    QPointer<QWidget> m_box;
    HeldKeys m_held;
};

}  // namespace

void SetKeysTypedBefore(int (*next)()) { g_keysTypedBefore = next; }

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

namespace {

// Each filter pair's description and its patterns ("*.a;*.b"), pairs with
// neither left out.
template <class Take>
void ForEachFilter(const std::string& filter, Take take) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (description.isEmpty() && patterns.isEmpty()) continue;
        take(description, patterns);
    }
}

}  // namespace

std::vector<std::string> QtFilters(const std::string& filter) {
    std::vector<std::string> filters;
    ForEachFilter(filter, [&filters](const QString& description, const QStringList& patterns) {
        const bool shown = description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('));
        filters.push_back(
            (shown ? description
                   : description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'))
                .toStdString());
    });
    return filters;
}

std::vector<std::vector<std::string>> FilterPatterns(const std::string& filter) {
    std::vector<std::vector<std::string>> all;
    ForEachFilter(filter, [&all](const QString&, const QStringList& patterns) {
        std::vector<std::string> mine;
        for (const QString& pattern : patterns) mine.push_back(pattern.trimmed().toStdString());
        all.push_back(mine);
    });
    return all;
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
    const QPointer<FileChooser> dialog = new FileChooser(QApplication::activeWindow(), request);
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    const std::string chosen = accepted ? dialog->Chosen() : std::string();
    delete dialog;
    if (chosen.empty()) return false;
    path = chosen;
    return true;
}

std::intptr_t QtDialogs::ActiveWindowId() {
    const QWidget* window = QApplication::activeWindow();
    return window ? static_cast<std::intptr_t>(window->winId()) : 0;
}

}  // namespace platform
