#include "shell/lib/Settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>

#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Typed.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"

int IniVersion;
std::string NotepadExe;
std::string WordpadExe;
std::string ItsDir;
int ItsPrg;
std::string Nec32Dir;
int ItsArea;
int ItsPtop;
int FastRedraw;
int SteppedRadius;
int AutoSeg;
int NormMode;
int SegsPerHalfWave;
int RefImpedance;
int InputPowerW;
double ScaleK;
int MinLin;
int MinLog;
int SmithCoarse;
int MinSegs;
int OptLinStep;
double OptMaxStep;
double OptMinStep;
std::string GCRP;
std::string GCFR;
std::string GCNEH;
std::string OptFomSet;
std::string OptGaSet;
std::string FieldSep;
int WriteSymbols;
int DistinctXyz;
double FILL;
double FACT;
double SOLV;
std::string GplDir;
int AutoGeo;
std::string EngineExe;
int MS1;
int MS2;
std::string ItsSet;
std::string ItsFreqs;
std::string ItsXmt;
std::string ItsRcv;
int BoldLines;
Capacities IniCaps;
std::array<std::array<float, 7>, 9> MatTab;
std::array<std::int32_t, 32> WinCol;
std::array<std::string, 5> GridWidths;
std::string ItsSub;
char PadChr = '\t';

