#include "shell/TypedBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "platform/core/Dialogs.h"
#include "shell/lib/TypedAsk.h"

namespace {

// Eats the mouse presses of the program while it lives. A click gives the
// focus before its press reaches the widget clicked, so the press of the
// click that left a box comes after the box's check; a button that never
// went down ignores the release that follows.
class PressEater : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    }
};

}  // namespace

void KeepRefusedBox(QWidget* box) {
    // Checked where it is still being typed into (a save by key): no focus
    // is leaving it.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == box || box->isAncestorOf(focus))) return;
    // The press under way is delivered before the event loop turns again.
    auto* eater = new PressEater;
    qApp->installEventFilter(eater);
    QTimer::singleShot(0, qApp, [eater] { delete eater; });
    // Back into the box once the focus change under way is done, unless the
    // caller put the focus back already or it moved on since.
    QTimer::singleShot(0, box, [box, taker = QPointer<QWidget>(QApplication::focusWidget())] {
        if (QApplication::focusWidget() == taker) box->setFocus();
    });
}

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

void TypedBoxes::Judge(QWidget* box, std::function<std::string(double)> judge) {
    if (Box* entry = m_watched.value(box)) entry->judge = std::move(judge);
}

bool TypedBoxes::Accepts(const Box& box, const QString& text, double& value, bool say) {
    const std::string typed = text.toStdString();
    const TypedRange range = box.range();
    double v = 0;
    if (!TypedTakes(typed, range, v)) return say ? TypedAccepted(typed, range, value) : false;
    if (const std::string more = box.judge ? box.judge(v) : ""; !more.empty()) {
        if (say) platform::MsgBox(NotTakenText(typed, range, more), platform::MbExclamation);
        return false;
    }
    value = v;
    return true;
}

bool TypedBoxes::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
    Box* box = m_watched.value(watched);
    // Another program's window or a menu taking the focus for a while is no
    // leaving; the box is still being typed into when it comes back. The
    // focus a box gets as its window is activated (the first box of a
    // window just opened) enters it, as any other. A box being destroyed
    // (no line edit any more) is left alone.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (!box || !Edit(box->widget) || reason == Qt::PopupFocusReason) return false;
    if (type == QEvent::FocusIn) {
        if (!box->entered) box->before = Edit(box->widget)->text();
        box->entered = true;
    } else if (reason == Qt::ActiveWindowFocusReason) {
        return false;
    } else if (box->entered && !Leave(*box)) {
        KeepRefusedBox(box->widget);
    } else {
        box->entered = false;
    }
    return false;
}

bool TypedBoxes::Leave(Box& box) {
    QLineEdit* edit = Edit(box.widget);
    const QString text = edit->text();
    if (text == box.before) return true;
    double value = 0;
    if (!Accepts(box, text, value, true)) {
        edit->setText(box.before);
        return false;
    }
    box.before = text;
    if (box.left) box.left();
    return true;
}

bool TypedBoxes::LeaveFocused() {
    for (const auto& box : m_boxes)
        if (box->entered && !Leave(*box)) return false;
    return true;
}

void TypedBoxes::Rebase(QWidget* widget) {
    Box* box = m_watched.value(widget);
    if (box && box->entered && Edit(box->widget)) box->before = Edit(box->widget)->text();
}

bool TypedBoxes::Takes(QWidget* box, double& value) const {
    const Box* entry = m_watched.value(box);
    return entry && Accepts(*entry, Edit(box)->text(), value, false);
}

bool TypedBoxes::Holds(QWidget* box, double& value) {
    const Box* entry = m_watched.value(box);
    const bool held = entry ? Accepts(*entry, Edit(box)->text(), value, true)
                            : TypedAccepted(Edit(box)->text().toStdString(),
                                            AnyTyped(box->objectName().toStdString()), value);
    if (!held) box->setFocus();
    return held;
}
