// What the deck tests share: a temporary root folder as the working folder
// with the model names pointing into it, fresh tables, symbols and view
// texts, scripted dialogs, the nec2c engine's listing of a working deck;
// and the few numbers the tests take from an engine listing.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/Parser.h"
#include "model/SyConv.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "support/Nec2c.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"

namespace decktest {

namespace fs = std::filesystem;

using testsupport::ReadFile;

// Lines joined with CR LF, the last one ended too: the working deck's form.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class DeckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetModelTables();
        ResetDeckView();
        PARSER::Init();
        SymPre = 0;
        GenFreq = 0;
        AutoSeg = 0;
        EngineNo = 1;
        RootDir = root.path().string() + "/";
    }
    void TearDown() override {
        ResetCells();
        ResetDeckView();
    }

    // Writes the model file models/<name><ext> and points the model names at it.
    void Model(const std::string& text, const std::string& name = "test", const std::string& ext = ".nec") {
        root.write("models/" + name + ext, text);
        ModelDir = RootDir + "models/";
        ModelName = name;
        ModelExt = ext;
    }
    // The working deck as the loader reads it: out/<name>.inp.
    void WorkDeck(const std::string& text, const std::string& name = "test") {
        root.write("out/" + name + ".inp", text);
        ModelDir = RootDir + "out/";
        ModelName = name;
        ModelExt = ".inp";
    }
    std::string Out(const std::string& name = "test") const { return root.read("out/" + name + ".inp"); }
    // Runs nec2c on out/<name>.inp; the listing, or empty when the engine is missing.
    std::string RunEngine(const std::string& name) const {
        return testsupport::Nec2cListing(root / ("out/" + name + ".inp"), root / ("out/" + name + ".out"));
    }

    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;

private:
    testsupport::WorkingFolder m_workingFolder{root.path()};
};

// The numbers of an engine listing that the deck alone decides.
struct ListingCounts {
    int segments = 0;    // "TOTAL SEGMENTS USED"
    int patches = 0;     // "TOTAL PATCHES USED" (after the engine's own splits)
    int wires = 0;       // runs of segments along one straight wire
    int sources = 0;     // input-parameter rows of the first frequency
    int loads = 0;       // rows of the loading table
    double freq = 0;     // first frequency, MHz
    int freqSteps = 0;   // frequency blocks
    bool error = false;  // a line holding "ERROR"
};

// One row of the listing's segmentation data.
struct ListedSegment {
    int seg;
    double x, y, z, length, alpha, beta, radius;
    int before, after, tag;
};

inline std::vector<ListedSegment> ListedSegments(const std::string& listing) {
    std::vector<ListedSegment> segments;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line) && line.find("COORDINATES OF SEGM CENTER") == std::string::npos) {
    }
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream row(line);
        ListedSegment s{};
        int self = 0;
        if (!(row >> s.seg >> s.x >> s.y >> s.z >> s.length >> s.alpha >> s.beta >> s.radius >> s.before >>
              self >> s.after >> s.tag))
            break;
        segments.push_back(s);
    }
    return segments;
}

// The rows of numbers below the first line of the listing holding title, up
// to the first line without numbers after them.
inline std::vector<std::vector<double>> TableRows(const std::string& listing, const std::string& title) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(listing.substr(std::min(listing.find(title), listing.size())));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v = 0; fields >> v;) row.push_back(v);
        if (!row.empty())
            rows.push_back(row);
        else if (!rows.empty())
            break;
    }
    return rows;
}

// The segment the first source feeds (the first row of the input
// parameters); 0 when there is none.
inline int FedSegment(const std::string& listing) {
    const auto rows = TableRows(listing, "ANTENNA INPUT PARAMETERS");
    return rows.empty() ? 0 : static_cast<int>(rows[0][1]);
}

// The one segment whose current through a load of the resistance takes the
// whole structure loss of the first frequency: the loaded segment of a deck
// with one resistive load on one segment. 0 when none or more than one do.
inline int LoadedSegment(const std::string& listing, double ohms) {
    const auto at = listing.find("STRUCTURE LOSS=");
    if (at == std::string::npos) return 0;
    const double watts = std::stod(listing.substr(at + 15));
    int found = 0, segment = 0;
    for (const auto& row : TableRows(listing, "CURRENTS AND LOCATION")) {
        const double mag = row.size() > 8 ? row[8] : 0;
        if (std::abs(0.5 * ohms * mag * mag - watts) > 2e-3 * watts) continue;
        segment = found++ == 0 ? static_cast<int>(row[0]) : 0;
    }
    return segment;
}

inline bool Continues(const ListedSegment& a, const ListedSegment& b) {
    constexpr double kDeg = 3.14159265358979323846 / 180;
    if (a.tag != b.tag || a.radius != b.radius || std::abs(a.length - b.length) > 2e-4) return false;
    const double dx = std::cos(b.alpha * kDeg) * std::cos(b.beta * kDeg);
    const double dy = std::cos(b.alpha * kDeg) * std::sin(b.beta * kDeg);
    const double dz = std::sin(b.alpha * kDeg);
    return std::abs(b.x - a.x - b.length * dx) < 1e-3 && std::abs(b.y - a.y - b.length * dy) < 1e-3 &&
           std::abs(b.z - a.z - b.length * dz) < 1e-3;
}

inline ListingCounts CountListing(const std::string& listing) {
    ListingCounts c;
    std::istringstream in(listing);
    std::string line;
    enum { None, Loads, Inputs } table = None;
    int skip = 0;
    bool inputsDone = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find("ERROR") != std::string::npos) c.error = true;
        if (auto p = line.find("TOTAL SEGMENTS USED:"); p != std::string::npos)
            c.segments = std::stoi(line.substr(p + 20));
        if (auto p = line.find("TOTAL PATCHES USED:"); p != std::string::npos)
            c.patches = std::stoi(line.substr(p + 19));
        if (auto p = line.find("FREQUENCY :"); p != std::string::npos) {
            if (c.freqSteps++ == 0) c.freq = std::stod(line.substr(p + 11));
        }
        if (line.find("STRUCTURE IMPEDANCE LOADING") != std::string::npos) {
            table = Loads;
            skip = 2;
            continue;
        }
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos && !inputsDone) {
            table = Inputs;
            skip = 2;
            continue;
        }
        if (table == None) continue;
        if (skip > 0) {
            // The loading table has no header rows when nothing is loaded.
            if (line.find("NOT LOADED") != std::string::npos) table = None;
            --skip;
            continue;
        }
        if (line.find_first_not_of(' ') == std::string::npos || line.find("NOTE") != std::string::npos) {
            if (table == Inputs) inputsDone = true;
            table = None;
            continue;
        }
        (table == Loads ? c.loads : c.sources)++;
    }
    // A segment continues the wire of the segment before it when it has the
    // same tag, radius, length and direction and its centre lies one length
    // on along that direction (a multiple junction on the way does not end
    // a wire; angles and centres are printed to 4 decimals).
    const auto segments = ListedSegments(listing);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0 && Continues(segments[i - 1], segments[i])) continue;
        ++c.wires;
    }
    return c;
}

}  // namespace decktest
