// The property frames of the geometry editor beside its picture: the wire
// frame's tag, segment and radius boxes, and the frames of sources, loads,
// transmission lines, ground (with second ground and ground screen) and the
// comment. Each box writes through the field rules of CadFields when it is
// left or Enter is pressed; a refused value is named in a message, and the
// box shows the model's value again and keeps the focus.
// The frames are filled from the tables with Filling set, so that code
// changes of lists and check boxes write nothing.
#pragma once
#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Cad;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class QWidget;

// Whether the user is typing into box (a text box or editable list): it
// has the focus and holds text not yet taken. The loop's fills leave it.
bool Typing(const QWidget* box);
// Shows text in box unless the user is typing into it.
void ShowText(QLineEdit* box, const QString& text);

class CadFrames : public QObject {
public:
    explicit CadFrames(Cad& cad);

    // A type button chose type k: shows its frame and fills the comment,
    // frequency-free ground frames that the redraw does not refill.
    void Choose(int k);
    // After each redraw: the frame of the current type for its current item.
    void Fill();

    bool Filling = false;
    // Pick lists: ground presets (last entry: typed values), wire materials
    // and coating dielectrics (entry 0 of their lists is "...").
    std::vector<double> GndCondList, GndDielList, WireCondList, CoatDielList;

    QLineEdit *TxtTag = nullptr, *TxtSeg = nullptr;
    QComboBox* CmbRad = nullptr;
    QLabel* LabMm = nullptr;
    QPlainTextEdit* TxtCM = nullptr;
    QLabel *TxtEX = nullptr, *TxtLD = nullptr, *TxtTL = nullptr;
    QLineEdit *TxtEXt = nullptr, *TxtEXs = nullptr;
    QComboBox* CmbEX = nullptr;
    std::array<QLineEdit*, 4> TxtUI{};
    std::array<QLabel*, 4> LabUI{};
    QCheckBox* ChkPow = nullptr;
    QComboBox *CmbLD = nullptr, *CmbLD5 = nullptr, *CmbLD7 = nullptr;
    QLineEdit *TxtLDt = nullptr, *TxtLDs = nullptr;
    std::array<QLabel*, 4> LabRLC{};
    std::array<QLineEdit*, 4> TxtRLC{};
    std::array<QRadioButton*, 3> OptLD{};
    std::array<QLineEdit*, 3> TxtTLt{}, TxtTLs{};
    std::array<QCheckBox*, 3> ChkSh{};
    std::array<QLabel*, 3> Labt{};
    QLineEdit *TxtZ0 = nullptr, *TxtTLen = nullptr;
    QCheckBox* ChkX = nullptr;
    QLabel* LabTmtr = nullptr;
    QComboBox* CmbGN = nullptr;
    std::array<QComboBox*, 2> CmbGnd{};
    std::array<QLineEdit*, 2> TxtGN{};
    std::array<QLabel*, 2> LabGn{};
    QCheckBox* ChkGD = nullptr;
    std::array<QLineEdit*, 4> TxtGD{};
    std::array<QRadioButton*, 4> OptGD{};
    QLabel *LabGmtr = nullptr, *Labwmtr = nullptr, *Labwmm = nullptr;
    QLineEdit *TxtNRad = nullptr, *TxtRadL = nullptr;
    QComboBox* CmbRadR = nullptr;
    QGroupBox *FraGD = nullptr, *FraScr = nullptr;
    // The item bar of the wire, source, load and line frames.
    QLabel* LabItm = nullptr;
    QScrollBar* ScrItm = nullptr;

private:
    void Build();
    void ReadLists();
    void Connect();
    // Runs write when the box was typed into and then left or entered; a
    // write that answers false refused the text (Refused).
    void OnText(QLineEdit* box, std::function<bool(const std::string&)> write);
    // The same for the typed or chosen text of an editable list.
    void OnList(QComboBox* list, std::function<bool(const std::string&)> write);
    // A box whose text was refused shows the model's value again (its frame
    // filled anew) and keeps the focus.
    void Refused(QWidget* box);
    QWidget* Frame(int k) const;
    void FillWire();
    void FillSource();
    void FillLoad();
    void FillLine();
    void FillGround();
    void FillSecond();
    // The values of the ground, second ground and screen boxes.
    void ShowGroundValues();
    void LoadTypeShown(int type);
    void MaterialShown(QComboBox* list, const std::vector<double>& values, const char* typed,
                       const char* named);
    void GroundTypeShown(int index);
    void PresetShown(int ground, int index);
    void ShowRadius(QComboBox* list, QLabel* unit, double radius);
    void Redraw();
    void ItemChanged(int value);

    Cad& m_cad;
    // The load values before the typing into their boxes began (1..3).
    std::array<std::optional<double>, 4> m_loadBefore{};
};
