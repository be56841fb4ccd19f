/*
 * Rebuilds a template deck from the settings strings ItsSet, ItsXmt, ItsRcv and ItsFreqs: each
 * line is recognised by its first nine columns, changed if its key is known, and copied on
 * otherwise. WritItsDeck reads file number 1 and writes number 8, which the caller must have
 * opened and which stay open on return. PatOpt selects the path: zero gives the area deck, other
 * values the point-to-point deck, which also writes a second file of input cards under run/. Some
 * lines use values kept from earlier ones, so the order of lines in the template matters. Both
 * paths leave a plot or hour count in GridXYZ[3].
 */
#include "hfprop/lib/ItsDeck.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <string_view>
#include <vector>

#include "hfprop/lib/ItsText.h"
#include "model/Tables.h"
#include "platform/core/FileNumbers.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"

namespace {

constexpr int kIn = 1, kOut = 8;
constexpr double kMaxFreq = 30;  // MHz
constexpr int kRec533 = 3, kIcepac = 2;

// One contour parameter of the "Parameter" lines.
struct Contour {
    // Compared with the first character of ITS field 1 and with the letters of the list in
    // ParameterBlock.
    char code;
    const char* label;     // VOACAP and ICEPAC
    const char* label533;  // REC533
    // Level k is written next to colour k, so the order here also fixes the colours.
    std::array<double, 7> levels;
};
constexpr Contour kContours[] = {
    {'S', "SDBW ", "SDBW ", {-151, -139, -127, -115, -103, -83, -9}},
    {'N', "NDBW ", "NDBW ", {-175, -169, -163, -157, -151, -145, -99}},
    {'/', "SNR  ", "S/N  ", {12, 30, 45, 55, 67, 80, 999}},
    {'%', "REL  ", "FS/N ", {10, 30, 50, 70, 80, 90, 999}},
    {'R', "ANGLE", "ANGL ", {3, 6, 10, 15, 20, 30, 99}},
    {'M', "MUF  ", "MUF  ", {1.8, 3.6, 7, 14, 21, 28, 99}},
    {'F', "DBU  ", "DBU  ", {-24, -12, 0, 12, 24, 44, 99}},
};

// The map areas of ITS field 2 (1..6); the last three are latitude and
// longitude maps.
constexpr const char* kAreas[] = {
    "  -3600.0    3600.0   -3000.0    3000.0", "  -6000.0    6000.0   -5000.0    5000.0",
    " -12000.0   12000.0  -10000.0   10000.0", "   -180.0     180.0     -90.0      90.0",
    "   -300.0      60.0     -90.0      90.0", "    -60.0     300.0     -90.0      90.0",
};

// Plot sets of ITS field 6 (1..10): plots, hour step, month step.
struct PlotSet {
    // A step of 0 repeats the same hour or month in each plot of the set.
    int plots, hourStep, monthStep;
};
// Indexed by set number less 1. Set 8 is all zeros because its number of plots depends on how many
// extra frequencies are filled in; sets 9 and 10 step through months instead of hours.
constexpr PlotSet kSets[] = {{1, 1, 0}, {3, 1, 0}, {6, 1, 0}, {9, 1, 0}, {6, 2, 0},
                             {9, 2, 0}, {6, 4, 0}, {0, 0, 0}, {6, 0, 1}, {6, 0, 2}};
constexpr int kFreqSet = 8;
constexpr int kMaxExtraFreqs = 8;

// Field n of a settings string: n > 0 required, n < 0 optional.
std::string Fld(const std::string& text, int n) { return GetFld(text, n, ","); }
double Num(const std::string& text, int n) { return Val(Fld(text, n)); }
int Whole(const std::string& text, int n) { return RoundEven(Num(text, n)); }

// Covers the sets that step through hours. For other numbers the null result makes PointDeck keep
// the template's Hours line and report a count of 0.
const PlotSet* HourSet(int set) { return set >= 1 && set <= 7 ? &kSets[set - 1] : nullptr; }

// What one call works with.
struct Deck {
    // The letter ends the name of the card file and selects its form: G makes a graph deck, and D
    // takes the hours from the Hours line.
    std::string program, shortName, antExt, letter;
    bool rec533 = false;
    double f0 = 0;
    std::array<std::string, 7> colours;
    std::string line;  // the template line being rebuilt (L)
    // The key and the column after it, which the rebuilt lines keep so that they can still be
    // recognised by their key.
    std::string K10() const { return Cols(line, 1, 10); }
};

// Colours 1..7 from the first line of the package's colors.con.
std::array<std::string, 7> ReadColours() {
    std::array<std::string, 7> colours;
    const int n = platform::FreeFile();
    // Without the file the colours stay empty strings and the deck is written all the same.
    if (!OpenF(n, ItsDir + "database/colors.con", -1)) return colours;
    std::string first;
    platform::LineInput(n, first);
    platform::CloseFile(n);
    first = first.substr(0, 35);
    for (int k = 1; k <= 7; ++k) colours[k - 1] = RJust(GetFld(first, -k, ""), 3);
    return colours;
}

// Folder and file of a site's antenna: "<..." stands for the current
// model's antenna file.
std::pair<std::string, std::string> Antenna(const Deck& d, const std::string& site) {
    const std::string file = Fld(site, -4);
    // The current model's file is looked for in ItsSub, so field 3 of the site is ignored in this
    // case.
    if (!file.empty() && file[0] == '<') return {ItsSub, d.shortName + d.antExt};
    return {Fld(site, -3), file};
}

// The "System   " line with the noise and required S/N of ITS fields 13
// and 12 (other values keep the template's).
std::string SystemLine(std::string line) {
    static const char* const noise[] = {"140", "145", "150", "164"};
    static const char* const snr[] = {"67", "55", "45", "30"};
    // Choice 2 for noise puts 145 at column 13, and choice 1 for S/N puts 67 at column 34.
    // SystemCards later cuts its cards from these columns, so the line must be patched first.
    const int n = Whole(ItsSet, -13), s = Whole(ItsSet, -12);
    if (n >= 1 && n <= 4) line = PutCols(line, 13, noise[n - 1]);
    if (s >= 1 && s <= 4) line = PutCols(line, 34, snr[s - 1]);
    return line;
}

// ---- the area deck ----

const Contour* FindContour(char c) {
    for (const Contour& k : kContours)
        if (k.code == c) return &k;
    return nullptr;
}

// The five "Parameter" lines: the chosen parameter first, then the first
// four others of the program's list.
void ParameterBlock(const Deck& d) {
    // ITS field 1 is read by its first character. With R and the list SNM/%R the order becomes R,
    // S, N, M, /, and % is dropped as the sixth; for REC533 with % it becomes %, F, /, M, R.
    const std::string field = Fld(ItsSet, -1);
    const char p = field.empty() ? ' ' : field[0];
    const std::string list = d.rec533 ? "F/%MR" : "SNM/%R";
    std::string order(1, p);
    for (char c : list)
        if (c != p && order.size() < 5) order += c;
    // A first code that is not in kContours, such as the blank of an empty field, leaves the
    // template's own line in first place. The codes of both lists are in the table, so the other
    // four lines are rebuilt.
    std::string last = d.line;
    for (char c : order) {
        if (const Contour* k = FindContour(c))
            last = d.K10() + (d.rec533 ? k->label533 : k->label) + FmtGain7(k->levels, d.colours);
        platform::PrintLine(kOut, last);
    }
}

// The month, sunspot, hour and frequency lines of an area deck.
struct PlotLines {
    int n = 0, hourStep = 0, monthStep = 0;
    bool freqSet = false;

