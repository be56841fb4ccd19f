// The geometry editor's deck as read, kept beside what the model tables
// held then, so that writing the model back keeps what the editor did not
// change: the line of every wire, source, load and line the user left alone
// as read (its numbers, symbols and comment), the cards the tables cannot
// hold (GA, GH, GM, GR, GX, GS, patches, plane-wave sources, pattern and
// execution cards, later runs) in their places, and of an item the user
// changed the fields that changed only (a wire's lengths in the scale of the
// GS cards after its card; the ends of NT and CP cards numbered anew as the
// editor renumbered them). Items the user added follow the deck's own cards
// of their kind. Widget-free.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "model/SaveCheck.h"
#include "model/SegFollow.h"
#include "model/WritNec.h"

class CadDeck {
public:
    // Takes the deck file's lines and the model tables and comment box text
    // as they are now (the model the lines gave).
    void Take(std::vector<std::string> lines, const std::string& comment);
    void Clear() { m_held = false; }
    bool Held() const { return m_held; }

    // Writes the model as the kept deck with these changes. named receives
    // the cards of the deck that the write drops or changes beyond the
    // user's own edits (GM copies written as GW cards, an arc that cannot
    // be written, ...), each name once. True when every line was written.
    // Effects on the model as the plain writer has them: GeFlag follows the
    // GE card written, EkFlag is set for a thick wire written anew.
    // The lines the names stand for: lines read (by index) and lines the
    // write adds (by their index among the lines written).
    struct AskedLines {
        std::set<int> read, written;
    };
    bool Write(const DeckLineWriter& out, const std::string& comment, std::vector<std::string>* named,
               SaveEdits* edits = nullptr, AskedLines* asked = nullptr) const;
    // The names a write would give, nothing written.
    std::vector<std::string> Named(const std::string& comment) const;
    // The cards of the deck as read that a write would move to another
    // wire, place or group though the user placed none of them
    // (MovedCards of model/SaveCheck.h), by their lines as read. leaveAsked:
    // but those the editor's own question (Named) asks about, line by line.
    std::vector<std::string> Moved(const std::string& comment, bool leaveAsked = true) const;

    // A wire, source, load, line or network row as compared and written:
    // wires Tag, Segs, X1..Z2, Rad (metres; an arc's ends are 0 as read);
    // sources Type, Tag, Seg, VRe, VIm; loads Type, Tag, Seg1, Seg2, V1..V3;
    // lines Tag1, Seg1, Tag2, Seg2, Z0, Len, both shunts; networks (NT and
    // CP cards) Tag1, Seg1, Tag2, Seg2.
    struct Rows {
        std::vector<std::vector<double>> Val;
        std::vector<bool> Arc;
        bool operator==(const Rows&) const = default;
    };
    enum Kind { kWires, kSources, kLoads, kLines, kNetworks, kKinds };

private:
    bool m_held = false;
    std::vector<std::string> m_lines;
    std::string m_comment;
    Rows m_rows[kKinds];
    std::vector<double> m_ground;
    double m_freq = 0;
    std::vector<double> m_gs;  // the factors of the GS cards as read, in deck order
    int m_ek = 0;
    mutable bool m_ekAdded = false;  // the last write set EkFlag for a thick wire
};

// The source, load and line rows (1..) whose tag or segment the user set
// (a box typed, a row moved with the mouse) since the deck was read or
// saved: the check before a save counts their cards as the user's edits.
// A row dropped takes its mark along; the marks of the rows after it move
// up with them.
void MarkPlaced(CadDeck::Kind kind, int row);
void PlacedRowDropped(CadDeck::Kind kind, int row);
bool IsPlaced(CadDeck::Kind kind, int row);

// The wire rows (1..) whose segment count the auto-segmentation gave them
// on a change of their length since the deck was read or saved (segs; 0:
// the count is the user's again, set in the Seg box or by Redo
// segmentation). The save's question names the card of a wire that still
// has that count where it differs from the count read and the wire's
// length is the one read: nobody asked for it (a wire stretched takes the
// density's count as the user's edit). A mark stays with its wire when
// the rows change (AutoSegsFollow: after's keys are those of before's
// rows, as FollowWires takes them); a wire new in after has none.
void MarkAutoSegs(int row, int segs);
bool IsAutoSegs(int row, int segs);
// The count the mark of wire row holds (0: none).
int AutoSegsOf(int row);
void AutoSegsFollow(const WireRun& before, const WireRun& after);

// The current rows of one kind from the model tables (the wires and
// networks the loader adds for ports and matching left out: the run
// preparation adds them, the deck has no card for them).
CadDeck::Rows CadRows(CadDeck::Kind kind);
// The ground cells a save compares.
std::vector<double> CadGround();
