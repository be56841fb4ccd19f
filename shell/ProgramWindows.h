// The program's windows as the shell sees them as a whole: the links that
// the main window, the settings rewrite, the status window and the field
// reader need at start-up, and the unloading of groups of windows.
#pragma once

// Installs, before the settings are read: the settings hooks (with the
// storing of the window places before a rewrite), the status window, the
// message output of the field reader, the main window's links to the
// capture window, its companion windows and the deck-read events, the
// windows the Generate run shows, and the windows' choices for the model
// loaded (shell/WindowChoices.h).
void InstallWindowLinks();

// Before a settings rewrite: unloads the open editor, the optimizer (which
// puts back the auto-segmentation a Conv-test switched on) and the capture,
// geometry, pattern, line-chart and 3D windows (each stores its place) and
// stores the main window's place.
void StoreWindowPlaces();

// Unloads whichever editor is open; false when it stays, its user keeping
// the unsaved changes.
bool UnloadEditors();
