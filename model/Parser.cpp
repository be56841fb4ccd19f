#include "model/Parser.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/Symbols.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Typed.h"
#include "shell/lib/Units.h"

namespace PARSER {

int ParseErr = 0;
int ParseMsgCnt = 0;

namespace {

// Messages that stop after this many failed evaluations and undefined names.
constexpr int kMsgCap = 8;
// Deepest nesting of brackets, signs and powers; deeper text is refused as a
// syntax error instead of exhausting the stack.
constexpr int kMaxDepth = 200;

std::string g_rest;     // the unparsed rest of the text
std::size_t g_pos = 0;  // read position in g_rest
std::string g_kind;     // kind of the current token ("num", "con", "fun", keyword, operator, "" at the end)
std::string g_tok;      // text of the current token
int g_depth = 0;        // Expr calls in progress
bool g_formOnly = false;  // Readable: only the text's form is judged
// EvalApart: where names get their values (set only while it runs).
const std::function<double(const std::string&)>* g_apartNames = nullptr;

void Message(const std::string& text) {
    if (!g_formOnly && !g_apartNames) MsgOut(text, platform::MbOkOnly, "");
}

// The first error of an evaluation sets ParseErr and shows its message;
// later ones are silent, so an evaluation reports at most one error. A
// value's failure (overflow, division by zero) is no fault of the form.
void Fail(const std::string& text, bool capped, bool ofForm = false) {
    if (ParseErr || (g_formOnly && !ofForm)) return;
    ParseErr = -1;
    if (!capped || ParseMsgCnt < kMsgCap) Message(text);
}

// The current token as a message shows it: a control byte or a byte of no
// character in sight.
std::string ShownTok() { return VisibleText(g_tok); }

void SyntaxError(bool capped) { Fail("Parser: Syntax error, token= '" + ShownTok() + "'", capped, true); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool ExponentPart(char c) { return IsDigit(c) || c == '+' || c == '-'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool NameStart(char c) { return IsLower(c) || c == '_' || c == '\'' || c == '"' || c == '#'; }
bool NamePart(char c) { return IsLower(c) || IsDigit(c) || c == '_' || c == '\'' || c == '"'; }

bool OneOf(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s == w) return true;
    return false;
}

// Rounds to a 32-bit integer, halves to the even neighbour; an operand
// outside the range fails the evaluation.
std::int32_t ToInt32(double x) {
    const double r = std::nearbyint(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        Fail("Parser: overflow, value out of range.", false);
        return 0;
    }
    return static_cast<std::int32_t>(r);
}

// A result that is no finite number fails the evaluation.
double Checked(double v, double fallback) {
    if (std::isfinite(v)) return v;
    Fail("Parser: overflow, value out of range.", false);
    return fallback;
}

double Operand();

// One binary operator: its token, the levels and what it computes.
using BinFn = double (*)(double, double);
struct BinOp {
    const char* tok;
    int left;
    int right;
    BinFn fn;
};

double Quotient(double a, double b) {
    if (b == 0) {
        Fail("Parser: overflow, divide by zero.", false);
        return a;
    }
    return Checked(a / b, a);
}

double IntQuotient(double a, double b) {
    const std::int32_t x = ToInt32(a), y = ToInt32(b);
    if (ParseErr) return a;
    if (y == 0) return Quotient(a, 0);
    return static_cast<double>(static_cast<std::int64_t>(x) / y);
}

double IntRemainder(double a, double b) {
    const std::int32_t x = ToInt32(a), y = ToInt32(b);
    if (ParseErr) return a;
    if (y == 0) return Quotient(a, 0);
    return static_cast<double>(static_cast<std::int64_t>(x) % y);
}

// The bitwise operators on both operands rounded to 32-bit integers.
template <class F>
double Bits(double a, double b, F f) {
    const std::int32_t x = ToInt32(a), y = ToInt32(b);
    return ParseErr ? a : static_cast<double>(static_cast<std::int32_t>(f(x, y)));
}

double Flag(bool b) { return b ? -1.0 : 0.0; }

const std::array<BinOp, 18> kOps{{
    {"^", 11, 12, [](double a, double b) { return Checked(std::pow(a, b), a); }},
    {"*", 10, 11, [](double a, double b) { return Checked(a * b, a); }},
    {"/", 10, 11, Quotient},
    {"\\", 9, 10, IntQuotient},
    {"mod", 8, 9, IntRemainder},
    {"+", 7, 8, [](double a, double b) { return Checked(a + b, a); }},
    {"-", 7, 8, [](double a, double b) { return Checked(a - b, a); }},
    {"=", 6, 7, [](double a, double b) { return Flag(a == b); }},
    {"<", 6, 7, [](double a, double b) { return Flag(a < b); }},
    {">", 6, 7, [](double a, double b) { return Flag(a > b); }},
    {"<>", 6, 7, [](double a, double b) { return Flag(a != b); }},
    {"<=", 6, 7, [](double a, double b) { return Flag(a <= b); }},
    {">=", 6, 7, [](double a, double b) { return Flag(a >= b); }},
    {"and", 5, 6,
     [](double a, double b) { return Bits(a, b, [](std::int32_t x, std::int32_t y) { return x & y; }); }},
    {"or", 4, 5,
     [](double a, double b) { return Bits(a, b, [](std::int32_t x, std::int32_t y) { return x | y; }); }},
    {"xor", 3, 4,
     [](double a, double b) { return Bits(a, b, [](std::int32_t x, std::int32_t y) { return x ^ y; }); }},
    {"eqv", 2, 3,
     [](double a, double b) { return Bits(a, b, [](std::int32_t x, std::int32_t y) { return ~(x ^ y); }); }},
    {"imp", 1, 2,
     [](double a, double b) { return Bits(a, b, [](std::int32_t x, std::int32_t y) { return ~x | y; }); }},
}};

const BinOp* FindOp(const std::string& kind) {
    for (const BinOp& op : kOps)
        if (kind == op.tok) return &op;
    return nullptr;
}

// The pseudo-random sequence behind rnd: a 24-bit linear congruential
// generator, reseeded from the bits of a negative argument.
struct Random {
    std::uint32_t state = 0x50000;
    double last = 0;
    double Next() {
        state = (state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
        last = state / 16777216.0;
        return last;
    }
    void Seed(double x) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        state = static_cast<std::uint32_t>((bits ^ (bits >> 24) ^ (bits >> 48)) & 0xFFFFFFu);
    }
};
Random g_random;

double Operand() {
    if (g_kind == "num") {
        if (g_formOnly && !NumberLike(g_tok)) {
            SyntaxError(false);
            return 0;
        }
        const double v = Checked(Val(g_tok), 0);
        NextTok();
        return v;
    }
    if (g_kind == "con") {
        const double v = GetCon(g_tok);
        NextTok();
        return v;
    }
    if (g_kind == "-" || g_kind == "+") {
        const bool neg = g_kind == "-";
        NextTok();
        const double v = Expr(11);
        return neg ? -v : v;
    }
    if (g_kind == "not") {
        NextTok();
        const std::int32_t x = ToInt32(Expr(6));
        return ParseErr ? 0 : static_cast<double>(~x);
    }
    if (g_kind == "(") {
        NextTok();
        const double v = Expr(1);
        Expect(")");
        return v;
    }
    if (g_kind == "fun") {
        const std::string name = g_tok;
        NextTok();
        Expect("(");
        const double x = Expr(1);
        Expect(")");
        return ParseErr || g_formOnly ? 0 : Func(name, x);
    }
    SyntaxError(true);
    return 0;
}

}  // namespace

void NextTok() {
    g_kind.clear();
    g_tok.clear();
    while (g_pos < g_rest.size() && IsBlank(g_rest[g_pos])) ++g_pos;
    if (g_pos >= g_rest.size()) return;
    const std::size_t start = g_pos;
    const char c = g_rest[g_pos];
    if (IsDigit(c) || c == '.') {
        while (g_pos < g_rest.size() && (IsDigit(g_rest[g_pos]) || g_rest[g_pos] == '.')) ++g_pos;
        if (g_pos < g_rest.size() && (g_rest[g_pos] == 'e' || g_rest[g_pos] == 'E')) {
            ++g_pos;
            while (g_pos < g_rest.size() && ExponentPart(g_rest[g_pos])) ++g_pos;
        }
        g_kind = "num";
        g_tok = g_rest.substr(start, g_pos - start);
    } else if (NameStart(c)) {
        ++g_pos;
        while (g_pos < g_rest.size() && NamePart(g_rest[g_pos])) ++g_pos;
        g_tok = g_rest.substr(start, g_pos - start);
        if (OneOf(g_tok, {"not", "and", "eqv", "imp", "mod", "or", "xor"}))
            g_kind = g_tok;
        else if (OneOf(g_tok, {"abs", "atn", "cos", "exp", "fix", "int", "log", "log10", "rnd", "sgn", "sin",
                               "sqr", "tan"}))
            g_kind = "fun";
        else
            g_kind = "con";
    } else {
        ++g_pos;
        if ((c == '<' || c == '>') && g_pos < g_rest.size() && (g_rest[g_pos] == '=' || g_rest[g_pos] == '>'))
            ++g_pos;
        g_tok = g_rest.substr(start, g_pos - start);
        g_kind = g_tok;
    }
}

void Expect(const std::string& kind) {
    if (g_kind != kind) Fail("Parser: Error, expected '" + kind + "', got '" + ShownTok() + "'", false, true);
    NextTok();
}

double Expr(int level) {
    if (g_depth >= kMaxDepth) {
        SyntaxError(true);
        return 0;
    }
    ++g_depth;
    double v = Operand();
    while (!ParseErr) {
        if (g_kind == "con" && !g_tok.empty()) {
            // A name right after an operand multiplies what this level holds
            // so far (5mm, 2 x); no operand follows it.
            if (level > 10) break;
            v = Checked(v * GetCon(g_tok), v);
            NextTok();
            continue;
        }
        const BinOp* op = FindOp(g_kind);
        if (!op || op->left < level) break;
        NextTok();
        const double right = Expr(op->right);
        if (ParseErr) break;
        v = op->fn(v, right);
    }
    --g_depth;
    return v;
}

double GetCon(const std::string& name) {
    if (g_formOnly) return 1;
    static const std::array<std::pair<const char*, double>, 2> kQuoteUnits{{{"\"", 0.0254}, {"'", 0.3048}}};
    for (const auto& [word, factor] : kQuoteUnits)
        if (name == word) return factor;
    if (const double factor = UnitFactor(name); factor != 0) return factor;
    if (g_apartNames) return (*g_apartNames)(name);
    if (const int slot = SymFind(name)) return SymTab.Val[slot];
    ++ParseMsgCnt;
    if (ParseMsgCnt < kMsgCap) Message("Parser: Constant '" + name + "' not found.");
    AddParsedSym(name);
    return 0;
}

double Func(const std::string& name, double x) {
    if (name == "abs") return std::fabs(x);
    if (name == "atn") return std::atan(x) / DegToRad;
    if (name == "cos") return std::cos(x * DegToRad);
    if (name == "sin") return std::sin(x * DegToRad);
    if (name == "tan") return Checked(std::tan(x * DegToRad), 0);
    if (name == "exp") return Checked(std::exp(x), 0);
    if (name == "fix") return std::trunc(x);
    if (name == "int") return std::floor(x);
    if (name == "log") return x == 0 ? 0 : Checked(std::log(x), 0);
    if (name == "log10") return x == 0 ? 0 : Checked(std::log10(x), 0);
    if (name == "sgn") return x > 0 ? 1 : (x < 0 ? -1 : 0);
    if (name == "sqr") return Checked(std::sqrt(x), 0);
    if (name == "rnd") {
        if (x == 0) return g_random.last;
        if (x < 0) g_random.Seed(x);
        return g_random.Next();
    }
    return 0;
}

namespace {

// Evaluates text from its first token, as far as it reads.
double ReadFromStart(const std::string& text) {
    ParseErr = 0;
    g_rest = text;
    g_pos = 0;
    g_depth = 0;
    NextTok();
    return Expr(1);
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool Eval(const std::string& text, double& value) {
    value = ReadFromStart(text);
    if (!g_kind.empty() && !ParseErr) {
        ParseErr = -1;
        Message("Parser: Syntax error, token= '" + ShownTok() + "'");
    }
    if (ParseErr) ++ParseMsgCnt;
    return !ParseErr;
}

double Calc(const std::string& text) {
    double value = 0;
    return Eval(Lower(text), value) ? value : 0;
}

bool Readable(const std::string& text) {
    const int saved = ParseErr;
    g_formOnly = true;
    ReadFromStart(Lower(text));
    const bool readable = !ParseErr && g_kind.empty();
    g_formOnly = false;
    ParseErr = saved;
    return readable;
}

bool EvalApart(const std::string& text, const std::function<double(const std::string&)>& names,
               double& value) {
    const int savedErr = ParseErr, savedCount = ParseMsgCnt;
    const Random savedRandom = g_random;
    g_apartNames = &names;
    const bool read = Eval(Lower(text), value);
    g_apartNames = nullptr;
    ParseErr = savedErr;
    ParseMsgCnt = savedCount;
    g_random = savedRandom;
    return read;
}

std::string UnknownName(const std::string& text, const std::function<bool(const std::string&)>& known) {
    g_rest = Lower(text);
    g_pos = 0;
    for (NextTok(); !g_kind.empty(); NextTok())
        if (g_kind == "con" && g_tok != "'" && g_tok != "\"" && UnitFactor(g_tok) == 0 && !known(g_tok))
            return g_tok;
    return {};
}

void Init() {
    SymCnt = 0;
    OptNVar = 0;
    ResetSymTab();
}

}  // namespace PARSER
