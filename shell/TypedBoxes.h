// The number boxes of a window, checked through the one check of typed
// values (shell/lib/Typed.h). A box left with a text other than the one it
// held when it got the focus is checked: a text that is no number in the
// box's range is refused with a message naming the box and what was typed
// ("Not taken for <box>: ..."), and the box gets back the text it held and
// keeps the focus; a click that took the focus from it does nothing else
// (KeepRefusedBox). A run, a save or a window change while a box is being
// typed into checks that box first (LeaveFocused). Texts the window put in
// itself (from the settings, say) are checked where a run reads them
// (Holds). Leaving the window for another program's checks nothing: the
// text stays in the box, still being typed into.
#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/lib/Typed.h"

class QLineEdit;
class QWidget;

// After a box refused the text it was left with: the click under way that
// took the focus from it is eaten (a Save or Run button neither saves nor
// runs with the box's old value the user did not mean), and the box gets
// the focus back once the focus change under way is done (unless the focus
// moved on meanwhile).
void KeepRefusedBox(QWidget* box);

class TypedBoxes : public QObject {
    Q_OBJECT
public:
    explicit TypedBoxes(QObject* parent) : QObject(parent) {}

    // box: a line edit or an editable combo box. range is asked at every
    // check, so that its caption and limits may follow the window; left
    // runs when a changed text was taken.
    void Add(QWidget* box, std::function<TypedRange()> range, std::function<void()> left = {});
    void Add(QWidget* box, const TypedRange& range, std::function<void()> left = {});

    // A further rule for a value in the box's range: judge answers "" when
    // the value is taken, else the words that follow the range in the
    // refusal ("It takes <rule><words>."). Asked at every check, so that it
    // may follow the window's other values.
    void Judge(QWidget* box, std::function<std::string(double)> judge);

    // The box being typed into, checked as if it were left: false when its
    // text was refused (the box then holds its old text again).
    bool LeaveFocused();
    // The window put another text into the box (a list row's, say): while
    // it is typed into, that text counts as the one it got the focus with,
    // so that a refusal gives back this text.
    void Rebase(QWidget* box);
    // Whether the box's text is a number in its range (value receives it),
    // silently.
    bool Takes(QWidget* box, double& value) const;
    // The same, with the message and the focus in the box when it is not.
    bool Holds(QWidget* box, double& value);
    bool Holds(QWidget* box) {
        double value = 0;
        return Holds(box, value);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        QWidget* widget = nullptr;
        std::function<TypedRange()> range;
        std::function<void()> left;
        std::function<std::string(double)> judge;
        QString before;        // the text when the box got the focus
        bool entered = false;  // being typed into
    };
    // The line edit of a box; null for one being destroyed.
    static QLineEdit* Edit(QWidget* box);
    bool Leave(Box& box);
    // Whether the box takes text (value receives it); with say, a refusal
    // is said in a message naming the box.
    static bool Accepts(const Box& box, const QString& text, double& value, bool say);

    QHash<QObject*, Box*> m_watched;  // the box and, of a combo box, its line edit
    std::vector<std::unique_ptr<Box>> m_boxes;
};