namespace {

using T = SettingType;
constexpr double kI16Lo = -32768, kI16Hi = 32767;
constexpr double kI32Lo = INT_MIN, kI32Hi = INT_MAX;
constexpr double kAny = 1e308;

const std::array<std::string_view, 5> kGridDefaults = {
    "4500,4300,-1",
    "800,800,800,800,800,800,800,800,800,800,800,800,800,1500,-1",
    "1000,800,800,800,1000,1000,1000,900,900,800,2500,-1",
    "1000,800,800,800,800,800,800,800,800,800,2500,-1",
    "1000,800,800,800,800,800,800,800,800,800,800,2500,-1",
};

// The materials, window colours and evolver settings as the shipped
// settings file gives them: what a field the file refuses keeps, and what
// a file without the line has.
constexpr std::array<std::array<float, 7>, 9> kMaterialDefaults = {{
    {0.0f, 0.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.6f, 0.6f, 0.6f, 0.4f, 0.8f, 0.2f, 10.0f},
    {0.35f, 0.5f, 0.25f, 0.5f, 0.7f, 0.1f, 5.0f},
    {0.8f, 0.8f, 0.85f, 0.4f, 0.8f, 0.6f, 40.0f},
    {1.0f, 0.0f, 0.0f, 0.5f, 0.8f, 0.4f, 20.0f},
    {1.0f, 0.0f, 1.0f, 0.5f, 0.8f, 0.4f, 20.0f},
    {0.0f, 0.6f, 0.0f, 0.5f, 0.8f, 0.4f, 20.0f},
    {0.2f, 0.5f, 1.0f, 0.4f, 0.8f, 0.3f, 20.0f},
    {0.9f, 0.7f, 0.2f, 0.5f, 0.8f, 0.4f, 20.0f},
}};
constexpr std::array<std::int32_t, 32> kColourDefaults = {
    16777215, 8421504,  0,       255,      16711935, 40960,    30880,    33023,  // COL1
    16711680, 8421376,  16639,   16736256, 255,      43775,    6589620,  0,      // COL2
    10526880, 14474460, 255,     16711680, 40960,    16711935, 10526720, 33023,  // COL3
    10485760, 32896,    6316128, 0,        0,        0,        0,        0,      // COL4
};
constexpr std::string_view kEvolverDefaults = "10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,4";

// Recent files as the MNU lines give them, while no main window keeps them.
std::array<std::string, 5> g_recent;
RecentFileLink g_recentLink;

std::string Upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The number of a family key: the digits at [pos, pos + len) of the key,
// -1 when the first of them is no digit (such a key is no family member).
int FamilyNumber(const std::string& key, std::size_t pos, std::size_t len) {
    if (key.size() <= pos || !IsDigit(key[pos])) return -1;
    return static_cast<int>(Val(std::string_view(key).substr(pos, len)));
}

struct Family {
    char kind;  // 'F' window place, 'M' material, 'C' colours, 'G' grid widths, 'R' recent file
    int number;
};

// Which family a key belongs to, kind 0 when none or when its number lies
// outside the family's range (its line then stays as it is).
Family FindFamily(const std::string& key) {
    auto in = [](int n, int lo, int hi) { return n >= lo && n <= hi; };
    if (key.starts_with("FK")) {
        const int n = FamilyNumber(key, 2, 2);
        return {in(n, 1, kWinSlots) ? 'F' : '\0', n};
    }
    if (key.starts_with("MAT")) {
        const int n = FamilyNumber(key, 3, 1);
        return {in(n, 0, 8) ? 'M' : '\0', n};
    }
    if (key.starts_with("COL")) {
        const int n = FamilyNumber(key, 3, 1);
        return {in(n, 1, 4) ? 'C' : '\0', n};
    }
    if (key.starts_with("GRD") && key.size() > 3 && IsDigit(key.back())) {
        const int n = key.back() - '0';
        return {in(n, 0, 4) ? 'G' : '\0', n};
    }
    if (key.size() == 4 && key.starts_with("MNU") && key[3] >= '1' && key[3] <= '4')
        return {'R', key[3] - '0'};
    return {'\0', 0};
}

const SettingKey* FindKey(const std::string& key) {
    for (const SettingKey& k : SettingKeys())
        if (k.name == key) return &k;
    return nullptr;
}

bool IsBlankText(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// A folder from the settings as ModelDir wants it: one "/" at its end (a
// doubled one loses one), and the root folder when it does not exist.
std::string ModelFolder(std::string dir) {
    if (dir.ends_with("//")) dir.pop_back();
    if (!dir.empty() && !dir.ends_with('/')) dir += '/';
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return RootDir;
    return dir;
}

std::string RecentEntry(int n) { return g_recentLink.entry ? g_recentLink.entry(n) : g_recent[n]; }

// The number a value of a number key reads as; false with a reason when it
// is no number or out of bounds.
bool NumberValue(const SettingKey& k, const std::string& value, double& x, std::string& reason) {
    // The whole value is the number: "1,5" is not 1, "1 5" not 15. An
    // empty value reads 0.
    x = 0;
    if (!IsBlankText(value) && !TypedNumber(value, x)) {
        reason = "not a number";
        return false;
    }
    // An integer setting takes whole numbers only, as a box of whole
    // numbers of a deck does: "1.5" is no power of 2 W.
    if (k.type != T::Double && x != std::trunc(x)) {
        reason = "not a whole number";
        return false;
    }
    if (x < k.lo || x > k.hi) {
        reason = "allowed " + FmtDbl(k.lo) + " .. " + FmtDbl(k.hi);
        return false;
    }
    return true;
}

bool IsNumberKey(const SettingKey& k) {
    return k.type == T::Int16 || k.type == T::Int32 || k.type == T::Double;
}

double CellNumber(const SettingKey& k) {
    if (auto* d = std::get_if<double*>(&k.cell)) return **d;
    return *std::get<int*>(k.cell);
}

// Takes a number value into its cell; false with a reason when it is no
// number or out of bounds (the cell then keeps its value).
bool ReadNumber(const SettingKey& k, const std::string& value, std::string& reason) {
    double x = 0;
    if (!NumberValue(k, value, x, reason)) return false;
    if (auto* d = std::get_if<double*>(&k.cell)) {
        **d = x;
    } else {
        *std::get<int*>(k.cell) = static_cast<int>(x);
    }
    return true;
}

// A text key's value as its cell takes it from the value read: blanks
// alone as no value ("ITS= "), TABS empty as the TAB (and a blank as the
// blank that separates); a Text key, a list whose readers trim its fields,
// in upper case and without the blanks around it (" 7.1, 30,").
std::string TextCellValue(const SettingKey& k, std::string value) {
    if (k.name == "TABS") return value.empty() ? "\t" : value;
    if (IsBlankText(value)) return {};
    if (k.type != T::Text) return value;
    const std::size_t first = value.find_first_not_of(' ');
    return Upper(value.substr(first, value.find_last_not_of(' ') - first + 1));
}

// Takes a value into the key's cell; false with a reason when it cannot
// (the cell keeps its value, or, of a list mended, the fields refused).
bool ReadKey(const SettingKey& k, std::string value, const SettingValueCheck& check,
             const SettingValueMend& mend, std::string& reason) {
    if (IsNumberKey(k)) return ReadNumber(k, value, reason);
    if (k.type == T::Text) value = Upper(value);
    const std::string name(k.name);
    std::string& cell = *std::get<std::string*>(k.cell);
    if (check) reason = check(name, value);
    if (!reason.empty()) {
        const std::string mended = mend ? mend(name, value, cell) : value;
        if (mended == value || !check(name, mended).empty()) return false;
        value = mended;
    }
    IniStr(value, -1, cell);
    cell = TextCellValue(k, cell);
    if (k.name == "NECDIR") cell = ModelFolder(cell);
    return reason.empty();
}

std::string KeyText(const SettingKey& k) {
    std::string text;
    if (auto* s = std::get_if<std::string*>(&k.cell)) {
        // The TAB separator is written as the empty value that stands for it:
        // a written TAB would join the pad before the comment.
        if (k.name == "TABS" && **s == "\t") return text;
        IniStr(text, 0, **s);
    } else if (auto* d = std::get_if<double*>(&k.cell)) {
        ValStr(text, 0, **d);
        // Fifteen digits that do not read back as the value (a learned
        // coefficient) give way to the shortest text that does.
        double back = 0;
        if (std::isfinite(**d) && (!TypedNumber(text, back) || back != **d))
            text = (std::signbit(**d) ? "" : " ") + FmtShortest(**d);
    } else {
        IniInt(text, 0, *std::get<int*>(k.cell));
    }
    return text;
}

// Field n of a comma list as a number; a missing field is reported by the
// field reader and reads 0.
double ListNumber(const std::string& value, int n) { return Val(GetFld(value, n, ",")); }

// What is wrong with a field of a family's comma list, "" when nothing: it
// must be one plain number, and a whole one but in a material (colours,
// window places and column widths are whole numbers).
std::string ListFieldProblem(const Family& f, const std::string& field) {
    double x = 0;
    if (!TypedNumber(field, x)) return "is not a number";
    if (f.kind != 'M' && x != std::trunc(x)) return "is not a whole number";
    return {};
}

// The first field of a family's comma list that is there and holds what
// it may not, as a reason; "" when there is none. Missing fields read 0.
std::string ListNumbersProblem(const Family& f, const std::string& value) {
    if (f.kind == 'R') return {};
    const int count = f.kind == 'M' ? 7 : f.kind == 'C' ? 8 : f.kind == 'F' ? 4 : 1000;
    for (int n = 1; n <= count; ++n) {
        const std::string field = GetFld(value, -n, ",");
        if (field == "*") {
            if (f.kind == 'G') break;
            continue;
        }
        if (const std::string problem = ListFieldProblem(f, field); !problem.empty())
            return "field " + std::to_string(n) + " " + problem + ": " + field;
    }
    return {};
}

void ReadFamily(const Family& f, const std::string& value, const std::string& rawValue) {
    switch (f.kind) {
        case 'F':
            ReadPlaceText(f.number - 1, value);
            break;
        case 'M':
            for (int i = 0; i < 7; ++i) MatTab[f.number][i] = static_cast<float>(ListNumber(value, i + 1));
            break;
        case 'C':
            for (int i = 0; i < 8; ++i) {
                const double v = std::clamp(std::nearbyint(ListNumber(value, i + 1)), kI32Lo, kI32Hi);
                WinCol[(f.number - 1) * 8 + i] = static_cast<std::int32_t>(v);
            }
            break;
        case 'G':
            GridWidths[f.number] = value;
            break;
        case 'R': {
            // A recent file keeps its case; a blank entry names no file.
            const std::string path = IsBlankText(rawValue) ? std::string() : rawValue;
            g_recent[f.number] = path;
            if (g_recentLink.add && !path.empty()) g_recentLink.add(path);
            break;
        }
    }
}

std::string FamilyText(const Family& f) {
    std::string text;
    switch (f.kind) {
        case 'F':
            return PlaceText(f.number - 1);
        case 'M':
            for (int i = 0; i < 6; ++i) text += FmtDbl(MatTab[f.number][i], "0.0#") + ",";
            return text + FmtDbl(MatTab[f.number][6], "##0.0");
        case 'C':
            for (int i = 0; i < 8; ++i) text += Str(WinCol[(f.number - 1) * 8 + i]) + ",";
            return text;
        case 'G':
            return GridWidths[f.number];
        case 'R':
            return RecentEntry(f.number);
    }
    return text;
}

// The list of a MAT, COL or FK line with each field that holds what it may
// not given the field at its place in the value in force (FamilyText), the
// others as they are; fields missing at the end stay missing.
std::string MendedList(const Family& f, const std::string& value) {
    const int count = f.kind == 'M' ? 7 : f.kind == 'C' ? 8 : 4;
    const std::string held = FamilyText(f);
    std::string text;
    for (int n = 1; n <= count; ++n) {
        std::string field = GetFld(value, -n, ",");
        if (field == "*") break;
        if (!ListFieldProblem(f, field).empty()) field = GetFld(held, -n, ",");
        text += (n > 1 ? "," : "") + field;
    }
    return text;
}

// A line taken apart: its setting (without pad and comment), the key in
// upper case and the value as read ("" for "*" or none). The TABs that end
// a line without a comment are pad too (trail of them), not the value's.
struct ParsedLine {
    std::string setting;
    int pad = -1, trail = 0;
    std::string comment;
    std::string key;
    std::string value;
};

ParsedLine Parse(const std::string& line) {
    ParsedLine p;
    p.setting = line;
    SplitComm(p.setting, p.pad, p.comment);
    if (p.pad < 0)
        while (!p.setting.empty() && p.setting.back() == PadChr) {
            p.setting.pop_back();
            ++p.trail;
        }
    p.key = Upper(GetFld(p.setting, -1, "="));
    p.value = GetFld(p.setting, -2, "=");
    if (p.value == "*") p.value.clear();
    return p;
}

// The list of a family line in upper case; blanks alone are none ("FK01= "
// as the rewrite appends it).
std::string FamilyValue(const ParsedLine& p) { return IsBlankText(p.value) ? std::string() : Upper(p.value); }

// What makes a text read back otherwise, for the word to the user; "" when
// nothing in it does.
std::string Cause(const std::string& text) {
    if (text.empty()) return {};
    if (text.find('\'') != std::string::npos) return "' starts a comment in the settings file";
    if (text.front() == '\t' || text.back() == '\t')
        return "a TAB at either end of a value is lost in the settings file";
    if (text.find('!') != std::string::npos) return "! ends a value in the settings file";
    if (text.find('=') != std::string::npos) return "= ends a value in the settings file";
    if (text.front() == ' ' || text.back() == ' ') return "the settings file drops blanks around a value";
    if (text == "*") return "* stands for no value in the settings file";
    return {};
}

// Why a written line of a key, or of a family, would give the next start
// other than held, its value as the cell keeps it (text keys, GRD and MNU
// lines); "" when it gives held. The next start reads the line back as
// ReadSettingLines does, check included.
std::string TextNotReadBack(const SettingKey* k, const Family& f, const std::string& line,
                            const std::string& held, const SettingValueCheck& check) {
    if (line.find_first_of("\r\n") != std::string::npos)
        return "a line break cannot stand in a settings value";
    const ParsedLine p = Parse(line);
    std::string back = p.value;
    if (k)
        back = TextCellValue(*k, back);
    else if (f.kind == 'G')
        back = Upper(back);
    else if (IsBlankText(back))
        back.clear();
    if (back != held) {
        const std::string cause = Cause(held);
        return (cause.empty() ? "" : cause + ": ") + "it would read back as \"" + back + "\"";
    }
    if (f.kind == 'G') return ListNumbersProblem(f, back);
    return k && check ? check(std::string(k->name), back) : std::string();
}

// Why the line written for a known key or a family member would not give
// the next start the value in force, "" when it gives it.
std::string NotReadBack(const SettingKey* k, const Family& f, const std::string& line,
                        const SettingValueCheck& check) {
    if (k && IsNumberKey(*k)) {
        double x = 0;
        std::string reason;
        if (!NumberValue(*k, Parse(line).value, x, reason)) return reason;
        return x == CellNumber(*k) ? "" : "it would read back as " + FmtDbl(x);
    }
    if (k) return TextNotReadBack(k, f, line, TextCellValue(*k, *std::get<std::string*>(k->cell)), check);
    if (f.kind == 'G') return TextNotReadBack(k, f, line, Upper(GridWidths[f.number]), check);
    if (f.kind == 'R') return TextNotReadBack(k, f, line, RecentEntry(f.number), check);
    return ListNumbersProblem(f, FamilyValue(Parse(line)));
}

// Which of the keys that the rewrite appends when missing a file has.
struct SeenKeys {
    bool its = false, itsfr = false, xmt = false, rcv = false, bold = false, mnu = false, fk01 = false,
         grd = false;
    void note(const std::string& key, const Family& f) {
        its |= key == "ITS";
        itsfr |= key == "ITSFR";
        xmt |= key == "XMT";
        rcv |= key == "RCV";
        bold |= key == "BOLD";
        mnu |= f.kind == 'R';
        fk01 |= f.kind == 'F' && f.number == 1;
        grd |= f.kind == 'G';
    }
};

// Rows of the key table.
SettingKey Int16(std::string_view name, int* cell, double def = 0, double lo = kI16Lo, double hi = kI16Hi) {
    return {name, T::Int16, cell, def, "", lo, hi};
}
SettingKey Int32(std::string_view name, int* cell, double def, double lo = kI32Lo, double hi = kI32Hi) {
    return {name, T::Int32, cell, def, "", lo, hi};
}
// An on/off setting: -1 on (as the program writes it), 0 off; 1 is on too.
SettingKey Flag(std::string_view name, int* cell) { return {name, T::Int16, cell, 0, "", -1, 1}; }
SettingKey Real(std::string_view name, double* cell, double def = 0, double lo = -kAny, double hi = kAny) {
    return {name, T::Double, cell, def, "", lo, hi};
}
SettingKey Text(std::string_view name, std::string* cell, std::string_view def = "") {
    return {name, T::Text, cell, 0, def, 0, 0};
}
SettingKey Path(std::string_view name, std::string* cell, std::string_view def = "") {
    return {name, T::Path, cell, 0, def, 0, 0};
}

}  // namespace

const std::vector<SettingKey>& SettingKeys() {
    // Every number has the bounds of what it stands for: the choices of its
    // menu, the limits its menu sets (the divisor Z0, the table
    // capacities), or the values the program can use.
    static const std::vector<SettingKey> keys = {
        Int16("CURVER", &IniVersion),
        Path("NPAD", &NotepadExe, "notepad.exe"),
        Path("WPAD", &WordpadExe, "notepad.exe"),
        Path("ITSDIR", &ItsDir),
        Int16("ITSTYP", &ItsPrg, 0, 0, 3),
        Path("NWPDIR", &Nec32Dir),
        Int16("AREA", &ItsArea, 0, 0, 3),
        Int16("PTOP", &ItsPtop, 0, 0, 3),
        Path("NECDIR", &ModelDir),
        Path("NECEXT", &ModelExt, ".nec"),
        Flag("REDRAW", &FastRedraw),
        Flag("SRAD", &SteppedRadius),
        Flag("ASEG", &AutoSeg),
        Flag("AZIM", &AngStyle),
        Int16("NORM", &NormMode, 0, 0, 2),
        // The geometry editor's lowest density, 10 per half wave, stands
        // for no value.
        Int16("SEGS", &SegsPerHalfWave, 10, 5, 500),
        Int16("NOTEP", &EditorChoice, 0, 0, 3),
        Int16("Z0", &RefImpedance, 50, 1, kI16Hi),
        // Negative: the power is not fixed (the geometry editor's choice).
        Int32("POWER", &InputPowerW, 100, -1000000, 1000000),
        Real("LINLOG", &ScaleK, 0.89, 0, 1),
        Int16("MNLIN", &MinLin, -30),
        Int16("MNLOG", &MinLog, -120),
        Flag("SMITH", &SmithCoarse),
        Int16("ENGINE", &EngineNo, 1, -4, 4),
        Int16("MNSEGS", &MinSegs, 512, -kLargestEngineSize, kLargestEngineSize),
        Int16("MXPATC", &IniCaps.Patches, 128, 1, 11000),
        Int32("MXPNTS", &IniCaps.Points, 6000, 1, 600000),
        Int32("MXVBUF", &IniCaps.Vertices, 10000, 1, 600000),
        Int16("MXFREQ", &IniCaps.FreqSteps, 100, 1, 512),
        Int16("MXEX", &IniCaps.Sources, 30, 1, 256),
        Int16("MXLD", &IniCaps.Loads, 30, 1, 1024),
        Int16("MXTL", &IniCaps.TrLines, 30, 1, 256),
        Int16("MXSY", &IniCaps.Symbols, 64, 1, 999),
        Flag("ABSS", &OptLinStep),
        Real("MAXS", &OptMaxStep, 0.1, 0, kAny),
        Real("MINS", &OptMinStep, 0.0001, 0, kAny),
        Text("GCRP", &GCRP),
        Text("GCFR", &GCFR),
        Text("GCNEH", &GCNEH),
        Text("OPT", &OptFomSet),
        Text("OPGA", &OptGaSet, kEvolverDefaults),
        Int16("ULEN", &LengthUnit, 0, 0, 3),
        Int16("URAD", &RadiusUnit, 0, 0, 1),
        Text("TABS", &FieldSep),
        Flag("SYMB", &WriteSymbols),
        Flag("DXYZ", &DistinctXyz),
        Real("FILL", &FILL, 0, 0, kAny),
        Real("FACT", &FACT, 0, 0, kAny),
        Real("SOLV", &SOLV, 0, 0, kAny),
        Path("GPLDIR", &GplDir),
        Flag("RHCP", &CircPol),
        Flag("AGEO", &AutoGeo),
        Path("ENAM", &EngineExe),
        Int16("MS1", &MS1, 0, 0, kI16Hi),
        Int16("MS2", &MS2, 0, 0, kI16Hi),
        Text("ITS", &ItsSet),
        Text("ITSFR", &ItsFreqs),
        Path("XMT", &ItsXmt),  // field 3 names an antenna folder
        Path("RCV", &ItsRcv),
        Flag("BOLD", &BoldLines),
    };
    return keys;
}

void ResetSettings() {
    for (const SettingKey& k : SettingKeys()) {
        if (auto* s = std::get_if<std::string*>(&k.cell)) {
            **s = k.textDefault;
        } else if (auto* d = std::get_if<double*>(&k.cell)) {
            **d = k.numDefault;
        } else {
            *std::get<int*>(k.cell) = static_cast<int>(k.numDefault);
        }
    }
    ModelDir = RootDir;
    ItsSub = "Zemio/";
    SrcSel = 1;
    for (int slot = 0; slot < kWinSlots; ++slot) StorePlace(slot, {});
    MatTab = kMaterialDefaults;
    WinCol = kColourDefaults;
    std::copy(kGridDefaults.begin(), kGridDefaults.end(), GridWidths.begin());
    g_recent = {};
}

void SplitComm(std::string& line, int& pad, std::string& comment) {
    const std::size_t p = line.find('\'');
    if (p == std::string::npos) {
        pad = -1;
        comment.clear();
        return;
    }
    comment = line.substr(p + 1);
    std::size_t start = p;
    while (start > 1 && line[start - 1] == PadChr) --start;
    pad = static_cast<int>(p - start);
    line.erase(start);
}

void AddComm(std::string& line, int pad, const std::string& comment) {
    if (pad < 0) return;
    line.append(static_cast<std::size_t>(pad), PadChr);
    line += '\'';
    line += comment;
}

void IniStr(std::string& text, int flag, std::string& value) {
    if (flag != 0) {
        value = text;
    } else {
        text = value;
    }
}

void IniInt(std::string& text, int flag, int& value) {
    if (flag != 0) {
        value = static_cast<int>(std::clamp(std::nearbyint(Val(text)), kI32Lo, kI32Hi));
    } else {
        text = Str(value);
    }
}

void ValStr(std::string& text, int flag, double& value) {
    if (flag != 0) {
        value = Val(text);
    } else {
        text = Str(value);
    }
}

void SetRecentFileLink(const RecentFileLink& link) { g_recentLink = link; }

void ReadSettingLines(const std::vector<std::string>& lines, std::vector<SettingProblem>& problems,
                      const SettingValueCheck& check, const SettingValueMend& mend) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine p = Parse(lines[i]);
        std::string reason;
        if (const SettingKey* k = FindKey(p.key)) {
            if (!ReadKey(*k, p.value, check, mend, reason))
                problems.push_back({static_cast<int>(i + 1), lines[i], reason});
            continue;
        }
        const Family f = FindFamily(p.key);
        if (!f.kind) continue;
        const std::string value = FamilyValue(p);
        reason = ListNumbersProblem(f, value);
        if (reason.empty()) {
            ReadFamily(f, value, p.value);
            continue;
        }
        problems.push_back({static_cast<int>(i + 1), lines[i], reason});
        // The widths of a grid page hold together: that list keeps its
        // value whole.
        if (f.kind != 'G') ReadFamily(f, MendedList(f, value), p.value);
    }
}

