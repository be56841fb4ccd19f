// Decks written on other systems may end their lines with a bare LF. The
// line reader here takes LF as a line end too, so such decks read as they
// are; the conversion is still offered when a deck is opened interactively,
// so that the file the user keeps has CR LF line ends like every deck the
// program writes.
#pragma once

// Looks for a bare LF (one not preceded by CR) in the current model file
// (ModelDir + ModelName + ModelExt). Without one, for an .ez file (never
// opened), for a deck file that holds no card (CardsOf: its reader names
// it) or for a file that cannot be opened or read, the result is 0. With one
// the result is -1; with ask non-zero the question "Input file is
// Unix/Linux format, convert it ?" is put once, and Yes rewrites the file
// in place through the safe write: every line of it, whatever its line end,
// ends in CR LF, a last line without a line end included; lines beginning
// PP or PL (any case) become comments ("'" in front). With ask 0 nothing is
// asked or written.
double CvtUnix(int ask);
