#include "run/adapter/DeckGeometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "run/adapter/ListingFields.h"
#include "shell/lib/EngineSize.h"

namespace adapter {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr size_t kLongestLine = 132;  // nec2c reads no more of a card line
constexpr double kNearEnd = 1e-3;     // nec2c's end tolerance, a fraction of the segment length

// A segment by its two ends (metres), radius (metres) and tag.
struct Segment {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, radius = 0;
    long tag = 0;
};
using Segments = std::vector<Segment>;

// A geometry card as nec2c reads it: the name, two integers, seven numbers;
// fields not given are 0.
struct Card {
    std::string name;
    std::array<long, 2> i{};
    std::array<double, 7> f{};
};

// The deck's card lines as nec2c's line reader gives them: lines that are
// empty or start with a blank or "#" are skipped, the first two letters
// a..x are upper-cased. A card taken may be given back once (Unread).
class CardLines {
public:
    explicit CardLines(DeckText& deck) : m_deck(deck) {}

    // The next card line; empty at the end of the deck or at a line too
    // long for nec2c (which would read it differently).
    std::optional<std::string> Next() {
        if (m_unread) return std::exchange(m_unread, std::nullopt);
        std::string line;
        while (m_deck.NextLine(line, kLongestLine + 1)) {
            if (line.empty() || line[0] == ' ' || line[0] == '#') continue;
            if (line.size() > kLongestLine) return std::nullopt;
            for (size_t k = 0; k < 2 && k < line.size(); ++k)
                if (line[k] > 0x60 && line[k] < 0x79) line[k] = static_cast<char>(line[k] - 0x20);
            return line;
        }
        return std::nullopt;
    }
    void Unread(std::string card) { m_unread = std::move(card); }

private:
    DeckText& m_deck;
    std::optional<std::string> m_unread;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\0'; }

// atoi and atof without the locale: a sign, digits (and for a number a
// point and exponent); whatever does not parse reads as 0.
long IntegerAt(const char* p) {
    if (*p == '+') ++p;
    long value = 0;
    std::from_chars(p, p + std::char_traits<char>::length(p), value);
    return value;
}
double NumberAt(const char* p) {
    if (*p == '+' && p[1] != '-') ++p;
    double value = 0;
    std::from_chars(p, p + std::char_traits<char>::length(p), value);
    return value;
}

// Reads the fields of a card line into card as nec2c's geometry reader does:
// each field starts at the next sign, digit (or, for a number, point) and
// runs to a blank, TAB, comma or the line's end. False where nec2c stops
// with a card error (a stray character inside a field).
bool ReadCard(const std::string& line, Card& card) {
    if (line.size() < 2) return false;
    card = Card{line.substr(0, 2)};
    const char* b = line.c_str();
    size_t idx = 1;
    for (size_t k = 0; k < card.i.size() + card.f.size(); ++k) {
        const bool integer = k < card.i.size();
        while (!IsDigit(b[++idx]) && !IsSign(b[idx]) && (integer || b[idx] != '.'))
            if (b[idx] == '\0') return true;
        if (integer)
            card.i[k] = IntegerAt(b + idx);
        else
            card.f[k - card.i.size()] = NumberAt(b + idx);
        --idx;
        while (!IsSeparator(b[++idx])) {
            const char c = b[idx];
            if (!IsDigit(c) && !IsSign(c) && (integer || (c != '.' && c != 'E' && c != 'e'))) return false;
        }
        if (b[idx] == '\0') return true;
    }
    return true;
}

// A straight wire of ns segments; with rdel != 1 each segment rdel times as
// long as the one before, the radius growing by rrad from segment to segment.
void AddWire(Segments& s, const Card& c, double radius, double rdel, double rrad) {
    const long ns = c.i[1];
    if (ns < 1) return;
    const double x1 = c.f[0], y1 = c.f[1], z1 = c.f[2], x2 = c.f[3], y2 = c.f[4], z2 = c.f[5];
    double xd = x2 - x1, yd = y2 - y1, zd = z2 - z1, delz = 1, rd = 1;
    if (std::abs(rdel - 1) >= 1e-6) {
        delz = std::sqrt(xd * xd + yd * yd + zd * zd);
        xd /= delz, yd /= delz, zd /= delz;
        delz = delz * (1 - rdel) / (1 - std::pow(rdel, static_cast<double>(ns)));
        rd = rdel;
    } else {
        xd /= ns, yd /= ns, zd /= ns;
    }
    double xs = x1, ys = y1, zs = z1, rad = radius;
    for (long k = 0; k < ns; ++k) {
        Segment g{xs, ys, zs, xs + xd * delz, ys + yd * delz, zs + zd * delz, rad, c.i[0]};
        xs = g.x2, ys = g.y2, zs = g.z2;
        delz *= rd;
        rad *= rrad;
        s.push_back(g);
    }
    s.back().x2 = x2, s.back().y2 = y2, s.back().z2 = z2;
}

// An arc of ns chords in the XZ plane about the origin: radius f0, from
// angle f1 to f2 (degrees), wire radius f3.
bool AddArc(Segments& s, const Card& c) {
    const double rada = c.f[0], ang1 = c.f[1], ang2 = c.f[2];
    const long ns = c.i[1];
    if (ns < 1) return true;
    if (std::abs(ang2 - ang1) >= 360.00001) return false;
    double ang = ang1 * kDegree;
    const double dang = (ang2 - ang1) * kDegree / ns;
    double xs = rada * std::cos(ang), zs = rada * std::sin(ang);
    for (long k = 0; k < ns; ++k) {
        ang += dang;
        Segment g{xs, 0, zs, rada * std::cos(ang), 0, rada * std::sin(ang), c.f[3], c.i[0]};
        xs = g.x2, zs = g.z2;
        s.push_back(g);
    }
    return true;
}

// A helix (or spiral) of ns segments along Z: turn spacing f0, length f1
// (negative: left-handed), radii f2, f3 at the start and f4, f5 at the end.
void AddHelix(Segments& s, const Card& c, double radius) {
    const long ns = c.i[1];
    const double spacing = c.f[0], hl = c.f[1], a1 = c.f[2], a2 = c.f[4];
    const double b1 = c.f[3] == 0 && a2 == a1 ? a1 : c.f[3];
    const double b2 = c.f[5] == 0 ? a2 : c.f[5];
    const double zinc = std::abs(hl / ns);
    const auto point = [&](double z, double& x, double& y) {
        const double turn = 2 * std::numbers::pi * z / spacing;
        const double ra = a2 == a1 ? a1 : a1 + (a2 - a1) * z / std::abs(hl);
        const double rb = a2 == a1 ? b1 : b1 + (b2 - b1) * z / std::abs(hl);
        x = ra * std::cos(turn);
        y = rb * std::sin(turn);
        if (hl <= 0) std::swap(x, y);
    };
    double z = 0;
    for (long k = 0; k < ns; ++k) {
        Segment g{0, 0, z, 0, 0, z + zinc, radius, c.i[0]};
        point(g.z1, g.x1, g.y1);
        point(g.z2, g.x2, g.y2);
        z = g.z2;
        s.push_back(g);
    }
}

long NextTag(long tag, long increment) { return tag == 0 ? 0 : tag + increment; }

// The planes of a GX card (X, Y, Z): the digits of its number, as nec2c
// takes them apart, X from the hundreds up.
std::array<bool, 3> MirrorPlanes(const Card& c) {
    const long flags = c.i[1];
    return {flags / 100 != 0, flags / 10 % 10 != 0, flags % 10 != 0};
}

// Mirror copies in the planes whose flags are set (Z, then Y, then X), the
// tag increment doubling from plane to plane. False where a segment lies in
// a plane of symmetry (nec2c stops there).
bool Reflect(Segments& s, const Card& c) {
    long increment = c.i[0];
    const std::array<bool, 3> plane = MirrorPlanes(c);
    for (int axis : {2, 1, 0}) {
        if (!plane[axis]) continue;
        const size_t n = s.size();
        for (size_t k = 0; k < n; ++k) {
            Segment g = s[k];
            double& e1 = axis == 0 ? g.x1 : axis == 1 ? g.y1 : g.z1;
            double& e2 = axis == 0 ? g.x2 : axis == 1 ? g.y2 : g.z2;
            if (std::abs(e1) + std::abs(e2) <= 1e-5 || e1 * e2 < -1e-6) return false;
            e1 = -e1, e2 = -e2;
            g.tag = NextTag(g.tag, increment);
            s.push_back(g);
        }
        increment *= 2;
    }
    return true;
}

// ns copies in all about the Z axis, each from the one before.
bool Rotate(Segments& s, const Card& c) {
    const long copies = c.i[1];
    if (copies < 1) return false;
    const double angle = 2 * std::numbers::pi / copies, cs = std::cos(angle), ss = std::sin(angle);
    const size_t block = s.size();
    for (size_t k = block; k < block * static_cast<size_t>(copies); ++k) {
        Segment g = s[k - block];
        const auto turn = [&](double& x, double& y) {
            const double xk = x, yk = y;
            x = xk * cs - yk * ss;
            y = xk * ss + yk * cs;
        };
        turn(g.x1, g.y1);
        turn(g.x2, g.y2);
        g.tag = NextTag(g.tag, c.i[0]);
        s.push_back(g);
    }
    return true;
}

// The first segment that a GM card moves: the first tagged f6, or the first
// of all when f6 is 0; none when no segment has the tag.
std::optional<size_t> FirstMoved(const Segments& s, const Card& c) {
    const long its = static_cast<long>(c.f[6] + .5);
    if (its == 0) return 0;
    auto at = std::find_if(s.begin(), s.end(), [&](const Segment& g) { return g.tag == its; });
    if (at == s.end()) return std::nullopt;
    return static_cast<size_t>(at - s.begin());
}

// The structure from the first segment tagged f6 on (all when 0) turned
// about X, Y, Z (degrees f0..f2) and shifted (f3..f5): in place, or in i2
// copies, each from the one before, tags raised by i0.
bool Move(Segments& s, const Card& c) {
    if (s.empty()) return true;
    const double sps = std::sin(c.f[0] * kDegree), cps = std::cos(c.f[0] * kDegree);
    const double sth = std::sin(c.f[1] * kDegree), cth = std::cos(c.f[1] * kDegree);
    const double sph = std::sin(c.f[2] * kDegree), cph = std::cos(c.f[2] * kDegree);
    const std::array<std::array<double, 3>, 3> m{{
        {cph * cth, cph * sth * sps - sph * cps, cph * sth * cps + sph * sps},
        {sph * cth, sph * sth * sps + cph * cps, sph * sth * cps - cph * sps},
        {-sth, cth * sps, cth * cps},
    }};
    const double shift[3] = {c.f[3], c.f[4], c.f[5]};
    const auto moved = [&](double& x, double& y, double& z) {
        const double p[3] = {x, y, z};
        double* out[3] = {&x, &y, &z};
        for (int r = 0; r < 3; ++r) *out[r] = p[0] * m[r][0] + p[1] * m[r][1] + p[2] * m[r][2] + shift[r];
    };
    const auto from = FirstMoved(s, c);
    if (!from) return false;  // nec2c: no segment has that tag
    size_t first = *from;
    const long copies = c.i[1];
    for (long r = 0; r < (copies == 0 ? 1 : copies); ++r) {
        const size_t end = s.size();
        for (size_t k = first; k < end; ++k) {
            Segment g = s[k];
            moved(g.x1, g.y1, g.z1);
            moved(g.x2, g.y2, g.z2);
            g.tag = NextTag(g.tag, c.i[0]);
            if (copies == 0)
                s[k] = g;
            else
                s.push_back(g);
        }
        first = end;
    }
    return true;
}

void Scale(Segments& s, double factor) {
    for (Segment& g : s)
        for (double* v : {&g.x1, &g.y1, &g.z1, &g.x2, &g.y2, &g.z2, &g.radius}) *v *= factor;
}

// With a ground (GE I1 > 0), ends within a thousandth of the segment's
// length of the ground move onto it; false for an end below it.
bool OntoGround(Segments& s) {
    for (Segment& g : s) {
        const double dx = g.x2 - g.x1, dy = g.y2 - g.y1, dz = g.z2 - g.z1;
        const double near = std::sqrt(dx * dx + dy * dy + dz * dz) * kNearEnd;
        for (double* z : {&g.z1, &g.z2}) {
            if (*z <= -near) return false;
            if (*z <= near) *z = 0;
        }
    }
    return true;
}

SegmentData Row(const Segment& g) {
    const double dx = g.x2 - g.x1, dy = g.y2 - g.y1, dz = g.z2 - g.z1;
    SegmentData r;
    r.x = (g.x1 + g.x2) / 2;
    r.y = (g.y1 + g.y2) / 2;
    r.z = (g.z1 + g.z2) / 2;
    r.length = std::sqrt(dx * dx + dy * dy + dz * dz);
    r.alpha = std::asin(std::clamp(dz / r.length, -1.0, 1.0)) / kDegree;
    r.beta = std::atan2(dy, dx) / kDegree;
    r.radius = g.radius;
    r.tag = g.tag;
    return r;
}

// How many segments the card adds to s: counted before any is made, in a
// double, so that no count overflows.
double AddedSegments(const Card& c, const Segments& s) {
    const double n = static_cast<double>(s.size());
    const double count = static_cast<double>(c.i[1]);
    if (c.name == "GW" || c.name == "GA" || c.name == "GH") return count;
    if (c.name == "GR") return n * (count - 1);
    if (c.name == "GX") {
        const std::array<bool, 3> planes = MirrorPlanes(c);
        return n * (std::exp2(std::count(planes.begin(), planes.end(), true)) - 1);
    }
    if (c.name != "GM") return 0;
    const auto from = FirstMoved(s, c);
    return from ? std::max(0.0, count) * (n - static_cast<double>(*from)) : 0;
}

// The geometry section's cards applied to s up to GE: Followed, or where a
// card would make more segments than any engine size takes Beyond
// (nothing of that card is made), or NotFollowed at anything nec2c would
// stop at or that is not followed here.
DeckGeometry ReadGeometry(CardLines& lines, Segments& s) {
    using enum DeckGeometry;
    Card c, extra;
    while (auto line = lines.Next()) {
        if (!ReadCard(*line, c)) return NotFollowed;
        const auto next = [&](const char* name) {
            auto more = lines.Next();
            return more && ReadCard(*more, extra) && extra.name == name;
        };
        if (c.i[1] < 0 && (c.name == "GW" || c.name == "GA" || c.name == "GH")) return NotFollowed;
        if (static_cast<double>(s.size()) + AddedSegments(c, s) > kLargestEngineSize) return Beyond;
        bool ok = true;
        if (c.name == "GW") {
            if (c.f[6] != 0) {
                AddWire(s, c, c.f[6], 1, 1);
            } else {
                // GC: segment length ratio, first and last radius.
                if (!next("GC") || extra.f[1] == 0 || extra.f[2] == 0) return NotFollowed;
                const double rrad = std::pow(extra.f[2] / extra.f[1], 1 / (c.i[1] - 1.0));
                if (c.i[1] > 0) AddWire(s, c, extra.f[1], extra.f[0], rrad);
            }
        } else if (c.name == "GA") {
            ok = AddArc(s, c);
        } else if (c.name == "GH") {
            AddHelix(s, c, c.f[6]);
        } else if (c.name == "GX") {
            ok = Reflect(s, c);
        } else if (c.name == "GR") {
            ok = Rotate(s, c);
        } else if (c.name == "GM") {
            ok = Move(s, c);
        } else if (c.name == "GS") {
            Scale(s, c.f[0]);
        } else if (c.name == "SP") {
            ok = c.i[0] == 0 && c.i[1] >= 0 && (c.i[1] == 0 || next("SC"));
        } else if (c.name == "SM") {
            ok = c.i[0] >= 1 && c.i[1] >= 1 && next("SC");
        } else if (c.name == "GE") {
            return c.i[0] <= 0 || OntoGround(s) ? Followed : NotFollowed;
        } else {
            return NotFollowed;  // GF (a numerical Green's function file), a lone SC, an unknown card
        }
        if (!ok) return NotFollowed;
    }
    return NotFollowed;
}

}  // namespace

DeckRows DeckSegments(DeckText& deck) {
    CardLines lines(deck);
    auto first = lines.Next();
    if (!first) return {};
    // Comment cards: CM lines up to a CE line; a deck without them starts
    // with its geometry.
    std::string_view name = std::string_view(*first).substr(0, 2);
    if (name == "CM" || name == "CE") {
        while (name == "CM") {
            first = lines.Next();
            if (!first) return {};
            name = std::string_view(*first).substr(0, 2);
        }
        if (name != "CE") return {};
    } else {
        lines.Unread(std::move(*first));
    }
    Segments segments;
    DeckRows rows;
    rows.geometry = ReadGeometry(lines, segments);
    if (rows.geometry != DeckGeometry::Followed) return rows;
    rows.segments.reserve(segments.size());
    for (const Segment& g : segments) rows.segments.push_back(Row(g));
    return rows;
}

DeckRows DeckSegments(std::string_view deck) {
    DeckText text(deck);
    return DeckSegments(text);
}

bool AgreesWithPrinted(const SegmentData& s, const std::array<std::string_view, 7>& printed,
                       std::array<double, 7>& values) {
    values = {s.x, s.y, s.z, s.length, s.alpha, s.beta, s.radius};
    for (size_t i = 0; i < values.size(); ++i) {
        if (Agrees(printed[i], values[i])) continue;
        const bool angle = i == 4 || i == 5;
        if (angle && Agrees(printed[i], values[i] + 360)) {
            values[i] += 360;
        } else if (angle && Agrees(printed[i], values[i] - 360)) {
            values[i] -= 360;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace adapter
