#include "shell/lib/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"
#include "support/FullDisk.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadFile;

// A fresh start: every cell at its default, RootDir a folder that exists.
void FreshSettings(const std::string& root = "/") {
    ResetCells();
    RootDir = root;
    ResetSettings();
}

void ReadLines(const std::vector<std::string>& lines) {
    std::vector<SettingProblem> problems;
    ReadSettingLines(lines, problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front().line);
}

TEST(SettingsLine, SplitCommAndAddCommGiveTheLineBack) {
    struct Case {
        std::string line, setting;
        int pad;
        std::string comment;
    };
    const Case cases[] = {
        {"Z0= 75\t\t'ohm", "Z0= 75", 2, "ohm"},
        {"Z0=75", "Z0=75", -1, ""},
        {"'only a comment", "", 0, "only a comment"},
        {"\t'x", "\t", 0, "x"},  // the first character is never pad
        {"A=1 'x 'y", "A=1 ", 0, "x 'y"},
        {"A=\t\t", "A=\t\t", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line, comment = "old";
        int pad = 99;
        SplitComm(line, pad, comment);
        EXPECT_EQ(line, c.setting);
        EXPECT_EQ(pad, c.pad);
        EXPECT_EQ(comment, c.comment);
        AddComm(line, pad, comment);
        EXPECT_EQ(line, c.line);
    }
}

TEST(SettingsLine, NumbersAreWrittenWithTheSignPlace) {
    struct Case {
        int i;
        double d;
        std::string intText, dblText;
    };
    const Case cases[] = {{50, 0.89, " 50", " .89"}, {-30, 0.0001, "-30", " .0001"}, {0, -0.5, " 0", "-.5"}};
    for (const Case& c : cases) {
        std::string text;
        int i = c.i;
        double d = c.d;
        IniInt(text, 0, i);
        EXPECT_EQ(text, c.intText);
        ValStr(text, 0, d);
        EXPECT_EQ(text, c.dblText);
    }
}

// Whether the colours and materials are still those of a fresh start.
bool AtDefaults() {
    const auto colours = WinCol;
    const auto materials = MatTab;
    ResetSettings();
    return colours == WinCol && materials == MatTab;
}

TEST(SettingsRead, KeysAndValuesFollowTheirType) {
    struct Case {
        std::string line;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"z0 = 75\t\t'ohm", [] { return RefImpedance == 75; }},
        {"Z0=5e1", [] { return RefImpedance == 50; }},  // a whole number in any form
        {"mnlin= -30.0 ", [] { return MinLin == -30; }},
        {"ENGINE=-2", [] { return EngineNo == -2; }},
        {"MNSEGS=-512", [] { return MinSegs == -512; }},
        {"POWER=1000000", [] { return InputPowerW == 1000000; }},  // 32-bit
        {"POWER=-250", [] { return InputPowerW == -250; }},        // not fixed
        {"linlog=0.5", [] { return ScaleK == 0.5; }},
        {"gcfr = 14.2,mhz", [] { return GCFR == "14.2,MHZ"; }},                  // text in upper case
        {"npad = /opt/Edit/Bin", [] { return NotepadExe == "/opt/Edit/Bin"; }},  // programs keep case
        // TABs after a value are pad, with or without a comment after them.
        {"ITSDIR=/some/folder/\t\t", [] { return ItsDir == "/some/folder/"; }},
        {"ITSDIR=/some/folder/\t\t'x", [] { return ItsDir == "/some/folder/"; }},
        {"enam=Nec2d512", [] { return EngineExe == "Nec2d512"; }},
        {"necext=.nec", [] { return ModelExt == ".nec"; }},
        {"GPLDIR=*", [] { return GplDir.empty(); }},
        {"TABS=", [] { return FieldSep == "\t"; }},
        {"TABS=\t", [] { return FieldSep == "\t"; }},
        {"TABS= ", [] { return FieldSep == " "; }},
        {"NOTEP=3", [] { return EditorChoice == 3; }},
        {"ULEN=2", [] { return LengthUnit == 2; }},
        {"AZIM=-1", [] { return AngStyle == -1; }},
        {"MXPNTS=20000", [] { return IniCaps.Points == 20000; }},
        {"FK05=100,200",
         [] {
             return StoredPlace(4).top == 100 && StoredPlace(4).left == 200 && StoredPlace(4).height == 0 &&
                    StoredPlace(4).width == 0;
         }},
        {"FK1=1,2,3,4", [] { return StoredPlace(0).height == 3; }},
        {"COL2=1,2,3,4,5,6,7,8,", [] { return WinCol[7] == 33023 && WinCol[8] == 1 && WinCol[15] == 8; }},
        {"COL0=1,2,3,4,5,6,7,8", AtDefaults},
        {"COL5=1,2,3,4,5,6,7,8", AtDefaults},
        {"MAT8=0.1,0.2,0.3,0.4,0.5,0.6,70", [] { return MatTab[8][0] == 0.1f && MatTab[8][6] == 70.0f; }},
        {"MATRIX=1,2,3,4,5,6,7", AtDefaults},
        {"GRD2=100,-1", [] { return GridWidths[2] == "100,-1"; }},
        {"GRD9=100,-1", [] { return GridWidths[2] != "100,-1"; }},
    };
    platform::ScriptedDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FreshSettings();
        ReadLines({c.line});
        EXPECT_TRUE(c.holds());
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(SettingsRead, DefaultsStandForMissingKeys) {
    FreshSettings("/some/root/");
    ReadLines({"CURVER=600"});
    EXPECT_EQ(NotepadExe, "notepad.exe");
    EXPECT_EQ(WordpadExe, "notepad.exe");
    EXPECT_EQ(ModelDir, "/some/root/");
    EXPECT_EQ(ModelExt, ".nec");
    EXPECT_EQ(RefImpedance, 50);
    EXPECT_EQ(InputPowerW, 100);
    EXPECT_EQ(ScaleK, 0.89);
    EXPECT_EQ(MinLin, -30);
    EXPECT_EQ(MinLog, -120);
    EXPECT_EQ(EngineNo, 1);
    EXPECT_EQ(MinSegs, 512);
    EXPECT_EQ(OptMaxStep, 0.1);
    EXPECT_EQ(OptMinStep, 0.0001);
    EXPECT_EQ(IniCaps.Patches, 128);
    EXPECT_EQ(IniCaps.Points, 6000);
    EXPECT_EQ(IniCaps.Vertices, 10000);
    EXPECT_EQ(IniCaps.FreqSteps, 100);
    EXPECT_EQ(IniCaps.Sources + IniCaps.Loads + IniCaps.TrLines, 90);
    EXPECT_EQ(IniCaps.Symbols, 64);
    EXPECT_EQ(SrcSel, 1);
    EXPECT_EQ(FieldSep, "");
    EXPECT_EQ(GridWidths[0], "4500,4300,-1");
    // Every other key of the table starts at its default.
    for (const SettingKey& k : SettingKeys()) {
        SCOPED_TRACE(std::string(k.name));
        if (k.name == "CURVER") continue;
        if (auto* d = std::get_if<double*>(&k.cell)) {
            EXPECT_EQ(**d, k.numDefault);
        } else if (auto* i = std::get_if<int*>(&k.cell)) {
            EXPECT_EQ(**i, k.numDefault);
        }
    }
}

TEST(SettingsRead, ModelFolderFromTheSettings) {
    testsupport::TempRoot root;
    const std::string models = (root / "models").string();
    fs::create_directory(models);
    struct Case {
        std::string value, want;
    };
    const Case cases[] = {
        {models + "//", models + "/"},  // a doubled separator loses one
        {models, models + "/"},
        {models + "/Missing/", root.path().string() + "/"},  // falls back to the root
        {"", root.path().string() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FreshSettings(root.path().string() + "/");
        ReadLines({"NECDIR=" + c.value});
        EXPECT_EQ(ModelDir, c.want);
    }
}

TEST(SettingsRead, UnusableValuesKeepTheDefaultAndAreListed) {
    FreshSettings();
    std::vector<SettingProblem> problems;
    ReadSettingLines({"Z0=fifty", "MXEX=-3", "MXFREQ=100000", "CURVER=70000", "Z0=0", "SMITH=", "LINLOG=x"},
                     problems);
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_EQ(problems[0].lineNo, 1);
    EXPECT_EQ(problems[0].reason, "not a number");
    EXPECT_EQ(problems[1].reason, "allowed 1 .. 256");
    EXPECT_EQ(problems[4].line, "Z0=0");
    EXPECT_EQ(RefImpedance, 50);
    EXPECT_EQ(IniCaps.Sources, 30);
    EXPECT_EQ(IniCaps.FreqSteps, 100);
    EXPECT_EQ(ScaleK, 0.89);
    EXPECT_EQ(SmithCoarse, 0);  // an empty number reads 0
    const std::string text = ProblemText("exe/Zemio.ini", problems);
    EXPECT_NE(text.find("line 1: Z0=fifty  (not a number)"), std::string::npos) << text;
}

// Every number is held to what it stands for; a value outside is listed
// with its bounds, and the default stays.
TEST(SettingsRead, ValuesOutsideTheirRangeAreRefused) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"ULEN=77", "allowed 0 .. 3"},
        {"ULEN=-1", "allowed 0 .. 3"},
        {"URAD=2", "allowed 0 .. 1"},
        {"SEGS=-99", "allowed 5 .. 500"},
        {"SEGS=4", "allowed 5 .. 500"},
        {"SEGS=501", "allowed 5 .. 500"},
        {"ASEG=2", "allowed -1 .. 1"},
        {"SRAD=-2", "allowed -1 .. 1"},
        {"REDRAW=5", "allowed -1 .. 1"},
        {"BOLD=9", "allowed -1 .. 1"},
        {"NOTEP=4", "allowed 0 .. 3"},
        {"ITSTYP=7", "allowed 0 .. 3"},
        {"AREA=-1", "allowed 0 .. 3"},
        {"PTOP=4", "allowed 0 .. 3"},
        {"NORM=3", "allowed 0 .. 2"},
        {"ENGINE=5", "allowed -4 .. 4"},
        {"ENGINE=-9", "allowed -4 .. 4"},
        {"MNSEGS=11001", "allowed -11000 .. 11000"},
        {"POWER=2000000", "allowed -1000000 .. 1000000"},
        {"LINLOG=1.5", "allowed 0 .. 1"},
        {"LINLOG=-0.1", "allowed 0 .. 1"},
        {"MAXS=-0.1", "allowed 0 .. 1E+308"},
        {"FILL=-1", "allowed 0 .. 1E+308"},
        {"MS1=-5", "allowed 0 .. 32767"},
        {"Z0=0", "allowed 1 .. 32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FreshSettings();
        std::vector<SettingProblem> problems;
        ReadSettingLines({c.line}, problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].reason, c.reason);
        for (const SettingKey& k : SettingKeys()) {
            if (auto* i = std::get_if<int*>(&k.cell)) {
                EXPECT_EQ(**i, k.numDefault) << k.name;
            }
            if (auto* d = std::get_if<double*>(&k.cell)) {
                EXPECT_EQ(**d, k.numDefault) << k.name;
            }
        }
    }
    // The edges themselves are taken.
    std::vector<SettingProblem> problems;
    ReadSettingLines({"ULEN=3", "SEGS=5", "SEGS=500", "ASEG=-1", "ENGINE=-4", "MNSEGS=-11000", "LINLOG=0"},
                     problems);
    EXPECT_TRUE(problems.empty());
    // The program's own defaults lie inside every range.
    for (const SettingKey& k : SettingKeys())
        if (k.type != SettingType::Text && k.type != SettingType::Path) {
            EXPECT_GE(k.numDefault, k.lo) << k.name;
            EXPECT_LE(k.numDefault, k.hi) << k.name;
        }
}

