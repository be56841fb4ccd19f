// Connects the settings start-up (shell/lib/StartTables.h) to what lies
// above the helper library: the model's capacities, result tables and
// symbol table, and the screen fonts. The start-up calls it once, before
// IniFile reads the settings.
#pragma once

void InstallIniHooks();
