// What a user may type into a box that holds a number and that no box may
// take as one: names the engine would read as numbers, values beyond the
// double range or beyond any box's range, texts that only start with a
// number, and texts that are no number at all. Tests of the windows walk
// this list over each of their boxes.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

inline const std::vector<std::string>& NonsenseTyped() {
    static const std::vector<std::string> texts{
        "nan", "inf",  "1e999", "-1e999", "1e31", "", "1,5", std::string(400, '7'),
        "-",   "0x10", "abc",   "\t",     "1e",
    };
    return texts;
}

// What a deck's integer field takes no more than the texts above: numbers
// that the engine's integer field reads as no whole number ("1e1" it
// refuses, "1.5" it reads as no number).
inline const std::vector<std::string>& NonsenseWhole() {
    static const std::vector<std::string> texts{"1e1", "1.5"};
    return texts;
}

}  // namespace testsupport
