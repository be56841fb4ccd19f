// The geometry editor's small modal popup with three faces: the segment
// report, the rotate-and-move numbers, and the rescale factor. It answers
// through slot 0 of the mailbox: 1001 when it loads, 1000 when OK is
// pressed; the caller acts only when it finds 1000 afterwards.
#pragma once
#include <QDialog>
#include <array>
#include <string>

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
    bool Run();

private:
    void FreqLeft();
    void ScalLeft();
    Face m_face;
};
