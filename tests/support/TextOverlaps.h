// Texts a reader cannot read because they lie over each other or over a
// caption: each text's box (in whatever units the caller measures, left <
// right, top < bottom) and what to call it in a fault.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "shell/lib/ChartMath.h"

namespace testsupport {

struct ShownText {
    TextBox box;
    std::string name;
};

// A box given with its top below its bottom (chart units that grow
// upwards) turned the right way up.
inline TextBox Upright(double left, double top, double right, double bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Texts over a caption or over each other.
inline std::vector<std::string> TextOverlaps(const std::vector<ShownText>& texts,
                                             const std::vector<ShownText>& captions = {}) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (const ShownText& c : captions)
            if (Covers(texts[i].box, c.box)) faults.push_back(texts[i].name + " under " + c.name);
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (Covers(texts[i].box, texts[j].box))
                faults.push_back(texts[i].name + " over " + texts[j].name);
    }
    return faults;
}

}  // namespace testsupport
