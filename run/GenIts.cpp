#include "run/GenIts.h"

#include <algorithm>
#include <cmath>

#include "shell/lib/Fields.h"

namespace {

constexpr float kDegPerRad = 57.29578f;
constexpr float kHalfPi = 1.570796f;
constexpr float kLowFreq = 1.8f;   // MHz, the lowest frequency a circuit uses
constexpr float kHighFreq = 30.f;  // MHz, the highest

std::string Trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

struct Site {
    float lat, lon;  // degrees; north and west positive
};

Site Place(const std::string& s) {
    Site site{static_cast<float>(Val(s.substr(0, 6))), 0};
    if (s.size() > 6 && s[6] == 'S') site.lat = -site.lat;
    if (s.size() >= 7) {
        site.lon = static_cast<float>(Val(s.substr(s.size() - 7, 6)));
        if (s.back() == 'E') site.lon = -site.lon;
    }
    return site;
}

// The arc tangent form of arc sine and arc cosine, as the bearing formula
// has them: x / sqrt(1 - x^2) under the arc tangent.
float ArcTanRatio(float x) { return std::atan(x / std::sqrt(1.f - x * x)); }

}  // namespace

int GetBearing(const std::string& a, const std::string& b) {
    if (Trim(a) == Trim(b)) return 0;
    const Site from = Place(a), to = Place(b);
    const float p1 = from.lat / kDegPerRad, p2 = to.lat / kDegPerRad;
    const float dl = (from.lon - to.lon) / kDegPerRad;
    float c = std::sin(p1) * std::sin(p2) + std::cos(p2) * std::cos(p1) * std::cos(dl);
    // Just inside +-1, so that the square root below stays defined.
    if (c == 1.f) c = 0.99999988f;
    if (c == -1.f) c = -0.9999999f;
    const float d = kHalfPi - ArcTanRatio(c);
    const float t = (std::sin(p2) - c * std::sin(p1)) / (std::sin(d) * std::cos(p1));
    float w;
    if (t >= 1.f) {
        w = 0;
    } else if (t <= -1.f) {
        w = 180;
    } else {
        w = (kHalfPi - ArcTanRatio(t)) * kDegPerRad;
        if (std::sin(dl) < 0) w = 360 - w;
    }
    // Sites at the same place or at opposite ends of the earth have no
    // bearing (the formula divides by zero there): north.
    if (!std::isfinite(w)) return 0;
    if (w >= 360) w -= 360;
    return static_cast<int>(std::nearbyint(w));
}

std::array<float, 8> CircuitFreqs(const std::array<float, 8>& given) {
    std::array<float, 8> freqs{};
    std::size_t n = 0;
    for (float f : given)
        if (f >= kLowFreq) freqs[n++] = std::min(f, kHighFreq);
    return freqs;
}

int SunspotNumber(const std::vector<std::string>& record, const std::string& year, int month) {
    if (month < 1 || month > 12) return 0;
    for (const std::string& line : record) {
        if (GetFld(line, -1, " ") != year) continue;
        const double n = std::nearbyint(Val(GetFld(line, -(month + 1), " ")));
        return n > 0 && n < 100000 ? static_cast<int>(n) : 0;
    }
    return 0;
}

bool AntennaNewer(const std::filesystem::path& model, const std::filesystem::path& antenna) {
    std::error_code error;
    const auto time = [&error](const std::filesystem::path& p) {
        const auto t = std::filesystem::last_write_time(p, error);
        return error ? std::filesystem::file_time_type::min() : t;
    };
    const auto modelTime = time(model);
    return time(antenna) > modelTime;
}
