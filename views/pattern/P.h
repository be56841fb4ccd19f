// The pattern window "Pattern   (F4)" (window code 115): far-field polar
// cuts (DisFar) and near-field maps (DisNear) on one square picture, with
// the captions around the chart and the window's menus. The form's
// handlers only turn keys, menu choices and mouse actions into codes in
// the mailbox; the display routines' loops act on them.
//
// The far-field display state is one set for the whole program: it
// survives closing and reopening the window, and a new pattern asks for its
// reset through PatViewReset (model/DeckView.h).
#pragma once
#include <QPoint>
#include <array>
#include <string>
#include <vector>

#include "shell/CodeWindow.h"
#include "views/pattern/PolarChart.h"

class QAction;
class QLabel;
class QMenu;

namespace platform {
class PicBox;
struct MouseInfo;
}  // namespace platform

// What the far-field display keeps from call to call (flags -1/0).
struct FarDisplay {
    int ShowStruct = 0;  // the structure is drawn in the cut's plane
    int PatQty = 3;      // the column that sets the chart's quantity and scale
    int VertPlane = -1;  // -1 vertical cut (phi fixed), 0 horizontal cut (theta fixed)
    int ShowInfo = 0;    // lobe data drawn
    int NormSel = 0;     // normalisation in effect: 0 none, 1 overall, 2 each cut
    int ThetaIdx = 1;    // theta index of the cut and of the pointed direction
    int PhiIdx = 1;      // phi index
    int MultiPat = 0;    // the gain columns 1..3 (or the field columns 4..5) together
    // Compare mode: the file names ("name.out") of the compared slots 1..5,
    // slot 1 the model's own.
    std::array<std::string, 6> CmpNames;
    // The pattern file of an imported slot (empty for a run's listing), read
    // again when the slot becomes the last one.
    std::array<std::string, 6> CmpPaths;
};

class P : public SingleWindow<P> {
public:
    // The one far-field display state of the program.
    static FarDisplay& State();

    // What the last redraw painted: the grid (the persistent picture) and
    // what goes over it (traces, lobe data, pointer, structure), in chart
    // units.
    const PolarChart& Grid() const { return m_grid; }
    const PolarChart& Curves() const { return m_curves; }
    void SetDrawn(PolarChart grid, PolarChart curves);
    void SetCurves(PolarChart curves);
    // The value scale of the last redraw.
    const PolarScale& Scale() const { return m_scale; }
    void SetScale(const PolarScale& scale) { m_scale = scale; }

    // The picture over the client area, in chart units -188..188 (y up),
    // the near-field picture and the captions.
    platform::PicBox* Pic = nullptr;
    platform::PicBox* nf = nullptr;
    QLabel *txtCol = nullptr, *TxtNorm = nullptr, *TxtFreq = nullptr, *txtCut = nullptr;
    QLabel *txtMxAng = nullptr, *txtAng = nullptr;
    std::array<QLabel*, 5> txtMin{}, txtMax{};

    // Menus ("&Show" is showMenu: show is the widget's own member).
    QMenu *showMenu = nullptr, *far = nullptr, *ranges = nullptr, *near = nullptr, *comp = nullptr;
    QMenu *MnuOpf = nullptr, *gpl = nullptr;
    QAction *next = nullptr, *prev = nullptr, *indi = nullptr, *info = nullptr, *structure = nullptr;
    QAction *decstep = nullptr, *incstep = nullptr, *print = nullptr, *MnuColr = nullptr;
    QAction *plane = nullptr, *linlog = nullptr, *multi = nullptr, *MnuBold = nullptr;
    std::array<QAction*, 4> m_arr{};
    std::array<QAction*, 3> norm{};
    QAction *incmax = nullptr, *decmax = nullptr, *incmin = nullptr, *decmin = nullptr;
    QAction *delk = nullptr, *cpup = nullptr, *cpdn = nullptr, *nplane = nullptr, *smo = nullptr;
    QAction *Mpe = nullptr, *ninc = nullptr, *ndec = nullptr, *nup = nullptr, *ndn = nullptr;
    QAction *npup = nullptr, *npdn = nullptr, *add = nullptr, *rem = nullptr;
    std::array<QAction*, 4> MnuPF{};  // 1..3
    std::array<QAction*, 3> plot{};   // 1..2

    // A normalisation item chosen: it is ticked, the other two are not, and
    // 13 asks for a redraw.
    void norm_Click(int i);

    // The captions placed again for their texts (they size themselves).
    void PlaceLabels();
    // A model read begins: no caption of the pattern shown before (its
    // quantity, frequency, cut, angles, ranges) stays. PatternCaptions: one
    // of them holds a text.
    void ClearCaptions();
    bool PatternCaptions() const;
    // The title names what F4 turns to while the run shown holds a far
    // field and a near field: the one not shown (nearShown: the map is).
    void NameOtherField(bool nearShown);
    // The near field's read-out in txtCut, at the right of the top row or,
    // where the title leaves it no room, of the first row below that does.
    void PlaceReadout();
    // The extents of the captions that show, in pixels of Pic: what chart
    // texts keep off.
    std::vector<TextBox> CaptionBoxes() const;
    // A blank's width in the surface's font, in pixels.
    static double Blank(const platform::PicBox& surface);
    // The chart texts the last redraw let through DropCovered (pixels of
    // Pic, each with its trailing blank); cleared when a redraw begins.
    const std::vector<TextBox>& ChartTexts() const { return m_chartTexts; }
    void ClearChartTexts() { m_chartTexts.clear(); }
    // Where a widget on the window lies, in pixels of Pic.
    TextBox Place(const QWidget& widget) const;
    // A text's extent on surface (with its trailing blank), in pixels of Pic.
    TextBox TextPlace(platform::PicBox& surface, const ChartItem& item) const;
    // Leaves out the texts of items (to be painted on surface, Pic or a
    // picture on it) that would lie over kept (pixels of Pic, CaptionBoxes
    // and the texts kept so far) or run into it, and those that would be
    // cut at the surface's edge; the texts left join kept.
    void DropCovered(platform::PicBox& surface, std::vector<ChartItem>& items, std::vector<TextBox>& kept);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SingleWindow<P>;
    P();
    static QPoint ClearOfMain(QPoint place, int width, int height, int screenHeight);

    void BuildMenus();
    QAction* Item(QMenu* menu, const char* name, const char* caption, int code, bool checkable = false);
    void Form_Resize();
    void OnMouse(const platform::MouseInfo& mouse, bool nearPicture);

    PolarChart m_grid, m_curves;
    std::vector<TextBox> m_chartTexts;
    PolarScale m_scale;
    int m_lastHeight = 0;                     // twips: the height the last resize settled on
    int m_askedWidth = 0, m_askedHeight = 0;  // the size last asked of the window system
};

// The far-field and near-field displays of the pattern window: -1 draws
// once, 0 sets ActWin to 115, draws and runs the window's loop until
// slot 0 holds a hand-over code, which they leave there; DisFar(123) draws
// the cut and pointer of CurSlice without normalisation.
void DisFar(int& mode);
void DisNear(int& mode);
