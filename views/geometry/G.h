// The geometry window "Geometry   (F3)" (window code 114): the structure
// projected from a chosen direction, with its wire and tag numbers, segment
// marks, open ends, junctions and check marks, the captions around it, the
// axes and the ground. DisGeo draws it and runs the window's own command
// loop; the form's handlers only turn keys, menu choices and mouse actions
// into codes in the mailbox (and keep the pending mouse drag).
//
// The window's display state is one set for the whole program: it survives
// closing and reopening the window, and a model load asks for its reset
// through GeoViewReset (model/DeckView.h).
#pragma once
#include <array>
#include <vector>

#include "shell/CodeWindow.h"
#include "views/geometry/GeoDraw.h"
#include "views/geometry/GeoView.h"

class QAction;
class QLabel;
class QMenu;

namespace platform {
class PicBox;
struct MouseInfo;
}  // namespace platform

// A drag pending from the mouse handlers, taken (and cleared) by the
// window's loop when it handles code 1100.
struct MouseRotation {
    int the = 0;  // degrees of theta
    int phi = 0;  // degrees of phi
};
struct MouseShift {
    double x = 0;  // user units: old x - new x
    double y = 0;  // user units: new y - old y
};
extern MouseRotation MouseRot;  // left-button drag
extern MouseShift MousePan;     // right-button or Ctrl drag
extern double MouseZoom;        // both buttons: accumulated user units; beyond +-10 one zoom step

// Compression factor of the current display's scale (0.5 linear).
extern double CurLogK;
// The wire chosen through the card editor's current line (0 none), taken as
// the selected wire by DisGeo(117); owned by the card editor (Ed.cpp).
extern int EdWireNr;

// The state the window's drawing and commands share.
struct GeoDisplay {
    GeoView View;          // viewing direction, zoom, pan and centre of rotation
    int SelWire = 0;       // selected WireTab row (wire or segment), 0 none
    int CurMode = 0;       // current display: 0 none, 1 magnitude, 2 phase, 3 both, 4 real, 5 imaginary
    int PatShown = 0;      // CurPat with which the overlay was last drawn
    int FullDraw = 0;      // -1 everything is drawn; 0 a pattern-window request only re-marks the slice
    int GridMode = 0;      // far field 1 rings, 2 meridians, 3 both; near field 0 all, 1..3 one plane
    int LineStep = 0;      // far-field mesh: every LineStep-th line (1..1805)
    int NfPlaneIdx = 0;    // near-field plane shown
    double CurHeight = 0;  // user units: drawn height of the largest current
    double PatSize = 0;    // user units: far-field mesh radius, or near-field dot size
    double PatLow = 0;     // the overlay's colour scale, worked out on every redraw
    double PatHigh = 0;
    double CurScale = 0;  // metres per ampere of the current display; 0 without currents
};

class G : public SingleWindow<G> {
public:
    // -1 draws once and returns; 0 draws and runs the window's loop until a
    // hand-over code is in slot 0 (left there); 115 the pattern window's
    // redraw request; 117 an editor's (selects EdWireNr); 123 the
    // optimizer's. Mode 0 sets ActWin to 114.
    void DisGeo(int& mode);

    // The one display state of the program.
    static GeoDisplay& State();

    // What the last redraw painted, in painting order (user units).
    const std::vector<GeoItem>& Drawn() const { return m_drawn; }
    // Size unit of the marks, user units: screen width / (2 x window width).
    double MarkUnit() const { return m_markUnit; }

    // Menu handlers that toggle a tick themselves: a positive index is a
    // user's click (posts 13 to redraw), a negative one the loop's own call.
    void rgb_Click(int i);
    void Frgb_Click(int i);
    void mnu_Ageo_Click();

    // The drawing surface, over the whole client area, and the labels on it.
    platform::PicBox* Pic = nullptr;
    QLabel *TxtFile = nullptr, *TxtFreq = nullptr, *txtPat = nullptr, *txtCur = nullptr;
    QLabel *txtThe = nullptr, *txtAxis = nullptr, *txtPhi = nullptr;

