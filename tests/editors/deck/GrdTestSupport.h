// What the grid editor's tests share: a temporary root folder with the
// shipped data files as working folder, scripted dialogs, fresh cells, and
// nec2c as the judge of what a written deck computes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "editors/deck/grd/GrdDeck.h"
#include "model/DeckView.h"
#include "model/Parser.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Units.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"

namespace grdtest {

namespace fs = std::filesystem;

class GrdTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetModelTables();
        ResetDeckView();
        PARSER::Init();
        LengthUnit = 0;
        RadiusUnit = 0;
        RootDir = root.path().string() + "/";
        deck.LoadLists();
        deck.ClearData();
    }
    void TearDown() override {
        ResetCells();
        ResetDeckView();
        LengthUnit = 0;
        RadiusUnit = 0;
    }
    // Reads deck text as a freshly opened file.
    void Read(const std::string& text) {
        root.write("in.nec", text);
        deck.ClearData();
        deck.DataReadFile(RootDir + "in.nec");
    }
    // The deck's lines as the writer forms them.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        deck.DataWrite([&](const std::string& line) {
            lines.push_back(line);
            return true;
        });
        return lines;
    }
    // The written line of a card (the first beginning with its name), "" none.
    std::string LineOf(const std::string& card) {
        for (const std::string& line : Lines())
            if (line.compare(0, card.size(), card) == 0) return line;
        return {};
    }

    // The model tables the deck loader filled, as text: counts, frequency,
    // ground, and every wire, source, load and line row.
    static std::string ModelTables() {
        std::ostringstream out;
        out.precision(12);
        out << WirCnt << " " << SrcCnt << " " << LdCnt << " " << TlCnt << " " << Freq << " " << GndType << "\n";
        for (int w = 1; w <= WirCnt; ++w)
            out << WireTab.Tag[w] << " " << WireTab.X1[w] << " " << WireTab.Y1[w] << " " << WireTab.Z1[w] << " "
                << WireTab.X2[w] << " " << WireTab.Y2[w] << " " << WireTab.Z2[w] << " " << WireTab.Rad[w] << " "
                << WireTab.Segs[w] << "\n";
        for (int i = 1; i <= SrcCnt; ++i)
            out << "EX " << SrcTab.Type[i] << " " << SrcTab.Tag[i] << " " << SrcTab.Seg[i] << " " << SrcTab.VRe[i]
                << " " << SrcTab.VIm[i] << "\n";
        for (int i = 1; i <= LdCnt; ++i)
            out << "LD " << LoadTab.Type[i] << " " << LoadTab.Tag[i] << " " << LoadTab.Seg1[i] << " "
                << LoadTab.Seg2[i] << " " << LoadTab.V1[i] << " " << LoadTab.V2[i] << " " << LoadTab.V3[i] << "\n";
        for (int i = 1; i <= TlCnt; ++i)
            out << "TL " << TlTab.Z0[i] << " " << TlTab.Tag1[i] << " " << TlTab.Seg1[i] << " " << TlTab.Tag2[i]
                << " " << TlTab.Seg2[i] << " " << TlTab.Len[i] << "\n";
        return out.str();
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    GrdDeck deck;

private:
    testsupport::WorkingFolder m_workingFolder{root.path()};
};

// One nec2c run: its exit status and the input impedances of every
// frequency step (real, imaginary, in listing order).
struct EngineRun {
    bool ran = false;
    int status = -1;
    std::vector<double> impedances;
    std::vector<std::string> currents;  // rows of the segment current tables
    std::string listing;
};

inline EngineRun RunNec2c(const fs::path& deck) {
    EngineRun run;
    const std::string engine = platform::FindProgram("nec2c");
    if (engine.empty()) return run;
    const fs::path listing = deck.string() + ".out";
    std::string error;
    const int pid =
        platform::StartProcess({{engine, "-i", deck.string(), "-o", listing.string()}, "", ""}, error);
    EXPECT_NE(pid, 0) << error;
    EXPECT_TRUE(platform::WaitProcessFor(pid, 300000));
    run.ran = true;
    run.status = platform::ExitCode(pid);
    run.listing = testsupport::ReadFile(listing);
    std::istringstream in(run.listing);
    std::string line;
    int skip = -1, currentSkip = -1;
    while (std::getline(in, line)) {
        if (line.find("CURRENTS AND LOCATION") != std::string::npos) {
            currentSkip = 4;
            continue;
        }
        if (currentSkip > 0) {
            --currentSkip;
            continue;
        }
        if (currentSkip == 0) {
            if (line.find_first_not_of(' ') == std::string::npos)
                currentSkip = -1;
            else
                run.currents.push_back(line);
            continue;
        }
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            skip = 2;
            continue;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        if (skip < 0) continue;
        std::istringstream row(line);
        std::vector<std::string> tokens;
        for (std::string t; row >> t;) tokens.push_back(t);
        if (tokens.size() < 8) {
            skip = -1;
            continue;
        }
        run.impedances.push_back(std::stod(tokens[6]));
        run.impedances.push_back(std::stod(tokens[7]));
    }
    return run;
}

// A copy of deck text with EN appended when it has none (as the engine
// adapter does).
inline std::string WithEnd(std::string text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 2, "EN") == 0) return text;
    return text + "EN\r\n";
}

}  // namespace grdtest