// A value is one plain number, or it is refused and listed: no leading
// number of a longer text, no name of a number, no list piece; the value
// read before stays. The lists of numbers (materials, colours, window
// places, grid widths) hold numbers in every field they have.
TEST(SettingsRead, NonsenseValuesKeepTheOldValueAndAreListed) {
    struct Case {
        std::string good, bad;
        std::function<bool()> kept;
    };
    const auto material = [] { return MatTab[2][0] == 0.5f && MatTab[2][6] == 20.0f; };
    const Case cases[] = {
        {"POWER=250", "POWER=1,5\t\t'comment", [] { return InputPowerW == 250; }},
        {"POWER=250", "POWER=250 W", [] { return InputPowerW == 250; }},
        {"POWER=250", "POWER=1\t5\t'two values", [] { return InputPowerW == 250; }},
        {"Z0=75", "Z0=7 5", [] { return RefImpedance == 75; }},
        {"Z0=75", "Z0=nan\t'x", [] { return RefImpedance == 75; }},
        {"MNLIN=-40", "MNLIN=-30.5 dB", [] { return MinLin == -40; }},
        {"MNLOG=-100", "MNLOG=-inf", [] { return MinLog == -100; }},
        {"MXEX=40", "MXEX=1e999", [] { return IniCaps.Sources == 40; }},
        {"MXPNTS=9000", "MXPNTS=0x10", [] { return IniCaps.Points == 9000; }},
        {"SEGS=20", "SEGS=1.5.5", [] { return SegsPerHalfWave == 20; }},
        {"LINLOG=0.75", "LINLOG=0,5\t\t'decimal comma", [] { return ScaleK == 0.75; }},
        {"MAXS=0.2", "MAXS=inf", [] { return OptMaxStep == 0.2; }},
        {"MINS=0.001", "MINS=1e", [] { return OptMinStep == 0.001; }},
        {"FILL=2", "FILL=.", [] { return FILL == 2; }},
        {"MS1=10", "MS1=+", [] { return MS1 == 10; }},
        {"ENGINE=2", "ENGINE=-", [] { return EngineNo == 2; }},
        {"MAT2=0.5,0.5,0.5,0.5,0.5,0.5,20", "MAT2=nan,0.5,0.5,0.5,0.5,0.5,20", material},
        {"MAT2=0.5,0.5,0.5,0.5,0.5,0.5,20", "MAT2=0.5,0.5,0.5,0.5,0.5,0.5,inf\t'power", material},
        {"COL1=1,2,3,4,5,6,7,8", "COL1=1,2,3,nan,5,6,7,8", [] { return WinCol[3] == 4; }},
        {"FK03=10,20,30,40", "FK03=10,2 0,30,40", [] { return StoredPlace(2).left == 20; }},
        {"GRD2=900,-1", "GRD2=900,1e999,-1", [] { return GridWidths[2] == "900,-1"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        FreshSettings();
        std::vector<SettingProblem> problems;
        ReadSettingLines({c.good, c.bad}, problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].lineNo, 2);
        EXPECT_EQ(problems[0].line, c.bad);
        EXPECT_TRUE(c.kept());
    }
}

// Every number key refuses each kind of nonsense, with TABs and a comment
// after it too, and keeps its value.
TEST(SettingsRead, EveryNumberKeyRefusesNonsense) {
    const char* const nonsense[] = {"1,5", "1 5",   "5 W",  "nan", "-inf", "1e",
                                    "1e+", "1.5.5", "0x10", "+",   "1e999"};
    for (const SettingKey& k : SettingKeys()) {
        if (k.type == SettingType::Text || k.type == SettingType::Path) continue;
        for (const char* text : nonsense) {
            const std::string line = std::string(k.name) + "=" + text + "\t\t'comment";
            SCOPED_TRACE(line);
            FreshSettings();
            std::vector<SettingProblem> problems;
            ReadSettingLines({line}, problems);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].reason, "not a number");
            if (auto* d = std::get_if<double*>(&k.cell)) {
                EXPECT_EQ(**d, k.numDefault);
            } else {
                EXPECT_EQ(*std::get<int*>(k.cell), k.numDefault);
            }
        }
    }
}

