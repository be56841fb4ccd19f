// The L/Pi/T network calculator "RLC Matching (F10)" (window code 121,
// shared with the stub calculator). It designs the six networks between the
// reference impedance and the feed impedance of the last run, lets the user
// type practical component values, keeps the chosen network's two-port in
// NetTab and hands it to the next Generate run. The arithmetic lives in
// tools/matching/lib; the window only moves values.
#pragma once
#include <QString>
#include <string>

#include "shell/CodeWindow.h"
#include "tools/matching/lib/NetMath.h"

class TypedBoxes;
class QLineEdit;

class FrmNet : public SingleWindow<FrmNet> {
    Q_OBJECT
public:
    // Recomputes all six networks from the boxes and refreshes every display.
    void GetMatch();
    // Applies the edited component box TxtLC(index); true when its text was
    // rejected (with withMessage: after saying so and refilling the box).
    bool txtLC_test(int index, bool withMessage);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleWindow<FrmNet>;
    FrmNet();
    QLineEdit* Box(const QString& name) const;
    QLineEdit* LC(int index) const;
    // Click of the network list: the selected network's admittances and
    // the green marking of its component boxes.
    void CmbTyp_Click();
    void CmdGen_Click();
    void ShowPictures();
    void WireNumbers();
    // The box being typed into (a number or a component box) holds what it
    // takes: checked before Enter and before a key that leaves the window.
    bool FocusedTaken();
    // Every box holds what it takes: checked before the hand-over.
    bool TypedTaken();
    // A component box named by its network and element ("Pi - low pass Xp1").
    std::string LcName(int index) const;
    // The reactance of the design that component box TxtLC(index) shows.
    static double* Element(NetDesign& d, int index);

    // The values the number boxes stand for.
    struct Inputs {
        double rSrc, xSrc, rAnt, xAnt, qNet, freq, qCoil, qCap;
        bool operator==(const Inputs&) const = default;
    };
    Inputs Values() const;
    // A box holds the text it had when it got the focus again (a refused
    // text given back, or typed so): it stands for the values there were
    // then, to the digit, which come back with their networks. False for
    // any other text.
    bool GivenBack(const QLineEdit* box);

    NetDesign m_design;
    TypedBoxes* m_boxes = nullptr;
    double m_netFreq = 14;
    double m_qCoil = 250, m_qCap = 1000;
    // When a number box last got the focus: the values, the box, its text.
    Inputs m_entered{};
    const QLineEdit* m_enteredBox = nullptr;
    QString m_enteredText;
    int m_ready = 0;
    bool m_finite = true;  // the networks shown are finite (NetsFinite)
};
