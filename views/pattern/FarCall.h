// One call of the far-field display: what lives as long as the call (the
// range, the pointer, the structure size) and the steps of DisFar, which
// the benchmarks drive without the loop's wait.
#pragma once
#include <string>

#include "views/pattern/PolarChart.h"

class ListingState;
class P;
struct FarDisplay;

class FarCall {
public:
    explicit FarCall(int mode) : m_mode(mode) {}

    // The entry: ActWin, a minimised window, the reset for a new pattern,
    // the optimizer's cut. False when a minimised window is not drawn.
    bool Enter();
    // The scale: range and normalisation.
    void Outer();
    // The drawing; fast: with fast drawing only what goes over the kept grid.
    void Inner(bool fast);
    // The command loop until a hand-over code is in slot 0.
    void Run();
    // One command of the loop and the redraw it asks for.
    void Handle(int code);

private:
    // How the loop goes on after a command.
    enum class Then { Outer, Inner, Fast };
    // How reading the last compared slot went.
    enum class SlotRead { Read, Missing, OtherGrid, Refused };

    FarDisplay& S() const;
    void Reset(P& w);
    void Labels(P& w);
    void DrawCurves(P& w, PolarChart& chart);
    void HandOver();
    double Maximum() const;
    bool Drawn(int column) const;

    Then Command(int code);
    Then Arrow(int code);
    Then Space();
    Then NextColumn(int step);
    Then Pick(int code);
    Then Add(int code);
    Then Remove();
    SlotRead ReadLastSlot();
    Then Refuse(const ListingState& loaded, const std::string& text);
    Then Accept();
    Then Plot(int code);

    int m_mode;
    int m_showMark = 0;
    double m_structScale = 0;
    PolarScale m_scale;
    double m_loStep = 5;
    bool m_isDb = true;
};
