// The Evolver's genetic operators against scripted draws (each case says
// which draws it takes), and with the program's generator for the bounds,
// the repeatability with a seed and the statistics that matter.
#include "tools/optimizer/lib/Genetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

using Ranks = std::vector<std::int32_t>;
using Pool = std::vector<int>;
constexpr float kTop = 1.0f - 1.0f / 16777216;  // the largest draw

class GeneticTest : public ::testing::Test {
protected:
    // pop chromosomes of genes genes, bounds 0..10 per gene.
    void Setup(int pop, int genes, std::deque<float> draws = {}) {
        ga.PopSize = pop;
        ga.GeneCnt = genes;
        ga.VarMin.assign(genes + 1, 0);
        ga.VarMax.assign(genes + 1, 10);
        auto scripted = std::make_unique<ScriptedRandom>(std::move(draws));
        script = scripted.get();
        ga.Rnd = std::move(scripted);
    }
    void Draws(std::deque<float> draws) { script->draws = std::move(draws); }
    // Every scripted draw was taken, and no more.
    void ExpectUsedUp() {
        EXPECT_TRUE(script->draws.empty()) << script->draws.size() << " draws left";
        EXPECT_FALSE(script->underrun);
    }
    // Rows of a table from lists of genes (row 0 empty).
    static GaTable Table(std::initializer_list<std::vector<double>> rows) {
        GaTable t{std::vector<double>(rows.begin()->size() + 1, 0)};
        for (const auto& r : rows) {
            t.push_back({0});
            t.back().insert(t.back().end(), r.begin(), r.end());
        }
        return t;
    }
    static std::vector<double> Genes(const GaTable& t, int i) { return {t[i].begin() + 1, t[i].end()}; }
    static Pool Straight(int n) {
        Pool p(n + 1);
        std::iota(p.begin(), p.end(), 0);
        return p;
    }

    Genetic ga;
    ScriptedRandom* script = nullptr;
};

TEST_F(GeneticTest, RandomIntegers) {
    struct Case {
        int lo, hi;
        float draw;
        double expected;
    };
    const Case cases[] = {{1, 10, 0, 1},   {1, 10, kTop, 10}, {1, 10, 0.5f, 6}, {3, 3, kTop, 3},
                          {1, 0, 0.7f, 1}, {1, 0, kTop, 1},   {-2, 2, 0.2f, -1}};
    Setup(2, 1);
    for (const Case& c : cases) {
        Draws({c.draw});
        EXPECT_EQ(ga.RndI(c.lo, c.hi), c.expected) << c.lo << ".." << c.hi << " draw " << c.draw;
    }
    ExpectUsedUp();
}

TEST_F(GeneticTest, ParentsUseUpThePool) {
    Setup(4, 1, {0.5f, 0, kTop, 0});
    Pool pool{0, 11, 12, 13, 14};
    int size = 4;
    std::vector<double> taken;
    while (size > 0) taken.push_back(ga.RndParent(pool, size));
    EXPECT_EQ(taken, (std::vector<double>{13, 11, 14, 12}));
    ExpectUsedUp();
}

TEST_F(GeneticTest, GaussianPairKeepsItsSpareAndRedrawsTheCentre) {
    // (0.5, 0.5) is the centre and (0, 0) lies outside the circle: both are
    // drawn again; (0.75, 0.75) gives w1 = w2 = 0.5, s = 0.5.
    Setup(2, 1, {0.5f, 0.5f, 0, 0, 0.75f, 0.75f});
    const double f = std::sqrt(-2 * std::log(0.5) / 0.5);
    EXPECT_NEAR(ga.RndG(1, 2), f * 0.5 * 2 + 1, 1e-12);
    EXPECT_NEAR(ga.GaussSpare, f * 0.5, 1e-12);
    ExpectUsedUp();
    EXPECT_NEAR(ga.RndG(0, 3), f * 0.5 * 3, 1e-12) << "the spare takes no draw";
    EXPECT_EQ(ga.GaussSpare, 0);
}

