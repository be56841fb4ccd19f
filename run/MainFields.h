// What the output reader and the pattern and near-field readers show in the
// main window, held without widgets: each field's text, colours, width
// choice and visibility, the two lists and the menu marks. The main window
// copies this record into its controls when it draws (and tests read it
// directly). The reader changes only what it writes; everything else keeps
// the value the form starts with.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Packed 0xRRGGBB colours the reader uses.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGrey = 0x808080;  // colour 8 of the 16-colour table

// Which design width a text box takes: its own, or that of another box.
enum class FieldWidth { Own, AsTxtImp, AsTxtRDF };

struct MainField {
    std::string Text;  // caption of a label, text of a box
    bool Visible = true;
    std::uint32_t Fore = kBlack;
    std::uint32_t Back = kWhite;
    FieldWidth Width = FieldWidth::Own;
};

struct MainFieldSet {
    MainField TxtFile;    // " <name>.out"
    MainField TxtFreq;    // MHz of the first step
    MainField TxtWavl;    // wavelength, metres
    MainField TxtNrlins;  // "Pattern lines": PntCnt
    MainField TxtNrsegs;  // "Seg's/patches"
    MainField TxtTime;    // "Calculation time", seconds as the engine printed it
    MainField TxtNrFreq;  // "Freq/Eval steps"
    // Power budget, watts scaled to the input-power setting; efficiency in %.
    MainField TxtPoinp, TxtPorad, TxtPostlo, TxtPonelo, TxtPoeffi;
    MainField LabAver{"Average gain"};
    MainField TxtAver;
    MainField LabRDF{"RDF [dB]"};
    MainField TxtRDF;
    std::vector<std::string> LstComm;  // comment lines of the listing, then the loading time
    std::vector<std::string> LstEnvi;  // environment lines
    bool DatChecked = false;           // menu "Excit./Loading info": more than one source
    // The geometry window's "Show geo-check" item: the reader disables and
    // unticks it, since its check marks belong to the deck just replaced.
    bool SgeoEnabled = true;
    bool SgeoChecked = false;
    // Range rows 0..2 of the bottom frame: caption and the four boxes.
    std::array<MainField, 3> Lab{MainField{"Theta"}, MainField{"Phi"}, MainField{}};
    std::array<MainField, 3> txtStart, txtStop, txtCount, txtStep;
    // Set when the reader asks the form to clear its drawing surface; the
    // main window clears it (and this flag) when it next draws.
    bool ClearSurface = false;
    // The reader is working: the main window shows the wait cursor.
    bool WaitCursor = false;

    MainFieldSet();
};

extern MainFieldSet MainFields;

// The record as the form starts (row 2 of the range boxes hidden).
void ResetMainFields();

// Sets the range captions and shows as many range rows as the pattern
// request (PatKind) has dimensions: three for a near field in X, Y, Z, two
// for a radiation pattern, none otherwise.
void RangeLabs();
