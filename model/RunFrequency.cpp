/*
 * Holds one frequency in force as cards arrive in deck order; the first computation fixes the
 * result, so End must come last for a deck without a run card.
 */
#include "model/RunFrequency.h"

#include <algorithm>

#include "model/CardFields.h"

RunFrequency::RunFrequency() { InForce(kDefaultMHz, 1, 0); }

void RunFrequency::Fr(double mhz, double steps) { InForce(mhz, std::max(1, Int16Of(steps)), ++m_cards); }

void RunFrequency::Card(const std::string& name) {
    if (name == "XQ" || name == "RP" || name == "NE" || name == "NH") Computes();
    if (name == "NX") InForce(kDefaultMHz, 1, 0);
}

void RunFrequency::Feed(const std::string& name, const std::string& line) {
    Card(name);
    if (name == "FR") Fr(CardReal(line, -6), CardReal(line, -3));
}

void RunFrequency::End() { Computes(); }

// From the start, FR with 3 steps then FR with 5 gives 5, not 8; after an RP, a further FR with 2
// gives 7.
void RunFrequency::InForce(double mhz, int steps, int card) {
    // Until something is computed at it, a frequency is replaced by the next.
    if (m_pending) m_steps = m_stepsBefore;
    m_stepsBefore = m_steps;
    m_steps = Int16Of(static_cast<double>(m_steps) + steps);
    m_pending = true;
    m_inForce = mhz;
    m_inForceCard = card;
}

void RunFrequency::Computes() {
    m_pending = false;
    // Later computations, also those after NX, leave the first frequency as it is.
    if (m_computed) return;
    m_computed = true;
    m_first = m_inForce;
    m_firstCard = m_inForceCard;
}

int RunFrequency::FirstComputedFr(const std::vector<std::string>& names) {
    RunFrequency run;
    std::vector<int> cards;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        run.Card(names[i]);
        if (names[i] != "FR") continue;
        cards.push_back(i);
        // Only the card's ordinal matters here, so the values are dummies.
        run.Fr(0, 0);
    }
    run.End();
    return run.FirstCard() > 0 ? cards[static_cast<std::size_t>(run.FirstCard() - 1)] : -1;
}