std::vector<std::string> RewriteSettingLines(const std::vector<std::string>& lines) {
    std::vector<SettingProblem> problems;
    return RewriteSettingLines(lines, problems);
}

namespace {

// The line that the rewrite writes for a known key or family member: its
// value in force, with the line's pad and comment. When that would not
// read back as the value in force, the value mended (mend) when that
// reads back, else the line as it was (old), and the problem is listed.
std::string RewrittenLine(const SettingKey* k, const Family& f, const ParsedLine& p, const std::string& old,
                          int lineNo, const SettingValueCheck& check, const SettingValueMend& mend,
                          std::vector<SettingProblem>& problems) {
    const auto line = [&](const std::string& value) {
        std::string text = p.key + "=" + value;
        AddComm(text, p.pad, p.comment);
        text.append(static_cast<std::size_t>(p.trail), PadChr);
        return text;
    };
    const std::string value = k ? KeyText(*k) : FamilyText(f);
    const std::string why = NotReadBack(k, f, line(value), check);
    if (why.empty()) return line(value);
    problems.push_back({lineNo, p.key + "=" + value, why});
    if (k && mend && !IsNumberKey(*k)) {
        const std::string mended = mend(p.key, value, TextCellValue(*k, p.value));
        if (mended != value && TextNotReadBack(k, f, line(mended), TextCellValue(*k, mended), check).empty())
            return line(mended);
    }
    return old;
}

// A line the rewrite appends, key "=" value, or with an empty value when
// that would not read back (listed in problems).
std::string AppendedLine(const std::string& key, const std::string& value,
                         std::vector<SettingProblem>& problems, const SettingValueCheck& check) {
    const std::string line = key + "=" + value;
    const SettingKey* k = FindKey(key);
    const std::string why = NotReadBack(k, k ? Family{} : FindFamily(key), line, check);
    if (why.empty()) return line;
    problems.push_back({0, line, why});
    return key + "=";
}

}  // namespace

