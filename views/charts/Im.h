// The line-chart window "Imp. / SWR / Gain   (F5)" (window code 116):
// impedance, SWR, reflection and gain against frequency in two stacked
// chart boxes. DisImp draws it and runs the window's own command loop; the
// form's handlers only turn keys, menu choices and mouse actions into codes
// in the mailbox, and its Plot menu exports one quantity to gnuplot.
//
// The display state (views/charts/ImChart.h) is one set for the whole
// program: it survives closing and reopening the window, and a load asks
// for its reset through ChartReset (model/DeckView.h).
#pragma once
#include <array>
#include <vector>

#include "shell/CodeWindow.h"
#include "views/charts/ImChart.h"

class QAction;
class QRectF;
class QLabel;
class QMenu;

namespace platform {
class PicBox;
struct MouseInfo;
}  // namespace platform

class Im : public SingleWindow<Im> {
public:
    // What the last drawing pass painted and labelled.
    const ImPicture& Drawn() const { return m_picture; }

    // Places the two boxes in the client area (pane 0: both, the only use).
    void ImLayout(int pane);

    // The chart boxes P(1) (upper) and P(2) (lower), index 0 unused; the
    // readout labels Lab(0..2) in P(1) and Lab(3..5) in P(2); the file-name
    // labels TxtFile(1) in P(1) and TxtFile(2) in P(2).
    std::array<platform::PicBox*, 3> P{};
    std::array<QLabel*, 6> Lab{};
    std::array<QLabel*, 3> TxtFile{};

    // Menus ("&Show" is s, "&View" v); indexed items keep their item numbers.
    QMenu *s = nullptr, *grid = nullptr, *v = nullptr, *mnuE = nullptr, *plt = nullptr;
    QAction *gain = nullptr, *swr = nullptr, *imp = nullptr, *logs = nullptr, *logf = nullptr;
    QAction *smo = nullptr, *mark = nullptr, *print = nullptr;
    std::array<QAction*, 5> grd{};  // 1..4
    QAction *shup = nullptr, *shdn = nullptr, *zoin = nullptr, *zout = nullptr, *hom = nullptr,
            *cyc = nullptr;
    std::array<QAction*, 2> MnuEX{};  // 0 previous, 1 next source
    std::array<QAction*, 4> gai{};    // 1..3
    std::array<QAction*, 6> sgv{};    // 4, 5
    std::array<QAction*, 10> gpl{};   // 6..9

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tab is a command of the chart (cycle the active panes), never a move
    // of the keyboard focus between the boxes.
    bool focusNextPrevChild(bool next) override;

private:
    friend class SingleWindow<Im>;
    friend void DisImp(int& mode);
    Im();

    void BuildMenus();
    void GridClick(int i);
    void Form_Resize();
    void KeepLeastSize();
    void OnMouse(int box, const platform::MouseInfo& mouse);

    // The stages of DisImp.
    void Geometry();
    void FitChartArea(double left, double right);
    void SyncMenus();
    void Draw();
    void DropCovered();
    void PlaceFileName();
    void PlaceLabels();
    std::vector<QRectF> TextRects(int b) const;
    static void RunLoop();

    ImPicture m_picture;
    double m_left = 0, m_right = 0;  // twips the boxes leave left and right of the chart area
};

// -1 (or any value but 0) draws once, 0 sets ActWin to 116, draws and runs
// the window's loop until slot 0 holds a hand-over code, which it leaves
// there. A draw of one pass leaves ActWin to the loop that runs (a window
// whose code ActWin holds claims no control as the user chooses it).
void DisImp(int& mode);

// The Plot menu: quantity index 1..9 (forward gain, F/B, F/R, SWR,
// reflection, R, X, |Z|, phase of Z) written to plot/Plot.txt and handed
// to gnuplot.
void ImPlotExport(int index);
