// The expression evaluator of deck values: numbers, SY symbols, unit words
// (mm, cm, in or ", ft or ', uf, uh, nf, nh, pf), the operators of the
// deck's expression language with their precedence, and built-in functions
// whose angles are degrees. One evaluation at a time: the state is
// module-level and the evaluator never calls back into its callers.
#pragma once
#include <functional>
#include <string>

namespace PARSER {

// -1 from the first error of an evaluation until the next one starts.
extern int ParseErr;
// Failed evaluations and undefined names since the last reset (each SY
// pre-processing run resets it); the capped messages stop at 8.
extern int ParseMsgCnt;

// Empties the symbol table and sizes it afresh to 0..MaxSymbols; also clears
// the optimizer's variable count OptNVar.
void Init();

// The value of an expression text (lower-cased first); 0 when it failed.
double Calc(const std::string& text);

// Evaluates the whole text; true when it was read to its end without error.
// value receives the result in either case.
bool Eval(const std::string& text, double& value);

// Whether text reads as a deck value: a number, or an expression of
// numbers, names (symbols, unit words), operators and functions. Only its
// form is judged: a name need not be defined and no value is worked out,
// so nothing is shown and the symbol table and ParseErr stay as they were.
// A number must be a whole plain one ("0.450.5", "." and "1e" are none).
bool Readable(const std::string& text);

// Evaluates the whole text as Eval does, apart from the program's state:
// nothing is shown, no name is added to the symbol table, and ParseErr,
// ParseMsgCnt and the rnd sequence are as they were after it. A name other
// than a unit word takes the value that names gives it. False when the
// evaluation failed (a syntax error, an overflow, a division by zero).
bool EvalApart(const std::string& text, const std::function<double(const std::string&)>& names,
               double& value);

// The first name of text (lower case, as the parser reads it) that is no
// unit word ("mm", "ft", "'", ...) and that known does not answer for; ""
// when there is none. Only the form is read, as by Readable: nothing is
// shown and the symbol table stays as it was.
std::string UnknownName(const std::string& text, const std::function<bool(const std::string&)>& known);

// Evaluates from the current token while the operators bind at least as
// tightly as level (1..12).
double Expr(int level);

// Reads the next token from the rest of the text.
void NextTok();

// Requires the current token to be of the given kind, then reads the next
// token whether or not it was.
void Expect(const std::string& kind);

// The value of a unit word or symbol; an undefined name is added to the
// table with the value 0 (and reported, up to the message cap).
double GetCon(const std::string& name);

// One of the built-in functions abs, atn, cos, exp, fix, int, log, log10,
// rnd, sgn, sin, sqr, tan (angles in degrees).
double Func(const std::string& name, double x);

}  // namespace PARSER
