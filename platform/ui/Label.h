// A label (the forms' Label controls).
// Differs from Qt's label: a one-line text wider than the label shows its
// start, cut at its end with a visible "…" (Qt's own cuts it without a mark,
// at both ends where it is centred: "2e-3 - j 2.e-3 uA" lost its sign and
// its unit). Word-wrapping labels, rich text and pictures show as Qt's do.
#pragma once
#include <QLabel>

namespace platform {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {}

    // The text as the label shows it: whole (without the blanks at its
    // ends where only they do not fit), or its start followed by "…" where
    // it is wider than the label.
    QString Shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the label puts its text, in pixels.
    QRect TextRect() const;
    bool OneLine() const;
};

}  // namespace platform
