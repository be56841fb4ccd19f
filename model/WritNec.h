// The deck writer: the model tables as a NEC input deck in one fixed card
// order: comments, one GW card per wire, the scale, ground-plane and kernel
// cards, the transmission lines, loads and sources, the ground, the
// frequency and the stored pattern line. Patches, the other geometry cards,
// NT, XQ, PT/PQ and EN are never written, nor a line, load or source on a
// tag that no wire bears.
//
// Lengths are written in the user's length unit (LengthUnit) with a GS card
// that scales them back to metres; with the setting SYMB (WriteSymbols) the
// values become SY symbols. The geometry editor writes its decks through
// these routines; they use no widgets: the editor passes the text of its
// comment box and, for its deck text box, its own line writer.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Takes one deck line (without its line end); false when it could not be
// written.
using DeckLineWriter = std::function<bool(const std::string& line)>;

// Writes the deck line by line. comment: the caller's comment text, lines
// separated by CR LF (or CR); when it is empty, boxComment is written
// instead, and the comment counts as not given (no "SY freq=" line for the
// wavelength unit). A failed line of the wire, line, load or source cards
// ends the writing; other failed lines are skipped. True when every line
// was written.
//
// Effects on the model: the deck's own symbols leave the symbol table
// (SymCnt := SymPre) and the symbols the writer makes are added; GeFlag
// takes the value of the GE card; EkFlag is set (never cleared) when a
// wire's radius times 8 exceeds its length.
bool WritNecLines(const DeckLineWriter& writeLine, const std::string& comment,
                  const std::string& boxComment = "");

// Writes the deck into file (replaced when present, lines ending in CR LF)
// through WriteDeckFile. False, after one message, when the deck holds a
// line the engine would not read as written, or the file cannot be written
// whole: the old file is then left as it was.
bool WritNec(const std::string& file, const std::string& comment, const std::string& boxComment = "");

// Writes a deck into file (replaced when present, lines ending in CR LF):
// through file number 8: write is given the line writer, and the lines it
// gives are checked as SaveDeck checks them (model/DeckCheck.h): a deck with
// a line the engine would not read as written is not written. The old file
// is replaced only by the complete new one. False, after one message, when
// the file cannot be opened, the deck is refused or cannot be written whole
// (the old file is then left as it was), or when write returns false.
bool WriteDeckFile(const std::string& file, const std::function<bool(const DeckLineWriter&)>& write);

// The cards of deck (its lines as on disk) that writing the model back
// would lose: cards the writer never writes (patches, NT, XQ, PT, ...), a
// second pattern request, and a frequency sweep or a further FR card. Each
// name once, in the order met; nothing after EN counts.
std::vector<std::string> DroppedCards(const std::vector<std::string>& deck);

// "CM " and the line for every non-empty line of a comment text; lines
// end at CR, LF or CR LF.
std::vector<std::string> CommentLines(const std::string& text);

// The field separator of written decks (FieldSep; unset counts as TAB).
std::string DeckSep();

// 9900..9998: the ports of current sources, 9999: the source wire of a
// matching network; the deck loader adds them and the writers leave them out.
constexpr int kFirstReservedTag = 9900, kSourceWireTag = 9999;

// A tag above 0 that no wire bears any more (its wire was deleted): a line,
// load or source on it is not written, the deck would not load.
bool TagGone(int tag);

// The GN card of the ground cells, and a GD card for a second ground.
std::vector<std::string> GroundCardLines();

// The text of the editor's comment box from the main window's comment
// list: every entry except the output reader's status notes (beginning
// "*."), each followed by CR LF, the last CR LF cut off.
std::string CommentBoxText(const std::vector<std::string>& comments);

// The symbol for one value of the deck (always -1). An earlier symbol of
// this write with the same value text (FmtNum(|value|, 8)), the template's
// head before "#" and the same kind letter (the first non-digit after the
// head; x, y and z count as one kind unless DistinctXyz is set) is reused;
// otherwise a new one is added: the template with "#" replaced by index
// ("w#x1" with index 12 gives w12x1; a template without "#" is the name
// itself), and "name=value" is appended to assignments (", " between).
// name receives the symbol's name, or the value text when the table is
// full, with "-" in front for a negative value.
int SyTstAdd(int index, const std::string& templ, double value, std::string& name, std::string& assignments);
