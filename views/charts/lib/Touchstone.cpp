#include "views/charts/lib/Touchstone.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Typed.h"
#include "views/charts/lib/SmithGrid.h"

int SmithCnt = 0;
bool SweepImported = false;

int SweepSteps() { return OutLoaded != 0 || SweepImported ? NrSteps : 0; }

namespace {

constexpr const char* kKeys[] = {"Z RI", "Z MA", "S MA", "S DB"};
constexpr const char* kSuffixes[] = {"_Z11ri", "_Z11ma", "_S11ma", "_S11db"};
// A perfect match has no finite dB value; this one fits the column and
// every reader parses it.
constexpr double kMatchDb = -1000;

// Touchstone data forms; SRI is Γ = A + jB.
enum Format { kNone = -1, kZRI = 0, kZMA = 1, kSMA = 2, kSDB = 3, kSRI = 4 };

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A value that is no finite number as the readers take it ("nan" for a
// step without a value, "inf", "-inf"), padded to width.
std::string NonFinite(double v, int width) {
    std::string text = std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf";
    if (static_cast<int>(text.size()) < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Signed(double v, int width) {
    if (!std::isfinite(v)) return " " + NonFinite(v, width);
    return (v < 0 ? "-" : " ") + FmtNumR(std::abs(v), width);
}

// A Touchstone data value in five characters, widened only where five would
// not read within a twentieth of it ("-2.5e298", not "-2e298").
std::string DataText(double v) { return std::isfinite(v) ? FmtNumR(v, NearWidth(v, 5)) : NonFinite(v, 5); }

// The data form, the factor to MHz and the reference of an option line.
struct Options {
    int format = kNone;
    double factor = 1;
    double z0 = 0;
};

// Takes the option line's tokens in any order; "" when it reads, else what
// is wrong with it.
std::string ReadOptionLine(std::string_view line, Options& options) {
    const std::string rest(line.substr(1));
    std::string parameter = "S", form = "MA";
    double factor = 1000, z0 = 50;
    for (int i = 1;; ++i) {
        const std::string token = Upper(GetFld(rest, -i, ""));
        if (token == "*" || token.empty()) break;
        if (token == "HZ")
            factor = 1e-6;
        else if (token == "KHZ")
            factor = 1e-3;
        else if (token == "MHZ")
            factor = 1;
        else if (token == "GHZ")
            factor = 1000;
        else if (token == "S" || token == "Z" || token == "Y" || token == "H" || token == "G")
            parameter = token;
        else if (token == "RI" || token == "MA" || token == "DB")
            form = token;
        else if (token != "R" || !TypedNumber(GetFld(rest, -++i, ""), z0))
            return token == "R" ? "R is not followed by the reference impedance (ohm)."
                                : "\"" + token + "\" is no unit, parameter, format or R of an option line.";
    }
    const std::string key = parameter + " " + form;
    options.format = key == "S RI" ? kSRI : kNone;
    for (int f = kZRI; f <= kSDB; ++f)
        if (key == kKeys[f]) options.format = f;
    if (options.format == kNone)
        return key + " data are not read here: one-port S or Z parameters only (RI, MA; S also DB).";
    options.factor = factor;
    options.z0 = z0;
    return {};
}

// A data value: a number (a sign may stand apart from it, as some writers
// put it), or "inf", "infinity" and "nan" with an optional sign in any case,
// as other writers put them (a perfect match is -inf dB). False for any
// other text.
bool DataValue(const std::string& field, double& value) {
    std::string text = Upper(Trimmed(field));
    const bool signed_ = !text.empty() && (text[0] == '-' || text[0] == '+');
    if (signed_) {
        const std::size_t digits = text.find_first_not_of(" \t", 1);
        if (digits != std::string::npos) text = text.substr(0, 1) + text.substr(digits);
    }
    if (TypedNumber(text, value)) return true;
    const std::string word = signed_ ? text.substr(1) : text;
    if (word == "INF" || word == "INFINITY") {
        value = std::numeric_limits<double>::infinity();
        if (text[0] == '-') value = -value;
        return true;
    }
    if (word != "NAN") return false;
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
}

// Whether a line holds what no text file does: a NUL or another control
// character (TAB, form feed and the old end-of-file mark Ctrl-Z aside).
bool Binary(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t' && c != '\f' && c != '\x1a') || u == 0x7f;
    });
}

// A refusal naming line index (0-based) as the file holds it.
std::string AtLine(std::size_t index, const std::string& line, const std::string& why) {
    constexpr std::size_t kShown = 60;
    const std::string shown = line.size() > kShown ? line.substr(0, kShown) + "..." : line;
    return "line " + std::to_string(index + 1) + ": " + shown + "\n" + why;
}

std::string BinaryLine(std::size_t index) {
    return "line " + std::to_string(index + 1) + " holds binary data (control characters), not text.";
}

// The numbers of a Touchstone data line (before a "!" comment) into values;
// "" when it holds exactly three, else what is wrong.
std::string DataLine(const std::string& text, std::array<double, 3>& values) {
    const std::string data = text.substr(0, text.find('!'));
    int count = 0;
    for (int i = 1;; ++i) {
        const std::string field = GetFld(data, -(100 + i), "");
        if (field == "*") break;
        if (++count <= 3 && !DataValue(field, values[count - 1])) return "\"" + field + "\" is not a number.";
    }
    if (count == 3) return {};
    return "A one-port data line holds three values (frequency and two parameter values), this one " +
           std::to_string(count) + ".";
}

bool Open(double& r, double& x) {
    r = kOpenResistance;
    x = 0;
    return true;
}

// The normalised impedance of a reflection; false when it has none (an
// infinite magnitude or an angle that is not a number).
bool FromGamma(double mag, double ang, double& r, double& x) {
    if (!std::isfinite(mag) || !std::isfinite(ang)) return false;
    GamToZ(mag, ang, r, x);
    return true;
}

// The normalised impedance of the two values of a data line; false when
// they give none. An infinite impedance is the open circuit.
bool ToZ(int format, double a, double b, double& r, double& x) {
    if (std::isnan(a) || std::isnan(b)) return false;
    switch (format) {
        case kZRI:
            if (a < 0 && std::isinf(a)) return false;
            if (std::isinf(a) || std::isinf(b)) return Open(r, x);
            r = a;
            x = b;
            return true;
        case kZMA:
            if (a > 0 && std::isinf(a)) return Open(r, x);
            if (!std::isfinite(a) || !std::isfinite(b)) return false;
            ToRect(a, b, r, x);
            return true;
        case kSMA:
            return FromGamma(a, b, r, x);
        case kSDB:
            return FromGamma(std::pow(10.0, a / 20), b, r, x);
        default: {
            if (!std::isfinite(a) || !std::isfinite(b)) return false;
            double m, g;
            ToPolar(a, b, m, g);
            return FromGamma(m, g, r, x);
        }
    }
}

// The reference as the program keeps it: a whole number of ohms (clamped
// only so that a wild value cannot overflow; the range is checked later).
int RoundRef(double z0) { return static_cast<int>(std::nearbyint(std::clamp(z0, -1e9, 1e9))); }

SmithPoint Scaled(double freq, double r, double x, double z0) { return {freq, z0 * r, z0 * x, 0}; }

// Whether a reference impedance (ohm) is one the program takes; else why not.
std::string RefProblem(double z0) {
    const int ref = RoundRef(z0);
    if (ref >= kMinRefImpedance && ref <= kMaxRefImpedance) return {};
    return "Reference impedance " + FmtDbl(z0) + " not in the range 1 to 32767 ohm.";
}

// The new series id: one below the last added row's, -2 after the sweep or
// hand-added points, -1 into an empty table. A sweep row's efficiency is no
// series id, whatever the listing gave (-1 %, -2e268 %, "-nan").
double NextSeriesId() {
    if (SmithCnt <= 0) return -1;
    double m = SmithCnt > NrSteps ? std::nearbyint(FreqTab.Eff[SmithCnt]) : -1;
    if (!(m < 0)) m = -1;
    return m - 1;
}

// Once the sweep itself was replaced: its range, no gains, and the line
// chart told to rebuild.
void TakeAsSweep() {
    NrSteps = SmithCnt;
    SweepImported = true;
    FreqTab.ClearRanges();
    for (int i = 1; i <= NrSteps; ++i) {
        FreqTab.TakeFreq(FreqTab.StepFreq[i]);
        FreqTab.Fwd[i] = FreqTab.FBRatio[i] = FreqTab.FRRatio[i] = 0;
    }
    ChartReset = -1;
}

}  // namespace

int SmithColumn() { return std::clamp(SrcSel, 1, std::max(1, FreqTab.ZRe.cols())); }

int SmithCapacity() { return std::min(MaxFreqSteps, FreqTab.steps()); }

std::vector<SmithPoint> SmithRows() {
    const int last = std::clamp(SmithCnt, 0, FreqTab.steps());
    const int src = SmithColumn();
    std::vector<SmithPoint> rows;
    rows.reserve(last + 1);
    for (int i = 0; i <= last; ++i)
        rows.push_back({FreqTab.StepFreq[i], FreqTab.ZRe(i, src), FreqTab.ZIm(i, src), FreqTab.Eff[i]});
    return rows;
}

std::string SmithExportName(int form, const std::string& modelName) {
    if (form == kSmithGamForm) return "plot/" + modelName + ".gam";
    return "plot/" + modelName + kSuffixes[std::clamp(form, 0, 3)] + ".txt";
}

std::vector<std::string> SmithExportLines(int form, const std::vector<SmithPoint>& rows, int z0) {
    const double ref = z0 > 0 ? z0 : 1;
    std::vector<std::string> lines;
    if (form == kSmithGamForm)
        lines.push_back(std::to_string(z0));
    else
        lines.push_back("# MHz " + std::string(kKeys[std::clamp(form, 0, 3)]) + " R " + std::to_string(z0));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const double r = rows[i].r / ref, x = rows[i].x / ref;
        double m, a;
        ZtoRho(r, x, m, a);
        const double g = RhoAngle(a);
        if (form == kSmithGamForm) {
            lines.push_back(" " + FmtNumR(rows[i].freq, 5));
            lines.push_back(Signed(m, 7));
            lines.push_back(Signed(g, 7));
            lines.push_back("");
            continue;
        }
        double va = m, vb = g;
        if (form == kZRI) {
            va = r;
            vb = x;
        } else if (form == kZMA) {
            ToPolar(r, x, va, vb);
        } else if (form == kSDB) {
            // A step without a value stays one: -1000 dB would read as a perfect match.
            va = std::isnan(m) ? m : m > 0 ? std::max(20 * std::log10(m), kMatchDb) : kMatchDb;
        }
        lines.push_back(FmtDbl(rows[i].freq) + " " + DataText(va) + " " + DataText(vb));
    }
    if (form == kSmithGamForm) lines.push_back("");
    return lines;
}

