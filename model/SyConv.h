// The SY pre-processor: turns the user's deck, which may define SY symbols
// and write expressions, symbol names, unit suffixes and percent segments
// in its fields, into a plain NEC deck for the loader and the engine. SY
// cards and the comments after the comment section are dropped, CE, XQ and
// EN are added where missing. On the way it leaves a partial view of the
// model in the tables for the run preparation: wire rows (Tag, Segs, Rad),
// source rows (Type, Tag, Seg), load rows (Type, Tag, Seg1, Seg2), line rows
// (ends of TL and NT cards), Freq, the GS cards' GsSteps and the GN card's
// GndType;
// segment fields hold segment codes (model/SegRef.h).
#pragma once
#include <string>

// The frequency (MHz) last taken from the Generate dialog's frequency box,
// 0 when none; it replaces the deck's first FR frequency for the far-field
// (GenMode 2) and ItsHF gain-table (13) runs. Set by the Generate dialog.
extern double GenFreq;

// Converts the deck folder + file (or out/temp.nec while the geometry or
// grid editor is open, or the card editor's lines while it is open) into
// out/<outName> below the root folder, or into the card editor's hidden
// list EdLstTmp (model/DeckView.h) while the card editor holds the deck and
// the call is not for a run (GenMode 0 or below). An empty outName is the
// symbol-log mode: out/symbol.log receives one line per SY assignment and
// no deck is written. Written lines end in CR LF.
//
// True when converted, or when the folder is the out/ folder (nothing is
// done there: its decks are the program's own output). False after a
// message when the deck cannot be opened or the output cannot be created.
bool SyConv(const std::string& folder, const std::string& file, const std::string& outName);

// Whether a run may take the deck SyConv would convert: false, after
// SyConv's message naming the line, when the check where every deck ends
// (model/DeckCheck.h) refuses a line of it, or after a box naming the file
// when it is no text or a read of it failed. Nothing is written or removed.
// A deck that does not open passes here: SyConv says why. The message
// names the deck as shownAs when given (a working copy named together with
// the deck it was made from), else by its path.
bool RunDeckTaken(const std::string& folder, const std::string& file, const std::string& shownAs = {});

// True for the out/ folder below the root (or "out/" itself): its decks are
// the program's own output, which SyConv leaves as they are and for which
// it builds no partial model view.
bool IsOutFolder(const std::string& folder);
