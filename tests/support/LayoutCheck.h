// What a reader sees as a fault of a window's layout, found from the shown
// widgets: a control lying over another, a frame lying over a control that
// is not its own (its title included), and a caption wider than its
// control. Drawing surfaces (pictures that frames and labels lie over by
// design) are named by the caller and take part only as the place they are.
#pragma once
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

inline std::string Name(const QWidget* w) {
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name.toStdString();
}

// The part of w that shows, in the window's coordinates: its rectangle cut
// by every container up to the window, less its last pixel row and column
// (places in twips that meet may share one pixel when rounded; that is no
// overlap).
inline QRect Shown(const QWidget* w, const QWidget* window) {
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size() - QSize(1, 1));
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r;
}

inline bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QScrollBar*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

// The controls and frames of the window that show, leaving out the inner
// parts of compound controls (a list's scroll bars, a combo's edit box).
inline void ShownParts(QWidget* window, std::vector<QWidget*>& controls, std::vector<QGroupBox*>& frames) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || IsControl(p);
        if (inner || Shown(w, window).isEmpty()) continue;
        if (auto* frame = qobject_cast<QGroupBox*>(w))
            frames.push_back(frame);
        else if (IsControl(w))
            controls.push_back(w);
    }
}

// A frame's title and its inside below the title, in the window's coordinates.
inline QRect FrameTitle(const QGroupBox* frame, const QWidget* window) {
    if (frame->title().isEmpty()) return {};
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title =
        frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    return QRect(frame->mapTo(window, title.topLeft()), title.size()) & Shown(frame, window);
}

inline QRect FrameInside(const QGroupBox* frame, const QWidget* window) {
    const QRect inside = frame->contentsRect();
    return QRect(frame->mapTo(window, inside.topLeft()), inside.size()) & Shown(frame, window);
}

// Controls lying over each other or under a frame that is not theirs.
inline std::vector<std::string> Overlaps(QWidget* window, const std::set<const QWidget*>& surfaces = {}) {
    std::vector<QWidget*> controls;
    std::vector<QGroupBox*> frames;
    ShownParts(window, controls, frames);
    std::vector<std::string> faults;
    const auto note = [&faults](const QWidget* a, const QWidget* b) {
        faults.push_back(Name(a) + " and " + Name(b) + " overlap");
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (surfaces.count(controls[i])) continue;
        const QRect a = Shown(controls[i], window);
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (!surfaces.count(controls[j]) && a.intersects(Shown(controls[j], window)))
                note(controls[i], controls[j]);
        for (QGroupBox* frame : frames) {
            // A frame's own controls stay off its title; the others off all of it.
            const bool own = frame->isAncestorOf(controls[i]);
            if (a.intersects(FrameTitle(frame, window)) || (!own && a.intersects(FrameInside(frame, window))))
                note(frame, controls[i]);
        }
    }
    for (std::size_t i = 0; i < frames.size(); ++i)
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            QGroupBox *a = frames[i], *b = frames[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (FrameInside(a, window).intersects(Shown(b, window)) ||
                FrameInside(b, window).intersects(Shown(a, window)))
                note(a, b);
        }
    return faults;
}

// Captions (and a list's shown entry) wider than the control that shows them.
inline std::vector<std::string> CutCaptions(QWidget* window) {
    std::vector<QWidget*> controls;
    std::vector<QGroupBox*> frames;
    ShownParts(window, controls, frames);
    std::vector<std::string> faults;
    const auto note = [&faults](const QWidget* w, const QString& text, int needs) {
        faults.push_back(Name(w) + " cuts \"" + text.toStdString() + "\" (needs " + std::to_string(needs) +
                         " pixels, has " + std::to_string(w->width()) + ")");
    };
    for (QWidget* w : controls) {
        const QFontMetrics metrics = w->fontMetrics();
        if (auto* box = qobject_cast<QAbstractButton*>(w); box && !box->text().isEmpty()) {
            // A push button's hint holds a least width of its style.
            const int needs = qobject_cast<QPushButton*>(w) ? metrics.horizontalAdvance(box->text()) + 4
                                                            : box->sizeHint().width();
            if (needs > box->width()) note(w, box->text(), needs);
        } else if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            const int needs = metrics.horizontalAdvance(label->text());
            const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                : needs <= label->contentsRect().width();
            if (!fits) note(w, label->text(), needs);
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            const int room =
                list->style()
                    ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                    .width();
            const int needs = metrics.horizontalAdvance(list->currentText());
            if (needs > room) note(w, list->currentText(), needs + list->width() - room);
        }
    }
    for (QGroupBox* frame : frames) {
        // A trailing blank of a title ("Edit/Select results ") shows nothing.
        const int needs = frame->fontMetrics().horizontalAdvance(frame->title().trimmed());
        if (FrameTitle(frame, window).width() < needs) note(frame, frame->title(), needs);
    }
    return faults;
}

// Every fault of a window's layout: the overlaps and cut captions above,
// and the controls of its client area that reach past it.
inline std::vector<std::string> LayoutFaults(QWidget* window, QWidget* client) {
    std::vector<std::string> faults = Overlaps(window);
    const std::vector<std::string> cut = CutCaptions(window);
    faults.insert(faults.end(), cut.begin(), cut.end());
    for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisible() && !client->rect().contains(control->geometry()))
            faults.push_back(Name(control) + " reaches past the window");
    return faults;
}

}  // namespace testsupport