TEST_F(GeneticTest, RankingRanksEveryScore) {
    struct Case {
        std::vector<double> fitness;
        Ranks expected;
    };
    const Case cases[] = {
        {{7, 7, 7, 7}, {0, 1, 2, 3, 4}},           // equal: chromosome order
        {{5, 3, 5, 1}, {0, 3, 2, 4, 1}},           // ties to the lower number
        {{5, 100000, 3, 99999}, {0, 2, 4, 1, 3}},  // no score is too high
        {{-1, 2e300, 0, 1e5}, {0, 1, 4, 2, 3}},
    };
    for (const Case& c : cases) {
        Setup(static_cast<int>(c.fitness.size()), 1);
        std::vector<double> fitness{0};
        fitness.insert(fitness.end(), c.fitness.begin(), c.fitness.end());
        Ranks rank;
        ga.SetRank(fitness, rank);
        EXPECT_EQ(rank, c.expected) << ::testing::PrintToString(c.fitness);
    }
}

TEST_F(GeneticTest, ExponentialRanking) {
    struct Case {
        double c;
        int n;
        Ranks expected;  // for ranks 1..n
    };
    const Case cases[] = {
        {2, 4, {1, 2, 4, 8}},
        {1000, 4, {1, 1000, 1000000, 1000000000}},
        {10, 12, {0, 0, 2, 21, 215, 2147, 21475, 214748, 2147484, 21474836, 214748365, 2147483647}},
        {1, 3, {2147483647, 2147483647, 2147483647}},
        {0.5, 3, {2147483647, 1073741824, 536870912}},
        {1e300, 3, {0, 0, 2147483647}},
    };
    for (const Case& c : cases) {
        Setup(c.n, 1);
        Ranks rank(c.n + 1);
        std::iota(rank.begin(), rank.end(), 0);
        ga.ExpRank(c.c, rank);
        EXPECT_EQ(Ranks(rank.begin() + 1, rank.end()), c.expected) << "c = " << c.c;
    }
}

