// What the propagation tests share: a temporary root folder with our Its/
// files, an empty package folder ItsHF/ in it as ItsDir, fresh cells and
// scripted dialogs; synthetic engine listings in the standard layout
// (frequency at columns 48-57 after "FREQ" at 37, total gain at 37-44).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "support/TestRoot.h"

namespace itstest {

namespace fs = std::filesystem;

// Lines joined with CR LF, the last one included.
inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A listing: one pattern table per frequency, rows gains(f, i) in order.
template <class Gain>
std::string Listing(const std::vector<double>& freqs, int rows, Gain gain) {
    std::string text = "                               ----- FREQUENCY -----\r\n";
    for (double f : freqs) {
        char line[128];
        std::snprintf(line, sizeof line, "%36sFREQUENCY= %10.4E MHZ\r\n", "", f);
        text += line;
        text += "                             ---------- RADIATION PATTERNS -----------\r\n";
        text += " ---- ANGLES -----     ----- POWER GAINS -----\r\n";
        text += "  THETA     PHI       VERT.   HOR.    TOTAL \r\n";
        text += " DEGREES  DEGREES      DB       DB       DB\r\n";
        for (int i = 0; i < rows; ++i) {
            std::snprintf(line, sizeof line, "%9.2f%9.2f%9.2f%9.2f%8.2f\r\n", 90.0 - i % 91, 0.0, -999.99,
                          -999.99, gain(f, i));
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

class ItsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetSettings();
        ResetModelTables();
        ResetResults();
        ResetGenRequest();
        RootDir = m_root.path().string() + "/";
        fs::copy(fs::path(ZEMIO_SOURCE_DIR) / "Its", m_root / "Its", fs::copy_options::recursive);
        fs::create_directories(m_root / "ItsHF");
        ItsDir = RootDir + "ItsHF/";
        ItsSub = "Zemio/";
        ModelName = "dipole";
        Freq = 14.2;
        ItsPrg = 1;
    }
    std::string Read(const std::string& rel) const { return testsupport::ReadFile(m_root / rel); }

    testsupport::TempRoot m_root;
    platform::ScriptedDialogs m_dialogs;
};

}  // namespace itstest