std::string NoValueNote(const std::vector<SmithPoint>& rows) {
    const auto none = std::count_if(rows.begin() + std::min<std::size_t>(1, rows.size()), rows.end(),
                                    [](const SmithPoint& p) { return std::isnan(p.r) || std::isnan(p.x); });
    if (none == 0) return {};
    return std::to_string(none) + " of " + std::to_string(rows.size() - 1) +
           " points have no value in the results: written as nan (no value to a reader).";
}

std::string ExportSmith(int form) {
    const std::string name = SmithExportName(form, ModelName);
    if (!SaveLines(RootDir + name, SmithExportLines(form, SmithRows(), RefImpedance), kExportMode)) return {};
    return name;
}

SmithFileRead ReadTouchstone(const std::vector<std::string>& lines, int z0) {
    SmithFileRead read;
    Options options;
    double ref = z0;
    for (std::size_t i = 0; i < lines.size() && read.error.empty(); ++i) {
        const std::string text = Trimmed(lines[i]);
        if (Binary(lines[i])) {
            read.error = BinaryLine(i);
            continue;
        }
        if (text.empty() || text[0] == '!') continue;
        std::string why;
        if (text[0] == '#') {
            why = ReadOptionLine(text, options);
            if (why.empty()) why = RefProblem(options.z0);
            read.z0 = options.z0;
            read.hasRef = true;
            ref = RoundRef(read.z0);
        } else if (options.format == kNone) {
            why = "File not in touchstone format: data before the option line (# ...).";
        } else if (std::array<double, 3> v{}; (why = DataLine(text, v)).empty()) {
            double r, x;
            if (std::isfinite(v[0]) && ToZ(options.format, v[1], v[2], r, x))
                read.rows.push_back(Scaled(v[0] * options.factor, r, x, ref));
            else
                ++read.skipped;
        }
        if (!why.empty()) read.error = AtLine(i, text, why);
    }
    return read;
}

