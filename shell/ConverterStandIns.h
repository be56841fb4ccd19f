// Stand-ins for the model converters that are not built yet: the LF-only
// deck check, and the converters of Antenna Optimizer (.ant) and EZnec
// (.ez) files. The line reader takes LF-only decks as they are, so the
// check has nothing to offer; the two foreign formats cannot be opened
// until their converters exist, and say so. Each has the signature and
// result convention of the real converter, which replaces it.
#pragma once

// 0: nothing to convert.
double CvtUnix(int ask);
// -1 for any model that is not an .ant file; for an .ant file a message
// and 0 (no deck to load).
double CvtAO(int ask);
// True for any model that is not an .ez file; for an .ez file a message
// and false (no deck to load).
bool ConvEz(int ask);
