// What the end-to-end tests of the main loop share: the real loop driven
// in-process (LoopScript.h) in a temporary root laid out like the
// program's, with the built engine adapter beside its script, so that a
// Generate run starts nec2c exactly as the program does.
#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LoopScript.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "shell/MainLoop.h"
#include "support/Nec2c.h"
#include "support/TestRoot.h"

namespace looptest {

namespace fs = std::filesystem;

// The Generate dialog's functions (its option buttons 0..2).
enum GenFunction { kOriginalFile = 0, kFarField = 1, kSweep = 2 };

class EngineLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDir = fs::current_path();
        fs::copy_file(fs::path(ZEMIO_ROOT_DIR) / "exe/ZemioNec", root / "exe/ZemioNec");
        FreshStart(root.path().string() + "/");
    }
    void TearDown() override {
        UnloadAllWindows();
        fs::current_path(m_oldDir);
    }

    // Copies a file into models/ and returns its path there.
    std::string ModelFrom(const fs::path& source) const {
        fs::create_directories(root / "models");
        const fs::path target = root / "models" / source.filename();
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        return target.string();
    }

    // Runs the program on the model through the steps, which must all be
    // taken before the program ends by itself.
    void Run(const std::string& modelPath, std::vector<Step> steps) {
        Script script(std::move(steps));
        MainLoop(modelPath);
        // A loop that ended before the script did says why: the boxes it
        // showed (an exit question answered with the default Yes).
        EXPECT_EQ(script.Pending(), "")
            << "the loop ended early; message boxes shown: " << ::testing::PrintToString(dialogs.messages());
        EXPECT_FALSE(script.Stuck()) << "the loop did not end by itself";
    }

    // Yes to the exit question once ready holds; the run then ends.
    Step ExitWithYes(std::function<bool()> ready) {
        return {"Esc, Yes", std::move(ready), [this] {
                    dialogs.msgAnswers.push_back(platform::AnsYes);
                    Send(27);
                }};
    }

    // nec2c's own listing of a working deck (the text of out/<short
    // name>.inp as the run left it; the next deck read rewrites that file),
    // with the EN card appended as the engine adapter does. The tests read
    // it independently of the program's reader.
    std::string OwnListing(const std::string& deck) const {
        root.write("own/deck.nec", deck + "EN\r\n");
        return testsupport::Nec2cListing(root / "own/deck.nec", root / "own/own.out");
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;

private:
    fs::path m_oldDir;
};

// Chooses a function in the shown Generate dialog, lets fill set its
// fields, and clicks Generate, as the user does.
inline void ClickGenerate(GenFunction function, const std::function<void(Gen&)>& fill = {}) {
    Gen& dialog = *Gen::IfLoaded();
    dialog.OptFnc[function]->setChecked(true);
    if (fill) fill(dialog);
    ActWin = kLoopWaits;
    dialog.CmdGen->click();
}

inline std::string Text(const QLabel* label) { return label->text().toStdString(); }

// A number as a window shows it equals the listing's value to the digits
// shown (half a unit of its last digit), and to the listing's own five
// significant digits.
inline void ExpectShows(const std::string& shown, double value) {
    SCOPED_TRACE("shown \"" + shown + "\", listing " + std::to_string(value));
    char* end = nullptr;
    const double number = std::strtod(shown.c_str(), &end);
    ASSERT_NE(end, shown.c_str());
    const std::size_t point = shown.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    EXPECT_NEAR(number, value, 0.5 * std::pow(10.0, -decimals) + 1e-4 * std::abs(value));
}

// The resistance and the signed reactance of the series impedance "R + j X"
// or "R - j X" that a window shows, as shown.
inline std::pair<std::string, std::string> ImpedanceParts(const std::string& text) {
    std::istringstream in(text);
    std::string r, sign, j, x;
    in >> r >> sign >> j >> x;
    EXPECT_EQ(j, "j") << text;
    return {r, (sign == "-" ? "-" : "") + x};
}

// The impedance shown equals the listing's, part by part.
inline void ExpectImpedance(const std::string& shown, std::complex<double> z) {
    const auto [r, x] = ImpedanceParts(shown);
    ExpectShows(r, z.real());
    ExpectShows(x, z.imag());
}

// The impedance of the first row of nec2c's input-parameter block whose
// heading was just read from in, added to z.
inline void ReadInputRow(std::istream& in, std::vector<std::complex<double>>& z) {
    std::string line;
    for (int header = 0; header < 3; ++header) std::getline(in, line);
    std::istringstream row(line);
    double tag, seg, vr, vi, ir, ii, zr, zi;
    if (row >> tag >> seg >> vr >> vi >> ir >> ii >> zr >> zi) z.emplace_back(zr, zi);
}

inline double Swr(std::complex<double> z, double z0) {
    const double rho = std::abs((z - z0) / (z + z0));
    return (1 + rho) / (1 - rho);
}

}  // namespace looptest
