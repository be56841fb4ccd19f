/*
 * Guards number fields by remembering a control's text when it gains focus and checking the edited
 * text against its range when it loses focus. A refused text is replaced by the remembered one.
 * That memory lasts only from focus in to focus out, so a box without focus has nothing to go back
 * to.
 */
#include "shell/NumberBoxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace {

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

void NumberBoxes::Add(QWidget* control, QLineEdit* edit, Range range) {
    // The range is kept as a callable and asked again at each check, so limits may change after
    // registration.
    m_boxes.push_back({control, edit, std::move(range)});
    control->installEventFilter(this);
}

void NumberBoxes::Add(QLineEdit* box, Range range) { Add(box, box, std::move(range)); }

const NumberBoxes::Box* NumberBoxes::Find(const QWidget* widget) const {
    for (const Box& b : m_boxes)
        if (b.control == widget || b.edit == widget) return &b;
    return nullptr;
}

bool NumberBoxes::Holds(const QWidget* box, double& value) const {
    const Box* b = Find(box);
    return b && TypedTakes(Text(b->edit), b->range(), value);
}

void NumberBoxes::GiveBack(const Box& box) {
    const auto before = m_before.find(box.control);
    if (before == m_before.end()) return;
    {
        // Signals of the edit stay blocked only while the text is put back; m_givenBack runs after
        // the block ends.
        const QSignalBlocker quiet(box.edit);
        box.edit->setText(before->second);
    }
    if (m_givenBack) m_givenBack(box.control);
}

bool NumberBoxes::Taken(const Box& box) {
    double v = 0;
    if (TypedIn(Text(box.edit), box.range(), v)) return true;
    GiveBack(box);
    return false;
}

bool NumberBoxes::Left(const Box& box) {
    const auto before = m_before.find(box.control);
    // Unchanged text passes without a range check: "5" on entry and "5" on leaving is accepted
    // even if the limits have moved since.
    if (before == m_before.end() || box.edit->text() == before->second) return true;
    return Taken(box);
}

bool NumberBoxes::AllTaken() {
    for (const Box& b : m_boxes) {
        // Hidden or disabled boxes are skipped; the first refused one gets the focus and ends the
        // pass.
        if (!b.control->isVisibleTo(b.control->window()) || !b.control->isEnabled() || Taken(b)) continue;
        b.control->setFocus();
        return false;
    }
    return true;
}

bool NumberBoxes::FocusedTaken() {
    const Box* b = Find(QApplication::focusWidget());
    return !b || Left(*b);
}

void NumberBoxes::GiveBackRefused() {
    for (const Box& b : m_boxes) {
        double v = 0;
        if (!TypedTakes(Text(b.edit), b.range(), v)) GiveBack(b);
    }
}

bool NumberBoxes::eventFilter(QObject* watched, QEvent* event) {
    // The cast holds because Add installs this filter on widgets only.
    const Box* b = Find(static_cast<QWidget*>(watched));
    if (!b || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)) return false;
    if (event->type() == QEvent::FocusIn) {
        m_before[b->control] = b->edit->text();
        return false;
    }
    // The window losing the focus (to a message box, another window) leaves
    // no box.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    Left(*b);
    // Erased only after Left, which needs the remembered text to compare and restore.
    m_before.erase(b->control);
    return false;
}
