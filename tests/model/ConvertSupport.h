// What the converter and deck-writer tests share: the model file in the
// temporary root as the current model, the working deck of the deck loader
// run through the nec2c engine, and the feed impedances of its listing.
#pragma once
#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "shell/lib/Cells.h"

namespace convtest {

using decktest::ReadFile;

// The same text with every line end CR LF: golden files are kept with LF
// in the tree, decks are written with CR LF.
inline std::string ToCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class ConvertTest : public decktest::DeckTest {
protected:
    // Copies a fixture of tests/data/convert into models/ and makes it the
    // current model.
    void Fixture(const std::string& file, const std::string& name, const std::string& ext) {
        Model(ReadFile(testsupport::DataPath("convert/" + file)), name, ext);
    }
    std::string ModelFile(const std::string& name) const { return root.read("models/" + name); }
    bool ModelFileExists(const std::string& name) const {
        return decktest::fs::exists(root / ("models/" + name));
    }
};

// The impedances of the first "ANTENNA INPUT PARAMETERS" table, one per
// source row.
inline std::vector<std::complex<double>> FeedImpedances(const std::string& listing) {
    std::vector<std::complex<double>> z;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line) && line.find("ANTENNA INPUT PARAMETERS") == std::string::npos) {
    }
    for (int header = 0; header < 2 && std::getline(in, line); ++header) {
    }
    while (std::getline(in, line)) {
        std::istringstream row(line);
        int tag = 0, seg = 0;
        double vr, vi, ir, ii, zr, zi;
        if (!(row >> tag >> seg >> vr >> vi >> ir >> ii >> zr >> zi)) break;
        z.emplace_back(zr, zi);
    }
    return z;
}

}  // namespace convtest
