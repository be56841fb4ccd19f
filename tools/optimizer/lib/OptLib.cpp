/*
 * Writes the antenna decks an optimizer run feeds to the engine, scores what comes back and lays
 * out the log and plot text. A reference deck is made once from the user's deck; trial decks are
 * then copies of it with new numbers in the SY lines. After the engine has run, results are read
 * from the frequency table, folded over the steps into one value per goal and weighed against a
 * reference. The deck and scoring parts read program-wide settings such as the mode, the frequency
 * and the goal table, and some deck steps also change them, so these must be set beforehand. Goals
 * and variables are numbered from 1.
 */
#include "tools/optimizer/lib/OptLib.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cards.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"

// Entries 1 to 7 belong to the seven goals. Entry 8 of the ranges replaces that of goal 2 while
// fieldGain is set; the target and aggregation are still those of goal 2.
OptGoalTable OptGoals;

namespace {

constexpr const char* kForwardTag = "CM forw:";
// Good-enough values from here up count as not set; ResetOptGoals fills in 100000 for that.
constexpr double kNoLimit = 99999;

std::string Upper2(const std::string& line) {
    std::string name = line.substr(0, 2);
    // Through unsigned char, because toupper is undefined for negative values other than EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Nearest integer, halves to even, held to the int range.
int RoundEven(double x) {
    return static_cast<int>(std::clamp(std::nearbyint(x), -2147483647.0, 2147483647.0));
}

std::string FrCard(int steps, double start, double step) {
    return Card4I("FR", 0, steps, 0, 0, start, step, 0, 0, 0, 0, " ");
}

// The FR card of the reference deck: the sweep, or the chosen single
// frequency when it lies 1 % or more from the deck's.
void FrRule(const std::string& line, std::vector<std::string>& out) {
    if (GenMode == 3) {
        const double step = GridXYZ[2];
        // Rounding absorbs the error of the quotient: 14 to 14.35 by 0.05 gives 8 steps even if
        // the division comes out just below 7. A step of 0 makes a single frequency.
        const int n = step != 0 ? RoundEven((GridXYZ[1] - GridXYZ[0]) / step + 1) : 1;
        out.push_back(FrCard(n, GridXYZ[0], step));
    } else if (Freq / 100 > std::fabs(GridXYZ[3] - Freq)) {
        out.push_back(line);
    } else {
        // The global is changed along with the card, so code that reads it later works with the
        // frequency the engine is given.
        Freq = GridXYZ[3];
        out.push_back(FrCard(1, Freq, 0));
    }
    if (GenMode == 14) {
        // XQ has the engine compute the first frequency before the second FR card sets up the 30
        // steps from 1 to 30.
        out.push_back("XQ");
        out.push_back(FrCard(30, 1, 1));
    }
}

// The ground values of a Sommerfeld ground for a sweep. The card itself is
// copied: the engine here computes the ground at every frequency, and a
// negated conductivity would ask it for another ground.
void GroundRule(const std::string& line) {
    if (GndType != 2 || std::abs(EngineNo) != 1 || (GenMode != 3 && GenMode != 14)) return;
    NRadl = RoundEven(Val(GetFld(line, -3, "")));
    Epsr = Val(GetFld(line, -6, ""));
    Sig = Val(GetFld(line, -7, ""));
    RadLen = Val(GetFld(line, -8, ""));
    RadRad = Val(GetFld(line, -9, ""));
}

std::string PatternCard(const RefPattern& pattern) {
    if (GenMode == 13) {
        // Azimuth is stepped down 359 degrees from here, so the start is lifted by a full turn to
        // keep the angles positive: 10 becomes 370 and ends at 11.
        const double phi0 = FwdPhi < 360 ? FwdPhi + 360 : FwdPhi;
        return Card4I("RP", PatKind, 91, 360, 1000, 90, phi0, -1, -1, 0, 0, " ");
    }
    if (GenMode == 14) {
        // The offset is left behind in GridXYZ[1], the element FrRule reads as the end of a sweep
        // in mode 3.
        GridXYZ[1] = Val(GetFld(ItsSet, -7, ",")) - Val(GetFld(ItsXmt, -5, ","));
        return Card4I("RP", PatKind, 91, 1, 1000, 90, FwdPhi + GridXYZ[1], -1, 0, 0, 0, " ");
    }
    if (pattern.want) return MakeRP(pattern.option, pattern.xnda, PatDist, 0, " ");
    // An empty string tells RefDeck to add no pattern card.
    return {};
}

}  // namespace

void ResetOptGoals() {
    OptGoalTable& g = OptGoals;
    g = OptGoalTable{};
    // 9999 and -9999 are markers that GoalTarget replaces by the upper or lower end of the goal's
    // range. Target 5 is the reference impedance at the time of this call; a later change of the
    // impedance does not reach it.
    g.FomTarget = {0, -9999, 9999, 9999, 9999, static_cast<double>(RefImpedance), -9999, 9999};
    g.RangeMin = {0, 1, -99, -99, -99, 0, 0, 0, 0};
    g.RangeMax = {0, 200, 99, 99, 99, 9999, 9999, 100, 9999};
    g.GoodEnough.fill(100000);
}

std::vector<std::string> RefDeck(const std::vector<std::string>& deck, const RefPattern& pattern) {
    std::vector<std::string> out;
    for (const std::string& line : deck) {
        const std::string name = Upper2(line);
        // The deck is cut at its first output or end card, and whatever follows is dropped,
        // because the program adds its own requests.
        if (name == "RP" || name == "XQ" || name == "NE" || name == "NH" || name == "EN") break;
        // The deck's PT and PQ cards give way to the ones added below. An old direction line is
        // dropped so that preparing a prepared deck does not pile them up.
        if (name == "PT" || name == "PQ" || StartsWith(line, kForwardTag)) continue;
        // The direction line goes in just before the CE card, which is itself still copied further
        // down.
        if (name == "CE")
            out.push_back(std::string(kForwardTag) + Str(FwdThe) + "," + Str(FwdPhi) +
                          " ; back:" + Str(BackThe) + "," + Str(BackPhi));
        if (name == "GN") GroundRule(line);
        if (name == "FR")
            FrRule(line, out);
        else
            out.push_back(line);
    }
    out.push_back("PQ -1");
    out.push_back("PT -1");
    // The pattern card comes last because it starts the computation, and cards after it would not
    // apply to that run.
    if (std::string rp = PatternCard(pattern); !rp.empty()) out.push_back(std::move(rp));
    return out;
}

bool ModiRP(const std::string& source, const std::string& reference, const RefPattern& pattern) {
    std::vector<std::string> deck;
    // A source that cannot be loaded leaves the reference file untouched.
    if (!LoadLines(source, 1, deck)) return false;
    return SaveLines(reference, RefDeck(deck, pattern));
}

// Expects a trimmed assignment, since the unit is cut from its very end.
void SplitUnit(const std::string& assignment, std::string& number, std::string& unit) {
    const auto eq = assignment.find('=');
    number = eq == std::string::npos ? std::string() : Trim(std::string_view(assignment).substr(eq + 1));
    unit.clear();
    // The value itself needs two characters, or the ending would take in the equals sign, as "=5"
    // in "h=5".
    if (assignment.size() < 2 || number.size() < 2) return;
    const std::string candidate = assignment.substr(assignment.size() - 2);
    double value = 0;
    // The ending is tested behind a plain 1, so the answer depends on the two letters and not on
    // the number before them. If "1ft" is accepted, "h=12.5ft" splits into 12.5 and ft.
    if (UnitVal("1" + candidate, value) == 1) {
        unit = candidate;
        number.resize(number.size() - 2);
    }
}

std::string RewriteSY(const std::string& line, const std::vector<std::string>& names,
                      const std::vector<double>& values, int count, int which, std::string* varText) {
    std::string body = line;
    int pad = -1;
    std::string comment;
    // The comment is set aside first so that commas in it do not split assignments; AddComm puts
    // it back at the end.
    SplitComm(body, pad, comment);
    std::string out = "SY";
    bool first = true;
    // This view points into body, which must therefore stay unchanged until the loop is done.
    std::string_view rest = std::string_view(body).substr(std::min<std::size_t>(2, body.size()));
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string assignment = Trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (assignment.empty()) continue;
        const std::string name = assignment.substr(0, assignment.find('='));
        for (int j = 1; j <= count; ++j) {
            // A which of -1 rewrites all listed variables, another value just that one. Names are
            // compared exactly, including case, and an assignment that matches none is kept as it
            // is.
            if ((which != -1 && which != j) || names[j] != name) continue;
            std::string number, unit;
            SplitUnit(assignment, number, unit);
            // The old unit is put back behind the new number, so values are taken in the
            // variable's own unit: h at 12.5 turns "h=10ft" into "h=12.5ft" if ft is a known unit.
            assignment = name + "=" + FmtNum(values[j], 8) + unit;
            if (varText) *varText = assignment;
            break;
        }
        out += first ? " " : ", ";
        out += assignment;
        first = false;
    }
    AddComm(out, pad, comment);
    return out;
}

