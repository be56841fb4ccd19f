#include "shell/IniHooks.h"

#include <QFontDatabase>
#include <QStringList>

#include "model/Parser.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/ui/Fonts.h"
#include "run/GenStrings.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"

namespace {

// The capacities the settings give count from this start on; the memory
// menus change IniCaps for the next start.
void SizeTables() {
    MaxPatches = IniCaps.Patches;
    MaxLoads = IniCaps.Loads;
    MaxTrLines = IniCaps.TrLines;
    MaxSources = IniCaps.Sources;
    PntCap = IniCaps.Points;
    MaxFreqSteps = IniCaps.FreqSteps;
    DimFixedTables();
}

int LoadSymbols(const std::string& path) {
    MaxSymbols = IniCaps.Symbols;
    PARSER::Init();
    ReadSymbols(path);
    return SymPre;
}

// A font a setting names is present when the font this platform draws it
// with is installed.
bool FontExists(const std::string& name) {
    const QString family = platform::DesignFont(QString::fromStdString(name), 8).family();
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The About window's font, which the charts fall back to.
FontSpec AboutFont() { return {"MS Sans Serif", 8.25}; }

}  // namespace

void InstallIniHooks(std::function<void()> storePlaces) {
    IniHooks hooks;
    hooks.storePlaces = std::move(storePlaces);
    hooks.sizeTables = SizeTables;
    hooks.loadSymbols = LoadSymbols;
    hooks.fontExists = FontExists;
    hooks.aboutFont = AboutFont;
    hooks.checkValue = SettingStringProblem;
    hooks.mendValue = MendedSettingString;
    SetIniHooks(std::move(hooks));
}