    // Sets the plot count and steps that Ssns, Hours and Freqs rely on, so the Months line must
    // come before theirs. A count of 0, from a missing month or set, makes all four leave the
    // template's lines as they are.
    void Months(std::string& line, const std::string& k10) {
        n = hourStep = monthStep = 0;
        freqSet = false;
        const int set = Whole(ItsSet, -6);
        if (Whole(ItsSet, -3) > 0 && set >= 1 && set <= 10) {
            n = kSets[set - 1].plots;
            hourStep = kSets[set - 1].hourStep;
            monthStep = kSets[set - 1].monthStep;
            if (set == kFreqSet) {
                // The main frequency is plot 1, and the extra ones follow up to the first that is
                // not above 0. Extras of 7.1, 14.2 and 0 give n = 3; with all eight filled n is 9.
                freqSet = true;
                n = 1;
                while (n <= kMaxExtraFreqs && Num(ItsFreqs, -n) > 0) ++n;
            }
        }
        // While variables are being optimized, one plot is enough whatever the set asks for.
        if (OptNVar > 0 && n > 0) n = 1;
        if (n == 0) return;
        // Months wrap within 1 to 12: set 10 started in month 11 gives 11, 1, 3, 5, 7, 9.
        line = k10;
        for (int i = 0, m = Whole(ItsSet, -3); i < n; ++i, m = (m - 1 + monthStep) % 12 + 1)
            line += FmtFix(m, "###0.00");
    }
    void Ssns(std::string& line, const std::string& k10) const {
        if (n == 0) return;
        line = k10;
        for (int i = 0; i < n; ++i) line += RJust(Fld(ItsSet, -8), 7);
    }
    void Hours(std::string& line, const std::string& k10) const {
        if (n == 0) return;
        // Field 5 counts hours from 1, the deck from 0. Set 5 with field 5 at 21 gives 20, 22, 0,
        // 2, 4, 6.
        line = k10;
        for (int i = 0, h = Whole(ItsSet, -5) - 1; i < n; ++i, h = (h + hourStep) % 24)
            line += RJust(std::to_string(h), 7);
    }
    void Freqs(std::string& line, const std::string& k10, double f0) const {
        if (n == 0) return;
        // Plot 0 has the main frequency; with set 8, plot i takes extra frequency i. The other
        // sets repeat the main one in each column.
        line = k10;
        for (int i = 0; i < n; ++i) line += FmtFix(freqSet && i > 0 ? Num(ItsFreqs, -i) : f0, "##0.000");
    }
};

void AntennaBrackets(const Deck& d, const std::string& site, std::string& out) {
    const auto [folder, file] = Antenna(d, site);
    out += "[" + LJust(folder + file, 21) + "]";
}

void AreaDeck(Deck& d) {
    bool paramsDone = false, latLon = false;
    PlotLines plots;
    while (platform::LineInput(kIn, d.line)) {
        const std::string key = Cols(d.line, 1, 9), k10 = d.K10();
        std::string& L = d.line;
        if (key == "Model    ") {
            L = k10;
            // The cast keeps toupper defined for characters with a negative char value.
            for (char c : d.program) L += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (key == "Nparms   ") {
            // Must agree with the number of lines that ParameterBlock writes.
            L = k10 + "    5";
        } else if (key == "Parameter") {
            // The block has already replaced all Parameter lines at the first one, so the rest of
            // the template's are dropped.
            if (paramsDone) continue;
            // A field that begins with "<" keeps the template's Parameter lines, each copied
            // unchanged.
            if (Fld(ItsSet, -1).substr(0, 1) != "<") {
                ParameterBlock(d);
                paramsDone = true;
                continue;
            }
        } else if (key == "Transmit ") {
            L = k10 + RJust(Fld(ItsXmt, 1), 17) + "   " + LJust(Fld(ItsXmt, 2), 20) + " short";
        } else if (key == "Pcenter  ") {
            L = k10 + RJust(Fld(ItsXmt, 1), 17) + "   " + LJust(Fld(ItsXmt, 2), 20);
        } else if (key == "Area     ") {
            const int area = Whole(ItsSet, -2);
            // Remembered for the Gridsize line, which must therefore follow the Area line in the
            // template.
            latLon = area >= 4 && area <= 6;
            if (area >= 1 && area <= 6) L = k10 + kAreas[area - 1];
        } else if (key == "Gridsize ") {
            L = PutCols(L, 20, latLon ? "1" : "0");
        } else if (key == "Months   ") {
            plots.Months(L, k10);
        } else if (key == "Ssns     ") {
            plots.Ssns(L, k10);
        } else if (key == "Hours    ") {
            plots.Hours(L, k10);
        } else if (key == "Freqs    ") {
            plots.Freqs(L, k10, d.f0);
        } else if (key == "System   ") {
            L = SystemLine(L);
        } else if (key == "Rec Ants ") {
            L = k10;
            AntennaBrackets(d, ItsRcv, L);
            L += "  gain=" + FmtFix(0, "###0.0") + FmtFix(0, "###0.0");
        } else if (key == "Tx Ants  ") {
            L = k10;
            AntennaBrackets(d, ItsXmt, L);
            // ITS field 9 is written in thousands: 1500 becomes 1.5000.
            L += FmtFix(0, "##0.000") + FmtFix(Num(ItsSet, -7), "###0.0") +
                 FmtFix(Num(ItsSet, -9) / 1000, "#####0.0000");
        }
        platform::PrintLine(kOut, L);
    }
    // Stays 0 when the template's own months and hours were kept.
    GridXYZ[3] = plots.n;
}

// ---- the point-to-point deck ----

// The year of the MONTH card: ITS field 10 when it is a four-digit year,
// else the current year (the field may read "manual").
std::string DeckYear() {
    const std::string year = Fld(ItsSet, -10);
    if (year.size() == 4 &&
        std::all_of(year.begin(), year.end(), [](unsigned char c) { return std::isdigit(c); }))
        return year;
    // The clock is read in UTC, so around New Year the year can differ from the local one.
    const auto today =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    return std::to_string(static_cast<int>(today.year()));
}

// The site antenna lines and cards ("Rec Ants ", "Xmtr Ants").
std::string RecAnts(const Deck& d, std::string& card) {
    const auto [folder, file] = Antenna(d, ItsRcv);
    // The last character of the folder is taken to be its separator and dropped, as the line puts
    // its own backslash before the file.
    const std::string trimmed = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
    const std::string L = d.K10() + LJust(trimmed, 8) + "\\" + LJust(file, 12) +
                          FmtFix(Num(ItsRcv, -5), "######0.00") + "      0.00";
    // The card is cut from columns of L, so a change of a width above must be followed here.
    // Columns 36 to 40 hold ITS receiver field 5 without its last decimal: 12.50 gives 12.5.
    card = "ANTENNA   " + std::string("    2    2    2   30   ") + Cols(L, 46, 51) + "0" + "[" +
           LJust(folder + file, 21) + "]" + Cols(L, 36, 40) + "    0.0000";
    return L;
}

std::string XmtrAnts(const Deck& d, std::string& card) {
    const auto [folder, file] = Antenna(d, ItsXmt);
    const std::string trimmed = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
    // The card below reads this layout back: columns 20 to 26 hold the 0.000, 51 to 55 the end of
    // field 7 (270 gives 270.0) and 56 to 64 field 9 divided by 1000.
    const std::string L = d.K10() + " 1=  2 30" + FmtFix(0, "##0.000") + " " + LJust(trimmed, 8) + "\\" +
                          LJust(file, 12) + FmtFix(Num(ItsSet, -7), "####0.0") +
                          FmtFix(Num(ItsSet, -9) / 1000, "###0.0000");
    card = "ANTENNA   " + std::string("    1    1    2   30   ") + Cols(L, 20, 26) + "[" +
           LJust(folder + file, 21) + "]" + Cols(L, 51, 55) + " " + Cols(L, 56, 64);
    return L;
}

// Expects L after SystemLine, so that the chosen noise and S/N reach the cards as well. Noise 145
// shows up in REC533's NOIS card as -145.
void SystemCards(const Deck& d, const std::string& L, std::vector<std::string>& cards) {
    if (d.rec533) {
        cards.push_back("SYST          1.0000" + Cols(L, 20, 24) + "    0  0.0");
        cards.push_back("NOIS       -" + Cols(L, 13, 15) + Cols(L, 37, 41) + Cols(L, 31, 35) +
                        Cols(L, 26, 30));
    } else {
        cards.push_back("SYSTEM       1. " + Cols(L, 13, 15) + "." + Cols(L, 20, 24) + Cols(L, 27, 30) + "." +
                        Cols(L, 33, 35) + ".0" + Cols(L, 40, 44) + Cols(L, 50, 54));
    }
}

// The cards that end a graph deck, by program.
std::vector<std::string> GraphEnd(const Deck& d) {
    // No list ends with EXECUTE, because PointDeck adds the last one itself. The ICEPAC cards run
    // through 2 to 30 MHz in groups of 10, 10 and 9, each group with its own EXECUTE.
    if (d.rec533) return {"FREQUENCY -1.00"};
    if (ItsPrg == kIcepac)
        return {"METHOD       26    0",
                "EXECUTE",
                "FREQUENCY  2.00 3.00 4.00 5.00 6.00 7.00 8.00 9.0010.0011.00",
                "METHOD       30    0",
                "EXECUTE",
                "FREQUENCY 12.0013.0014.0015.0016.0017.0018.0019.0020.0021.00",
                "EXECUTE",
                "FREQUENCY 22.0023.0024.0025.0026.0027.0028.0029.0030.00"};
    return {"METHOD       26    0", "EXECUTE", "FREQUENCY -1.00", "METHOD       30    0"};
}

// Writes two files in one pass: the changed template lines go to number 8, the cards made from
// them to the run/ file. A card is built after its line was changed, so both carry the same
// values.
bool PointDeck(Deck& d) {
    const int out = platform::FreeFile();
    if (!OpenF(out, ItsDir + "run/" + d.program + d.letter + ".dat", 2)) return false;
    const bool graph = d.letter == "G";
    platform::PrintLine(out, "COMMENT   " + d.program + " inputfile generated by Zemio");
    platform::PrintLine(out, d.rec533 ? "OUTPUT        6    0" : "LINEMAX      55");
    int n = 0;
    std::string sunspot, recCard;
    while (platform::LineInput(kIn, d.line)) {
        const std::string key = Cols(d.line, 1, 9), k10 = d.K10();
        std::string& L = d.line;
        std::vector<std::string> cards;
        if (key == "Method   ") {
            // A graph deck gets its METHOD cards, where it has them, from GraphEnd.
            if (!graph) cards.push_back("METHOD    " + Cols(L, 11, 15) + "    0");
        } else if (key == "Coeffs   ") {
            cards.push_back("COEFFS    " + Cols(L, 11, 14));
        } else if (key == "Months   ") {
            // Until the Hours line, n holds the month and tells the Ssns line whether to use the
            // settings; from there on it is the count of hours.
            n = Whole(ItsSet, -3);
            if (n > 0) L = k10 + " " + DeckYear() + "=" + FmtFix(Num(ItsSet, -3), "#0.00");
            // The month stands in columns 17 to 21, as in 6.00. REC533 takes just the two columns
            // before the decimal point.
            cards.push_back("MONTH     " + Cols(L, 11, 15) +
                            (d.rec533 ? "   " + Cols(L, 17, 18) : Cols(L, 17, 21)));
            if (graph) cards.push_back("COMMENT   GROUP  1  " + Cols(L, 17, 21));
        } else if (key == "Ssns     ") {
            if (n > 0) L = k10 + std::string(6, ' ') + RJust(Fld(ItsSet, -8), 5);
            // Kept for later because ICEPAC has the sunspot number and the Q index on one card,
            // which is written at the Qindexs line.
            sunspot = "SUNSPOT   " + Cols(L, 18, 21) + ".";
            if (ItsPrg != kIcepac) cards.push_back(sunspot);
        } else if (key == "Qindexs  ") {
            cards.push_back(sunspot + Cols(L, 18, 21) + "0");
        } else if (key == "Hours    ") {
            n = 0;
            if (const PlotSet* set = HourSet(Whole(ItsSet, -6))) {
                n = set->plots;
                // First and last hour of the set: set 5 with field 5 at 3 gives 2 to 12 in steps
                // of 2.
                const int s = set->hourStep, h1 = Whole(ItsSet, -5) - 1, h2 = h1 + (n - 1) * s;
                L = k10 + RJust(std::to_string(h1), 5) + RJust(std::to_string(h2), 5) +
                    RJust(std::to_string(s), 5) + " U=UT  at Transmitter";
            }
            // Column 29 is the U of "UT" in the line built above and becomes time code 1. Decks
            // other than D cover hours 1 to 24, whatever the line says.
            cards.push_back(d.letter == "D" ? "TIME      " + Cols(L, 11, 25) + "    " +
                                                  (Cols(L, 29, 29) == "U" ? "1" : "2")
                                            : "TIME          1   24    1    1");
        } else if (key == "Transmit ") {
            L = k10 + RJust(Fld(ItsXmt, 1), 17) + "   " + Fld(ItsXmt, 2);
            cards.push_back("LABEL     " + LJust(Fld(ItsXmt, 2), 20) + LJust(Fld(ItsRcv, 2), 20));
        } else if (key == "Receive  ") {
            L = k10 + RJust(Fld(ItsRcv, 1), 17) + "   " + LJust(Fld(ItsRcv, 2), 20) + " Short";
            cards.push_back("CIRCUIT  " + RJust(Fld(ItsXmt, 1), 17) + "   " + RJust(Fld(ItsRcv, 1), 17) +
                            "  S     0");
        } else if (key == "Freqs    ") {
            // The line takes whole kHz in six columns, the card MHz with two decimals: 14.1
            // becomes 14100 and 14.10. Extra frequencies of 0 keep their place in both.
            L = k10 + RJust(std::to_string(RoundEven(d.f0 * 1000)), 6);
            std::string card = "FREQUENCY " + FmtFix(d.f0, "#0.00");
            for (int i = 1; i <= kMaxExtraFreqs; ++i) {
                L += FmtInt(RoundEven(Num(ItsFreqs, -i) * 1000), "#####0");
                card += FmtFix(Num(ItsFreqs, -i), "#0.00");
            }
            if (!graph) cards.push_back(card);
        } else if (key == "System   ") {
            L = SystemLine(L);
            SystemCards(d, L, cards);
        } else if (key == "Fprob    ") {
            cards.push_back("FPROB     " + Cols(L, 11, 30));
        } else if (key == "Rec Ants ") {
            // The receiver's card is held back until the Xmtr Ants line, so that antenna 1, the
            // transmitter, comes first. The template must have Rec Ants before Xmtr Ants.
            L = RecAnts(d, recCard);
        } else if (key == "Numants  ") {
            L = k10 + "    1";
        } else if (key == "Xmtr Ants") {
            std::string card;
            L = XmtrAnts(d, card);
            cards.push_back(card);
            cards.push_back(recCard);
        }
        for (const std::string& card : cards) platform::PrintLine(out, card);
        platform::PrintLine(kOut, L);
    }
    if (graph)
        for (const std::string& card : GraphEnd(d)) platform::PrintLine(out, card);
    platform::PrintLine(out, "EXECUTE");
    platform::PrintLine(out, "QUIT");
    GridXYZ[3] = n;
    return CloseF(out);
}

}  // namespace

std::string FmtGain7(const std::array<double, 7>& levels, const std::array<std::string, 7>& colours) {
    // Field 14 at 0 writes a count of 0 with no levels after it; otherwise seven pairs of colour
    // and level follow the 7.
    if (Num(ItsSet, -14) == 0) return "    0";
    std::string text = "    7";
    for (int k = 0; k < 7; ++k) text += colours[k] + FmtFix(levels[k], "####0.00");
    return text;
}

bool WritItsDeck(const std::string& program, const std::string& shortName, const std::string& antExt,
                 const std::string& letter) {
    Deck d;
    d.program = program;
    d.shortName = shortName;
    d.antExt = antExt;
    d.letter = letter;
    d.colours = ReadColours();
    d.rec533 = ItsPrg == kRec533;
    d.f0 = std::min(kMaxFreq, Freq);
    // The area deck opens no output of its own, so its path has no failure to report and returns
    // true.
    if (PatOpt != 0) return PointDeck(d);
    AreaDeck(d);
    return true;
}