SmithFileRead ReadGam(const std::vector<std::string>& lines, int z0) {
    SmithFileRead read;
    double ref = z0;
    std::array<double, 3> group{};
    int inGroup = 0;
    std::size_t first = 0;  // the line of the last group's frequency
    for (std::size_t i = 0; i < lines.size() && read.error.empty(); ++i) {
        const std::string text = Trimmed(lines[i]);
        double value = 0;
        if (Binary(lines[i])) {
            read.error = BinaryLine(i);
        } else if (text.empty()) {
            continue;
        } else if (!DataValue(text, value)) {
            read.error = AtLine(i, text, "A GAM file holds one number a line.");
        } else if (!read.hasRef) {
            const std::string why = std::isfinite(value) ? RefProblem(value) : "No reference impedance.";
            if (!why.empty()) read.error = AtLine(i, text, why);
            read.z0 = value;
            read.hasRef = true;
            ref = RoundRef(value);
        } else {
            if (inGroup == 0) first = i;
            group[inGroup++] = value;
            if (inGroup < 3) continue;
            inGroup = 0;
            double r, x;
            if (std::isfinite(group[0]) && FromGamma(group[1], group[2], r, x))
                read.rows.push_back(Scaled(group[0], r, x, ref));
            else
                ++read.skipped;
        }
    }
    if (read.error.empty() && inGroup > 0)
        read.error =
            AtLine(first, Trimmed(lines[first]),
                   "The last point is cut short: a point takes three lines (frequency, magnitude and "
                   "angle of the reflection).");
    return read;
}

