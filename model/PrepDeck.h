// The run preparation between the SY pre-processor and the deck loader: it
// turns the working deck into the deck the engine gets.
//
// The card pass rewrites cards from the partial model view the
// pre-processor left (model/SyConv.h): auto-segmentation of the wires
// (setting ASEG, logged to Autoseg.log, PrepLogOf), segment codes turned into
// segment numbers, LC traps (LD 6) and wire coatings (LD 7) turned into RLC
// loads, the two-medium ground (GN 3) into a perfect ground with a GD card,
// the average-gain-test set-up (perfect ground, lossless loads), current
// sources (EX 6) driven through port wires, and the matching element that
// MatchPend names. The stepped-radius stage (setting SRAD) then hands the
// deck to an outside tool and takes its result back.
//
// Reserved tags of the added structure: 9900 + s the port wire of the
// current source in SrcTab row s, 9999 the wire that carries the source
// behind a matching network, 989 through 999 the wires of a matching stub
// or line section.
#pragma once
#include <string>
#include <vector>

// The run preparation's logs, in the folder of this process's own
// temporary files (TempDir), so that no other process's log is taken for
// one of them: Autoseg.log, which PrepDeck writes anew with ASEG set, and
// Taperfix.log, which the stepped-radius tool writes into its temporary
// folder (TMPDIR, TMP and TEMP name TempDir for it).
enum class PrepLog { Autoseg = 0, Taperfix = 1 };
// The log's path when this process wrote it last for the model now loaded
// (ModelDir, ModelName, ModelExt) and it is there; else empty: a log of
// another model is never shown as this one's.
std::string PrepLogOf(PrepLog log);

// The density factor of the optimizer's convergence test: with a value
// above 0 auto-segmentation scales each wire's previous count by it instead
// of using the segments per half wavelength. 0 outside that test.
extern double DensFac;

// Prepares out/<shortName><inExt> into out/<shortName><outExt> (through
// out/<shortName>.cor), or the card editor's converted deck EdLstTmp while
// the card editor holds the deck and the call is not for a run. True when
// the prepared deck stands there (also when nothing needed changing);
// false when the user cancelled the average gain test, or after a message
// when the deck could not be read or the prepared deck not be written (the
// deck is then left as it was). MatchPend is 0 afterwards.
bool PrepDeck(const std::string& shortName, const std::string& inExt, const std::string& outExt);

// Whether the card pass has anything to change for the tables and settings
// as they stand (agt: the run is an average gain test).
bool PrepNeeded(bool agt);

// The card pass over the lines of a working deck, reading the partial model
// view and the settings; the Autoseg.log lines (without the two heading
// lines) are appended to log while ASEG is on. Changes the tables as it
// goes (segment counts, segment fields, load types), as the loader rebuilds
// them from the result.
std::vector<std::string> PrepCards(const std::vector<std::string>& lines, bool agt,
                                   std::vector<std::string>& log);

// The deck that a stepped-radius tool's .cor lines give: GW cards rebuilt
// blank-separated, comment cards after CE dropped, other lines unchanged.
std::vector<std::string> CorCards(const std::vector<std::string>& cor);
// The same for one line: false when it is left out, else card holds the
// line it gives; commentsEnded (false before the first line) carries
// whether the CE card has been passed.
bool CorCard(const std::string& line, bool& commentsEnded, std::string& card);
