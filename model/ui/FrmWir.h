// The wire information window "Wire/Segment info": one WireTab row as the
// geometry window or the 3D view picked it. Before a run (deck mode) a whole
// wire, after a run (segment mode) one segment: its numbers, end points,
// radius, length and current, and below them the sources and loads on it,
// or the findings of the checks for that row. ShowWire fills and shows it;
// the window itself only hands its keys on and cleans up when it closes.
// It is loaded by the first pick and unloaded by closing; it keeps no
// placement.
#pragma once
#include <array>

#include "platform/ui/Form.h"

class QCloseEvent;
class QLabel;
class QPlainTextEdit;

namespace platform {
class Grid;
}

// The last mouse position of the display window that picks, in its user
// units; the geometry window's and the 3D view's cells, kept here until
// those windows own them.
struct PickPoint {
    double x = 0;
    double y = 0;
};
extern PickPoint MousePt;
// The WireTab row identified in the 3D view; 0 none.
extern int IdentNr;

class FrmWir : public platform::Form {
    Q_OBJECT
public:
    // The loaded window; loads it (hidden) when it is not loaded.
    static FrmWir& Load();
    // The window when loaded, else null (never loads it).
    static FrmWir* IfLoaded();
    // Closes the window as the user would, which runs its unload handler.
    static void Unload();

    // Control arrays keep their item numbers as indexes; Lab(4) does not exist.
    std::array<QLabel*, 7> Lab{};
    QLabel* TxtWir = nullptr;  // structure wire number
    QLabel* TxtTag = nullptr;
    QLabel* LabSeg = nullptr;  // "Segm." or "Seg's"
    QLabel* TxtSeg = nullptr;  // segment number or segment count
    QLabel* LabCur = nullptr;  // shown after a run
    QLabel* TxtCur = nullptr;
    QLabel* Label1 = nullptr;               // column captions X Y Z
    std::array<QLabel*, 3> Txt1{}, Txt2{};  // X, Y, Z of end 1 and end 2
    QLabel* TxtRad = nullptr;
    QLabel* LabMm = nullptr;  // radius unit
    QLabel* TxtLen = nullptr;
    QLabel* LabMtr = nullptr;  // length unit
    // Sources and loads, or (in the same place) the check findings.
    platform::Grid* GrdDat = nullptr;
    QPlainTextEdit* TxtErr = nullptr;

    // The captions at their own widths, as their texts now read: a caption
    // ends just before its box, a unit starts just after its box, and the
    // window widens to hold the units and a current box wide enough for a
    // current of four-digit parts.
    void FitCaptions();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FrmWir();
    ~FrmWir() override;
    // Unload handler: the picking window's loop sees a mouse press at a
    // point that reaches no wire, which drops its highlight.
    void Form_Unload();
};

// Fills the window with the row's data and shows it beside the calling
// window (the geometry window or the 3D view); a window already open is
// refreshed in place.
void ShowWire(const platform::Form& caller, int row);
