// The start-up and exit of the settings: IniFile reads exe/Zemio.ini at
// start and rewrites it at exit, and at start builds the tables the rest of
// the program needs from the beginning (engine size classes, polar rings,
// captions, colour scheme 0, the predefined symbols). The wire-gauge and
// 1-2-5 tables (AwgTab, StepTab) are built with the program (Units.h).
//
// Window and model work that a GUI-free library cannot do itself (closing
// the windows that store their places, the symbol table, the result tables,
// the screen fonts) is handed to hooks that the program installs.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "shell/lib/EngineSize.h"
#include "shell/lib/Settings.h"

// The settings file, relative to the root folder.
inline constexpr const char* kIniFile = "exe/Zemio.ini";
// Settings files below this version are refused.
inline constexpr int kMinIniVersion = 550;

// One engine size class: the suffix of its executable exe/<family><suffix>.exe
// and the largest segment count it takes; negated when its executable is
// missing, 0 for an empty class.
struct EngClass {
    std::string Suffix;
    int MaxSegs = 0;
};
// Families 1 Nec2d, 2 Quorvex, 3 Nec4D (index 0 unused), size classes 1..10
// in ascending order (index 0 unused). Every class present here runs the
// NEC-2 engine through the engine adapter.
extern std::array<std::array<EngClass, 11>, 4> EngTab;
extern const std::array<const char*, 4> EngName;  // "", "Nec2d", "Quorvex", "Nec4D"

// Rings (row 1) and dB per ring (row 2) of the six polar scales 1..6.
extern std::array<std::array<int, 7>, 3> RingTab;

// Captions of the five pattern value columns (1..5) in two kinds: 0 as the
// output reader writes them, 1 for surface-wave tables. Near-field
// component captions 1..4.
extern std::array<std::array<std::string, 6>, 2> PatColText;
extern std::array<std::string, 5> NfCompText;

// The font of the chart texts, in points.
struct FontSpec {
    std::string Name;
    double Size = 0;
};
extern FontSpec ChartFont;

// What the program does around the settings that this library cannot.
// Every hook may be empty.
struct IniHooks {
    // Before a rewrite: unload the open editor, the optimizer, the capture,
    // geometry, pattern, line-chart and 3D windows and store the main
    // window's place, so that WinPos holds the places to be written and no
    // setting that a window changed for as long as it is open is stored.
    std::function<void()> storePlaces;
    // Whether the screen has a font of that name (compared without case);
    // without the hook every font counts as present.
    std::function<bool(const std::string&)> fontExists;
    // The About window's font, which the charts take when "Small Fonts" is
    // missing.
    std::function<FontSpec()> aboutFont;
    // Sizes the result tables from IniCaps.
    std::function<void()> sizeTables;
    // Empties and sizes the symbol table (capacity IniCaps.Symbols), then
    // stores the predefined symbols of the file at path; returns their count.
    std::function<int(const std::string& path)> loadSymbols;
    // What is wrong with a text value that the windows read as a list of
    // fields (the Generate dialog's, the optimizer's and the propagation
    // settings), "" when nothing; such a value is listed in the start
    // message and the key keeps its value, or takes it mended by mendValue.
    SettingValueCheck checkValue;
    // Such a value with the fields refused given those of the value in
    // force (SettingValueMend).
    SettingValueMend mendValue;
};
void SetIniHooks(IniHooks hooks);

// Reads (flag -1) or rewrites (flag 0) the settings file below RootDir,
// which both calls make the working folder again (an empty RootDir is
// taken from the working folder). Reading also creates out/ when missing,
// offers to clean up out/ above 500 files, sets the defaults, takes every
// key, checks the version and builds the start-up tables. The rewrite
// replaces exe/Zemio.ini only by a completely written new file, so the
// settings file is never lost. False when the program has to end: the
// settings file is missing or too old, or the new one cannot be written;
// each case has shown its message.
bool IniFile(int flag);

// Offers to clean up out/ when it holds more than 500 files: on OK its
// *.inp files go, then, while still more than 500 remain, its *.gnd files,
// then its *.out files. Returns the number of files left.
int CleanOutFolder();

// The engine table as present below RootDir.
void BuildEngTab();
