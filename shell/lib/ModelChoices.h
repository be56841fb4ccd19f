// The choices the windows keep for the model loaded: the source whose
// impedance the charts, the matching tools and the gnuplot export show, a
// step, a cut, the frequency in a caption, a window's copy of the feed.
// Each window enters its own choices once (AddModelChoice). Every full read
// of a model, the one step every load goes through (a deck, a listing, a
// conversion, a batch row, the next run, an editor's reload, a deck read
// over a listing), starts them all afresh (StartModelChoices, called by
// ModelReadBegins of model/DeckView.h), so nothing chosen for the last model
// is shown with the next one.
//
// The net behind it: before the main loop acts on a code, and after every
// load, SettleModelChoices asks each choice whether it lies within the
// model loaded now; one that does not (a road that read a model without the
// step) is started afresh there and named to the watcher.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct ModelChoice {
    std::string name;  // the window and its choice ("line chart: source"): the watcher is told it
    // Back to where a newly loaded model starts it. another: the model read
    // is another file than the one read before (a choice kept while the same
    // model is read again, as the matching windows' inputs after a run,
    // starts only then).
    std::function<void(bool another)> start;
    // The choice lies within the model loaded now.
    std::function<bool()> within;
};

// Enters a choice; one of the same name is replaced.
void AddModelChoice(ModelChoice choice);

// Every choice to its start for the model file at path, now being read.
void StartModelChoices(const std::string& path);

// How many model reads started the choices, and how many of those read
// another model file than the one before: a window that copies what it shows
// when it loads (the Smith chart's steps, a matching window's feed) notes
// the count and lies within the model while the count is the same.
long ModelReads();
long ModelFiles();

// The net: each choice not within the model loaded is started afresh (as
// for another model) and named to the watcher; returns their names.
std::vector<std::string> SettleModelChoices();

// Tells watch the name of every choice the net had to start afresh. Empty:
// nobody is told.
void WatchStrayChoices(std::function<void(const std::string& name)> watch);

// For a test that breaks every road at once: while held, a model read is
// counted but starts no choice, as a road that forgot the step would.
void HoldModelStarts(bool held);

// No choice entered, no model read yet: a fresh start, for tests.
void ResetModelChoices();
