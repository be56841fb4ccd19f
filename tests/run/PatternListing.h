// Test helpers for the pattern and near-field readers: an independent
// reading of a listing's tables (rows split at blanks, not by the fixed
// columns the readers use), the hand-over of a table to a reader as the
// output reader does it, fresh tables and program state, and the fixture
// the reader tests share.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "run/MainFields.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "support/TestRoot.h"

namespace patterntest {

namespace fs = std::filesystem;

inline fs::path Listing(const std::string& name) {
    return testsupport::DataPath("patterns") / (name + ".out");
}

inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

inline bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// A far-field row. The sense column is blank in rows without a field.
struct FarRow {
    double theta, phi, vert, hor, total, axial, tilt;
    std::string sense;
    double eTheta, eThetaPhase, ePhi, ePhiPhase;
};

// A surface-wave row: distance, phi, height, then E-theta, E-phi and
// E-radial, each magnitude and phase.
struct SurfRow {
    double rho, phi, z, eTheta, eThetaPhase, ePhi, ePhiPhase, eRadial, eRadialPhase;
};

// A near-field row: position and the three components, magnitude and phase.
struct NearRow {
    double x, y, z, ex, exPhase, ey, eyPhase, ez, ezPhase;
};

// The rows of every table whose last header line satisfies isHeader; the
// rows run up to the next blank line or card echo (" *****", or nec2c's own
// "DATA CARD No:" right below a last table). skip header-following lines
// are passed over first.
template <class IsHeader>
std::vector<std::vector<std::vector<std::string>>> Tables(const fs::path& path, IsHeader isHeader,
                                                          int skip = 0) {
    std::ifstream in(path);
    std::vector<std::vector<std::vector<std::string>>> tables;
    for (std::string line; std::getline(in, line);) {
        if (!isHeader(line)) continue;
        for (int k = 0; k < skip && std::getline(in, line); ++k) {
        }
        auto& table = tables.emplace_back();
        while (std::getline(in, line) && !Blank(line) && line.compare(0, 3, " **") != 0 &&
               line.find("DATA CARD") == std::string::npos)
            table.push_back(Words(line));
    }
    return tables;
}

inline bool FarHeader(const std::string& line) {
    return line.substr(0, 9).find("DEGREES") != std::string::npos;
}
inline bool SurfHeader(const std::string& line) {
    return line.size() > 11 && line.compare(5, 6, "METERS") == 0;
}
inline bool NearHeader(const std::string& line) {
    return line.size() > 12 && line.compare(6, 6, "METERS") == 0;
}

inline std::vector<std::vector<FarRow>> FarTables(const fs::path& path) {
    std::vector<std::vector<FarRow>> out;
    for (const auto& table : Tables(path, FarHeader)) {
        auto& rows = out.emplace_back();
        for (auto w : table) {
            if (w.size() == 11) w.insert(w.begin() + 7, "");  // no sense written
            auto d = [&](int k) { return std::stod(w[static_cast<std::size_t>(k)]); };
            rows.push_back({d(0), d(1), d(2), d(3), d(4), d(5), d(6), w[7], d(8), d(9), d(10), d(11)});
        }
    }
    return out;
}

inline std::vector<SurfRow> SurfTable(const fs::path& path) {
    std::vector<SurfRow> rows;
    for (const auto& table : Tables(path, SurfHeader, 1))
        for (const auto& w : table) {
            auto d = [&](int k) { return std::stod(w[static_cast<std::size_t>(k)]); };
            rows.push_back({d(0), d(1), d(2), d(3), d(4), d(5), d(6), d(7), d(8)});
        }
    return rows;
}

inline std::vector<std::vector<NearRow>> NearTables(const fs::path& path) {
    std::vector<std::vector<NearRow>> out;
    for (const auto& table : Tables(path, NearHeader)) {
        auto& rows = out.emplace_back();
        for (const auto& w : table) {
            auto d = [&](int k) { return std::stod(w[static_cast<std::size_t>(k)]); };
            rows.push_back({d(0), d(1), d(2), d(3), d(4), d(5), d(6), d(7), d(8)});
        }
    }
    return out;
}

// Opens path as the listing file and reads up to and including the header
// line of table number index (0-based) that isHeader recognises, plus skip
// further lines, as the output reader leaves it for the table's reader.
template <class IsHeader>
void OpenAtTable(const fs::path& path, IsHeader isHeader, int index = 0, int skip = 0) {
    platform::CloseFile(kOutFile);
    platform::FileError error;
    ASSERT_TRUE(platform::OpenNumbered(kOutFile, path.string(), platform::FileMode::Input, error))
        << error.text;
    std::string line;
    for (int seen = -1; seen < index;) {
        ASSERT_TRUE(LineIn(kOutFile, line)) << "no table " << index << " in " << path;
        if (isHeader(line)) ++seen;
    }
    for (int k = 0; k < skip; ++k) LineIn(kOutFile, line);
}

// Every table, count and cell as a fresh start has it, with the point
// capacity cap (MXPNTS).
inline void FreshTables(int cap = 6000) {
    ResetCells();
    ResetModelTables();
    ResetResults();
    ResetMainFields();
    ResetDeckView();
    PntCap = cap;
}

// The pattern request as the card echo of an RP card leaves it, the
// far-field table sized to cap points and its extremes reset as the output
// reader resets them before a listing.
inline void PrepareFarField(int kind, int xnda, int nTheta, int nPhi, double dTheta, double dPhi,
                            int cap = 6000) {
    FreshTables(cap);
    PatKind = kind;
    Xnda = xnda;
    GridCnt = {nTheta, nPhi, 1};
    PatAng = {dTheta, dPhi, 0};
    DimArrays(WirCap, PntCap);
    FarPat.ExtRead.fill(false);  // as the output reader leaves it: no maximum yet
    for (int c = 2; c <= 5; ++c) {
        FarPat.Ext2(c, 1) = 999;
        FarPat.Ext2(c, 2) = -999;
    }
}

// The near-field request of an NE (kind -1) or NH (-2) card echo, the
// near-field table sized to cap points.
inline void PrepareNearField(int kind, int nx, int ny, int nz, double dx, double dy, double dz,
                             int cap = 6000) {
    FreshTables(cap);
    PatKind = kind;
    GridCnt = {nx, ny, nz};
    PatAng = {dx, dy, dz};
    DimArrays(WirCap, PntCap);
}

// A fresh program in root (made with its data copied): tables reset,
// settings at their defaults (results scaled to 100 W), the engine size
// classes of root's exe/.
inline void FreshProgram(const testsupport::TempRoot& root) {
    FreshTables();
    RootDir = root.path().string() + "/";
    ResetSettings();
    BuildEngTab();
}

// Reads the listing tests/data/patterns/<name>.out with the output reader
// in a fresh program, as a model opened from its listing. Returns the
// reader's result.
inline double LoadListing(const testsupport::TempRoot& root, const std::string& name) {
    FreshProgram(root);
    ModelDir = testsupport::DataPath("patterns").string() + "/";
    ModelName = name;
    ModelExt = ".out";
    return ReadOut(0);
}

// Writes lines (joined with CR LF) as a listing in root and opens it as the
// listing file, positioned on its first line.
inline void OpenText(const testsupport::TempRoot& root, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    root.write("table.out", text);
    platform::CloseFile(kOutFile);
    platform::FileError error;
    ASSERT_TRUE(
        platform::OpenNumbered(kOutFile, (root / "table.out").string(), platform::FileMode::Input, error));
}

// The fixture of the reader tests: a temporary root for written tables,
// the scripted dialogs, and everything closed and reset afterwards.
class ReaderFixture : public ::testing::Test {
protected:
    void TearDown() override {
        platform::CloseFile(kOutFile);
        FreshTables();
        CircPol = 0;
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
};

}  // namespace patterntest
