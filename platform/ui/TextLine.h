// A one-line text box (the forms' Text controls).
// Differs from Qt's line edit: without the focus, a text wider than the box
// shows its start, cut at its end with a visible "…" (Qt's own shows the
// part around its cursor, the end of a text set into it: "00.00000001" for
// 300.00000001, and marks no cut). With the focus, and wherever the text
// fits, it shows and edits as Qt's does; the cursor stays where Qt puts it.
#pragma once
#include <QLineEdit>

namespace platform {

class TextLine : public QLineEdit {
    Q_OBJECT
public:
    explicit TextLine(const QString& text = {}, QWidget* parent = nullptr) : QLineEdit(text, parent) {}
    explicit TextLine(QWidget* parent) : TextLine(QString(), parent) {}

    // The text as the box shows it without the focus: whole, or its start
    // followed by "…" where it is wider than the box.
    QString Shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the line edit puts its line of text, in pixels.
    QRect LineRect() const;
};

}  // namespace platform
