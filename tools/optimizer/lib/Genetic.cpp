/*
 * Takes a population from scores to its successor: ranks drawn from the scores weight the choice
 * of a mating pool, the pool is used up pair by pair to fill the next table, and mutation then
 * changes that table in place. Callers set the sizes, bounds and probabilities first and size the
 * tables with the spare index 0. Random numbers come from one replaceable source, so the order of
 * draws is part of the result: adding, dropping or moving one changes the rest of a seeded run.
 * The spare normal deviate is the other state that passes between calls.
 */
#include "tools/optimizer/lib/Genetic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

constexpr double kRankMax = 2147483647;

int RoundInt(double x) {
    // NaN must be caught first: clamp would hand it through, and casting it to int is undefined.
    // In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4.
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(x), -kRankMax, kRankMax));
}

// lo + (hi - lo) * r without overflowing for bounds near the double range.
double Between(double lo, double hi, double r) {
    // Bounds of -1e308 and 1e308 make the span infinite; the weighted sum then keeps each product
    // finite.
    const double span = hi - lo;
    return std::isfinite(span) ? span * r + lo : lo * (1 - r) + hi * r;
}

std::uint32_t ClockSeed() {
    // The cast keeps the low 32 bits of the tick count, the ones that change fastest.
    return static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

StdRandom::StdRandom() : m_gen(ClockSeed()) {}

StdRandom::StdRandom(std::uint32_t seed) : m_gen(seed), m_fixed(true), m_seed(seed) {}

float StdRandom::Draw() {
    // 24 bits fill a float's mantissa exactly: the largest draw is 1 - 2^-24.
    return static_cast<float>(m_gen() >> 8) * (1.0f / 16777216.0f);
}

void StdRandom::Reseed() { m_gen.seed(m_fixed ? m_seed : ClockSeed()); }

float ScriptedRandom::Draw() {
    // The 0 returned here is also a valid draw, so the flag is what tells an exhausted script from
    // a scripted 0.
    if (draws.empty()) {
        underrun = true;
        return 0;
    }
    const float r = draws.front();
    draws.pop_front();
    return r;
}

GaTable MakeGaTable(int pop, int genes) {
    // Negative counts are taken as 0, so row 0 and column 0 exist in the smallest table too.
    return GaTable(static_cast<std::size_t>(std::max(pop, 0)) + 1,
                   std::vector<double>(static_cast<std::size_t>(std::max(genes, 0)) + 1, 0.0));
}

int GaPopSize(double boxValue) {
    const int n = std::min(RoundInt(boxValue), 998);
    // Halving an odd size leaves .5, which rounds to the even side, so odd sizes land on the
    // nearest multiple of 4: 29 gives 28 and 31 gives 32.
    return 2 * RoundInt(n / 2.0);
}

std::string GaSettingsError(const GaBoxes& boxes) {
    const int pop = GaPopSize(boxes.pop);
    // The same product as in SelTop: below 100 its whole-number share is 0 and no list can be
    // made. The wide type keeps a large percentage from overflowing.
    if (boxes.selection == 3 && static_cast<long long>(RoundInt(boxes.selParam)) * pop < 100) {
        // Division rounded up: for 32 chromosomes (100 + 31) / 32 = 4, and 4 % of 32 is 1.28,
        // while 3 % would be 0.96.
        const int least = (100 + pop - 1) / pop;
        return "Percent. must be " + std::to_string(least) +
               " or more, so that the top list holds a chromosome.";
    }
    return {};
}

Genetic::Genetic() : Rnd(std::make_unique<StdRandom>()) {}

double Genetic::RndI(int lo, int hi) {
    // Computed in double so that a wide range cannot overflow int. As a draw stays below 1, the
    // floor stops short of k: for 1..4 a draw of 0.999 gives floor(3.996) + 1 = 4.
    const double k = static_cast<double>(hi) - lo + 1;
    return std::floor(k * Draw()) + lo;
}

double Genetic::RndParent(std::vector<int>& pool, int& size) {
    const int k = RoundInt(RndI(1, size));
    const int chosen = pool[k];
    // Closing the gap makes this a draw without replacement. From 4, 7, 2, 7 with k = 2 the 7 is
    // returned and 4, 2, 7 remain. The size must be at least 1 on entry.
    for (int i = k; i < size; ++i) pool[i] = pool[i + 1];
    --size;
    return chosen;
}

double Genetic::RndG(double mean, double dev) {
    // Zero means that no spare is held. The spare is stored unscaled, so it takes the mean and
    // deviation of the call that uses it, and that call makes no draw.
    if (GaussSpare != 0) {
        const double spare = GaussSpare;
        GaussSpare = 0;
        return spare * dev + mean;
    }
    double w1 = 0, w2 = 0, s = 0;
    // A pair at the centre (s = 0) has no logarithm: it is drawn again.
    do {
        w1 = 2.0 * Draw() - 1;
        w2 = 2.0 * Draw() - 1;
        s = w1 * w1 + w2 * w2;
    } while (s >= 1 || s == 0);
    // Turns a point inside the unit circle into two independent normal deviates. For w1 = w2 =
    // 0.5, s is 0.5 and f about 1.665, so both deviates are about 0.83.
    const double f = std::sqrt(-2 * std::log(s) / s);
    GaussSpare = f * w2;
    return f * w1 * dev + mean;
}

double Genetic::Limit(double x, int g) const {
    // NaN compares false with both bounds and would otherwise pass through unchanged.
    if (std::isnan(x)) return VarMin[g];
    if (x < VarMin[g]) x = VarMin[g];
    if (x > VarMax[g]) x = VarMax[g];
    return x;
}

void Genetic::Populate(GaTable& pop) {
    for (int i = 1; i <= PopSize; ++i)
        for (int g = 1; g <= GeneCnt; ++g) pop[i][g] = Between(VarMin[g], VarMax[g], Draw());
}

void Genetic::SetRank(const std::vector<double>& fitness, std::vector<std::int32_t>& rank) const {
    // Rank 0 marks a chromosome as not yet ranked, so the list has to be cleared before the
    // passes. Scores 5, 2, 5 end as ranks 2, 1, 3.
    rank.assign(static_cast<std::size_t>(PopSize) + 1, 0);
    int previous = 0;
    for (int r = 1; r <= PopSize; ++r) {
        // The unranked chromosome with the lowest score, the lowest number
        // among equals; every score takes part, however high.
        int found = 0;
        for (int i = 1; i <= PopSize; ++i)
            if (rank[i] == 0 && (found == 0 || fitness[i] < fitness[found])) found = i;
        if (found != 0) {
            rank[found] = r;
            previous = found;
        } else if (previous != 0) {
            rank[previous] = r;
        }
    }
}

// Works in place on the ranks SetRank gave, so it must run once per ranking. With c = 2 and four
// chromosomes 1, 2, 3, 4 become 1, 2, 4, 8; with c = 1 they all become equal.
void Genetic::ExpRank(double c, std::vector<std::int32_t>& rank) const {
    const int n = PopSize;
    const bool above = c > 1;
    // With c > 1 the ranks are powers of c unless the best would pass the
    // 32-bit range, which then holds it; with c <= 1 the scale is the
    // range itself.
    const double scale = above ? std::min(1.0, kRankMax / std::pow(c, n - 1)) : kRankMax;
    for (std::int32_t& r : rank) {
        // The first form counts down from the best rank. With a large c and n, pow(c, n - 1) can
        // be infinite and the scale 0, and their product would be NaN; pow(c, r - n) stays at or
        // below 1 for these ranks.
        const double v = above && scale < 1 ? kRankMax * std::pow(c, r - n) : std::pow(c, r - 1) * scale;
        r = RoundInt(std::clamp(v, 0.0, kRankMax));
    }
}

int Genetic::Walk(const std::vector<std::int32_t>& rank, double target) const {
    double total = 0;
    // The last chromosome is not tested but returned as the remainder, which catches a target that
    // rounding has pushed past the total. Ranks 1, 2, 3 with target 2.5 give totals 1 and 3, hence
    // chromosome 2.
    for (int j = 1; j < PopSize; ++j) {
        total += rank[j];
        if (total >= target) return j;
    }
    return PopSize;
}

namespace {
double RankSum(const std::vector<std::int32_t>& rank, int n) {
    // Summed in double, since a few ranks scaled by ExpRank already exceed the int range.
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum += rank[i];
    return sum;
}
}  // namespace

void Genetic::SelRWH(const std::vector<std::int32_t>& rank, std::vector<int>& pool) {
    const double sum = RankSum(rank, PopSize);
    for (int i = 1; i <= PopSize; ++i) pool[i] = Walk(rank, Draw() * sum);
}

// One draw places a whole comb of evenly spaced pointers, so a chromosome's number of entries
// stays close to its share. Ranks 1, 2, 3, 4 give step 2.5; a draw of 0.5 puts pointers at 1.25,
// 3.75, 6.25 and 8.75, which pick 2, 3, 4, 4.
void Genetic::SelSUS(const std::vector<std::int32_t>& rank, std::vector<int>& pool) {
    const double step = RankSum(rank, PopSize) / PopSize;
    double pointer = Draw() * step;
    for (int i = 1; i <= PopSize; ++i, pointer += step) pool[i] = Walk(rank, pointer);
}

// Candidates are drawn with replacement, and on equal rank the one drawn first stays.
void Genetic::SelTour(int size, const std::vector<std::int32_t>& rank, std::vector<int>& pool) {
    for (int i = 1; i <= PopSize; ++i) {
        std::int32_t best = 0;
        for (int c = 1; c <= size; ++c) {
            const int candidate = RoundInt(RndI(1, PopSize));
            // The first candidate stands even when every candidate is
            // unranked, so an entry always names a chromosome.
            if (c == 1) pool[i] = candidate;
            if (rank[candidate] > best) {
                best = rank[candidate];
                pool[i] = candidate;
            }
        }
    }
}

void Genetic::SelTop(int percent, const std::vector<std::int32_t>& rank, std::vector<int>& pool) {
    const long long share = static_cast<long long>(percent) * PopSize / 100;
    // A share below one chromosome leaves the pool as it was; GaSettingsError tests the same
    // condition.
    if (share < 1) return;
    const int m = static_cast<int>(std::min<long long>(share, std::numeric_limits<int>::max() - 1));
    // Entries past the population all repeat the last chromosome listed.
    const int listed = std::min(m, PopSize);
    std::vector<int> top(static_cast<std::size_t>(listed) + 1, 0);
    std::vector<bool> taken(static_cast<std::size_t>(PopSize) + 1, false);
    for (int e = 1; e <= listed; ++e) {
        std::int32_t best = 0;
        for (int i = 1; i <= PopSize; ++i)
            if (!taken[i] && rank[i] > best) {
                best = rank[i];
                top[e] = i;
            }
        // When no unlisted chromosome has a rank above 0, the entry repeats the one before it; if
        // even the first entry is empty, the pool is left alone.
        if (top[e] != 0)
            taken[top[e]] = true;
        else
            top[e] = top[e - 1];
    }
    if (top[1] == 0) return;
    for (int i = 1; i <= PopSize; ++i) pool[i] = top[std::min(RoundInt(RndI(1, m)), listed)];
}

bool Genetic::Pair(const GaTable& pop, std::vector<int>& pool, int& size, int j, GaTable& next, int& a,
                   int& b) {
    // Parent a leaves the pool before b is drawn, so they are different entries, though both may
    // name the same chromosome. The pool shrinks by two whether or not the pair is crossed.
    a = RoundInt(RndParent(pool, size));
    b = RoundInt(RndParent(pool, size));
    if (Happens(XovProb)) return true;
    next[j] = pop[a];
    next[j + 1] = pop[b];
    return false;
}

void Genetic::XovFunc(int kind, double param, const std::vector<std::int32_t>& rank, const GaTable& pop,
                      std::vector<int>& pool, GaTable& next) {
    // Kind 3 needs an exponent 1 / (h + 1) that is finite and positive, so only the sign is
    // dropped; the other kinds take a fraction.
    const double h = kind == 3 ? std::fabs(param) : std::clamp(param, 0.0, 1.0);
    int size = PopSize;
    for (int j = 1; j < PopSize; j += 2) {
        int a = 0, b = 0;
        if (!Pair(pop, pool, size, j, next, a, b)) continue;
        // The heuristic moves from the better parent away from the other.
        if (kind == 1 && rank[b] > rank[a]) std::swap(a, b);
        for (int g = 1; g <= GeneCnt; ++g) {
            const double x = pop[a][g], y = pop[b][g];
            double first = x, second = y;
            switch (kind) {
                case 0:
                    // The children share out the parents' sum: x = 10, y = 20 and h = 0.25 give
                    // 17.5 and 12.5.
                    first = (1 - h) * y + h * x;
                    second = (1 - h) * x + h * y;
                    break;
                case 1:
                    first = x + Draw() * (x - y);
                    second = x;
                    break;
                case 2: {
                    // The weight runs from -h up to 1 + h, so for h = 0.5 children may lie up to
                    // half the parents' distance outside them.
                    const double w = Draw() * (2 * h + 1) - h;
                    first = (1 - w) * y + w * x;
                    second = (1 - w) * x + w * y;
                    break;
                }
                case 3: {
                    const double u = Draw();
                    // beta is the spread of the children relative to that of the parents: below 1
                    // they close in, above 1 they move apart. With h = 1 and u = 0.125 beta is
                    // 0.5, and parents 10 and 20 give 12.5 and 17.5. A draw below 1 keeps 1 - u
                    // above 0.
                    const double beta =
                        u < 0.5 ? std::pow(2 * u, 1 / (h + 1)) : std::pow(1 / (2 * (1 - u)), 1 / (h + 1));
                    first = ((1 - beta) * y + (1 + beta) * x) / 2;
                    second = ((1 + beta) * y + (1 - beta) * x) / 2;
                    break;
                }
                default:
                    break;
            }
            next[j][g] = Limit(first, g);
            next[j + 1][g] = Limit(second, g);
        }
    }
}

void Genetic::XovNpnt(int points, const GaTable& pop, std::vector<int>& pool, GaTable& next) {
    int size = PopSize;
    bool crossed = true;  // carried from pair to pair within the call
    for (int j = 1; j < PopSize; j += 2) {
        int a = 0, b = 0;
        if (!Pair(pop, pool, size, j, next, a, b)) continue;
        auto give = [&](int g, bool straight) {
            next[j][g] = pop[straight ? a : b][g];
            next[j + 1][g] = pop[straight ? b : a][g];
        };
        if (points == 0) {
            for (int g = 1; g <= GeneCnt; ++g) give(g, Draw() < 0.5);
            continue;
        }
        std::vector<int> ends;
        for (int c = 0; c < points; ++c) ends.push_back(RoundInt(RndI(1, GeneCnt - 1)));
        std::sort(ends.begin(), ends.end());
        // The gene count closes the last segment: cuts 4 and 2 of six genes give genes 1-2, 3-4
        // and 5-6.
        ends.push_back(GeneCnt);
        int start = 1;
        for (int end : ends) {
            for (int g = start; g <= end; ++g) give(g, !crossed);
            // An empty segment, from two equal cuts, does not switch sides. Two distinct cuts
            // switch three times, so the next crossed pair starts from the other side; one cut in
            // two or more genes switches twice and starts the same.
            if (end >= start) crossed = !crossed;
            start = std::max(start, end + 1);
        }
    }
}

void Genetic::MutRand(int kind, double param, int gen, GaTable& next) {
    for (int i = 1; i <= PopSize; ++i)
        for (int g = 1; g <= GeneCnt; ++g) {
            if (!Happens(MutProb)) continue;
            const double lo = VarMin[g], hi = VarMax[g];
            double& x = next[i][g];
            if (kind == 0) {
                x = Draw() < 0.5 ? lo : hi;
            } else if (kind == 1) {
                x = Between(lo, hi, Draw());
            } else if (kind == 2) {
                // The divisor is applied to the width of the gene's range: 4 on a gene of 0..10
                // gives a deviation of 2.5.
                const double d = param > 0 ? param : 0.5 / (std::sqrt(gen) + 1);
                x += RndG(0, (hi - lo) / d);
            }
            x = Limit(x, g);
        }
}

void Genetic::MutNonU(double param, int gen, int maxgen, GaTable& next) {
    const double age = 1 - static_cast<double>(gen) / maxgen;
    for (int i = 1; i <= PopSize; ++i)
        for (int g = 1; g <= GeneCnt; ++g) {
            if (!Happens(MutProb)) continue;
            const double up = Draw(), r = Draw();
            // The move is a fraction f of the room left on the chosen side. At generation 50 of
            // 100 with param 1 and r = 0.25, f is 1 - 0.5, so a gene of 4 in 0..10 goes to 7 or to
            // 2. At maxgen the exponent is 0, f is 0 and the gene stays. maxgen must not be 0.
            const double f = 1 - std::pow(std::pow(r, age), param);
            double& x = next[i][g];
            x = up < 0.5 ? x + (VarMax[g] - x) * f : x - (x - VarMin[g]) * f;
            x = Limit(x, g);
        }
}