// An integer setting takes a whole number only: a fraction is refused as
// a box of whole numbers refuses it, not rounded, and the value in force
// stays, for every such key.
TEST(SettingsRead, IntegerKeysRefuseFractions) {
    for (const SettingKey& k : SettingKeys()) {
        if (k.type != SettingType::Int16 && k.type != SettingType::Int32) continue;
        for (const char* text : {"1.5", "-0.5", "2.25", "1e-1"}) {
            const std::string line = std::string(k.name) + "=" + text;
            SCOPED_TRACE(line);
            FreshSettings();
            std::vector<SettingProblem> problems;
            ReadSettingLines({line}, problems);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].reason, "not a whole number");
            EXPECT_EQ(*std::get<int*>(k.cell), k.numDefault);
        }
    }
}

// A MAT, COL or FK line with fields that are no number takes its other
// fields; a field refused keeps the value in force, the default or what a
// line before gave. The line is listed, and the rewrite writes the values
// in force. A GRD list and a single number keep their value whole.
TEST(SettingsRead, ARefusedListFieldKeepsTheValueInForce) {
    struct Case {
        std::vector<std::string> lines;
        std::function<bool()> holds;
        std::string rewritten;  // the last line as the rewrite writes it
    };
    const Case cases[] = {
        // The shipped default of the field refused, not 0.
        {{"MAT1=0.5,0.5,x,0.4,0.8,0.2,10.0"},
         [] { return MatTab[1] == std::array<float, 7>{0.5f, 0.5f, 0.6f, 0.4f, 0.8f, 0.2f, 10}; },
         "MAT1=0.5,0.5,0.6,0.4,0.8,0.2,10.0"},
        {{"COL2=1,1e999,3,4,5,6,7,8"},
         [] { return WinCol[8] == 1 && WinCol[9] == 8421376 && WinCol[10] == 3; },
         "COL2= 1, 8421376, 3, 4, 5, 6, 7, 8,"},
        {{"MAT1=0.6,0.6,0.6,0.4,0.8,0.2,10.0", "MAT1=0.5,nan,0.5,inf,0.5,0.5,1e999"},
         [] { return MatTab[1] == std::array<float, 7>{0.5f, 0.6f, 0.5f, 0.4f, 0.5f, 0.5f, 10}; },
         "MAT1=0.5,0.6,0.5,0.4,0.5,0.5,10.0"},
        {{"COL1=1,2,3,4,5,6,7,8", "COL1=9,1,5,0x10,9,9,9,9"},
         [] { return WinCol[0] == 9 && WinCol[1] == 1 && WinCol[2] == 5 && WinCol[3] == 4; },
         "COL1= 9, 1, 5, 4, 9, 9, 9, 9,"},
        {{"FK03=10,2 0,30,40"}, [] { return StoredPlace(2).top == 10 && StoredPlace(2).left == 0; }, ""},
        // Colours and places are whole numbers.
        {{"COL1=1,2,3,4,5,6,7,8", "COL1=9,1.5,9,9,9,9,9,9"},
         [] { return WinCol[0] == 9 && WinCol[1] == 2 && WinCol[2] == 9; },
         "COL1= 9, 2, 9, 9, 9, 9, 9, 9,"},
        {{"FK03=10,20,30,40", "FK03=11,20.5,31,41"},
         [] { return StoredPlace(2).top == 11 && StoredPlace(2).left == 20 && StoredPlace(2).width == 41; },
         "FK03=11,20,31,41"},
        {{"GRD2=900,-1", "GRD2=800,1e,-1"}, [] { return GridWidths[2] == "900,-1"; }, "GRD2=900,-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        FreshSettings();
        std::vector<SettingProblem> problems;
        ReadSettingLines(c.lines, problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, c.lines.back());
        EXPECT_TRUE(c.holds());
        if (c.rewritten.empty()) continue;
        const std::vector<std::string> out = RewriteSettingLines(c.lines);
        EXPECT_EQ(out[c.lines.size() - 1], c.rewritten);
    }
}

// A text list that the check refuses in some fields takes the others,
// mended by the mend given; one the mend cannot make whole keeps the value
// in force whole.
TEST(SettingsRead, ARefusedTextListIsMendedWhereItCanBe) {
    FreshSettings();
    const SettingValueCheck check = [](const std::string&, const std::string& value) {
        return value.find("NAN") != std::string::npos ? std::string("field 2 is not a number: NAN") : "";
    };
    const SettingValueMend mend = [](const std::string&, const std::string& value,
                                     const std::string& inForce) {
        return value == "1,NAN,3" ? "1," + inForce.substr(2, 1) + ",3" : value;
    };
    std::vector<SettingProblem> problems;
    ReadSettingLines({"OPGA=9,8,7", "OPGA=1,nan,3", "GCRP=5,nan"}, problems, check, mend);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, "OPGA=1,nan,3");
    EXPECT_EQ(OptGaSet, "1,8,3");
    EXPECT_EQ(GCRP, "");
}

