// The run preparation between the SY pre-processor and the deck loader.
// Here it resolves the percent segment fields ("p%") of EX, LD, TL and NT
// cards into segment numbers, from the wire rows the pre-processor left
// (Tag, Segs), so that the loader and the engine read plain numbers; the
// deck passes through otherwise. Auto-segmentation, the stepped-radius
// conversion and the matching elements come with the Generate pipeline.
#pragma once
#include <string>

// Prepares out/<shortName><inExt> into out/<shortName><outExt> (through
// out/<shortName>.cor), or the card editor's converted deck EdLstTmp while
// the card editor holds the deck and the call is not for a run. True when
// the prepared deck stands there; false after a message otherwise.
bool PrepDeck(const std::string& shortName, const std::string& inExt, const std::string& outExt);
