/*
 * Keeps one list of named choices and resets them through their own callbacks. StartModelChoices
 * runs the start callbacks as a model is read; SettleModelChoices later restarts those whose
 * within callback answers no. Both work on one registry, which also holds the read counts and the
 * last path.
 */
#include "shell/lib/ModelChoices.h"

#include <algorithm>
#include <utility>

namespace {

struct Registry {
    std::vector<ModelChoice> choices;
    std::string lastModel;  // the model file the last read started the choices for
    long reads = 0, files = 0;
    bool held = false;
    std::function<void(const std::string&)> watch;
};

// Built at the first call, so a choice entered during another file's static initialisation finds
// the list ready.
Registry& Choices() {
    static Registry registry;
    return registry;
}

}  // namespace

void AddModelChoice(ModelChoice choice) {
    std::vector<ModelChoice>& choices = Choices().choices;
    const auto same = std::find_if(choices.begin(), choices.end(),
                                   [&choice](const ModelChoice& c) { return c.name == choice.name; });
    if (same != choices.end())
        *same = std::move(choice);
    else
        choices.push_back(std::move(choice));
}

void StartModelChoices(const std::string& path) {
    Registry& registry = Choices();
    // exchange stores the new path and returns the old: reading a.nec, a.nec, b.nec after a reset
    // gives true, false, true, hence 3 reads and 2 files.
    const bool another = path != std::exchange(registry.lastModel, path);
    ++registry.reads;
    if (another) ++registry.files;
    if (registry.held) return;
    // A start may unload a window: the starts walk a copy of the list.
    const std::vector<ModelChoice> choices = registry.choices;
    for (const ModelChoice& choice : choices)
        if (choice.start) choice.start(another);
}

std::vector<std::string> SettleModelChoices() {
    std::vector<std::string> stray;
    const std::vector<ModelChoice> choices = Choices().choices;
    for (const ModelChoice& choice : choices) {
        // A choice without a within callback counts as fitting and is left alone.
        if (!choice.within || choice.within()) continue;
        if (choice.start) choice.start(true);
        stray.push_back(choice.name);
    }
    // The watcher is told after the last restart, not between them.
    if (Choices().watch)
        for (const std::string& name : stray) Choices().watch(name);
    return stray;
}

long ModelReads() { return Choices().reads; }
long ModelFiles() { return Choices().files; }

void WatchStrayChoices(std::function<void(const std::string& name)> watch) {
    Choices().watch = std::move(watch);
}

void HoldModelStarts(bool held) { Choices().held = held; }

// The watcher stays installed across a reset.
void ResetModelChoices() {
    Registry& registry = Choices();
    registry.choices.clear();
    registry.lastModel.clear();
    registry.reads = registry.files = 0;
    registry.held = false;
}