// A text value that the program's check refuses is listed with its reason
// and keeps the value read before; the check sees the value in upper case.
TEST(SettingsRead, TextValuesGoThroughTheCheckGiven) {
    FreshSettings();
    std::vector<std::string> seen;
    const SettingValueCheck check = [&](const std::string& key, const std::string& value) {
        seen.push_back(key + "=" + value);
        return value.find("NAN") != std::string::npos ? std::string("field 1 is not a number: NAN") : "";
    };
    std::vector<SettingProblem> problems;
    ReadSettingLines({"GCRP=1,1000,0,10,0,5,1", "gcrp=nan,inf\t'x", "ITSFR=nan"}, problems, check);
    EXPECT_EQ(seen, (std::vector<std::string>{"GCRP=1,1000,0,10,0,5,1", "GCRP=NAN,INF", "ITSFR=NAN"}));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, "gcrp=nan,inf\t'x");
    EXPECT_EQ(problems[0].reason, "field 1 is not a number: NAN");
    EXPECT_EQ(GCRP, "1,1000,0,10,0,5,1");
    EXPECT_EQ(ItsFreqs, "");
}

TEST(SettingsRead, MissingListNumbersAreReportedByTheFieldReader) {
    platform::ScriptedDialogs dialogs;
    FreshSettings();
    ReadLines({"MAT2=0.5,0.5", "FK02=7"});
    EXPECT_EQ(MatTab[2][1], 0.5f);
    EXPECT_EQ(MatTab[2][6], 0.0f);
    // Five missing material values, each reported; the window place is silent.
    ASSERT_EQ(dialogs.messages().size(), 5u);
    EXPECT_EQ(dialogs.messages()[0], "Field  3 not found in '0.5,0.5' (Sep=',').");
    EXPECT_EQ(StoredPlace(1).top, 7);
}