std::vector<std::string> RewriteSettingLines(const std::vector<std::string>& lines,
                                             std::vector<SettingProblem>& problems,
                                             const SettingValueCheck& check, const SettingValueMend& mend) {
    std::vector<std::string> out;
    out.reserve(lines.size() + 16);
    SeenKeys seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine p = Parse(lines[i]);
        const SettingKey* k = FindKey(p.key);
        const Family f = k ? Family{} : FindFamily(p.key);
        seen.note(p.key, f);
        if (!k && !f.kind)
            out.push_back(lines[i]);
        else
            out.push_back(RewrittenLine(k, f, p, lines[i], static_cast<int>(i + 1), check, mend, problems));
    }
    const auto append = [&](const std::string& key, const std::string& value) {
        out.push_back(AppendedLine(key, value, problems, check));
    };
    if (!seen.its) append("ITS", " " + ItsSet);
    if (!seen.itsfr) append("ITSFR", " " + ItsFreqs);
    if (!seen.xmt) append("XMT", " " + ItsXmt);
    if (!seen.rcv) append("RCV", " " + ItsRcv);
    if (!seen.bold) append("BOLD", Str(BoldLines));
    if (!seen.mnu)
        for (int n = 4; n >= 1; --n) append("MNU" + std::to_string(n), " " + RecentEntry(n));
    if (!seen.fk01) out.push_back("FK01= ");
    if (!seen.grd)
        for (int n = 0; n <= 4; ++n) append("GRD" + std::to_string(n), GridWidths[n]);
    return out;
}