TEST_F(GeneticTest, Selections) {
    const Ranks ranks{0, 1, 2, 3, 4};
    struct Case {
        const char* name;
        std::deque<float> draws;
        Pool expected;
        Ranks rank;
    };
    const Case cases[] = {
        // Targets 0, 1.5, 5.5, 9.99 of the sum 10.
        {"roulette", {0, 0.15f, 0.55f, 0.999f}, {0, 1, 2, 3, 4}, ranks},
        {"roulette, one ranked", {0, 0.3f, 0.9f, kTop}, {0, 1, 3, 3, 3}, {0, 0, 0, 5, 0}},
        // One draw: pointers 0.25, 2.75, 5.25, 7.75 at steps of 2.5.
        {"sus", {0.1f}, {0, 1, 2, 3, 4}, ranks},
        // Size 2: of the equally ranked 1 and 3 the first stays; 4 beats 2.
        {"tournament", {0, 0.5f, 0.25f, 0.75f, 0.5f, 0.5f, 0.75f, 0}, {0, 1, 4, 3, 1}, {0, 4, 1, 4, 2}},
        {"random", {0.75f, 0, 0.5f, 0.25f}, {0, 4, 1, 3, 2}, ranks},
        // All candidates unranked: the first drawn stands.
        {"tournament, unranked", {0.5f, 0, 0.25f, 0, 0, 0, 0.75f, 0.5f}, {0, 3, 2, 1, 4}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Setup(4, 1, c.draws);
        Pool pool(5, 0);
        const std::string name = c.name;
        if (name.rfind("roulette", 0) == 0) ga.SelRWH(c.rank, pool);
        if (name == "sus") ga.SelSUS(c.rank, pool);
        if (name.rfind("tournament", 0) == 0) ga.SelTour(2, c.rank, pool);
        if (name == "random") ga.SelTour(1, c.rank, pool);
        EXPECT_EQ(pool, c.expected) << name;
        ExpectUsedUp();
    }
}

TEST_F(GeneticTest, TopPercentDrawsFromTheBest) {
    // 10 % of 30: the top list is 30, 29, 28 (chromosome i has rank i).
    Setup(30, 1);
    Ranks rank(31);
    std::iota(rank.begin(), rank.end(), 0);
    std::deque<float> draws;
    for (int i = 0; i < 30; ++i) draws.push_back(i % 3 / 3.0f + 0.1f);
    Draws(draws);
    Pool pool(31, 0);
    ga.SelTop(10, rank, pool);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(pool[i], 30 - (i - 1) % 3) << i;
    ExpectUsedUp();

    // A share past the population repeats the last listed chromosome.
    Setup(4, 1, {0, kTop, 0.5f, 0.2f});
    Ranks four{0, 2, 4, 1, 3};
    Pool small(5, 0);
    ga.SelTop(200, four, small);  // m = 8: entries 5..8 repeat chromosome 3
    EXPECT_EQ(small, (Pool{0, 2, 3, 3, 4}));
}

TEST_F(GeneticTest, PointCrossoversCarryTheirStateBetweenPairs) {
    const GaTable pop = Table({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    struct Case {
        int points;
        std::deque<float> draws;  // parents, crossing, cuts or per-gene states
        std::vector<std::vector<double>> children;
    };
    const Case cases[] = {
        // Cut 2: B's head and A's tail; the state returns to crossed, and
        // cut 1 of the second pair does the same.
        {1, {0, 0, 0, 0.5f, 0, 0, 0, 0}, {{5, 6, 3, 4}, {1, 2, 7, 8}, {13, 10, 11, 12}, {9, 14, 15, 16}}},
        // Cuts 3 and 1 are sorted: B's outer genes and A's middle. Three
        // flips leave the second pair straight, and its equal cuts 2 and 2
        // act as one.
        {2,
         {0, 0, 0, kTop, 0, 0, 0, 0, 0.5f, 0.5f},
         {{5, 2, 3, 8}, {1, 6, 7, 4}, {9, 10, 15, 16}, {13, 14, 11, 12}}},
        // Uniform: straight below 0.5, one draw per gene.
        {0,
         {0, 0, 0, 0.1f, 0.9f, 0.4f, 0.6f, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f},
         {{1, 6, 3, 8}, {5, 2, 7, 4}, {13, 14, 15, 16}, {9, 10, 11, 12}}},
    };
    for (const Case& c : cases) {
        Setup(4, 4, c.draws);
        ga.XovProb = 1;
        Pool pool = Straight(4);
        GaTable next = MakeGaTable(4, 4);
        ga.XovNpnt(c.points, pop, pool, next);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(Genes(next, i), c.children[i - 1]) << c.points << " row " << i;
        ExpectUsedUp();
    }

    // One gene: the cut is 1 and the crossed pair swaps it; the state is
    // then straight, so the next crossed pair keeps its genes in place.
    Setup(4, 1, {0, 0, 0, 0.3f, 0, 0, 0, 0.9f});
    ga.XovProb = 1;
    const GaTable single = Table({{1}, {2}, {3}, {4}});
    Pool pool = Straight(4);
    GaTable next = MakeGaTable(4, 1);
    ga.XovNpnt(1, single, pool, next);
    EXPECT_EQ(next, Table({{2}, {1}, {3}, {4}}));
    ExpectUsedUp();
}

TEST_F(GeneticTest, FunctionCrossoversClampCrossedChildrenOnly) {
    // Chromosome 1 lies outside the bounds 0..10; its pair with 2 is copied
    // (crossing draw 0.9 against 0.5) and keeps it.
    const GaTable pop = Table({{12, -1}, {2, 4}, {8, 2}, {2, 6}});
    const Ranks rank{0, 1, 2, 3, 4};
    struct Case {
        int kind;
        double param;
        std::deque<float> gene;  // draws per gene of the crossed pair
        std::vector<double> child3, child4;
    };
    const Case cases[] = {
        {0, 0, {}, {2, 6}, {8, 2}},    // alpha 0: B, A
        {0, 1, {}, {8, 2}, {2, 6}},    // alpha 1 copies
        {0, 1.7, {}, {8, 2}, {2, 6}},  // held to 1
        {0, 0.25, {}, {3.5, 5}, {6.5, 3}},
        // Heuristic: B (rank 4) is better, so A and B swap: a = (2, 6).
        {1, 0, {0.5f, 0.75f}, {0, 9}, {2, 6}},
        // Blend, alpha 0.5: w = 2r - 0.5.
        {2, 0.5, {0, 0.5f}, {0, 4}, {10, 4}},
        // S.B.X., spread 2: u = 0.25 gives beta = 0.5^(1/3); u = 0.5 gives 1.
        {3, -2, {0.25f, 0.5f}, {5 + 3 * std::cbrt(0.5), 2}, {5 - 3 * std::cbrt(0.5), 6}},
    };
    for (const Case& c : cases) {
        std::deque<float> draws{0, 0, 0.9f, 0, 0, 0.1f};
        draws.insert(draws.end(), c.gene.begin(), c.gene.end());
        Setup(4, 2, draws);
        ga.XovProb = 0.5;
        Pool pool = Straight(4);
        GaTable next = MakeGaTable(4, 2);
        ga.XovFunc(c.kind, c.param, rank, pop, pool, next);
        EXPECT_EQ(Genes(next, 1), (std::vector<double>{12, -1})) << "copied, not limited";
        EXPECT_EQ(Genes(next, 2), (std::vector<double>{2, 4}));
        for (int g = 1; g <= 2; ++g) {
            EXPECT_NEAR(next[3][g], c.child3[g - 1], 1e-12) << c.kind << "/" << c.param << " gene " << g;
            EXPECT_NEAR(next[4][g], c.child4[g - 1], 1e-12) << c.kind << "/" << c.param << " gene " << g;
        }
        ExpectUsedUp();
    }
}

TEST_F(GeneticTest, Mutations) {
    struct Case {
        const char* name;
        int kind;  // 0..3 MutRand, 9 MutNonU
        double param;
        int gen, maxgen;
        std::deque<float> draws;  // per gene: probability, then the operator's
        double expected;          // from 4 in 0..10
    };
    const double f = std::sqrt(-2 * std::log(0.5) / 0.5) * 0.5;  // the deviate of (0.75, 0.75)
    const Case cases[] = {
        {"no mutation", 1, 0, 1, 1, {0.5f}, 4},
        {"boundary low", 0, 0, 1, 1, {0, 0.4f}, 0},
        {"boundary high", 0, 0, 1, 1, {0, 0.5f}, 10},
        {"uniform", 1, 0, 1, 1, {0, 0.25f}, 2.5},
        {"gaussian", 2, 20, 1, 1, {0, 0.75f, 0.75f}, 4 + f * 10 / 20},
        // Sigma 0 at generation 4: divisor 0.5 / 3, deviation 60.
        {"gaussian sigma 0", 2, 0, 4, 4, {0, 0.75f, 0.75f}, 10},
        {"none", 7, 0, 1, 1, {0}, 4},
        // Upwards (0.2) by f = 1 - 0.25^0.5 = 0.5 of the way.
        {"non-uniform up", 9, 1, 1, 2, {0, 0.2f, 0.25f}, 7},
        {"non-uniform down", 9, 1, 1, 2, {0, 0.7f, 0.25f}, 2},
        {"non-uniform last generation", 9, 1, 3, 3, {0, 0.2f, 0.25f}, 4},
        {"non-uniform depend 0", 9, 0, 1, 2, {0, 0.2f, 0.25f}, 4},
    };
    for (const Case& c : cases) {
        Setup(2, 1, c.draws);
        script->draws.insert(script->draws.end(), kTop);  // chromosome 2 does not mutate
        ga.MutProb = 0.1;
        GaTable next = Table({{4}, {4}});
        if (c.kind == 9)
            ga.MutNonU(c.param, c.gen, c.maxgen, next);
        else
            ga.MutRand(c.kind, c.param, c.gen, next);
        EXPECT_NEAR(next[1][1], c.expected, 1e-12) << c.name;
        EXPECT_EQ(next[2][1], 4) << c.name;
        ExpectUsedUp();
        ga.GaussSpare = 0;
    }
}

TEST(GeneticSettings, PopulationSizeAndWorkingRanges) {
    const std::pair<double, int> sizes[] = {{30, 30}, {31, 32},    {33, 32}, {5, 4},
                                            {7, 8},   {1000, 998}, {1, 0},   {1.5, 2}};
    for (const auto& [box, size] : sizes) EXPECT_EQ(GaPopSize(box), size) << box;

    struct Case {
        GaBoxes boxes;
        const char* message;  // its start, empty for none
    };
    const Case cases[] = {
        {{20, 0, 0}, ""},
        {{20, 4, 0}, ""},  // random choice reads no size
        {{20, 3, 4}, "Percent. must be 5 or more"},
        {{20, 3, 5}, ""},
        {{31, 3, 3}, "Percent. must be 4 or more"},  // 31 runs as 32: 96 %
        {{34, 3, 3}, ""},
    };
    for (const Case& c : cases) {
        const std::string error = GaSettingsError(c.boxes);
        if (*c.message == 0)
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// Whole generations with the program's generator: every operator keeps the
// genes within their bounds and a seed repeats the run exactly.
class GeneticRunTest : public ::testing::Test {
protected:
    static GaTable Evolve(Genetic& ga, int sel, int xov, int mut, int generations) {
        ga.PopSize = 20;
        ga.GeneCnt = 3;
        ga.XovProb = 0.7;
        ga.MutProb = 0.2;
        ga.VarMin = {0, 9.5, -2, 100};
        ga.VarMax = {0, 11, -1, 100.5};
        GaTable pop = MakeGaTable(20, 3);
        ga.Rnd->Reseed();
        ga.Populate(pop);
        for (int gen = 1; gen <= generations; ++gen) {
            std::vector<double> fitness(21);
            for (int i = 1; i <= 20; ++i) fitness[i] = 10000 - std::fabs(pop[i][1] - 10.25) * 1000;
            Ranks rank;
            ga.SetRank(fitness, rank);
            Pool pool(21, 0);
            if (sel == 0) ga.SelRWH(rank, pool);
            if (sel == 1) ga.SelSUS(rank, pool);
            if (sel == 2) ga.SelTour(2, rank, pool);
            if (sel == 3) ga.SelTop(10, rank, pool);
            if (sel == 4) ga.SelTour(1, rank, pool);
            GaTable next = MakeGaTable(20, 3);
            if (xov <= 3)
                ga.XovFunc(xov, xov == 3 ? 2.0 : 0.5, rank, pop, pool, next);
            else
                ga.XovNpnt(xov == 4 ? 1 : xov == 5 ? 2 : 0, pop, pool, next);
            if (mut <= 2)
                ga.MutRand(mut, 2.0, gen, next);
            else
                ga.MutNonU(0.5, gen, generations, next);
            pop = next;
        }
        return pop;
    }
};

TEST_F(GeneticRunTest, EveryOperatorKeepsTheBounds) {
    for (int sel = 0; sel < 5; ++sel)
        for (int xov = 0; xov < 7; ++xov)
            for (int mut = 0; mut < 4; ++mut) {
                Genetic ga;
                ga.Rnd = std::make_unique<StdRandom>(sel * 100 + xov * 10 + mut);
                const GaTable pop = Evolve(ga, sel, xov, mut, 15);
                ASSERT_EQ(pop.size(), 21u);
                for (int i = 1; i <= 20; ++i)
                    for (int g = 1; g <= 3; ++g) {
                        ASSERT_TRUE(std::isfinite(pop[i][g]));
                        ASSERT_GE(pop[i][g], ga.VarMin[g]) << sel << xov << mut;
                        ASSERT_LE(pop[i][g], ga.VarMax[g]) << sel << xov << mut;
                    }
            }
}

TEST_F(GeneticRunTest, ASeedRepeatsTheRunAndTheSearchConverges) {
    Genetic a, b;
    a.Rnd = std::make_unique<StdRandom>(7);
    b.Rnd = std::make_unique<StdRandom>(7);
    const GaTable first = Evolve(a, 2, 2, 1, 30);
    EXPECT_EQ(first, Evolve(b, 2, 2, 1, 30));
    // Reseeding a seeded source starts its sequence again.
    EXPECT_EQ(first, Evolve(a, 2, 2, 1, 30));
    double best = 1e9;
    for (int i = 1; i <= 20; ++i) best = std::min(best, std::fabs(first[i][1] - 10.25));
    EXPECT_LT(best, 0.02);
}

TEST(GeneticStatistics, DrawsAndSelectionFollowTheirDistributions) {
    StdRandom rnd(1);
    double sum = 0;
    float top = 0;
    for (int i = 0; i < 200000; ++i) {
        const float r = rnd.Draw();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        sum += r;
        top = std::max(top, r);
    }
    EXPECT_NEAR(sum / 200000, 0.5, 0.005);
    EXPECT_GT(top, 0.9999f);

    Genetic ga;
    ga.Rnd = std::make_unique<StdRandom>(2);
    double mean = 0, square = 0;
    for (int i = 0; i < 100000; ++i) {
        const double x = ga.RndG(0, 1);
        mean += x;
        square += x * x;
    }
    EXPECT_NEAR(mean / 100000, 0, 0.02);
    EXPECT_NEAR(std::sqrt(square / 100000), 1, 0.02);

    // The roulette wheel picks each chromosome in proportion to its rank.
    ga.PopSize = 4;
    const Ranks rank{0, 1, 2, 3, 4};
    std::vector<int> count(5, 0);
    for (int round = 0; round < 25000; ++round) {
        Pool pool(5, 0);
        ga.SelRWH(rank, pool);
        for (int i = 1; i <= 4; ++i) ++count[pool[i]];
    }
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(count[i] / 100000.0, i / 10.0, 0.01) << i;
}

}  // namespace