TEST(SettingsRewrite, RecentFilesKeepTheirCaseAndPlace) {
    FreshSettings();
    const std::vector<std::string> lines = {"mnu2 = /Home/Ann/Yagi.NEC", "MNU1=/tmp/a.nec\t'last",
                                            "MNU3=/tmp/b.nec\t\t", "TABS=\t"};
    ReadLines(lines);
    const std::vector<std::string> want = {"MNU2=/Home/Ann/Yagi.NEC", "MNU1=/tmp/a.nec\t'last",
                                           "MNU3=/tmp/b.nec\t\t", "TABS=\t"};
    const std::vector<std::string> got = RewriteSettingLines(lines);
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + want.size()), want);
    // With MNU lines present none is appended.
    for (const std::string& line : got) EXPECT_FALSE(line.starts_with("MNU4")) << line;
}

// The recent files of the main window, when it has installed its list.
std::vector<std::string> g_added;
void AddRecent(const std::string& path) { g_added.push_back(path); }
std::string Recent(int n) { return "/m/" + std::to_string(n) + ".nec"; }

TEST(SettingsRewrite, RecentFilesGoThroughTheMainWindowsList) {
    FreshSettings();
    g_added.clear();
    SetRecentFileLink({AddRecent, Recent});
    ReadLines({"MNU4=/d.nec", "MNU1=/a.nec", "MNU2= "});
    EXPECT_EQ(g_added, (std::vector<std::string>{"/d.nec", "/a.nec"}));
    const std::vector<std::string> got = RewriteSettingLines({"CURVER=551"});
    SetRecentFileLink({});
    const std::vector<std::string> appended(got.begin() + 6, got.begin() + 10);
    EXPECT_EQ(appended, (std::vector<std::string>{"MNU4= /m/4.nec", "MNU3= /m/3.nec", "MNU2= /m/2.nec",
                                                  "MNU1= /m/1.nec"}));
}

