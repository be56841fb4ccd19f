// The SY symbol table: names that a deck defines with SY cards (and the
// predefined ones of data/symbols.txt), their values in SI units and, for
// values written as a plain number or a number with a unit suffix, the
// number as written, which the optimizer varies.
#pragma once
#include <string>
#include <vector>

// Slots 0..MaxSymbols, slot 0 unused; entries in use at 1..SymCnt. A lookup
// takes the lowest slot whose name matches without regard to case.
struct SymTable {
    std::vector<std::string> Name;  // as first written, trimmed (lower case when the parser made it)
    std::vector<double> Val;        // value in SI units, unit factor applied
    std::vector<int> IsLit;         // -1: defined by a number or a number with a unit suffix
    std::vector<double> Lit;        // that number as written (5.2 for 5.2mm), while IsLit is set
};

extern SymTable SymTab;
extern int SymCnt;      // entries in use
extern int SymPre;      // predefined entries, always slots 1..SymPre
extern int MaxSymbols;  // capacity, setting MXSY (default 64)

// Classifies a value text. -1: a plain number of at most 10 characters
// (value untouched: the caller takes the text's own number); 1: a number
// with one of the unit suffixes mm, cm, in, ft, uf, uh, nf, nh, pf (value =
// number x factor); 0: anything else (value = 0: evaluate it as an
// expression).
int UnitVal(const std::string& text, double& value);

// Stores (or replaces in place) the symbol name with the value of text: a
// number, a number with a unit suffix, or an expression. False when the table
// is full and nothing was stored; the capacity warning is shown the first
// time an addition is refused.
bool AddSym(const std::string& name, const std::string& text);

// Slot of the symbol of that name (without regard to case), 0 when none.
int SymFind(const std::string& name);

// The factor of a unit suffix (mm, cm, in, ft, uf, uh, nf, nh, pf; lower
// case), 0 for any other word.
double UnitFactor(const std::string& word);

// The assignments of an SY card, its text after the card name: up to ten
// "name=text" split at ",", each as its name and its defining text.
struct SyAssignment {
    std::string name, text;
};
std::vector<SyAssignment> SyAssignments(const std::string& rest);

// For the parser: appends an undefined name (lower case) with the value 0,
// not a literal; false when the table is full.
bool AddParsedSym(const std::string& name);

// For PARSER::Init: sizes the table afresh to slots 0..MaxSymbols, all empty.
void ResetSymTab();

// Reads the predefined symbols, one "name = value" a line ("!" at the start
// of a line, and "'" or "!" later in it, begin a comment), stores each with
// AddSym as not a literal and sets SymPre. A missing file is reported and
// leaves no predefined symbols. Call after PARSER::Init.
void ReadSymbols(const std::string& path);
