// The frequency the engine computes at first, and the frequency steps it
// computes, worked out card by card as the engine reads a deck. The deck
// loader and the run preparation both take the deck's frequency from here,
// so that the windows and every conversion made at the run's frequency use
// the one the engine computes at.
#pragma once
#include <string>
#include <vector>

class RunFrequency {
public:
    RunFrequency();
    // An FR card: it replaces the frequency in force. steps is its NFRQ
    // as read (0 computes one frequency).
    void Fr(double mhz, double steps);
    // Any other card: XQ, RP, NE and NH compute at the frequency in force;
    // NX begins a structure, which the engine computes at 299.8 MHz until
    // an FR card of its own.
    void Card(const std::string& name);
    // A card line of the deck, its name given: FR or any other card.
    void Feed(const std::string& name, const std::string& line);
    // The deck ends: a run computes once more (the run preparation ends a
    // deck on XQ unless it ends on a card that computes).
    void End();

    // MHz: the frequency of the first computation; 299.8 until one.
    double First() const { return m_first; }
    // The FR card of that frequency, counted from 1 in the order read; 0
    // for none (299.8 MHz).
    int FirstCard() const { return m_firstCard; }
    // The frequencies computed: every FR card's steps, and one for a
    // computation at 299.8 MHz with no FR card in force. A frequency
    // replaced before anything was computed at it counts none.
    int Steps() const { return m_steps; }

    static constexpr double kDefaultMHz = 299.8;

    // Where in names (the card names of a deck, in order, up to its end)
    // the FR card of the first computation stands; -1 when none is in
    // force then (299.8 MHz).
    static int FirstComputedFr(const std::vector<std::string>& names);

private:
    // A frequency of the given steps comes in force, given by FR card card
    // (0 for none).
    void InForce(double mhz, int steps, int card);
    void Computes();

    double m_inForce = kDefaultMHz;
    double m_first = kDefaultMHz;
    int m_cards = 0;  // FR cards read
    int m_inForceCard = 0, m_firstCard = 0;
    bool m_computed = false;
    int m_steps = 0;
    int m_stepsBefore = 0;   // Steps() before the frequency in force
    bool m_pending = false;  // nothing computed yet at the frequency in force
};