// Without a line, or with a field refused, the materials, window colours
// and evolver settings are those of the shipped file.
TEST(SettingsRead, TheDefaultsAreThoseOfTheShippedFile) {
    testsupport::TempRoot root(true);
    FreshSettings();
    const auto material = MatTab;
    const auto colours = WinCol;
    const std::string evolver = OptGaSet;
    std::vector<std::string> shipped;
    ASSERT_TRUE(LoadLines((root / "exe/Zemio.ini").string(), -1, shipped));
    ReadLines(shipped);
    EXPECT_EQ(MatTab, material);
    EXPECT_EQ(WinCol, colours);
    EXPECT_EQ(OptGaSet, evolver);
}

// The net of the rewrite, tried by handing it values straight, past every
// menu and dialog: a value that would not read back as it is at the next
// start is not written; its line stays as it was (an appended key empty),
// and the value is listed with the reason. The file then reads back
// without a problem, with the values the lines held.
TEST(SettingsRewrite, AValueThatWouldNotReadBackIsNotWritten) {
    struct Case {
        std::string line;           // the line in the file
        std::function<void()> set;  // the value handed to the writer
        std::string reason;         // in the problem listed
    };
    const Case cases[] = {
        {"GPLDIR=/usr/gp/\t\t'gnuplot folder", [] { GplDir = "~/it's gp/"; },
         "' starts a comment in the settings file: it would read back as \"~/it\""},
        {"GPLDIR=/usr/gp/", [] { GplDir = "~/it's gp/"; }, "' starts a comment"},
        {"ITSDIR=/opt/its/", [] { ItsDir = "\t/opt/its/"; }, "a TAB at either end"},
        {"NPAD=gedit\t'editor", [] { NotepadExe = "gedit "; }, "drops blanks around a value"},
        {"WPAD=mousepad", [] { WordpadExe = "wow!pad"; }, "! ends a value"},
        {"ENAM=nec2d", [] { EngineExe = "x=y"; }, "= ends a value"},
        {"NECEXT=.nec", [] { ModelExt = "*"; }, "* stands for no value"},
        {"NWPDIR=/opt/nw/", [] { Nec32Dir = "/opt/\nnw/"; }, "a line break"},
        {"NECDIR=/models/", [] { ModelDir = "/m/it's/"; }, "' starts a comment"},
        {"OPT=1,2,3,4,5,6,7,8", [] { OptFomSet = "1,2,3'4"; }, "' starts a comment"},
        {"GCFR=14,14.4,.1,90,0,0,0,0,0", [] { GCFR = "14,14.4,NAN,90,0,0,0,0,0"; }, "refused by the check"},
        {"POWER= 100\t'W", [] { InputPowerW = 2000000; }, "allowed -1000000 .. 1000000"},
        {"Z0= 50", [] { RefImpedance = 0; }, "allowed 1 .. 32767"},
        {"MNU1=/m/a.nec",
         [] {
             SetRecentFileLink({nullptr, [](int) { return std::string("/m/it's/b.nec"); }});
         },
         "' starts a comment"},
    };
    const SettingValueCheck check = [](const std::string&, const std::string& value) {
        return value.find("NAN") != std::string::npos ? std::string("refused by the check") : "";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FreshSettings();
        ReadLines({c.line});
        c.set();
        std::vector<SettingProblem> problems;
        const std::vector<std::string> out = RewriteSettingLines({"CURVER=551", c.line}, problems, check);
        SetRecentFileLink({});
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].lineNo, 2);
        EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << problems[0].reason;
        EXPECT_EQ(out[1], c.line) << "the line as the file held it";
        EXPECT_NE(NotStoredText("exe/Zemio.ini", problems).find("line 2: "), std::string::npos);
        FreshSettings();
        std::vector<SettingProblem> again;
        ReadSettingLines(out, again, check);
        EXPECT_TRUE(again.empty());
    }

    // An appended key is written empty.
    FreshSettings();
    ItsXmt = "MARTHA'S VINEYARD";
    std::vector<SettingProblem> problems;
    const std::vector<std::string> out = RewriteSettingLines({"CURVER=551"}, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].lineNo, 0);
    EXPECT_EQ(problems[0].line, "XMT= MARTHA'S VINEYARD");
    EXPECT_NE(std::find(out.begin(), out.end(), "XMT="), out.end());
}

