#include "shell/TypedBoxes.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include "platform/core/Dialogs.h"

QLineEdit* TypedBoxes::Edit(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
    auto* combo = qobject_cast<QComboBox*>(box);
    return combo ? combo->lineEdit() : nullptr;
}

void TypedBoxes::Add(QWidget* box, std::function<TypedRange()> range, std::function<void()> left) {
    auto entry = std::make_unique<Box>();
    entry->widget = box;
    entry->range = std::move(range);
    entry->left = std::move(left);
    // An editable combo box passes its focus to its line edit or keeps it,
    // by Qt version and by how it got it: both are watched.
    for (QObject* watched : {static_cast<QObject*>(box), static_cast<QObject*>(Edit(box))}) {
        m_watched.insert(watched, entry.get());
        watched->installEventFilter(this);
    }
    m_boxes.push_back(std::move(entry));
}

void TypedBoxes::Add(QWidget* box, const TypedRange& range, std::function<void()> left) {
    Add(
        box, [range] { return range; }, std::move(left));
}

bool TypedBoxes::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
    Box* box = m_watched.value(watched);
    // Another program's window or a menu taking the focus for a while is no
    // leaving; the box is still being typed into when it comes back. A box
    // being destroyed (no line edit any more) is left alone.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (!box || !Edit(box->widget) || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    if (type == QEvent::FocusIn) {
        if (!box->entered) box->before = Edit(box->widget)->text();
        box->entered = true;
    } else if (box->entered && !Leave(*box)) {
        // Back into the refused box, once the focus change under way is done.
        QTimer::singleShot(0, box->widget, [widget = box->widget] { widget->setFocus(); });
    } else {
        box->entered = false;
    }
    return false;
}

bool TypedBoxes::Leave(Box& box) {
    QLineEdit* edit = Edit(box.widget);
    const QString text = edit->text();
    if (text == box.before) return true;
    const TypedRange range = box.range();
    double value = 0;
    if (TypedTakes(text.toStdString(), range, value)) {
        box.before = text;
        if (box.left) box.left();
        return true;
    }
    edit->setText(box.before);
    platform::MsgBox(NotTakenText(text.toStdString(), range), platform::MbExclamation);
    return false;
}

bool TypedBoxes::LeaveFocused() {
    for (const auto& box : m_boxes)
        if (box->entered && !Leave(*box)) return false;
    return true;
}

bool TypedBoxes::Takes(QWidget* box, double& value) const {
    const Box* entry = m_watched.value(box);
    return entry && TypedTakes(Edit(box)->text().toStdString(), entry->range(), value);
}

bool TypedBoxes::Holds(QWidget* box, double& value) {
    if (Takes(box, value)) return true;
    const Box* entry = m_watched.value(box);
    const TypedRange range = entry ? entry->range() : AnyTyped(box->objectName().toStdString());
    platform::MsgBox(NotTakenText(Edit(box)->text().toStdString(), range), platform::MbExclamation);
    box->setFocus();
    return false;
}
