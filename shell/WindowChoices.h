// The table of every choice the program's windows keep for the model
// loaded (shell/lib/ModelChoices.h): where a newly loaded model starts each
// and when it lies within the model loaded now.
#pragma once

// Enters the table's choices; the start-up calls it with the other window
// links (again: each choice is replaced by its name).
void InstallModelChoices();
