// The engine launch: hands a prepared deck to the NEC engine that the
// setting ENGINE selects and waits until it has ended.
//
// Engines (|ENGINE|): 1 Nec2d and 2 Quorvex, in every size class, run
// nec2c through the engine adapter exe/ZemioNec (its exit status: 0
// ran, 1 nec2c failed with the listing saying why, 2 bad hand-over, 3
// nec2c printed nothing, 4 nec2c was ended before it finished (what it
// printed lies in out/<listing name>.partial.out), 127 no engine could be
// started, 128 + signal aborted); 3 Nec4D runs
// exe/<EngineExe>.exe with its two file prompts answered (on its standard
// input and typed into its window, with Caps Lock off meanwhile), or for a
// negative ENGINE exe/Nec4.sh with both file names; 4 runs
// <NWPDIR>bin/nec32.exe and copies its out/<ModelName>.nou. Every program
// is started from an argument vector in its own process group: names reach
// no shell.
//
// Files: exe/nec2d.tmp (the two answers "../out/<input name>" and
// "../out/<listing name>", CR LF), for a Sommerfeld ground on engine 1
// exe/som2d.tmp (the grid line) and exe/som2d.nec with its cache
// out/<E><S><F>.gnd, which a finished "som" run fills and later runs at
// the same ground and frequency copy back.
#pragma once
#include <string>

// Runs the engine on out/<inName>. In order: refuses the run when a file name cannot go into
// the hand-over (HandOverCarries), when the model tables hold less than
// the deck (a capacity stopped the read; the capacity message), when the
// model has more segments than the largest engine size class holds
// (engines 1 and 2, and 3 unless sized by hand; a message naming both
// counts), or when the deck holds no wire and no patch or asks what the
// engine cannot compute (RunLimits.h); sizes the model
// tables for the engine size class (GetExe), checks the deck against ground, pattern
// request, frequency and engine (Cancel on a question ends here; in batch
// mode the texts go to the batch grid and the run goes on), prepares the
// Sommerfeld ground from its cache and writes the engine's file answers. A
// run refused or stopped so far leaves no file in out/ (DropRefusedRun),
// and a capacity WirCap of 0 that the caller set to have the tables sized
// becomes the tables' capacity again.
// Then it removes the temporary file <listing>.part that a killed adapter
// may have left, starts the engine with the progress bar that RunEst
// drives, and waits. The listing of an earlier run stays byte for byte
// until an engine that ran replaces it: a run that could not start its
// engine, was refused or stopped before, was aborted, printed nothing or
// was ended from outside before it finished leaves it whole (and is not
// read); the adapter says why in exe/nec2d.err, which goes into the
// message, once, and is removed.
//
// The listing is out/<RunListing(outName)>: outName, except that the
// shortened working name of a long model name is never written, because
// it can be another model's listing; the listing then goes straight to
// out/<ModelName>.out, and the caller's move to that name is not needed.
//
// Returns -1 when the engine ran to its end (also when it ended with an
// error that its listing reports). Returns 0, and nothing is to be read,
// when the run was refused, a question was answered with Cancel, a control file could not be
// written, no engine could be started (not installed, no valid ENGINE) or
// the run was aborted or killed; each case has told the user why.
int StartNec(const std::string& inName, const std::string& outName);

// Whether the last StartNec returned before it started an engine: the run
// was refused, a question was answered with Cancel or a control file could
// not be written (its working deck is gone, DropRefusedRun).
bool StartNecStoppedBefore();

// Whether the engine hand-over exe/nec2d.tmp, one name a line, can carry
// the name; when not (a line feed or carriage return in it), a message
// names the character and the name, and no engine is to run.
bool HandOverCarries(const std::string& name);

// Removes what a refused run leaves: its working deck out/<inName>, which
// no run reads and which can be large when it was refused for its size,
// and the temporary file of its listing that a killed adapter may have left.
void DropRefusedRun(const std::string& inName, const std::string& outName);

// The listing name of a run that is asked for outName (see StartNec).
std::string RunListing(const std::string& outName);

// RunEst for the run time that the main window shows (seconds): tenths of
// a second, rounded, when it lies strictly between 1 and 3000 s, else 0
// (no progress bar).
int RunEstimate(const std::string& timeText);