// What the rewrite writes reads back as it was: odd but storable values,
// numbers to the last bit, TABS as a blank.
TEST(SettingsRewrite, WhatIsWrittenReadsBackAsItWas) {
    FreshSettings();
    GplDir =
        "~/gnu plot/gr\xc3\xb6\xc3\x9f"
        "e/";
    NotepadExe = "/usr/bin/ed\tx";
    FILL = 1.2345678901234567e-9;
    FACT = 0.1 + 0.2;
    OptMaxStep = 0.25;
    FieldSep = " ";
    GCRP = "1,1000,0,1e-3,0,5,1";
    const std::vector<std::string> lines = {
        "CURVER=551", "GPLDIR=", "NPAD=\t'x", "FILL=", "FACT=", "MAXS=", "TABS=", "GCRP="};
    std::vector<SettingProblem> problems;
    const std::vector<std::string> out = RewriteSettingLines(lines, problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].line + " " + problems[0].reason);
    const std::string gpl = GplDir, npad = NotepadExe;
    const double fill = FILL, fact = FACT, maxs = OptMaxStep;
    FreshSettings();
    ReadLines(out);
    EXPECT_EQ(GplDir, gpl);
    EXPECT_EQ(NotepadExe, npad);
    EXPECT_EQ(FILL, fill);
    EXPECT_EQ(FACT, fact);
    EXPECT_EQ(OptMaxStep, maxs);
    EXPECT_EQ(FieldSep, " ");
    EXPECT_EQ(GCRP, "1,1000,0,1E-3,0,5,1") << "a text key in upper case, as always";
    EXPECT_EQ(out[5], "MAXS= .25") << "fifteen digits where they read back";
}

