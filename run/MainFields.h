// What the output reader shows in the main window beyond the texts a deck
// read shows too (those are in DeckView, model/DeckView.h: file name,
// frequency, wavelength, counts, comment and environment lists, range
// captions and boxes): the run time, the power budget, the average gain or
// radiation efficiency and the menu mark of the source grid, each with the
// text, colours, width choice and visibility it needs. Held without
// widgets; the main window copies the record into its controls when it
// draws, and tests read it directly.
#pragma once
#include <cstdint>
#include <string>

// Packed 0xRRGGBB colours.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGrey = 0x808080;  // colour 8 of the 16-colour table

// Which default width a text box takes: its own, or that of another box.
enum class FieldWidth { Own, AsTxtImp, AsTxtRDF };

struct MainField {
    std::string Text;  // caption of a label, text of a box
    bool Visible = true;
    std::uint32_t Fore = kBlack;
    std::uint32_t Back = kWhite;
    FieldWidth Width = FieldWidth::Own;
};

struct MainFieldSet {
    MainField TxtTime;  // "Calculation time": seconds, as the engine printed them
    // Power budget: input, radiated, structure loss, network loss (watts,
    // scaled to the input-power setting) and efficiency (%). TxtPorad is on
    // red while the radiated power is not positive.
    MainField TxtPoinp, TxtPorad, TxtPostlo, TxtPonelo, TxtPoeffi;
    MainField LabAver{"Average gain"};
    MainField TxtAver;
    MainField LabRDF{"RDF [dB]"};
    MainField TxtRDF;
    bool DatChecked = false;  // menu "Excit./Loading info": more than one source
    // Set when the reader asks the form to clear its drawing surface; the
    // main window clears the surface and this flag when it next draws.
    bool ClearSurface = false;
    // The reader is working: the main window shows the wait cursor.
    bool WaitCursor = false;
};

extern MainFieldSet MainFields;

// The record as the form starts.
void ResetMainFields();
