// The check every deck editor's save ends in. From the deck as read and the
// deck about to be written it works out what the engine builds: per
// structure (each NX starts one) the wires, copies made, and per run (an
// XQ, RP, NE or NH that solves anew, and the deck's end, where the run
// preparation adds an XQ) the cards in force (a later group
// of LD, EX, NT with TL, or CP cards replaces the one before it, which
// changes nothing where it holds the very same cards; PT and PQ break no
// group) and the EK, GN, FR, PT and PQ card in force, each card with
// the wires it names (known by the line that made them and their place on
// it) and its values, symbols worked out in the order the deck defines
// them (a later SY of a name holds from its line on). The two are
// compared; only what the user's own doing explains may differ: the fields
// typed a new value into (a segment field frees that place, a value field
// that value, an SY assignment the fields that read it where they stand,
// as do the assignments of an SY line the user added), the cards the user
// added, moved or deleted themselves. An SY line moved or deleted frees
// nothing: the values the cards after it read are judged. Their effect on the
// other cards in force is judged like any other change. Cards the editor
// added or dropped itself are judged by their effect too: a dropped card
// that was in force, an added one that is, is named. A run is known by its
// run card where that stands in both decks, otherwise by its place (the
// n-th run between two such is the other deck's n-th): a run that solves
// where the other deck solves nothing is named (a run lost by its run card
// read, unless the user deleted what made it solve; the end by the cards
// that make it solve), but for a run card the user added. A run or program
// card among the wires, where nec2c stops, is named.
//
// Each deck is taken as the loader takes it: a file none of whose lines is
// a card line (model/ReadInp.h IsCardLine) reads as an empty model, so
// lines glued to a letter ("GWa 5 ...") that were cards beside a card line
// build nothing once the last card line goes; CW makes a straight wire as
// GW does.
//
// A wire is known across the two decks by the line that made it (a
// written line stands for a line read, or for none); a copy by its copy
// card's line, its copy number and the wire it copies (model/SegFollow.h).
// A wire the editor wrote as a line of its own (a copy written out) is the
// wire read that lies where it lies.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A line of the deck about to be written.
struct WrittenLine {
    std::string text;
    int read = -1;  // the index of the line read it stands for; -1: a line added
    // The fields the user typed a new value into (a field clicked and left
    // as it was is none): 1 the first after the card's name, as
    // EngineFields cuts the line; on an SY line 1 its first assignment.
    std::vector<int> typed;
    // The user put the line where it stands: added it (read -1: typed,
    // inserted, pasted) or moved it. A line the editor added itself
    // (read -1, false) is judged by what it does.
    bool byUser = false;
};

// What an editor's save would write, and what the user did to the deck read.
struct SaveEdits {
    std::vector<WrittenLine> lines;
    // The lines read that the user deleted; any other line read that no
    // written line stands for counts as dropped by the editor.
    std::vector<int> deleted;
    // What the user holds on screen that the editor cannot write (a grid
    // row of no card type), each as the editor names it: always named.
    std::vector<std::string> unwritten;
};

// The lines whose effect on the antenna the user's edits do not explain:
// of the deck read, in its order, and after them the lines the editor
// added, each as every question shows a card (CardShown of
// shell/lib/Fields.h: the line's fields one blank apart, no comment), then
// what it cannot write (SaveEdits::unwritten). A place kept along a wire whose
// segment count changed is the same place, and so is the same
// number on it where the wire still lies where it did; a number past the
// last segment of its tag names none, and stays so while it stays past it.
// A field that cannot be worked out (a name no symbol defines) is compared
// by its text.
std::vector<std::string> MovedCards(const std::vector<std::string>& read, const SaveEdits& edits);
// The same, each with the line it is: its index among the lines read, or
// (a line the editor added) among the lines written.
struct MovedLine {
    std::string text;
    int read = -1;
    int written = -1;
};
std::vector<MovedLine> MovedLines(const std::vector<std::string>& read, const SaveEdits& edits);

// The edits of an editor that keeps lines as read: each line of lines
// stands for the line read at its index in from (-1: added by the user).
// The fields whose text differs from that line's are typed; a line whose
// card name changed stands for none (the user replaced the card); every
// line read that no line stands for was deleted by the user.
SaveEdits LinesFrom(const std::vector<std::string>& read, const std::vector<std::string>& lines,
                    const std::vector<int>& from);

// The fields (numbered as WrittenLine::typed numbers them) whose text
// differs between a line read and the line written for it.
std::vector<int> ChangedFields(const std::string& read, const std::string& written);
// The fields of a card line that name its segments (a tag and segment
// numbers), numbered so.
std::vector<int> PlaceFields(const std::string& line);

// The question before a save that would move cards: it names them by
// their lines and asks whether to save all the same. True when moved is
// empty or the user answers Yes; the default answer, No, keeps the file.
// handOver: the deck goes to a run or to the other windows, not to its
// file (No then keeps the editor).
bool MovedCardsAccepted(const std::vector<std::string>& moved, const std::string& title,
                        bool handOver = false);

// The same question before an editor hands its deck on, asked once for a
// deck: a deck that moves nothing, or that the user let go on, is not
// asked about again until it changes.
class HandOverCheck {
public:
    // deck: the lines about to be handed on; moved: the check's names for
    // them, worked out only when the deck is another than the last let go.
    bool Accepted(const std::vector<std::string>& deck,
                  const std::function<std::vector<std::string>()>& moved, const std::string& title);
    // The deck read changed (saved, opened): nothing was let go on yet.
    void Forget() { m_passed.reset(); }

private:
    std::optional<std::vector<std::string>> m_passed;
};
