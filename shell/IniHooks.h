// Connects the settings start-up (shell/lib/StartTables.h) to what lies
// above the helper library: the model's capacities, result tables and
// symbol table, and the screen fonts. The start-up calls it once, before
// IniFile reads the settings. storePlaces, when given, is what the rewrite
// runs first so that WinPos holds the places of the open windows.
#pragma once
#include <functional>

void InstallIniHooks(std::function<void()> storePlaces = {});