    // Menus ("&Show" is showMenu: show is the widget's own member).
    QMenu *showMenu = nullptr, *exp = nullptr, *view = nullptr, *ch_ = nullptr, *m_cur = nullptr;
    QMenu *far = nullptr, *Near = nullptr, *MnuWir = nullptr, *gpl = nullptr;
    // &Show
    QAction *inp = nullptr, *out = nullptr, *ends = nullptr, *junc = nullptr, *segments = nullptr;
    QAction *loads = nullptr, *pattern = nullptr, *ShG = nullptr, *ShR = nullptr, *print = nullptr;
    QAction* MnuColr = nullptr;
    std::array<QAction*, 2> MnuNum{};  // wire numbers, tag numbers
    // &View
    QAction *res = nullptr, *fre = nullptr, *zoomin = nullptr, *zoomout = nullptr;
    QAction *shiftleft = nullptr, *shiftright = nullptr, *shiftup = nullptr, *shiftdown = nullptr;
    QAction *dbg = nullptr, *aseg = nullptr, *srad = nullptr, *MnuSY = nullptr;
    // V&alidate
    QAction *mnu_Rgeo = nullptr, *mnu_Sgeo = nullptr, *mnu_Ageo = nullptr, *ch9 = nullptr;
    std::array<QAction*, 8> Ch{};
    // &Currents; curr and rgb are indexed from 1 (0 unused)
    std::array<QAction*, 6> curr{};
    std::array<QAction*, 3> rgb{};
    QAction *MnuOri = nullptr, *MnuTrad = nullptr, *cpup = nullptr, *cpdn = nullptr;
    // &Far-field; Frgb 1..4
    QAction *next = nullptr, *previous = nullptr, *gridtype = nullptr, *linlog = nullptr;
    QAction *decrease = nullptr, *increase = nullptr;
    std::array<QAction*, 5> Frgb{};
    // &Near-field
    QAction *nnxt = nullptr, *nprv = nullptr, *XYZplan = nullptr, *nxtXYZ = nullptr, *prvXYZ = nullptr;
    QAction* MPE = nullptr;
    // Wir&e
    std::array<QAction*, 2> id{};
    QAction *nxtseg = nullptr, *prvseg = nullptr, *censeg = nullptr, *cart = nullptr;
    // &Plot, 1..4
    std::array<QAction*, 5> plot{};

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SingleWindow<G>;
    G();

    // How the loop goes on after a command.
    enum class Then {
        Refresh,     // menus and captions brought up to date, then the full redraw
        FullRedraw,  // legends worked out again and everything drawn
        Redraw,      // with fast drawing the kept background stays; otherwise a full redraw
        Redispatch,  // the code now in slot 0 is handled at once
        Leave,       // DisGeo returns with the code in slot 0
    };

    void BuildMenus();
    QAction* Item(QMenu* menu, const char* name, const char* caption, int code, bool checkable = false);
    void Form_Resize();
    void PlaceLabels();
    void OnMouse(const platform::MouseInfo& mouse);
    UserPt ToUser(double x, double y) const;

    // The stages of DisGeo.
    enum class Entry { Return, Reset, Redraw };
    Entry Dispatch(int mode);
    void ViewReset();
    bool Refresh();
    bool Draw(int mode, bool full);
    void OverlayRange();
    void SyncChecks();
    GeoShow Switches() const;
    static void RunLoop();
    Then Command(int code);
    Then ToggleOption(int code);
    Then MouseDrag();
    Then Zoom(int code);
    static Then Leave(int code);
    // The commands of the currents, the field overlays, the wire
    // identification, the exports and the current plots.
    Then MoreCommand(int code);
    Then CurrentMode(int mode);
    Then PatternColumn(int step);
    Then FieldCommand(int code);
    Then Identify(int code);
    Then Pick(int code);
    Then PlotCurrents(int kind);
    void SelectInEditor();
    // The far- or near-field overlay into the list (full: the whole mesh;
    // otherwise only the slice marking).
    void AddOverlay(GeoList& list, const GeoShow& show, bool full);

    double m_markUnit = 1;
    std::vector<GeoItem> m_drawn;
    std::vector<GeoItem> m_frame;  // the background items a fast redraw keeps
    bool m_fastFrame = false;      // the persistent picture holds the background alone
};
