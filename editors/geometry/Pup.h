// The geometry editor's small modal popup with three faces: the segment
// report, the rotate-and-move numbers, and the rescale factor. It answers
// through slot 0 of the mailbox: 1001 when it loads, 1000 when OK is
// pressed; the caller acts only when it finds 1000 afterwards.
#pragma once
#include <QDialog>
#include <array>
#include <string>

#include "editors/geometry/CadOps.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

class Pup : public QDialog {
public:
    enum Face { Text, Move, Scale };
    Pup(QWidget* parent, Face face);

    // The segment report (text face).
    QPlainTextEdit* TxtInf = nullptr;
    // Rotate and move: 0..2 degrees about X, Y, Z; 3..5 the move.
    QLabel* TxtWir = nullptr;
    std::array<QLineEdit*, 6> TxtGM{};
    std::array<QRadioButton*, 2> OptN{};
    QLineEdit* TxtCnt = nullptr;
    // Rescale: the old frequency, the new one and the factor.
    QLabel *LabWir = nullptr, *LabFR = nullptr;
    QLineEdit *TxtFR = nullptr, *TxtScal = nullptr;

    // Runs the popup modally; true when OK was pressed (1000 in slot 0).
    // OK takes only boxes that hold a number they take (an empty box is 0);
    // a refused box gets the focus again after a message naming it.
    bool Run();
    // The rotate-and-move numbers taken at OK, the move in metres.
    const RotMove& Moves() const { return m_move; }
    // The rescale factor: as typed, or the old frequency over the new one.
    double Factor() const { return m_factor; }

private:
    bool MoveTaken();
    // A box left after an edit: the other box follows; false after a
    // refusal, the box showing the factor in force again.
    bool FreqLeft();
    bool ScalLeft();
    Face m_face;
    RotMove m_move;
    double m_factor = 1;
};
