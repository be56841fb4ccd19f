// The number boxes of a window, checked with the one check of typed values
// (shell/lib/Typed.h): a box is checked when the focus leaves it for another
// control of its window, and every box before the window uses their values
// (a run, a hand-over, another window). A refused text is named in a
// message box, and the box gets back the text it held when it got the
// focus; a text the box already held then is checked only when used.
//
// The watch is an event filter on each box: added after a box's own focus
// handlers, it acts before them, so that they see the text given back.
#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "shell/lib/Typed.h"

class QLineEdit;
class QWidget;

class NumberBoxes : public QObject {
public:
    // What a box takes, named as its window shows it at the time.
    using Range = std::function<TypedRange()>;

    explicit NumberBoxes(QObject* owner) : QObject(owner) {}

    // A box: control is what gets the focus (the box itself, or an editable
    // list), edit the line it is typed into.
    void Add(QWidget* control, QLineEdit* edit, Range range);
    void Add(QLineEdit* box, Range range);

    // Whether the box (its control or line) holds a number it takes, with
    // the number in value; no message. A box not added holds none.
    bool Holds(const QWidget* box, double& value) const;
    // Every box shown and enabled holds a number it takes; false after the
    // message of the first that does not, which then has the focus (a text
    // typed since the box got the focus is given back first).
    bool AllTaken();
    // The box that has the focus, checked as leaving it would check it;
    // true when no box has the focus.
    bool FocusedTaken();
    // A box holding a text it does not take since it got the focus gets
    // back its text from then, without a message: the window is left
    // without using the values.
    void GiveBackRefused();
    // Called after a box got back its text (the line's own signals stay
    // silent meanwhile): a window whose values follow the text as typed
    // puts back those the box had when it got the focus.
    void OnGivenBack(std::function<void(QWidget* control)> givenBack) { m_givenBack = std::move(givenBack); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        QWidget* control;
        QLineEdit* edit;
        Range range;
    };
    const Box* Find(const QWidget* widget) const;
    // The check of one box; refused: the message, and the box gets back its
    // text from when it got the focus.
    bool Taken(const Box& box);
    // The check when the focus leaves the box.
    bool Left(const Box& box);
    // Gives the box back its text from when it got the focus.
    void GiveBack(const Box& box);

    std::vector<Box> m_boxes;
    std::map<const QWidget*, QString> m_before;  // a box's text when it got the focus
    std::function<void(QWidget*)> m_givenBack;
};
