// The converter of Antenna Optimizer model files (.ant, plain text) into NEC
// decks: <model folder><name>.nec is written (through the safe write, no
// other file beside it) and becomes the current model. The deck keeps the
// file's symbols, expressions and unit marks for the deck's own evaluator:
// wires become GW cards (radius = diameter / 2), shifts and rotations GM
// cards, the file's length unit a GS card, sources EX cards, loads LD
// cards, then GN, FR and EN, and whatever follows the model is kept as
// comments. The file's unit (named in its wire header) applies to every
// value of the file, also to the symbol lines before that header.
#pragma once
#include <string>

// Does nothing (-1) unless the current model is an .ant file. With ask
// non-zero an existing <name>.nec is offered for reuse first ("AO file
// already converted, use existing ?"), and after a conversion the save
// dialog guards an existing deck; with ask 0 (the batch runner) an existing
// deck is used as it is and the message output says so. Returns -1 when a
// deck is ready (ModelDir, ModelName name it, ModelExt is ".nec"), 0 when
// the save dialog was cancelled (nothing is written) or the files could not
// be read or written, or when a wire gauge the gauge table does not hold
// ("#40", "#1.5", "#", an "AWG40" no symbol names) stands in a value: one
// message names it as written with its line, and no deck is written, so
// nothing runs with a radius of 0 until the file is mended.
//
// Leaves the symbol table holding the predefined symbols and the file's
// symbols, and WirCnt at 0 (the deck loader fills the tables).
double CvtAO(int ask);

// The unit marks of one value, in place: from a double quote on the text
// becomes "in", from an apostrophe right after a digit "ft". A wire gauge,
// "#12" or "AWG12" (a predefined symbol, not one the file defines), is the
// gauge's diameter: its millimetres ("2.05...mm"), after an "=" only where
// the value is a symbol line. With a file unit ("ft", "in", "cm" or "mm"), a
// value that carries its own unit (a number ending in in, ft, cm or mm in
// any case, or a gauge) is divided by the file unit, which the deck's GS
// card multiplies back.
void AoUnit(const std::string& unit, std::string& value);
