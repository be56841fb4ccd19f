/*
 * Keeps the symbols in parallel arrays, with a hash index from the lower-case, trimmed name to the
 * slot. A value text goes through UnitVal, which tells a plain number, a number with a unit and an
 * expression apart; AddSym then overwrites the slot SymFind gives or appends a new one. SymCnt
 * alone decides which slots count, so index entries are checked at lookup instead of being removed
 * when it drops. ResetSymTab has to run first, then ReadSymbols, then the deck's own symbols,
 * because SymPre is copied from SymCnt when ReadSymbols ends.
 */
#include "model/Symbols.h"

#include <array>
#include <unordered_map>
#include <utility>

#include "model/Parser.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Services.h"
#include "shell/lib/TextLines.h"

SymTable SymTab;
int SymCnt = 0;
int SymPre = 0;
int MaxSymbols = 64;

namespace {

// The capacity warning has been shown since the table last had room.
bool g_fullWarned = false;

// The slot each name (lower case, trimmed) was last stored in, so that a
// lookup costs the same for any number of symbols. An entry is a hint: it
// counts only while its slot is in use and still holds that name (SymCnt
// is lowered from outside to drop a deck's symbols).
std::unordered_map<std::string, int> g_slotOf;

// Changes ASCII letters only and passes other bytes through, so name matching does not depend on
// the locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Strips spaces only: a tab stays part of the text, so a name followed by a tab is a different
// key.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Slots 0..MaxSymbols exist even when the capacity was raised after Init.
void EnsureRoom() {
    const auto size = static_cast<std::size_t>(MaxSymbols) + 1;
    if (SymTab.Name.size() >= size) return;
    SymTab.Name.resize(size);
    SymTab.Val.resize(size);
    SymTab.IsLit.resize(size);
    SymTab.Lit.resize(size);
}

// Appends an entry; false (and nothing stored) when the table is full.
bool Append(const std::string& name, double value, int isLit, double lit) {
    // The name is not looked up here. AddSym does that before it calls; a repeated name would take
    // a second slot and the index would point to that one.
    if (SymCnt >= MaxSymbols) return false;
    EnsureRoom();
    ++SymCnt;
    SymTab.Name[SymCnt] = name;
    g_slotOf[Lower(Trim(name))] = SymCnt;
    SymTab.Val[SymCnt] = value;
    SymTab.IsLit[SymCnt] = isLit;
    // Without a literal the slot keeps its old Lit, so readers must test IsLit first.
    if (isLit) SymTab.Lit[SymCnt] = lit;
    return true;
}

void WarnFull() {
    if (g_fullWarned) return;
    g_fullWarned = true;
    MaxExceeded(MaxSymbols, "SYmbols", "symbols");
}

}  // namespace

double UnitFactor(const std::string& word) {
    static const std::array<std::pair<const char*, double>, 9> kUnits{{{"mm", 0.001},
                                                                       {"cm", 0.01},
                                                                       {"in", 0.0254},
                                                                       {"ft", 0.3048},
                                                                       {"uf", 1e-6},
                                                                       {"uh", 1e-6},
                                                                       {"nf", 1e-9},
                                                                       {"nh", 1e-9},
                                                                       {"pf", 1e-12}}};
    for (const auto& [unit, factor] : kUnits)
        if (word == unit) return factor;
    // 0 can mean "no unit" because every factor in the table is above 0.
    return 0;
}

std::vector<SyAssignment> SyAssignments(const std::string& rest) {
    constexpr int kMaxAssignments = 10;
    std::vector<SyAssignment> out;
    for (int k = 1; k <= kMaxAssignments; ++k) {
        const std::string assignment = GetFld(rest, -k, ",");
        if (assignment == "*") break;
        out.push_back({GetFld(assignment, 1, "="), GetFld(assignment, 2, "=")});
    }
    return out;
}

