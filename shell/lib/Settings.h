// The settings file exe/Zemio.ini: the values of every key it knows, and
// its line model. Each line holds a key, "=", a value, optionally TABs and a
// comment after "'". Keys are matched in upper case; values are taken in
// upper case, except those naming files, folders or programs, which keep
// their case because file names are case-sensitive here. "*" or nothing
// stands for an empty value. The rewrite keeps the order of the lines, the
// comments, the TABs before them and every line it does not know, and only
// replaces the values of the keys it knows.
//
// Pure line processing without file access; IniFile (StartTables.h) reads
// and writes the file.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The settings cells. Several keys set cells owned elsewhere: NECDIR and
// NECEXT ModelDir and ModelExt, NOTEP EditorChoice (Cells.h); AZIM, ULEN,
// URAD, RHCP and ENGINE AngStyle, LengthUnit, RadiusUnit, CircPol and
// EngineNo (Units.h); the FK family WinPos (WinPos.h). Flags are -1/0 as
// the menus set them; any non-zero value counts as on.
extern int IniVersion;          // CURVER: version of the settings file (below 550 is refused)
extern std::string NotepadExe;  // NPAD: program that shows text files
extern std::string WordpadExe;  // WPAD: program that shows output listings
extern std::string ItsDir;      // ITSDIR: ItsHF main folder, ending in "/"
extern int ItsPrg;              // ITSTYP: 1 VOACAP, 2 ICEPAC, 3 REC533
extern std::string Nec32Dir;    // NWPDIR: folder of the outside NecWinplus package, ending in "/"
extern int ItsArea;             // AREA: how far an ItsHF area run goes, 1..3
extern int ItsPtop;             // PTOP: how far an ItsHF point-to-point run goes, 1..3
extern int FastRedraw;          // REDRAW: fast (automatic) redraw
extern int SteppedRadius;       // SRAD: stepped-radius correction before a run
extern int AutoSeg;             // ASEG: auto-segmentation before a run
extern int NormMode;            // NORM: pattern normalisation choice
extern int SegsPerHalfWave;     // SEGS: segments per half wavelength of auto-segmentation, 5..500
extern int RefImpedance;        // Z0: reference impedance, ohm
extern int InputPowerW;         // POWER: input power the results are scaled to, W (0: the sources as given)
extern double ScaleK;           // LINLOG: compression factor of the log polar scale (0.5 linear)
extern int MinLin;              // MNLIN: lowest dB of the linear pattern scale
extern int MinLog;              // MNLOG: lowest dB of the logarithmic pattern scale
extern int SmithCoarse;         // SMITH: coarse Smith-chart grid
extern int MinSegs;             // MNSEGS: segment count of the engine size choice; negative: size by hand
extern int OptLinStep;          // ABSS: linear optimizer steps
extern double OptMaxStep;       // MAXS: first (largest) optimizer step, fraction
extern double OptMinStep;       // MINS: final optimizer step, fraction
extern std::string GCRP;        // GCRP: Generate dialog, far-field fields
extern std::string GCFR;        // GCFR: Generate dialog, frequency and angle fields
extern std::string GCNEH;       // GCNEH: Generate dialog, near-field fields
extern std::string OptFomSet;   // OPT: optimizer goals
extern std::string OptGaSet;    // OPGA: evolver settings
extern std::string FieldSep;    // TABS: field separator of written decks; read empty as TAB
extern int WriteSymbols;        // SYMB: the geometry editor writes symbols
extern int DistinctXyz;         // DXYZ: the geometry editor's coordinate option
extern double FILL;             // FILL: run-time estimate, s per unit of matrix fill
extern double FACT;             // FACT: run-time estimate, s per unit of factoring
extern double SOLV;             // SOLV: run-time estimate, s per unit of the rest
extern std::string GplDir;      // GPLDIR: gnuplot folder, ending in "/"
extern int AutoGeo;             // AGEO: geometry check before every run
extern std::string EngineExe;   // ENAM: engine executable last chosen, without ".exe"
extern int MS1;                 // MS1: ms before a keystroke-fed engine window is activated
extern int MS2;                 // MS2: ms before the keystrokes are sent
extern std::string ItsSet;      // ITS: ItsHF settings
extern std::string ItsFreqs;    // ITSFR: ItsHF frequencies
extern std::string ItsXmt;      // XMT: ItsHF transmitter site
extern std::string ItsRcv;      // RCV: ItsHF receiver site
extern int BoldLines;           // BOLD: bold chart text and lines

// Table capacities as the settings file gives them. The model sizes its
// tables from them at start; the memory menus change them here, and the
// change counts from the next start.
struct Capacities {
    int Patches = 128;     // MXPATC
    int Points = 6000;     // MXPNTS (32-bit): far- and near-field points
    int Vertices = 10000;  // MXVBUF (32-bit): 3D vertex budget
    int FreqSteps = 100;   // MXFREQ
    int Sources = 30;      // MXEX
    int Loads = 30;        // MXLD
    int TrLines = 30;      // MXTL
    int Symbols = 64;      // MXSY
};
extern Capacities IniCaps;

// MAT0..MAT8: nine 3D materials of seven values: red, green, blue (0..1),
// ambient, diffuse ("direction") and specular factor (0..1), specular power
// (0..100), at indexes 0..6. Material 0's colour is the 3D background.
extern std::array<std::array<float, 7>, 9> MatTab;
// COL1..COL4: 32 packed colours (red + 256 green + 65536 blue); key COLn
// holds entries (n - 1) * 8 .. (n - 1) * 8 + 7.
extern std::array<std::int32_t, 32> WinCol;
// GRD0..GRD4: column widths of the grid editor's pages, comma lists of
// twips ended by -1.
extern std::array<std::string, 5> GridWidths;