// Starts from the reference deck for each trial rather than from the last working deck, so with
// two different paths no trial builds on the numbers of another.
bool ModiSY(const std::string& reference, const std::string& working, const std::vector<std::string>& names,
            const std::vector<double>& values, int count, int which, std::string* varText) {
    std::vector<std::string> deck;
    if (!LoadLines(reference, 1, deck)) return false;
    for (std::string& line : deck)
        if (Upper2(line) == "SY") line = RewriteSY(line, names, values, count, which, varText);
    return SaveLines(working, deck);
}

double GetAval(int k, int s) {
    switch (k) {
        case 1:
            return CalcSwr(RefImpedance, FreqTab.ZRe(s, SrcSel), FreqTab.ZIm(s, SrcSel));
        case 2:
            // The floor equals the lower end of the default gain range, so a very deep null cannot
            // fall outside it.
            return std::max(-99.0, FreqTab.Fwd[s]);
        case 3:
            return std::max(-99.0, FreqTab.FBRatio[s]);
        case 4:
            return std::max(-99.0, FreqTab.FRRatio[s]);
        case 5:
            return FreqTab.ZRe(s, SrcSel);
        case 6:
            return FreqTab.ZIm(s, SrcSel);
        case 7:
            return FreqTab.Eff[s];
        default:
            platform::MsgBox("GetAval: wrong FOM index", platform::MbCritical);
            return 0;
    }
}

