// The check every deck editor's save ends in. Whatever the operations did
// to the deck (their own following of segment references included), the
// cards that name a segment (EX, LD, TL, NT, CP, PT, PQ; by tag, by number
// over the structure, by percent, through a symbol, on a GM copy) name the
// same wire and the same place on it as in the deck as read, and the cards
// nec2c reads in groups (LD, EX, NT with TL: a later group replaces the
// one before it) stand in the same groups, unless the user edited them.
// The check is judged on the two decks alone.
//
// A wire is known across the two decks by the line that made it (a
// written line stands for a line read, or for none); a copy by its copy
// card's line, its copy number and the wire it copies (model/SegFollow.h).
#pragma once
#include <string>
#include <vector>

// A line of the deck about to be written.
struct WrittenLine {
    std::string text;
    int read = -1;        // the index of the line read it stands for; -1: added
    bool edited = false;  // the user edited that card
};

// The lines read, as the file holds them and in their order, of the cards
// that stand unedited in the deck about to be written and there name
// another wire or another place on it (a place kept along a wire whose
// segment count changed is the same place, and so is the same number on
// it where the wire still lies where it did; a number past the last
// segment of its tag names none, and stays so while it stays past it), or
// stand with other cards of the deck as read in their group. Nothing when
// the wires of either deck cannot be worked out (a tag or count that is no
// number nor expression of the deck's symbols).
std::vector<std::string> MovedCards(const std::vector<std::string>& read,
                                    const std::vector<WrittenLine>& written);

// The written lines of an editor that keeps lines as read: each line of
// lines stands for the line read at its index in from (-1: added), and
// counts as edited where its text differs from that line.
std::vector<WrittenLine> LinesFrom(const std::vector<std::string>& read,
                                   const std::vector<std::string>& lines, const std::vector<int>& from);

// The question before a save that would move cards: it names them by
// their lines and asks whether to save all the same. True when moved is
// empty or the user answers Yes; the default answer, No, keeps the file.
bool MovedCardsAccepted(const std::vector<std::string>& moved, const std::string& title);
