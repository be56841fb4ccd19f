// One call of the near-field display: the plane map or the graph of one row
// on the pattern window, its captions, and the command loop. The benchmarks
// and tests drive its passes without the loop's wait.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "shell/lib/ChartMath.h"
#include "views/pattern/lib/NearField.h"

class P;

// What the near-field display keeps from call to call; reset on new data.
struct NearDisplay {
    int NfView = -1;                    // -1 colour map, 0 graph view
    int NfNormal = 3;                   // normal axis of the plane: 1 X, 2 Y, 3 Z
    std::array<int, 3> NfPos{1, 1, 1};  // grid index along X, Y, Z
};
NearDisplay& NearState();

class NearCall {
public:
    explicit NearCall(int mode) : m_mode(mode) {}

    // Entry: ActWin, a minimised window restored, the reset for new data.
    void Enter();
    // The frame, scale, legend and axes; false after a refusal (114 posted).
    bool Layout();
    // The cells or curves, the row marker and the captions; full: with the
    // plane's extremes (and the picture cleared to the layout first).
    void Data(bool full);
    void Run();
    void Handle(int code);

    // What the last passes painted (nf units; the legend in Pic units).
    const std::vector<ChartItem>& Cells() const { return m_cells; }
    const std::vector<ChartItem>& Legend() const { return m_legend; }
    const std::vector<ChartItem>& XAxis() const { return m_xAxis; }  // nf units
    const std::vector<ChartItem>& YAxis() const { return m_yAxis; }
    const NearPlane& Plane() const { return m_plane; }
    double Lo() const { return m_lo; }
    double Hi() const { return m_hi; }

private:
    enum class Then { Full, DataPass, PlanePass, Wait };
    Then Command(int code);
    void Refuse(const std::string& text);
    void Readout();
    void Ceiling();
    bool Export(int code);
    std::string PosCaption() const;
    long CellColour(double v) const;
    ChartItem Cell(double px, double py, long colour) const;
    void PlaneRange();
    void PaintCells();
    void SetCaptions(P& w) const;
    void FitChartArea(P& w, double bw, double bh, double margin) const;

    int m_mode;
    bool m_refused = false;
    NearPlane m_plane;
    double m_sx = 1, m_sy = 1, m_hw = 0, m_hh = 0;
    double m_lo = 0, m_hi = 0, m_div = 1;
    double m_occ = 0, m_pub = 0;
    std::string m_unit, m_letter;
    double m_planeMin = 0, m_planeMax = 0;
    std::array<double, 3> m_maxPos{};
    double m_marker = -9999;
    int m_mouseRow = 0;
    std::vector<ChartItem> m_cells;
    std::vector<ChartItem> m_legend;  // the colour map's; empty in the graph view
    std::vector<ChartItem> m_xAxis, m_yAxis;
};