int UnitVal(const std::string& text, double& value) {
    // A number of 11 characters, such as 1234567.891, fails this test and ends as 0 below, so
    // AddSym evaluates it and does not mark it as a literal.
    if (IsNum(text) && text.size() <= 10) return -1;
    value = 0;
    const std::string t = Lower(Trim(text));
    const std::size_t n = text.size();
    // Twelve characters leave ten for the number and two for the suffix. The test on t keeps
    // t.size() - 2 from wrapping round when the text is mostly blanks.
    if (n <= 2 || n > 12 || t.size() < 2) return 0;
    const std::string number = t.substr(0, n - 2);
    if (!IsNum(number)) return 0;
    const double factor = UnitFactor(t.substr(t.size() - 2));
    if (factor == 0) return 0;
    // For "5.2mm" the number is "5.2" and the factor 0.001, so value becomes 0.0052.
    value = Val(number) * factor;
    return 1;
}

int SymFind(const std::string& name) {
    const std::string key = Lower(Trim(name));
    const auto found = g_slotOf.find(key);
    if (found == g_slotOf.end()) return 0;
    const int slot = found->second;
    // If SymCnt fell from 12 to 8, a name indexed at slot 10 fails the first test; once slot 10 is
    // in use again for another name, it fails the second.
    return slot <= SymCnt && Lower(Trim(SymTab.Name[slot])) == key ? slot : 0;
}

bool AddSym(const std::string& name, const std::string& text) {
    double value = 0;
    double lit = 0;
    const int kind = UnitVal(text, value);
    if (kind == -1) {
        value = Val(text);
        lit = value;
    } else if (kind == 1) {
        lit = Val(text.substr(0, text.size() - 2));
    } else {
        value = PARSER::Calc(text);
    }
    const int isLit = kind != 0 ? -1 : 0;
    // Looked up after the evaluation, so that entries the parser may have appended meanwhile are
    // seen. A redefinition keeps its slot and SymCnt, and therefore works in a full table too.
    if (const int slot = SymFind(name)) {
        if (EditorChoice == 3)
            platform::MsgBox("SYmbol '" + Upper(Trim(name)) +
                             "' defined twice or more, this is\nincompatible with currently selected "
                             "Nec-editor.\n\n(See Zemio help <F1-key> for more info.)");
        SymTab.IsLit[slot] = isLit;
        SymTab.Val[slot] = value;
        if (isLit) SymTab.Lit[slot] = lit;
        return true;
    }
    if (!Append(Trim(name), value, isLit, lit)) {
        WarnFull();
        return false;
    }
    g_fullWarned = false;
    return true;
}

// Unlike AddSym, a refusal here shows no warning; the caller has only the answer to go by.
bool AddParsedSym(const std::string& name) { return Append(Lower(name), 0, 0, 0); }

void ResetSymTab() {
    const auto size = static_cast<std::size_t>(MaxSymbols) + 1;
    SymTab.Name.assign(size, std::string());
    SymTab.Val.assign(size, 0.0);
    SymTab.IsLit.assign(size, 0);
    SymTab.Lit.assign(size, 0.0);
    // The index must go together with the names it points to.
    g_slotOf.clear();
    g_fullWarned = false;
}

void ReadSymbols(const std::string& path) {
    std::vector<std::string> lines;
    if (LoadLines(path, -1, lines))
        for (const std::string& line : lines) {
            if (line.empty() || line[0] == '!') continue;
            const std::string value = Trim(GetFld(line, -2, "="));
            if (value.empty() || value == "*") continue;
            const std::string name = GetFld(line, -1, "=");
            AddSym(name, value);
            // Predefined symbols are never offered to the optimizer.
            if (const int slot = SymFind(name)) SymTab.IsLit[slot] = 0;
        }
    // Also reached when the file could not be loaded. Whatever is in the table now counts as
    // predefined, so no deck symbol may be stored before this.
    SymPre = SymCnt;
}
