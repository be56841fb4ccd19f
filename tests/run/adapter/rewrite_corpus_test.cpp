// The rewriter on every nec2c listing of the corpus, compared with the
// listing of the same deck in the standard layout: what the output reader
// takes from both must agree, keyword for keyword and number for number to
// the precision printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ReaderView.h"
#include "run/adapter/ListingFields.h"
#include "run/adapter/ListingRewriter.h"
#include "support/TestRoot.h"

namespace {

using readerview::Number;
using readerview::Record;

std::string ReadData(const std::string& name) {
    return testsupport::ReadFile(testsupport::DataPath("adapter/" + name));
}

// One unit in the last printed place of a number field.
double LastPlace(std::string_view field) {
    std::string s;
    for (char c : field)
        if (c != ' ') s += c;
    size_t e = s.find_first_of("ED");
    std::string mantissa = s.substr(0, e);
    size_t dot = mantissa.find('.');
    int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
    int exponent = e == std::string::npos ? 0 : std::atoi(s.c_str() + e + 1);
    return std::pow(10.0, exponent - decimals);
}

// Equal to printed precision; both engines' values may differ by rounding in
// the last place and by a few parts in 10^5.
bool SameNumber(std::string_view a, std::string_view b, double floor = 0) {
    double x = Number(a), y = Number(b);
    if (std::abs(x) <= floor && std::abs(y) <= floor) return true;
    double tol = 1.01 * std::max(LastPlace(a), LastPlace(b)) + 1e-4 * std::max(std::abs(x), std::abs(y));
    return std::abs(x - y) <= tol;
}

// Card echoes whose fields the reader takes; other cards only by name.
bool ReaderTakesCard(const std::string& kind) {
    for (const char* name : {"EX", "LD", "TL", "GN", "GD", "FR", "RP", "NE", "NH", "EK"})
        if (kind == std::string("CARD ") + name) return true;
    return false;
}

// A pattern row: gains below -99 dB, and the phases, axial ratio and sense
// of a field component that is only numerical noise, differ between engines.
std::string ComparePattern(const Record& a, const Record& b) {
    const auto& f = a.fields;
    const auto& g = b.fields;
    auto gainSame = [&](int i) {
        return (Number(f[i]) <= -99 && Number(g[i]) <= -99) || SameNumber(f[i], g[i]);
    };
    if (!SameNumber(f[0], g[0]) || !SameNumber(f[1], g[1])) return "angles";
    for (int i : {2, 3, 4})
        if (!gainSame(i)) return "gain " + std::to_string(i);
    if (Number(f[4]) <= -99) return {};
    double big = std::max(Number(f[8]), Number(f[10]));
    double small = std::min(Number(f[8]), Number(f[10]));
    for (int i : {8, 10}) {
        if (!SameNumber(f[i], g[i], 1e-6 * big)) return "magnitude " + std::to_string(i);
        if (Number(f[i]) > 1e-4 * big && !SameNumber(f[i + 1], g[i + 1]))
            return "phase " + std::to_string(i + 1);
    }
    if (small > 1e-3 * big && (!SameNumber(f[5], g[5]) || f[7] != g[7])) return "polarisation";
    if (small > 1e-3 * big && !SameNumber(f[6], g[6])) return "tilt";
    return {};
}

// Magnitude and phase pairs from field first on; phases of vanishing
// magnitudes are noise.
std::string ComparePairs(const Record& a, const Record& b, size_t first, double floorShare) {
    double big = 0;
    for (size_t i = first; i < a.fields.size(); i += 2) big = std::max(big, Number(a.fields[i]));
    for (size_t i = first; i < a.fields.size(); i += 2) {
        if (!SameNumber(a.fields[i], b.fields[i], floorShare * big)) return "magnitude " + std::to_string(i);
        if (i + 1 < a.fields.size() && Number(a.fields[i]) > 1e-4 * big &&
            !SameNumber(a.fields[i + 1], b.fields[i + 1]))
            return "phase " + std::to_string(i + 1);
    }
    return {};
}

// Why two records differ, or an empty string.
std::string Difference(const Record& a, const Record& b) {
    if (a.kind != b.kind) return "kind " + a.kind + " / " + b.kind;
    if (a.kind == "MSG" || a.kind == "FILL" || a.kind == "RUN" || a.kind == "COMMENT" || a.kind == "GROUND" ||
        a.kind == "NGF")
        return {};
    if (a.fields.size() != b.fields.size()) return "field count";
    if (a.kind == "PAT") return ComparePattern(a, b);
    if (a.kind == "NEAR") return ComparePairs(a, b, 3, 1e-6);
    if (a.kind == "SURF") {
        for (int i : {0, 1, 2})
            if (!SameNumber(a.fields[i], b.fields[i])) return "location";
        return ComparePairs(a, b, 3, 1e-9);
    }
    if (a.kind == "CUR") return ComparePairs(a, b, 1, 0);
    // Losses that are only rounding noise of the input power.
    double floor = a.kind == "POWER" ? 1e-8 * std::abs(Number(a.fields[0])) : 0;
    for (size_t i = 0; i < a.fields.size(); ++i) {
        const std::string& x = a.fields[i];
        const std::string& y = b.fields[i];
        bool text = a.kind == "FORW" || a.kind == "WHERE" || a.kind == "GX" || (a.kind == "PATCH" && i == 0);
        if (text ? adapter::Trim(x) != adapter::Trim(y) : !SameNumber(x, y, floor))
            return "field " + std::to_string(i) + " '" + x + "' / '" + y + "'";
    }
    return {};
}

enum class Span {
    Whole,
    // The reference engine stopped after the first frequency (its ground
    // file was made for another frequency): only what comes before is
    // compared.
    UpToFirstFrequency,
    // nec2c stopped early (at the missing EN card with its error message, or
    // at an NGF card it does not support), the reference engine went on.
    OursStopsEarly,
};

struct Case {
    const char* deck;
    Span span;
};

const Case kCases[] = {
    {"dipole-fs", Span::Whole},
    {"dipole-rundeck", Span::OursStopsEarly},
    {"dipole-rundeck-en", Span::Whole},
    {"dipole-gn2", Span::Whole},
    {"dipole-gn0", Span::Whole},
    {"monopole-gn1", Span::Whole},
    {"sw-gn0", Span::Whole},
    {"dipole-sweep", Span::Whole},
    {"dipole-sweep-gen3", Span::Whole},
    {"dipole-sweep-fb", Span::Whole},
    {"gn2-sweep-negsig", Span::UpToFirstFrequency},
    {"gn2-sweep-possig", Span::UpToFirstFrequency},
    {"yagi-ld-tl", Span::Whole},
    {"nf-ne", Span::Whole},
    {"nf-ne-sph", Span::Whole},
    {"nf-ne-sweep", Span::Whole},
    {"two-ex-adjacent", Span::Whole},
    {"geom-gm-gr", Span::Whole},
    {"patch-sm", Span::Whole},
    {"ex6-raw", Span::Whole},
    {"ex6-port", Span::Whole},
    {"nt-match", Span::Whole},
    {"dipole-xnda0", Span::Whole},
    {"err-below-ground", Span::Whole},
    {"err-ld-tag", Span::Whole},
    {"err-bad-card", Span::Whole},
    {"err-ex-seg", Span::Whole},
    {"err-ngf-wg", Span::OursStopsEarly},
};

// Echoes of cards the reader ignores (EN, XQ, PT ...) change nothing; the
// reference engine runs its last table straight into the EN echo, which
// ends the table there.
std::vector<Record> WhatCounts(std::vector<Record> records) {
    std::erase_if(records,
                  [](const Record& r) { return r.kind.rfind("CARD ", 0) == 0 && !ReaderTakesCard(r.kind); });
    return records;
}

std::vector<Record> UpToFirstFrequency(std::vector<Record> records) {
    auto it = std::find_if(records.begin(), records.end(), [](const Record& r) { return r.kind == "FREQ"; });
    if (it != records.end()) records.erase(it + 1, records.end());
    return records;
}

TEST(RewriteCorpus, ReadsLikeTheStandardListing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.deck);
        std::string rewritten = adapter::RewriteListing(ReadData(std::string(c.deck) + ".out"));
        std::vector<Record> ours = WhatCounts(readerview::Read(rewritten));
        std::vector<Record> ref =
            WhatCounts(readerview::Read(ReadData(std::string("reference/") + c.deck + ".out")));
        if (c.span == Span::UpToFirstFrequency) {
            ours = UpToFirstFrequency(ours);
            ref = UpToFirstFrequency(ref);
        }
        if (c.span == Span::OursStopsEarly) {
            while (!ours.empty() && ours.back().kind == "MSG") ours.pop_back();
            ASSERT_LE(ours.size(), ref.size());
            ref.resize(ours.size());
        }
        ASSERT_FALSE(ours.empty());
        size_t n = std::min(ours.size(), ref.size());
        for (size_t i = 0; i < n; ++i) {
            std::string why = Difference(ours[i], ref[i]);
            ASSERT_TRUE(why.empty()) << "record " << i << " (" << ours[i].kind << ", our line "
                                     << ours[i].line << ", reference line " << ref[i].line << "): " << why;
        }
        EXPECT_EQ(ours.size(), ref.size());
    }
}

}  // namespace
