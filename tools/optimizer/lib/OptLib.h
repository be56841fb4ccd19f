// The optimizer's window-free parts: the decks of an evaluation (reference
// deck, working deck with new SY values, the merge of "Update NEC-file"),
// the goal values and the score, the rows of the result grids and the lines
// of Optimizer.log, the filter that picks the log's data lines for a plot,
// and the tag rule that shows and hides the window's controls.
//
// Lists indexed by goal hold eight entries, [1..7] the goals SWR, Gain,
// F/B, F/R, R-in, X-in, efficiency ([0] unused); lists of variables hold
// [1..n].
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/PrepDeck.h"
#include "run/Results.h"

// The goal table. FomTarget: -9999 minimise, 9999 maximise, anything else
// the target itself. GoodEnough: 99999 or more means no limit. FomAggr: how
// a goal is taken over the steps of a sweep, 0 average, 1 minimum, 2
// maximum. RangeMin/RangeMax: the scoring range, [8] for goal 2 when it
// measures field strength.
struct OptGoalTable {
    std::array<double, 8> FomTarget{};
    std::array<double, 8> GoodEnough{};
    std::array<int, 8> FomAggr{};
    std::array<double, 9> RangeMin{}, RangeMax{};
    // Goal 2 measures field strength (surface wave, or gain column E-Theta
    // or E-Phi): it is scored on range [8].
    bool fieldGain = false;
};
extern OptGoalTable OptGoals;
// The start values: targets, ranges, no good-enough limit, averages; the
// R-in target is RefImpedance.
void ResetOptGoals();

// Development of the working decks.
// The pattern card the reference deck asks for when a pattern goal is
// weighted: the option of MakeRP (0 whole grid, 1 horizontal, 2 vertical
// cut) and the XNDA field.
struct RefPattern {
    bool want = false;
    int option = 0;
    int xnda = 1000;
};
// The reference deck: the source deck's cards for the evaluation (see the
// implementation). False, with nothing written, when the source deck cannot
// be read or the reference deck not written. Changes Freq when the chosen
// single frequency (GridXYZ[3]) lies 1 % or more from the deck's.
bool ModiRP(const std::string& source, const std::string& reference, const RefPattern& pattern);
// The same on lines (for tests and the fuzz target).
std::vector<std::string> RefDeck(const std::vector<std::string>& deck, const RefPattern& pattern);

// The SY line with the selected variables' assignments rewritten: names[j]
// = values[j] for j = 1..count, only j = which when which > 0. varText
// receives "name=value+unit" of the last assignment rewritten.
std::string RewriteSY(const std::string& line, const std::vector<std::string>& names,
                      const std::vector<double>& values, int count, int which,
                      std::string* varText = nullptr);
// The working deck: the reference deck with every SY line rewritten. False
// when either deck cannot be read or written.
bool ModiSY(const std::string& reference, const std::string& working, const std::vector<std::string>& names,
            const std::vector<double>& values, int count, int which, std::string* varText = nullptr);
// An assignment "name=value" split into the value text and a unit suffix
// (cm, mm, in, ft, uf, uh, nf, nh, pf) that the value ends in; the unit is
// empty when there is none.
void SplitUnit(const std::string& assignment, std::string& number, std::string& unit);

// Goal values and score.
// Goal k at frequency step s from the result tables (source SrcSel,
// reference impedance RefImpedance); 0 after a message for k outside 1..7.
double GetAval(int k, int s);
// Goal k over steps first..last (aggregated by FomAggr), then held at its
// good-enough value: a value no farther from the goal's target than the
// good-enough value counts as that value. shown receives the value before
// the limit.
double GetNval(int k, int first, int last, double& shown);
// The goal's target with minimise/maximise replaced by the range end.
double GoalTarget(int k);
// The score of the goal values against the reference values (Evolver,
// OptMode -1: the absolute fitness). With compute set, values and shown
// are first filled from the result tables over the run's steps.
double ScoreFom(const std::array<double, 8>& weights, const std::array<double, 8>& reference,
                std::array<double, 8>& values, std::array<double, 8>& shown, bool compute);

// Grid rows and log lines.
// The row label: GenCount "##0", "-", n "##0", " (f)" when flag is 1.
std::string RowLabel(int genCount, int n, int flag);

// The data rows of a result grid (header not included): at most 100, the
// oldest dropped first. Cells of a row are separated by TABs.
class OptRows {
public:
    // Appends a row of values[1..count] (1-based, as every table of the
    // optimizer; a value the list lacks gives an empty cell); flag -1
    // replaces the last row when there is one besides the first (empty)
    // data row.
    void Add(int genCount, int flag, int n, const std::vector<double>& values, int count,
             const std::string& text);
    const std::vector<std::string>& Rows() const { return m_rows; }
    void Clear() { m_rows.assign(1, ""); }

private:
    std::vector<std::string> m_rows{""};
};

// The log's header line of a run start: the goal columns, "%Res.   %Stp  "
// for the step optimizer, the variable names in 8 columns each.
std::string LogHeader(bool optimize, const std::vector<std::string>& names, int count);
// One data line of the log (OptMode as set by the window; mode -1 the
// Evolver). An empty text with OptMode 0 gives the sensitivity form,
// followed by an empty line (returned as a second line).
std::vector<std::string> LogRow(int mode, int genCount, int p, int n, const std::vector<double>& vars,
                                int count, const std::array<double, 8>& goals, const std::string& text);

// The log's kind for a plot: -1 Evolver, 0 Optimizer, 1 Sweeper/Conv-test;
// and its data lines.
struct PlotData {
    int kind = 1;
    std::vector<std::string> lines;
};
PlotData PlotFilter(const std::vector<std::string>& log);
// The gnuplot plot item for goal k (caption) against variable x (0 the
// line number) and, for a surface, y.
std::string PlotItem(int kind, int x, int y, int k, const std::string& caption);

// "Update NEC-file": the model deck with its k-th SY line replaced by the
// source deck's k-th SY line; "CM forw:" lines of the model are dropped,
// every other line is kept.
std::vector<std::string> MergeDeck(const std::vector<std::string>& model,
                                   const std::vector<std::string>& source);
// The prefix of the Evolver's kept deck of generation g: name_ggg-.
std::string KeptDeckPrefix(const std::string& name, int generation);
// The Evolver's working deck name of chromosome c (name-cc, no extension)
// and its kept deck of generation g (name_ggg-cc.nec).
std::string WorkingDeckName(const std::string& name, int chromosome);
std::string KeptDeckName(const std::string& name, int generation, int chromosome);

// The Evolver's log: the header line of the goal and variable columns, and
// the four lines after a generation's chromosome lines (a rule, the average
// and the optimum of each goal over the population, a line holding one
// blank). goals[1..n] hold each chromosome's seven goal values; the
// optimum of a goal is the value of the chromosome scoring highest on that
// goal alone (the first among equals).
std::string EvolverLogHeader(const std::vector<std::string>& names, int count);
std::vector<std::string> EvolverSummary(const std::vector<std::array<double, 8>>& goals, int n);
// "mm:ss" of an elapsed time in seconds.
std::string ProcessingTime(double seconds);

// The tag rule: whether a control tagged tag is hidden for function fn and
// option opt.
bool TagHides(const std::string& tag, int fn, int opt);

// The pattern column of the gain goal (1 Ver-gain, 2 Hor-gain, 3 Tot-gain or
// E-radial, 4 E-Theta, 5 E-Phi); 0 while the window is closed, which a run
// still inside its loop takes as the end.
inline int& GainCol = OptGainCol;
