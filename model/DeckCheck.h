// The check where every deck ends: before a deck is saved and before the
// engine reads one, every field of every card line, with the deck's SY
// symbols worked out, must be what the engine will read there. Each road
// (a box, a picker, a paste, a conversion, the matching hand-over) keeps
// its own checks for the early word; this one holds for all of them.
//
// A card field is refused when it is no number in range (not finite, 1e999,
// 1e-400, "1e", a name no symbol defines, an expression that cannot be
// worked out), blank between filled fields of a TAB line, or 0 where the
// engine divides by it (a wire's radius, unless a GC card tapers it; a GS
// scale; the conductivity of an LD 5 card). Every field the engine reads as
// an integer (two of a geometry card, four of any other, EN and NX too;
// the segment fields of EX, LD, TL and NT alike) takes only a whole number
// in digits within int, a sign allowed ("5.5", "6e0" and "2.0" stop the
// engine), or an expression, which the SY pre-processor works out and
// writes rounded (halves away from zero); in a segment field a percent
// sign after it is the position along the wire, which the run preparation
// resolves. A refusal shows the field as the file holds it, every byte in
// sight (VisibleText of shell/lib/Typed.h). Symbols are worked out once
// each, as their line comes, and looked up by name: the check is linear in
// the deck's lines and symbols. A frequency at or below 0
// is left to the launch's own check (run/RunLimits.h): the Generate dialog's
// frequency may stand in for the deck's. An SY assignment whose
// value cannot be worked out is refused, as is a line holding a line
// break. In the engine's form (the working deck of a run) a line is also
// refused beyond the engine's line length, and a percent sign is no part
// of a number. Cards after EN are not read.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "model/DeckValue.h"
#include "model/Symbols.h"

// The longest line the engine reads, its line end aside: a longer comment
// stops it.
constexpr std::size_t kEngineLineMax = 133;

// Where a deck fails: its line (1-based; 0 when it does not fail), the
// line's text and why.
struct DeckFault {
    std::size_t line = 0;
    std::string text, why;
};

// The check fed a line at a time, for decks of any size: a card line is
// judged as it comes, a GW line when the card after it is known (a GW of
// radius 0 is a tapered wire when GC follows).
class DeckNet {
public:
    // engineForm: the deck is the engine's own input (no SY cards; lines
    // held to kEngineLineMax).
    explicit DeckNet(bool engineForm) : m_engine(engineForm) {}
    // False once a fault is found (Fault() says which).
    bool Feed(const std::string& line);
    // Judges the last card; false when it fails.
    bool Finish();
    const DeckFault& Fault() const { return m_fault; }

private:
    // The fields of a card line; next: the name of the card after it.
    bool Judge(const std::string& line, std::size_t number, const std::string& next);
    bool JudgeHeld(const std::string& next);
    bool Fail(std::size_t line, const std::string& text, const std::string& why);

    const bool m_engine;
    SymbolValues m_symbols;  // the SY symbols of the lines fed, worked out
    std::string m_held;  // a GW line waiting for the card after it
    std::size_t m_heldNo = 0, m_count = 0;
    bool m_ended = false;
    DeckFault m_fault;
};

// Why an SY line's assignments cannot be worked out, each with symbols (the
// deck's SY assignments before it) and the line's own before it: the
// message naming the symbol; "" when they can.
std::string SyLineRefusal(const std::string& line, const std::vector<SyAssignment>& symbols);

// The first fault of a deck's lines (its line 0 when there is none).
DeckFault FirstDeckFault(const std::vector<std::string>& lines, bool engineForm = false);

// The message of a fault: the file, the line's number and its start, why,
// and what became of it (done: "Nothing was saved.", ...).
std::string DeckFaultText(const std::string& file, const DeckFault& fault, const std::string& done);

// A comment line (CM or CE) as lines the engine reads: each of at most
// kEngineLineMax bytes, the text cut at line breaks and then into pieces,
// every piece a CM card except the last, which keeps the card's name. A
// piece ends before a character of several bytes that would not fit, and
// every piece moves on, whatever bytes the comment holds (a run of bytes
// that continue no character is cut at the length). Any other line is
// returned alone.
std::vector<std::string> EngineComment(const std::string& line);

// The file through which the geometry and grid editors hand their deck on
// (RootDir + "out/temp.nec").
std::string EditorDeckPath();

// Whether the deck to be saved at path has a fault (FirstDeckFault); the
// message then names the file and the line (the editors' file as the copy
// of the model's deck it is).
bool DeckRefused(const std::string& path, const std::vector<std::string>& lines);

// Writes a deck's lines to path as SaveLines does, after DeckRefused:
// a deck with a fault is not written (the old file stays) and the message
// names the line. False when not written.
bool SaveDeck(const std::string& path, const std::vector<std::string>& lines);