double GoalTarget(int k) {
    const int j = OptGoals.fieldGain && k == 2 ? 8 : k;
    // The target is stored under k even when the range comes from entry 8, so with fieldGain the
    // marker 9999 on goal 2 yields 9999 by default instead of 99.
    const double t = OptGoals.FomTarget[k];
    if (t == 9999) return OptGoals.RangeMax[j];
    if (t == -9999) return OptGoals.RangeMin[j];
    return t;
}

double GetNval(int k, int first, int last, double& shown) {
    double v = GetAval(k, first);
    // Starts at 2 because first already supplied a value. A last of 0 or 1 skips the loop, which
    // leaves the single step named by first.
    for (int s = 2; s <= last; ++s) {
        const double w = GetAval(k, s);
        switch (OptGoals.FomAggr[k]) {
            case 2:
                v = std::max(v, w);
                break;
            case 1:
                v = std::min(v, w);
                break;
            default:
                v += w;
                break;
        }
    }
    if (OptGoals.FomAggr[k] == 0 && last > 1) v /= last;
    // The caller gets the true figure to show before the good-enough limit alters the one that is
    // scored.
    shown = v;
    const double enough = OptGoals.GoodEnough[k];
    if (enough >= kNoLimit) return v;
    // Closer to the target than the good-enough value earns nothing more.
    const double t = GoalTarget(k);
    // With target 1 and good-enough 1.5, an SWR of 1.2 is returned as 1.5, so the search gains
    // nothing by improving it further at the cost of other goals.
    return std::fabs(v - t) <= std::fabs(enough - t) ? enough : v;
}

double ScoreFom(const std::array<double, 8>& weights, const std::array<double, 8>& reference,
                std::array<double, 8>& values, std::array<double, 8>& shown, bool compute) {
    double score = 0;
    for (int k = 1; k <= 7; ++k) {
        int first = NrSteps > 0 ? 1 : 0;
        int last = NrSteps;
        // From mode 1 on just the step numbered NrSteps is judged; last = 0 keeps GetNval from
        // aggregating.
        if (OptMode >= 1) {
            first = NrSteps;
            last = 0;
        }
        // Computed ahead of the weight test so that goals without weight still have a value to
        // display.
        if (compute) values[k] = GetNval(k, first, last, shown[k]);
        if (weights[k] <= 0) continue;
        const int j = OptGoals.fieldGain && k == 2 ? 8 : k;
        const double t = GoalTarget(k);
        double range = OptGoals.RangeMax[j] - OptGoals.RangeMin[j];
        // A target outside the range widens it to reach that target, which keeps the distances in
        // proportion.
        if (t > OptGoals.RangeMax[j]) range = t - OptGoals.RangeMin[j];
        if (t < OptGoals.RangeMin[j]) range = OptGoals.RangeMax[j] - t;
        // A range of no width scores only the target itself.
        auto distance = [&](double x) {
            const double d = std::fabs(x - t);
            return range > 0 ? std::min(9999.0, d * 9999 / range) : (d == 0 ? 0.0 : 9999.0);
        };
        // Distances are capped at 9999, so a is at least 1 and the division below cannot be by
        // zero.
        const double a = 10000 - distance(reference[k]);
        const double b = 10000 - distance(values[k]);
        // Mode -1 scores the closeness itself, the other modes its relative gain over the
        // reference. Target 1 on the range 1..200, reference 3 and value 2 give a = 9899.5 and b =
        // 9949.7, so a weight of 100 adds about 0.51.
        score += OptMode == -1 ? b * weights[k] : (b - a) * weights[k] / a;
    }
    return score;
}

