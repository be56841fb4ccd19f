// What a refusal of a typed number says, for the tests of the boxes and
// input boxes that walk NonsenseTyped() (Nonsense.h) over them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Nonsense.h"

namespace testsupport {

// How a refusal shows what was typed: blanks and TABs around it dropped,
// "(empty)" for nothing, the start of a long text.
inline std::string ShownTyped(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "(empty)";
    const std::string t = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    return t.size() > 40 ? t.substr(0, 40) + "..." : t;
}

// The answers to an input box that must be refused: NonsenseTyped() but
// the blank ones (an empty answer is Cancel's), then outside.
inline std::vector<std::string> RefusedAnswers(const std::vector<std::string>& outside = {}) {
    std::vector<std::string> refused;
    for (const std::string& text : NonsenseTyped())
        if (text.find_first_not_of(" \t") != std::string::npos) refused.push_back(text);
    refused.insert(refused.end(), outside.begin(), outside.end());
    return refused;
}

// The messages said, one per refused text in order, each naming the box.
inline void ExpectRefusals(const std::vector<std::string>& said, const std::string& name,
                           const std::vector<std::string>& refused) {
    ASSERT_EQ(said.size(), refused.size()) << name;
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(said[i].rfind("Not taken for " + name + ": " + ShownTyped(refused[i]) + "\n", 0), 0u)
            << said[i];
}

}  // namespace testsupport
