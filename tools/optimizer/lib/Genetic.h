// The Evolver's genetic operators, without widgets: the random draws, the
// ranking of a scored population, the five ways of filling the mating pool,
// the seven crossovers and the four mutations, and the checks of the GA
// settings before a run.
//
// Tables are indexed from 1: chromosome i = 1..PopSize, gene g =
// 1..GeneCnt; row 0 and column 0 are not used. Chromosomes are paired as
// (1, 2), (3, 4), ...; PopSize is even.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A source of uniform draws in [0, 1) of single precision.
class GaRandom {
public:
    virtual ~GaRandom() = default;
    virtual float Draw() = 0;
    // A new sequence, when a population is created.
    virtual void Reseed() = 0;
};

// The program's source: a Mersenne twister whose draws are made of 24
// random bits, so that a draw never rounds up to 1. Without a seed it is
// reseeded from the clock; with one, every reseed starts that seed's
// sequence again (repeatable runs).
class StdRandom final : public GaRandom {
public:
    StdRandom();
    explicit StdRandom(std::uint32_t seed);
    float Draw() override;
    void Reseed() override;

private:
    std::mt19937 m_gen;
    bool m_fixed = false;
    std::uint32_t m_seed = 0;
};

// Draws given in advance, taken in order; an exhausted queue draws 0 and
// marks the underrun.
class ScriptedRandom final : public GaRandom {
public:
    explicit ScriptedRandom(std::deque<float> draws = {}) : draws(std::move(draws)) {}
    float Draw() override;
    void Reseed() override {}
    std::deque<float> draws;
    bool underrun = false;
};

using GaTable = std::vector<std::vector<double>>;
// A zero-filled table of chromosomes 0..pop by genes 0..genes.
GaTable MakeGaTable(int pop, int genes);

// The population size the "Population size" box gives: the rounded number,
// at most 998, made even (31 gives 32, 5 gives 4).
int GaPopSize(double boxValue);

// The settings a run needs together, as the GA frame's boxes read (each
// box holds a number in its own range).
struct GaBoxes {
    double pop = 0;       // "Population size"
    int selection = 0;    // selection list index
    double selParam = 0;  // "Tour-size" or "Percent."
};
// The message when the settings cannot run together (a top share of no
// chromosome), empty when they can.
std::string GaSettingsError(const GaBoxes& boxes);

// The operators with the settings they read. One object lives as long as
// the optimizer window: its random source and the spare Gaussian deviate
// carry over from one call, generation and run to the next.
class Genetic {
public:
    Genetic();

    int PopSize = 0;
    int GeneCnt = 0;
    double XovProb = 0, MutProb = 0;
    std::vector<double> VarMin, VarMax;  // 1..GeneCnt
    double GaussSpare = 0;
    std::unique_ptr<GaRandom> Rnd;

    // One draw, and an event of probability p (p in single precision
    // greater than the draw).
    float Draw() { return Rnd->Draw(); }
    bool Happens(double p) { return static_cast<float>(p) > Draw(); }

    // A uniform integer lo..hi; an empty range (hi < lo) gives lo.
    double RndI(int lo, int hi);
    // Takes a random entry out of pool[1..size] and returns it; the entries
    // after it move down and size decreases by 1.
    double RndParent(std::vector<int>& pool, int& size);
    // A normal deviate (polar method, the second deviate kept).
    double RndG(double mean, double dev);

    // A new random population within the bounds.
    void Populate(GaTable& pop);

    // Ranks 1 (lowest score) .. PopSize (highest); equal scores rank by
    // chromosome number, the lower number lower.
    void SetRank(const std::vector<double>& fitness, std::vector<std::int32_t>& rank) const;
    // Exponential ranking with base c (above 0): rank r becomes c^(r-1)
    // scaled so that no value exceeds the 32-bit range.
    void ExpRank(double c, std::vector<std::int32_t>& rank) const;

    // Selections: each fills pool[1..PopSize].
    void SelRWH(const std::vector<std::int32_t>& rank, std::vector<int>& pool);
    void SelSUS(const std::vector<std::int32_t>& rank, std::vector<int>& pool);
    void SelTour(int size, const std::vector<std::int32_t>& rank, std::vector<int>& pool);
    void SelTop(int percent, const std::vector<std::int32_t>& rank, std::vector<int>& pool);

    // Crossovers, pair by pair from pop through pool into next; pool is used
    // up. XovFunc kind: 0 arithmetic, 1 heuristic, 2 blend, 3 simulated
    // binary.
    void XovFunc(int kind, double param, const std::vector<std::int32_t>& rank, const GaTable& pop,
                 std::vector<int>& pool, GaTable& next);
    // points 1 or 2 cut points, 0 uniform.
    void XovNpnt(int points, const GaTable& pop, std::vector<int>& pool, GaTable& next);

    // Mutations of every gene of next with probability MutProb. MutRand
    // kind: 0 boundary, 1 uniform, 2 Gaussian (param "Sigma"), other none.
    void MutRand(int kind, double param, int gen, GaTable& next);
    // Non-uniform: moves shrink towards generation maxgen (param
    // "Depend.").
    void MutNonU(double param, int gen, int maxgen, GaTable& next);

    // A gene limited to the bounds of gene g: raised to the lower bound,
    // then lowered to the upper one; a value that is no number gives the
    // lower bound.
    double Limit(double x, int g) const;

private:
    // Draws the parents a and b of the pair j, j+1 and whether they are
    // crossed; a pair not crossed is copied into next.
    bool Pair(const GaTable& pop, std::vector<int>& pool, int& size, int j, GaTable& next, int& a, int& b);
    // Roulette walk: the first chromosome whose running rank total reaches
    // target.
    int Walk(const std::vector<std::int32_t>& rank, double target) const;
};
