// The Smith chart window "Smith-chart   (F11)" (window code 122): the
// impedance locus of the selected source over the chart read from the grid
// file, the selected point's readouts, the wavelength ring, an SWR circle,
// points added by hand, the impedance after a length of line, and the
// Touchstone and GAM export and import. DisSmith draws it and runs the
// window's command loop; the form's handlers place and size the window,
// track the mouse and turn keys, menus and clicks into mailbox codes.
#pragma once
#include <array>
#include <vector>

#include "shell/CodeWindow.h"
#include "shell/lib/ChartMath.h"
#include "views/charts/lib/SmithGrid.h"

class QAction;
class QLabel;
class QMenu;

namespace platform {
class PicBox;
struct MouseInfo;
}  // namespace platform

// -1 while the chart's background is drawn; 0 asks the next pass to draw it.
extern int SmithGridOk;

// The window's size for the 1.25 aspect of its client area, in twips:
// height and width as they are now, kept the height last applied, menu
// the menu bar's height. A changed height wins; otherwise a changed width
// sets the height. Returns {height, width, kept}.
struct SmithSize {
    int height, width, kept;
};
SmithSize SmithAspect(int height, int width, int kept, int menu);

class Sm : public SingleWindow<Sm> {
public:
    // The normalised impedance (1 + Γ)/(1 - Γ) of Γ = mag at ang degrees.
    static void GamToZ(double mag, double ang, double& r, double& x);

    // The handlers of the menus that do more than post a code.
    void inse_Click();
    void MnuExp_Click(int index);  // 0..3 Touchstone forms, 4 GAM
    void MnuImp_Click(int index);  // 0 Touchstone, 1 GAM
    void MnuSWRm_Click();

    // Resistance and reactance (ohm) under the mouse pointer.
    double MouseZ[2] = {0, 0};

    // Drawing, in the chart frame (-1.76, 1.2)-(1.24, -1.2).
    void DrawBackground(int scale);
    void DrawOverlay(const std::vector<ChartItem>& items);
    // What the last passes painted.
    const std::vector<ChartItem>& Background() const { return m_background; }
    const std::vector<ChartItem>& Overlay() const { return m_overlay; }
    // Puts the readout labels where the grid places them, and shows them.
    void PlaceLabels();

    platform::PicBox* Pic = nullptr;
    QLabel *TxtFr = nullptr, *TxtZ1a = nullptr, *TxtZ1b = nullptr, *TxtR = nullptr, *txtZ2 = nullptr;

    QMenu *show_ = nullptr, *view = nullptr, *MnuV = nullptr, *MnuE = nullptr, *MnuET = nullptr;
    QMenu *MnuI = nullptr, *MnuPup = nullptr;
    QAction *norm = nullptr, *grid = nullptr, *cart = nullptr, *MnuSWR = nullptr, *inse = nullptr;
    QAction *dele = nullptr, *pri = nullptr, *nfr = nullptr, *pfr = nullptr, *mgen = nullptr, *mld = nullptr;
    std::array<QAction*, 2> MnuEx{};
    std::array<QAction*, 4> MnuExp{};
    QAction* MnuEG = nullptr;
    std::array<QAction*, 2> MnuImp{};
    QAction *MnuAdd = nullptr, *MnuDel = nullptr, *MnuSWRm = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SingleWindow<Sm>;
    Sm();

    void BuildMenus();
    QAction* Item(QMenu* menu, const char* name, const char* caption, int code);
    void Form_Resize();
    // The least client height (twips) at which the readouts stand whole,
    // and the least window size kept from it.
    int LeastChartHeight() const;
    void KeepLeastSize();
    void OnMouse(const platform::MouseInfo& mouse);
    // A text's width in the chart's font and scale.
    ChartTextWidth ChartWidth() const;
    // Leaves out the labels of items that would print over another one.
    void DropCovered(std::vector<ChartItem>& items, const std::vector<ChartItem>& under) const;
    std::vector<ChartItem> ReadoutBoxes() const;

    double m_resizeGuard = 0;     // -1 once the first resize event has passed
    int m_keptHeight = 0;         // twips
    int m_requested[2] = {0, 0};  // the size last asked of the window system (twips)
    std::vector<ChartItem> m_background;
    std::vector<ChartItem> m_overlay;
};

// 0: shows the chart and runs the window's loop until slot 0 holds a
// hand-over code, which it leaves there; any other mode draws one pass.
// Mode 0 sets ActWin to 122.
void DisSmith(int& mode);
// Draws the chart anew at once, as a new call of DisSmith does (the grid in
// ohm, point 1 selected), whichever window's loop runs: after an import the
// points and readouts shown are the new ones (the last model's stayed until
// a key was pressed).
void RedrawSmith();
