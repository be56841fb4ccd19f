// The stub and line-section calculator "Stub Matching (F10)" (window code
// 121, shared with the network calculator): a series section, a parallel
// or a series stub between the feed impedance and the antenna impedance of
// the last run, solutions A and B, lines from data/Coax.txt. "Use Stub" or
// "Use Section" hands the chosen solution to the next Generate run. The
// arithmetic lives in tools/matching/lib; the window only moves values.
#pragma once
#include "shell/CodeWindow.h"

class QLineEdit;
class TypedBoxes;
struct StubIn;

class FrmStb : public SingleWindow<FrmStb> {
    Q_OBJECT
public:
    // Recomputes the solutions of the chosen kind.
    void GetMatch();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SingleWindow<FrmStb>;
    FrmStb();
    QLineEdit* Box(const QString& name) const;
    double Num(const QString& name) const;
    void AddBoxes();
    // The inputs as numbers in their ranges; false (after a message when
    // say is set) when a box holds none.
    bool Inputs(StubIn& in, bool say);
    void CmbTyp_Click();
    void CmbLin_Click(int i);
    void CmbAB_Click();
    void ResultClicked(QObject* box);
    void CmdGen_Click();
    void ShowUnits();

    int m_ready = 0;
    // Every number box; a box being typed into is checked before the
    // hand-over and a window change.
    TypedBoxes* m_boxes = nullptr;
};
