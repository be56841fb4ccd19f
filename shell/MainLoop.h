// The main command loop: runs the whole program between start and exit. It
// chooses the model file, loads it into the model tables, brings every
// window up to date, and then dispatches the command codes that the windows
// leave in KeyQueue: each window code shows its window and runs its display
// routine, which keeps control until the user hands over to another
// window. It also owns the exit sequence with its question.
#pragma once
#include <functional>
#include <string>

// Runs the program with the model path of the command line (surrounding
// quotes already removed; empty when none was given) and returns when the
// program is to end.
void MainLoop(const std::string& modelPath);

// Tells watch every code the loop acts on, in turn: the code of each
// dispatch pass, and an exit request (27, 490) its tail acts on. Empty:
// nobody is told. (What the windows were asked to do, for a test to see.)
void WatchCommands(std::function<void(int code)> watch);

// The model path of a command line: the text between the first and the
// last character when the last one is a double quote, else the text itself.
std::string CommandLinePath(const std::string& commandLine);

// Splits a model path at its last "/": the part after it is the name, the
// part up to and including it (when there is one) the folder, which is
// otherwise left as it is. The name is then split at its last ".": the
// extension (with the dot) and the name before it ("gauge-1.5.ant" is the
// AO file "gauge-1.5"). False, with the name left whole and the extension
// unchanged, when the name's only "." is its first character or it has none. Case is kept: file names are
// case-sensitive here.
bool SplitModelPath(const std::string& path, std::string& folder, std::string& name, std::string& ext);