// The word a menu gives before it sets a text setting: what the file
// cannot keep as it is.
TEST(SettingsRewrite, SettingNotStoredNamesWhatTheFileCannotKeep) {
    struct Case {
        const char* key;
        std::string value;
        const char* reason;  // "" stored
    };
    const Case cases[] = {
        {"GPLDIR", "~/it's gp/", "' starts a comment in the settings file: it would read back as \"~/it\""},
        {"GPLDIR", "\t~/gp/", "a TAB at either end"},
        {"GPLDIR", "~/gp/\n", "a line break"},
        {"NPAD", "a!b", "! ends a value"},
        {"NPAD", " gedit", "drops blanks"},
        {"NPAD", "   ", ""},  // no value, as it reads back
        {"ENAM", "x=y", "= ends a value"},
        {"MNU1", "/m/it's.nec", "' starts a comment"},
        {"GPLDIR", "~/gnu plot/", ""},
        {"GPLDIR", "~/a\tb/", ""},
        {"NPAD", "", ""},
        {"TABS", " ", ""},
        {"POWER", "1.5", ""},  // numbers are the menus' own check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string why = SettingNotStored(c.key, c.value);
        if (*c.reason == '\0') {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        RootDir = m_root.path().string() + "/";
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    testsupport::WorkingFolder m_workingFolder;  // IniFile moves into the root
};

TEST_F(IniFileTest, GoldenRoundTripIsByteForByte) {
    fs::copy_file(testsupport::DataPath("settings/roundtrip.ini"), m_root / "exe/Zemio.ini",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(IniFile(-1));
    EXPECT_EQ(RefImpedance, 60);
    ASSERT_TRUE(IniFile(0));
    EXPECT_EQ(m_root.read("exe/Zemio.ini"),
              ReadFile(testsupport::DataPath("settings/roundtrip.expected.ini")));
    // Nothing but the settings file is left in exe/ (no temporary file).
    for (const auto& entry : fs::directory_iterator(m_root / "exe"))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".Zemio.ini")) << entry.path();
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(IniFileTest, ShippedFileComesBackUnchanged) {
    const std::string shipped = m_root.read("exe/Zemio.ini");
    ASSERT_TRUE(IniFile(-1));
    ASSERT_TRUE(IniFile(0));
    // Only the model folder, empty in the shipped file, is now filled in.
    std::string want = shipped;
    const std::size_t at = want.find("NECDIR=") + 7;
    want.insert(at, RootDir);
    EXPECT_EQ(m_root.read("exe/Zemio.ini"), want);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(IniFileTest, BrokenLinesAreReportedAndNothingElseIsLost) {
    const std::string text =
        "CURVER=551\r\nZ0=fifty\t'typo\r\nMXEX=-3\r\ngarbage without equals\r\nMAT2=1,0\r\n\x01\xff=\r\n";
    m_root.write("exe/Zemio.ini", text);
    ASSERT_TRUE(IniFile(-1));
    const std::vector<std::string> msgs = m_dialogs.messages();
    ASSERT_EQ(msgs.size(), 6u);  // five missing material numbers, then the settings problems
    EXPECT_NE(msgs[5].find("line 2: Z0=fifty\t'typo  (not a number)"), std::string::npos) << msgs[5];
    EXPECT_NE(msgs[5].find("line 3: MXEX=-3  (allowed 1 .. 256)"), std::string::npos) << msgs[5];
    ASSERT_TRUE(IniFile(0));
    std::vector<std::string> after;
    ASSERT_TRUE(LoadLines(RootDir + "exe/Zemio.ini", -1, after));
    const std::vector<std::string> want = {"CURVER= 551",
                                           "Z0= 50\t'typo",
                                           "MXEX= 30",
                                           "garbage without equals",
                                           "MAT2=1.0,0.0,0.0,0.0,0.0,0.0,0.0",
                                           "\x01\xff=",
                                           "ITS= "};
    ASSERT_GE(after.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 7), want);
}

TEST_F(IniFileTest, MissingOrOldSettingsEndTheProgram) {
    struct Case {
        const char* content;  // nullptr: no file
        std::string message;
    };
    const Case cases[] = {
        {nullptr,
         "Init-file: exe/Zemio.ini not found.\nCurrent-Dir: " + RootDir.substr(0, RootDir.size() - 1)},
        {"CURVER=549\r\n",
         "Old-version exe/Zemio.ini found.\nDirectory : " + RootDir.substr(0, RootDir.size() - 1)},
        {"Z0=50\r\n",
         "Old-version exe/Zemio.ini found.\nDirectory : " + RootDir.substr(0, RootDir.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_dialogs.calls.clear();
        fs::remove(m_root / "exe/Zemio.ini");
        if (c.content) m_root.write("exe/Zemio.ini", c.content);
        EXPECT_FALSE(IniFile(-1));
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_EQ(m_dialogs.messages()[0], c.message);
    }
}

// Another program changes the settings file while the program runs (Z0 50
// to 75, a line of its own): the rewrite at exit asks, naming the file; No,
// the default, keeps that program's text byte for byte, Yes writes this
// program's values over it, keeping the other line and the hard link.
TEST_F(IniFileTest, AnOutsideChangeWhileTheProgramRanIsAskedAbout) {
    const std::string shipped = m_root.read("exe/Zemio.ini");
    std::string theirs = shipped;
    theirs.replace(theirs.find("Z0= 50"), 6, "Z0= 75");
    theirs += "THEIRS=kept\r\n";
    fs::create_hard_link(m_root / "exe/Zemio.ini", m_root / "linked.ini");
    for (const int answer : {platform::AnsNo, platform::AnsYes}) {
        SCOPED_TRACE(answer == platform::AnsYes ? "Yes" : "No");
        std::ofstream(m_root / "exe/Zemio.ini", std::ios::binary) << shipped;
        ASSERT_TRUE(IniFile(-1));
        ASSERT_EQ(RefImpedance, 50);
        std::ofstream(m_root / "exe/Zemio.ini", std::ios::binary) << theirs;
        m_dialogs.calls.clear();
        m_dialogs.msgAnswers = {answer};
        EXPECT_EQ(IniFile(0), answer == platform::AnsYes);
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        const std::string asked = m_dialogs.messages()[0];
        EXPECT_NE(asked.find(RootDir + "exe/Zemio.ini"), std::string::npos) << asked;
        EXPECT_NE(asked.find("was changed by another program"), std::string::npos) << asked;
        EXPECT_EQ(m_dialogs.calls[0].buttons & platform::MbDefaultButton2, platform::MbDefaultButton2);
        const std::string now = m_root.read("exe/Zemio.ini");
        if (answer == platform::AnsNo) {
            EXPECT_EQ(now, theirs);
        } else {
            EXPECT_NE(now.find("Z0= 50"), std::string::npos);
            EXPECT_NE(now.find("THEIRS=kept"), std::string::npos);
        }
        EXPECT_TRUE(fs::equivalent(m_root / "exe/Zemio.ini", m_root / "linked.ini"));
    }
}

TEST_F(IniFileTest, AFailedRewriteLeavesTheSettingsFile) {
    const std::string shipped = m_root.read("exe/Zemio.ini");
    ASSERT_TRUE(IniFile(-1));
    RefImpedance = 75;
    {
        // A really full disk: the new file cannot be written.
        testsupport::FullDisk disk(m_root / "exe");
        m_root.write("exe/Zemio.ini", shipped);
        disk.Fill();
        EXPECT_FALSE(IniFile(0));
        EXPECT_EQ(m_root.read("exe/Zemio.ini"), shipped);
        EXPECT_EQ(disk.Names(), "Zemio.ini");
    }
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_TRUE(m_dialogs.messages()[0].starts_with("Write failed - ")) << m_dialogs.messages()[0];
    EXPECT_EQ(m_dialogs.calls[0].title, "ERROR");
}

}  // namespace