std::string RowLabel(int genCount, int n, int flag) {
    return FmtDbl(genCount, "##0") + "-" + FmtDbl(n, "##0") + (flag == 1 ? " (f)" : "");
}

void OptRows::Add(int genCount, int flag, int n, const std::vector<double>& values, int count,
                  const std::string& text) {
    // Flag -1 overwrites the latest row, except while the list holds fewer than two, so the first
    // row survives.
    if (flag == -1 && m_rows.size() + 1 > 2) m_rows.pop_back();
    std::string row;
    if (count > 0) {
        row = RowLabel(genCount, n, flag);
        // A cell whose value the list lacks stays empty: the row keeps its
        // columns and nothing past the list is read. A value reads within a
        // twentieth of itself however large ("-1.2e29", not "-1.e29").
        for (int i = 1; i <= count; ++i)
            row += "\t" +
                   (static_cast<std::size_t>(i) < values.size() ? FmtNumNear(values[i], 6) : std::string());
    }
    // Older rows are cut down to the newest 100 before the push, so the list levels off at 101.
    if (m_rows.size() + 1 > 100) m_rows.erase(m_rows.begin() + static_cast<long>(m_rows.size() - 100));
    m_rows.push_back(row + "\t" + text);
}

std::string LogHeader(bool optimize, const std::vector<std::string>& names, int count) {
    std::string header = "Run     SWR     Gain    F/B     F/R     R-a     X-a     Eff.    ";
    if (optimize) header += "%Res.   %Stp  ";
    // Names are cut to the width of a value column, six characters and two blanks, to stay above
    // their numbers.
    for (int j = 1; j <= count; ++j) header += PadRight(names[j].substr(0, 8), 8);
    return header;
}

std::vector<std::string> LogRow(int mode, int genCount, int p, int n, const std::vector<double>& vars,
                                int count, const std::array<double, 8>& goals, const std::string& text) {
    std::string line;
    if (mode == -1) {
        // Two columns of 8 here match the Run and Rank columns of EvolverLogHeader.
        line = PadRight(PadRight(FmtDbl(genCount, "##0") + "-" + FmtDbl(n, "##0"), 8) + FmtDbl(p, "##0"), 16);
    } else if (!text.empty() && n == 1) {
        line = PadRight(FmtDbl(genCount, "##0") + "   ", 8);
    } else {
        line = PadRight(RowLabel(genCount, n, p), 8);
    }
    const bool sensitivity = text.empty() && mode == 0;
    if (sensitivity) {
        // Blanks stand in for the two percent columns (14) and the seven goals (7 times 8), so the
        // variables stay under their headings.
        line += std::string(14 + 8 * 7, ' ');
    } else {
        for (int k = 1; k <= 7; ++k) line += FmtNumR(goals[k], 6) + "  ";
    }
    if (!text.empty()) line += text + "\t";
    // The sign of count is ignored; its size gives the number of variables.
    for (int j = 1; j <= std::abs(count); ++j) line += FmtNumR(vars[j], 6) + "  ";
    std::vector<std::string> lines{line};
    if (sensitivity) lines.emplace_back();
    return lines;
}

PlotData PlotFilter(const std::vector<std::string>& log) {
    PlotData data;
    for (const std::string& line : log) {
        // The kind is set by header lines and holds for the lines after them, so the log must be
        // read in order.
        if (line.find("Res") != std::string::npos) data.kind = 0;
        if (StartsWith(line, "Sel")) data.kind = -1;
        const int d = !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) ? line[0] - '0' : 0;
        int m = 0;
        // The dash is sought in the label column alone, so a minus sign in a later value is not
        // taken for it. "3-12" gives d = 3 and m = 12; the clamp keeps the cast to int defined.
        if (const auto dash = line.substr(0, 8).find('-'); dash != std::string::npos)
            m = static_cast<int>(std::clamp(Val(line.substr(dash + 1, 3)), -1e6, 1e6));
        // Outside kind -1 a row must begin with a digit from 1 to 9 and not be number 1 of its
        // run; a label without a dash has m = 0 and is kept.
        const bool copy = data.kind == -1 ? m > 0 : d > 0 && m != 1;
        if (!copy) continue;
        // A forced-direction mark stays with its label, so that the columns
        // of every line are the same.
        std::string kept = line;
        // Removing the one blank turns "3-12 (f)" into "3-12(f)", a single column for a plotter
        // that splits at blanks.
        if (const auto mark = kept.find(" (f)"); mark != std::string::npos && mark < 8) kept.erase(mark, 1);
        data.lines.push_back(std::move(kept));
    }
    return data;
}