std::string NotStoredText(const std::string& fileName, const std::vector<SettingProblem>& problems) {
    std::string text = "Settings file " + fileName +
                       ": these values would not read back as they are at the next start;\nthe file keeps "
                       "what it held for them (of a list, in the fields named only):";
    for (const SettingProblem& p : problems)
        text += "\n" + (p.lineNo > 0 ? "line " + std::to_string(p.lineNo) + ": " : std::string()) + p.line +
                "  (" + p.reason + ")";
    return text;
}

std::string SettingNotStored(const std::string& key, const std::string& value) {
    const SettingKey* k = FindKey(key);
    const Family f = k ? Family{} : FindFamily(key);
    if (k ? IsNumberKey(*k) : f.kind != 'R' && f.kind != 'G') return {};
    const std::string held = k ? TextCellValue(*k, value) : f.kind == 'G' ? Upper(value) : value;
    // Read back from a line without a comment and from one with one.
    for (const std::string& line : {key + "=" + value, key + "=" + value + "\t\t'comment"})
        if (std::string why = TextNotReadBack(k, f, line, held, {}); !why.empty()) return why;
    return {};
}

std::string ProblemText(const std::string& fileName, const std::vector<SettingProblem>& problems) {
    std::string text =
        "Settings file " + fileName +
        ": these values cannot be used,\nthe values in force stay (of a list, in the fields named only):";
    for (const SettingProblem& p : problems)
        text += "\nline " + std::to_string(p.lineNo) + ": " + p.line + "  (" + p.reason + ")";
    return text;
}

std::string ItsDirMissing() {
    const std::string where = "Settings > Folders > ItsHF folder";
    if (ItsDir.empty()) return "ItsHF main folder not set: choose it under " + where + ".";
    return "ItsHF main folder '" + ItsDir +
           "' not found: install the ItsHF package there, or choose its folder under " + where + ".";
}
