// Decks that the engine would never finish or compute nonsense for: the
// engine spins for ever on a frequency at or below 0 and on coordinates so
// large that a wire's length overflows. The launch refuses such a run with
// one message naming the card and the value, before anything starts.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The reason why the engine cannot compute the deck (a working deck with
// plain numbers, as the SY pre-processor writes it), or "" when the engine
// is to judge it:
// - no wire and no patch (no GW, CW, GA, GH, SP, SM or SC card);
// - a frequency at or below 0 MHz (or not finite) at any step of an FR card
//   (linear steps f + k df, multiplicative steps f df^k);
// - a coordinate, radius or length of a geometry card (GW, CW, GA, GH, GM,
//   SP, SM, SC) that is not finite after the GS scale, or a straight wire
//   whose length is not finite;
// - a line that the engine would not read as written (DeckNet of
//   model/DeckCheck.h, in the engine's form), named by its number.
// Cards after EN are not read.
std::string EngineCannotCompute(const std::vector<std::string>& deck);
// The same over a deck that is read a line at a time (a file of millions of
// lines): deck hands its lines to take until take returns false; it is
// called twice, once for the GS scale and once for the check.
using EachDeckLine = std::function<void(const std::function<bool(const std::string&)>& take)>;
std::string EngineCannotCompute(const EachDeckLine& deck);

// Names that a hand-over file of one name a line cannot carry: the engine's
// exe/nec2d.tmp gives each name a line, exe/Batch.log each row a line of
// cells between TABs. Returns "" when name fits, else a sentence naming
// the character that does not fit (a line feed or carriage return, and a
// TAB where tabs is set), what the name is, the name itself (each such
// character written as \n, \r or \t) and where it was to go.
std::string NameNotCarried(const std::string& name, bool tabs, const std::string& what,
                           const std::string& where);