std::string PlotItem(int kind, int x, int y, int k, const std::string& caption) {
    // The number of columns ahead of the variables: label, rank and seven goals make 9, label,
    // goals and two percentages 10, label and goals 8. For kind -1, x = 1, y = 0 and k = 2 the
    // columns are 10:4.
    const int offset = kind == -1 ? 9 : kind == 0 ? 10 : 8;
    const int goal = kind == -1 ? k + 2 : k + 1;
    std::string item = "'plot/Plot.txt' using ";
    if (x > 0) item += std::to_string(x + offset);
    if (y > 0) item += ":" + std::to_string(y + offset);
    return item + ":" + std::to_string(goal) + " ti '" + caption + "'";
}

std::vector<std::string> MergeDeck(const std::vector<std::string>& model,
                                   const std::vector<std::string>& source) {
    std::vector<const std::string*> symbols;
    for (const std::string& line : source)
        if (Upper2(line) == "SY") symbols.push_back(&line);
    std::vector<std::string> out;
    std::size_t next = 0;
    for (const std::string& line : model) {
        if (StartsWith(line, kForwardTag)) continue;
        // SY lines are replaced by position, not by name. If the source has fewer, the model's
        // remaining ones stay; if it has more, the surplus is dropped.
        if (Upper2(line) == "SY" && next < symbols.size())
            out.push_back(*symbols[next++]);
        else
            out.push_back(line);
    }
    return out;
}

namespace {
// n with at least width digits.
std::string Digits(int n, std::size_t width) {
    std::string text = std::to_string(n);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}
}  // namespace

std::string KeptDeckPrefix(const std::string& name, int generation) {
    return name + "_" + Digits(generation, 3) + "-";
}

std::string WorkingDeckName(const std::string& name, int chromosome) {
    return name + "-" + Digits(chromosome, 2);
}

// Zero padding keeps names in numeric order when sorted as text: "dip", 7 and 3 give
// "dip_007-03.nec".
std::string KeptDeckName(const std::string& name, int generation, int chromosome) {
    return KeptDeckPrefix(name, generation) + Digits(chromosome, 2) + ".nec";
}

std::string EvolverLogHeader(const std::vector<std::string>& names, int count) {
    // The first 8 characters dropped are the shared header's own Run column.
    return "Run     Rank    " + LogHeader(false, names, count).substr(8);
}

std::vector<std::string> EvolverSummary(const std::vector<std::array<double, 8>>& goals, int n) {
    std::string average = "Average :" + std::string(7, ' ');
    std::string optimum = "Optimum :" + std::string(7, ' ');
    for (int k = 1; k <= 7; ++k) {
        double sum = 0, bestScore = 0;
        int best = 0;
        std::array<double, 8> weight{}, value{};
        // A single weight makes ScoreFom judge one goal at a time, so the optimum line can combine
        // values from different chromosomes.
        weight[k] = 100;
        for (int u = 1; u <= n; ++u) {
            sum += goals[u][k];
            value[k] = goals[u][k];
            // With compute false ScoreFom writes to neither array, so value can serve as both. In
            // mode -1 the reference has no effect and scores are positive, so some chromosome is
            // chosen.
            const double score = ScoreFom(weight, weight, value, value, false);
            if (score > bestScore) bestScore = score, best = u;
        }
        // n must be at least 1 for the average to be a number.
        average += FmtNumR(sum / n, 5) + "   ";
        optimum += FmtNumR(best != 0 ? goals[best][k] : 0, 5) + "   ";
    }
    return {std::string(69, '-'), average, optimum, " "};
}

std::string ProcessingTime(double seconds) {
    // Rounding before the split makes 59.6 seconds "01:00" and not "00:60". Minutes run on past
    // 59: 3725 seconds give "62:05".
    const long whole = std::lround(std::max(0.0, seconds));
    return Digits(static_cast<int>(whole / 60), 2) + ":" + Digits(static_cast<int>(whole % 60), 2);
}

bool TagHides(const std::string& tag, int fn, int opt) {
    // For fn 3 and opt 2 a tag matches if it contains "32", or "3*", which covers the options of
    // fn 3 as a whole.
    const std::string code = std::to_string(fn) + std::to_string(opt);
    return tag.find(code) != std::string::npos || tag.find(std::to_string(fn) + "*") != std::string::npos;
}