SmithFileRead ReadSmithFile(const std::string& path, bool gam) {
    std::vector<std::string> lines;
    if (!LoadLines(path, 1, lines)) {
        // A file that is there and could not be read was named by the read.
        SmithFileRead failed;
        failed.said = FilExist(path);
        failed.error = failed.said ? "" : path + "\n\nis not there; nothing imported.";
        return failed;
    }
    SmithFileRead read = gam ? ReadGam(lines, RefImpedance) : ReadTouchstone(lines, RefImpedance);
    if (read.error.empty() && read.rows.empty() && read.skipped == 0) read.error = "It holds no data points.";
    if (!read.error.empty()) read.error = path + "\n\nis not imported, nothing changed:\n" + read.error;
    return read;
}

bool ImportSmith(const SmithFileRead& read, bool clear) {
    if (!read.error.empty()) MsgOut(read.error, platform::MbCritical);
    if (!read.error.empty() || read.said) return false;
    if (clear && !read.rows.empty()) NrSteps = SmithCnt = 0;
    const double id = NextSeriesId();
    const int src = SmithColumn();
    for (const SmithPoint& p : read.rows) {
        if (SmithCnt >= SmithCapacity()) {
            MaxExceeded(MaxFreqSteps, "Freq-steps", "Freq/eval steps");
            break;
        }
        ++SmithCnt;
        FreqTab.StepFreq[SmithCnt] = p.freq;
        FreqTab.ZRe(SmithCnt, src) = p.r;
        FreqTab.ZIm(SmithCnt, src) = p.x;
        FreqTab.Eff[SmithCnt] = id;
    }
    if (read.skipped > 0)
        MsgOut(FmtDbl(read.skipped) + " data point(s) skipped: a value is not a number or infinite" +
                   "\nwhere a number is needed.",
               platform::MbExclamation);
    if (read.hasRef && RoundRef(read.z0) != RefImpedance) {
        RefImpedance = RoundRef(read.z0);
        ChartReset = -1;
    }
    if (SweepSteps() == 0) TakeAsSweep();
    return true;
}

bool ImportSmith(const std::string& path, bool gam, bool clear) {
    return ImportSmith(ReadSmithFile(path, gam), clear);
}
