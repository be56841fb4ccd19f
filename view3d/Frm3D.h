// The 3D viewer's window (code 120): the OpenGL picture Pic3D and a column
// of controls choosing what the scene shows. The handlers only write
// command codes and cells; the viewer's loop acts on them. The scene
// builders read the controls through the plain record Ctl3D, which
// ToRecord fills before a build and FromRecord takes back after it.
#pragma once
#include <QPoint>

#include "shell/CodeWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class QScrollBar;
namespace platform::gl {
class GlView;
}

class Frm3D : public SingleWindow<Frm3D> {
    Q_OBJECT
public:
    // The drawing surface; a plain placeholder where OpenGL is not available.
    QWidget* Pic3D = nullptr;
    platform::gl::GlView* View() const { return m_view; }

    QGroupBox *Fra1 = nullptr, *FraFar = nullptr, *FraNEH = nullptr, *FraCur = nullptr, *FraQA = nullptr;
    QLabel *LabAxis = nullptr, *TxtAxis = nullptr, *LabMtr = nullptr, *LabThe = nullptr, *TxtThe = nullptr;
    QLabel *LabPhi = nullptr, *TxtPhi = nullptr, *TxtPos = nullptr, *TxtFPS = nullptr, *TxtTri = nullptr;
    QPushButton *CmdZdn = nullptr, *CmdZup = nullptr, *CmdIden = nullptr, *CmdHome = nullptr,
                *CmdRot = nullptr;
    QPushButton *CmdMat = nullptr, *CmdDel = nullptr;
    QCheckBox *ChkRad = nullptr, *ChkAxis = nullptr, *ChkGnd = nullptr, *ChkLog = nullptr;
    QScrollBar *ScrRad = nullptr, *ScrPos = nullptr, *ScrLog = nullptr, *ScrLogi = nullptr, *ScrQA = nullptr;
    QComboBox *CmbGeo = nullptr, *CmbPat = nullptr, *CmbCol = nullptr, *CmbFil = nullptr, *CmbPlane = nullptr;
    QComboBox* CmbCur = nullptr;

    // The controls into Ctl3D (with IdentNr and CurLogK), and back: the
    // radius bar, the "True rad." box, the quality level, the ground box's
    // enabled state and the plane position the builders may have changed.
    void ToRecord();
    void FromRecord();

    // Caption and lists for the model now loaded (optimizer: keep the
    // pattern entry chosen).
    void RefillLists(bool optimizerCall);

    // The radius bar's range is set up again at the next build (after a
    // view reset or a change of the scale).
    void ResetRadiusRange() { m_radRangeReset = true; }

    // Switches a list between entries a and b as the viewer's keys do:
    // nothing when disabled; a -> b, anything else -> a, when in range.
    static void SetCmb(QComboBox* box, int a, int b);

    // The column beside the picture: the view frame, below it the option
    // frames that show, one under another, and the quality frame at the
    // picture's foot (lower, where the column reaches that far).
    void PlaceColumn();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleWindow<Frm3D>;
    Frm3D();
    void Connect();
    void Layout();
    void Rebuild();  // slot 0 := 13 and the focus back to the picture
    void FocusPicture();
    void ChkLogClick();
    void MouseDrag(QMouseEvent* event);

    platform::gl::GlView* m_view = nullptr;
    QPoint m_last;  // last mouse position over the picture, pixels
    // The lists were refilled: the next build sets up the radius bar's range.
    bool m_radRangeReset = true;
};
