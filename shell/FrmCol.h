// The colour dialog "Color properties": while a window is showing, the user
// changes the colours of what the geometry window and the geometry editor
// draw, the colours of the pattern window, or the 3D materials. The window
// running when the dialog loads (ActWin) chooses which. Every slider move
// goes straight into the shared table (WinCol or MatTab, saved with the
// settings at exit) and posts 13, which the running loop takes as "redraw",
// so the effect shows while the dialog stays open. Keeps no placement.
#pragma once
#include <array>

#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;

// The 3D material being edited (0..7).
extern int EditMaterial;

class FrmCol : public platform::Form {
    Q_OBJECT
public:
    enum Mode { MaterialMode, GeometryMode, PatternMode };

    // Shows the dialog without waiting. A dialog still open is shown again
    // as it is (it keeps its mode); otherwise a new one loads, its mode
    // from ActWin: 114 and 117 geometry, 115 pattern, any other material.
    static FrmCol& Show();
    static FrmCol* IfLoaded();
    // Closes and frees the dialog, if loaded.
    static void Unload();

    Mode CurrentMode() const { return m_mode; }
    // The WinCol slot (1..32) being edited in the colour modes.
    int Slot() const { return m_slot; }

    QGroupBox *FraMat = nullptr, *FraGeo = nullptr, *FraPat = nullptr;  // "Objects" of each mode
    QGroupBox *FraCol = nullptr, *FraRef = nullptr;                     // "Color", "Reflection"
    std::array<QRadioButton*, 8> Opt{};                                 // materials 0..7
    std::array<QRadioButton*, 15> OptG{};  // geometry objects, WinCol slots 1..15
    std::array<QRadioButton*, 11> OptP{};  // pattern objects, WinCol slots 17..27
    // Sliders 1..7 (index 0 unused): red, green, blue, then ambient,
    // direction, specular and specular power; their captions and values.
    std::array<QScrollBar*, 8> ScrCol{};
    std::array<QLabel*, 8> LabName{};
    std::array<QLabel*, 8> LabCol{};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FrmCol();
    ~FrmCol() override;
    void Form_Load();
    void OptG_Click(int i);
    void OptP_Click(int i);
    void Opt_Click(int i);
    void ScrCol_Change(int k);
    void ShowValue(int k);
    void ShowColour(int slot, double divisor);

    Mode m_mode = MaterialMode;
    int m_slot = 1;
    bool m_loaded = false;  // slider changes before the load has finished are not stored
};