// The ItsHF subfolder of the program's files, ending in "/"; not a key.
extern std::string ItsSub;

// The character that pads a settings value from its comment (TAB).
extern char PadChr;

// Every key in the order of lookup, with the cell it sets and its default.
// The FK, MAT, COL and GRD families and MNU1..MNU4 follow in code.
enum class SettingType {
    Text,    // taken in upper case
    Path,    // names a file, folder or program: keeps its case
    Int16,   // a whole number, 16-bit
    Int32,   // a whole number, 32-bit
    Double,  // leading number
};
struct SettingKey {
    std::string_view name;
    SettingType type;
    std::variant<std::string*, int*, double*> cell;
    double numDefault;
    std::string_view textDefault;
    // Numbers outside lo..hi are refused (the default stays): outside the
    // type's range, and for the divisors and table capacities outside what
    // the settings menus allow.
    double lo;
    double hi;
};
const std::vector<SettingKey>& SettingKeys();

// Every settings cell at its default (ModelDir becomes RootDir, so set
// RootDir first): the materials, window colours and evolver settings as
// the shipped settings file holds them; the recent files none.
void ResetSettings();

// The comment after the first "'" goes to comment, the TABs directly before
// it are counted into pad (the line's first character is never counted),
// and line keeps the rest. Without "'": pad -1 and an empty comment.
void SplitComm(std::string& line, int& pad, std::string& comment);
// Appends pad TABs, "'" and the comment; nothing for a pad below 0.
void AddComm(std::string& line, int pad, const std::string& comment);

// The value transfers between settings text and cells: a non-zero flag
// takes the cell from the text, 0 makes the text from the cell. Numbers
// are written with a blank before non-negative values (" 50", "-30",
// " .89"); a text that is no number reads as 0.
void IniStr(std::string& text, int flag, std::string& value);
void IniInt(std::string& text, int flag, int& value);
void ValStr(std::string& text, int flag, double& value);

// The recent-file list of the main window, which the MNU1..MNU4 lines fill
// and which the rewrite stores. Until the main window installs its own,
// the entries are kept as the lines give them (entry n from MNUn).
struct RecentFileLink {
    void (*add)(const std::string& path) = nullptr;  // puts a path on top of the list
    std::string (*entry)(int n) = nullptr;           // caption of entry n (1..4), "" when none
};
void SetRecentFileLink(const RecentFileLink& link);

// A known key's value that cannot be used: the cell kept the value in force
// (of a MAT, COL, FK or mended text list, in the fields refused only).
struct SettingProblem {
    int lineNo;  // 1-based
    std::string line;
    std::string reason;
};

// What is wrong with the value of a text key (in upper case, or as read for
// a key that keeps its case), "" when nothing: the program judges the lists
// its windows read (GCRP, ITSFR, ...) through it.
using SettingValueCheck = std::function<std::string(const std::string& key, const std::string& value)>;
// A list value that check refuses with the fields refused given the value
// in force at their places (inForce: the key's value so far), the others
// kept; the value itself when nothing could be mended.
using SettingValueMend =
    std::function<std::string(const std::string& key, const std::string& value, const std::string& inForce)>;

// Takes the value of every known key of the lines into its cell, in file
// order. A number value must be one plain number, blanks around it aside
// ("1,5", "1 5" or "250 W" are none), and a whole number for an integer key
// ("1.5" is none); the numbers of the MAT, COL, FK and GRD lists too.
// Values that are no number, or outside their bounds, and text values that
// check refuses, are listed in problems and leave the value in force (the
// default, or what a line before gave): a single number, a GRD list or a
// list cut short keeps it whole; in a MAT, COL or FK list, and in a text
// list that mend mends so that check takes it, only the fields refused
// keep theirs, and the line's other fields are taken. The rewrite then
// writes the value in force, so that nothing the line held that could be
// used is lost.
void ReadSettingLines(const std::vector<std::string>& lines, std::vector<SettingProblem>& problems,
                      const SettingValueCheck& check = {}, const SettingValueMend& mend = {});

// The lines of the rewritten file: each known key with the value of its
// cell, every other line as it was, then the appended keys that the lines
// lack (ITS, ITSFR, XMT, RCV, BOLD, MNU4..MNU1, FK01, GRD0..GRD4).
//
// Every line written is read back as the next start reads it (check
// included): a value that would not come back as it is (a ' that would
// start a comment, a number out of its bounds, a list check refuses) is not
// written. Its line stays as it was (a list mended by mend with the fields
// of the line as it was, when that reads back), an appended key is written
// empty, and the value is listed in problems (lineNo 0 when appended).
std::vector<std::string> RewriteSettingLines(const std::vector<std::string>& lines,
                                             std::vector<SettingProblem>& problems,
                                             const SettingValueCheck& check = {},
                                             const SettingValueMend& mend = {});
std::vector<std::string> RewriteSettingLines(const std::vector<std::string>& lines);

// Why the settings file cannot store the value of a text key (or MNU1..4,
// GRD0..4) so that the next start reads it back as it is, "" when it can
// (and for a number key): a ' (the comment), a TAB, "!", "=", a line break,
// blanks at its ends or alone, "*" alone. Whoever sets such a setting
// refuses the value with this word.
std::string SettingNotStored(const std::string& key, const std::string& value);

// What to say when the ItsHF main folder (ItsDir) is not there: that it is
// not set, or not found, and where to set it.
std::string ItsDirMissing();

// One message that names every problem line, for the user.
std::string ProblemText(const std::string& fileName, const std::vector<SettingProblem>& problems);
// The same for the values a rewrite did not store.
std::string NotStoredText(const std::string& fileName, const std::vector<SettingProblem>& problems);
