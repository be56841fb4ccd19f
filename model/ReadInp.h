// The deck loader: turns the current model's deck into the model tables
// (deck mode, one WireTab row per wire). It lets the SY pre-processor write
// the working deck out/<short name>.inp and the run preparation rework it,
// then reads that deck card by card.
#pragma once
#include <string>

// Reads the deck. mode 0 (or below) is a full read: every table is reset
// and every card read, and the texts of model/DeckView.h are refilled.
// mode = the generator mode (1..4, 13, 14) is a run read: only wires and
// patches are reset and the reading ends at GE, so sources, loads, lines,
// ground and pattern request stay from the last full read.
//
// True when a deck was read (also when the reading stopped at a capacity
// limit, at GE of a run read or at an SC card before any patch), and for a
// full read of a model file that holds no card (CardsOf): one box names it
// and the model is empty, so an editor can fill it. False when nothing was
// read: the model is an engine listing (".out"; Reload then asks for the
// load step), the model name is empty, the file holds no card (a run read:
// nothing to run; the full read after it names the file), the
// pre-processing failed or the working deck did not open. After a failed
// read the tables hold no rows of the deck (never rows half filled by the
// pre-processing).
bool ReadInp(int mode);

// The capacity message when the model tables hold less than the model's
// deck: the last read, or the last full read of the same model file,
// stopped at a capacity. Empty when they hold the whole deck. A run of the
// engine would compute another model than the one shown, so runs are
// refused then. shownByLastRead (when given) tells whether the last read
// itself stopped and so has just shown the message.
std::string ModelCut(bool* shownByLastRead = nullptr);

// The card name of a deck line: its first two characters in upper case,
// padded with blanks to two.
std::string CardName(const std::string& line);

// True for a card name of two letters that is no card of the deck format:
// the loader skips and reports it, and the run deck leaves it out, so that
// the engine computes the model that is shown.
bool IsUnknownCard(const std::string& name);

// True for "NH", "NE", "RP" and "XQ": the cards that request a pattern or
// the execution.
bool IsPatCard(const std::string& name);

// What the file at path holds, read up to its first card: a card of the
// deck format (its name, then no further letter: "GW 1", "GW3", "EN";
// "GRASS" is none), none, or Failed after a box named a failure (a read
// failed, or the file did not open for another cause than its absence). A
// missing file counts as Found: its reader names it.
enum class DeckCards { Found, None, Failed };
DeckCards CardsOf(const std::string& path);
// Whether the line is such a card.
bool IsCardLine(const std::string& line);

// Ranges of the segment currents and phases of the first frequency step,
// which the output reader raises while it reads a listing; a full deck read
// sets them to 1000, -1000, 1000, -1000. CurMax below 0 means the listing
// held no currents.
extern double CurMin, CurMax, PhaMin, PhaMax;

// The optimizer's method while it runs: -1 the Evolver, whose working decks
// are named <model name>-<n>; the loader then forms the short name from the
// model name before its last "-". Set by the optimizer.
extern int OptMode;
