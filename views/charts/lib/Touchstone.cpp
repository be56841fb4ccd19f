#include "views/charts/lib/Touchstone.h"

#include <algorithm>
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

std::string Signed(double v, int width) { return (v < 0 ? "-" : " ") + FmtNumR(std::abs(v), width); }

// The data form, the factor to MHz and the reference of an option line.
struct Options {
    int format = kNone;
    double factor = 1;
    double z0 = 0;
};

void ReadOptionLine(std::string_view line, Options& options) {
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
        else if (token == "R")
            z0 = Val(GetFld(rest, -(i + 1), ""));
    }
    options.factor = factor;
    options.z0 = z0;
    const std::string key = parameter + " " + form;
    for (int f = kZRI; f <= kSDB; ++f)
        if (key == kKeys[f]) options.format = f;
    if (key == "S RI") options.format = kSRI;
}

// A data value: a number, or "inf", "infinity" and "nan" with an optional
// sign in any case, as other writers put them (a perfect match is -inf dB).
double DataValue(const std::string& field) {
    const std::string text = Upper(Trimmed(field));
    const bool negative = !text.empty() && text[0] == '-';
    const std::string word = !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
    if (word == "INF" || word == "INFINITY")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (word == "NAN") return std::numeric_limits<double>::quiet_NaN();
    return Val(text);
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

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    const int n = platform::FreeFile();
    if (OpenF(n, path, 1) != -1) return false;
    std::string line;
    while (platform::LineInput(n, line)) lines.push_back(line);
    platform::CloseFile(n);
    return true;
}

// The new series id: one below the last added row's, -2 after the sweep or
// hand-added points, -1 into an empty table.
double NextSeriesId() {
    if (SmithCnt <= 0) return -1;
    double m = std::nearbyint(FreqTab.Eff[SmithCnt]);
    if (m >= 0) m = -1;
    return m - 1;
}

// Once the sweep itself was replaced: its range, no gains, and the line
// chart told to rebuild.
void TakeAsSweep() {
    NrSteps = SmithCnt;
    SweepImported = true;
    FreqTab.FMin = 100000;
    FreqTab.FMax = -100000;
    for (int i = 1; i <= NrSteps; ++i) {
        FreqTab.FMin = std::min(FreqTab.FMin, FreqTab.StepFreq[i]);
        FreqTab.FMax = std::max(FreqTab.FMax, FreqTab.StepFreq[i]);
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
            va = m > 0 ? std::max(20 * std::log10(m), kMatchDb) : kMatchDb;
        }
        lines.push_back(FmtDbl(rows[i].freq) + " " + FmtNumR(va, 5) + " " + FmtNumR(vb, 5));
    }
    if (form == kSmithGamForm) lines.push_back("");
    return lines;
}

std::string ExportSmith(int form) {
    const std::string name = SmithExportName(form, ModelName);
    if (!SaveLines(RootDir + name, SmithExportLines(form, SmithRows(), RefImpedance))) return {};
    return name;
}

SmithFileRead ReadTouchstone(const std::vector<std::string>& lines, int z0) {
    SmithFileRead read;
    Options options;
    double ref = z0;
    for (const std::string& line : lines) {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '!') continue;
        if (text[0] == '#') {
            ReadOptionLine(text, options);
            read.z0 = options.z0;
            read.hasRef = true;
            ref = RoundRef(read.z0);
            continue;
        }
        if (options.format == kNone) {
            read.notTouchstone = true;
            break;
        }
        double r, x;
        const double freq = DataValue(GetFld(text, -1, ""));
        if (!std::isfinite(freq) ||
            !ToZ(options.format, DataValue(GetFld(text, -2, "")), DataValue(GetFld(text, -3, "")), r, x)) {
            ++read.skipped;
            continue;
        }
        read.rows.push_back(Scaled(freq * options.factor, r, x, ref));
    }
    return read;
}

SmithFileRead ReadGam(const std::vector<std::string>& lines, int z0) {
    SmithFileRead read;
    double ref = z0;
    bool haveRef = false;
    double group[3] = {0, 0, 0};
    int inGroup = 0;
    for (const std::string& line : lines) {
        const std::string text = Trimmed(line);
        if (text.empty()) continue;
        if (!haveRef) {
            read.z0 = Val(text);
            read.hasRef = haveRef = true;
            ref = RoundRef(read.z0);
            continue;
        }
        group[inGroup++] = DataValue(text);
        if (inGroup < 3) continue;
        inGroup = 0;
        double r, x;
        if (!std::isfinite(group[0]) || !FromGamma(group[1], group[2], r, x)) {
            ++read.skipped;
            continue;
        }
        read.rows.push_back(Scaled(group[0], r, x, ref));
    }
    return read;
}

bool ImportSmith(const std::string& path, bool gam, bool clear) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return false;
    const SmithFileRead read = gam ? ReadGam(lines, RefImpedance) : ReadTouchstone(lines, RefImpedance);
    const bool refGiven = read.hasRef;
    if (refGiven && (RoundRef(read.z0) < kMinRefImpedance || RoundRef(read.z0) > kMaxRefImpedance)) {
        MsgOut("Reference impedance " + FmtDbl(read.z0) + " not in the range 1 to 32767 ohm," +
                   "\nnothing imported.",
               platform::MbExclamation);
        return false;
    }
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
    if (read.notTouchstone) MsgOut("File not in touchstone format.", platform::MbCritical);
    if (refGiven && RoundRef(read.z0) != RefImpedance) {
        RefImpedance = RoundRef(read.z0);
        ChartReset = -1;
    }
    if (SweepSteps() == 0) TakeAsSweep();
    return true;
}
